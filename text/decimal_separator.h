// The decimal separator of the user's locale, read once when the program starts.
#pragma once

#include <string>

namespace normq {

// The separator that conversion and formatting use; "." until one is set.
const std::string& DecimalSeparator();

void SetDecimalSeparator(std::string separator);

}  // namespace normq
