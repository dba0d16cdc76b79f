#include "text/general_format.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "text/decimal_rounding.h"

namespace normq {
namespace {

constexpr int kDecimalDigits = 18;  // what the extended format holds in decimal
constexpr int kShownDigits = 9;
constexpr int kLowestFixedExponent = -3;
// Digits 10 to 18 where the shown ninth digit goes up: the cut lies half a unit below them.
constexpr long kCutTrailing = 500000000;

// A positive finite value rounded to 18 significant digits, 0.d1d2...d18 x 10^exponent.
struct Rounded {
    std::string digits;
    int exponent = 0;
};

Rounded RoundTo18Digits(Extended magnitude) {
    // printf rounds correctly to 18 digits; only its digits and exponent are read, so the radix
    // character of whatever locale the process runs in does not matter.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Le", kDecimalDigits - 1, magnitude);
    Rounded r;
    const char* p = buffer;
    for (; *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') {
            r.digits.push_back(*p);
        }
    }
    r.exponent = std::atoi(p + 1) + 1;
    return r;
}

long Trailing(const Rounded& r) { return std::atol(r.digits.c_str() + kShownDigits); }

// The position of a non-negative extended value in the order of all of them: adjacent values
// differ by 1. Bits 0 to 62 of the significand below the biased exponent; the explicit top bit,
// set exactly when the exponent is not 0, is left out so that the subnormals join the normals.
unsigned __int128 OrderKey(Extended value) {
    static_assert(sizeof(Extended) >= 10, "the 80-bit layout: 8 bytes of significand, then 2");
    unsigned char bytes[sizeof(Extended)];
    std::memcpy(bytes, &value, sizeof bytes);
    std::uint64_t significand;
    std::uint16_t exponent;
    std::memcpy(&significand, bytes, sizeof significand);
    std::memcpy(&exponent, bytes + sizeof significand, sizeof exponent);
    return (static_cast<unsigned __int128>(exponent & 0x7fff) << 63) |
           (significand & ~(std::uint64_t{1} << 63));
}

}  // namespace

std::string FormatGeneral(Extended value, std::string_view separator, int* trailing) {
    if (trailing != nullptr) {
        *trailing = 0;
    }
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    if (value == 0) {
        return "0";
    }

    Rounded rounded = RoundTo18Digits(std::fabs(value));
    std::string& digits = rounded.digits;
    int exponent = rounded.exponent;
    if (trailing != nullptr) {
        *trailing = static_cast<int>(Trailing(rounded));
    }

    // Cut to 9 digits, the tenth deciding; a carry out of the first digit leaves "1".
    const bool roundUp = digits[kShownDigits] >= '5';
    digits.resize(kShownDigits);
    if (roundUp) {
        int i = kShownDigits - 1;
        while (i >= 0 && digits[i] == '9') {
            digits[i--] = '0';
        }
        if (i < 0) {
            digits = "1";
            ++exponent;
        } else {
            ++digits[i];
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    const int count = static_cast<int>(digits.size());

    std::string text = value < 0 ? "-" : "";
    if (exponent >= kLowestFixedExponent && exponent <= kShownDigits) {
        if (exponent <= 0) {
            text += "0";
            text += separator;
            text.append(-exponent, '0');
            text += digits;
        } else if (count <= exponent) {
            text += digits;
            text.append(exponent - count, '0');
        } else {
            text.append(digits, 0, exponent);
            text += separator;
            text.append(digits, exponent);
        }
    } else {
        text += digits[0];
        if (count > 1) {
            text += separator;
            text.append(digits, 1);
        }
        text += 'E';
        text += std::to_string(exponent - 1);
    }
    return text;
}

bool CutNeighbours(Extended value, int reach, Extended& below, Extended& above) {
    // The shown ninth digit of the nine leading digits H goes up where the 18-digit rounding
    // reaches H 500000000, that is at the 19-digit decimal c = H 4999999995: halfway between two
    // 18-digit decimals, rounded up by printf's ties to even as the 18th digit is odd. No other
    // cut can be in reach: H - 1's and H + 1's lie at least 5 x 10^8 units of the 18th digit
    // away, beyond 2^32 steps (a unit is at least 9.2 ulp).
    const Rounded rounded = RoundTo18Digits(value);
    const std::string cut = rounded.digits.substr(0, kShownDigits) + "4999999995";
    // Its nearest extended value lies on one side and the other neighbour a step away. Which
    // side, the nearest's own 18-digit rounding tells: within half an ulp of c, at most a tenth
    // of a unit of the 18th digit for a normal value, its digits 10 to 18 read 499999999 or
    // 500000000 (the latter also when c is itself an extended value, from 10^17 on).
    const Extended nearest = detail::NearestExtended(cut, false, rounded.exponent).value;
    if (Trailing(RoundTo18Digits(nearest)) >= kCutTrailing) {
        above = nearest;
        below = std::nextafter(nearest, Extended{0});
    } else {
        below = nearest;
        above = std::nextafter(nearest, std::numeric_limits<Extended>::infinity());
    }
    const unsigned __int128 key = OrderKey(value);
    return OrderKey(below) + static_cast<unsigned>(reach) >= key &&
           OrderKey(above) <= key + static_cast<unsigned>(reach);
}

}  // namespace normq
