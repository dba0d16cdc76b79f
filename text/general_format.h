// The general number format: an extended value written with 9 significant digits.
#pragma once

#include <string>
#include <string_view>

#include "arithmetic/extended.h"

namespace normq {

// Writes `value` rounded to 9 significant digits, trailing zeros dropped: in fixed notation when
// its decimal exponent e (value = 0.d1d2... x 10^e) lies in -3..9, otherwise as d1.d2...E-n or
// d1.d2...En. The value is first rounded to 18 digits and then cut to 9, as the extended format's
// own decimal output does. Zero is "0"; infinities and NaN are "INF", "-INF" and "NAN".
// When `trailing` is given it receives digits 10 to 18 of that 18-digit rounding as an integer
// (0 for zero, infinities and NaN): the cut between two shown ninth digits lies at 499999999.5.
std::string FormatGeneral(Extended value, std::string_view separator, int* trailing = nullptr);

// The adjacent extended values below < above around the cut where the shown ninth digit of a
// positive normal `value` changes, when both lie within `reach` steps from one extended value to
// the next of it; false when no cut does.
bool CutNeighbours(Extended value, int reach, Extended& below, Extended& above);

}  // namespace normq
