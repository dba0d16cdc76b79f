#!/usr/bin/env python3
"""Prints the answers that the normq-cli tests expect, computed with mpmath, not with normq.

Each text is read as the exact decimal it spells, as the program reads it (not rounded to
extended first); z with Phi(z) = p is found at 50 digits and written as the program writes it:
rounded to 18 significant digits, then to 9. The 20-digit z beside it shows how far the ninth
digit is from a rounding boundary.

The long lines of normq_cli_large_test.cpp have these exact values:
  "0." then 300,000,000 ones       (1 - 10^-300000000) / 9, which differs from 1/9 only in
                                   its 300,000,000th digit: at 50 digits it is 1/9
  "5" then 300,000,000 zeros, then "e-300000001"             1/2
  "0." then 10^9 + 1 zeros, then "1e+1000000001"             1/10

    python3 tests/cli/make_cli_answers.py
"""
from decimal import ROUND_HALF_UP, Decimal

from mpmath import erfinv, mp, mpf, nstr, sqrt

# Text (or what stands for it) and its exact value; every decimal here has far fewer than 50
# digits, so mpf reads it exactly enough at the working precision.
CASES = [
    ("0.975", "0.975"),
    ("0.95", "0.95"),
    ("0.9", "0.9"),
    ("0.6", "0.6"),
    ("0.5", "0.5"),
    ("0.025", "0.025"),
    ("0.1", "0.1"),
    ("1e-10", "1e-10"),
    ("1/9", None),
]


def shown(z):
    """z as the general format shows it, in the fixed notation that every z here takes: 18
    significant digits, then 9, no trailing zeros."""
    if z == 0:
        return "0"
    eighteen = Decimal(nstr(z, 18, strip_zeros=False))
    nine = eighteen.quantize(Decimal(1).scaleb(eighteen.adjusted() - 8), rounding=ROUND_HALF_UP)
    return format(nine.normalize(), "f")


def main():
    with mp.workdps(50):
        for text, exact in CASES:
            p = mpf(1) / 9 if exact is None else mpf(exact)
            z = sqrt(2) * erfinv(2 * p - 1)
            print(f"{text:>6}  {shown(z):>12}  {nstr(z, 20)}")


if __name__ == "__main__":
    main()
