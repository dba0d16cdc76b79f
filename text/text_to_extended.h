// Conversion of a typed text to an extended real, correctly rounded.
#pragma once

#include <string_view>

#include "arithmetic/extended.h"
#include "text/typed_decimal.h"

namespace normq {

// The whole text read by a DecimalScanner: the grammar and the failures are its.
TypedDecimal ReadDecimal(std::string_view text, std::string_view separator);

// The value alone, as ReadDecimal gives it.
Extended TextToExtended(std::string_view text, std::string_view separator);

}  // namespace normq
