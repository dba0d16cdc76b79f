// Standard normal functions: a power series for the central area, polynomials on pieces for the
// upper tail.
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
// For 0 < x <= 1, the only arguments at which the quantile evaluates the area (below -1 NormalCdf
// takes Q), its relative error is at most 11.04 units of u = 2^-64, largest near 1; proven by
// tools/area_error_bound.py in interval arithmetic over a thousand pieces of (0, 1]:
// - the computed c_n differs from the exact c_n(a) (a as rounded) by F_n <= a (F_(n-1) +
//   F_(n-2)) / n plus the half ulps of d - e, of its product by a and of the division; the sum
//   takes each term's error and its own half ulp a pass: together 6.3 u of S at x = 1;
// - the loop ends only where the term left the sum unchanged and d / (k + 2) would too, so that
//   |c_K| and |c_(K+1)| are at most (K + 2) u |sum|; the majorant M_n = a (M_(n-1) + M_(n-2)) / n
//   from them bounds the rest of the series (a <= 1/4: about u / 10), for every K up to the
//   first at which the loop must end;
// - then ExtendedExp's stated ulp (1.13 u, as e^(-a/2) >= 0.88), the products by x and by the
//   sum and the division (u each), sqrt(2 pi) as rounded (0.41 u), and the rounding of a, which
//   moves e^(-a/2) S by at most 2/3 of its absolute error (where a underflows, every rounding of
//   the series is below 2^-16444, nothing beside u).
// tests/data/area_cases.tsv holds the x where the steps replayed in 64-bit arithmetic err most,
// 4.65 u at most; NormalArea.StaysWithinItsProvenBoundWhereItErrsMost holds them to the bound.
// Beyond 1 the error grows with the c_n and is only measured: the area's table in
// normal_distribution_test.cpp holds it at points.
//
// The upper tail Q(x) = 1 - Phi(x) for x >= 1 is a polynomial P in t on each piece:
//     1 <= x < 2.5:  Q(x) = P(x - c), a piece per half unit;
//     2.5 <= x < 5:  Q(x) = e^(-x^2/2) P(x - c), P fitting G = R / sqrt(2 pi), R = Q / phi the
//                    Mills ratio; a piece per half unit;
//     x >= 5:        Q(x) = e^(-x^2/2) P(1/x^2 - c) / x, P fitting x G(x), which tends to
//                    1 / sqrt(2 pi) as x grows (R ~ 1/x): pieces from 5, 7, 10 and 20 on.
// c is the piece's middle. The polynomials (upper_tail_table.h) are Chebyshev series fitted with
// mpmath by tools/make_upper_tail_table.py, cut where their error falls below 2^-68.
// The first pieces hold Q itself to spare the exponential where the central quantiles call Q
// most; beyond 2.5 Q falls too steeply for a polynomial in x. x^2/2 is formed without rounding
// as hi + lo, and ExtendedExpProduct takes e^-(hi + lo) times P, scaling by a power of two last
// so that a subnormal Q is rounded once. Only + - * /, comparisons and the exponent's bits
// decide a result, no C library function: the bits are the same wherever long double is the
// x87 extended format.
//
// Measured against mpmath at 100,000 random x (tests/reference/make_upper_tail_cases.py draws
// them the same way; NormalUpperTail.MatchesReferenceOverItsWholeRange prints its own rows'
// figures), the largest relative error in units of 2^-64: 1.9 over [1, 2.5), 2.5 over [2.5, 5),
// 2.9 over [5, 6.8], 3.3 over (6.8, 40], 2.9 over (40, 106.5] and 2.8 over (106.5, 150.66), the
// last normal results. It comes from the last roundings: the polynomial's last sum, the
// division by x, the product with the exponential's table entry and its last sum. A subnormal Q
// (to x = 150.954, where Q falls below half the smallest subnormal and rounds to 0) is off by at
// most half its step plus 2.6 units of 2^-64 of Q. Below x = 1, Q is 1/2 minus the signed area,
// within a few epsilons since Q >= 0.159 there.
//
// The lower tail below -1 is Q(|x|) itself: forming it as 0.5 - area would cancel away every
// correct digit long before the probabilities that a user can type run out.
#include "numeric/normal_distribution.h"

#include <cmath>
#include <iterator>

#include "arithmetic/double_extended.h"
#include "numeric/extended_exp.h"
#include "numeric/upper_tail_table.h"

namespace normq {
namespace {

constexpr Extended kSeriesLimit = 0xd.99999999999999ap-1_x;  // 6.8
// Below this, Phi(x) comes straight from the upper tail instead of from the central area.
constexpr Extended kLowerTailStart = -1.0_x;
constexpr Extended kTwoPi = 0xc.90fdaa22168c235p-1_x;
// Q(151) is about 2^-16456, below half the smallest subnormal, so it rounds to 0.
constexpr Extended kZeroBeyond = 151.0_x;

Extended Polynomial(const upper_tail::Piece& piece, Extended t) {
    Extended sum = piece.c[piece.degree - 1];
    for (int k = piece.degree - 2; k >= 0; --k) {
        sum = sum * t + piece.c[k];
    }
    return piece.constant.head + (piece.constant.tail + sum * t);
}

// The half-unit piece of 1 <= x < 5, a polynomial in x.
Extended OfX(Extended x) {
    const upper_tail::Piece& piece =
        upper_tail::kOfX[static_cast<int>((x - upper_tail::kOfX[0].from) * 2)];
    return Polynomial(piece, x - piece.centre);
}

// G(x) = R(x) / sqrt(2 pi) for x >= 2.5, with R = Q / phi the Mills ratio.
Extended ScaledMillsRatio(Extended x) {
    using upper_tail::kOfU;
    if (x < kOfU[0].from) {
        return OfX(x);
    }
    int i = static_cast<int>(std::size(kOfU)) - 1;
    while (x < kOfU[i].from) {
        --i;
    }
    const upper_tail::Piece& piece = kOfU[i];
    return Polynomial(piece, 1 / (x * x) - piece.centre) / x;
}

}  // namespace

Extended NormalUpperTail(Extended x) {
    if (IsNan(x)) {
        return x;
    }
    if (x < upper_tail::kOfX[0].from) {
        return 0.5_x - NormalSignedArea(x);
    }
    if (x < upper_tail::kExponentialFrom) {
        return OfX(x);
    }
    if (x > kZeroBeyond) {
        return 0;
    }
    // x^2/2 = hi + lo without rounding: x in two halves of 32 bits, whose products are exact.
    const double_extended::Halves halves = double_extended::Split(x);
    const Extended xHigh = halves.high;
    const Extended xLow = halves.low;
    const Extended square = xHigh * xHigh * 0.5_x;
    const Extended cross = xHigh * xLow;
    const Extended hi = square + cross;
    const Extended lo = (cross - (hi - square)) + xLow * xLow * 0.5_x;
    return ExtendedExpProduct(ScaledMillsRatio(x), -hi, -lo);
}

Extended NormalArea(Extended x) {
    x = Abs(x);
    if (!(x <= kSeriesLimit)) {
        return 0.5_x - NormalUpperTail(x);
    }
    if (x <= 0) {
        return 0;
    }
    const Extended a = x * x * 0.25_x;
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
    return ((ExtendedExp(a * -0.5_x) * x) * sum) / Sqrt(kTwoPi);
}

Extended NormalSignedArea(Extended x) { return x < 0 ? -NormalArea(x) : NormalArea(x); }

Extended NormalCdf(Extended x) {
    if (x < kLowerTailStart) {
        return NormalUpperTail(-x);
    }
    if (x < 0) {
        const Extended r = 0.5_x - NormalArea(-x);
        return r < 0 ? 0 : r;
    }
    if (!(x > 0)) {
        return 0.5_x;
    }
    const Extended r = NormalArea(x) + 0.5_x;
    return r > 1 ? 1 : r;
}

Extended NormalPdf(Extended x) { return ExtendedExp((-(x * x)) / 2) / Sqrt(kTwoPi); }

}  // namespace normq
