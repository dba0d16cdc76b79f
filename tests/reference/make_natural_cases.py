#!/usr/bin/env python3
"""Cases for the big naturals of arithmetic/natural.h, computed with Python's integers.

Each row is an operation, its operands and its result, the numbers in hexadecimal: carries that
run through every limb (all ones plus one), borrows through runs of zero limbs, products whose
every partial sum carries, divisions and shifts with and without a remainder in both roundings,
and shifts by whole limbs and beyond the number; products on both sides of Karatsuba's threshold.

    python3 tests/reference/make_natural_cases.py    # writes tests/data/natural_cases.tsv
"""
import random
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "data" / "natural_cases.tsv"
ONES = [2**(64 * n) - 1 for n in (1, 2, 5)]


def ceil_div(a, b):
    return -(-a // b)


def rows():
    rng = random.Random(7)
    big = [rng.getrandbits(bits) for bits in (1, 63, 64, 65, 200, 640)]
    out = []
    for a in ONES:
        out.append(("add", a, 1, a + 1))
        out.append(("add", a, a, 2 * a))
        out.append(("sub", a + 1, 1, a))
        out.append(("mul", a, a, a * a))
        out.append(("mulsmall", a, 2**64 - 1, a * (2**64 - 1)))
    out.append(("sub", 2**320, 1, 2**320 - 1))
    out.append(("sub", 2**320 + 5, 2**320 + 5, 0))
    out.append(("sub", 2**256 + 2**64, 2**128 + 1, 2**256 + 2**64 - 2**128 - 1))
    for a in big:
        b = rng.getrandbits(130) + 1
        out.append(("add", a, b, a + b))
        out.append(("mul", a, b, a * b))
        out.append(("mul", a, 0, 0))
        if a >= b:
            out.append(("sub", a, b, a - b))
        for d in (3, 10**19, 2**64 - 1, 1):
            out.append(("divdown", a, d, a // d))
            out.append(("divup", a, d, ceil_div(a, d)))
        for s in (0, 1, 63, 64, 65, 128, 700):
            out.append(("shrdown", a, s, a >> s))
            out.append(("shrup", a, s, ceil_div(a, 2**s)))
            out.append(("shl", a, s, a << s))
    out.append(("shrup", 2**192, 128, 2**64))  # an exact shift by whole limbs: no rounding up
    out.append(("shrup", 2**192 + 1, 128, 2**64 + 1))
    out.append(("divup", 10**40, 10**19, 10**21))
    # Long dividends, divided through a prepared reciprocal: divisors with every normalising
    # shift from none (2^63 + 1, 2^64 - 1) to 63 (1), and quotient estimates at either
    # correction (a divisor just above a power of two, all-ones limbs).
    for a in (rng.getrandbits(5000), 2**4992 - 1, 2**3000 + 1):
        for d in (1, 3, 7 << 40, 2**32 + 15, 2**63, 2**63 + 1, 2**64 - 1, 12345678901234567):
            out.append(("divdown", a, d, a // d))
            out.append(("divup", a, d, ceil_div(a, d)))
    # Products across Karatsuba's threshold (40 limbs in the shorter factor) and through its
    # recursion: balanced, nearly balanced, unbalanced enough to be cut in pieces, and all-ones
    # limbs whose middle term's sums carry through every limb.
    for n, m in ((39, 39), (40, 40), (41, 40), (80, 41), (81, 40), (97, 96), (300, 301),
                 (1000, 999), (1300, 45), (700, 160)):
        a, b = rng.getrandbits(64 * n), rng.getrandbits(64 * m)
        out.append(("mul", a, b, a * b))
    for n in (40, 41, 97, 256):
        a = 2**(64 * n) - 1
        out.append(("mul", a, a, a * a))
        out.append(("mul", a, 2**(64 * (n - 3)) - 1, a * (2**(64 * (n - 3)) - 1)))
    # A multiple added in one pass, by the all-ones limb so that every partial sum carries: out
    # of the top, through a longer addend, and onto a shorter one.
    for a, b in ((2**640 - 1, 2**64 - 1), (5, 2**256 - 1), (2**64 - 1, 2**64 - 1), (0, 7)):
        out.append(("addmulmax", a, b, a + b * (2**64 - 1)))
    for a, b in ((5, 5), (2**64, 2**64 - 1), (2**128 + 1, 2**128 + 2), (0, 1)):
        out.append(("cmp", a, b, (a > b) - (a < b) + 1))  # 0, 1 or 2: no sign in hex
    return out


def main():
    lines = ["%s\t%x\t%x\t%x" % r for r in rows()]
    OUT.write_text("# operation\ta\tb\tresult (hexadecimal; cmp gives 1 + the sign)\n" +
                   "\n".join(lines) + "\n", encoding="ascii")
    print("wrote %d cases to %s" % (len(lines), OUT))


if __name__ == "__main__":
    main()
