// The correctly rounded decimal to extended conversion: the project's own, the same on every
// system.
#pragma once

#include <string_view>

#include "arithmetic/extended.h"
#include "arithmetic/int128.h"

namespace normq::detail {

// Decimal exponents: a count of digits plus a written exponent never overflow it.
using DecimalExponent = Int128;

// An extended value and what its rounding left of the exact decimal.
struct RoundedDecimal {
    Extended value = 0;
    // |value + low - exact| <= 2^-122 x exact + 2^-16445: the exact decimal to about 122 bits
    // down to about 2^-16300, where `low` meets the subnormal grid, cut toward zero there; fewer
    // bits below, 0 at worst.
    Extended low = 0;
};

// The extended value nearest to 0.D x 10^exponent, ties to even. D is `digits` (decimal digits,
// the first of them nonzero; none for zero), followed, when `sticky`, by nonzero digits beyond
// them, of which there are then at least 12,000: a halfway point between two extended values has
// fewer significant digits, so such a tail falls on the same side of every one. Subnormals and
// zero below the normal range; throws EConvertError beyond the extended range.
RoundedDecimal NearestExtended(std::string_view digits, bool sticky, DecimalExponent exponent);

// The same for 0.D x 10^exponent x 2^twos, rounded once, for a part that extended alone would
// hold only to the subnormal spacing: with twos a little above 16,000 the result and its low part
// are normal, and `low` holds 2^-122 relative. 0 below 10^-4952 (exponent < -4951).
RoundedDecimal NearestExtendedScaled(std::string_view digits, bool sticky, DecimalExponent exponent,
                                     int twos);

}  // namespace normq::detail
