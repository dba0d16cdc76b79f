// The calculate command's fuzz reference: the normal quantile of a typed text's exact decimal
// value, solved by Boost.Math over MPFR at 50 digits.
//
// The text is read here by hand, not by the code under test. Near 1 and 1/2 the quantities that
// fix z are 1 - p and |p - 1/2|; a p rounded to any binary precision first would leave them few
// correct digits, so they are formed on the decimal digits and only then handed to MPFR, which
// rounds a decimal string of any length correctly.
#pragma once

#include <mpfr.h>

#include <algorithm>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <cstddef>
#include <string>
#include <string_view>

#include "fuzz/reference_real.h"

namespace normq::fuzz {

// Refusal through the policy would end the fuzz run: every accepted p has a finite quantile.
using QuietPolicy = boost::math::policies::policy<
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::underflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::denorm_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>>;

struct ExactQuantile {
    // 0 < p < 1 exactly, and min(p, 1 - p) does not round to zero in extended.
    bool accepted = false;
    bool half = false;  // p is exactly 1/2
    Real z;
    Real tail;    // min(p, 1 - p), rounded once from the exact decimal
    Real offset;  // |p - 1/2|, likewise
    // How far z moves when min(p, 1 - p) or |p - 1/2|, whichever is nearer to zero, moves by half
    // a step of extended: the command reads each rounded once, so no answer can be held closer.
    Real inputSpread;
};

namespace detail {

// The digits of a decimal number and its power of ten: value = 0.digits * 10^point.
struct Decimal {
    bool negative = false;
    std::string digits;  // no leading or trailing zero; empty for zero
    long long point = 0;
};

// The accepted grammar: spaces, a sign, digits with at most one separator (at least one digit),
// an exponent "e"/"E" with a sign and digits (none meaning 0), spaces. False for anything else.
inline bool ParseTyped(std::string_view text, std::string_view separator, Decimal& out) {
    // Far beyond any exponent that can matter, and far from overflowing with 10^6 digits.
    constexpr long long kExponentCap = 1'000'000'000'000LL;
    std::size_t i = 0;
    const auto digitAt = [&](std::size_t k) {
        return k < text.size() && text[k] >= '0' && text[k] <= '9';
    };
    const auto skipSpaces = [&] {
        while (i < text.size() && text[i] == ' ') {
            ++i;
        }
    };
    skipSpaces();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        out.negative = text[i] == '-';
        ++i;
    }
    std::string all;
    long long fractionDigits = 0;
    bool seenSeparator = false;
    for (;; ++i) {
        if (digitAt(i)) {
            all += text[i];
            fractionDigits += seenSeparator ? 1 : 0;
        } else if (!seenSeparator && text.substr(i, separator.size()) == separator) {
            seenSeparator = true;
            i += separator.size() - 1;
        } else {
            break;
        }
    }
    if (all.empty()) {
        return false;
    }
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        for (; digitAt(i); ++i) {
            exponent = std::min(kExponentCap, exponent * 10 + (text[i] - '0'));
        }
        exponent = negativeExponent ? -exponent : exponent;
    }
    skipSpaces();
    if (i != text.size()) {
        return false;
    }
    const std::size_t first = all.find_first_not_of('0');
    if (first == std::string::npos) {
        return true;  // zero
    }
    const std::size_t last = all.find_last_not_of('0');
    out.digits = all.substr(first, last + 1 - first);
    const auto integerDigits = static_cast<long long>(all.size()) - fractionDigits;
    out.point = exponent + integerDigits - static_cast<long long>(first);
    return true;
}

// a - b for digit strings of one length with a >= b, keeping the leading zeros.
inline std::string Subtract(const std::string& a, const std::string& b) {
    std::string result(a.size(), '0');
    int borrow = 0;
    for (std::size_t k = a.size(); k-- > 0;) {
        int digit = (a[k] - '0') - (b[k] - '0') - borrow;
        borrow = digit < 0 ? 1 : 0;
        result[k] = static_cast<char>('0' + digit + 10 * borrow);
    }
    return result;
}

// `digits` * 10^exponent, correctly rounded by MPFR. Returns MPFR's ternary value: positive when
// the result is above the exact value, negative when below.
inline int RoundDecimal(const std::string& digits, long long exponent, Real& out) {
    const std::string text = digits + "e" + std::to_string(exponent);
    return mpfr_strtofr(out.backend().data(), text.c_str(), nullptr, 10, MPFR_RNDN);
}

// Whether the exact value that `rounded` came from (ternary as MPFR gives it) rounds to zero in
// extended: at or below 2^-16446, half the smallest subnormal, the tie going to the even zero.
inline bool RoundsToZeroInExtended(const Real& rounded, int ternary) {
    const int order = mpfr_cmp_si_2exp(rounded.backend().data(), 1, kExtendedSubnormalStep - 1);
    return order < 0 || (order == 0 && ternary >= 0);
}

// Half a step of extended at x > 0, subnormals included.
inline Real HalfStep(const Real& x) {
    const long binade = std::max<long>(mpfr_get_exp(x.backend().data()) - 1, kExtendedMinExponent);
    Real step = 1;
    mpfr_mul_2si(step.backend().data(), step.backend().data(), binade - 64, MPFR_RNDN);
    return step;
}

}  // namespace detail

inline ExactQuantile ComputeExactQuantile(std::string_view typed, std::string_view separator) {
    ExactQuantile result;
    detail::Decimal p;
    // p < 1 has no digit before the point; below 10^-4952 even p itself rounds to zero.
    if (!detail::ParseTyped(typed, separator, p) || p.digits.empty() || p.negative || p.point > 0 ||
        p.point < -4952) {
        return result;
    }
    const auto length = static_cast<long long>(p.digits.size());
    // min(p, 1 - p) = tailDigits * 10^tailExponent, and |p - 1/2| from p >= 0.1 on.
    std::string tailDigits = p.digits;
    long long tailExponent = p.point - length;
    std::string offsetDigits;
    bool above = false;
    if (p.point == 0) {  // p = 0.digits
        const std::string half = "5" + std::string(p.digits.size() - 1, '0');
        if (p.digits == half) {
            result.accepted = result.half = true;
            return result;
        }
        above = p.digits > half;
        offsetDigits = above ? detail::Subtract(p.digits, half) : detail::Subtract(half, p.digits);
        if (above) {  // 1 - p = (10^length - digits) * 10^-length
            tailDigits = detail::Subtract("1" + std::string(p.digits.size(), '0'), "0" + p.digits);
        }
    }
    Real& tail = result.tail;
    const int ternary = detail::RoundDecimal(tailDigits, tailExponent, tail);
    if (detail::RoundsToZeroInExtended(tail, ternary)) {
        return result;
    }
    result.accepted = true;

    Real& offset = result.offset;
    offset = Real(1) / 2 - tail;  // below p = 0.1 it has no cancellation to fear
    if (!offsetDigits.empty()) {
        detail::RoundDecimal(offsetDigits, -length, offset);
    }
    const boost::math::normal_distribution<Real, QuietPolicy> normal;
    if (offset <= Real(1) / 4) {
        // z = sqrt(2) erfinv(2d): Boost's quantile would form 1 - 2 min(p, 1 - p) and lose d.
        result.z = boost::math::constants::root_two<Real>() *
                   boost::math::erf_inv(Real(2 * offset), QuietPolicy());
        if (!above) {
            result.z = -result.z;
        }
    } else {
        result.z = boost::math::quantile(normal, tail);
        if (above) {
            result.z = -result.z;
        }
    }
    result.inputSpread =
        detail::HalfStep(offset < tail ? offset : tail) / boost::math::pdf(normal, result.z);
    return result;
}

}  // namespace normq::fuzz
