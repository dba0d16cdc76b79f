/*
 * Unsigned integers of any size are held as 64-bit limbs, least significant first, with zero as an
 * empty vector. Every operation that can leave high zero limbs ends in Trim, and BitLength and
 * Compare rely on the top limb being nonzero. Limb sums, products and quotients are formed in a
 * 128-bit type, so a carry, borrow or remainder is read from its high half. The free ShiftRight
 * and DivideSmall build on the members with a rounding choice: truncate, or add one when any
 * nonzero bits were dropped.
 */
#include "numeric/wide_natural.h"

#include <algorithm>

namespace normq::exact {
namespace {

using Wide = unsigned __int128;
constexpr int kLimbBits = 64;

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    // Expects a hex digit: OR with 0x20 turns 'A' to 'F' into 'a' to 'f', and '0' to '9' are
    // handled by the branch above.
    return (c | 0x20) - 'a' + 10;
}

}  // namespace

Natural::Natural(std::uint64_t value) {
    if (value != 0) {
        m_limbs.push_back(value);
    }
}

Natural Natural::FromHex(std::string_view hex) {
    Natural n;
    // Walks from the right in slices of up to 16 digits, one limb each, lowest limb first. With 17
    // digits, the last 16 make the low limb and the first digit alone makes the top limb.
    for (std::size_t end = hex.size(); end > 0;) {
        const std::size_t begin = end >= 16 ? end - 16 : 0;
        std::uint64_t limb = 0;
        for (std::size_t i = begin; i < end; ++i) {
            limb = limb << 4 | static_cast<std::uint64_t>(HexValue(hex[i]));
        }
        n.m_limbs.push_back(limb);
        end = begin;
    }
    // Leading zero digits can leave zero top limbs, which Trim removes; an empty text gives zero.
    n.Trim();
    return n;
}

std::string Natural::ToHex() const {
    if (IsZero()) {
        return "0";
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = m_limbs.size(); i-- > 0;) {
        for (int shift = kLimbBits - 4; shift >= 0; shift -= 4) {
            hex += kDigits[(m_limbs[i] >> shift) & 15];
        }
    }
    // Each limb prints all 16 of its digits, so the top limb may add leading zeros. The value is
    // nonzero here, so a nonzero digit exists and the cut is always found.
    return hex.substr(hex.find_first_not_of('0'));
}

std::size_t Natural::BitLength() const {
    if (IsZero()) {
        return 0;
    }
    // __builtin_clzll needs a nonzero argument, which Trim guarantees for the top limb. For limbs
    // {5, 1} this gives 64 + 1 = 65.
    return (m_limbs.size() - 1) * kLimbBits +
           static_cast<std::size_t>(kLimbBits - __builtin_clzll(m_limbs.back()));
}

void Natural::Trim() {
    while (!m_limbs.empty() && m_limbs.back() == 0) {
        m_limbs.pop_back();
    }
}

Natural& Natural::operator+=(const Natural& other) {
    if (m_limbs.size() < other.m_limbs.size()) {
        m_limbs.resize(other.m_limbs.size(), 0);
    }
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < m_limbs.size(); ++i) {
        // Once other's limbs are used up and no carry is left, the remaining limbs are already
        // final.
        if (i >= other.m_limbs.size() && carry == 0) {
            break;
        }
        const Wide sum = static_cast<Wide>(m_limbs[i]) +
                         (i < other.m_limbs.size() ? other.m_limbs[i] : 0) + carry;
        m_limbs[i] = static_cast<std::uint64_t>(sum);
        carry = static_cast<std::uint64_t>(sum >> kLimbBits);
    }
    if (carry != 0) {
        m_limbs.push_back(carry);
    }
    return *this;
}

Natural& Natural::operator-=(const Natural& other) {
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < m_limbs.size(); ++i) {
        if (i >= other.m_limbs.size() && borrow == 0) {
            break;
        }
        const std::uint64_t subtrahend = i < other.m_limbs.size() ? other.m_limbs[i] : 0;
        // A limb that goes below zero wraps the 128-bit difference, making its high half nonzero,
        // and that sets the borrow. The result is meaningful only when *this is at least other.
        const Wide difference = static_cast<Wide>(m_limbs[i]) - subtrahend - borrow;
        m_limbs[i] = static_cast<std::uint64_t>(difference);
        borrow = static_cast<std::uint64_t>(difference >> kLimbBits) != 0 ? 1 : 0;
    }
    Trim();
    return *this;
}

Natural& Natural::MultiplySmall(std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (std::uint64_t& limb : m_limbs) {
        const Wide product = static_cast<Wide>(limb) * factor + carry;
        limb = static_cast<std::uint64_t>(product);
        carry = static_cast<std::uint64_t>(product >> kLimbBits);
    }
    if (carry != 0) {
        m_limbs.push_back(carry);
    }
    // A factor of 0 leaves only zero limbs, which Trim clears.
    Trim();
    return *this;
}

Natural& Natural::AddSmall(std::uint64_t addend) { return *this += Natural(addend); }

std::uint64_t Natural::DivideSmall(std::uint64_t divisor) {
    Wide remainder = 0;
    for (std::size_t i = m_limbs.size(); i-- > 0;) {
        // The remainder is below the divisor, so remainder << 64 | limb fits in 128 bits and its
        // quotient fits in one limb.
        const Wide current = remainder << kLimbBits | m_limbs[i];
        m_limbs[i] = static_cast<std::uint64_t>(current / divisor);
        remainder = current % divisor;
    }
    Trim();
    return static_cast<std::uint64_t>(remainder);
}

Natural& Natural::ShiftLeft(std::size_t bits) {
    if (IsZero()) {
        return *this;
    }
    const std::size_t limbs = bits / kLimbBits;
    const unsigned shift = bits % kLimbBits;
    // Shifting a 64-bit limb by 64 is undefined, so a shift by whole limbs skips this loop and is
    // done entirely by the insert below.
    if (shift != 0) {
        std::uint64_t carry = 0;
        for (std::uint64_t& limb : m_limbs) {
            const std::uint64_t next = limb >> (kLimbBits - shift);
            limb = limb << shift | carry;
            carry = next;
        }
        if (carry != 0) {
            m_limbs.push_back(carry);
        }
    }
    // Zero limbs are inserted at the low end, which multiplies by 2^(64 x limbs).
    m_limbs.insert(m_limbs.begin(), limbs, 0);
    return *this;
}

bool Natural::ShiftRight(std::size_t bits) {
    const std::size_t limbs = bits / kLimbBits;
    if (limbs >= m_limbs.size()) {
        const bool lost = !IsZero();
        m_limbs.clear();
        return lost;
    }
    // With bits = 70, one limb is dropped and then 6 bits. The result is true when the dropped
    // limb or the low 6 bits of the next limb held anything nonzero.
    bool lost = std::any_of(m_limbs.begin(), m_limbs.begin() + static_cast<std::ptrdiff_t>(limbs),
                            [](std::uint64_t limb) { return limb != 0; });
    m_limbs.erase(m_limbs.begin(), m_limbs.begin() + static_cast<std::ptrdiff_t>(limbs));
    const unsigned shift = bits % kLimbBits;
    if (shift != 0) {
        lost = lost || (m_limbs[0] & ((std::uint64_t{1} << shift) - 1)) != 0;
        for (std::size_t i = 0; i < m_limbs.size(); ++i) {
            const std::uint64_t high = i + 1 < m_limbs.size() ? m_limbs[i + 1] : 0;
            m_limbs[i] = m_limbs[i] >> shift | high << (kLimbBits - shift);
        }
    }
    Trim();
    return lost;
}

Natural operator*(const Natural& a, const Natural& b) {
    Natural product;
    if (a.IsZero() || b.IsZero()) {
        return product;
    }
    product.m_limbs.assign(a.m_limbs.size() + b.m_limbs.size(), 0);
    for (std::size_t i = 0; i < a.m_limbs.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.m_limbs.size(); ++j) {
            const Wide sum =
                static_cast<Wide>(a.m_limbs[i]) * b.m_limbs[j] + product.m_limbs[i + j] + carry;
            product.m_limbs[i + j] = static_cast<std::uint64_t>(sum);
            carry = static_cast<std::uint64_t>(sum >> kLimbBits);
        }
        // Row i is the first to reach this slot, so it is still zero and can be assigned; later
        // rows add into it.
        product.m_limbs[i + b.m_limbs.size()] = carry;
    }
    product.Trim();
    return product;
}

int Compare(const Natural& a, const Natural& b) {
    // Trimmed values compare by limb count first, then from the top limb down.
    if (a.m_limbs.size() != b.m_limbs.size()) {
        return a.m_limbs.size() < b.m_limbs.size() ? -1 : 1;
    }
    for (std::size_t i = a.m_limbs.size(); i-- > 0;) {
        if (a.m_limbs[i] != b.m_limbs[i]) {
            return a.m_limbs[i] < b.m_limbs[i] ? -1 : 1;
        }
    }
    return 0;
}

void ShiftRight(Natural& value, std::size_t bits, Rounding rounding) {
    // Only a shift that dropped nonzero bits rounds up, so exact values stay unchanged.
    if (value.ShiftRight(bits) && rounding == Rounding::kUp) {
        value.AddSmall(1);
    }
}

void DivideSmall(Natural& value, std::uint64_t divisor, Rounding rounding) {
    if (value.DivideSmall(divisor) != 0 && rounding == Rounding::kUp) {
        value.AddSmall(1);
    }
}

}  // namespace normq::exact
