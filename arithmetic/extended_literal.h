// Extended constants written exactly: 0x...p..._x (or an exact decimal such as 0.25_x) is read by
// the program, not by the compiler, whose long double differs from one processor to another.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace normq {

// significand x 2^exponent, with the sign apart.
struct ExtendedParts {
    bool negative = false;
    int exponent = 0;
    std::uint64_t significand = 0;
};

namespace literal {

constexpr int DigitValue(char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}

constexpr int BitLength(std::uint64_t m) {
    int n = 0;
    for (; m != 0; m >>= 1) {
        ++n;
    }
    return n;
}

// A literal that the format cannot hold exactly stops the build: a throw is no constant
// expression.
constexpr ExtendedParts Checked(ExtendedParts parts) {
    if (parts.significand == 0) {
        return parts;
    }
    while ((parts.significand & 1) == 0) {
        parts.significand >>= 1;
        ++parts.exponent;
    }
    if (parts.exponent < -16445 || parts.exponent + BitLength(parts.significand) - 1 > 16383) {
        throw std::logic_error("extended literal out of range");
    }
    return parts;
}

// 0xH[.H]p[+-]D: every hexadecimal digit kept, so at most 64 significant bits.
// D[.D][e[+-]D]: D x 10^E, which must be a dyadic rational of at most 64 significant bits.
constexpr ExtendedParts Parse(const char* s) {
    const bool hex = s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
    const std::uint64_t base = hex ? 16 : 10;
    int i = hex ? 2 : 0;
    int scale = 0;  // digits after the point
    bool point = false;
    // The digits as high x 2^64 + low, so that zeros below 64 significant bits still fit.
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    for (;; ++i) {
        if (s[i] == '.') {
            point = true;
            continue;
        }
        const int d = DigitValue(s[i]);
        if (d < 0 || static_cast<std::uint64_t>(d) >= base) {
            break;
        }
        if (hex) {
            if (high >> 60 != 0) {
                throw std::logic_error("extended literal too long");
            }
            high = high << 4 | low >> 60;
            low = low << 4 | static_cast<std::uint64_t>(d);
        } else {
            if (low > (UINT64_MAX - static_cast<std::uint64_t>(d)) / base) {
                throw std::logic_error("extended literal wider than 64 bits");
            }
            low = low * base + static_cast<std::uint64_t>(d);
        }
        scale += point ? 1 : 0;
    }
    int shift = 0;
    while (high != 0 && (low & 1) == 0) {
        low = low >> 1 | high << 63;
        high >>= 1;
        ++shift;
    }
    if (high != 0) {
        throw std::logic_error("extended literal wider than 64 bits");
    }
    std::uint64_t m = low;
    int exponent = 0;
    if (s[i] == 'p' || s[i] == 'P' || s[i] == 'e' || s[i] == 'E') {
        ++i;
        const bool minus = s[i] == '-';
        i += (s[i] == '-' || s[i] == '+') ? 1 : 0;
        for (; s[i] >= '0' && s[i] <= '9'; ++i) {
            exponent = exponent * 10 + (s[i] - '0');
        }
        exponent = minus ? -exponent : exponent;
    }
    if (s[i] != '\0') {
        throw std::logic_error("malformed extended literal");
    }
    if (hex) {
        return Checked({false, exponent - 4 * scale + shift, m});
    }
    int power = exponent - scale;
    for (; power > 0; --power) {
        if (m > UINT64_MAX / 10) {
            throw std::logic_error("extended literal wider than 64 bits");
        }
        m *= 10;
    }
    int twos = 0;
    for (; power < 0; ++power) {
        if (m % 5 != 0) {
            throw std::logic_error("decimal extended literal not exact in binary");
        }
        m /= 5;
        --twos;
    }
    return Checked({false, twos, m});
}

template <char... Cs>
struct Text {
    static constexpr char value[] = {Cs..., '\0'};
};

}  // namespace literal
}  // namespace normq
