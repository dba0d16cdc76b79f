// The extended format in software: x87's 80-bit layout and results bit for bit, at 64-bit
// precision, rounded to nearest with ties to even, with gradual underflow and x87's NaN rules.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "arithmetic/extended_literal.h"

#include "arithmetic/int128.h"

namespace normq {

struct ExtendedBits;

namespace soft {

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
constexpr std::uint16_t kMaxExponent = 0x7fff;
constexpr int kBias = 16383;

constexpr int LeadingZeros(std::uint64_t x) { return x == 0 ? 64 : __builtin_clzll(x); }

// (m >> count) with every bit shifted out folded into the lowest bit, so that rounding still sees
// them; count >= 1.
constexpr UInt128 ShiftRightJam(UInt128 m, int count) {
    if (count >= 128) {
        return UInt128(m != 0 ? 1 : 0);
    }
    return (m >> count) | UInt128((m << (128 - count)) != 0 ? 1 : 0);
}

// floor(sqrt(n)) for n in [2^126, 2^128), with n - root^2. In a constant expression bit by bit;
// else one Newton step from the double square root raised above sqrt(n), which leaves the root or
// one more.
constexpr std::uint64_t SquareRoot(UInt128 n, UInt128& remainder) {
    if (__builtin_is_constant_evaluated()) {
        UInt128 root = 0;
        UInt128 rest = n;
        for (int bit = 63; bit >= 0; --bit) {
            // (root + 2^bit)^2 - root^2 = 2^(bit+1) root + 2^(2 bit)
            const UInt128 step = (root << (bit + 1)) | (UInt128(1) << (2 * bit));
            if (rest >= step) {
                rest = rest - step;
                root = root | (UInt128(1) << bit);
            }
        }
        remainder = rest;
        return static_cast<std::uint64_t>(root);
    }
    const std::uint64_t high = High64(n);
    // The double's root is within a relative 2^-52; 2^14 more lies above sqrt(n) unless capped.
    const double estimate = std::sqrt(static_cast<double>(high)) * 4294967296.0 + 16384.0;
    std::uint64_t root = estimate >= 18446744073709551615.0 ? ~std::uint64_t{0}
                                                            : static_cast<std::uint64_t>(estimate);
    if (high < root) {  // else root is 2^64 - 1, and so is floor(sqrt(n))
        std::uint64_t rest = 0;
        const std::uint64_t quotient = DivideWide(high, Low64(n), root, rest);
        root = static_cast<std::uint64_t>((UInt128(root) + quotient) >> 1);
    }
    UInt128 square = MultiplyFull(root, root);
    if (square > n) {
        --root;
        square = MultiplyFull(root, root);
    }
    remainder = n - square;
    return root;
}

}  // namespace soft

class SoftExtended {
public:
    constexpr SoftExtended() : significand_(0), signAndExponent_(0) {}

    template <typename T, std::enable_if_t<std::is_integral<T>::value, int> = 0>
    constexpr SoftExtended(T value) : significand_(0), signAndExponent_(0) {  // NOLINT: implicit
        bool negative = false;
        if constexpr (std::is_signed<T>::value) {
            negative = value < 0;
        }
        const std::uint64_t magnitude = negative
                                            ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                            : static_cast<std::uint64_t>(value);
        if (magnitude != 0) {
            const int shift = soft::LeadingZeros(magnitude);
            significand_ = magnitude << shift;
            signAndExponent_ = Pack(negative, soft::kBias + 63 - shift);
        } else {
            signAndExponent_ = Pack(negative, 0);
        }
    }

    SoftExtended(double value);  // NOLINT: implicit, exact
    SoftExtended(float value);   // NOLINT: implicit, exact

    explicit operator double() const;
    explicit operator float() const;

    // Truncated toward zero as C's cast; a value out of T's range has no defined result.
    template <typename T, std::enable_if_t<std::is_integral<T>::value, int> = 0>
    constexpr explicit operator T() const {
        if constexpr (std::is_same<T, bool>::value) {
            return !IsZero();
        }
        const int e = exponent() - soft::kBias;
        if (exponent() == 0 || e < 0 || e > 63) {
            return T(0);
        }
        const std::uint64_t magnitude = significand_ >> (63 - e);
        return static_cast<T>(negative() ? ~magnitude + 1 : magnitude);
    }

    static constexpr SoftExtended FromParts(const ExtendedParts& parts);
    static constexpr SoftExtended FromBits(const ExtendedBits& bits);
    static constexpr SoftExtended FromBitsRaw(bool negative, std::uint16_t exponent,
                                              std::uint64_t significand) {
        SoftExtended x;
        x.significand_ = significand;
        x.signAndExponent_ = Pack(negative, exponent);
        return x;
    }

    constexpr bool negative() const { return (signAndExponent_ & 0x8000) != 0; }
    constexpr std::uint16_t exponent() const { return signAndExponent_ & 0x7fff; }
    constexpr std::uint64_t significand() const { return significand_; }

    constexpr bool IsZero() const { return exponent() == 0 && significand_ == 0; }
    constexpr bool IsNan() const {
        return exponent() == soft::kMaxExponent && (significand_ << 1) != 0;
    }
    constexpr bool IsInf() const {
        return exponent() == soft::kMaxExponent && (significand_ << 1) == 0;
    }

    // The nearest value to (-1)^negative m 2^(exponent - 16383 - 127) for m with its top bit set
    // (the low 64 bits are below the result's last place), rounded once, onto the subnormal grid
    // where the value lies below 2^-16382.
    static constexpr SoftExtended Round(bool negative, int exponent, UInt128 m) {
        if (exponent <= 0) {
            m = soft::ShiftRightJam(m, 1 - exponent);
        }
        std::uint64_t sig = High64(m);
        const std::uint64_t below = Low64(m);
        const bool up = below > soft::kIntegerBit || (below == soft::kIntegerBit && (sig & 1) != 0);
        sig += up ? 1 : 0;
        if (exponent <= 0) {
            // A subnormal that rounds up to 2^-16382 becomes the smallest normal.
            return FromBitsRaw(negative, static_cast<std::uint16_t>(sig >> 63), sig);
        }
        if (sig == 0) {
            sig = soft::kIntegerBit;
            ++exponent;
        }
        if (exponent >= soft::kMaxExponent) {
            return Infinity(negative);
        }
        return FromBitsRaw(negative, static_cast<std::uint16_t>(exponent), sig);
    }

    static constexpr SoftExtended Infinity(bool negative) {
        return FromBitsRaw(negative, soft::kMaxExponent, soft::kIntegerBit);
    }
    // What x87 gives for an invalid operation.
    static constexpr SoftExtended DefaultNan() {
        return FromBitsRaw(true, soft::kMaxExponent, soft::kIntegerBit | soft::kQuietBit);
    }
    constexpr SoftExtended Quieted() const {
        return FromBitsRaw(negative(), exponent(), significand_ | soft::kQuietBit);
    }
    // x87's choice between two operands of which one at least is a NaN: a quiet NaN over a
    // signaling one, else the larger significand, else the positive one; always quieted.
    static constexpr SoftExtended PropagateNan(SoftExtended a, SoftExtended b) {
        if (!a.IsNan()) {
            return b.Quieted();
        }
        if (!b.IsNan()) {
            return a.Quieted();
        }
        const bool quietA = (a.significand_ & soft::kQuietBit) != 0;
        const bool quietB = (b.significand_ & soft::kQuietBit) != 0;
        if (quietA != quietB) {
            return quietA ? a : b;
        }
        if (a.significand_ != b.significand_) {
            return (a.significand_ > b.significand_ ? a : b).Quieted();
        }
        return (a.negative() ? b : a).Quieted();
    }

    constexpr SoftExtended operator-() const {
        return FromBitsRaw(!negative(), exponent(), significand_);
    }
    constexpr SoftExtended operator+() const { return *this; }

    friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) {
        return Add(a, b, b.negative());
    }
    friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) {
        return Add(a, b, !b.negative());
    }
    friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b);
    friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b);

    constexpr SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
    constexpr SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
    constexpr SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
    constexpr SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

    friend constexpr bool operator==(SoftExtended a, SoftExtended b) {
        return !a.IsNan() && !b.IsNan() &&
               ((a.significand_ == b.significand_ && a.signAndExponent_ == b.signAndExponent_) ||
                (a.IsZero() && b.IsZero()));
    }
    friend constexpr bool operator!=(SoftExtended a, SoftExtended b) { return !(a == b); }
    friend constexpr bool operator<(SoftExtended a, SoftExtended b) {
        if (a.IsNan() || b.IsNan() || (a.IsZero() && b.IsZero())) {
            return false;
        }
        if (a.negative() != b.negative()) {
            return a.negative();
        }
        // Canonical encodings order as (exponent, significand) by magnitude.
        const bool less = a.exponent() != b.exponent() ? a.exponent() < b.exponent()
                                                       : a.significand_ < b.significand_;
        const bool equal = a.exponent() == b.exponent() && a.significand_ == b.significand_;
        return !equal && (less != a.negative());
    }
    friend constexpr bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
    friend constexpr bool operator<=(SoftExtended a, SoftExtended b) { return a < b || a == b; }
    friend constexpr bool operator>=(SoftExtended a, SoftExtended b) { return b < a || a == b; }

private:
    static constexpr std::uint16_t Pack(bool negative, int exponent) {
        return static_cast<std::uint16_t>((negative ? 0x8000 : 0) | exponent);
    }

    // a + b with b's sign taken as negativeB (flipped for subtraction).
    static constexpr SoftExtended Add(SoftExtended a, SoftExtended b, bool negativeB) {
        int ea = a.exponent();
        int eb = b.exponent();
        if (ea == soft::kMaxExponent || eb == soft::kMaxExponent) {
            if (a.IsNan() || b.IsNan()) {
                return PropagateNan(a, b);
            }
            if (ea == eb && a.negative() != negativeB) {
                return DefaultNan();  // inf - inf
            }
            return ea == soft::kMaxExponent ? a : Infinity(negativeB);
        }
        const bool negativeA = a.negative();
        if (b.IsZero()) {
            // -0 + -0 = -0; every other sum of zeros is +0.
            return a.IsZero() ? FromBitsRaw(negativeA && negativeB, 0, 0) : a;
        }
        if (a.IsZero()) {
            return FromBitsRaw(negativeB, b.exponent(), b.significand_);
        }
        std::uint64_t sa = a.significand_;
        std::uint64_t sb = b.significand_;
        // Subnormals have the scale of exponent 1.
        ea += ea == 0 ? 1 : 0;
        eb += eb == 0 ? 1 : 0;
        bool negative = negativeA;
        if (ea < eb || (ea == eb && sa < sb)) {
            const int e = ea;
            ea = eb;
            eb = e;
            const std::uint64_t m = sa;
            sa = sb;
            sb = m;
            negative = negativeB;
        }
        const int d = ea - eb;
        const UInt128 big = MakeUInt128(sa, 0);
        // Below 64 places the shift loses nothing; further, the bits shifted out stay sticky.
        const UInt128 small =
            d < 64 ? MakeUInt128(sb, 0) >> d : soft::ShiftRightJam(MakeUInt128(sb, 0), d);
        if (negativeA == negativeB) {
            const UInt128 sum = big + small;
            if (sum < big) {  // carried out of 2^128: one place up, the lost bit kept sticky
                return Round(negative, ea + 1, (UInt128(1) << 127) | soft::ShiftRightJam(sum, 1));
            }
            if (High64(sum) >> 63 == 0) {
                return FromBitsRaw(negative, 0, High64(sum));  // two subnormals, exact
            }
            return Round(negative, ea, sum);
        }
        const UInt128 difference = big - small;
        if (difference == 0) {
            return SoftExtended();  // x - x = +0
        }
        const std::uint64_t high = High64(difference);
        const int shift =
            high != 0 ? soft::LeadingZeros(high) : 64 + soft::LeadingZeros(Low64(difference));
        return Round(negative, ea - shift, difference << shift);
    }

    // A finite nonzero value as m 2^(e - 16383 - 63) with m's top bit set.
    constexpr void Normalized(std::uint64_t& m, int& e) const {
        m = significand_;
        e = exponent();
        if (e == 0) {
            const int shift = soft::LeadingZeros(m);
            m <<= shift;
            e = 1 - shift;
        }
    }

    std::uint64_t significand_;
    std::uint16_t signAndExponent_;
};

constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) {
    const bool negative = a.negative() != b.negative();
    if (a.exponent() == soft::kMaxExponent || b.exponent() == soft::kMaxExponent) {
        if (a.IsNan() || b.IsNan()) {
            return SoftExtended::PropagateNan(a, b);
        }
        if (a.IsZero() || b.IsZero()) {
            return SoftExtended::DefaultNan();  // 0 * inf
        }
        return SoftExtended::Infinity(negative);
    }
    if (a.IsZero() || b.IsZero()) {
        return SoftExtended::FromBitsRaw(negative, 0, 0);
    }
    std::uint64_t ma = 0, mb = 0;
    int ea = 0, eb = 0;
    a.Normalized(ma, ea);
    b.Normalized(mb, eb);
    UInt128 product = MultiplyFull(ma, mb);
    int exponent = ea + eb - soft::kBias + 1;
    if (High64(product) >> 63 == 0) {
        product = product << 1;
        --exponent;
    }
    return SoftExtended::Round(negative, exponent, product);
}

constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) {
    const bool negative = a.negative() != b.negative();
    if (a.exponent() == soft::kMaxExponent || b.exponent() == soft::kMaxExponent) {
        if (a.IsNan() || b.IsNan()) {
            return SoftExtended::PropagateNan(a, b);
        }
        if (a.exponent() == b.exponent()) {
            return SoftExtended::DefaultNan();  // inf / inf
        }
        return a.IsInf() ? SoftExtended::Infinity(negative)
                         : SoftExtended::FromBitsRaw(negative, 0, 0);
    }
    if (b.IsZero()) {
        return a.IsZero() ? SoftExtended::DefaultNan() : SoftExtended::Infinity(negative);
    }
    if (a.IsZero()) {
        return SoftExtended::FromBitsRaw(negative, 0, 0);
    }
    std::uint64_t ma = 0, mb = 0;
    int ea = 0, eb = 0;
    a.Normalized(ma, ea);
    b.Normalized(mb, eb);
    // The quotient of the numerator below by mb lies in [2^63, 2^64).
    int exponent = ea - eb + soft::kBias;
    std::uint64_t high = ma;
    std::uint64_t low = 0;
    if (ma >= mb) {
        high = ma >> 1;
        low = ma << 63;
    } else {
        --exponent;
    }
    std::uint64_t remainder = 0;
    const std::uint64_t q = DivideWide(high, low, mb, remainder);
    // Only the half and whether anything lies beyond it matter for rounding: remainder / mb
    // against 1/2.
    const std::uint64_t rest = mb - remainder;
    const std::uint64_t below = remainder > rest    ? soft::kIntegerBit | 1
                                : remainder == rest ? soft::kIntegerBit
                                : remainder != 0    ? 1
                                                    : 0;
    return SoftExtended::Round(negative, exponent, MakeUInt128(q, below));
}

constexpr SoftExtended SoftExtended::FromParts(const ExtendedParts& parts) {
    if (parts.significand == 0) {
        return FromBitsRaw(parts.negative, 0, 0);
    }
    // Exact: the literal's check proved the value representable, so Round only places it.
    const int shift = soft::LeadingZeros(parts.significand);
    return Round(parts.negative, parts.exponent + 63 - shift + soft::kBias,
                 MakeUInt128(parts.significand << shift, 0));
}

// FromParts and FromBits are templates only so that they can stand beside extended_x87.h's, which
// take the same arguments: where Extended is long double a plain call chooses x87's, and
// SoftExtended::FromParts and SoftExtended::FromBits name these.
template <typename Unused = void>
constexpr SoftExtended FromParts(const ExtendedParts& parts) {
    return SoftExtended::FromParts(parts);
}

constexpr bool IsNan(SoftExtended x) { return x.IsNan(); }
constexpr bool IsInf(SoftExtended x) { return x.IsInf(); }
constexpr bool SignBit(SoftExtended x) { return x.negative(); }
constexpr SoftExtended Abs(SoftExtended x) {
    return SoftExtended::FromBitsRaw(false, x.exponent(), x.significand());
}

// x 2^e, rounded once as a product by a power of two would be.
constexpr SoftExtended Ldexp(SoftExtended x, int e) {
    if (x.exponent() == soft::kMaxExponent) {
        return x.IsNan() ? x.Quieted() : x;
    }
    if (x.IsZero()) {
        return x;
    }
    std::uint64_t m = x.significand();
    int exponent = x.exponent();
    if (exponent == 0) {
        const int shift = soft::LeadingZeros(m);
        m <<= shift;
        exponent = 1 - shift;
    }
    // Past these bounds the result is inf or 0 whatever e is, and the sum cannot overflow an int.
    const int clamped = e > 40000 ? 40000 : e < -40000 ? -40000 : e;
    return SoftExtended::Round(x.negative(), exponent + clamped, MakeUInt128(m, 0));
}

// The mantissa in [1/2, 1) with *e such that x = mantissa 2^*e; 0, inf and NaN are returned as
// they are (NaN quieted) with *e = 0.
constexpr SoftExtended Frexp(SoftExtended x, int* e) {
    *e = 0;
    if (x.exponent() == soft::kMaxExponent) {
        return x.IsNan() ? x.Quieted() : x;
    }
    if (x.IsZero()) {
        return x;
    }
    std::uint64_t m = x.significand();
    int exponent = x.exponent();
    if (exponent == 0) {
        const int shift = soft::LeadingZeros(m);
        m <<= shift;
        exponent = 1 - shift;
    }
    *e = exponent - (soft::kBias - 1);
    return SoftExtended::FromBitsRaw(x.negative(), soft::kBias - 1, m);
}

constexpr int Ilogb(SoftExtended x) {
    if (x.IsNan()) {
        return FP_ILOGBNAN;
    }
    if (x.IsInf()) {
        return std::numeric_limits<int>::max();
    }
    if (x.IsZero()) {
        return FP_ILOGB0;
    }
    if (x.exponent() == 0) {
        return 1 - soft::kBias - soft::LeadingZeros(x.significand());
    }
    return x.exponent() - soft::kBias;
}

constexpr SoftExtended Sqrt(SoftExtended x) {
    if (x.IsNan()) {
        return x.Quieted();
    }
    if (x.IsZero()) {
        return x;  // sqrt(-0) = -0
    }
    if (x.negative()) {
        return SoftExtended::DefaultNan();
    }
    if (x.IsInf()) {
        return x;
    }
    std::uint64_t m = x.significand();
    int exponent = x.exponent();
    if (exponent == 0) {
        const int shift = soft::LeadingZeros(m);
        m <<= shift;
        exponent = 1 - shift;
    }
    // x = n 2^(exponent - 16383 - 63 - k) with n = m 2^k in [2^126, 2^128) and the power's
    // exponent even, so that sqrt(n) lies in [2^63, 2^64).
    const int k = ((exponent - soft::kBias - 63) & 1) != 0 ? 63 : 64;
    const UInt128 n = MakeUInt128(m, 0) >> (64 - k);
    UInt128 remainder = 0;
    const std::uint64_t root = soft::SquareRoot(n, remainder);
    // (root + 1/2)^2 = root^2 + root + 1/4 is never an integer: no ties.
    const std::uint64_t below = remainder > UInt128(root) ? soft::kIntegerBit | 1
                                : remainder != 0          ? 1
                                                          : 0;
    const int halved = (exponent - soft::kBias - 63 - k) / 2;
    return SoftExtended::Round(false, halved + 63 + soft::kBias, MakeUInt128(root, below));
}

// Floor and Ceil: the integer part kept, the fraction dropped or carried by a unit toward the
// direction.
constexpr SoftExtended RoundToIntegral(SoftExtended x, bool up) {
    if (x.IsNan()) {
        return x.Quieted();
    }
    const int e = x.exponent() - soft::kBias;
    if (x.IsZero() || e >= 63) {
        return x;
    }
    const bool away = up != x.negative();  // whether a fraction moves the magnitude up
    if (e < 0) {
        return away ? SoftExtended::FromBitsRaw(x.negative(), soft::kBias, soft::kIntegerBit)
                    : SoftExtended::FromBitsRaw(x.negative(), 0, 0);
    }
    const std::uint64_t fraction = ~std::uint64_t{0} >> (e + 1);
    std::uint64_t m = x.significand() & ~fraction;
    int exponent = x.exponent();
    if (away && (x.significand() & fraction) != 0) {
        m += fraction + 1;
        if (m == 0) {
            m = soft::kIntegerBit;
            ++exponent;
        }
    }
    return SoftExtended::FromBitsRaw(x.negative(), static_cast<std::uint16_t>(exponent), m);
}

constexpr SoftExtended Floor(SoftExtended x) { return RoundToIntegral(x, false); }
constexpr SoftExtended Ceil(SoftExtended x) { return RoundToIntegral(x, true); }

// As C's nextafterl: NaNs as a sum would give them, toward == x gives toward, and steps cross
// zero and the subnormals one unit at a time.
constexpr SoftExtended NextAfter(SoftExtended x, SoftExtended toward) {
    if (x.IsNan() || toward.IsNan()) {
        return x + toward;
    }
    if (x == toward) {
        return toward;
    }
    if (x.IsZero()) {
        return SoftExtended::FromBitsRaw(toward.negative(), 0, 1);
    }
    // Away from zero when toward lies beyond x on x's side.
    const bool away = (x < toward) != x.negative();
    std::uint64_t m = x.significand();
    int exponent = x.exponent();
    if (away) {
        ++m;
        if (m == 0) {
            m = soft::kIntegerBit;
            ++exponent;  // past the largest finite this is inf's encoding
        } else if (exponent == 0 && m == soft::kIntegerBit) {
            exponent = 1;
        }
    } else {
        if (exponent == 1 && m == soft::kIntegerBit) {
            exponent = 0;
            m = soft::kIntegerBit - 1;
        } else if (exponent > 1 && m == soft::kIntegerBit) {
            --exponent;
            m = ~std::uint64_t{0};
        } else {
            --m;
        }
    }
    return SoftExtended::FromBitsRaw(x.negative(), static_cast<std::uint16_t>(exponent), m);
}

namespace soft {

// The nearest binary format value of `precision` bits with smallest normal exponent `minExponent`
// and bias `bias`, as the bits of that format (sign apart); x87's store rounds it once, onto the
// subnormal grid where needed, and overflows to inf.
constexpr std::uint64_t Narrow(std::uint64_t m, int exponent, int precision, int minExponent,
                               int bias) {
    if (exponent == 0) {
        return 0;  // extended subnormals lie far below half the narrower format's least value
    }
    const int e = exponent - kBias;
    const int shift = 64 - precision + (e < minExponent ? minExponent - e : 0);
    if (shift > 64) {
        return 0;
    }
    std::uint64_t kept = shift < 64 ? m >> shift : 0;
    const std::uint64_t lost = shift < 64 ? m << (64 - shift) : m;
    kept += lost > kIntegerBit || (lost == kIntegerBit && (kept & 1) != 0) ? 1 : 0;
    const int maxExponent = bias;
    if (e > maxExponent) {
        return std::uint64_t(2 * bias + 1) << (precision - 1);  // inf
    }
    // The integer bit of kept adds one to the biased exponent; a carry out of the significand
    // adds another, up to inf's encoding.
    const std::uint64_t biased = e >= minExponent ? std::uint64_t(e + bias - 1) : 0;
    return (biased << (precision - 1)) + kept;
}

}  // namespace soft

inline SoftExtended::SoftExtended(double value) : significand_(0), signAndExponent_(0) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int e = static_cast<int>(bits >> 52) & 0x7ff;
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (e == 0x7ff) {
        // NaNs arrive quieted, as x87's load gives them.
        *this =
            FromBitsRaw(negative, soft::kMaxExponent,
                        soft::kIntegerBit | fraction << 11 | (fraction != 0 ? soft::kQuietBit : 0));
    } else if (e == 0) {
        const int shift = soft::LeadingZeros(fraction);
        *this = fraction == 0 ? FromBitsRaw(negative, 0, 0)
                              : FromBitsRaw(negative, static_cast<std::uint16_t>(15372 - shift),
                                            fraction << shift);
    } else {
        *this = FromBitsRaw(negative, static_cast<std::uint16_t>(e - 1023 + soft::kBias),
                            soft::kIntegerBit | fraction << 11);
    }
}

inline SoftExtended::SoftExtended(float value) : significand_(0), signAndExponent_(0) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 31) != 0;
    const int e = static_cast<int>(bits >> 23) & 0xff;
    const std::uint64_t fraction = bits & ((std::uint32_t{1} << 23) - 1);
    if (e == 0xff) {
        *this =
            FromBitsRaw(negative, soft::kMaxExponent,
                        soft::kIntegerBit | fraction << 40 | (fraction != 0 ? soft::kQuietBit : 0));
    } else if (e == 0) {
        const int shift = soft::LeadingZeros(fraction);
        *this = fraction == 0 ? FromBitsRaw(negative, 0, 0)
                              : FromBitsRaw(negative, static_cast<std::uint16_t>(16297 - shift),
                                            fraction << shift);
    } else {
        *this = FromBitsRaw(negative, static_cast<std::uint16_t>(e - 127 + soft::kBias),
                            soft::kIntegerBit | fraction << 40);
    }
}

inline SoftExtended::operator double() const {
    std::uint64_t bits = 0;
    if (IsNan()) {
        bits = std::uint64_t{0x7ff8} << 48 | (significand_ << 1) >> 12;
    } else if (IsInf()) {
        bits = std::uint64_t{0x7ff} << 52;
    } else {
        bits = soft::Narrow(significand_, exponent(), 53, -1022, 1023);
    }
    bits |= negative() ? std::uint64_t{1} << 63 : 0;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline SoftExtended::operator float() const {
    std::uint32_t bits = 0;
    if (IsNan()) {
        bits = std::uint32_t{0x7fc00000} | static_cast<std::uint32_t>((significand_ << 1) >> 41);
    } else if (IsInf()) {
        bits = std::uint32_t{0xff} << 23;
    } else {
        bits = static_cast<std::uint32_t>(soft::Narrow(significand_, exponent(), 24, -126, 127));
    }
    bits |= negative() ? std::uint32_t{1} << 31 : 0;
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace normq

// Read here, once SoftExtended is complete: where SoftExtended is the program's Extended,
// extended.h's literal operator returns it by value, and this header may be the first included.
#include "arithmetic/extended.h"

namespace normq {

constexpr SoftExtended SoftExtended::FromBits(const ExtendedBits& bits) {
    return FromBitsRaw(bits.negative, bits.exponent, bits.significand);
}

constexpr ExtendedBits ToBits(SoftExtended x) {
    ExtendedBits bits;
    bits.negative = x.negative();
    bits.exponent = x.exponent();
    bits.significand = x.significand();
    return bits;
}

template <typename Unused = void>
constexpr SoftExtended FromBits(const ExtendedBits& bits) {
    return SoftExtended::FromBits(bits);
}

}  // namespace normq

// As long double's on x86-64 with GCC's library.
namespace std {

template <>
class numeric_limits<normq::SoftExtended> {
    using T = normq::SoftExtended;

public:
    static constexpr bool is_specialized = true;
    static constexpr T min() noexcept { return T::FromBitsRaw(false, 1, normq::soft::kIntegerBit); }
    static constexpr T max() noexcept { return T::FromBitsRaw(false, 0x7ffe, ~std::uint64_t{0}); }
    static constexpr T lowest() noexcept { return -max(); }
    static constexpr int digits = 64;
    static constexpr int digits10 = 18;
    static constexpr int max_digits10 = 21;
    static constexpr bool is_signed = true;
    static constexpr bool is_integer = false;
    static constexpr bool is_exact = false;
    static constexpr int radix = 2;
    static constexpr T epsilon() noexcept {
        return T::FromBitsRaw(false, normq::soft::kBias - 63, normq::soft::kIntegerBit);
    }
    static constexpr T round_error() noexcept {
        return T::FromBitsRaw(false, normq::soft::kBias - 1, normq::soft::kIntegerBit);
    }
    static constexpr int min_exponent = -16381;
    static constexpr int min_exponent10 = -4931;
    static constexpr int max_exponent = 16384;
    static constexpr int max_exponent10 = 4932;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr bool has_signaling_NaN = true;
    static constexpr float_denorm_style has_denorm = denorm_present;
    static constexpr bool has_denorm_loss = false;
    static constexpr T infinity() noexcept { return T::Infinity(false); }
    static constexpr T quiet_NaN() noexcept {
        return T::FromBitsRaw(false, 0x7fff, normq::soft::kIntegerBit | normq::soft::kQuietBit);
    }
    static constexpr T signaling_NaN() noexcept {
        return T::FromBitsRaw(false, 0x7fff, normq::soft::kIntegerBit | std::uint64_t{1} << 61);
    }
    static constexpr T denorm_min() noexcept { return T::FromBitsRaw(false, 0, 1); }
    static constexpr bool is_iec559 = true;
    static constexpr bool is_bounded = true;
    static constexpr bool is_modulo = false;
    static constexpr bool traps = false;
    static constexpr bool tinyness_before = false;
    static constexpr float_round_style round_style = round_to_nearest;
};

}  // namespace std
