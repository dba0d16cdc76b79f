#!/usr/bin/env python3
"""Reference values of the central area A(x) = Phi(x) - 1/2 for 0 < x <= 1, drawn where
NormalArea's rounding errs most.

    python3 tests/reference/make_area_cases.py   # needs python3-mpmath; about a minute

writes tests/data/area_cases.tsv in the columns of upper_tail_cases.tsv (x, then A(x) = q * 2^e
to 120 bits, mpmath's ncdf(x) - 1/2 at 50 digits). The rows: the ROWS x out of CANDIDATES drawn
(a fixed seed, half uniform in (0, 1], half log-uniform from 1e-6) whose error is largest when
the series is rounded as normal_distribution.cpp rounds it, replayed here in 64-bit mpmath
arithmetic (the exponential rounded once, as a stand-in for ExtendedExp); then RANDOM_ROWS more
drawn uniformly. The replay only chooses the x: the test measures NormalArea itself there
against the reference and holds it to the bound that tools/area_error_bound.py proves.
"""
import random
import sys
from fractions import Fraction
from pathlib import Path

import mpmath as mp

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_quantile_cases import round_ext  # noqa: E402
from make_upper_tail_cases import significand_form  # noqa: E402

OUT = Path(__file__).resolve().parent.parent / "data" / "area_cases.tsv"
CANDIDATES = 40000
ROWS = 300
RANDOM_ROWS = 200


def exact(x):
    return mp.ncdf(mp.mpf(x.numerator) / x.denominator) - mp.mpf(1) / 2


def replayed(x):
    """NormalArea's steps at x, each rounded to a 64-bit significand."""
    with mp.workprec(64):
        x = mp.mpf(x.numerator) / x.denominator
        a = x * x * mp.mpf(0.25)
        k, e, d, total, previous = 2, mp.mpf(1), a, mp.mpf(1), mp.mpf(0)
        while True:
            e = a * (d - e) / k
            total = total + e / (k + 1)
            d = a * (e - d) / (k + 1)
            if total == previous and total + d / (k + 2) == total:
                break
            k += 2
            previous = total
        with mp.workprec(200):
            exponential = mp.exp(-a / 2)
        return ((+exponential * x) * total) / mp.sqrt(2 * mp.pi)


def main():
    mp.mp.dps = 50
    rng = random.Random(20261215)
    candidates = []
    for i in range(CANDIDATES):
        if i % 2:
            v = Fraction(rng.getrandbits(64) + 1, 2 ** 64)
        else:
            v = Fraction(10 ** rng.uniform(-6, 0)).limit_denominator(2 ** 80)
        x = round_ext(v)
        reference = exact(x)
        candidates.append((abs(replayed(x) - reference) / reference, x, reference))
    candidates.sort(key=lambda c: c[0], reverse=True)
    chosen = candidates[:ROWS] + rng.sample(candidates[ROWS:], RANDOM_ROWS)
    print("largest replayed error %.2f units of 2^-64 at x = %s"
          % (candidates[0][0] * 2 ** 64, mp.nstr(mp.mpf(candidates[0][1].numerator)
                                                  / candidates[0][1].denominator, 20)))
    with open(OUT, "w") as out:
        out.write("# x\tq\te: A(x) = q * 2^e, from tests/reference/make_area_cases.py\n")
        for _, x, reference in sorted(chosen, key=lambda c: c[1]):
            xm, xe = significand_form(x, 64)
            assert Fraction(xm) * Fraction(2) ** xe == x
            man, exp = reference.man_exp
            qm, qe = significand_form(Fraction(man) * Fraction(2) ** exp, 120)
            out.write("0x%016xp%d\t0x%030x\t%d\n" % (xm, xe, qm, qe))
    print("wrote %d rows to %s" % (len(chosen), OUT))


if __name__ == "__main__":
    main()
