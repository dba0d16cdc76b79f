// SoftExtended against x87's own results, read from tests/data/soft_extended_cases.tsv (made by
// tests/reference/make_soft_extended_cases.cpp on x87 hardware): every operation, bit for bit.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "arithmetic/extended.h"
#include "arithmetic/soft_extended.h"

namespace normq {
namespace {

// One tab-separated row: operation, operands a and b, expected result r and a second result s
// (frexp's exponent); line is counted from 1 for failure messages.
struct Case {
    int line = 0;
    std::string op, a, b, r, s;
};

std::vector<Case> ReadCases() {
    std::ifstream in(NORMQ_SOFT_EXTENDED_CASES);
    std::vector<Case> cases;
    std::string text;
    // An input file that could not be opened gives no rows at all; only the count check in
    // Arithmetic reports that.
    for (int line = 1; std::getline(in, text); ++line) {
        std::istringstream fields(text);
        Case c;
        c.line = line;
        // Fields that a short row lacks stay empty, because getline on an exhausted stream leaves
        // the string untouched.
        std::getline(fields, c.op, '\t');
        std::getline(fields, c.a, '\t');
        std::getline(fields, c.b, '\t');
        std::getline(fields, c.r, '\t');
        std::getline(fields, c.s, '\t');
        cases.push_back(c);
    }
    return cases;
}

// A field is "eeee:ssssssssssssssss": bit 15 of the first four hex digits is the sign, their low
// 15 bits the exponent, and the significand starts after the separator at index 4; "c000:…" gives
// top 0xc000, so negative and exponent 0x4000.
SoftExtended Parse(const std::string& field) {
    const std::uint16_t top =
        static_cast<std::uint16_t>(std::stoul(field.substr(0, 4), nullptr, 16));
    const std::uint64_t significand = std::stoull(field.substr(5), nullptr, 16);
    return SoftExtended::FromBitsRaw((top & 0x8000) != 0, top & 0x7fff, significand);
}

// The inverse of Parse, with zero-padded lower-case digits, so results compare as exact strings
// with the table's.
std::string Format(SoftExtended x) {
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016llx",
                  static_cast<unsigned>(x.exponent() | (x.negative() ? 0x8000 : 0)),
                  static_cast<unsigned long long>(x.significand()));
    return text;
}

// Zero-pads to the given width: 16 digits for a double's bits, 8 for a float's.
std::string Hex(std::uint64_t bits, int digits) {
    char text[20];
    std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(bits));
    return text;
}

// NaNs included: x87's choice of NaN, its sign and payload are part of the result.
void ExpectBits(const std::string& expected, SoftExtended actual, const Case& c) {
    // Comparing text rather than values lets NaN results be checked, since NaNs never compare
    // equal as values, and a mismatch prints both forms.
    EXPECT_EQ(expected, Format(actual))
        << "line " << c.line << ": " << c.op << " " << c.a << " " << c.b;
}

class SoftExtendedCases : public ::testing::Test {
protected:
    // The table is read once for every test of the fixture; cases_ stays valid only between this
    // and TearDownTestSuite.
    static void SetUpTestSuite() { cases_ = new std::vector<Case>(ReadCases()); }
    static void TearDownTestSuite() { delete cases_; }

    // Calls check on every case of the operations named.
    template <typename Check>
    static int Each(std::initializer_list<const char*> ops, Check check) {
        int count = 0;
        for (const Case& c : *cases_) {
            for (const char* op : ops) {
                if (c.op == op) {
                    check(c);
                    ++count;
                }
            }
        }
        return count;
    }

    static std::vector<Case>* cases_;
};

std::vector<Case>* SoftExtendedCases::cases_ = nullptr;

TEST_F(SoftExtendedCases, Arithmetic) {
    const int count = Each({"add", "sub", "mul", "div"}, [](const Case& c) {
        const SoftExtended a = Parse(c.a), b = Parse(c.b);
        // Only the four names reach this lambda, so any operation other than add, sub or mul is
        // division.
        const SoftExtended r = c.op == "add"   ? a + b
                               : c.op == "sub" ? a - b
                               : c.op == "mul" ? a * b
                                               : a / b;
        ExpectBits(c.r, r, c);
        // The compound forms are the same operations.
        SoftExtended compound = a;
        // The conditional is used as a statement; its value is discarded and only the assignment
        // to compound matters.
        c.op == "add"   ? compound += b
        : c.op == "sub" ? compound -= b
        : c.op == "mul" ? compound *= b
                        : compound /= b;
        ExpectBits(c.r, compound, c);
    });
    // This is the one place that reports an unread table: with no rows every Each loop simply runs
    // zero times.
    EXPECT_GT(count, 0) << "no cases read from " << NORMQ_SOFT_EXTENDED_CASES;
}

TEST_F(SoftExtendedCases, UnaryFunctions) {
    Each({"sqrt", "floor", "ceil"}, [](const Case& c) {
        const SoftExtended a = Parse(c.a);
        ExpectBits(c.r, c.op == "sqrt" ? Sqrt(a) : c.op == "floor" ? Floor(a) : Ceil(a), c);
    });
    Each({"frexp"}, [](const Case& c) {
        // Starts at an unlikely value so that a Frexp which never writes e fails the comparison
        // with c.s.
        int e = -12345;
        ExpectBits(c.r, Frexp(Parse(c.a), &e), c);
        EXPECT_EQ(std::stoi(c.s), e) << "line " << c.line;
    });
    Each({"ilogb"}, [](const Case& c) {
        // The table names the two special results, because FP_ILOGB0 and FP_ILOGBNAN vary between
        // C libraries.
        const int expected = c.r == "ILOGB0"     ? FP_ILOGB0
                             : c.r == "ILOGBNAN" ? FP_ILOGBNAN
                                                 : std::stoi(c.r);
        EXPECT_EQ(expected, Ilogb(Parse(c.a))) << "line " << c.line;
    });
    Each({"ldexp"}, [](const Case& c) { ExpectBits(c.r, Ldexp(Parse(c.a), std::stoi(c.b)), c); });
    Each({"nextafter"},
         [](const Case& c) { ExpectBits(c.r, NextAfter(Parse(c.a), Parse(c.b)), c); });
}

TEST_F(SoftExtendedCases, Conversions) {
    Each({"todouble"}, [](const Case& c) {
        // Compared as raw bits, so the sign of a zero and a NaN's payload count as part of the
        // result.
        const double d = static_cast<double>(Parse(c.a));
        std::uint64_t bits = 0;
        std::memcpy(&bits, &d, 8);
        EXPECT_EQ(c.r, Hex(bits, 16)) << "line " << c.line;
    });
    Each({"tofloat"}, [](const Case& c) {
        const float f = static_cast<float>(Parse(c.a));
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, 4);
        EXPECT_EQ(c.r, Hex(bits, 8)) << "line " << c.line;
    });
    Each({"fromdouble"}, [](const Case& c) {
        // The operand is the double's bit pattern, copied with memcpy to reinterpret it.
        const std::uint64_t bits = std::stoull(c.a, nullptr, 16);
        double d = 0;
        std::memcpy(&d, &bits, 8);
        ExpectBits(c.r, SoftExtended(d), c);
    });
    Each({"fromfloat"}, [](const Case& c) {
        const std::uint32_t bits = static_cast<std::uint32_t>(std::stoul(c.a, nullptr, 16));
        float f = 0;
        std::memcpy(&f, &bits, 4);
        ExpectBits(c.r, SoftExtended(f), c);
    });
    Each({"fromint64"}, [](const Case& c) { ExpectBits(c.r, SoftExtended(std::stoll(c.a)), c); });
    Each({"fromuint64"}, [](const Case& c) { ExpectBits(c.r, SoftExtended(std::stoull(c.a)), c); });
    Each({"toint64"}, [](const Case& c) {
        EXPECT_EQ(std::stoll(c.r), static_cast<std::int64_t>(Parse(c.a))) << "line " << c.line;
    });
    Each({"touint64"}, [](const Case& c) {
        EXPECT_EQ(std::stoull(c.r), static_cast<std::uint64_t>(Parse(c.a))) << "line " << c.line;
    });
}

TEST_F(SoftExtendedCases, Comparisons) {
    Each({"cmp"}, [](const Case& c) {
        const SoftExtended a = Parse(c.a), b = Parse(c.b);
        std::string flags;
        // Flags in the order ==, !=, <, <=, >, >=; an operand that is a NaN is unordered, so the
        // expected text is "010000".
        for (bool f : {a == b, a != b, a<b, a <= b, a> b, a >= b}) {
            flags += f ? '1' : '0';
        }
        EXPECT_EQ(c.r, flags) << "line " << c.line;
    });
}

// What the table cannot hold: values made at compile time, and the limits.
TEST(SoftExtended, ConstantsAndLimits) {
    // Through FromParts, as the _x literals are where SoftExtended is the program's Extended.
    constexpr SoftExtended least = SoftExtended::FromParts(literal::Parse("0x1p-16445"));
    // Evaluated at compile time; the static_asserts below check constant-evaluated arithmetic.
    constexpr SoftExtended sum = least * 3 + SoftExtended(1) / 4;
    static_assert(least == std::numeric_limits<SoftExtended>::denorm_min(), "");
    // Three times the least subnormal is far below half a unit in the last place of 1/4, so round
    // to nearest leaves the sum exactly 1/4.
    static_assert(sum == SoftExtended::FromParts({false, -2, 1}), "");
    // An exact square, so the constant-evaluated root must come out exactly 12.
    static_assert(Sqrt(SoftExtended(144)) == 12, "");
    using L = std::numeric_limits<SoftExtended>;
    // Halving and dividing by a power of two lose no bits, so max's all-ones significand comes
    // through unchanged and only the exponent drops to just below 1.
    EXPECT_EQ("3ffe:ffffffffffffffff",
              Format(L::max() / 2 / SoftExtended::FromParts({false, 16383, 1})));
    EXPECT_EQ("0001:8000000000000000", Format(L::min()));
    // With a 64-bit significand that holds the integer bit, epsilon is 2^-63: biased exponent
    // 0x3fff - 63 = 0x3fc0, with the sign bit set for the negation.
    EXPECT_EQ("bfc0:8000000000000000", Format(-L::epsilon()));
    // Quiet and signaling NaNs differ in bit 62 of the significand, set only in the quiet one;
    // infinity has only the integer bit.
    EXPECT_EQ("7fff:c000000000000000", Format(L::quiet_NaN()));
    EXPECT_EQ("7fff:a000000000000000", Format(L::signaling_NaN()));
    EXPECT_EQ("7fff:8000000000000000", Format(L::infinity()));
    EXPECT_EQ(L::lowest(), -L::max());
    // 1 + epsilon must be the very next representable value above 1.
    EXPECT_EQ(1 + L::epsilon(), NextAfter(SoftExtended(1), 2));
}

}  // namespace
}  // namespace normq
