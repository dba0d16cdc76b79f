#!/usr/bin/env python3
"""Prints the answers that the normq-cli tests expect, computed with mpmath, not with normq.

Each p is rounded to the 80-bit extended format (64-bit significand), as the program holds it,
then z with Phi(z) = p is found at 50 digits and written with 9 significant digits. The 20-digit
z beside it shows how far the ninth digit is from a rounding boundary.

The long lines of normq_cli_large_test.cpp have these exact values:
  "0." then 300,000,000 ones       (1 - 10^-300000000) / 9, the extended value of 1/9
  "5" then 300,000,000 zeros, then "e-300000001"             1/2
  "0." then 10^9 + 1 zeros, then "1e+1000000001"             1/10

    python3 tests/cli/make_cli_answers.py
"""
from mpmath import mp, mpf, erfinv, nstr, sqrt

# Each value is made at 64 bits, which rounds it once, to nearest, into the extended format.
CASES = [
    ("0.975", lambda: mpf("0.975")),
    ("0.95", lambda: mpf("0.95")),
    ("0.9", lambda: mpf("0.9")),
    ("0.5", lambda: mpf("0.5")),
    ("0.025", lambda: mpf("0.025")),
    ("0.1", lambda: mpf("0.1")),
    ("1/9", lambda: mpf(1) / 9),
]


def main():
    for text, value in CASES:
        with mp.workprec(64):
            p = value()
        with mp.workdps(50):
            z = sqrt(2) * erfinv(2 * mpf(p) - 1)
            shown = "0" if z == 0 else nstr(z, 9)
            print(f"{text:>6}  {shown:>12}  {nstr(z, 20)}")


if __name__ == "__main__":
    main()
