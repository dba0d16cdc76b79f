#!/usr/bin/env python3
"""Reference cases for the normal quantile calculation.

The expectations are computed independently of the C++ code, from the decimal
number exactly as typed: the text is parsed here to an exact rational p; it is
accepted when 0 < p < 1 and min(p, 1 - p), rounded to nearest-even in the x87
80-bit extended format (64-bit significand, subnormals), is not zero.  z with
Phi(z) = p is solved with mpmath at 70 significant digits from the exact tail
min(p, 1 - p) (Newton on log(erfc)) or, within 1/4 of 1/2, from the exact
offset p - 1/2 (Newton on erf), so that no digit of either is lost however
close p is to 1 or to 1/2.  That exact z is rounded once to the nearest
extended value (ties to even), which is what the program shows, and written in
the 9-digit general format (18 digits, then 9).

    python3 tests/reference/make_quantile_cases.py   # needs mpmath

writes tests/data/quantile_cases.tsv with the tab-separated columns
    sep  text  expected  tolerance
sep is the decimal separator in force, text is typed verbatim (spaces are
significant, never trimmed), expected is the output line, and tolerance is
`exact` (the line as it is) for every row: also where min(p, 1 - p) is
subnormal in extended or z falls below the normal range, since the conversion
gives such a part scaled, with all its bits.
The random choices use fixed seeds, so the file is reproducible.
"""
import math
import random
import re
import sys
from fractions import Fraction
from pathlib import Path
from statistics import NormalDist

import mpmath as mp

REFUSED = "設定された値が不適切です"
DPS = 70
OUT = Path(__file__).resolve().parent.parent / "data" / "quantile_cases.tsv"
HALF = Fraction(1, 2)
if hasattr(sys, "set_int_max_str_digits"):  # texts of up to 16,500 digits
    sys.set_int_max_str_digits(0)

# ---------------------------------------------------------------- conversion


def parse(text, sep):
    """Exact value of the typed text, 'big'/'tiny' when far outside the
    extended range, or None when the text is not a number."""
    m = re.fullmatch(r" *([+-]?)([0-9]*)(?:%s([0-9]*))?(?:[eE]([+-]?)([0-9]*))? *"
                     % re.escape(sep), text)
    if not m or not (m[2] or m[3]):
        return None
    digits = (m[2] + (m[3] or "")).lstrip("0")
    if not digits:
        return Fraction(0)
    exp = int(m[5] or "0") * (-1 if m[4] == "-" else 1) - len(m[3] or "")
    if exp + len(digits) > 4940:  # beyond 1e4939: overflow or > 1 anyway
        return "big"
    if exp + len(digits) < -4960:  # below 1e-4961: rounds to zero
        return "tiny"
    v = int(digits) * Fraction(10) ** exp
    return -v if m[1] == "-" else v


def binade(x):
    """e with 2**e <= |x| < 2**(e+1)."""
    n, d = abs(x.numerator), x.denominator
    e = n.bit_length() - d.bit_length()
    return e - 1 if (n << max(0, -e)) < (d << max(0, e)) else e


def round_ext(x):
    """x rounded to nearest-even x87 extended; None when it overflows."""
    if x == 0:
        return Fraction(0)
    n, d = abs(x.numerator), x.denominator
    q = max(binade(x), -16382) - 63  # exponent of the last significand bit
    num, den = (n << -q, d) if q < 0 else (n, d << q)
    m, r = divmod(num, den)
    if 2 * r > den or (2 * r == den and m & 1):
        m += 1
    v = m * Fraction(2) ** q
    if v >= Fraction(2) ** 16384:
        return None
    return v if x > 0 else -v


def spelled(x):
    """SIGNIFICAND:EXPONENT of an extended value x (a Fraction), read without the C library."""
    if x == 0:
        return "0:0"
    e = binade(x) - 63
    m = x / Fraction(2) ** e
    assert m.denominator == 1, x
    return "%d:%d" % (m.numerator, e)


def typed_p(text, sep):
    """The exact p of an accepted text, or None when refused: the value must lie
    strictly between 0 and 1, and its nearer end must not round to zero."""
    v = parse(text, sep)
    if v is None or isinstance(v, str) or not 0 < v < 1:
        return None
    return v if round_ext(min(v, 1 - v)) != 0 else None


# ---------------------------------------------------------------- quantile


def to_fraction(z):
    """The exact value of an mpf (no rounding to the working precision)."""
    man, exp = z.man_exp  # the magnitude's
    v = Fraction(man) * Fraction(2) ** exp if man else Fraction(0)
    return -v if z < 0 else v


def mpf_of(x):
    """A Fraction rounded to the working precision (huge exponents stay exact)."""
    return mp.mpf(x.numerator) / x.denominator


def quantile(p):
    """z with Phi(z) = p for an exact rational p in (0, 1)."""
    with mp.workdps(DPS):
        d = p - HALF
        if d == 0:
            return mp.mpf(0)
        if abs(d) <= Fraction(1, 4):
            return centre_quantile(d)
        return -tail_quantile(1 - p) if d > 0 else tail_quantile(p)


def centre_quantile(d):
    """z with Phi(z) = 1/2 + d, |d| <= 1/4, from d itself: erf(t) = 2|d| with
    t = |z|/sqrt(2).  d may be 1e-4960: its digits are all kept."""
    a = 2 * mpf_of(abs(d))
    t = a * mp.sqrt(mp.pi) / 2  # erf is concave for t > 0: Newton rises to the root
    for _ in range(60):
        dt = (mp.erf(t) - a) * mp.sqrt(mp.pi) / 2 * mp.exp(t * t)
        t -= dt
        if abs(dt) <= abs(t) * mp.mpf(10) ** (10 - DPS):
            return mp.sqrt(2) * t if d > 0 else -mp.sqrt(2) * t
    raise ArithmeticError("no convergence for p = 1/2 + %s" % d)


def tail_quantile(p):
    """z with Phi(z) = p for an exact rational p <= 1/4."""
    # Phi(z) = erfc(t)/2 with t = -z/sqrt(2); solve log erfc(t) = y
    y = mp.log(2 * mpf_of(p))
    if p > Fraction(1, 10**300):
        t = mp.mpf(-NormalDist().inv_cdf(float(p)) / math.sqrt(2))
    else:  # erfc(t) ~ exp(-t^2) / (t sqrt(pi))
        t = mp.sqrt(-y)
        for _ in range(4):
            t = mp.sqrt(-y - mp.log(t * mp.sqrt(mp.pi)))
    for _ in range(60):
        ec = mp.erfc(t)
        dt = (mp.log(ec) - y) * ec * mp.sqrt(mp.pi) / (2 * mp.exp(-t * t))
        t += dt
        if abs(dt) <= abs(t) * mp.mpf(10) ** (10 - DPS):
            return -mp.sqrt(2) * t
    raise ArithmeticError("no convergence for p = %s" % p)


# ---------------------------------------------------------------- formatting


def dec_exp(x):
    """e with 10**(e-1) <= x < 10**e for a positive Fraction x."""
    e = int((x.numerator.bit_length() - x.denominator.bit_length()) * 0.30103)
    while x >= Fraction(10) ** e:
        e += 1
    while x < Fraction(10) ** (e - 1):
        e -= 1
    return e


def round_sig(x, n):
    """(N, e): x ~ N * 10**(e-n) with N of exactly n digits, half-even."""
    e = dec_exp(x)
    N = round(x * Fraction(10) ** (n - e))
    if N == 10**n:
        N, e = N // 10, e + 1
    return N, e


def target(z):
    """The exact z (an mpf good to some 60 digits) rounded once to extended, ties to even; its
    digits must decide that rounding."""
    x = to_fraction(z)
    r = round_ext(x)
    if x != 0:
        step = Fraction(2) ** (max(binade(x), -16382) - 63)
        assert abs(abs(x - r) - step / 2) > abs(x) / 10**(DPS - 10), z
    return r


def general_format(z, sep):
    """The 9-digit general format: 18 digits first, then cut to 9, of an extended value (a
    Fraction, written exactly as printf writes it, ties to even) or of an mpf."""
    if z == 0:
        return "0"
    if isinstance(z, Fraction):
        x = abs(z)
        N, e = round_sig(x, 18)
    else:
        x = abs(to_fraction(z))
        N, e = round_sig(x, 18)
        # z is good to some 60 digits: the 18-digit rounding must be decided by them
        assert abs(x * Fraction(10) ** (18 - e) - N) < HALF - Fraction(1, 10**30), z
    D = N // 10**9 + (N // 10**8 % 10 >= 5)
    if D == 10**9:
        D, e = D // 10, e + 1
    digs = str(D).rstrip("0")
    if -3 <= e <= 9:
        if e <= 0:
            body = "0" + sep + "0" * -e + digs
        else:
            body = digs[:e].ljust(e, "0") + (sep + digs[e:] if len(digs) > e else "")
    else:
        body = digs[0] + (sep + digs[1:] if len(digs) > 1 else "") + "E" + str(e - 1)
    return ("-" if z < 0 else "") + body


def expected(text, sep):
    p = typed_p(text, sep)
    if p is None:
        return REFUSED, "exact"
    return general_format(target(quantile(p)), sep), "exact"


# ---------------------------------------------------------------- spelling


def fixed_parts(D, E):
    """The digits before and after the separator of D * 10**E written out."""
    k = len(D) + E  # digits before the separator
    if E >= 0:
        return D + "0" * E, ""
    if k <= 0:
        return "0", "0" * -k + D
    return D[:k], D[k:]


def exponent_text(x, rng, padded, pad_max, signs, bare):
    """The exponent x after its mark: zeros before its digits (with chance `padded`),
    a sign from `signs` when x >= 0, and no digits at all for x = 0 (chance `bare`)."""
    digits = str(abs(x))
    if rng.random() < padded:
        digits = "0" * rng.randint(1, pad_max) + digits
    sign = "-" if x < 0 else rng.choice(signs)
    if x == 0 and rng.random() < bare:
        digits, sign = "", rng.choice(["", "+", "-"])
    return rng.choice("eE") + sign + digits


def decorated(text, N, E, rng, spaced):
    """The grammar's extras around a spelling of N * 10**E: a plus sign, and spaces
    before and after (each with chance `spaced`)."""
    if rng.random() < 0.1:
        text = "+" + text
    if rng.random() < spaced:
        text = " " * rng.randint(1, 3) + text
    if rng.random() < spaced:
        text += " " * rng.randint(1, 3)
    assert parse(text, ".") == N * Fraction(10) ** E, text
    return text


def spell(N, E, rng):
    """A random spelling (sep '.') of the value N * 10**E, N > 0."""
    D = str(N)
    if rng.random() < 0.45 and -40 <= E + len(D) <= 2:
        ip, fp = fixed_parts(D, E)
        if rng.random() < 0.1:
            fp += "0" * rng.randint(1, 12)
        if rng.random() < 0.1:
            ip = "0" * rng.randint(1, 25) + ip
        elif ip == "0" and rng.random() < 0.2:
            ip = ""
        text = ip + ("." + fp if fp or rng.random() < 0.2 else "")
    else:
        j = rng.choice([1, 1, 1, 1, 0, len(D), rng.randint(0, len(D))])
        mant = D[:j] + "." + D[j:] if j < len(D) else D + rng.choice(["", "", "."])
        if j == 0 and rng.random() < 0.5:
            mant = "0" + mant
        if rng.random() < 0.05:
            mant = "0" * rng.randint(1, 8) + mant
        text = mant + exponent_text(E + len(D) - j, rng, 0.1, 20, ["", "", "+"], 0.3)
    return decorated(text, N, E, rng, 0.12)


def spell_as(N, E, kind, rng):
    """N * 10**E (N > 0) with sep '.', as kind: "fixed" (0.999...), "sci" (9.99...e-1,
    5.00...1E-1, .5e0) or "int" (an integer mantissa: 999...9e-30), with the
    grammar's optional extras (spaces, a plus sign, leading and trailing zeros)."""
    D = str(N)
    if kind == "fixed":
        ip, fp = fixed_parts(D, E)
        if rng.random() < 0.15:
            fp += "0" * rng.randint(1, 30)
        if ip == "0" and rng.random() < 0.25:
            ip = ""
        elif rng.random() < 0.1:
            ip = "0" * rng.randint(1, 5) + ip
        text = ip + ("." + fp if fp else rng.choice(["", "."]))
    else:
        zeros = rng.randint(1, 6) if kind == "int" and rng.random() < 0.3 else 0
        D += "0" * zeros
        j = min(len(D), rng.choice([1, 1, 1, 0, 2])) if kind == "sci" else len(D)
        mant = D[:j] + ("." + D[j:] if j < len(D) else rng.choice(["", "", "."]))
        if j == 0 and rng.random() < 0.5:
            mant = "0" + mant
        text = mant + exponent_text(E - zeros + len(D) - j, rng, 0.15, 10, ["", "+"], 0.4)
    return decorated(text, N, E, rng, 0.1)


def exact_decimal(x):
    """(N, E) with N * 10**E == x, for x > 0 whose denominator divides a power of ten."""
    d = x.denominator
    twos = (d & -d).bit_length() - 1
    r, fives = d >> twos, 0
    while r % 5 == 0:
        r, fives = r // 5, fives + 1
    assert r == 1, x
    K = max(twos, fives)
    N, E = x.numerator * 10**K // d, -K
    while N % 10 == 0:
        N, E = N // 10, E + 1
    return N, E


def digits_of(x, n):
    """(N, E) with N * 10**E = x rounded to n significant digits."""
    N, e = round_sig(x, n)
    return N, e - n


def exact_digits(x):
    """(N, E) with N * 10**E == x for a Fraction with a 2**k denominator."""
    E = 0
    while x.denominator != 1:
        x, E = x * 10, E - 1
    N = x.numerator
    while N % 10 == 0:
        N, E = N // 10, E + 1
    return N, E


def shortest_text(p):
    """The shortest decimal (sep '.') that converts back to the extended p."""
    for n in range(1, 40):
        N, E = digits_of(p, n)
        if round_ext(N * Fraction(10) ** E) == p:
            return N, E
    raise AssertionError(p)


def phi(z):
    with mp.workdps(DPS):
        return to_fraction(mp.ncdf(z))


# ---------------------------------------------------------------- the cases

EXAMPLES = [  # (text, output with sep '.')
    ("0.975", "1.95996398"), ("0.95", "1.64485363"), (" 0.9 ", "1.28155157"),
    ("0.6", "0.253347103"), ("0.5", "0"), ("0.5000001", "2.50662827E-7"),
    ("0.025", "-1.95996398"), ("1e-10", "-6.3613409"), ("1e-12", "-7.03448383"),
    ("1e-100", "-21.2734536"), ("1e-300", "-37.0470963"),
]

# Written with '.', which becomes ',' for the other separator.
REFUSED_TEXTS = [
    "0", "1", "1.5", "-0.3", "", " ", "  ", "abc", "e5", "E5", "1e5e", "- 0.5",
    "0x0.8", "0x1p-1", "inf", "-inf", "INF", "nan", "NaN", "infinity", "1 0",
    "0 .5", "0. 5", "0.5 e1", "0.5e 1", "1..5", "1.5.", ".5.", " -", "+", "-",
    ".", "+.", "-.", ".e1", "+e1", "+-0.5", "-+0.5", "--0.5", "++0.5", "0.5-",
    "0.5+", "0.5e--1", "0.5e+-1", "0.5ee1", "0.5eE1", "0.5e1.0", "0.5e1e1",
    "1e5000", "1e4933", "1.2e4932", "1e999999999", "1e-5000", "1e-999999999",
    "1.0000000000000000000001", "1e-4952", "1.8e-4951", "-0", "-0.0", "+0",
    "0.0", "0e0", ".0e-7", "0.e1", "-1e-300", "-0.5", "-0.975", "2", "1e1",
    "0.5e1", "5e", "1e", "1e+", "0.5f", "0.5d", "0.5L", "0.5%", "5%", "%5",
    "0.5 x", "x0.5", "'0.5'", "\"0.5\"", "(0.5)", "0.5;", "1/2", "½", "1,000.5",
    "1.000,5", "0_5", "0.5_", "\u00a00.5", "0.5\u00a0", "\u30000.5", "0.5\u3000",
    "\u200b0.5", "\u20020.5", "\ufeff0.5", "０．９", "０.５", "0.５", "٠.٥", "۰.۵",
    "०.५", "0.٥", "0.𝟓", "⁰.⁵", "0．5", "0。5", "＋0.5", "−0.5", "0.5ｅ1",
]
ACCEPTED_TEXTS = [
    "0.9999999999999999999999", "0.99999999999999999999999", "0.99999999999999999999",
    "0.5e", "0.5E+", "0.5e-", ".5", "+.5", "5.e-1", "5e-1", ".5e0", "5E-0001",
    "0.5e0000000000000000000000000000", "+0.5", "  0.5  ", "00000000000000000000.5",
    "0.50000000000000000000000000000000", ".975", "+.975", "  +.975e0  ",
    "975e-3", "97.5E-2", "9750e-4", "0.0975e1", "0.0975E+1", "0.0975e+0001",
    "0.975e", ".025e", "2.5e-2", "25E-3", "+2.5e-0002 ", "0.75e", "0.25E-",
    "0.000000000000000000000000000000000000000000000000001e50", "1.e-1",
    "1e-0000000000000000000000000000000000010", "   +1.e-1", "+.1E+0",
    "0.975000000000000000000000000000000000000000000000001", "0.9999999999999999999",
    "0.99999999999999999995", "1.83e-4951", "1.9e-4951", "3.6451995318824746e-4951",
    "3.3621031431120935063e-4932", "3.362103143112093506e-4932", "1e-4940",
    "1e-4950", "1e-4932", "1e-4931", "1e-1000", "1e-308", "1e-20",
    "0.000000000000000000000000000000000000000000000000000000000000000000001",
]

# Within a hair of 1 and of 1/2, where 1 - p and p - 1/2 fix z: (text, output with sep '.').
NEAR_EXAMPLES = [
    ("0.999999999999999", "7.94134533"), ("0.999999999999999999", "8.75729035"),
    ("0.9999999999999999999", "9.01327115"), ("0.99999999999999999999", "9.26234009"),
    ("0.50000000000001", "2.50662827E-14"), ("0.4999999999999999999", "-2.50662827E-19"),
    ("0.5000000000000000000001", "2.50662827E-22"),
]
HALF_SPELLINGS = [  # exactly 1/2: z is 0
    "0.5e0", "50e-2", "5000e-4", "5E-1", ".50", "0." + "5" + "0" * 50, "000.500", " 5e-1 ",
    "0.05e1", "0.0000000000000000000000005e24", "5" + "0" * 3000 + "e-3001",
    "0.5" + "0" * 4000, "5" + "0" * 40 + "e-41", "+.5E+0000", "  0000.5000e-0  ",
]
BEYOND_ONE = [  # 1 and above, 1/2 and 1 with a sign, and nines whose 1 - p rounds to zero
    "1.0000000000000000000001", "1e0", "10e-1", "0.1e1", "1.", "+1", " 1 ",
    "1" + "0" * 3000 + "e-3000", "1." + "0" * 5000 + "1", "0.99999999999999999999999999999999e1",
    "1.0000000000000000000000000000001e0", "100000000000000000000000000000000000001e-38",
    "-0.9999999999999999999999", "-0.5000000000000000000001", "-0.4999999999999999999999",
    "-.5", "0." + "9" * 5000, "0." + "9" * 4951, "0." + "9" * 4950 + "82",
    "9." + "9" * 4949 + "82e-1",
]
NEAR_ONE_SUBNORMAL = [  # 1 - p from 1e-4950 down to 1.9e-4951: subnormal, not zero
    "0." + "9" * 4950, "0." + "9" * 4950 + "8", "0." + "9" * 4950 + "81",
    "9." + "9" * 4949 + "e-1", "9" * 4950 + "e-4950",
]


def make_cases():
    rng = random.Random(20240611)
    cases = []  # (sep, text)

    def add(text, sep=None):
        sep = sep or ("," if rng.random() < 0.25 else ".")
        cases.append((sep, text.replace(".", sep)))

    for sep in ".,":
        for text, out in EXAMPLES:
            got = expected(text.replace(".", sep), sep)
            assert got == (out.replace(".", sep), "exact"), (text, got)
            cases.append((sep, text.replace(".", sep)))
        for text in REFUSED_TEXTS:
            assert expected(text.replace(".", sep), sep)[0] == REFUSED, text
            cases.append((sep, text.replace(".", sep)))
        for text in ACCEPTED_TEXTS:
            assert expected(text.replace(".", sep), sep)[0] != REFUSED, text
            cases.append((sep, text.replace(".", sep)))
    # the other locale's separator; the grammar is the same with ','
    for text, sep in [("0,975", "."), ("0.975", ","), ("0,975", ","), (",5", ","),
                      ("5,e-1", ","), (",5", "."), ("0,5e", "."), ("1,5", ",")]:
        cases.append((sep, text))

    # p log-uniform over 1e-4950 .. 0.5 with 1..25 significant digits
    for _ in range(1600):
        lg = rng.uniform(-4950, math.log10(0.5))
        n = rng.randint(1, 25)
        with mp.workdps(40):
            x = to_fraction(mp.mpf(10) ** lg)
        add(spell(*digits_of(x, n), rng))

    # near 1: 1 - 10**-k, and 1 - x with x log-uniform (texts with many nines)
    for k in range(1, 26):
        add("0." + "9" * k, ".")
        add("0." + "9" * k, ",")
    for _ in range(450):
        x = Fraction(10) ** -rng.randint(1, 21) * Fraction(rng.randint(10**5, 10**6), 10**5)
        need = dec_exp(1 / x)
        n = min(25, need + rng.randint(0, 6))
        add(spell(*digits_of(1 - x, n), rng))

    # near 0.5: scientific output; ties and near-ties of the extended rounding
    for _ in range(400):
        d = Fraction(10) ** -rng.randint(3, 19) * Fraction(rng.randint(10**7, 10**8), 10**8)
        n = min(25 if rng.random() < 0.9 else 40, dec_exp(1 / d) + rng.randint(1, 6))
        add(spell(*digits_of(HALF + d if rng.random() < 0.5 else HALF - d, n), rng))
    for k in [0, 1, 2, 3, 7, 8, 1000, 123456789]:
        for ulp in (Fraction(1, 2**64), -Fraction(1, 2**65)):  # spacing above/below 0.5
            tie = HALF + (k + HALF) * ulp
            add(spell(*exact_digits(tie), rng))
            for eps in [Fraction(1, 10**80), -Fraction(1, 10**80)]:
                add(spell(*digits_of(tie + eps, 90), rng))

    # z in bands: |z| in 6..7 (both tails) and 9..40 (lower tail)
    for lo, hi, count, both in [(6, 7, 260, True), (9, 40, 360, False)]:
        for _ in range(count):
            z = mp.mpf(rng.uniform(lo, hi))
            p = phi(z) if both and rng.random() < 0.5 else phi(-z)
            need = dec_exp(1 / (1 - p)) if p > HALF else 0
            add(spell(*digits_of(p, rng.randint(max(10, need + 3), 25)), rng))

    # subnormal p (below 2**-16382 ~ 3.36e-4932)
    for _ in range(250):
        lg = rng.uniform(math.log10(3.7) - 4951, math.log10(3.36) - 4932)
        with mp.workdps(40):
            x = to_fraction(mp.mpf(10) ** lg)
        add(spell(*digits_of(x, rng.randint(1, 25)), rng))

    # the 10th significant digit of z decides: z = d1..d9 then 4 or 5, at a
    # distance of 10**0.5 .. 10**8.5 units of the 18th digit from the boundary
    for _ in range(650):
        az = to_fraction(mp.mpf(10) ** rng.uniform(-2, math.log10(38)))
        D9, e = round_sig(az, 9)
        s = D9 * 10**9 + 5 * 10**8 + rng.choice([-1, 1]) * int(10 ** rng.uniform(0.5, 8.5))
        # (p > 0.5 only where the extended spacing near 1 still resolves z)
        z = s * Fraction(10) ** (e - 18) * (1 if az < 3 and rng.random() < 0.5 else -1)
        add(spell(*digits_of(phi(mp.mpf(z.numerator) / z.denominator), rng.randint(20, 25)),
                  rng))

    # 18 digits first: the digits 10..18 of z are 500000000 (from below) or
    # 499999999 (just below); p is the extended value found by stepping ulps
    for i in range(16):
        sign = 1 if i % 4 == 1 else -1  # the spacing near 1 is coarse
        az = to_fraction(mp.mpf(rng.uniform(1, 1.5 if sign > 0 else 4)))
        D9, e = round_sig(az, 9)
        X = D9 * 10**9 + 5 * 10**8
        lo, hi = (X - Fraction(4, 10), X - Fraction(1, 10)) if i % 2 == 0 else \
                 (X - Fraction(14, 10), X - Fraction(6, 10))
        target = sign * (lo + hi) / 2 * Fraction(10) ** (e - 18)
        p0 = round_ext(phi(mp.mpf(target.numerator) / target.denominator))
        ulp = Fraction(2) ** (binade(p0) - 63)
        for k in sorted(range(-300, 301), key=abs):
            p = p0 + k * ulp
            s = abs(to_fraction(quantile(p))) * Fraction(10) ** (18 - e)
            if lo <= s <= hi:
                break
        else:
            raise AssertionError("no p for %s" % target)
        assert round_ext(p) == p
        add(spell(*shortest_text(p), rng))
    return cases + near_cases()


def near_cases():
    """Texts near 1 and near 1/2 on both sides, offsets from 1e-10 down to 1e-4966,
    in fixed, scientific and integer-mantissa spellings of up to 16,500 characters."""
    rng = random.Random(20250301)
    cases = []

    def add(text, sep=None):
        sep = sep or ("," if rng.random() < 0.25 else ".")
        cases.append((sep, text.replace(".", sep)))

    def check(text, sep, want):
        sep = sep or ("," if rng.random() < 0.25 else ".")
        got = expected(text.replace(".", sep), sep)
        assert want(got), (text[:40], len(text), got)
        add(text, sep)

    for sep in ".,":
        for text, out in NEAR_EXAMPLES:
            check(text, sep, lambda got: got == (out.replace(".", sep), "exact"))
        for text in HALF_SPELLINGS:
            check(text, sep, lambda got: got == ("0", "exact"))
        for text in BEYOND_ONE:
            check(text, sep, lambda got: got[0] == REFUSED)
        for text in NEAR_ONE_SUBNORMAL:
            check(text, sep, lambda got: got[0] != REFUSED)

    kinds = ["fixed", "sci", "int"]

    def offset(lo, hi):
        """m * 10**-k, 1 <= m < 10, k in lo..hi, m of 1..30 digits (a power of ten at times)."""
        k = rng.randint(lo, hi)
        if rng.random() < 0.15:
            return Fraction(1, 10**k)
        n = rng.randint(1, 30)
        return Fraction(rng.randint(10 ** (n - 1), 10**n - 1), 10 ** (n - 1 + k))

    # below 1: 1 - p from 1e-10 down to 1e-4939; the last band's texts run to 4,970 digits
    for lo, hi, count in [(10, 25, 110), (26, 60, 80), (61, 400, 50), (401, 4000, 40),
                          (4001, 4939, 20)]:
        for i in range(count):
            add(spell_as(*exact_decimal(1 - offset(lo, hi)), kinds[i % 3], rng))
    # 1 - p subnormal, 1.83e-4951 .. 1e-4940
    for i in range(30):
        lg = rng.uniform(math.log10(1.83) - 4951, -4940)
        with mp.workdps(40):
            x = to_fraction(mp.mpf(10) ** lg)
        N, E = digits_of(x, rng.randint(1, 25))
        add(spell_as(*exact_decimal(1 - N * Fraction(10) ** E), kinds[i % 3], rng))
    # halfway between neighbouring extended values below 1, and a hair either side: the typed
    # value, not its rounding, decides
    for k in [0, 1, 2, 3, 1000, 123456789]:
        tie = 1 - (k + HALF) / 2**64
        for eps in [0, Fraction(1, 10**80), -Fraction(1, 10**80)]:
            add(spell_as(*exact_decimal(tie + eps), rng.choice(kinds), rng))
    # where the smaller of p and 1 - p meets half the smallest subnormal, 2**-16446: the tie
    # rounds to zero, a hair more does not (texts of 11,000 to 16,500 digits)
    zero_tie = Fraction(1, 2**16446)
    for x, accepted in [(zero_tie, False), (zero_tie + Fraction(1, 10**16470), True)]:
        for text in [spell_as(*exact_decimal(x), "sci", rng),
                     spell_as(*exact_decimal(1 - x), "fixed", rng)]:
            check(text, None, lambda got: (got[0] != REFUSED) == accepted)

    # both sides of 1/2, offsets from 1e-10 down to 1e-4966: below about 1.3e-4932, z is under
    # the normal range of extended; below about 7e-4952, under half its smallest step
    for side in (1, -1):
        for lo, hi, count in [(10, 25, 90), (26, 60, 60), (61, 400, 40), (401, 4000, 35),
                              (4001, 4931, 15), (4932, 4966, 30)]:
            for i in range(count):
                add(spell_as(*exact_decimal(HALF + side * offset(lo, hi)), kinds[i % 3], rng))
    return cases


def main():
    mp.mp.dps = DPS
    seen, lines = set(), []
    for sep, text in make_cases():
        if (sep, text) in seen:
            continue
        seen.add((sep, text))
        assert not re.search(r"[\t\r\n\v\f\x1c-\x1e\x85\u2028\u2029]", text)
        lines.append("\t".join((sep, text) + expected(text, sep)))
    OUT.parent.mkdir(parents=True, exist_ok=True)
    OUT.write_text("# sep\ttext\texpected\ttolerance\n" + "\n".join(lines) + "\n",
                   encoding="utf-8")
    print("wrote %d cases to %s" % (len(lines), OUT))


if __name__ == "__main__":
    main()
