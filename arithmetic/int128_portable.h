// 128-bit integers for targets without __int128 (32-bit ARM): two 64-bit halves, with the
// semantics of the compiler's own where it has them (wrapping arithmetic, two's complement).
// Division is left out: the program divides no 128-bit value.
#pragma once

#include <cstdint>
#include <type_traits>

namespace normq {

class Int128;

namespace int128_detail {

template <typename T>
using IfInteger = std::enable_if_t<std::is_integral_v<T>, int>;

// The high half of a built-in integer widened to 128 bits: its sign repeated.
template <typename T>
constexpr std::uint64_t Extension(T value) {
    if constexpr (std::is_signed_v<T>) {
        return value < 0 ? ~std::uint64_t{0} : 0;
    } else {
        return 0;
    }
}

// The full product of two 64-bit naturals from four 32 x 32-bit products, which a 32-bit
// processor has in one instruction each.
constexpr void MultiplyHalves(std::uint64_t a, std::uint64_t b, std::uint64_t& high,
                              std::uint64_t& low) {
    constexpr std::uint64_t kMask = 0xffffffffu;
    const std::uint64_t a0 = a & kMask;
    const std::uint64_t a1 = a >> 32;
    const std::uint64_t b0 = b & kMask;
    const std::uint64_t b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0;
    const std::uint64_t p01 = a0 * b1;
    const std::uint64_t p10 = a1 * b0;
    const std::uint64_t middle = (p00 >> 32) + (p01 & kMask) + (p10 & kMask);  // < 3 x 2^32
    low = middle << 32 | (p00 & kMask);
    high = a1 * b1 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
}

}  // namespace int128_detail

class UInt128 {
public:
    constexpr UInt128() = default;
    // From every built-in integer implicitly, a negative one taken modulo 2^128, as the
    // compiler's own conversion does.
    template <typename T, int128_detail::IfInteger<T> = 0>
    constexpr UInt128(T value)  // NOLINT(google-explicit-constructor)
        : m_high(int128_detail::Extension(value)), m_low(static_cast<std::uint64_t>(value)) {}
    constexpr explicit UInt128(Int128 value);

    static constexpr UInt128 FromHalves(std::uint64_t high, std::uint64_t low) {
        UInt128 x;
        x.m_high = high;
        x.m_low = low;
        return x;
    }
    constexpr std::uint64_t High() const { return m_high; }
    constexpr std::uint64_t Low() const { return m_low; }

    // To a narrower integer: the low bits, as the compiler's own conversion does.
    template <typename T, int128_detail::IfInteger<T> = 0>
    constexpr explicit operator T() const {
        if constexpr (std::is_same_v<T, bool>) {
            return (m_high | m_low) != 0;
        } else {
            return static_cast<T>(m_low);
        }
    }

    friend constexpr UInt128 operator+(UInt128 a, UInt128 b) {
        const std::uint64_t low = a.m_low + b.m_low;
        return FromHalves(a.m_high + b.m_high + (low < a.m_low ? 1 : 0), low);
    }
    friend constexpr UInt128 operator-(UInt128 a, UInt128 b) {
        return FromHalves(a.m_high - b.m_high - (a.m_low < b.m_low ? 1 : 0), a.m_low - b.m_low);
    }
    friend constexpr UInt128 operator*(UInt128 a, UInt128 b) {
        std::uint64_t high = 0;
        std::uint64_t low = 0;
        int128_detail::MultiplyHalves(a.m_low, b.m_low, high, low);
        return FromHalves(high + a.m_low * b.m_high + a.m_high * b.m_low, low);
    }
    constexpr UInt128 operator-() const { return UInt128{} - *this; }
    constexpr UInt128 operator+() const { return *this; }
    constexpr UInt128 operator~() const { return FromHalves(~m_high, ~m_low); }

    friend constexpr UInt128 operator&(UInt128 a, UInt128 b) {
        return FromHalves(a.m_high & b.m_high, a.m_low & b.m_low);
    }
    friend constexpr UInt128 operator|(UInt128 a, UInt128 b) {
        return FromHalves(a.m_high | b.m_high, a.m_low | b.m_low);
    }
    friend constexpr UInt128 operator^(UInt128 a, UInt128 b) {
        return FromHalves(a.m_high ^ b.m_high, a.m_low ^ b.m_low);
    }
    // Counts 0 to 127, as for the compiler's own.
    friend constexpr UInt128 operator<<(UInt128 a, int n) {
        if (n == 0) {
            return a;
        }
        if (n >= 64) {
            return FromHalves(a.m_low << (n - 64), 0);
        }
        return FromHalves(a.m_high << n | a.m_low >> (64 - n), a.m_low << n);
    }
    friend constexpr UInt128 operator>>(UInt128 a, int n) {
        if (n == 0) {
            return a;
        }
        if (n >= 64) {
            return FromHalves(0, a.m_high >> (n - 64));
        }
        return FromHalves(a.m_high >> n, a.m_low >> n | a.m_high << (64 - n));
    }

    friend constexpr bool operator==(UInt128 a, UInt128 b) {
        return a.m_high == b.m_high && a.m_low == b.m_low;
    }
    friend constexpr bool operator!=(UInt128 a, UInt128 b) { return !(a == b); }
    friend constexpr bool operator<(UInt128 a, UInt128 b) {
        return a.m_high != b.m_high ? a.m_high < b.m_high : a.m_low < b.m_low;
    }
    friend constexpr bool operator>(UInt128 a, UInt128 b) { return b < a; }
    friend constexpr bool operator<=(UInt128 a, UInt128 b) { return !(b < a); }
    friend constexpr bool operator>=(UInt128 a, UInt128 b) { return !(a < b); }

    constexpr UInt128& operator+=(UInt128 b) { return *this = *this + b; }
    constexpr UInt128& operator-=(UInt128 b) { return *this = *this - b; }
    constexpr UInt128& operator*=(UInt128 b) { return *this = *this * b; }
    constexpr UInt128& operator&=(UInt128 b) { return *this = *this & b; }
    constexpr UInt128& operator|=(UInt128 b) { return *this = *this | b; }
    constexpr UInt128& operator^=(UInt128 b) { return *this = *this ^ b; }
    constexpr UInt128& operator<<=(int n) { return *this = *this << n; }
    constexpr UInt128& operator>>=(int n) { return *this = *this >> n; }
    constexpr UInt128& operator++() { return *this += 1; }
    constexpr UInt128& operator--() { return *this -= 1; }
    constexpr UInt128 operator++(int) {
        const UInt128 old = *this;
        ++*this;
        return old;
    }
    constexpr UInt128 operator--(int) {
        const UInt128 old = *this;
        --*this;
        return old;
    }

private:
    std::uint64_t m_high = 0;
    std::uint64_t m_low = 0;
};

// Two's complement over the unsigned form: + - * and the bit operations are the same bits;
// comparisons, >> and the conversions read the top bit as the sign.
class Int128 {
public:
    constexpr Int128() = default;
    template <typename T, int128_detail::IfInteger<T> = 0>
    constexpr Int128(T value)  // NOLINT(google-explicit-constructor)
        : m_bits(value) {}
    constexpr explicit Int128(UInt128 bits) : m_bits(bits) {}

    template <typename T, int128_detail::IfInteger<T> = 0>
    constexpr explicit operator T() const {
        return static_cast<T>(m_bits);
    }
    constexpr UInt128 Bits() const { return m_bits; }

    friend constexpr Int128 operator+(Int128 a, Int128 b) { return Int128(a.m_bits + b.m_bits); }
    friend constexpr Int128 operator-(Int128 a, Int128 b) { return Int128(a.m_bits - b.m_bits); }
    friend constexpr Int128 operator*(Int128 a, Int128 b) { return Int128(a.m_bits * b.m_bits); }
    constexpr Int128 operator-() const { return Int128(-m_bits); }
    constexpr Int128 operator+() const { return *this; }
    constexpr Int128 operator~() const { return Int128(~m_bits); }
    friend constexpr Int128 operator&(Int128 a, Int128 b) { return Int128(a.m_bits & b.m_bits); }
    friend constexpr Int128 operator|(Int128 a, Int128 b) { return Int128(a.m_bits | b.m_bits); }
    friend constexpr Int128 operator^(Int128 a, Int128 b) { return Int128(a.m_bits ^ b.m_bits); }
    friend constexpr Int128 operator<<(Int128 a, int n) { return Int128(a.m_bits << n); }
    // Arithmetic: the sign fills the bits shifted in.
    friend constexpr Int128 operator>>(Int128 a, int n) {
        const UInt128 shifted = a.m_bits >> n;
        return Int128(a.Negative() && n != 0 ? shifted | ~(~UInt128{} >> n) : shifted);
    }

    friend constexpr bool operator==(Int128 a, Int128 b) { return a.m_bits == b.m_bits; }
    friend constexpr bool operator!=(Int128 a, Int128 b) { return a.m_bits != b.m_bits; }
    friend constexpr bool operator<(Int128 a, Int128 b) {
        return a.Negative() != b.Negative() ? a.Negative() : a.m_bits < b.m_bits;
    }
    friend constexpr bool operator>(Int128 a, Int128 b) { return b < a; }
    friend constexpr bool operator<=(Int128 a, Int128 b) { return !(b < a); }
    friend constexpr bool operator>=(Int128 a, Int128 b) { return !(a < b); }

    constexpr Int128& operator+=(Int128 b) { return *this = *this + b; }
    constexpr Int128& operator-=(Int128 b) { return *this = *this - b; }
    constexpr Int128& operator*=(Int128 b) { return *this = *this * b; }
    constexpr Int128& operator&=(Int128 b) { return *this = *this & b; }
    constexpr Int128& operator|=(Int128 b) { return *this = *this | b; }
    constexpr Int128& operator^=(Int128 b) { return *this = *this ^ b; }
    constexpr Int128& operator<<=(int n) { return *this = *this << n; }
    constexpr Int128& operator>>=(int n) { return *this = *this >> n; }
    constexpr Int128& operator++() { return *this += 1; }
    constexpr Int128& operator--() { return *this -= 1; }
    constexpr Int128 operator++(int) {
        const Int128 old = *this;
        ++*this;
        return old;
    }
    constexpr Int128 operator--(int) {
        const Int128 old = *this;
        --*this;
        return old;
    }

private:
    constexpr bool Negative() const { return (m_bits.High() >> 63) != 0; }

    UInt128 m_bits;
};

constexpr UInt128::UInt128(Int128 value) : UInt128(value.Bits()) {}

namespace int128_detail {

constexpr UInt128 MultiplyFull(std::uint64_t a, std::uint64_t b) {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    MultiplyHalves(a, b, high, low);
    return UInt128::FromHalves(high, low);
}

constexpr std::uint64_t High64(UInt128 value) { return value.High(); }
constexpr std::uint64_t Low64(UInt128 value) { return value.Low(); }
constexpr UInt128 MakeUInt128(std::uint64_t high, std::uint64_t low) {
    return UInt128::FromHalves(high, low);
}

// (high x 2^64 + low) / divisor with high < divisor: Knuth's algorithm D on 32-bit digits, as in
// Warren's Hacker's Delight (divlu), each step a 64 / 32-bit division.
constexpr std::uint64_t DivideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                                   std::uint64_t& remainder) {
    constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
    constexpr std::uint64_t kMask = kBase - 1;
    // Normalized: the divisor's top bit set, the dividend shifted alike (high < divisor keeps it
    // within 128 bits).
    const int s = __builtin_clzll(divisor);
    const std::uint64_t v = divisor << s;
    const std::uint64_t v1 = v >> 32;
    const std::uint64_t v0 = v & kMask;
    const std::uint64_t u32 = s == 0 ? high : high << s | low >> (64 - s);
    const std::uint64_t u10 = low << s;
    const std::uint64_t u1 = u10 >> 32;
    const std::uint64_t u0 = u10 & kMask;

    // Each quotient digit estimated from the top two digits, then corrected at most twice.
    std::uint64_t q1 = u32 / v1;
    std::uint64_t rest = u32 - q1 * v1;
    while (q1 >= kBase || q1 * v0 > (rest << 32 | u1)) {
        --q1;
        rest += v1;
        if (rest >= kBase) {
            break;
        }
    }
    const std::uint64_t u21 = (u32 << 32 | u1) - q1 * v;  // modulo 2^64: the true value is < v
    std::uint64_t q0 = u21 / v1;
    rest = u21 - q0 * v1;
    while (q0 >= kBase || q0 * v0 > (rest << 32 | u0)) {
        --q0;
        rest += v1;
        if (rest >= kBase) {
            break;
        }
    }
    remainder = ((u21 << 32 | u0) - q0 * v) >> s;
    return q1 << 32 | q0;
}

}  // namespace int128_detail
}  // namespace normq
