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

// Veltkamp's splitter, 2^32 + 1: it cuts a 64-bit significand into two halves of 32 bits.
inline constexpr Extended kSplitter = 4294967297.0L;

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

// a * b = p + e exactly (Dekker, with Veltkamp's split), short of overflow and underflow.
inline DoubleExtended TwoProduct(Extended a, Extended b) {
    const Extended p = a * b;
    const Extended as = a * kSplitter;
    const Extended ah = as - (as - a);
    const Extended al = a - ah;
    const Extended bs = b * kSplitter;
    const Extended bh = bs - (bs - b);
    const Extended bl = b - bh;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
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
