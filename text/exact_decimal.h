// Exact arithmetic on a typed decimal's digits: the value, 1 - p and |p - 1/2|, each rounded once.
#pragma once

#include <string>

#include "base/typed_parts.h"
#include "text/decimal_rounding.h"
#include "text/digit_window.h"
#include "text/typed_decimal.h"

namespace normq::detail {

// The digit whose run, after a mantissa's first significant digit `first`, becomes leading zeros
// of a difference: nines after a 9 (1 - p) or a 4 (1/2 - p), zeros after a 5 (p - 1/2); '\0' for
// the other first digits.
char DifferenceRunDigit(char first);

// What the decimal -0.D x 10^exponent (when `negative`) or 0.D x 10^exponent says. D holds the
// digits of `significant`, from the first nonzero one on (none for zero); `difference` holds D from
// its second digit on, past a run of DifferenceRunDigit(D's first). Throws EConvertError beyond
// the extended range. `scratch` holds the differences' digits, a buffer that the caller keeps so
// that reading text after text allocates nothing for each.
TypedDecimal RoundFromDigits(bool negative, DecimalExponent exponent,
                             const DigitWindow& significant, const DigitWindow& difference,
                             std::string& scratch);

// The exact digits of the tail or the offset of the p, 0 < p < 1, that RoundFromDigits was given
// the same arguments for (not p = 1/2 for the offset), in `scratch` or in the windows themselves.
DecimalPart ExactPartDigits(TypedPart which, DecimalExponent exponent,
                            const DigitWindow& significant, const DigitWindow& difference,
                            std::string& scratch);

}  // namespace normq::detail
