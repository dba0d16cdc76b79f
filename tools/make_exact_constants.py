#!/usr/bin/env python3
"""Writes numeric/exact_constants.h: pi's first bits for the exact last step (exact_side.cpp),
with mpmath, as 64-bit limbs of floor(pi 2^F) for F = 61,440 fractional bits.

The step needs pi with at most 12,000 digits' worth of bits (39,863) plus the tail's
cancellation (16,700 at |z| = 152) and its margins, some 57,200 bits: F covers it with room.
The table's value t = floor(pi 2^F) gives pi in [t, t + 1] / 2^F, and any fewer bits follow by
a directed shift, so nothing is computed from pi at run time.

    python3 tools/make_exact_constants.py > numeric/exact_constants.h
    clang-format -i numeric/exact_constants.h
"""
import mpmath as mp

FRACTION_BITS = 61440


def main():
    mp.mp.prec = FRACTION_BITS + 256
    t = int(mp.floor(mp.pi * mp.mpf(2) ** FRACTION_BITS))
    # floor at 256 bits beyond F: the rounding of mpmath's pi cannot move the floor unless pi's
    # bits after F were all ones or zeros for 256 places, which the check below rules out.
    frac = mp.pi * mp.mpf(2) ** FRACTION_BITS - t
    assert mp.mpf(2) ** -200 < frac < 1 - mp.mpf(2) ** -200
    limbs = []
    while t:
        limbs.append(t & (2**64 - 1))
        t >>= 64
    print("// pi to %d fractional bits, written by tools/make_exact_constants.py (mpmath): the"
          % FRACTION_BITS)
    print("// limbs of floor(pi 2^%d), least significant first. Do not edit." % FRACTION_BITS)
    print("#pragma once\n\n#include <cstddef>\n#include <cstdint>\n")
    print("namespace normq::exact_constants {\n")
    print("inline constexpr std::size_t kPiFractionBits = %d;" % FRACTION_BITS)
    print("inline constexpr std::uint64_t kPiLimbs[] = {")
    print(",".join("0x%016xULL" % l for l in limbs))
    print("};\n\n}  // namespace normq::exact_constants")


if __name__ == "__main__":
    main()
