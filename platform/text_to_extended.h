// Conversion of a typed text to an extended real, correctly rounded, whole or piece by piece.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/extended.h"
#include "base/split_probability.h"

namespace normq {

// What a typed decimal says. Each quantity is rounded once, to nearest, from the exact decimal:
// near 1 and near 1/2 the distances carry digits that the rounded value has lost.
struct TypedDecimal {
    Extended value = 0;  // the number itself; subnormal results kept, signed zero kept
    // Whether the exact value lies strictly between 0 and 1, however close to either end; only
    // then does `split` hold anything.
    bool inUnitInterval = false;
    SplitProbability split;
};

// Reads a text fed in pieces cut anywhere, in memory bounded whatever the text's length: digits
// beyond those that can decide a rounding are folded as they arrive, and nothing of the text
// itself is kept.
class DecimalScanner {
public:
    explicit DecimalScanner(std::string_view separator);

    void Feed(std::string_view piece);

    // The text fed so far, read as one. Throws EConvertError as TextToExtended does.
    TypedDecimal Finish() const;

private:
    // The significant digits kept from one point of the mantissa on, after a run of one digit
    // that is only counted: the digits of 1 - p start after p's leading nines, those of p - 1/2
    // after the zeros that follow a leading 5.
    struct Window {
        char runDigit = '\0';  // no run is skipped
        bool inRun = true;
        bool sticky = false;  // a nonzero digit beyond those kept
        std::uint64_t run = 0;
        std::string digits;

        void Add(std::string_view more);
    };

    enum class Stage : unsigned char {
        kLeadingSpaces,
        kAfterSign,
        kMantissa,
        kAfterExponentMark,
        kExponentDigits,
        kTrailingSpaces,
        kInvalid,
    };

    void Take(char c);
    void TakeDigits(std::string_view digits);

    std::string m_separator;
    Stage m_stage = Stage::kLeadingSpaces;
    std::size_t m_separatorMatched = 0;  // bytes of a separator begun but not yet complete
    bool m_negative = false;
    bool m_anyDigit = false;
    bool m_afterSeparator = false;
    bool m_negativeExponent = false;
    std::uint64_t m_integerDigits = 0;  // digits before the separator, leading zeros included
    std::uint64_t m_leadingZeros = 0;
    unsigned __int128 m_writtenExponent = 0;
    Window m_significant;  // from the first nonzero digit on
    Window m_afterFirst;   // from the second significant digit on, past a run of 9s or 0s
};

// Accepts: spaces; an optional sign; digits with at most one `separator` before, among or after
// them (at least one digit); an optional exponent, "E" or "e" with an optional sign and digits
// (none meaning 0); spaces. Only U+0020 counts as a space. Throws EConvertError for any other
// text and for values beyond the extended range.
TypedDecimal ReadDecimal(std::string_view text, std::string_view separator);

// The value alone, as ReadDecimal gives it.
Extended TextToExtended(std::string_view text, std::string_view separator);

}  // namespace normq
