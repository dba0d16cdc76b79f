#!/usr/bin/env python3
"""Texts whose exact quantile lies a fraction of an ulp of extended from a rounding cut's midpoint.

The general format writes z rounded to 18 significant digits, then cut to 9 (the tenth digit
deciding). Between the 9 digits D and D + 1 (in units of the ninth digit) the cut therefore lies
at the midpoint of D499999999 and D500000000 at 18 digits:

    c = (D * 10**9 + 499999999.5) * 10**(e - 18),   10**(e-1) <= c < 10**e.

The program shows the digits of the exact z rounded once to extended (ties to even): with
below < c < above the extended values around c (c, whose denominator holds a power of 5, is never
one of them) and c' their midpoint, it shows D + 1 exactly when |z| > c'. A text is built for
|z| = c' + delta * ulp(c): p = Phi(z) with mpmath, its smallest part (p - 1/2 within 1/4 of 1/2,
else 1 - p or p) rounded to 45 significant digits and written out exactly. The text's own exact z
is then solved again from its digits by make_quantile_cases.py's reference (mpmath at 70 digits),
rounded to extended, and formatted: the expected line; delta is recomputed from that z.

    python3 tests/reference/make_near_cut_cases.py       # writes tests/data/near_cut_cases.tsv
    python3 tests/reference/make_near_cut_cases.py --measure build/bin/normq-cli COUNT

The table has make_quantile_cases.py's columns, sep text expected tolerance, with the tolerance
exact (delta is in a trailing comment column of the generator, not the table). Its rows lie on
both sides of 1/2, in both separators, in every branch of the solver, at fractions of an ulp
from c' and a few ulp beyond. --measure builds COUNT such texts with delta uniform in (-8, 8)
(seeded), runs normq-cli on them and prints how many lines differ from the expected ones (none
should), for each |z| range; then how likely a z is to lie within one ulp of a cut when p is
uniform in (0, 1).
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
# The same texts as the conversion's parts hold them, for a test of the command behind the
# conversion: each part rounded to extended, and what that left rounded to extended.
PARTS_OUT = OUT.with_name("near_cut_parts.tsv")
HALF = Fraction(1, 2)
DIGITS = 45  # of the text's smallest part: its rounding moves z by far less than an ulp
SPREAD = 8  # --measure: delta uniform in (-SPREAD, SPREAD) ulp

# |z| ranges, one for each branch of the solver and of the conversion: near 1/2 (p - 1/2 formed
# on the digits), the centre (the area solved from 0), the tail by Newton's method on 1/2 minus
# the area (the least accurate, which cancels two bits) and on erfc, the tail through the bracket
# and bisection, the far tail down to p = 1e-4900, on to a tail of 2^-16382 (3.4e-4932), below
# which the conversion holds the tail scaled, and through the subnormal tails to the last text
# that does not round to 0 (p = 1.9e-4951, |z| = 150.9523).
REGIONS = [(1e-7, 1e-3), (1e-3, 0.674), (0.675, 1), (1, 4.5), (4.5, 7.5), (7.5, 40), (40, 150),
           (149, 150.6), (150.66, 150.9523)]
# Below 2^-16000 the conversion gives each part again scaled by 2^16384 (SplitProbability).
DEEP_PART = Fraction(1, 2**16000)
DEEP_SCALE = 2**16384
# The smallest subnormal: z below 2^-16382 lies on its multiples.
SUBNORMAL_STEP = Fraction(1, 2**16445)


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


def midpoint(c):
    """c' between the extended values around c."""
    step = ulp(c)
    return (int(c / step) + HALF) * step


def near_cut(magnitude, sign, delta, rng, sep=None):
    """(sep, text, expected, delta) for the cut near `magnitude`, |z| = c' + delta ulp."""
    middle = midpoint(cut_near(magnitude))
    text = text_for(sign * (middle + Fraction(delta) * ulp(middle)), rng)
    z = ref.quantile(ref.typed_p(text, "."))
    exact = (abs(ref.to_fraction(z)) - middle) / ulp(middle)
    sep = sep or ("," if rng.random() < 0.3 else ".")
    return sep, text.replace(".", sep), ref.general_format(ref.target(z), sep), float(exact)


def subnormal_z(steps, sign, delta, rng):
    """(sep, text, expected, delta) for z = (steps + 1/2 + delta) smallest subnormals, p a hair
    from 1/2: the rounding of z onto the subnormals' spacing, with p - 1/2 itself below the
    normal range."""
    z = sign * (steps + HALF + Fraction(delta)) * SUBNORMAL_STEP
    with mp.workdps(ref.DPS):  # Phi(z) - 1/2 = z / sqrt(2 pi) to far beyond 70 digits here
        d = ref.to_fraction(ref.mpf_of(z) / mp.sqrt(2 * mp.pi))
    N, E = ref.digits_of(abs(d), DIGITS)
    text = ref.spell_as(*ref.exact_decimal(HALF + (N if d > 0 else -N) * Fraction(10) ** E),
                        "fixed", rng)
    exact = ref.quantile(ref.typed_p(text, "."))
    sep = "," if rng.random() < 0.3 else "."
    return (sep, text.replace(".", sep), ref.general_format(ref.target(exact), sep),
            float(abs(ref.to_fraction(exact)) / SUBNORMAL_STEP - steps - HALF))


def random_magnitude(rng, region):
    """Log-uniform in the region, as an exact Fraction."""
    lo, hi = region
    return Fraction(10 ** rng.uniform(math.log10(lo), math.log10(hi)))


# Texts of the reports that found wrong digits near a cut: z = -0.98966358149999999904..., 8.5 ulp
# from the cut, shown as -0.989663582 by the fast path alone; -1.25000000499999999..., shown as
# -1.25; and 3.27009315499999999501..., between c and c', where the correctly rounded z shows
# 3.27009315.
REPORTED = ["1.61169290637502186806160860491066166994584020822554e-01",
            "0.105649772753609834501775785129",
            "0.99946243963649781508415685062500325486860727463969018"]
DELTAS = [-6, -0.3, -0.05, -0.01, 0.01, 0.05, 0.3, 6]  # in ulp of c' 


# Where the area's series once stopped at a coefficient's zero (|z| from 0.773512 to 0.773530 and
# from 0.825180884 to 0.825180948) z was 19 and 8,500 ulp off: a cut in each, and a text on the
# side that those errors crossed.
BANDS = [(Fraction("0.77352"), -12), (Fraction("0.8251809"), 100)]


def table():
    rng = random.Random(20261215)
    rows = []
    for text in REPORTED:
        z = ref.quantile(ref.typed_p(text, "."))
        middle = midpoint(cut_near(abs(ref.to_fraction(z))))
        rows.append((".", text, ref.general_format(ref.target(z), "."),
                     float((abs(ref.to_fraction(z)) - middle) / ulp(middle))))
    for region in REGIONS:
        for sign in (1, -1):
            for delta in DELTAS:
                rows.append(near_cut(random_magnitude(rng, region), sign, delta, rng))
    for magnitude, delta in BANDS:
        for sign in (1, -1):
            rows.append(near_cut(magnitude, sign, delta, rng))
    # z below the normal range, from a few subnormal steps to the top of the subnormals, and on
    # in the lowest binade, whose spacing is the same: TinyQuantile's up to p - 1/2 = 2^-16383
    # (z = 1.2533 x 2^-16382), the fast path's and the decision's beyond.
    for steps in (3, 2**20 + 7, 3 * 2**40 + 1, 2**62 + 2**40, 2**63 - 2**50, 2**63 - 1, 2**63 + 5,
                  2**63 + 2**61 - 3, 2**63 + 2**61 + 2**58):
        for sign in (1, -1):
            for delta in (-0.3, -0.01, 0.01, 0.3):
                rows.append(subnormal_z(steps, sign, delta, rng))
    return rows



def rounded_pair(x):
    """x rounded to extended, and the rest rounded beside it."""
    high = ref.round_ext(x)
    return [ref.spelled(high), ref.spelled(ref.round_ext(x - high))]


def parts_of(p):
    """The tail and the offset of p, each rounded to extended with the rest rounded beside it,
    then the same scaled by 2^16384 below 2^-16000 (0 0 above), and whether p > 1/2."""
    out = []
    for part in (min(p, 1 - p), abs(p - HALF)):
        out += rounded_pair(part)
        out += rounded_pair(part * DEEP_SCALE) if 0 < part < DEEP_PART else ["0:0", "0:0"]
    return out + ["1" if p > HALF else "0"]


def write_table():
    mp.mp.dps = ref.DPS
    rows = table()
    lines = ["\t".join((sep, text, want, "exact")) for sep, text, want, _ in rows]
    parts = ["\t".join((sep, *parts_of(ref.parse(text, sep)), want)) for sep, text, want, _ in rows]
    PARTS_OUT.write_text("# sep\ttail\ttail low\tdeep tail\tdeep tail low\toffset\toffset low\t"
                         "deep offset\tdeep offset low\tabove half\texpected\n"
                         "# each extended value as SIGNIFICAND:EXPONENT; a deep part is the part "
                         "times 2^16384, below 2^-16000\n" + "\n".join(parts) + "\n",
                         encoding="utf-8")
    OUT.write_text("# sep\ttext\texpected\ttolerance\n" + "\n".join(lines) + "\n",
                   encoding="utf-8")
    print("wrote %d cases to %s" % (len(lines), OUT))


def measure(cli, count):
    mp.mp.dps = ref.DPS
    rng = random.Random(1)
    regions = [rng.choice(REGIONS) for _ in range(count)]
    cases = [near_cut(random_magnitude(rng, region), rng.choice((1, -1)),
                      rng.uniform(-SPREAD, SPREAD), rng, ".") for region in regions]
    run = subprocess.run([cli], input="".join(c[1] + "\n" for c in cases).encode(),
                         capture_output=True, env={"LC_ALL": "C.UTF-8"}, check=False)
    shown = run.stdout.decode().split("\n")[:-1]
    assert len(shown) == count, run.stderr
    wrong = {region: [0, 0, 0.0] for region in REGIONS}  # texts, wrong lines, largest |delta|
    for region, (_, text, want, delta), line in zip(regions, cases, shown):
        counts = wrong[region]
        counts[0] += 1
        if line != want:
            counts[1] += 1
            counts[2] = max(counts[2], abs(delta))
            print("wrong: %s shows %s, expected %s (%+.3f ulp)" % (text, line, want, delta))
    for (lo, hi), (texts, lines, delta) in wrong.items():
        print("|z| %g-%g: %d texts, %d wrong (largest |delta| %.3f ulp)" % (lo, hi, texts, lines,
                                                                           delta))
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
