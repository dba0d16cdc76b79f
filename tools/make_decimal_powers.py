#!/usr/bin/env python3
"""Writes text/decimal_powers.h, the powers of ten that NearestExtended scales by, exactly with
Python's integers.

10^(28 i) = C x 2^b, C rounded to nearest as a 128-bit integer with its top bit set, so within
2^-128 relative, for every i that a conversion needs: 10^q with q = 28 i + j, 0 <= j < 28, and
q from -4988 (a text 0.D x 10^-4950 scaled by the 38 digits read) to 4932.

    python3 tools/make_decimal_powers.py > text/decimal_powers.h
    clang-format -i text/decimal_powers.h
"""
from fractions import Fraction

STEP = 28
LOWEST, HIGHEST = -4988, 4932


def rounded(x):
    """(C, b): x = C x 2^b to 128 bits, C in [2^127, 2^128), rounded to nearest."""
    b = x.numerator.bit_length() - x.denominator.bit_length() - 128
    while True:
        scaled = x / Fraction(2) ** b
        if scaled < 2**127:
            b -= 1
        elif scaled >= 2**128:
            b += 1
        else:
            break
    c = round(scaled)
    if c == 2**128:
        c, b = 2**127, b + 1
    return c, b


def main():
    first, last = LOWEST // STEP, HIGHEST // STEP
    print("// The powers of ten that NearestExtended scales by, written by "
          "tools/make_decimal_powers.py")
    print("// with Python's exact integers: 10^(28 i) = (high x 2^64 + low) x 2^exponent, "
          "rounded to nearest.")
    print("#pragma once")
    print()
    print("#include <cstdint>")
    print()
    print("namespace normq::detail::decimal_powers {")
    print()
    print("inline constexpr int kStep = %d;" % STEP)
    print("inline constexpr int kFirst = %d;  // the i of the first row" % first)
    print()
    print("struct Power {")
    print("    std::uint64_t high, low;")
    print("    int exponent;")
    print("};")
    print()
    print("inline constexpr Power kPowers[] = {")
    for i in range(first, last + 1):
        c, b = rounded(Fraction(10) ** (STEP * i))
        print("    {0x%016xu, 0x%016xu, %d},  // 10^%d" % (c >> 64, c & (2**64 - 1), b, STEP * i))
    print("};")
    print()
    print("}  // namespace normq::detail::decimal_powers")


if __name__ == "__main__":
    main()
