// The decimal separator of the user's locale, read once when the program starts.
#pragma once

#include <string>

namespace normq {

// The separator that conversion and formatting use; "." until one is set.
const std::string& DecimalSeparator();

void SetDecimalSeparator(std::string separator);

// Sets the separator from the user's locale (LC_ALL, then LC_NUMERIC, then LANG), whether or not
// that locale is generated on this system. Call once at start-up.
void ReadDecimalSeparatorFromLocale();

}  // namespace normq
