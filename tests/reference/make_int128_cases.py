#!/usr/bin/env python3
"""Cases for the portable 128-bit integers of arithmetic/int128_portable.h, computed with
Python's integers modulo 2^128 (the signed ones read in two's complement).

Each row is an operation, its operands and its result, every 128-bit value as two 64-bit halves:
carries and borrows across the halves, products whose cross terms carry into the top, shifts by
0, 1, 63, 64, 65 and 127, the signed order and the arithmetic shift of negative values, and the
full 64 x 64-bit product and the 128 / 64-bit division.

    python3 tests/reference/make_int128_cases.py > tests/arithmetic/int128_cases.h
    clang-format -i tests/arithmetic/int128_cases.h
"""
import random

MOD = 2**128
OPS = ["add", "sub", "mul", "and", "or", "xor", "not", "neg", "shl", "shr", "sar", "ult", "slt",
       "mulfull", "divwide"]


def signed(x):
    return x - MOD if x >> 127 else x


def apply(op, a, b):
    if op == "add":
        return (a + b) % MOD
    if op == "sub":
        return (a - b) % MOD
    if op == "mul":
        return a * b % MOD
    if op == "and":
        return a & b
    if op == "or":
        return a | b
    if op == "xor":
        return a ^ b
    if op == "not":
        return ~a % MOD
    if op == "neg":
        return -a % MOD
    if op == "shl":
        return (a << b) % MOD
    if op == "shr":
        return a >> b
    if op == "sar":
        return (signed(a) >> b) % MOD
    if op == "ult":
        return int(a < b)
    if op == "slt":
        return int(signed(a) < signed(b))
    if op == "mulfull":
        return (a % 2**64) * (b % 2**64)
    if op == "divwide":
        return (a % b) << 64 | a // b
    raise ValueError(op)


def rows():
    rng = random.Random(128)
    edges = [0, 1, 2**63 - 1, 2**63, 2**64 - 1, 2**64, 2**64 + 1, 2**127 - 1, 2**127, MOD - 1,
             0xFFFFFFFF00000000FFFFFFFF00000000]
    out = []
    for op in ["add", "sub", "mul", "ult", "slt"]:
        for a, b in [(MOD - 1, 1), (2**64 - 1, 1), (2**64, 1), (0, 1), (2**127, MOD - 1),
                     (2**127 - 1, 2**127), (2**64 - 1, 2**64 - 1), (MOD - 1, MOD - 1)]:
            out.append((op, a, b))
    for op in ["and", "or", "xor", "not", "neg"]:
        for a in edges[4:]:
            out.append((op, a, rng.choice(edges)))
    for op in ["shl", "shr", "sar"]:
        for a in [0x8123456789ABCDEF0FEDCBA987654321, 2**64 - 1, 1]:
            for n in [0, 1, 31, 63, 64, 65, 100, 127]:
                out.append((op, a, n))
    for op in ["mulfull"]:
        for a, b in [(2**64 - 1, 2**64 - 1), (2**32, 2**32), (2**32 - 1, 2**32 + 1), (0, 2**64 - 1)]:
            out.append((op, a, b))
    # high < divisor; divisors with their top bit set or clear (a normalizing shift of 0 or
    # more), and quotient digits that the first estimate overshoots.
    for a, b in [(2**128 - 2**65, 2**64 - 1), (2**64 - 1, 1), (2**127 + 5, 2**63 + 1),
                 (0x7FFFFFFF_FFFFFFFF_FFFFFFFF_FFFFFFFF, 0x80000000_00000000),
                 (0x00000000_00000002_00000000_00000005, 3), (10**37, 10**19),
                 (0x7FFF_FFFF_8000_0000_0000_0000_0000_0000, 0x8000_0000_FFFF_FFFF)]:
        out.append(("divwide", a, b))
    for _ in range(4):
        a, b = rng.getrandbits(128), rng.getrandbits(128)
        for op in ["add", "sub", "mul", "slt"]:
            out.append((op, a, b))
        out.append(("mulfull", a % 2**64, b % 2**64))
        divisor = rng.getrandbits(rng.randint(1, 64)) | 1
        out.append(("divwide", (a >> 64) % divisor << 64 | a % 2**64, divisor))
    return out


def halves(x):
    return "0x%016xu, 0x%016xu" % (x >> 64, x % 2**64)


def main():
    print("// Written by tests/reference/make_int128_cases.py with Python's integers: do not edit.")
    print("#pragma once")
    print()
    print("#include <cstdint>")
    print()
    print("namespace normq::testing {")
    print()
    print("struct Int128Case {")
    print("    const char* op;")
    print("    std::uint64_t aHigh, aLow, bHigh, bLow, resultHigh, resultLow;")
    print("};")
    print()
    print("inline constexpr Int128Case kInt128Cases[] = {")
    for op, a, b in rows():
        print('    {"%s", %s, %s, %s},' % (op, halves(a), halves(b), halves(apply(op, a, b))))
    print("};")
    print()
    print("}  // namespace normq::testing")


if __name__ == "__main__":
    main()
