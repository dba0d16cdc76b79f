// The general format as the fuzz reference writes it: a value of 50 digits rounded to 18
// significant digits, then cut to 9, as FormatGeneral writes an extended value.
#pragma once

#include <mpfr.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/reference_real.h"

namespace normq::fuzz {

// z != 0 rounded to 18 significant digits (from 30 that MPFR rounds correctly, ties to even):
// |z| ~ head * 10^(exponent - 18), 10^17 <= head < 10^18.
struct Digits18 {
    bool negative = false;
    std::uint64_t head = 0;
    long long exponent = 0;
};

inline Digits18 RoundTo18Digits(const Real& z) {
    mpfr_exp_t exponent = 0;  // z = 0.digits * 10^exponent
    char* printed = mpfr_get_str(nullptr, &exponent, 10, 30, z.backend().data(), MPFR_RNDN);
    std::string digits = printed;
    mpfr_free_str(printed);
    Digits18 result;
    result.negative = digits[0] == '-';
    if (result.negative) {
        digits.erase(0, 1);
    }
    result.head = std::stoull(digits.substr(0, 18));
    result.exponent = exponent;
    const auto rest = std::stoull(digits.substr(18));
    constexpr std::uint64_t kHalfRest = 500'000'000'000ULL;
    if (rest > kHalfRest || (rest == kHalfRest && result.head % 2 == 1)) {
        ++result.head;
    }
    return result;
}

// The general format's text of the value `shift` units of the 18th digit away from `z`: cut to
// 9 digits (the tenth rounding half up), fixed from 1e-4 up to 1e9 and scientific beyond, as
// FormatGeneral writes it.
inline std::string GeneralFormatOf(const Digits18& z, long long shift, std::string_view separator) {
    constexpr std::uint64_t k17 = 100'000'000'000'000'000ULL;
    auto moved = static_cast<std::uint64_t>(static_cast<long long>(z.head) + shift);
    long long e = z.exponent;
    for (; moved >= 10 * k17; moved /= 10) {
        ++e;
    }
    for (; moved < k17; moved *= 10) {
        --e;
    }
    std::uint64_t nine = moved / 1'000'000'000 + ((moved / 100'000'000) % 10 >= 5 ? 1 : 0);
    if (nine == 1'000'000'000) {
        nine /= 10;
        ++e;
    }
    std::string shown = std::to_string(nine);
    shown.erase(shown.find_last_not_of('0') + 1);
    std::string text = z.negative ? "-" : "";
    if (e >= -3 && e <= 9) {
        if (e <= 0) {
            text += "0" + std::string(separator) + std::string(static_cast<std::size_t>(-e), '0') +
                    shown;
        } else {
            const auto whole = static_cast<std::size_t>(e);
            text +=
                shown.substr(0, whole) + std::string(whole - std::min(whole, shown.size()), '0');
            if (shown.size() > whole) {
                text += std::string(separator) + shown.substr(whole);
            }
        }
    } else {
        text += shown.substr(0, 1);
        if (shown.size() > 1) {
            text += std::string(separator) + shown.substr(1);
        }
        text += "E" + std::to_string(e - 1);
    }
    return text;
}

// `spread` in units of the 18th digit of `z`, rounded up (at most 10^15).
inline long long UnitsOf18thDigit(const Real& spread, const Digits18& z) {
    const Real units = spread * pow(Real(10), static_cast<int>(18 - z.exponent));
    return static_cast<long long>(std::min(Real(ceil(units)), Real(1e15)).convert_to<double>());
}

}  // namespace normq::fuzz
