// Standard normal functions: a power series for the central area, erfc for the tails.
//
// For 0 < x <= 6.8 the area is summed as
//     Phi(x) - 1/2 = x e^(-x^2/8) / sqrt(2 pi) * S,   S = sum over even n of c_n / (n + 1),
// where c_n are the Taylor coefficients of C(t) = e^(a (t - t^2/2)) with a = x^2/4. The sum is
// half the integral of C over [-1, 1], which u = x (1 - t) / 2 turns into
// e^(x^2/8) / x * (integral of e^(-u^2/2) from 0 to x). C' = a (1 - t) C gives the recurrence
//     c_0 = 1,  c_1 = a,  n c_n = a (c_(n-1) - c_(n-2)),
// which NormalArea runs with e and d holding the latest even and odd c_n and sum the partial S,
// until a term no longer changes the sum and the next odd c_n is as small: about 12 passes at
// x = 1, 39 at 6.8. C is entire, so the series holds for every x, but the c_n outgrow the sum as
// x rises (17 times it at 6.8, 140 at 9) and their rounding grows with them: beyond 6.8 the area
// is taken as 0.5 - Q(x).
//
// The lower tail below -1 is Q(|x|) itself: forming it as 0.5 - area would cancel away every
// correct digit long before the probabilities that a user can type run out.
#include "numeric/normal_distribution.h"

#include <cmath>

#include "numeric/extended_exp.h"

namespace normq {
namespace {

constexpr Extended kSeriesLimit = 6.8L;
// Below this, Phi(x) comes straight from the upper tail instead of from the central area.
constexpr Extended kLowerTailStart = -1.0L;
constexpr Extended kTwoPi = 6.283185307179586476925286766559005768L;
constexpr Extended kSqrtTwo = 1.414213562373095048801688724209698079L;

}  // namespace

Extended NormalUpperTail(Extended x) {
    // glibc's erfcl keeps its relative accuracy to the bottom of the subnormal range; the rounding
    // of x / sqrt(2) shifts the result by about x^2 * 2^-64 relative, which moves a quantile by
    // far less than its ninth digit.
    return 0.5L * std::erfc(x / kSqrtTwo);
}

Extended NormalArea(Extended x) {
    x = std::fabs(x);
    if (!(x <= kSeriesLimit)) {
        return 0.5L - NormalUpperTail(x);
    }
    if (x <= 0) {
        return 0;
    }
    const Extended a = x * x * 0.25L;
    int k = 2;
    Extended e = 1;
    Extended d = a;
    Extended sum = 1;
    Extended previous = 0;
    // No pass limit: the loop ends when a term is lost in the sum and the odd coefficient beside
    // it is as small, which for 0 < x <= 6.8 takes at most about 40 passes. A term alone is not
    // enough: each c_n crosses zero at some x (c_16 at 0.7735..., c_10 at 0.9698...), where its
    // term vanishes while the later ones still count; c_n and c_(n+1) never vanish together.
    for (;;) {
        e = a * (d - e) / k;
        sum = sum + e / (k + 1);
        d = a * (e - d) / (k + 1);
        if (sum == previous && sum + d / (k + 2) == sum) {
            break;
        }
        k += 2;
        previous = sum;
    }
    return ((ExtendedExp(a * -0.5L) * x) * sum) / std::sqrt(kTwoPi);
}

Extended NormalSignedArea(Extended x) { return x < 0 ? -NormalArea(x) : NormalArea(x); }

Extended NormalCdf(Extended x) {
    if (x < kLowerTailStart) {
        return NormalUpperTail(-x);
    }
    if (x < 0) {
        const Extended r = 0.5L - NormalArea(-x);
        return r < 0 ? 0 : r;
    }
    if (!(x > 0)) {
        return 0.5L;
    }
    const Extended r = NormalArea(x) + 0.5L;
    return r > 1 ? 1 : r;
}

Extended NormalPdf(Extended x) { return ExtendedExp((-(x * x)) / 2) / std::sqrt(kTwoPi); }

}  // namespace normq
