#!/usr/bin/env python3
"""Tail parts of 1,300 digits near Q(c') at cuts from |z| = 12 to 151, for the exact last step's
later tries (numeric/exact_side.cpp): where the Mills ratio's continued fraction and the series
T(x) each take the tries that cost them less, at 4,096 bits and at the last precision.

Each cut's tail Q(c') = erfc(c' / sqrt 2) / 2 from mpmath at 1,400 digits, typed times
(1 + eps), eps = +-1e-1100 (decided at the second try, 4,096 bits) and +-1e-1280 (only at the
last, what 1,300 digits justify), to 1,300 digits; and the same part cut after 1,250 digits with
a sticky flag, an interval that holds Q(c'): side 0.

    python3 tests/reference/make_long_tail_side_cases.py

writes tests/data/exact_side_long_tail_cases.tsv, the columns of exact_side_cases.tsv.
"""
import sys
from fractions import Fraction
from pathlib import Path

import mpmath as mp

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_quantile_cases as ref  # noqa: E402
from make_exact_cut_cases import neighbours, side, typed_part  # noqa: E402

OUT = Path(__file__).resolve().parent.parent / "data" / "exact_side_long_tail_cases.tsv"
DIGITS = 1300
MAGNITUDES = [Fraction(12), Fraction(40), Fraction(777, 10), Fraction(120), Fraction(147),
              Fraction(1509, 10)]


def rows():
    out = []
    for magnitude in MAGNITUDES:
        below, above = neighbours(magnitude)
        with mp.workdps(DIGITS + 100):
            reference = mp.erfc(ref.mpf_of((below + above) / 2) / mp.sqrt(2)) / 2
            for eps in (1100, 1280):
                for direction in (1, -1):
                    D, E, _ = typed_part(reference, direction * mp.mpf(10)**-eps, DIGITS)
                    out.append(("tail", D, "0", str(E), ref.spelled(below), ref.spelled(above),
                                str(side(D, E, reference, False))))
            D, E, _ = typed_part(reference, 0, DIGITS)
            out.append(("tail", D[:1250], "1", str(E), ref.spelled(below), ref.spelled(above),
                        "0"))
    return out


def main():
    out = rows()
    OUT.write_text("# part\tdigits\tsticky\texponent\tbelow\tabove\tside\n"
                   "# the part is 0.digits x 10^exponent; below and above as "
                   "SIGNIFICAND:EXPONENT\n" + "".join("\t".join(r) + "\n" for r in out),
                   encoding="utf-8")
    print("wrote %d rows to %s" % (len(out), OUT))


if __name__ == "__main__":
    main()
