#!/usr/bin/env python3
"""Reference cases for the fast path's error (NormalQuantile alone), branch by branch, with mpmath.

    python3 tests/reference/make_fast_path_cases.py   # writes tests/data/fast_path_cases.tsv

Each row: BRANCH TAIL OFFSET ABOVE_HALF Z_HI Z_LO DEEP_TAIL DEEP_TAIL_LOW, every extended value
as SIGNIFICAND:EXPONENT.
p is an exact decimal of 30 significant digits drawn so that |z| is log-uniform in the branch's
range (half of them drawn in the worst stretch that the branch's comment in normal_quantile.cpp
names); TAIL and OFFSET are min(p, 1 - p) and |p - 1/2| rounded once to extended, as the
conversion gives them, and below 2^-16000 the tail times 2^16384 rounded to extended with the rest
beside it (0 0 above); Z_HI + Z_LO is the exact quantile of p (make_quantile_cases.py's, mpmath
at 70 digits) to 128 bits. The test measures |z - Z| in units in the last place of Z and holds
each branch to the bound that normal_quantile.cpp derives. The seed is fixed.
"""
import math
import random
import sys
from fractions import Fraction
from pathlib import Path

import mpmath as mp

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_quantile_cases as ref  # noqa: E402
from make_quantile_cases import spelled  # noqa: E402

OUT = Path(__file__).resolve().parent.parent / "data" / "fast_path_cases.tsv"
HALF = Fraction(1, 2)
PER_BRANCH = 300

# (name, |z| range, worst stretch): near 1/2, the centre's area, the tail as 1/2 minus the area
# (worst where the area's error doubles in the cancellation, 0.9 to 1), the tail's polynomials in
# x, those times the exponential, the series' area's own limit, Newton through the bracket and
# bisection, the far tail to the last normal tail, and the subnormal tails (closed by Newton's
# method on the scaled tail) down to the last text that does not round to 0.
BRANCHES = [
    ("near_half", (1e-300, 1e-3), (1e-20, 1e-10)),
    ("centre", (1e-3, 0.674), (0.5, 0.674)),
    ("cancelling_tail", (0.6745, 1.0), (0.9, 1.0)),
    ("tail_polynomial", (1.0, 2.5), (1.0, 1.3)),
    ("tail_exponential", (2.5, 6.8), (4.0, 6.8)),
    ("tail_bracketed", (6.8, 40.0), (6.8, 8.0)),
    ("far_tail", (40.0, 150.6), (140.0, 150.6)),
    ("subnormal_tail", (150.66, 150.9523), (150.94, 150.9523)),
]
DEEP_PART = Fraction(1, 2**16000)
DEEP_SCALE = 2**16384


def row(name, magnitude, sign):
    with mp.workdps(ref.DPS):
        # random bits beyond the double's 53, so that z is no extended value
        z = mp.mpf(magnitude) * (1 + mp.mpf(random.Random(magnitude).getrandbits(64)) / 2**116)
        z *= sign
        if magnitude < 0.674:
            d = ref.to_fraction(mp.erf(z / mp.sqrt(2)) / 2)
            N, E = ref.digits_of(abs(d), 30)
            p = HALF + (N if d > 0 else -N) * Fraction(10) ** E
        else:
            N, E = ref.digits_of(ref.to_fraction(mp.ncdf(-abs(z))), 30)
            q = N * Fraction(10) ** E
            p = 1 - q if sign > 0 else q
    exact = ref.quantile(p)
    x = ref.to_fraction(exact)
    high = ref.round_ext(x)
    tail = min(p, 1 - p)
    deep_high = ref.round_ext(tail * DEEP_SCALE) if tail < DEEP_PART else Fraction(0)
    deep_low = ref.round_ext(tail * DEEP_SCALE - deep_high) if deep_high else Fraction(0)
    return "\t".join([name, spelled(ref.round_ext(tail)),
                      spelled(ref.round_ext(abs(p - HALF))), "1" if p > HALF else "0",
                      spelled(high), spelled(ref.round_ext(x - high)), spelled(deep_high),
                      spelled(deep_low)])


def main():
    mp.mp.dps = ref.DPS
    rng = random.Random(20261215)
    rows = []
    for name, whole, worst in BRANCHES:
        for i in range(PER_BRANCH):
            lo, hi = worst if i % 2 else whole
            magnitude = 10 ** rng.uniform(math.log10(lo), math.log10(hi))
            rows.append(row(name, magnitude, rng.choice((1, -1))))
    OUT.write_text("# branch\ttail\toffset\tabove half\tz hi\tz lo\tdeep tail\tdeep tail low "
                   "(SIGNIFICAND:EXPONENT)\n"
                   + "\n".join(rows) + "\n", encoding="utf-8")
    print("wrote %d cases to %s" % (len(rows), OUT))


if __name__ == "__main__":
    main()
