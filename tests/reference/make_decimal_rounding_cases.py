#!/usr/bin/env python3
"""Writes tests/data/decimal_rounding_cases.tsv: decimals and their nearest extended values,
exactly with Python's fractions (round_ext of make_quantile_cases.py, ties to even).

Each row: name, D, E, variant, position, value, low. The decimal is 0.D x 10^E, after the
variant: "exact" as written; "above" with zeros and then a 1 added, the 1 being its position-th
significant digit; "below" with its last digit lowered by one and nines added up to that
position. The tests build the same texts. value is the nearest extended value (or "overflow"),
low the exact decimal less value, rounded to extended; both as <hex significand>p<exponent>.

The rows: halfway points between neighbouring extended values, and a hair either side of each,
the hair a digit some places in, a thousand places in, or past the 12,000 digits that the
conversion keeps; across the normal range, at its two ends, through the subnormal range down to
the last subnormal, at the edge of overflow; ties whose lower neighbour is even and odd. Then
random decimals of 1 to 40 digits and of 3,000 digits, at random exponents.

    python3 tests/reference/make_decimal_rounding_cases.py > tests/data/decimal_rounding_cases.tsv
"""
import random
import sys
from fractions import Fraction
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_quantile_cases import round_ext  # noqa: E402


def decimal(x):
    """(D, E) with x = 0.D x 10^E, D without trailing zeros; x positive, its denominator
    2^a 5^b."""
    n, d = x.numerator, x.denominator
    a = b = 0
    while d % 2 == 0:
        d, a = d // 2, a + 1
    while d % 5 == 0:
        d, b = d // 5, b + 1
    assert d == 1, x
    k = max(a, b)
    n *= 5 ** (k - b) * 2 ** (k - a)  # x = n / 10^k
    return str(n).rstrip("0"), len(str(n)) - k


def build(digits, variant, position):
    if variant == "above":
        return digits + "0" * (position - 1 - len(digits)) + "1"
    if variant == "below":
        return digits[:-1] + str(int(digits[-1]) - 1) + "9" * (position - len(digits))
    return digits


def value_of(digits, exponent):
    return Fraction(int(digits)) * Fraction(10) ** (exponent - len(digits))


def hex_value(x):
    if x == 0:
        return "0"
    sign = "-" if x < 0 else ""
    x = abs(x)
    q = 0
    while x.denominator != 1 or x.numerator >= 2**64:
        if x.denominator != 1:
            x, q = x * 2, q - 1
        else:
            assert x.numerator % 2 == 0
            x, q = x / 2, q + 1
    return "%s%xp%d" % (sign, x.numerator, q)


def row(name, digits, exponent, variant="exact", position=0):
    exact = value_of(build(digits, variant, position), exponent)
    v = round_ext(exact)
    if v is None:
        return "%s\t%s\t%d\t%s\t%d\toverflow\t0" % (name, digits, exponent, variant, position)
    return "%s\t%s\t%d\t%s\t%d\t%s\t%s" % (name, digits, exponent, variant, position,
                                           hex_value(v), hex_value(round_ext(exact - v)))


# Halfway points (2 m + 1) x 2^(q - 1) between m x 2^q and (m + 1) x 2^q.
HALFWAYS = [
    ("one_even_below", 2**64 - 2, -64),   # below 1: m even, the tie goes down
    ("one_odd_below", 2**64 - 3, -64),    # m odd, the tie goes up
    ("three_quarters", 3 * 2**62 + 5, -64),
    ("near_1e-300", 0xB6E5A2DB0C3C6F0D, -1060),
    ("near_2e300", 0x9F3A56C2D81E7B43, 934),
    ("smallest_normal_binade", 2**63 + 1, -16445),
    ("below_smallest_normal", 2**63 - 1, -16445),  # the largest subnormal and 2^-16382
    ("subnormal_middle", 0x123456789ABCDEF, -16445),
    ("subnormal_three_halves", 1, -16445),         # 1.5 x 2^-16445: up to 2, even
    ("subnormal_five_halves", 2, -16445),          # 2.5 x 2^-16445: down to 2, even
    ("half_the_smallest_subnormal", 0, -16445),    # to 0, even
    ("below_largest", 2**64 - 2, 16320),           # between the largest two finite values
    ("overflow_edge", 2**64 - 1, 16320),           # the largest and 2^16384: overflow at the tie
]


def halfway_rows():
    for name, m, q in HALFWAYS:
        digits, exponent = decimal(Fraction(2 * m + 1) * Fraction(2) ** (q - 1))
        yield row(name + "_tie", digits, exponent)
        for place, extra in [("near", 3), ("far", 3000)]:
            position = len(digits) + extra
            yield row(name + "_above_" + place, digits, exponent, "above", position)
            yield row(name + "_below_" + place, digits, exponent, "below", position)
        # Past the 12,000 digits kept: a sticky digit decides.
        position = max(len(digits) + 3, 12500)
        yield row(name + "_above_past_kept", digits, exponent, "above", position)
        yield row(name + "_below_past_kept", digits, exponent, "below", position)


def random_rows():
    rng = random.Random(20261215)
    for i in range(3000):
        count = rng.randint(1, 40)
        digits = str(rng.randint(1, 9)) + "".join(rng.choice("0123456789") for _ in range(count - 1))
        exponent = rng.randint(-60, 60) if i % 3 else rng.randint(-4950, 4933)
        yield row("random_%d" % i, digits.rstrip("0") or "1", exponent)
    for i in range(40):
        digits = str(rng.randint(1, 9)) + "".join(rng.choice("0123456789") for _ in range(2999))
        exponent = rng.randint(-4950, 4933) if i % 2 else rng.randint(-20, 20)
        yield row("random_long_%d" % i, digits.rstrip("0"), exponent)


def main():
    print("# Written by tests/reference/make_decimal_rounding_cases.py: "
          "name D E variant position value low")
    for line in halfway_rows():
        print(line)
    for line in random_rows():
        print(line)


if __name__ == "__main__":
    main()
