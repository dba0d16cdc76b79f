// Text to extended: the grammar is checked byte by byte, the mantissa's significant digits are
// kept up to a fixed count, and each quantity is rounded once from the exact decimal.
//
// The value is 0.D x 10^E, D the significant digits. Near 1 and near 1/2 the quantities that
// matter are 1 - p and |p - 1/2|, and those are formed here on the decimal digits, exactly: 1 - p
// is the nines' complement of p's digits plus one unit in the last place, so p's leading nines
// become leading zeros of 1 - p; p - 1/2 drops the 5 of a leading 5, so the zeros after it become
// leading zeros too. Those runs are only counted, and the digits after them kept in a window of
// their own, so a megabyte of nines costs no more than a megabyte of any digit.
//
// Rounding: short results take one correctly rounded multiplication or division; longer ones
// go through strtold in the C locale, handed a canonical text that only means one thing.
#include "platform/text_to_extended.h"

#include <locale.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/exceptions.h"

namespace normq {
namespace {

using Wide = __int128;  // exponents: a count of digits plus a written exponent never overflow it

// |value| = 0.D x 10^E with D's first digit nonzero is at least 10^(E-1), beyond the largest
// extended (about 1.19e4932) once E > 4933, and below half the smallest subnormal (about
// 1.82e-4951) once E < -4950.
constexpr Wide kOverflowExponent = 4933;
constexpr Wide kUnderflowExponent = -4950;
// A written exponent this large decides the outcome whatever the digit counts (each below 2^64);
// saturating there keeps the sum exact where it matters.
constexpr unsigned __int128 kExponentSaturation = static_cast<unsigned __int128>(1) << 100;
// A halfway point between two extended values has at most about 11,560 significant digits (the
// smallest subnormals' have the most). Digits past this many are folded into one sticky nonzero
// digit, which falls on the same side of every such point and keeps a pasted megabyte of digits
// cheap to round.
constexpr std::size_t kMaxSignificantDigits = 12000;

// Up to 19 digits make an integer below 2^64, held exactly in the extended significand, and
// every power of ten up to 10^27 = 2^27 * 5^27 is exact too (5^27 < 2^64). A value of that form
// is then one multiplication or division away, which IEEE arithmetic rounds correctly: the
// short texts people type need no big-number conversion.
constexpr std::size_t kExactIntegerDigits = 19;
constexpr int kExactPowersOfTen = 27;

constexpr auto kPowersOfTen = [] {
    std::array<Extended, kExactPowersOfTen + 1> powers{};
    Extended power = 1;
    for (Extended& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void Fail() {
    // The text is not quoted: it may be a gigabyte long, and only its refusal matters.
    throw EConvertError("not a valid floating point value");
}

// A decimal 0.D x 10^E, D's first digit nonzero (or D empty for zero); `sticky` stands for
// nonzero digits beyond D.
struct Decimal {
    std::string digits;
    bool sticky = false;
    Wide exponent = 0;
};

std::string ExponentText(Wide e) {
    // Only called within the extended range, where e fits any integer type.
    return std::to_string(static_cast<long long>(e));
}

// The extended value nearest to `d`, ties to even; throws beyond the extended range.
Extended Round(Decimal d, bool negative) {
    if (!d.sticky) {
        d.digits.erase(d.digits.find_last_not_of('0') + 1);
    }
    if (d.digits.empty() || d.exponent < kUnderflowExponent) {
        return negative ? -0.0L : 0.0L;
    }
    if (d.exponent > kOverflowExponent) {
        Fail();
    }
    const Wide scale = d.exponent - static_cast<Wide>(d.digits.size());
    if (!d.sticky && d.digits.size() <= kExactIntegerDigits && scale >= -kExactPowersOfTen &&
        scale <= kExactPowersOfTen) {
        std::uint64_t integer = 0;
        for (const char c : d.digits) {
            integer = integer * 10 + static_cast<std::uint64_t>(c - '0');
        }
        const auto significand = static_cast<Extended>(integer);
        const auto s = static_cast<int>(scale);
        const Extended value =
            s >= 0 ? significand * kPowersOfTen[s] : significand / kPowersOfTen[-s];
        return negative ? -value : value;
    }
    if (d.sticky) {
        d.digits.push_back('1');
    }
    const std::string canonical =
        std::string(negative ? "-0." : "0.") + d.digits + "e" + ExponentText(d.exponent);
    const Extended value = strtold_l(canonical.c_str(), nullptr, CLocale());
    if (std::isinf(value)) {
        Fail();
    }
    return value;
}

// 1 - 0.W, W the kept digits and `sticky` any nonzero digits beyond them: the nines'
// complement of every digit, plus one unit in the place of the last nonzero digit when nothing
// follows it. When a tail follows, 1 - 0.W lies strictly between the complement and the
// complement plus one unit in W's last place, so the complement with a sticky digit stands for it.
Decimal OneMinus(std::string digits, bool sticky) {
    if (!sticky) {
        digits.erase(digits.find_last_not_of('0') + 1);
        if (digits.empty()) {
            return {"1", false, 1};
        }
    }
    for (char& c : digits) {
        c = static_cast<char>('9' - c + '0');
    }
    if (!sticky) {
        ++digits.back();  // the last digit was nonzero, so its complement is below 9: no carry
    }
    return {std::move(digits), sticky, 0};
}

// 10^-shift x `d`.
Decimal Shifted(Decimal d, Wide shift) {
    d.exponent -= shift;
    return d;
}

// 1/2 - p for 0 < p < 0.1, p = 0.D x 10^E and `rounded` its nearest extended value.
//
// The exact digits, 0.4 9...9 (1 - 0.D) with -E - 1 nines, run long for a small p, while the
// rounded p nearly always settles the result: 1/2 - rounded = hi + lo exactly (Fast2Sum, as
// 1/2 > rounded), and p lies within half a unit of `rounded`. Unless lo and that half unit
// together reach a point halfway between hi and a neighbour, 1/2 - p rounds to hi too.
Extended HalfMinusSmall(const std::string& digits, bool sticky, Wide exponent, Extended rounded) {
    const Extended hi = 0.5L - rounded;
    const Extended lo = (0.5L - hi) - rounded;
    const Extended halfUnitOfP = (std::nextafter(rounded, 1.0L) - rounded) / 2;
    const Extended halfwayBelow = (hi - std::nextafter(hi, 0.0L)) / 2;
    const Extended halfwayAbove = (std::nextafter(hi, 1.0L) - hi) / 2;
    if (lo - halfUnitOfP > -halfwayBelow && lo + halfUnitOfP < halfwayAbove) {
        return hi;
    }
    Decimal offset{"4", false, 0};
    const Wide nines = -exponent - 1;
    if (nines > static_cast<Wide>(kMaxSignificantDigits)) {
        offset.digits.append(kMaxSignificantDigits, '9');
        offset.sticky = true;
    } else {
        offset.digits.append(static_cast<std::size_t>(nines), '9');
        const Decimal complement = OneMinus(digits, sticky);
        offset.digits += complement.digits;
        offset.sticky = complement.sticky;
    }
    return Round(std::move(offset), false);
}

}  // namespace

void DecimalScanner::Window::Add(std::string_view more) {
    if (inRun) {
        const std::size_t end = more.find_first_not_of(runDigit);
        if (end == std::string_view::npos) {
            run += more.size();
            return;
        }
        run += end;
        more.remove_prefix(end);
        inRun = false;
    }
    if (sticky) {
        return;
    }
    const std::size_t kept = std::min(more.size(), kMaxSignificantDigits - digits.size());
    digits.append(more.substr(0, kept));
    sticky = more.find_first_not_of('0', kept) != std::string_view::npos;
}

DecimalScanner::DecimalScanner(std::string_view separator) : m_separator(separator) {
    m_significant.inRun = false;
}

void DecimalScanner::Feed(std::string_view piece) {
    // Runs of digits and of spaces, all of a long text but a few bytes, are taken whole.
    std::size_t i = 0;
    while (i < piece.size() && m_stage != Stage::kInvalid) {
        const char c = piece[i];
        std::size_t end = i + 1;
        if (IsDigit(c) && m_separatorMatched == 0 &&
            (m_stage == Stage::kLeadingSpaces || m_stage == Stage::kAfterSign ||
             m_stage == Stage::kMantissa)) {
            while (end < piece.size() && IsDigit(piece[end])) {
                ++end;
            }
            m_stage = Stage::kMantissa;
            TakeDigits(piece.substr(i, end - i));
        } else if (c == ' ' &&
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
        const char c = digits.front();
        // 1 - p starts after p's leading nines; 1/2 - p after the nines that follow a leading 4;
        // p - 1/2 after the zeros that follow a leading 5.
        m_afterFirst.runDigit = c == '9' || c == '4' ? '9' : c == '5' ? '0' : '\0';
        m_afterFirst.inRun = m_afterFirst.runDigit != 0;
        m_significant.Add(digits);
        m_afterFirst.Add(digits.substr(1));
        return;
    }
    m_significant.Add(digits);
    m_afterFirst.Add(digits);
}

void DecimalScanner::Take(char c) {
    const bool mantissa = m_stage == Stage::kLeadingSpaces || m_stage == Stage::kAfterSign ||
                          m_stage == Stage::kMantissa;
    if (m_separatorMatched > 0 ||
        (mantissa && !m_afterSeparator && !m_separator.empty() && c == m_separator.front())) {
        // A separator of several bytes may arrive cut between two pieces.
        if (!mantissa || c != m_separator[m_separatorMatched]) {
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
        Fail();
    }
    TypedDecimal read;
    const Window& d = m_significant;
    if (d.digits.empty()) {
        read.value = m_negative ? -0.0L : 0.0L;
        return read;
    }
    const Wide written = static_cast<Wide>(m_writtenExponent);
    const Wide exponent = static_cast<Wide>(m_integerDigits) - static_cast<Wide>(m_leadingZeros) +
                          (m_negativeExponent ? -written : written);
    read.value = Round({d.digits, d.sticky, exponent}, m_negative);
    // 0.D x 10^E with a nonzero first digit is below 1 exactly when E <= 0.
    read.inUnitInterval = !m_negative && exponent <= 0;
    if (!read.inUnitInterval) {
        return read;
    }

    const Window& rest = m_afterFirst;
    const bool restIsZero = rest.digits.empty() && !rest.sticky;
    const char first = d.digits.front();
    if (exponent < 0) {
        read.split.tail = read.value;
        read.split.offset = HalfMinusSmall(d.digits, d.sticky, exponent, read.value);
        return read;
    }

    // 0.1 <= p < 1: E = 0, so digit positions are those after the separator.
    read.split.aboveHalf = first > '5' || (first == '5' && !restIsZero);
    if (read.split.aboveHalf) {
        if (first == '9') {
            // p = 0.9 9...9 R with `run` more nines: 1 - p = 10^-(1 + run) x (1 - 0.R).
            read.split.tail =
                Round(Shifted(OneMinus(rest.digits, rest.sticky), 1 + static_cast<Wide>(rest.run)),
                      false);
        } else {
            read.split.tail = Round(OneMinus(d.digits, d.sticky), false);
        }
        if (first == '5') {
            // p = 0.5 0...0 R: p - 1/2 = 10^-(1 + run) x 0.R.
            read.split.offset =
                Round({rest.digits, rest.sticky, -1 - static_cast<Wide>(rest.run)}, false);
        } else {
            Decimal offset{d.digits, d.sticky, 0};
            offset.digits.front() = static_cast<char>(first - 5);
            read.split.offset = Round(std::move(offset), false);
        }
        return read;
    }

    read.split.tail = read.value;
    if (first == '4') {
        // p = 0.4 9...9 R: 1/2 - p = 10^-(1 + run) x (1 - 0.R).
        read.split.offset = Round(
            Shifted(OneMinus(rest.digits, rest.sticky), 1 + static_cast<Wide>(rest.run)), false);
    } else if (first < '4') {
        // 1 - p has a first digit of 6 or more; 1/2 - p takes 5 from it.
        Decimal offset = OneMinus(d.digits, d.sticky);
        offset.digits.front() = static_cast<char>(offset.digits.front() - 5);
        read.split.offset = Round(std::move(offset), false);
    }  // else p = 1/2 exactly: the offset stays 0
    return read;
}

TypedDecimal ReadDecimal(std::string_view text, std::string_view separator) {
    DecimalScanner scanner(separator);
    scanner.Feed(text);
    return scanner.Finish();
}

Extended TextToExtended(std::string_view text, std::string_view separator) {
    return ReadDecimal(text, separator).value;
}

}  // namespace normq
