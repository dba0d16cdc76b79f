#!/usr/bin/env python3
"""Reference values that the C++ unit tests paste, computed with mpmath.

Each argument is the C++ literal as the compiler holds it: the decimal (or hex)
text rounded to nearest in the x87 extended format, subnormals included
(round_ext of make_quantile_cases.py).  The function is then evaluated at 50
digits and printed to 25 significant digits, the form the tests hold:

    python3 tests/reference/make_numeric_references.py   # needs python3-mpmath

prints one block per table, one line per row: its name and its value (and
the argument, for the rows whose argument is computed too); and
the figure that the area's tolerance comment in normal_distribution_test.cpp
quotes (the series' rounding bound).
Quantiles come from make_quantile_cases.quantile (Newton on log erfc at 70
digits), the shown lines of the command from make_quantile_cases.expected.
Last come the conversion's ties: value, 1 - p and |p - 1/2| of typed texts at
and beside halfway points, rounded from the exact fraction by round_ext.
"""
import re
import sys
from fractions import Fraction
from pathlib import Path

import mpmath as mp

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_quantile_cases import HALF, binade, expected, quantile, round_ext  # noqa: E402

DIGITS = 25


def literal(text):
    """The extended value of a C++ floating literal, as an exact Fraction."""
    m = re.fullmatch(r"([+-]?)0x([0-9a-f]+)(?:\.([0-9a-f]*))?p([+-]?\d+)", text, re.I)
    if m:
        fraction = m[3] or ""
        v = Fraction(int(m[2] + fraction, 16)) * Fraction(2) ** (int(m[4]) - 4 * len(fraction))
        v = -v if m[1] == "-" else v
    else:
        v = Fraction(text)
    x = round_ext(v)
    assert x is not None, text
    return x


def mpf(x):
    return mp.mpf(x.numerator) / x.denominator


def show(value):
    return mp.nstr(value, DIGITS, min_fixed=-5, max_fixed=5)


def block(title, rows, function):
    print(title)
    for name, text in rows:
        print("  %-36s %s" % (name, show(function(mpf(literal(text))))))
    print()


def area(x):
    return mp.ncdf(x) - mp.mpf(1) / 2


def exp_rows():
    block("tests/numeric/extended_exp_test.cpp: exp(x)", [
        ("one", "1"),
        ("minus_half", "-0.5"),
        ("tiny", "-1e-5"),
        ("table_edge", "0.010830424696249145"),
        ("minus_twelve_and_a_half", "-12.5"),
        ("below_double_range", "-700"),
        ("near_smallest_normal", "-11355.5"),
        ("subnormal_result", "-11390"),
    ], mp.exp)
    block("tests/numeric/extended_exp_test.cpp: exp(x) / 2^16383", [
        ("near_overflow", "11356.5"),
    ], lambda x: mp.exp(x) / mp.mpf(2) ** 16383)
    print("tests/numeric/extended_exp_test.cpp: factor * exp(hi + lo)")
    for name, factor, hi, lo in [
        ("factor_alone", "0.3", "-2.5", "0"),
        ("low_part_counts", "1", "-11000.5", "0x1p-52"),
        ("both", "0x1.8p-9", "-11200.25", "-0x1.4p-53"),
        ("subnormal_result", "0.75", "-11390", "0x1p-51"),
    ]:
        value = mpf(literal(factor)) * mp.exp(mpf(literal(hi)) + mpf(literal(lo)))
        print("  %-36s %s" % (name, show(value)))
    print()


def distribution_rows():
    block("tests/numeric/normal_distribution_test.cpp: ncdf(x) - 1/2", [
        ("half", "0.5"),
        ("one", "1"),
        ("two_and_a_half", "2.5"),
        ("three", "3"),
        ("series_limit", "6.8"),
        ("tail_seven", "7"),
    ], area)
    block("tests/numeric/normal_distribution_test.cpp: ncdf(x)", [
        ("quarter", "0.25"),
        ("minus_half", "-0.5"),
        ("minus_one", "-1"),
        ("three", "3"),
        ("z_975", "1.959963984540054"),
        ("z_025", "-1.959963984540054"),
        ("below_minus_one_by_an_ulp", "-0x1.0000000000000002p0"),
        ("minus_one_and_a_twentieth", "-1.05"),
        ("minus_one_point_one", "-1.1"),
        ("minus_five", "-5"),
        ("minus_eight", "-8"),
        ("minus_ten", "-10"),
        ("minus_thirty_seven", "-37"),
    ], mp.ncdf)
    block("tests/numeric/normal_distribution_test.cpp: ncdf(-x), the upper tail", [
        ("minus_two", "-2"),
        ("half", "0.5"),
        ("an_ulp_below_one", "0x1.fffffffffffffffep-1"),
        ("one", "1"),
    ], lambda x: mp.ncdf(-x))
    block("tests/numeric/normal_distribution_test.cpp: npdf(x)", [
        ("zero", "0"),
        ("one", "1"),
        ("minus_two_and_a_half", "-2.5"),
        ("eight", "8"),
    ], mp.npdf)


def series_rows():
    """NormalArea's series, S = sum over even n of c_n/(n+1), where c_n are the
    Taylor coefficients of exp(a(t - t^2/2)), a = x^2/4: c_0 = 1, c_1 = a,
    n c_n = a (c_{n-1} - c_{n-2}).  After checking that x exp(-x^2/8) S/sqrt(2 pi)
    is ncdf(x) - 1/2, prints the passes the loop takes (until a term falls below
    the sum's last place) and 3 sum (n+1)|c_n| / S, the rough bound in epsilons
    on the rounding that the recurrence leaves in S, quoted by the area's rows."""
    print("tests/numeric/normal_distribution_test.cpp: the series' passes and rounding bound")
    for x in ["0.5", "1", "2.5", "3", "6.8"]:
        x = mpf(literal(x))
        a = x * x / 4
        c = [mp.mpf(1), a]
        for n in range(2, 200):
            c.append(a * (c[-1] - c[-2]) / n)
        s = mp.fsum(c[n] / (n + 1) for n in range(0, 200, 2))
        assert abs(x * mp.exp(-x * x / 8) * s / mp.sqrt(2 * mp.pi) - area(x)) < mp.mpf(10) ** -45
        passes = next(k for k in range(2, 200, 2) if abs(c[k] / (k + 1)) < s * mp.mpf(2) ** -65) // 2
        bound = 3 * mp.fsum((n + 1) * abs(c[n]) for n in range(2 * passes + 2)) / s
        print("  x = %-5s %2d passes, bound %s" % (mp.nstr(x, 3), passes, mp.nstr(bound, 2)))
    print()


def crossing_rows():
    """Where an even c_n of the series crosses zero its term vanishes while later terms still
    count: NormalArea at the extended x nearest such a root (printed to 25 digits, the literal
    that the test holds), for c_16 near 0.77, c_10 near 0.97 and c_8 near 3.27."""
    print("tests/numeric/normal_distribution_test.cpp: ncdf(x) - 1/2 where c_n crosses zero")
    for n, near in [(16, "0.77"), (10, "0.97"), (8, "3.27")]:
        def c(a):
            prev, cur = mp.mpf(1), a
            for k in range(2, n + 1):
                prev, cur = cur, a * (cur - prev) / k
            return cur
        root = mp.findroot(c, mp.mpf(near) ** 2 / 4)
        x = mp.nstr(2 * mp.sqrt(root), DIGITS)
        print("  %-36s %s  %s" % ("c%d_crosses_zero" % n, x, show(area(mpf(literal(x))))))
    print()


def quantile_rows():
    def z(p):
        return quantile(literal(p))

    print("tests/numeric/normal_quantile_test.cpp, solvers_test.cpp: z with ncdf(z) = p")
    for name, p in [
        ("centre_0_6", "0.6"),
        ("just_above_half", "0.5000001"),
        ("p_0_3", "0.3"),
        ("p_0_975", "0.975"),
        ("p_0_9", "0.9"),
        ("p_0_025", "0.025"),
        ("p_0_01", "0.01"),
        ("p_1em6", "1e-6"),
        ("p_1em10", "1e-10"),
        ("p_1em12", "1e-12"),
        ("p_1em20", "1e-20"),
        ("p_1em100", "1e-100"),
        ("p_1em300", "1e-300"),
        ("p_1em4000", "1e-4000"),
        ("subnormal_1em4940", "1e-4940"),
        ("smallest_subnormal", "0x1p-16445"),
        ("just_below_one", "0.99999999999999999"),
    ]:
        with mp.workdps(50):
            print("  %-36s %s" % (name, show(z(p))))
    print()


def split_rows():
    print("tests/numeric/normal_quantile_test.cpp: z for p given by its tail, offset and side")
    for name, tail, offset, above in [
        ("hair_above_half", "0.5", "1e-30", True),
        ("hair_below_half", "0.5", "3e-25", False),
        ("offset_just_below_a_quarter", "0.25", "0.2499", True),
        ("hair_below_one", "1e-20", "0.5", True),
    ]:
        # The exact p that the parts describe, from whichever part carries its digits.
        half = Fraction(1, 2)
        if literal(offset) < Fraction(1, 4):
            p = half + literal(offset) if above else half - literal(offset)
        else:
            p = 1 - literal(tail) if above else literal(tail)
        with mp.workdps(50):
            print("  %-36s %s" % (name, show(quantile(p))))
    print()


def command_rows():
    print("tests/command/calc_command_test.cpp: the line shown for a typed text")
    for text in ["0.975", "0.95", " 0.9 ", "0.6", "0.5", "0.5000001", "0.025", "1e-10",
                 "1e-12", "1e-100", "1e-300", "0.999999999999", "0.99999999999999999994",
                 "1e-4940", "0.99999999999999999999", "0.5000000000000000000001",
                 "0.4999999999999999999"]:
        print("  %-36r %s" % (text, expected(text, ".")[0]))
    print()


def hex_literal(x):
    """An extended value as a C++ hexadecimal literal, 0x1.<hex>p<exponent>L."""
    if x == 0:
        return "0.0L"
    e = binade(x)
    frac = (abs(x) / Fraction(2) ** e - 1) * 2**64
    assert frac.denominator == 1, x
    digits = ("%016x" % frac.numerator).rstrip("0") or "0"
    return "%s0x1.%sp%dL" % ("-" if x < 0 else "", digits, e)


def with_digit_at(text, position):
    """`text` (digits after "0.") with zeros and then a 1 added, the 1 being its
    position-th significant digit; the tests build the same texts."""
    significant = len(text[2:].lstrip("0"))
    return text + "0" * (position - 1 - significant) + "1"


def tie_rows():
    """Texts at a tie of the extended rounding of p, of 1 - p or of 1/2 - p, or a
    hair beside one, the hair often beyond the 12,000 significant digits that
    the conversion keeps: each quantity rounded to nearest-even by round_ext
    from the exact decimal."""
    print("tests/text/exact_decimal_test.cpp: value, tail and offset at and beside ties")
    # 1/2 - p halfway between two extended values, for p near 0.05 and near 0.005 (p < 0.1)
    half_minus_a = "0.049999999999999999970184440256648628064795047976076602935791015625"
    half_minus_b = "0.005000000000000000009215718466126787689063348807394504547119140625"
    # 1 - p = 2^-64 (3/2) below 1, and 1 - p = 2^-10 + 3 x 2^-74: ties of the value and of the tail
    value_tie = "0.99999999999999999991868483706358716744944103993475437164306640625"
    tail_tie = ("0.9990234374999999999998411813223898186864246895311225671321153640747070"
                "3125")
    # p = 3/4 - 3 x 2^-66: 1 - p = 1/4 + 3 x 2^-66, a tie, for a p between 0.5 and 0.9
    quarter_tie = "0.749999999999999999959342418531793583724720519967377185821533203125"
    for name, p, text in [
        ("half_minus_small_tie", half_minus_a, half_minus_a),
        ("half_minus_small_above_tie", half_minus_a, with_digit_at(half_minus_a, 80)),
        ("half_minus_small_below_tie", half_minus_a, half_minus_a[:-1] + "4" + "9" * 20),
        ("half_minus_smaller_tie", half_minus_b, half_minus_b),
        ("half_minus_smaller_above_tie", half_minus_b, with_digit_at(half_minus_b, 80)),
        ("value_tie_lifted_at_12001st_digit", value_tie, with_digit_at(value_tie, 12001)),
        ("tail_tie", tail_tie, tail_tie),
        ("tail_tie_lowered_at_12001st_kept_digit", tail_tie, with_digit_at(tail_tie, 12004)),
        ("three_quarters_tail_tie", quarter_tie, quarter_tie),
        ("three_quarters_tail_tie_lowered", quarter_tie, with_digit_at(quarter_tie, 12001)),
    ]:
        assert text.startswith(p[:-1])
        x = Fraction(text)
        value, tail, offset = round_ext(x), round_ext(min(x, 1 - x)), round_ext(abs(x - HALF))
        print("  %-40s %s, %s, %s" % (name, hex_literal(value), hex_literal(tail),
                                      hex_literal(offset)))
    print()


def main():
    mp.mp.dps = 50
    exp_rows()
    distribution_rows()
    series_rows()
    crossing_rows()
    quantile_rows()
    split_rows()
    command_rows()
    tie_rows()


if __name__ == "__main__":
    main()
