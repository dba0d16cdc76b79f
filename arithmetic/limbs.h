// Naturals as runs of 64-bit limbs, least significant first: the loops that every big integer of
// the program is made of, written once. Each works in place on a run that its caller sizes and
// returns what leaves it (a carry, a borrow, a remainder), so that a fixed array on the stack and
// a growing vector share them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "arithmetic/int128.h"

namespace normq::limbs {

using Limb = std::uint64_t;
inline constexpr int kLimbBits = 64;

// x = x * factor + carry; returns the limb carried out of x's top.
inline Limb MultiplySmall(Limb* x, std::size_t n, Limb factor, Limb carry) {
    for (std::size_t i = 0; i < n; ++i) {
        const UInt128 product = MultiplyFull(x[i], factor) + carry;
        x[i] = Low64(product);
        carry = High64(product);
    }
    return carry;
}

// x[0..n) += a[0..n) * factor; returns the limb carried out of x[n - 1].
inline Limb AddProduct(Limb* x, const Limb* a, std::size_t n, Limb factor) {
    Limb carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const UInt128 sum = MultiplyFull(a[i], factor) + x[i] + carry;
        x[i] = Low64(sum);
        carry = High64(sum);
    }
    return carry;
}

// x[0..n) += y[0..m), m <= n; returns the carry out of x's top (0 or 1). Over y's limbs without
// a branch, then the carry alone, as far as it runs.
inline Limb Add(Limb* x, std::size_t n, const Limb* y, std::size_t m) {
    Limb carry = 0;
    std::size_t i = 0;
    for (; i < m; ++i) {
        Limb sum = 0;
        const bool first = __builtin_add_overflow(x[i], y[i], &sum);
        const bool second = __builtin_add_overflow(sum, carry, &x[i]);
        carry = static_cast<Limb>(first || second);
    }
    for (; carry != 0 && i < n; ++i) {
        carry = static_cast<Limb>(++x[i] == 0);
    }
    return carry;
}

// x[0..n) -= y[0..m), m <= n; returns the borrow out of x's top (0 or 1). As Add.
inline Limb Subtract(Limb* x, std::size_t n, const Limb* y, std::size_t m) {
    Limb borrow = 0;
    std::size_t i = 0;
    for (; i < m; ++i) {
        Limb difference = 0;
        const bool first = __builtin_sub_overflow(x[i], y[i], &difference);
        const bool second = __builtin_sub_overflow(difference, borrow, &x[i]);
        borrow = static_cast<Limb>(first || second);
    }
    for (; borrow != 0 && i < n; ++i) {
        borrow = static_cast<Limb>(x[i]-- == 0);
    }
    return borrow;
}

// x <<= shift, 0 < shift < 64; returns the bits shifted out of the top, in the low bits.
inline Limb ShiftLeft(Limb* x, std::size_t n, unsigned shift) {
    Limb carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Limb next = x[i] >> (kLimbBits - shift);
        x[i] = x[i] << shift | carry;
        carry = next;
    }
    return carry;
}

// x >>= shift, 0 < shift < 64; returns whether a nonzero bit was shifted out.
inline bool ShiftRight(Limb* x, std::size_t n, unsigned shift) {
    if (n == 0) {
        return false;
    }
    const bool lost = (x[0] & ((Limb{1} << shift) - 1)) != 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        x[i] = x[i] >> shift | x[i + 1] << (kLimbBits - shift);
    }
    x[n - 1] >>= shift;
    return lost;
}

// x /= divisor, divisor > 0; returns the remainder.
inline Limb DivideSmall(Limb* x, std::size_t n, Limb divisor) {
    Limb remainder = 0;
    for (std::size_t i = n; i-- > 0;) {
        x[i] = DivideWide(remainder, x[i], divisor, remainder);
    }
    return remainder;
}

// A divisor prepared for dividing many limbs by it without a hardware divide per limb (Moller
// and Granlund, "Improved division by invariant integers", 2011, algorithm 4): the divisor
// shifted up to its top bit, dn, and v = floor((2^128 - 1) / dn) - 2^64, from one DivideWide of
// (2^64 - 1 - dn, 2^64 - 1) by dn (its high part below dn, whose top bit is set).
struct Reciprocal {
    Limb normalized;
    unsigned shift;
    Limb inverse;
};

inline Reciprocal MakeReciprocal(Limb divisor) {
    const auto shift = static_cast<unsigned>(__builtin_clzll(divisor));
    const Limb normalized = divisor << shift;
    Limb unused = 0;
    return {normalized, shift, DivideWide(~normalized, ~Limb{0}, normalized, unused)};
}

// (high 2^64 + low) / dn for high < dn, its remainder in `remainder`: the quotient estimate
// from v is at most one too large or one too small (the paper's proof), and the two corrections
// below take it to the exact quotient; the 128-bit sum wraps as the algorithm means it to.
inline Limb DivideStep(Limb high, Limb low, const Reciprocal& d, Limb& remainder) {
    const UInt128 estimate = MultiplyFull(d.inverse, high) + MakeUInt128(high + 1, low);
    Limb quotient = High64(estimate);
    Limb rest = low - quotient * d.normalized;
    if (rest > Low64(estimate)) {
        --quotient;
        rest += d.normalized;
    }
    if (rest >= d.normalized) {
        ++quotient;
        rest -= d.normalized;
    }
    remainder = rest;
    return quotient;
}

// x /= the prepared divisor d; returns the remainder. Divides x 2^shift by dn, whose quotient is
// x's, taking the shifted limbs as they come; that remainder is x's remainder times 2^shift.
inline Limb DivideByReciprocal(Limb* x, std::size_t n, const Reciprocal& d) {
    if (n == 0) {
        return 0;
    }
    const unsigned shift = d.shift;
    // x's top limb shifted out: below 2^shift <= dn, so every quotient limb fits.
    Limb remainder = shift == 0 ? 0 : x[n - 1] >> (kLimbBits - shift);
    for (std::size_t i = n; i-- > 0;) {
        const Limb below = shift == 0 || i == 0 ? 0 : x[i - 1] >> (kLimbBits - shift);
        x[i] = DivideStep(remainder, x[i] << shift | below, d, remainder);
    }
    return remainder >> shift;
}

// The number of limbs below x's top zero limbs.
inline std::size_t Significant(const Limb* x, std::size_t n) {
    while (n > 0 && x[n - 1] == 0) {
        --n;
    }
    return n;
}

// -1, 0 or +1 as a < b, a == b or a > b; either may have zero limbs on top.
inline int Compare(const Limb* a, std::size_t n, const Limb* b, std::size_t m) {
    n = Significant(a, n);
    m = Significant(b, m);
    if (n != m) {
        return n < m ? -1 : 1;
    }
    for (std::size_t i = n; i-- > 0;) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return 0;
}

// The position of x's top bit, x's top limb nonzero.
inline int TopBit(const Limb* x, std::size_t n) {
    return static_cast<int>(n - 1) * kLimbBits + 63 - __builtin_clzll(x[n - 1]);
}

}  // namespace normq::limbs
