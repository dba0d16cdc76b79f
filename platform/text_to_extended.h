// Conversion of a typed text to an extended real, correctly rounded.
#pragma once

#include <string_view>

#include "numeric/extended.h"

namespace normq {

// Accepts: spaces; an optional sign; digits with at most one `separator` before, among or after
// them (at least one digit); an optional exponent, "E" or "e" with an optional sign and digits
// (none meaning 0); spaces. Only U+0020 counts as a space. The value is rounded to nearest;
// subnormal results are kept. Throws EConvertError for any other text and for values beyond the
// extended range.
Extended TextToExtended(std::string_view text, std::string_view separator);

}  // namespace normq
