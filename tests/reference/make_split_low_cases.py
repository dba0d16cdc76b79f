#!/usr/bin/env python3
"""Writes tests/data/split_low_cases.tsv: typed texts p and the two parts of each, the tail
min(p, 1 - p) and the offset |p - 1/2|, exactly with Python's fractions: each part rounded to
nearest extended (round_ext of make_quantile_cases.py), and what that left, the exact part less
the rounded one, rounded to extended too.

Each row: name, text, tail, tail low, offset, offset low, then the deep tail, deep tail low,
deep offset and deep offset low: a part below 2^-16000 times 2^16384, rounded the same way
(0 above, and below 10^-4952), all as <hex significand>p<exponent>. The texts: leading nines
near 1, zeros after a 5 and nines after a 4 near 1/2, small p, random texts of 20 to 3,000
digits, short texts of up to 19 digits, and parts below 2^-16000 down to the subnormals
and beyond.

    python3 tests/reference/make_split_low_cases.py > tests/data/split_low_cases.tsv
"""
import random
import sys
from fractions import Fraction
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_decimal_rounding_cases import hex_value  # noqa: E402
from make_quantile_cases import round_ext  # noqa: E402

if hasattr(sys, "set_int_max_str_digits"):  # the halfway points' 16,500 digits
    sys.set_int_max_str_digits(0)

HALF = Fraction(1, 2)
DEEP_PART = Fraction(1, 2**16000)
DEEP_FLOOR = Fraction(1, 10**4952)
DEEP_SCALE = 2**16384


def rounded_pair(x):
    v = round_ext(x)
    return [hex_value(v), hex_value(round_ext(x - v))]


def parts(x):
    tail, offset = min(x, 1 - x), abs(x - HALF)
    out, deep = [], []
    for part in (tail, offset):
        out += rounded_pair(part)
        deep += rounded_pair(part * DEEP_SCALE) if DEEP_FLOOR <= part < DEEP_PART else ["0", "0"]
    return out + deep


PLACES = 16500  # beyond the last digit of the halfway points below
HAIR = Fraction(1, 10**PLACES)


def decimal_text(x):
    """x < 1 written out exactly, x a multiple of 10^-PLACES."""
    n = x * 10**PLACES
    assert n.denominator == 1
    return "0." + str(n.numerator).zfill(PLACES).rstrip("0")


def texts():
    rng = random.Random(20261216)

    def digits(n):
        return "".join(rng.choice("0123456789") for _ in range(n))

    for run in (5, 30, 300, 4000):
        yield "nines_%d" % run, "0." + "9" * run + "1" + digits(40)
        yield "zeros_after_five_%d" % run, "0.5" + "0" * run + "3" + digits(40)
        yield "nines_after_four_%d" % run, "0.4" + "9" * run + "7" + digits(40)
    yield "nines_long", "0." + "9" * 20 + "8" + digits(3000)
    yield "zeros_after_five_long", "0.5" + "0" * 20 + "6" + digits(3000)
    for exponent in (2, 10, 100, 4000):
        yield "small_%d" % exponent, "0." + "0" * exponent + "3" + digits(30)
    yield "small_long", "0.0" + "7" + digits(3000)
    for i in range(60):
        yield "random_%d" % i, "0." + str(rng.randint(1, 9)) + digits(rng.choice([19, 25, 40, 3000]))
    # The short texts that people type, read on one integer: up to 19 digits, and the small p
    # beside them.
    for text in ("0.5", "0.1", "0.9999999999999999999", "0.5000000000000000001", "0.05",
                 "0.0999999999999999999", "0.000000000000000001"):
        yield "short_" + text, text
    for i in range(30):
        yield "short_%d" % i, "0." + "0" * rng.randint(0, 2) + str(rng.randint(1, 9)) + digits(
            rng.randint(0, 16))
    # Below 2^-16000 (1e-4817): normal, subnormal, under the subnormals for an offset whose z is
    # still one, and below 10^-4952, where nothing is kept.
    for run in (4830, 4940, 4949, 4950, 4951):
        yield "deep_small_%d" % run, "0." + "0" * run + "3" + digits(40)
        yield "deep_nines_%d" % run, "0." + "9" * run + "6" + digits(40)
        yield "deep_zeros_after_five_%d" % run, "0.5" + "0" * run + "4" + digits(40)
        yield "deep_nines_after_four_%d" % run, "0.4" + "9" * run + "2" + digits(40)
    yield "deep_short", "0." + "0" * 4944 + "2"
    # Halfway between two scaled values (about 11,300 significant digits), and a hair either
    # side: the exact comparison on the scaled grid, and on the subnormal grid below 2^-16382.
    for name, exponent in (("normal", 275), ("subnormal", -70)):
        halfway = (2 * (2**63 + 2**40 + 1) + 1) * Fraction(2) ** (exponent - 16384)
        for side, hair in (("", 0), ("_above", 1), ("_below", -1)):
            yield "deep_halfway_%s%s" % (name, side), decimal_text(halfway + hair * HAIR)
    yield "deep_long_nines", "0." + "9" * 4900 + "1" + digits(3000)


def main():
    print("# Written by tests/reference/make_split_low_cases.py: "
          "name text tail tail_low offset offset_low "
          "deep_tail deep_tail_low deep_offset deep_offset_low")
    for name, text in texts():
        print("\t".join([name, text] + parts(Fraction(text))))


if __name__ == "__main__":
    main()
