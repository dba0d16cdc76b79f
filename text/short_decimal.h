// The typed decimals between 0.1 and 1 with few digits, the texts that people type, read on one
// integer instead of digit strings.
#pragma once

#include "text/decimal_rounding.h"
#include "text/digit_window.h"
#include "text/typed_decimal.h"

namespace normq::detail {

// What RoundFromDigits gives for the same decimal, into `read`, when it is 0.D with at most
// 19 significant digits (10^19 < 2^64); false, with `read` untouched, for any other.
bool RoundShortFraction(bool negative, DecimalExponent exponent, const DigitWindow& significant,
                        TypedDecimal& read);

}  // namespace normq::detail
