// The general number format: an extended value written with 9 significant digits.
#pragma once

#include <string>
#include <string_view>

#include "base/extended.h"

namespace normq {

// Writes `value` rounded to 9 significant digits, trailing zeros dropped: in fixed notation when
// its decimal exponent e (value = 0.d1d2... x 10^e) lies in -3..9, otherwise as d1.d2...E-n or
// d1.d2...En. The value is first rounded to 18 digits and then cut to 9, as the extended format's
// own decimal output does. Zero is "0"; infinities and NaN are "INF", "-INF" and "NAN".
std::string FormatGeneral(Extended value, std::string_view separator);

}  // namespace normq
