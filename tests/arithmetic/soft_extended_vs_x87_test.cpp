// SoftExtended against the processor's x87 long double, live, on random operands of every class:
// built only where the build's Extended is x87's own.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "arithmetic/extended.h"
#include "arithmetic/soft_extended.h"

namespace normq {
namespace {

static_assert(std::is_same<Extended, long double>::value, "needs x87's long double as Extended");

// The same 80 bits as both types.
struct Operand {
    SoftExtended soft;
    long double hard;
};

Operand FromFields(bool negative, std::uint16_t exponent, std::uint64_t significand) {
    const ExtendedBits bits{negative, exponent, significand};
    return {SoftExtended::FromBits(bits), FromBits(bits)};
}

// Operands drawn by class: zeros, subnormals, normals near 1, anywhere, near the ends of the range
// and near each other's exponents, infinities, NaNs; significands often with long runs of ones or
// zeros, where carries and ties arise.
class Generator {
public:
    Operand Next(int nearExponent) {
        const bool negative = (random_() & 1) != 0;
        const std::uint64_t top = std::uint64_t{1} << 63;
        std::uint64_t m = Significand();
        switch (random_() % 16) {
            case 0:
                return FromFields(negative, 0, 0);
            case 1:
                return FromFields(negative, 0, m >> (1 + random_() % 63));
            case 2:
                return FromFields(negative, 0x7fff, top);
            case 3:  // NaNs, quiet or signaling
                m = (m | top) & ~(std::uint64_t{1} << 62);
                m |= (random_() & 1) ? std::uint64_t{1} << 62 : 1;
                return FromFields(negative, 0x7fff, m);
            case 4:
                return FromFields(negative, static_cast<std::uint16_t>(1 + random_() % 80),
                                  m | top);
            case 5:
                return FromFields(negative, static_cast<std::uint16_t>(0x7ffe - random_() % 80),
                                  m | top);
            case 6:
                return FromFields(negative, static_cast<std::uint16_t>(1 + random_() % 0x7ffe),
                                  m | top);
            default: {
                // Near the other operand's exponent, so that sums cancel and round.
                const int e = nearExponent + static_cast<int>(random_() % 140) - 70;
                return FromFields(negative,
                                  static_cast<std::uint16_t>(e < 1        ? 1
                                                             : e > 0x7ffe ? 0x7ffe
                                                                          : e),
                                  m | top);
            }
        }
    }
    std::uint64_t Raw() { return random_(); }

private:
    std::uint64_t Significand() {
        std::uint64_t m = random_();
        switch (random_() % 4) {
            case 0:
                return m | (~std::uint64_t{0} >> (random_() % 64));  // a run of ones
            case 1:
                return m & (~std::uint64_t{0} << (random_() % 64));  // a run of zeros
            default:
                return m;
        }
    }
    std::mt19937_64 random_{0x5eed};
};

std::string Text(const ExtendedBits& b) {
    char text[40];
    std::snprintf(text, sizeof text, "%c%04x:%016llx", b.negative ? '-' : '+', b.exponent,
                  static_cast<unsigned long long>(b.significand));
    return text;
}

bool Same(SoftExtended soft, long double hard) {
    const ExtendedBits s = ToBits(soft), h = ToBits(hard);
    return s.negative == h.negative && s.exponent == h.exponent && s.significand == h.significand;
}

#define EXPECT_SAME(softResult, hardResult, what, a, b)                                    \
    do {                                                                                   \
        const SoftExtended s_ = (softResult);                                              \
        const long double h_ = (hardResult);                                               \
        if (!Same(s_, h_)) {                                                               \
            ADD_FAILURE() << (what) << " " << Text(ToBits((a).soft)) << " "                \
                          << Text(ToBits((b).soft)) << ": " << Text(ToBits(s_)) << " for " \
                          << Text(ToBits(h_));                                             \
            ++failures;                                                                    \
        }                                                                                  \
    } while (false)

TEST(SoftExtendedVsX87, EveryOperationOnRandomOperands) {
    Generator generator;
    int failures = 0;
    constexpr int kRounds = 60000;  // each some ten operations: over half a million in all
    for (int i = 0; i < kRounds && failures < 20; ++i) {
        const Operand a = generator.Next(0x3fff);
        const Operand b = generator.Next(ToBits(a.soft).exponent);
        volatile long double x = a.hard, y = b.hard;
        EXPECT_SAME(a.soft + b.soft, x + y, "add", a, b);
        EXPECT_SAME(a.soft - b.soft, x - y, "sub", a, b);
        EXPECT_SAME(a.soft * b.soft, x * y, "mul", a, b);
        EXPECT_SAME(a.soft / b.soft, x / y, "div", a, b);
        EXPECT_SAME(Sqrt(a.soft), std::sqrt(x), "sqrt", a, b);
        EXPECT_SAME(Floor(a.soft), std::floor(x), "floor", a, b);
        EXPECT_SAME(Ceil(a.soft), std::ceil(x), "ceil", a, b);
        // nextafter and frexp against the x87 form's own, and against the C library's where it is
        // right everywhere: MinGW's steps from -0 with the wrong sign and passes signaling NaNs.
        EXPECT_SAME(NextAfter(a.soft, b.soft),
                    NextAfter(static_cast<long double>(x), static_cast<long double>(y)),
                    "nextafter", a, b);
        if (!std::isnan(x) && !std::isnan(y) && x != 0) {
            EXPECT_SAME(NextAfter(a.soft, b.soft), std::nextafter(x, y), "C nextafter", a, b);
        }
        const int n = static_cast<int>(generator.Raw() % 40000) - 20000;
        // The hardware's own products by exact powers of two (the x87 form's Ldexp), and the C
        // library's ldexpl where it is no NaN: MinGW's mishandles signaling ones.
        EXPECT_SAME(Ldexp(a.soft, n), Ldexp(static_cast<long double>(x), n),
                    "ldexp " + std::to_string(n), a, b);
        if (!std::isnan(x)) {
            EXPECT_SAME(Ldexp(a.soft, n), std::ldexp(x, n), "C ldexp " + std::to_string(n), a, b);
        }
        int es = 0, eh = 0;
        EXPECT_SAME(Frexp(a.soft, &es), Frexp(static_cast<long double>(x), &eh), "frexp", a, b);
        EXPECT_EQ(es, eh);
        if (!std::isnan(x)) {
            EXPECT_SAME(Frexp(a.soft, &es), std::frexp(x, &eh), "C frexp", a, b);
            EXPECT_EQ(es, eh);
        }
        EXPECT_EQ(Ilogb(a.soft), std::ilogb(x)) << Text(ToBits(a.soft));
        const bool flags[] = {a.soft == b.soft, a.soft != b.soft,
                              a.soft<b.soft, a.soft <= b.soft, a.soft> b.soft, a.soft >= b.soft};
        const bool expected[] = {x == y, x != y, x<y, x <= y, x> y, x >= y};
        EXPECT_EQ(0, std::memcmp(flags, expected, sizeof flags))
            << Text(ToBits(a.soft)) << " " << Text(ToBits(b.soft));
        // Narrowing, and back from a double or float of any bits.
        const double ds = static_cast<double>(a.soft), dh = static_cast<double>(x);
        const float fs = static_cast<float>(a.soft), fh = static_cast<float>(x);
        std::uint64_t dsBits = 0, dhBits = 0;
        std::uint32_t fsBits = 0, fhBits = 0;
        std::memcpy(&dsBits, &ds, 8);
        std::memcpy(&dhBits, &dh, 8);
        std::memcpy(&fsBits, &fs, 4);
        std::memcpy(&fhBits, &fh, 4);
        EXPECT_EQ(dsBits, dhBits) << Text(ToBits(a.soft));
        EXPECT_EQ(fsBits, fhBits) << Text(ToBits(a.soft));
        const std::uint64_t raw = generator.Raw();
        double d;
        float f;
        std::memcpy(&d, &raw, 8);
        std::memcpy(&f, &raw, 4);
        volatile double vd = d;
        volatile float vf = f;
        EXPECT_SAME(SoftExtended(d), static_cast<long double>(vd), "from double", a, b);
        EXPECT_SAME(SoftExtended(f), static_cast<long double>(vf), "from float", a, b);
        // Integers both ways, within the integers' range.
        const std::int64_t k = static_cast<std::int64_t>(raw) >> (raw % 64);
        volatile std::int64_t vk = k;
        EXPECT_SAME(SoftExtended(k), static_cast<long double>(vk), "from int64", a, b);
        if (std::fabs(x) < 0x1p63L) {
            EXPECT_EQ(static_cast<std::int64_t>(a.soft), static_cast<std::int64_t>(x));
        }
        if (x > -1 && x < 0x1p64L) {
            EXPECT_EQ(static_cast<std::uint64_t>(a.soft), static_cast<std::uint64_t>(x));
        }
    }
}

}  // namespace
}  // namespace normq
