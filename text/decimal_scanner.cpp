// The grammar is checked byte by byte; runs of digits and of spaces, all of a long text but a few
// bytes, are taken whole.
#include "text/decimal_scanner.h"

#include "text/exact_decimal.h"
#include "text/exceptions.h"

namespace normq {

enum class DecimalScanner::Stage : unsigned char {
    kLeadingSpaces,
    kAfterSign,
    kMantissa,
    kAfterExponentMark,
    kExponentDigits,
    kTrailingSpaces,
    kInvalid,
};

namespace {

// A written exponent this large decides the outcome whatever the digit counts (each below 2^64);
// saturating there keeps the sum exact where it matters.
constexpr UInt128 kExponentSaturation = static_cast<UInt128>(1) << 100;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

DecimalScanner::DecimalScanner(std::string_view separator) : m_separator(separator) { Restart(); }

void DecimalScanner::Restart() {
    // The fresh state, set here only. Field by field, so that no string is moved or copied: a
    // short string's bytes go through the C run-time's memcpy, which Wine's msvcrt does with one
    // string instruction per byte or word, costing more than reading a short text.
    m_stage = Stage::kLeadingSpaces;
    m_separatorMatched = 0;
    m_negative = false;
    m_anyDigit = false;
    m_afterSeparator = false;
    m_negativeExponent = false;
    m_integerDigits = 0;
    m_leadingZeros = 0;
    m_writtenExponent = 0;
    m_significant.Clear();
    m_difference.Clear();
}

void DecimalScanner::Feed(std::string_view piece) {
    std::size_t i = 0;
    while (i < piece.size() && m_stage != Stage::kInvalid) {
        const char c = piece[i];
        std::size_t end = i + 1;
        // Half a separator is continued byte by byte, whatever the byte.
        const bool runsAllowed = m_separatorMatched == 0;
        if (runsAllowed && IsDigit(c) && InMantissa()) {
            while (end < piece.size() && IsDigit(piece[end])) {
                ++end;
            }
            m_stage = Stage::kMantissa;
            TakeDigits(piece.substr(i, end - i));
        } else if (runsAllowed && c == ' ' &&
                   (m_stage == Stage::kLeadingSpaces || m_stage == Stage::kTrailingSpaces)) {
            while (end < piece.size() && piece[end] == ' ') {
                ++end;
            }
        } else {
            Take(c);
        }
        i = end;
    }
}

bool DecimalScanner::InMantissa() const {
    return m_stage == Stage::kLeadingSpaces || m_stage == Stage::kAfterSign ||
           m_stage == Stage::kMantissa;
}

void DecimalScanner::TakeDigits(std::string_view digits) {
    m_anyDigit = true;
    if (!m_afterSeparator) {
        m_integerDigits += digits.size();
    }
    if (m_significant.digits.empty()) {
        const std::size_t first = digits.find_first_not_of('0');
        if (first == std::string_view::npos) {
            m_leadingZeros += digits.size();
            return;
        }
        m_leadingZeros += first;
        digits.remove_prefix(first);
        m_difference.runDigit = detail::DifferenceRunDigit(digits.front());
        m_significant.Add(digits);
        m_difference.Add(digits.substr(1));
        return;
    }
    m_significant.Add(digits);
    m_difference.Add(digits);
}

void DecimalScanner::Take(char c) {
    if (m_separatorMatched > 0 ||
        (InMantissa() && !m_afterSeparator && !m_separator.empty() && c == m_separator.front())) {
        // A separator of several bytes may arrive cut between two pieces; once begun, every byte
        // must continue it.
        if (c != m_separator[m_separatorMatched]) {
            m_stage = Stage::kInvalid;
            return;
        }
        if (++m_separatorMatched == m_separator.size()) {
            m_separatorMatched = 0;
            m_afterSeparator = true;
            m_stage = Stage::kMantissa;
        }
        return;
    }
    switch (m_stage) {
        case Stage::kLeadingSpaces:
            if (c == ' ') {
                return;
            }
            if (c == '+' || c == '-') {
                m_negative = c == '-';
                m_stage = Stage::kAfterSign;
                return;
            }
            break;
        case Stage::kAfterSign:
            break;  // a digit or the separator was taken before
        case Stage::kMantissa:
            if (m_anyDigit && (c == 'e' || c == 'E')) {
                m_stage = Stage::kAfterExponentMark;
                return;
            }
            if (m_anyDigit && c == ' ') {
                m_stage = Stage::kTrailingSpaces;
                return;
            }
            break;
        case Stage::kAfterExponentMark:
            if (c == '+' || c == '-') {
                m_negativeExponent = c == '-';
                m_stage = Stage::kExponentDigits;
                return;
            }
            [[fallthrough]];
        case Stage::kExponentDigits:
            if (IsDigit(c)) {
                m_stage = Stage::kExponentDigits;
                if (m_writtenExponent < kExponentSaturation) {
                    m_writtenExponent = m_writtenExponent * 10 + static_cast<unsigned>(c - '0');
                }
                return;
            }
            if (c == ' ') {
                m_stage = Stage::kTrailingSpaces;
                return;
            }
            break;
        case Stage::kTrailingSpaces:
            if (c == ' ') {
                return;
            }
            break;
        case Stage::kInvalid:
            break;
    }
    m_stage = Stage::kInvalid;
}

TypedDecimal DecimalScanner::Finish() const {
    if (m_stage == Stage::kInvalid || !m_anyDigit || m_separatorMatched > 0) {
        // The text is not quoted: it may be a gigabyte long, and only its refusal matters.
        throw EConvertError("not a valid floating point value");
    }
    return detail::RoundFromDigits(m_negative, Exponent(), m_significant, m_difference, m_scratch);
}

detail::DecimalExponent DecimalScanner::Exponent() const {
    using detail::DecimalExponent;
    const auto written = static_cast<DecimalExponent>(m_writtenExponent);
    return static_cast<DecimalExponent>(m_integerDigits) -
           static_cast<DecimalExponent>(m_leadingZeros) + (m_negativeExponent ? -written : written);
}

DecimalPart DecimalScanner::ExactDigits(TypedPart which) const {
    return detail::ExactPartDigits(which, Exponent(), m_significant, m_difference, m_scratch);
}

}  // namespace normq
