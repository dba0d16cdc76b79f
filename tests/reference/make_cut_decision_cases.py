#!/usr/bin/env python3
"""Reference cases for the decision at a rounding cut (numeric/cut_decision), with mpmath.

    python3 tests/reference/make_cut_decision_cases.py   # writes tests/data/cut_decision_cases.tsv

Two kinds of row, every extended value written as SIGNIFICAND:EXPONENT (an integer times a power
of two, read without the C library's locale-bound parsing):

  side  BELOW ABOVE TAIL TAIL_LOW OFFSET OFFSET_LOW ABOVE_HALF EXPECTED ALLOWED_UNDECIDED
        DEEP_TAIL DEEP_TAIL_LOW DEEP_OFFSET DEEP_OFFSET_LOW
        BELOW < ABOVE are the extended values around the cut c nearest a random |z| in one of the
        branches (c' is their midpoint); p = Phi(+-(c' + delta ulp)) at 90 digits, and its parts
        are split as the conversion gives them: the part rounded to extended, and the rest rounded
        to extended; below 2^-16000 the same again for the part times 2^16384 (0 above).
        EXPECTED is the side of c' that |z| lies on (the sign of delta); ALLOWED_UNDECIDED says
        whether 0 (undecided) is acceptable: for |delta| of 1e-15 ulp only.
  wide  FUNCTION X_HI X_LO M_HI M_LO EXPONENT
        the 128-bit normal functions at x = X_HI + X_LO: value = (M_HI + M_LO) 2^EXPONENT, rounded
        to 128 bits (as hi + lo) from mpmath at 90 digits.

The random choices use a fixed seed, so the file is reproducible.
"""
import random
import sys
from fractions import Fraction
from pathlib import Path

import mpmath as mp

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_quantile_cases as ref  # noqa: E402  (exact decimal, rounding to extended, quantile)
from make_near_cut_cases import cut_near  # noqa: E402

OUT = Path(__file__).resolve().parent.parent / "data" / "cut_decision_cases.tsv"
DPS = 90
HALF = Fraction(1, 2)

# |z| ranges, one per branch of the decision: tiny (x below 2^-64, the area as x / sqrt(2 pi)),
# z just above the smallest normal, the centre series, the tail as 1/2 minus the series (x < 3),
# the continued fraction, deep tails whose q is normal but below 2^-16000, and the last two
# (subnormal q, down to the smallest subnormal).
REGIONS = [
    (Fraction(1, 10**4000), Fraction(1, 10**3990)),
    (Fraction(1, 2**16378), Fraction(1, 2**16376)),
    (Fraction(1, 10**12), Fraction(1, 10**3)),
    (Fraction(1, 10**3), Fraction(674, 1000)),
    (Fraction(675, 1000), Fraction(1)),
    (Fraction(1), Fraction(3)),
    (Fraction(3), Fraction(10)),
    (Fraction(10), Fraction(148)),
    (Fraction(1495, 10), Fraction(1505, 10)),
    (Fraction(15085, 100), Fraction(1509, 10)),
    (Fraction(1509, 10), Fraction(1509495, 10000)),
]
DEEP_PART = Fraction(1, 2**16000)
DEEP_SCALE = 2**16384
DELTAS = [Fraction(-49, 100), Fraction(-1, 100), Fraction(-1, 10**6), Fraction(1, 10**6),
          Fraction(1, 100), Fraction(49, 100), Fraction(1, 10**15), Fraction(-1, 10**15)]
# The texts of the report that found wrong digits: the exact p, as typed.
TEXTS = ["1.61169290637502186806160860491066166994584020822554e-01",
         "0.105649772753609834501775785129",
         "0.99946243963649781508415685062500325486860727463969018"]


def neighbours(c):
    """The extended values below < c < above (c is never an extended value: its denominator
    holds a power of 5)."""
    q = max(ref.binade(c), -16382) - 63
    m = int(c / Fraction(2) ** q)
    return m * Fraction(2) ** q, (m + 1) * Fraction(2) ** q



def split(part):
    """The part as the conversion holds it: rounded, and the rest rounded."""
    high = ref.round_ext(part)
    return high, ref.round_ext(part - high)


def parts(p):
    d = p - HALF
    tail = min(p, 1 - p)
    return split(tail) + split(abs(d)) + (1 if d > 0 else 0,)


def deep(part):
    """The part times 2^16384 as the conversion holds it below 2^-16000; 0 0 above."""
    return split(part * DEEP_SCALE) if part < DEEP_PART else (Fraction(0), Fraction(0))


def exact(v):
    return ref.to_fraction(v)


def side_row(below, above, p, expected, delta):
    tail, tail_low, offset, offset_low, above_half = parts(p)
    allowed = abs(delta) < Fraction(1, 10**12)
    scaled = deep(min(p, 1 - p)) + deep(abs(p - HALF))
    return "\t".join(["side", ref.spelled(below), ref.spelled(above), ref.spelled(tail),
                      ref.spelled(tail_low), ref.spelled(offset), ref.spelled(offset_low),
                      str(above_half), str(expected),
                      str(int(allowed))] + [ref.spelled(v) for v in scaled])


def built_row(rng, region, sign, delta):
    lo, hi = region
    magnitude = lo + (hi - lo) * Fraction(rng.random())
    below, above = neighbours(cut_near(magnitude))
    middle = (below + above) / 2
    z = sign * (middle + delta * (above - below))
    zm = ref.mpf_of(z)
    if abs(z) < Fraction(674, 1000):  # the offset keeps its relative precision however small
        p = HALF + exact(mp.erf(zm / mp.sqrt(2)) / 2)
    else:  # so does the tail
        p = exact(mp.ncdf(zm)) if z < 0 else 1 - exact(mp.ncdf(-zm))
    return side_row(below, above, p, 1 if delta > 0 else -1, delta)


def text_row(text):
    p = ref.parse(text, ".")
    z = abs(exact(ref.quantile(p)))
    below, above = neighbours(cut_near(z))
    middle = (below + above) / 2
    return side_row(below, above, p, 1 if z > middle else -1, (z - middle) / (above - below))


def rounded_128(v):
    """(hi, lo, exponent) of an mpf v > 0: v 2^-exponent rounded to 128 bits as two extended."""
    e = int(mp.floor(mp.log(v, 2)))
    scaled = exact(v * mp.mpf(2) ** -e)
    high = ref.round_ext(scaled)
    return high, ref.round_ext(scaled - high), e


def wide_row(function, x):
    xm = ref.mpf_of(x)
    if function == "factor":
        value = mp.exp(-xm * xm / 2)
    elif function == "area":
        value = mp.ncdf(xm) - mp.mpf(1) / 2
    elif function == "density":
        value = mp.npdf(xm)
    elif function == "mills":
        value = mp.ncdf(-xm) / mp.npdf(xm)
    else:
        value = mp.ncdf(-xm)
    high, low, e = rounded_128(value)
    x_high = ref.round_ext(x)
    return "\t".join(["wide", function, ref.spelled(x_high),
                      ref.spelled(ref.round_ext(x - x_high)), ref.spelled(high), ref.spelled(low),
                      str(e)])


def wide_points(rng, lo, hi, count):
    """x in [lo, hi) held exactly by two extended values: 120 random bits."""
    for _ in range(count):
        x = lo + (hi - lo) * Fraction(rng.getrandbits(120), 2**120)
        high = ref.round_ext(x)
        yield high + ref.round_ext(x - high)


def main():
    mp.mp.dps = DPS
    rng = random.Random(20261215)
    rows = [text_row(text) for text in TEXTS]
    for region in REGIONS:
        for sign in (1, -1):
            for delta in DELTAS:
                rows.append(built_row(rng, region, sign, delta))
    # The worst regions of each function: the cancellation of 1/2 - A just below 3, the
    # continued fraction's slowest convergence at 3, the largest exponents near 152 (where the
    # deep tail's Newton steps take the density and the Mills ratio).
    for function, lo, hi in [("factor", 0, 3), ("factor", 100, 152), ("area", Fraction(1, 2**64), 1),
                             ("area", 1, 3), ("tail", Fraction(1, 2), 3), ("tail", 3, 10),
                             ("tail", 10, 152), ("density", 100, 152), ("mills", 3, 10),
                             ("mills", 10, 152)]:
        for x in wide_points(rng, Fraction(lo), Fraction(hi), 25):
            rows.append(wide_row(function, x))
    header = "# kind\tcolumns (see tests/reference/make_cut_decision_cases.py)\n"
    OUT.write_text(header + "\n".join(rows) + "\n", encoding="utf-8")
    print("wrote %d cases to %s" % (len(rows), OUT))


if __name__ == "__main__":
    main()
