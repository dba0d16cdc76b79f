// Unsigned integers of any size, and the directed roundings that make intervals of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace normq::exact {

// A natural number in 64-bit limbs, least significant first, with no zero limb on top (zero has
// none). On the loops of limbs.h, schoolbook but for Karatsuba's long products: it serves paths
// that run practically never.
class Natural {
public:
    Natural() = default;
    explicit Natural(std::uint64_t value);

    // Hexadecimal digits, most significant first (for the tests' tables).
    static Natural FromHex(std::string_view hex);
    std::string ToHex() const;
    // The natural whose limbs, least significant first, are limbs[0..n) (a generated table's).
    static Natural FromLimbs(const std::uint64_t* limbs, std::size_t n);

    bool IsZero() const { return m_limbs.empty(); }
    std::size_t BitLength() const;
    // log2 of the value (> 0) to about double's precision: for estimates, never for bounds.
    double Log2() const;

    Natural& operator+=(const Natural& other);
    // Requires *this >= other.
    Natural& operator-=(const Natural& other);
    Natural& MultiplySmall(std::uint64_t factor);
    // *this x factor + addend, in one pass.
    Natural& MultiplyAdd(std::uint64_t factor, std::uint64_t addend);
    Natural& AddSmall(std::uint64_t addend);
    // *this += other x factor, in one pass.
    Natural& AddMultiple(const Natural& other, std::uint64_t factor);
    // *this += other x 2^bits, without forming the shifted copy.
    Natural& AddShifted(const Natural& other, std::size_t bits);
    // The quotient in place; returns the remainder. `divisor` > 0.
    std::uint64_t DivideSmall(std::uint64_t divisor);
    Natural& ShiftLeft(std::size_t bits);
    // Returns whether a nonzero bit was shifted out.
    bool ShiftRight(std::size_t bits);

    friend Natural operator*(const Natural& a, const Natural& b);
    friend int Compare(const Natural& a, const Natural& b);  // -1, 0 or +1

private:
    void Trim();

    std::vector<std::uint64_t> m_limbs;
};

// Which way a division that leaves a remainder goes: down for a lower bound, up for an upper.
enum class Rounding : unsigned char { kDown, kUp };

// value / 2^bits, rounded as `rounding` says.
void ShiftRight(Natural& value, std::size_t bits, Rounding rounding);
// value / divisor, rounded as `rounding` says.
void DivideSmall(Natural& value, std::uint64_t divisor, Rounding rounding);

// A positive real known to lie in [lo, hi]: both in units of 2^-F for the F of the computation.
struct Interval {
    Natural lo;
    Natural hi;
};

}  // namespace normq::exact
