#!/usr/bin/env python3
"""Texts whose exact quantile lies a few units in the last place of extended from a rounding cut.

The general format writes z rounded to 18 significant digits, then cut to 9 (the tenth digit
deciding). Between the 9 digits D and D + 1 (in units of the ninth digit) the cut therefore lies
at the midpoint of D499999999 and D500000000 at 18 digits:

    c = (D * 10**9 + 499999999.5) * 10**(e - 18),   10**(e-1) <= c < 10**e,

and |z| >= c shows D + 1. The program computes z in extended, whose unit in the last place at c
is ulp(c) = 2**(b - 63) with 2**b <= c < 2**(b+1) (1.1e-19 to 2.2e-19 relative). A text is built
for |z| = c + delta * ulp(c): p = Phi(z) with mpmath, its smallest part (p - 1/2 within 1/4 of
1/2, else 1 - p or p) rounded to 45 significant digits and written out exactly. The text's own
exact z is then solved again from its digits by make_quantile_cases.py's reference (mpmath at 70
digits), which also gives the expected line; delta is recomputed from that z.

    python3 tests/reference/make_near_cut_cases.py       # writes tests/data/near_cut_cases.tsv
    python3 tests/reference/make_near_cut_cases.py --measure build/bin/normq-cli COUNT

The table has make_quantile_cases.py's columns, sep text expected tolerance, with the tolerance
cut:NEIGHBOUR:DELTA: the line must be the expected one, or NEIGHBOUR (the digits on the cut's
other side) only where |DELTA| is within the bound that compare_cases.py states. Its rows lie
on both sides of 1/2 in every branch of the solver, at distances inside and outside that bound.
--measure builds COUNT such texts with delta uniform in (-8, 8) (seeded; beyond the largest
distance found), runs normq-cli on them and prints how often the neighbour was shown at each
distance, and the largest distance at which it was, for each |z| range; then how likely a z is to
lie within one ulp of a cut when p is uniform in (0, 1).
"""
import math
import random
import subprocess
import sys
from fractions import Fraction
from pathlib import Path
from statistics import NormalDist

import mpmath as mp

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_quantile_cases as ref  # noqa: E402  (the conversion, quantile and format)

OUT = Path(__file__).resolve().parent.parent / "data" / "near_cut_cases.tsv"
HALF = Fraction(1, 2)
DIGITS = 45  # of the text's smallest part: its rounding moves z by far less than an ulp
SPREAD = 8  # --measure: delta uniform in (-SPREAD, SPREAD) ulp

# |z| ranges, one for each branch of the solver and of the conversion: near 1/2 (p - 1/2 formed
# on the digits), the centre (the area solved from 0), the tail by Newton's method on 1/2 minus
# the area (the least accurate, which cancels two bits) and on erfc, the tail through the bracket
# and bisection, and the far tail down to p = 1e-4900.
REGIONS = [(1e-7, 1e-3), (1e-3, 0.674), (0.675, 1), (1, 4.5), (4.5, 7.5), (7.5, 40), (40, 150)]


def cut_near(x):
    """The cut within the 9-digit cell of the Fraction x > 0: between its digits and the next."""
    e = ref.dec_exp(x)
    D = int(x * Fraction(10) ** (9 - e))  # x's first 9 digits
    return (D * 10**9 + Fraction(999999999, 2)) * Fraction(10) ** (e - 18)


def ulp(c):
    return Fraction(2) ** (ref.binade(c) - 63)


def text_for(z, rng):
    """A text (sep '.') whose p = Phi(z) has its smallest part to DIGITS digits."""
    with mp.workdps(ref.DPS):
        zm = ref.mpf_of(z)
        if abs(z) < Fraction(674, 1000):
            d = ref.to_fraction(mp.ncdf(zm) - mp.mpf(1) / 2)
            N, E = ref.digits_of(abs(d), DIGITS)
            p = HALF + (N if d > 0 else -N) * Fraction(10) ** E
            kind = "fixed"
        elif z < 0:
            N, E = ref.digits_of(ref.to_fraction(mp.ncdf(zm)), DIGITS)
            p = N * Fraction(10) ** E
            kind = rng.choice(["fixed", "sci"]) if E > -80 else "sci"
        else:
            N, E = ref.digits_of(ref.to_fraction(mp.ncdf(-zm)), DIGITS)
            p = 1 - N * Fraction(10) ** E
            kind = "fixed"
    return ref.spell_as(*ref.exact_decimal(p), kind, rng)


def near_cut(magnitude, sign, delta, rng):
    """(text, expected, neighbour, delta) for the cut near `magnitude`, |z| = c + delta ulp."""
    c = cut_near(magnitude)
    text = text_for(sign * (c + Fraction(delta) * ulp(c)), rng)
    z = ref.quantile(ref.typed_p(text, "."))
    exact = (abs(ref.to_fraction(z)) - c) / ulp(c)
    with mp.workdps(ref.DPS):
        mirror = mp.mpf(sign) * ref.mpf_of(c - exact * ulp(c))
    return text, ref.general_format(z, "."), ref.general_format(mirror, "."), float(exact)


def random_magnitude(rng, region):
    """Log-uniform in the region, as an exact Fraction."""
    lo, hi = region
    return Fraction(10 ** rng.uniform(math.log10(lo), math.log10(hi)))


# The text in the report that found that neighbours are shown near a cut: 3.27009315499999999501...
REPORTED = "0.99946243963649781508415685062500325486860727463969018"
DELTAS = [-12, -6, -2, -0.3, 0.3, 2, 6, 12]  # in ulp: inside the bound and beyond it


# Where the area's series once stopped at a coefficient's zero (|z| from 0.773512 to 0.773530 and
# from 0.825180884 to 0.825180948) z was 19 and 8,500 ulp off: a cut in each, and a text on the
# side that those errors crossed.
BANDS = [(Fraction("0.77352"), -12), (Fraction("0.8251809"), 100)]


def table():
    rng = random.Random(20261215)
    rows = []
    z = ref.quantile(ref.typed_p(REPORTED, "."))
    c = cut_near(abs(ref.to_fraction(z)))
    exact = (abs(ref.to_fraction(z)) - c) / ulp(c)
    with mp.workdps(ref.DPS):
        mirror = ref.mpf_of(c - exact * ulp(c))
    rows.append((REPORTED, ref.general_format(z, "."), ref.general_format(mirror, "."),
                 float(exact)))
    for region in REGIONS:
        for sign in (1, -1):
            for delta in DELTAS:
                rows.append(near_cut(random_magnitude(rng, region), sign, delta, rng))
    for magnitude, delta in BANDS:
        for sign in (1, -1):
            rows.append(near_cut(magnitude, sign, delta, rng))
    return rows


def write_table():
    mp.mp.dps = ref.DPS
    lines = ["\t".join((".", text, want, "cut:%s:%+.3f" % (other, delta)))
             for text, want, other, delta in table()]
    OUT.write_text("# sep\ttext\texpected\ttolerance\n" + "\n".join(lines) + "\n",
                   encoding="utf-8")
    print("wrote %d cases to %s" % (len(lines), OUT))


def measure(cli, count):
    mp.mp.dps = ref.DPS
    rng = random.Random(1)
    regions = [rng.choice(REGIONS) for _ in range(count)]
    cases = [near_cut(random_magnitude(rng, region), rng.choice((1, -1)),
                      rng.uniform(-SPREAD, SPREAD), rng) for region in regions]
    run = subprocess.run([cli], input="".join(t + "\n" for t, _, _, _ in cases).encode(),
                         capture_output=True, env={"LC_ALL": "C.UTF-8"}, check=False)
    shown = run.stdout.decode().split("\n")[:-1]
    assert len(shown) == count, run.stderr
    bins = {}  # half-ulp bins of |delta|: [texts, neighbours]
    worst = {region: 0.0 for region in REGIONS}
    for region, (text, want, other, delta), line in zip(regions, cases, shown):
        assert line in (want, other), (text, line, want, other)
        counts = bins.setdefault(int(abs(delta) * 2), [0, 0])
        counts[0] += 1
        if line == other:
            counts[1] += 1
            worst[region] = max(worst[region], abs(delta))
    for b in sorted(bins):
        print("|delta| %4.1f-%4.1f ulp: %5d texts, %4d neighbours" % (b / 2, b / 2 + 0.5,
                                                                      *bins[b]))
    for (lo, hi), delta in worst.items():
        print("|z| %g-%g: largest |delta| with a neighbour %.3f ulp" % (lo, hi, delta))
    print("largest |delta| with a neighbour: %.3f ulp of %d texts" % (max(worst.values()), count))
    print("p uniform in (0, 1): z lies within 1 ulp of a cut with probability %.3g"
          % within_one_ulp())


def within_one_ulp():
    """The chance that z lies within one ulp of a cut for p uniform in (0, 1), z standard normal:
    where 2**k <= |z| < 2**(k+1) and 10**(e-1) <= |z| < 10**e, cuts lie 10**(e-9) apart and the
    window around each is 2 ulp = 2**(k-62) wide, so the chance is their ratio, weighted by the
    probability of each such piece (the ninth digit's tail taken as uniform)."""
    ends = sorted({2.0**k for k in range(-1000, 8)} | {10.0**e for e in range(-300, 3)})
    ends = [x for x in ends if 1e-300 <= x <= 40]
    normal = NormalDist()
    chance = 0.0
    for lo, hi in zip(ends, ends[1:]):
        k, e = math.frexp(lo)[1] - 1, math.floor(math.log10(lo) + 1e-12) + 1
        chance += 2 * (normal.cdf(hi) - normal.cdf(lo)) * 2.0 ** (k - 62) / 10.0 ** (e - 9)
    return chance


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--measure":
        measure(sys.argv[2], int(sys.argv[3]))
    else:
        write_table()
