#!/usr/bin/env python3
"""Writes numeric/upper_tail_table.h, the polynomials of NormalUpperTail, with mpmath.

NormalUpperTail holds Q(x) for x >= 1 in pieces, each a polynomial in t:

  - for 1 <= x < 2.5, in half-unit steps: Q(x) itself, t = x - (the piece's
    middle), which spares the exponential where the quantile's central cases
    call Q most;
  - for 2.5 <= x < 5, in half-unit steps: G(x) = R(x) / sqrt(2 pi), R = Q / phi
    the Mills ratio, so that Q(x) = exp(-x^2/2) G(x);
  - from 5 on: x G(x) as a function of u = 1/x^2, t = u - (the middle of the
    piece's u), which tends to 1/sqrt(2 pi) as u -> 0 (R(x) ~ 1/x), so the last
    piece reaches to infinity.

Each polynomial is the Chebyshev series of the function on its piece (44 nodes,
40 digits), cut at the lowest degree whose error stays below 2^-68 relative on a grid of
400 points, then rounded to extended, its constant term as a head and a tail
(which leaves the evaluation's last sum as the only rounding of its leading
term).  The report on standard error gives each piece's degree, the cut
series' error and that with the coefficients as rounded, in units of 2^-64.

    python3 tools/make_upper_tail_table.py > numeric/upper_tail_table.h
    clang-format -i numeric/upper_tail_table.h
"""
import sys
from fractions import Fraction
from pathlib import Path

import mpmath as mp

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "reference"))
from make_quantile_cases import round_ext, to_fraction  # noqa: E402

NODES = 44
TARGET = mp.mpf(2) ** -68
X_PIECES = [(1 + k * mp.mpf(1) / 2, 1 + (k + 1) * mp.mpf(1) / 2) for k in range(8)]
Q_UP_TO = mp.mpf(5) / 2  # the pieces below hold Q itself
U_BOUNDS = [5, 7, 10, 20, None]  # x from 5 to 7, 7 to 10, 10 to 20, 20 to infinity


def mills(x):
    return mp.ncdf(-x) / mp.npdf(x)


def g_of_x(x):
    return mills(x) / mp.sqrt(2 * mp.pi)


def g_of_u(u):
    if u == 0:
        return 1 / mp.sqrt(2 * mp.pi)
    x = 1 / mp.sqrt(u)
    return x * g_of_x(x)


def chebyshev(f, centre, half):
    points = [mp.cos(mp.pi * (k + mp.mpf(1) / 2) / NODES) for k in range(NODES)]
    values = [f(centre + half * s) for s in points]
    c = [2 * mp.fsum(values[k] * mp.cos(mp.pi * j * (k + mp.mpf(1) / 2) / NODES)
                     for k in range(NODES)) / NODES for j in range(NODES)]
    c[0] /= 2
    return c


def to_monomials(c, degree, half):
    """The Chebyshev series c_0..c_degree in s = t/half as coefficients of t^k."""
    # T_0 = 1, T_1 = s, T_(j+1) = 2 s T_j - T_(j-1), each as a list of powers of s.
    t_prev, t_cur = [mp.mpf(1)], [mp.mpf(0), mp.mpf(1)]
    power = [mp.mpf(0)] * (degree + 1)
    power[0] += c[0]
    if degree >= 1:
        power[1] += c[1]
    for j in range(1, degree):
        t_next = [mp.mpf(0)] + [2 * a for a in t_cur]
        for k, a in enumerate(t_prev):
            t_next[k] -= a
        for k, a in enumerate(t_next):
            power[k] += c[j + 1] * a
        t_prev, t_cur = t_cur, t_next
    return [a / half ** k for k, a in enumerate(power)]


def rounded(value):
    return round_ext(to_fraction(mp.mpf(value)))


def worst_error(coefficients, grid, exact):
    return max(abs(mp.fsum(a * t ** k for k, a in enumerate(coefficients)) / value - 1)
               for t, value in zip(grid, exact))


def fit(f, centre, half, low, high):
    """The lowest degree whose cut series is within TARGET of f, its coefficients rounded,
    and the error of the series and of the rounded coefficients."""
    c = chebyshev(f, centre, half)
    grid = [low - centre + (high - low) * i / mp.mpf(400) for i in range(401)]
    exact = [f(centre + t) for t in grid]
    for degree in range(4, NODES - 4):
        power = to_monomials(c, degree, half)
        cut = worst_error(power, grid, exact)
        if cut < TARGET:
            break
    else:
        raise RuntimeError("no degree fits")
    head = rounded(power[0])
    tail = rounded(power[0] - mp.mpf(head.numerator) / head.denominator)
    rest = [rounded(a) for a in power[1:]]
    held = worst_error([mp.mpf(a.numerator) / a.denominator for a in [head + tail] + rest], grid,
                       exact)
    return degree, head, tail, rest, cut, held


def literal(v):
    """An extended value as a hexadecimal C++ literal: 64-bit significand and exponent."""
    if v == 0:
        return "0.0_x"
    sign = "-" if v < 0 else ""
    v = abs(v)
    e = 0
    while v >= Fraction(2) ** 64:
        v /= 2
        e += 1
    while v < Fraction(2) ** 63:
        v *= 2
        e -= 1
    assert v.denominator == 1
    return "%s0x%016xp%d_x" % (sign, v.numerator, e)


def piece(name, lower, upper, f, low, high):
    """The fit of f over [low, high] around the extended value nearest its middle, which the
    C++ code subtracts, and its table row; the piece serves x from `lower` on."""
    centre = rounded((low + high) / 2)
    centre_mp = mp.mpf(centre.numerator) / centre.denominator
    half = max(high - centre_mp, centre_mp - low)
    degree, head, tail, rest, cut, held = fit(f, centre_mp, half, low, high)
    unit = mp.mpf(2) ** 64
    sys.stderr.write("%-8s %-14s degree %2d, error %.3f units of 2^-64 (%.3f as rounded)\n"
                     % (name, "%s to %s" % (lower, upper), degree, float(cut * unit),
                        float(held * unit)))
    row = ("    // %s from %s to %s\n    {%s_x, %s, %d, {%s, %s}, {%s}},\n"
           % (name, lower, upper, float(lower), literal(centre), degree, literal(head), literal(tail),
              ", ".join(literal(a) for a in rest)))
    return degree, row


def main():
    mp.mp.dps = 40
    of_x = [piece("Q(x)", mp.nstr(lower, 3), mp.nstr(upper, 3), lambda x: mp.ncdf(-x), lower,
                  upper) if upper <= Q_UP_TO else
            piece("G(x)", mp.nstr(lower, 3), mp.nstr(upper, 3), g_of_x, lower, upper)
            for lower, upper in X_PIECES]
    of_u = [piece("x G(x)", lower, "infinity" if upper is None else upper, g_of_u,
                  mp.mpf(0) if upper is None else 1 / mp.mpf(upper) ** 2, 1 / mp.mpf(lower) ** 2)
            for lower, upper in zip(U_BOUNDS, U_BOUNDS[1:])]
    print("// The polynomials of NormalUpperTail, written by tools/make_upper_tail_table.py")
    print("// with mpmath: the script says how they were fitted, normal_distribution.cpp how they serve.")
    print("#pragma once")
    print()
    print('#include "arithmetic/extended.h"')
    print()
    print("namespace normq::upper_tail {")
    print()
    print("inline constexpr int kMaxDegree = %d;" % max(d for d, _ in of_x + of_u))
    print("// From here on the pieces of kOfX hold G, not Q.")
    print("inline constexpr Extended kExponentialFrom = %s_x;" % mp.nstr(Q_UP_TO, 3))
    print()
    print("// The sum over k of c_k t^k, its constant term split as head + tail.")
    print("struct Piece {")
    print("    Extended from;  // the x from which it serves")
    print("    Extended centre;")
    print("    int degree;")
    print("    struct {")
    print("        Extended head, tail;")
    print("    } constant;")
    print("    Extended c[kMaxDegree];  // c_1 to c_degree")
    print("};")
    print()
    print("// Q(x) for 1 <= x < 2.5 and G(x) for 2.5 <= x < 5, a piece per half unit, t = x - centre.")
    print("inline constexpr Piece kOfX[] = {")
    sys.stdout.write("".join(row for _, row in of_x))
    print("};")
    print()
    print("// x G(x) for x >= 5, t = 1/x^2 - centre.")
    print("inline constexpr Piece kOfU[] = {")
    sys.stdout.write("".join(row for _, row in of_u))
    print("};")
    print()
    print("}  // namespace normq::upper_tail")


if __name__ == "__main__":
    main()
