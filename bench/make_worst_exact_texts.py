#!/usr/bin/env python3
"""The texts that make the exact last step (numeric/exact_side.cpp) work hardest, one pair for
each of its branches.

A text of 12,050 significant digits is read as its first 12,000 and a sticky flag for the rest,
so the step raises its precision up to what 12,000 digits justify. It works hardest when its
typed interval meets Phi(c') at a cut's midpoint c', or nearly: "agree" types the first 12,050
digits of Phi(c') itself (p = Phi(c') near the centre, p = Q(c') = 1 - Phi(c') in the tail, with
z < 0), which no precision decides; "differ" types the same digits with the 12,000th raised by
one, which only the last precision decides. The cuts lie near |z| = 0.3 (the offset against the
central area), 3 (the tail against 1/2 minus the area), 31, 147 and 150.9 (the tail, where the
Mills ratio tries first and the series follows).

    python3 bench/make_worst_exact_texts.py    # writes bench/worst_exact_texts.tsv

Each row: name, text (separator '.'), expected line: the neighbour of c' on the decided side for
"differ"; for "agree" the exact z lies within 10^-12000 relative of c' and the program keeps the
fast path's digits, so the row names no expected line ("-").
"""
import sys
from fractions import Fraction
from pathlib import Path

import mpmath as mp

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "reference"))
import make_quantile_cases as ref  # noqa: E402
from make_near_cut_cases import cut_near, ulp  # noqa: E402

OUT = Path(__file__).resolve().parent / "worst_exact_texts.tsv"
KEPT = 12000
TYPED = 12050
BRANCHES = [("centre_0.3", Fraction(3, 10)), ("tail_3", Fraction(3)), ("tail_31", Fraction(31)),
            ("tail_147", Fraction(147)), ("tail_150.9", Fraction(1509, 10))]


def significant(x, n):
    """(digits, e): the first n significant digits of the mpf x > 0, truncated, with
    x ~ 0.digits x 10^e."""
    e = int(mp.floor(mp.log10(x))) + 1
    D = int(mp.floor(x * mp.mpf(10) ** (n - e)))
    if len(str(D)) > n:  # log10 rounded across a power of ten
        D, e = D // 10, e + 1
    return str(D), e


def spell(D, e):
    """0.D x 10^e as a text: fixed for p near the centre, scientific in the tail."""
    if e > -10:
        return "0." + "0" * -e + D if e <= 0 else D[:e] + "." + D[e:]
    return "%s.%se%d" % (D[0], D[1:], e - 1)


def main():
    rows = []
    with mp.workdps(TYPED + 200):
        for name, magnitude in BRANCHES:
            c = cut_near(magnitude)
            below = int(c / ulp(c)) * ulp(c)
            above = below + ulp(c)
            x = ref.mpf_of((below + above) / 2)
            centre = x < mp.mpf(0.674)
            # p = Phi(c') near the centre (erf, no cancellation), Q(c') in the tail (z < 0).
            p = (1 + mp.erf(x / mp.sqrt(2))) / 2 if centre else mp.erfc(x / mp.sqrt(2)) / 2
            D, e = significant(p, TYPED)
            rows.append((name + "_agree", spell(D, e), "-"))
            raised = str(int(D[:KEPT]) + 1)
            assert len(raised) == KEPT
            # The typed p now lies above Phi(c') by more than the dropped digits can take back:
            # |z| above c' near the centre, below it in the tail (q above Q(c')).
            settled = above if centre else -below
            rows.append((name + "_differ", spell(raised + D[KEPT:], e),
                         ref.general_format(settled, ".")))
    OUT.write_text("# name\ttext\texpected\n" + "".join("\t".join(r) + "\n" for r in rows),
                   encoding="utf-8")
    print("wrote %d texts to %s" % (len(rows), OUT))


if __name__ == "__main__":
    main()
