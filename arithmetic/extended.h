// The extended real: sign, 15-bit exponent and 64-bit significand with its integer bit, rounded
// to nearest, ties to even, with subnormals down to 2^-16445, as x87 computes at 64-bit precision.
#pragma once

#include <cstdint>

#include "arithmetic/extended_literal.h"

namespace normq {

// The 80-bit layout's fields, through which every read or write of an extended value's bits goes.
struct ExtendedBits {
    bool negative = false;
    std::uint16_t exponent = 0;     // biased by 16383; 0 for zero and subnormals, 0x7fff beyond
    std::uint64_t significand = 0;  // with its explicit integer bit
};

}  // namespace normq

// NORMQ_EXTENDED_HEADER is set by the build: extended_x87.h where the processor has the format
// (long double on x86 and x86-64), else extended_software.h. Each defines, in normq:
//   Extended, with + - * / and comparisons, exact conversions from the built-in integers and
//   from double, and static_cast to double (rounded to nearest) and to the integers (truncated);
//   FromParts (constexpr), ToBits and FromBits;
//   Abs, Ldexp, Frexp, Ilogb, Sqrt, Floor, Ceil, NextAfter, IsNan, IsInf, SignBit; and
//   std::numeric_limits<Extended>.
#include NORMQ_EXTENDED_HEADER

namespace normq {

// A plain function of one extended real, passed by address, with no context or state.
using RealFunction = Extended (*)(Extended);

// 0x1.8p-3_x, 0.25_x: exact constants on every processor (see extended_literal.h).
template <char... Cs>
constexpr Extended operator""_x() {
    // Both steps in constant expressions, so that no literal costs anything at run time.
    constexpr Extended value = FromParts(literal::Parse(literal::Text<Cs...>::value));
    return value;
}

}  // namespace normq
