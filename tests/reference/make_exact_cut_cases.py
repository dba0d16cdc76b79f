#!/usr/bin/env python3
"""Texts whose typed part lies a relative 1e-30 to 1e-60 from Phi at a rounding cut's midpoint.

Beside a cut c between two shown ninth digits lie the extended values below < c < above; the
program shows the digits of `above` exactly when the text's exact |z| lies above their midpoint
c' (see make_near_cut_cases.py). Near the centre (|p - 1/2| < 1/4) that is the offset
d = |p - 1/2| against A(c') = Phi(c') - 1/2, elsewhere the tail q = min(p, 1 - p) against
Q(c') = 1 - Phi(c'). Each text types that part as A(c') or Q(c') times (1 + eps), eps = +-1e-30,
1e-40 and 1e-60, rounded to 100 significant digits: far inside the 2^-96 margin of the 128-bit
decision, so only the exact last step decides. mpmath at 150 digits gives Phi(c'), 12,150 digits
for the rows that type 12,050 digits (the scanner keeps 12,000 and a sticky flag). The expected
side is the exact part against that value.

Two kinds of rows come last: tails a relative 1e-90 and 1e-110 from Q(c') from |z| = 10 on, which
only the Mills ratio's bracket, its ends the right way round, decides; and p = 1/2 plus an offset
of exactly 12,000 digits near z = 2.5e-21, whose 1 - p has more digits than the scanner keeps, so
that only the offset, not the tail, decides.

    python3 tests/reference/make_exact_cut_cases.py

writes tests/data/exact_cut_cases.tsv (sep text expected tolerance, for normq-cli through
tests/cli/compare_cases.py) and tests/data/exact_side_cases.tsv (the part's digits, sticky flag
and exponent with below, above and the side, for ExactSideOfMidpoint), the latter with rows whose
kept digits and sticky flag leave an interval that holds Phi(c') itself: side 0.
"""
import random
import sys
from fractions import Fraction
from pathlib import Path

import mpmath as mp

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_quantile_cases as ref  # noqa: E402
from make_near_cut_cases import cut_near, random_magnitude, ulp  # noqa: E402

DATA = Path(__file__).resolve().parent.parent / "data"
CLI_OUT = DATA / "exact_cut_cases.tsv"
SIDE_OUT = DATA / "exact_side_cases.tsv"
HALF = Fraction(1, 2)
DPS = 150
DIGITS = 100
LONG_DIGITS = 12050
EPSILONS = [30, 40, 60]  # eps = 10^-n
MILLS_DIGITS = 130
EXACT_OFFSET_DIGITS = 12000  # what the scanner keeps whole
# Every branch of the decision: the centre (from tiny z on), past the centre into the tail, the
# tail through the deepest that extended holds (p near 1e-4900).
REGIONS = [(1e-300, 1e-280), (1e-3, 0.674), (0.675, 1), (1, 2.5), (2.5, 38), (38, 140),
           (140, 150.5)]


def neighbours(magnitude):
    """below, above around the cut near `magnitude`, as Fractions."""
    c = cut_near(magnitude)
    step = ulp(c)
    below = int(c / step) * step
    return below, below + step


def reference_part(middle, centre):
    """A(c') or Q(c') at the working precision."""
    x = ref.mpf_of(middle)
    # erf and erfc, not ncdf: Phi(x) - 1/2 would cancel for a tiny x.
    return (mp.erf(x / mp.sqrt(2)) if centre else mp.erfc(x / mp.sqrt(2))) / 2


def typed_part(reference, eps, n):
    """(digits, exponent, value): reference * (1 + eps) to n digits, 0.digits x 10^exponent, and
    that decimal as a Fraction."""
    target = reference * (1 + eps)
    e = int(mp.floor(mp.log10(target))) + 1
    N = int(mp.nint(target * mp.mpf(10) ** (n - e)))
    D = str(N)
    e += len(D) - n
    return D, e, N * Fraction(10) ** (e - len(D))


def side(digits, exponent, reference, centre):
    """+1 when the exact |z| lies above c': d > A(c'), or q < Q(c'). The part differs from the
    reference by far more than the working precision."""
    part = mp.mpf(int(digits)) * mp.mpf(10) ** (exponent - len(digits))
    if centre:
        return 1 if part > reference else -1
    return 1 if part < reference else -1


def text_of(part, centre, sign, rng):
    """A text (sep '.') for the p whose smallest part is `part`, on the side of `sign`."""
    if centre:
        p = HALF + sign * part
        kind = "fixed"
    elif sign < 0:
        p = part
        kind = rng.choice(["sci", "int"]) if part < Fraction(1, 10**60) else rng.choice(
            ["fixed", "sci"])
    else:
        p = 1 - part
        kind = "fixed"
    return ref.spell_as(*ref.exact_decimal(p), kind, rng)


def rows():
    rng = random.Random(20261216)
    cli, sides = [], []
    for region in REGIONS:
        for sign in (1, -1):
            below, above = neighbours(random_magnitude(rng, region))
            middle = (below + above) / 2
            centre = middle < Fraction(674, 1000)
            reference = reference_part(middle, centre)
            for eps in EPSILONS:
                for direction in (1, -1):
                    if not centre and sign > 0 and middle > 40 and eps != EPSILONS[0]:
                        continue  # p = 0.999... with 4,900 nines: one such text is enough
                    D, E, part = typed_part(reference, direction * mp.mpf(10)**-eps, DIGITS)
                    want = side(D, E, reference, centre)
                    settled = above if want > 0 else below
                    sep = "," if rng.random() < 0.3 else "."
                    text = text_of(part, centre, sign, rng).replace(".", sep)
                    cli.append((sep, text, ref.general_format(sign * settled, sep), "exact"))
                    kind = "offset" if centre else "tail"
                    sides.append((kind, D, "0", str(E), ref.spelled(below), ref.spelled(above),
                                  str(want)))
            # The same part cut after 50 digits with a sticky flag: an interval that holds
            # Phi(c'), which no precision decides.
            D, E, _ = typed_part(reference, 0, 60)
            sides.append(("offset" if centre else "tail", D[:50], "1", str(E),
                          ref.spelled(below), ref.spelled(above), "0"))
    # Texts of 12,050 digits, read as 12,000 and a sticky flag, decided at the 35th.
    for magnitude, sign in ((Fraction(3, 10), 1), (Fraction(2), -1), (Fraction(2), 1)):
        below, above = neighbours(magnitude)
        middle = (below + above) / 2
        centre = middle < Fraction(674, 1000)
        with mp.workdps(LONG_DIGITS + 100):
            reference = reference_part(middle, centre)
            for direction in (1, -1):
                D, E, part = typed_part(reference, direction * mp.mpf(10)**-35, LONG_DIGITS)
                want = side(D, E, reference, centre)
                text = text_of(part, centre, sign, rng)
                cli.append((".", text,
                            ref.general_format(sign * (above if want > 0 else below), "."),
                            "exact"))
    # z on the subnormals' spacing (p within 2^-16383 of 1/2): the midpoint of the steps n and
    # n + 1, the offset (n + 1/2) steps over sqrt(2 pi) give or take eps, far below what the
    # conversion's scaled parts tell.
    step = Fraction(1, 2**16445)
    for n in (0, 7, 1000, 2**40 + 3):
        below, above = n * step, (n + 1) * step
        reference = reference_part((below + above) / 2, True)
        for sign in ((1,) if n == 0 else (1, -1)):
            for eps in (30, 60):
                for direction in (1, -1):
                    D, E, part = typed_part(reference, direction * mp.mpf(10)**-eps, DIGITS)
                    settled = above if side(D, E, reference, True) > 0 else below
                    sep = "," if rng.random() < 0.3 else "."
                    text = text_of(part, True, sign, rng).replace(".", sep)
                    cli.append((sep, text, ref.general_format(sign * settled, sep), "exact"))
    cli += mills_ratio_rows() + exact_offset_rows()
    return cli, sides


def mills_ratio_rows():
    """Tails a relative 1e-90 and 1e-110 from Q(c') from |z| = 10 on, where the last step takes
    the Mills ratio's continued fraction: only a text this close tells the bracket's low end from
    its high one, since two convergents there already differ by less than 1e-60."""
    rng = random.Random(20270301)
    cli = []
    for magnitude in (Fraction(10), Fraction(21, 2), Fraction(25)):
        below, above = neighbours(magnitude)
        reference = reference_part((below + above) / 2, False)
        for sign in (1, -1):
            for eps in (90, 110):
                for direction in (1, -1):
                    D, E, part = typed_part(reference, direction * mp.mpf(10)**-eps, MILLS_DIGITS)
                    settled = above if side(D, E, reference, False) > 0 else below
                    text = text_of(part, False, sign, rng)
                    cli.append((".", text, ref.general_format(sign * settled, "."), "exact"))
    return cli


def exact_offset_rows():
    """p = 1/2 + an offset of exactly 12,000 significant digits near z = 2.5e-21, a relative
    1e-11995 from A(c'): the offset's digits are all kept, while 1 - p has 12,021 and is cut to
    12,000, which leaves an interval that holds Q(c'). Only the offset decides the side."""
    rng = random.Random(20270302)
    cli = []
    for magnitude in (Fraction(25, 10**22), Fraction(31, 10**22)):
        below, above = neighbours(magnitude)
        with mp.workdps(LONG_DIGITS + 100):
            reference = reference_part((below + above) / 2, True)
            for sign in (1, -1):
                for direction in (1, -1):
                    D, E, part = typed_part(reference, direction * mp.mpf(10)**-11995,
                                            EXACT_OFFSET_DIGITS)
                    settled = above if side(D, E, reference, True) > 0 else below
                    text = text_of(part, True, sign, rng)
                    cli.append((".", text, ref.general_format(sign * settled, "."), "exact"))
    return cli


def main():
    mp.mp.dps = DPS
    cli, sides = rows()
    CLI_OUT.write_text("# sep\ttext\texpected\ttolerance\n" +
                       "".join("\t".join(r) + "\n" for r in cli), encoding="utf-8")
    SIDE_OUT.write_text("# part\tdigits\tsticky\texponent\tbelow\tabove\tside\n"
                        "# the part is 0.digits x 10^exponent; below and above as "
                        "SIGNIFICAND:EXPONENT\n" + "".join("\t".join(r) + "\n" for r in sides),
                        encoding="utf-8")
    print("wrote %d texts to %s and %d rows to %s" % (len(cli), CLI_OUT, len(sides), SIDE_OUT))


if __name__ == "__main__":
    main()
