// Text to extended: the grammar is checked here, the rounding is left to strtold in the C locale.
//
// strtold on its own would accept tabs, hexadecimal, "inf" and "nan", and follows the process
// locale, so the text is first parsed by hand into significant digits and a decimal exponent and
// then handed over in a fixed form that only means one thing.
#include "platform/text_to_extended.h"

#include <locale.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/exceptions.h"

namespace normq {
namespace {

// |value| = 0.D x 10^E with D's first digit nonzero is at least 10^(E-1), beyond the largest
// extended (about 1.19e4932) once E > 4933, and below half the smallest subnormal (about
// 1.82e-4951) once E < -4950.
constexpr std::int64_t kOverflowExponent = 4933;
constexpr std::int64_t kUnderflowExponent = -4950;
// Exponent digits beyond this cannot change the outcome; saturating keeps the sums in range.
constexpr std::int64_t kExponentSaturation = 1000000000;
// A halfway point between two extended values below 1 has at most about 11,500 significant
// digits. Digits past this many are folded into one sticky nonzero digit, which falls on the same
// side of every such point and keeps a pasted megabyte of digits cheap to round.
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

// The value of digits x 10^scale when one correctly rounded operation gives it.
std::optional<Extended> ExactlyRounded(const std::string& digits, std::int64_t scale) {
    if (digits.size() > kExactIntegerDigits || scale < -kExactPowersOfTen ||
        scale > kExactPowersOfTen) {
        return std::nullopt;
    }
    std::uint64_t integer = 0;
    for (const char c : digits) {
        integer = integer * 10 + static_cast<std::uint64_t>(c - '0');
    }
    const auto significand = static_cast<Extended>(integer);
    return scale >= 0 ? significand * kPowersOfTen[scale] : significand / kPowersOfTen[-scale];
}

locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void Fail(std::string_view text) {
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

Extended ParseValue(std::string_view text, std::string_view separator) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    // Significant digits (leading zeros dropped) and the decimal exponent E of 0.D x 10^E.
    std::string digits;
    std::int64_t exponent = 0;
    bool anyDigit = false;
    bool afterSeparator = false;
    bool sticky = false;
    for (;;) {
        if (i < n && IsDigit(text[i])) {
            const char c = text[i++];
            anyDigit = true;
            if (digits.empty() && c == '0') {
                if (afterSeparator) {
                    --exponent;
                }
                continue;
            }
            if (!afterSeparator) {
                ++exponent;
            }
            if (digits.size() < kMaxSignificantDigits) {
                digits.push_back(c);
            } else if (c != '0') {
                sticky = true;
            }
        } else if (!afterSeparator && !separator.empty() &&
                   text.substr(i, separator.size()) == separator) {
            afterSeparator = true;
            i += separator.size();
        } else {
            break;
        }
    }
    if (!anyDigit) {
        Fail(text);
    }

    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        std::int64_t written = 0;
        while (i < n && IsDigit(text[i])) {
            written = std::min(written * 10 + (text[i++] - '0'), kExponentSaturation);
        }
        exponent += negativeExponent ? -written : written;
    }
    while (i < n && text[i] == ' ') {
        ++i;
    }
    if (i != n) {
        Fail(text);
    }

    if (digits.empty() || exponent < kUnderflowExponent) {
        return negative ? -0.0L : 0.0L;
    }
    if (exponent > kOverflowExponent) {
        Fail(text);
    }
    if (!sticky) {
        const auto scale = exponent - static_cast<std::int64_t>(digits.size());
        if (const std::optional<Extended> value = ExactlyRounded(digits, scale)) {
            return negative ? -*value : *value;
        }
    } else {
        digits.push_back('1');
    }
    const std::string canonical =
        std::string(negative ? "-0." : "0.") + digits + "e" + std::to_string(exponent);
    const Extended value = strtold_l(canonical.c_str(), nullptr, CLocale());
    if (std::isinf(value)) {
        Fail(text);
    }
    return value;
}

}  // namespace

TypedDecimal ReadDecimal(std::string_view text, std::string_view separator) {
    TypedDecimal read;
    read.value = ParseValue(text, separator);
    read.inUnitInterval = read.value > 0 && read.value < 1;
    if (read.inUnitInterval) {
        read.aboveHalf = read.value > 0.5L;
        read.tail = read.aboveHalf ? 1 - read.value : read.value;
        read.offset = std::fabs(read.value - 0.5L);
    }
    return read;
}

Extended TextToExtended(std::string_view text, std::string_view separator) {
    return ReadDecimal(text, separator).value;
}

DecimalScanner::DecimalScanner(std::string_view separator) : m_separator(separator) {}

void DecimalScanner::Feed(std::string_view piece) { m_text.append(piece); }

TypedDecimal DecimalScanner::Finish() const { return ReadDecimal(m_text, m_separator); }

}  // namespace normq
