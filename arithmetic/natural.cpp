#include "arithmetic/natural.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "arithmetic/limbs.h"

namespace normq::exact {
namespace {

using limbs::kLimbBits;

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    return (c | 0x20) - 'a' + 10;
}

// Below this many limbs in the shorter factor, the schoolbook product's single pass per limb beats
// Karatsuba's three half-size products and its additions: the usual crossover lies between 32 and
// 48 limbs, and the exact step's long products (600 to 1,300 limbs) gain about a tenth with 40;
// not tuned finer.
constexpr std::size_t kKaratsubaLimbs = 40;

// r[0..n+m) = a[0..n) x b[0..m), n >= m >= 1, r not overlapping either factor.
void MultiplyLimbs(limbs::Limb* r, const limbs::Limb* a, std::size_t n, const limbs::Limb* b,
                   std::size_t m) {
    if (m < kKaratsubaLimbs) {
        // One pass over the longer operand for each limb of the shorter: a series' term times a
        // square of two or three limbs is then a few long passes, not many short ones.
        std::fill(r, r + n + m, 0);
        for (std::size_t i = 0; i < m; ++i) {
            r[i + n] = limbs::AddProduct(r + i, a, n, b[i]);
        }
        return;
    }
    const std::size_t h = (n + 1) / 2;
    if (m <= h) {
        // Unbalanced: a in pieces of m limbs, each piece's product with b added in its place.
        std::fill(r, r + n + m, 0);
        std::vector<limbs::Limb> piece(2 * m);
        for (std::size_t offset = 0; offset < n; offset += m) {
            const std::size_t length = std::min(m, n - offset);
            if (length >= m) {
                MultiplyLimbs(piece.data(), a + offset, length, b, m);
            } else {
                MultiplyLimbs(piece.data(), b, m, a + offset, length);
            }
            limbs::Add(r + offset, n + m - offset, piece.data(), length + m);
        }
        return;
    }
    // a = a1 B^h + a0, b = b1 B^h + b0 (B = 2^64, h < m <= n): with z0 = a0 b0, z2 = a1 b1,
    // a b = z2 B^(2h) + ((a0 + a1)(b0 + b1) - z0 - z2) B^h + z0, the middle term being
    // a0 b1 + a1 b0 >= 0.
    std::vector<limbs::Limb> z0(2 * h);
    std::vector<limbs::Limb> z2(n + m - 2 * h);
    MultiplyLimbs(z0.data(), a, h, b, h);
    MultiplyLimbs(z2.data(), a + h, n - h, b + h, m - h);
    std::vector<limbs::Limb> sa(a, a + h);
    std::vector<limbs::Limb> sb(b, b + h);
    sa.push_back(0);
    sb.push_back(0);
    limbs::Add(sa.data(), h + 1, a + h, n - h);
    limbs::Add(sb.data(), h + 1, b + h, m - h);
    std::vector<limbs::Limb> z1(2 * h + 2);
    MultiplyLimbs(z1.data(), sa.data(), h + 1, sb.data(), h + 1);
    limbs::Subtract(z1.data(), z1.size(), z0.data(), z0.size());
    limbs::Subtract(z1.data(), z1.size(), z2.data(), z2.size());
    std::copy(z0.begin(), z0.end(), r);
    std::copy(z2.begin(), z2.end(), r + 2 * h);
    // The middle term is below a b / B^h, so its significant limbs fit above r's h-th.
    limbs::Add(r + h, n + m - h, z1.data(), limbs::Significant(z1.data(), z1.size()));
}

}  // namespace

Natural::Natural(std::uint64_t value) {
    if (value != 0) {
        m_limbs.push_back(value);
    }
}

Natural Natural::FromHex(std::string_view hex) {
    Natural n;
    for (std::size_t end = hex.size(); end > 0;) {
        const std::size_t begin = end >= 16 ? end - 16 : 0;
        std::uint64_t limb = 0;
        for (std::size_t i = begin; i < end; ++i) {
            limb = limb << 4 | static_cast<std::uint64_t>(HexValue(hex[i]));
        }
        n.m_limbs.push_back(limb);
        end = begin;
    }
    n.Trim();
    return n;
}

Natural Natural::FromLimbs(const std::uint64_t* limbs, std::size_t n) {
    Natural value;
    value.m_limbs.assign(limbs, limbs + n);
    value.Trim();
    return value;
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
    return hex.substr(hex.find_first_not_of('0'));
}

std::size_t Natural::BitLength() const {
    if (IsZero()) {
        return 0;
    }
    return static_cast<std::size_t>(limbs::TopBit(m_limbs.data(), m_limbs.size())) + 1;
}

double Natural::Log2() const {
    // The top two limbs carry more than double's 53 bits.
    const std::size_t n = m_limbs.size();
    double top = static_cast<double>(m_limbs[n - 1]);
    if (n >= 2) {
        top = top * 0x1p64 + static_cast<double>(m_limbs[n - 2]);
    }
    return std::log2(top) + static_cast<double>(n >= 2 ? (n - 2) * kLimbBits : 0);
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
    const limbs::Limb carry =
        limbs::Add(m_limbs.data(), m_limbs.size(), other.m_limbs.data(), other.m_limbs.size());
    if (carry != 0) {
        m_limbs.push_back(carry);
    }
    return *this;
}

Natural& Natural::operator-=(const Natural& other) {
    limbs::Subtract(m_limbs.data(), m_limbs.size(), other.m_limbs.data(), other.m_limbs.size());
    Trim();
    return *this;
}

Natural& Natural::MultiplySmall(std::uint64_t factor) { return MultiplyAdd(factor, 0); }

Natural& Natural::MultiplyAdd(std::uint64_t factor, std::uint64_t addend) {
    const limbs::Limb carry = limbs::MultiplySmall(m_limbs.data(), m_limbs.size(), factor, addend);
    if (carry != 0) {
        m_limbs.push_back(carry);
    }
    Trim();
    return *this;
}

Natural& Natural::AddShifted(const Natural& other, std::size_t bits) {
    if (other.IsZero()) {
        return *this;
    }
    Natural part = other;
    part.ShiftLeft(bits % kLimbBits);
    const std::size_t offset = bits / kLimbBits;
    if (m_limbs.size() < offset + part.m_limbs.size()) {
        m_limbs.resize(offset + part.m_limbs.size(), 0);
    }
    const limbs::Limb carry = limbs::Add(m_limbs.data() + offset, m_limbs.size() - offset,
                                         part.m_limbs.data(), part.m_limbs.size());
    if (carry != 0) {
        m_limbs.push_back(carry);
    }
    return *this;
}

Natural& Natural::AddMultiple(const Natural& other, std::uint64_t factor) {
    const std::size_t n = other.m_limbs.size();
    if (m_limbs.size() < n + 1) {
        m_limbs.resize(n + 1, 0);
    }
    const limbs::Limb carry = limbs::AddProduct(m_limbs.data(), other.m_limbs.data(), n, factor);
    const limbs::Limb top[] = {carry};
    if (limbs::Add(m_limbs.data() + n, m_limbs.size() - n, top, 1) != 0) {
        m_limbs.push_back(1);
    }
    Trim();
    return *this;
}

Natural& Natural::AddSmall(std::uint64_t addend) { return *this += Natural(addend); }

std::uint64_t Natural::DivideSmall(std::uint64_t divisor) {
    // One hardware divide prepares the divisor; past a few limbs, two products a limb are the
    // cheaper.
    const limbs::Limb remainder = m_limbs.size() <= 2
                                      ? limbs::DivideSmall(m_limbs.data(), m_limbs.size(), divisor)
                                      : limbs::DivideByReciprocal(m_limbs.data(), m_limbs.size(),
                                                                  limbs::MakeReciprocal(divisor));
    Trim();
    return remainder;
}

Natural& Natural::ShiftLeft(std::size_t bits) {
    if (IsZero()) {
        return *this;
    }
    const std::size_t whole = bits / kLimbBits;
    const unsigned shift = bits % kLimbBits;
    if (shift != 0) {
        const limbs::Limb carry = limbs::ShiftLeft(m_limbs.data(), m_limbs.size(), shift);
        if (carry != 0) {
            m_limbs.push_back(carry);
        }
    }
    m_limbs.insert(m_limbs.begin(), whole, 0);
    return *this;
}

bool Natural::ShiftRight(std::size_t bits) {
    const std::size_t whole = bits / kLimbBits;
    if (whole >= m_limbs.size()) {
        const bool lost = !IsZero();
        m_limbs.clear();
        return lost;
    }
    bool lost = std::any_of(m_limbs.begin(), m_limbs.begin() + static_cast<std::ptrdiff_t>(whole),
                            [](std::uint64_t limb) { return limb != 0; });
    m_limbs.erase(m_limbs.begin(), m_limbs.begin() + static_cast<std::ptrdiff_t>(whole));
    const unsigned shift = bits % kLimbBits;
    if (shift != 0) {
        lost = limbs::ShiftRight(m_limbs.data(), m_limbs.size(), shift) || lost;
    }
    Trim();
    return lost;
}

Natural operator*(const Natural& a, const Natural& b) {
    Natural product;
    if (a.IsZero() || b.IsZero()) {
        return product;
    }
    const std::vector<std::uint64_t>& shorter =
        a.m_limbs.size() <= b.m_limbs.size() ? a.m_limbs : b.m_limbs;
    const std::vector<std::uint64_t>& longer =
        a.m_limbs.size() <= b.m_limbs.size() ? b.m_limbs : a.m_limbs;
    product.m_limbs.resize(a.m_limbs.size() + b.m_limbs.size());
    MultiplyLimbs(product.m_limbs.data(), longer.data(), longer.size(), shorter.data(),
                  shorter.size());
    product.Trim();
    return product;
}

int Compare(const Natural& a, const Natural& b) {
    return limbs::Compare(a.m_limbs.data(), a.m_limbs.size(), b.m_limbs.data(), b.m_limbs.size());
}

void ShiftRight(Natural& value, std::size_t bits, Rounding rounding) {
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
