#!/usr/bin/env python3
"""Reference values of the upper tail Q(x) = 1 - Phi(x) over the whole range that
NormalUpperTail computes itself, x from 1 to the last x whose Q does not round
to zero in extended (about 150.954), and a little beyond.

    python3 tests/reference/make_upper_tail_cases.py   # needs python3-mpmath

writes tests/data/upper_tail_cases.tsv with the tab-separated columns
    x  q  e
x is an extended value written as 0x<16 hex digits>p<exponent>, the 64-bit
significand as an integer; Q(x) = q * 2^e to 120 bits, q an integer in hex.
Neither has a radix point, so the test reads both without the C library's
number parsing.  Q is mpmath's ncdf(-x) at 50 digits.

The rows: every edge between the pieces of numeric/upper_tail_table.h and the
extended values on either side of it (above only for 1); then x drawn uniformly (a fixed seed) from
[1, 6.8], (6.8, 40], (40, 106.5], (106.5, 150.66) (Q below 2^-16382, the
smallest normal, from about 150.6599), [150.66, 150.954) (subnormal results)
and [150.954, 151.2] (Q below half the smallest subnormal from about 150.9540,
where it rounds to zero).
"""
import random
import sys
from fractions import Fraction
from pathlib import Path

import mpmath as mp

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_quantile_cases import round_ext  # noqa: E402

OUT = Path(__file__).resolve().parent.parent / "data" / "upper_tail_cases.tsv"
EDGES = [Fraction(k, 2) for k in range(2, 11)] + [Fraction(7), Fraction(10), Fraction(20)]
RANGES = [  # (low, high, count)
    ("1", "6.8", 600),
    ("6.8", "40", 300),
    ("40", "106.5", 300),
    ("106.5", "150.66", 300),
    ("150.66", "150.954", 300),
    ("150.954", "151.2", 50),
]


def neighbours(x):
    """The extended values next to x > 0, below and above (x normal)."""
    e = 0
    while Fraction(2) ** (e + 1) <= x:
        e += 1
    while Fraction(2) ** e > x:
        e -= 1
    above = Fraction(2) ** (e - 63)
    below = above / 2 if x == Fraction(2) ** e else above
    return x - below, x + above


def significand_form(x, bits):
    """x > 0 as (m, e) with x = m * 2^e and m an integer of `bits` bits, m rounded."""
    e = 0
    while Fraction(2) ** (e + bits) <= x:
        e += 1
    while Fraction(2) ** (e + bits - 1) > x:
        e -= 1
    scaled = x / Fraction(2) ** e
    m = round(scaled)
    if m == 2 ** bits:
        m, e = m // 2, e + 1
    return m, e


def upper_tail(x):
    q = mp.ncdf(-(mp.mpf(x.numerator) / x.denominator))
    man, exp = q.man_exp
    return Fraction(man) * Fraction(2) ** exp


def row(x):
    xm, xe = significand_form(x, 64)
    assert Fraction(xm) * Fraction(2) ** xe == x
    qm, qe = significand_form(upper_tail(x), 120)
    return "0x%016xp%d\t0x%030x\t%d\n" % (xm, xe, qm, qe)


def main():
    mp.mp.dps = 50
    rng = random.Random(20261215)
    xs = []
    for edge in EDGES:
        below, above = neighbours(edge)
        xs += [below, edge, above] if edge > 1 else [edge, above]
    for low, high, count in RANGES:
        low, high = Fraction(low), Fraction(high)
        for _ in range(count):
            xs.append(round_ext(low + (high - low) * Fraction(rng.getrandbits(64), 2 ** 64)))
    with open(OUT, "w") as out:
        out.write("# x\tq\te: Q(x) = q * 2^e, from tests/reference/make_upper_tail_cases.py\n")
        for x in xs:
            out.write(row(x))
    print("wrote %d rows to %s" % (len(xs), OUT))


if __name__ == "__main__":
    main()
