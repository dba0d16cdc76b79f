// A real held as the unevaluated sum of two extended values (128 bits), and its arithmetic.
#pragma once

#include "arithmetic/extended.h"

namespace normq {

// hi + lo with |lo| <= ulp(hi) / 2. With u = 2^-64 the operations below are those of Joldes,
// Muller and Popescu, "Tight and rigorous error bounds for basic building blocks of double-word
// arithmetic" (ACM TOMS 44, 2017), whose relative error bounds hold for any precision p >= 3 with
// round to nearest: Add (their algorithm 6) <= 3u^2 + 13u^3, Multiply without a fused
// multiply-add (algorithm 10) <= 7u^2 (their bound, rounded up), MultiplyByExtended <= 2u^2,
// Divide (algorithm 17) <= 15u^2 + 56u^3. Every one is below 16u^2 = 2^-124, the figure the
// callers count per operation. They need no overflow and no underflow: callers scale.
struct DoubleExtended {
    Extended hi = 0;
    Extended lo = 0;
};

namespace double_extended {

// x = high + low exactly, high holding x's top 32 bits: Veltkamp's split, by 2^32 + 1, for a
// 64-bit significand, short of overflow.
struct Halves {
    Extended high;
    Extended low;
};
inline Halves Split(Extended x) {
    const Extended c = x * 0x100000001p0_x;
    const Extended high = c - (c - x);
    return {high, x - high};
}

// a + b = s + e exactly (Knuth).
inline DoubleExtended TwoSum(Extended a, Extended b) {
    const Extended s = a + b;
    const Extended bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// a + b = s + e exactly when |a| >= |b| (Dekker).
inline DoubleExtended FastTwoSum(Extended a, Extended b) {
    const Extended s = a + b;
    return {s, b - (s - a)};
}

// a * b - p exactly, p being a * b rounded (Dekker), short of overflow and underflow.
inline Extended ProductError(Extended a, Extended b, Extended p) {
    const Halves x = Split(a);
    const Halves y = Split(b);
    return ((x.high * y.high - p) + x.high * y.low + x.low * y.high) + x.low * y.low;
}

// a * b = p + e exactly.
inline DoubleExtended TwoProduct(Extended a, Extended b) {
    const Extended p = a * b;
    return {p, ProductError(a, b, p)};
}

inline DoubleExtended Add(const DoubleExtended& x, const DoubleExtended& y) {
    const DoubleExtended s = TwoSum(x.hi, y.hi);
    const DoubleExtended t = TwoSum(x.lo, y.lo);
    const DoubleExtended v = FastTwoSum(s.hi, s.lo + t.hi);
    return FastTwoSum(v.hi, t.lo + v.lo);
}

inline DoubleExtended Negate(const DoubleExtended& x) { return {-x.hi, -x.lo}; }

inline DoubleExtended Subtract(const DoubleExtended& x, const DoubleExtended& y) {
    return Add(x, Negate(y));
}

inline DoubleExtended MultiplyByExtended(const DoubleExtended& x, Extended y) {
    const DoubleExtended c = TwoProduct(x.hi, y);
    return FastTwoSum(c.hi, c.lo + x.lo * y);
}

inline DoubleExtended Multiply(const DoubleExtended& x, const DoubleExtended& y) {
    const DoubleExtended c = TwoProduct(x.hi, y.hi);
    return FastTwoSum(c.hi, c.lo + (x.hi * y.lo + x.lo * y.hi));
}

inline DoubleExtended Divide(const DoubleExtended& x, const DoubleExtended& y) {
    const Extended q = x.hi / y.hi;
    const DoubleExtended r = Subtract(x, MultiplyByExtended(y, q));
    return FastTwoSum(q, r.hi / y.hi);
}

}  // namespace double_extended
}  // namespace normq
