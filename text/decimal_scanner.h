// Reading a typed decimal text byte by byte, whole or in pieces cut anywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "arithmetic/int128.h"
#include "base/typed_parts.h"
#include "text/decimal_rounding.h"
#include "text/digit_window.h"
#include "text/typed_decimal.h"

namespace normq {

// Accepts: spaces; an optional sign; digits with at most one `separator` before, among or after
// them (at least one digit); an optional exponent, "E" or "e" with an optional sign and digits
// (none meaning 0); spaces. Only U+0020 counts as a space. The separator may be several bytes
// long, and a piece may end inside it.
//
// Memory stays bounded whatever the text's length: digits beyond those that can decide a rounding
// are folded as they arrive, and nothing of the text itself is kept.
class DecimalScanner final : public TypedParts {
public:
    explicit DecimalScanner(std::string_view separator);

    void Feed(std::string_view piece);

    // The text fed so far, read as one. Throws EConvertError for a text outside the grammar and
    // for values beyond the extended range.
    TypedDecimal Finish() const;

    // The exact digits of a part of the p that Finish accepted (0 < p < 1, and not p = 1/2 for
    // the offset), spelled out only when asked: the slow path at a rounding cut.
    DecimalPart ExactDigits(TypedPart which) const override;

    // Forgets the text fed so far, keeping the separator and the digit buffers already grown, so
    // that a program reading text after text allocates nothing for each.
    void Restart();

private:
    enum class Stage : unsigned char;  // where in the grammar the text has reached

    bool InMantissa() const;
    void Take(char c);
    void TakeDigits(std::string_view digits);
    detail::DecimalExponent Exponent() const;

    std::string m_separator;
    // The text fed so far, as Restart leaves it for none.
    Stage m_stage;
    std::size_t m_separatorMatched;  // bytes of a separator begun but not yet complete
    bool m_negative;
    bool m_anyDigit;
    bool m_afterSeparator;
    bool m_negativeExponent;
    std::uint64_t m_integerDigits;  // digits before the separator, leading zeros included
    std::uint64_t m_leadingZeros;
    UInt128 m_writtenExponent;
    detail::DigitWindow m_significant;  // from the first nonzero digit on
    // From the second significant digit on, past the run that 1 - p or |p - 1/2| turns into
    // leading zeros.
    detail::DigitWindow m_difference;
    // The differences' digits while Finish rounds them, and a part's digits that ExactDigits
    // spells out.
    mutable std::string m_scratch;
};

}  // namespace normq
