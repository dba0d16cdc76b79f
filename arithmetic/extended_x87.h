// The extended real as the processor's own long double: x87's 80-bit format, at no cost.
#pragma once

#include <cmath>
#include <cstring>
#include <limits>

namespace normq {

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "extended_x87.h needs long double to be the x87 80-bit format");

namespace x87 {

// 2^n for |n| <= 1000, by doubling or halving: exact, and usable in a constant expression.
constexpr long double Power(int n) {
    long double p = 1;
    for (; n > 0; --n) {
        p *= 2;
    }
    for (; n < 0; ++n) {
        p /= 2;
    }
    return p;
}

}  // namespace x87

// Scaled in steps of at most 2^1000: each step's product lies between the significand and the
// result, which the literal's check proved representable, so none rounds.
constexpr Extended FromParts(const ExtendedParts& parts) {
    long double value = static_cast<long double>(parts.significand);
    for (int e = parts.exponent; e != 0;) {
        const int step = e > 1000 ? 1000 : e < -1000 ? -1000 : e;
        value *= x87::Power(step);
        e -= step;
    }
    return parts.negative ? -value : value;
}

inline ExtendedBits ToBits(Extended x) {
    unsigned char bytes[sizeof x];
    std::memcpy(bytes, &x, sizeof x);
    ExtendedBits bits;
    std::memcpy(&bits.significand, bytes, 8);
    std::uint16_t signAndExponent = 0;
    std::memcpy(&signAndExponent, bytes + 8, 2);
    bits.negative = (signAndExponent & 0x8000) != 0;
    bits.exponent = signAndExponent & 0x7fff;
    return bits;
}

inline Extended FromBits(const ExtendedBits& bits) {
    unsigned char bytes[sizeof(Extended)] = {};
    std::memcpy(bytes, &bits.significand, 8);
    const std::uint16_t signAndExponent =
        static_cast<std::uint16_t>(bits.exponent | (bits.negative ? 0x8000 : 0));
    std::memcpy(bytes + 8, &signAndExponent, 2);
    Extended x;
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

// Each of these is exact in IEEE arithmetic (sqrt correctly rounded), so the C library's
// long double functions give the same bits as the program's own software form.
inline Extended Abs(Extended x) { return std::fabs(x); }
// x 2^e by multiplications with exact powers of two, so that no C library decides a bit (MinGW's
// ldexpl mishandles signaling NaNs): x is first brought to [1, 2) exactly, so that only the last
// product rounds, and that once, onto the subnormal grid where the result lies below it.
inline Extended Ldexp(Extended x, int e) {
    if (x == 0 || std::isnan(x) || std::isinf(x)) {
        return x + x;  // x itself, a signaling NaN quieted as any operation does
    }
    long scaled = e;
    if (ToBits(x).exponent == 0) {  // a subnormal: normal first, exactly
        x = x * FromBits({false, 16383 + 100, std::uint64_t{1} << 63});
        scaled -= 100;
    }
    if (ToBits(x).exponent == 0x7ffe) {  // 2^-16383 is no normal factor: halve first, exactly
        x = x / 2;
        ++scaled;
    }
    const int top = std::ilogb(x);
    scaled += top;
    x = x * FromBits({false, static_cast<std::uint16_t>(16383 - top), std::uint64_t{1} << 63});
    if (scaled > 16383) {
        return x * FromBits({false, 0x7ffe, std::uint64_t{1} << 63}) * 2;  // overflows to inf
    }
    if (scaled < -16446) {
        return x * 0;  // below half the smallest subnormal: a signed zero
    }
    if (scaled < -16445) {
        x = x / 2;  // exact: x is in [1, 2)
        ++scaled;
    }
    const bool subnormal = scaled < -16382;
    const ExtendedBits power{
        false, static_cast<std::uint16_t>(subnormal ? 0 : scaled + 16383),
        subnormal ? std::uint64_t{1} << (scaled + 16445) : std::uint64_t{1} << 63};
    return x * FromBits(power);
}
// x = m 2^e with m in [1/2, 1), from the bits: MinGW's frexpl passes a signaling NaN through.
inline Extended Frexp(Extended x, int* e) {
    *e = 0;
    if (x == 0 || std::isnan(x) || std::isinf(x)) {
        return x + x;  // x itself, a signaling NaN quieted as any operation does
    }
    ExtendedBits bits = ToBits(x);
    if (bits.exponent == 0) {  // a subnormal: its top bit brought to the integer bit
        const int shift = __builtin_clzll(bits.significand);
        bits.significand <<= shift;
        *e = -16381 - shift;
    } else {
        *e = bits.exponent - 16382;
    }
    bits.exponent = 16382;
    return FromBits(bits);
}
inline int Ilogb(Extended x) { return std::ilogb(x); }
inline Extended Sqrt(Extended x) { return std::sqrt(x); }
inline Extended Floor(Extended x) { return std::floor(x); }
inline Extended Ceil(Extended x) { return std::ceil(x); }
// The neighbour of x toward `toward`, from the bits: MinGW's nextafterl gives a step from -0 the
// wrong sign.
inline Extended NextAfter(Extended x, Extended toward) {
    if (std::isnan(x) || std::isnan(toward)) {
        return x + toward;
    }
    if (x == toward) {
        return toward;
    }
    if (x == 0) {
        return FromBits({toward < 0, 0, 1});  // the smallest subnormal, toward's side
    }
    ExtendedBits bits = ToBits(x);
    constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
    if ((x < toward) == (x > 0)) {  // away from zero
        ++bits.significand;
        if (bits.significand == 0) {  // past the binade's last value: the next binade's first
            bits.significand = kTop;
            ++bits.exponent;
        } else if (bits.exponent == 0 && bits.significand == kTop) {
            bits.exponent = 1;  // the largest subnormal's neighbour is the smallest normal
        }
    } else if (bits.significand == kTop && bits.exponent > 1) {
        bits.significand = ~std::uint64_t{0};
        --bits.exponent;
    } else if (bits.significand == kTop && bits.exponent == 1) {
        bits.significand = kTop - 1;  // the smallest normal's neighbour is the largest subnormal
        bits.exponent = 0;
    } else {
        --bits.significand;
    }
    return FromBits(bits);
}
inline bool IsNan(Extended x) { return std::isnan(x); }
inline bool IsInf(Extended x) { return std::isinf(x); }
inline bool SignBit(Extended x) { return std::signbit(x); }

}  // namespace normq
