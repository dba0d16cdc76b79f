#!/usr/bin/env python3
"""A proven bound on NormalArea's rounding error for 0 < x <= 1, by interval arithmetic.

    python3 tools/area_error_bound.py   # needs python3-mpmath; about a minute

prints the bound that numeric/normal_distribution.cpp states and the fast path's error bounds
for the centre branches that numeric/normal_quantile.cpp carries from it. Every quantity is an
mpmath iv interval (outward rounded at 256 bits), so each printed figure is an upper bound, not
a sample.

(0, 1] is cut into pieces X; on each, a = fl(x*x)/4 lies in an interval, and so do the exact
coefficients c_n(a) (the recurrence in interval arithmetic) and the partial sums. The computed
ones differ from them by F_n, bounded pass by pass as NormalArea rounds: the difference
d - e, the product by a and the division by n, each off by at most half an ulp of the largest
magnitude it can have (u = 2^-64 of the binade's lower end), on top of the error carried in.
The sum adds the term's error and half an ulp of the partial sum at each pass. The loop ends
at the first even K where the term left the sum unchanged (|term| <= u |sum|) and so does the
next odd coefficient over K + 2: the remaining terms are then bounded by a majorant M_n =
a (M_(n-1) + M_(n-2)) / n from those two, for every K up to the first at which the loop must end.
The result's relative error then collects: the series' error over S, ExtendedExp's stated
ulp, the products by x and by the sum and the division (u each), sqrt(2 pi) as rounded, and a's
own rounding, which moves e^(-a/2) S(a) by at most 2/3 of its absolute error relative.
"""
from mpmath import iv, mp, mpf

iv.prec = 256
mp.prec = 256

U = mpf(2) ** -64
PIECES = 1000
CENTRE_END = mpf("0.6744897501960817")  # A = 1/4 there: the centre ends, the cancelling tail starts


def upper(v):
    return mpf(v.b)


def lower(v):
    return mpf(v.a)


def magnitude(v):
    return max(abs(mpf(v.a)), abs(mpf(v.b)))


def half_ulp(bound):
    """The largest rounding error of a result of magnitude at most `bound` (round to nearest)."""
    if bound <= 0:
        return mpf(0)
    _, e = mp.frexp(bound)  # bound = m 2^e, 1/2 <= m < 1: the binade [2^(e-1), 2^e)
    return mpf(2) ** (e - 1 - 64)


def extended(value):
    """value rounded to the nearest 64-bit significand."""
    with mp.workprec(64):
        return +mpf(value)


SQRT_TWO_PI = extended(mp.sqrt(extended(2 * mp.pi)))
SQRT_ERROR = abs(SQRT_TWO_PI / mp.sqrt(2 * mp.pi) - 1)


def coefficients(a, count):
    c = [iv.mpf(1), a]
    for n in range(2, count):
        c.append(a * (c[n - 1] - c[n - 2]) / n)
    return c


def series(a, count=80):
    """S(a) enclosed: the partial sum to `count` and a majorant bound on the rest."""
    c = coefficients(a, count)
    s = sum((c[n] / (n + 1) for n in range(0, count, 2)), iv.mpf(0))
    am = upper(a)
    m1, m2 = magnitude(c[count - 1]), magnitude(c[count - 2])
    rest = mpf(0)
    for n in range(count, count + 200):
        m1, m2 = am * (m1 + m2) / n, m1
        if n % 2 == 0:
            rest += m1 / (n + 1)
    rest *= 2  # the majorant falls faster than halving per pass from here: twice bounds it all
    return s + iv.mpf([-rest, rest])


def piece(xl, xh):
    """The relative error bound of NormalArea over [xl, xh], in units of u."""
    x = iv.mpf([xl, xh])
    a_exact = x * x / 4
    a_error = half_ulp(xh * xh) / 4
    a = a_exact + iv.mpf([-a_error, a_error])
    am = upper(a)
    count = 60
    c = coefficients(a, count)

    f = [mpf(0), mpf(0)]  # |computed c_n - c_n(a)|: c_0 = 1 and c_1 = a are exact
    for n in range(2, count):
        diff = magnitude(c[n - 1] - c[n - 2]) + f[n - 1] + f[n - 2]
        g1 = f[n - 1] + f[n - 2] + half_ulp(diff)
        product = am * diff + am * g1
        g2 = am * g1 + half_ulp(product)
        f.append(g2 / n + half_ulp(magnitude(c[n]) + g2 / n))

    partial = iv.mpf(1)
    error = mpf(0)  # |computed sum - exact partial sum|
    worst = mpf(0)
    for k in range(2, count - 2, 2):
        term = magnitude(c[k]) / (k + 1)
        term_error = f[k] / (k + 1) + half_ulp(term + f[k] / (k + 1))
        previous_bound = magnitude(partial) + error
        previous_low = lower(partial) - error
        partial = partial + c[k] / (k + 1)
        sum_bound = magnitude(partial) + error + term_error
        error = error + term_error + half_ulp(sum_bound)
        sum_low = min(previous_low, lower(partial) - error)
        # An end here needs the computed |term| <= u |previous sum| and |d / (k + 2)| rounded no
        # larger: bounds on the exact c_k and c_(k+1) from which the majorant runs.
        stop = U * max(previous_bound, sum_bound)
        m_k = (k + 1) * (stop + term_error)
        m_k1 = (k + 2) * stop / (1 - U) + f[k + 1]
        rest = mpf(0)
        m1, m2 = m_k1, m_k
        for n in range(k + 2, k + 200):
            m1, m2 = am * (m1 + m2) / n, m1
            if n % 2 == 0:
                rest += m1 / (n + 1)
        rest *= 2
        worst = max(worst, error + rest)
        # The loop must end here once both fall below a quarter ulp of any sum it can hold; the
        # first pass compares with 0, so the earliest end is at k = 4.
        if (k >= 4 and term + term_error < U * sum_low / 4
                and (magnitude(c[k + 1]) + f[k + 1]) / (k + 2) * (1 + U) < U * sum_low / 4):
            break
    else:
        raise RuntimeError("no end of the loop proven on [%s, %s]" % (xl, xh))

    s = series(a)
    series_relative = worst / lower(s)
    # e^(-a/2) just below 1 (it is exactly 1 only at a = 0, where ExtendedExp returns 1): its ulp is
    # 2^-64, stated as ExtendedExp's bound, relative to its least value here.
    exp_low = lower(iv.exp(-a / 2))
    exp_relative = U / exp_low
    a_relative = mpf(2) / 3 * a_error
    total = ((1 + series_relative) * (1 + exp_relative) * (1 + U) ** 3 * (1 + a_relative)
             / (1 - SQRT_ERROR) - 1)
    return total / U, a_exact, s


def main():
    worst_area = (mpf(0), None)
    worst_near_half = mpf(0)
    worst_centre = (mpf(0), None)
    worst_cancelling = (mpf(0), None)
    sqrt_two_pi = iv.sqrt(2 * iv.pi)
    for i in range(PIECES):
        xl, xh = mpf(i) / PIECES, mpf(i + 1) / PIECES
        rho, a, s = piece(xl, xh)
        worst_area = max(worst_area, (rho, xl))
        x = iv.mpf([xl, xh])
        if xl < CENTRE_END:
            # z error in ulp(z) > u z: (rho + 1) u A / (phi u z), A / (z phi) = e^(3a/2) S(a); the
            # 1 is the offset's own rounding, at most u A.
            carried = (rho + 1) * upper(iv.exp(3 * a / 2) * s)
            if xh <= mpf("0.001"):
                worst_near_half = max(worst_near_half, carried)
            worst_centre = max(worst_centre, (carried, xl))
        if xh > CENTRE_END:
            # 0.5 - A is exact (Sterbenz); q in [1/8, 1/4) is rounded by at most 2^-67; ulp(z) is
            # 2^-64.
            area = x * iv.exp(-a / 2) * s / sqrt_two_pi
            phi = iv.exp(-x * x / 2) / sqrt_two_pi
            carried = upper((iv.mpf(rho * U) * area + iv.mpf(mpf(2) ** -67)) / phi) / U
            worst_cancelling = max(worst_cancelling, (carried, xl))
    print("NormalArea over (0, 1]: relative error at most %.3f u (u = 2^-64), largest on [%s, %s]"
          % (worst_area[0], mp.nstr(worst_area[1], 4), mp.nstr(worst_area[1] + mpf(1) / PIECES, 4)))
    print("sqrt(2 pi) as rounded: %.4f u" % (SQRT_ERROR / U))
    print("near 1/2, |z| <= 0.001: %.3f ulp(z), plus the closing step's rounding" % worst_near_half)
    print("centre, |z| < 0.6745: the area's and the offset's errors carried into z: %.3f ulp(z)"
          " (at x near %s), plus the closing step's rounding" % (worst_centre[0],
                                                                mp.nstr(worst_centre[1], 4)))
    print("cancelling tail, 0.6745 <= |z| <= 1: %.3f ulp(z) (at x near %s), plus the closing"
          " step's rounding" % (worst_cancelling[0], mp.nstr(worst_cancelling[1], 4)))


if __name__ == "__main__":
    main()
