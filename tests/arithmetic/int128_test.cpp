// The portable 128-bit integers, compiled here whatever the build chose: against Python's integers
// (int128_cases.h) everywhere, and against the compiler's own __int128 where it has one.
#include "arithmetic/int128_portable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/arithmetic/int128_cases.h"

namespace normq::testing {
namespace {

// Formats both halves as 32 zero-padded hex digits, high half first, so that a failed comparison
// prints the whole value; 40 bytes hold the 32 digits and the null.
std::string Hex(UInt128 x) {
    char text[40];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(x.High()),
                  static_cast<unsigned long long>(x.Low()));
    return text;
}

// Maps an operation name from the case table onto the portable operators. The unary operations
// ignore `b`. Comparisons come back as 1 or 0.
UInt128 Apply(const std::string& op, UInt128 a, UInt128 b) {
    // Shift counts come from `b`'s low bits.
    const int n = static_cast<int>(b);
    if (op == "add") {
        return a + b;
    }
    if (op == "sub") {
        return a - b;
    }
    if (op == "mul") {
        return a * b;
    }
    if (op == "and") {
        return a & b;
    }
    if (op == "or") {
        return a | b;
    }
    if (op == "xor") {
        return a ^ b;
    }
    if (op == "not") {
        return ~a;
    }
    if (op == "neg") {
        return -a;
    }
    if (op == "shl") {
        return a << n;
    }
    if (op == "shr") {
        return a >> n;
    }
    if (op == "sar") {
        // The value is read as signed first, so that the shift copies the sign bit down.
        return UInt128(Int128(a) >> n);
    }
    if (op == "ult") {
        return a < b;
    }
    if (op == "slt") {
        return Int128(a) < Int128(b);
    }
    if (op == "mulfull") {
        // Only the low halves are used, and the product is kept whole: its high half is the carry
        // out of 64 bits.
        return int128_detail::MultiplyFull(a.Low(), b.Low());
    }
    if (op == "divwide") {
        std::uint64_t remainder = 0;
        const std::uint64_t quotient =
            int128_detail::DivideWide(a.High(), a.Low(), b.Low(), remainder);
        // Packs the two results into one value, remainder in the high half and quotient in the
        // low, so that one table row checks both.
        return UInt128::FromHalves(remainder, quotient);
    }
    // Marks the test failed but still returns, so the loop goes on through the remaining rows.
    ADD_FAILURE() << "unknown operation " << op;
    return 0;
}

TEST(PortableInt128, AgreesWithPythonIntegers) {
    for (const Int128Case& c : kInt128Cases) {
        const UInt128 a = UInt128::FromHalves(c.aHigh, c.aLow);
        const UInt128 b = UInt128::FromHalves(c.bHigh, c.bLow);
        // Compares hex strings rather than the values, so a mismatch shows every digit, followed
        // by the operation and its operands.
        EXPECT_EQ(Hex(Apply(c.op, a, b)), Hex(UInt128::FromHalves(c.resultHigh, c.resultLow)))
            << c.op << " " << Hex(a) << " " << Hex(b);
    }
}

// The conversions that have no row in the table: sign extension from the built-in integers, the
// low bits back, and a nonzero high half alone making true.
TEST(PortableInt128, ConvertsLikeTheBuiltInIntegers) {
    // An int of -1 sign-extends to all 128 bits, giving 32 f digits.
    EXPECT_EQ(Hex(UInt128(-1)), std::string(32, 'f'));
    // An int8_t of -2 widens to 31 f digits and a final e.
    EXPECT_EQ(Hex(UInt128(std::int8_t{-2})), std::string(31, 'f') + "e");
    EXPECT_EQ(Hex(UInt128(std::numeric_limits<std::uint64_t>::max())),
              std::string(16, '0') + std::string(16, 'f'));
    // The minimum int64 (0x8000000000000000) fills the high half with ones.
    EXPECT_EQ(Hex(UInt128(Int128(std::numeric_limits<std::int64_t>::min()))),
              std::string(16, 'f') + "8" + std::string(15, '0'));
    EXPECT_EQ(static_cast<std::int64_t>(Int128(-5) * 3), -15);
    // Narrowing keeps only the low 32 bits: 0x123456789 becomes 0x23456789.
    EXPECT_EQ(static_cast<std::uint32_t>(UInt128::FromHalves(1, 0x123456789)), 0x23456789u);
    EXPECT_TRUE(static_cast<bool>(UInt128::FromHalves(1, 0)));
    EXPECT_FALSE(static_cast<bool>(UInt128(0)));
    EXPECT_LT(Int128(-1), 0);
    EXPECT_GT(UInt128(-1), 0u);
    UInt128 x = std::numeric_limits<std::uint64_t>::max();
    // The post-increment returns the old value, then carries out of the full low half into the
    // high half, giving 2^64.
    EXPECT_EQ(Hex(x++), std::string(16, '0') + std::string(16, 'f'));
    EXPECT_EQ(Hex(x), "0000000000000001" + std::string(16, '0'));
    EXPECT_EQ(Hex(--x), std::string(16, '0') + std::string(16, 'f'));
    // Usable in constant expressions, as the compiler's own are.
    static_assert(static_cast<std::uint64_t>((UInt128(1) << 100) >> 98) == 4);
    // (2^64 - 1) * 2 = 2^65 - 2, whose high half is 1.
    static_assert(int128_detail::MultiplyFull(~std::uint64_t{0}, 2).High() == 1);
}

#ifdef NORMQ_TEST_NATIVE_INT128

// `__extension__` keeps pedantic builds from warning about the non-standard type.
__extension__ using Native = unsigned __int128;
__extension__ using NativeSigned = __int128;

UInt128 FromNative(Native x) {
    return UInt128::FromHalves(static_cast<std::uint64_t>(x >> 64), static_cast<std::uint64_t>(x));
}

// Every operator on a pair of operands, and on each with every shift count, against the
// compiler's own.
void ExpectSameAsNative(Native a, Native b) {
    const UInt128 x = FromNative(a);
    const UInt128 y = FromNative(b);
    // Signed views of the operands, used for the signed comparisons, the narrowing and the
    // arithmetic shift.
    const auto sa = static_cast<NativeSigned>(a);
    const auto sb = static_cast<NativeSigned>(b);
    const std::string where = Hex(x) + " " + Hex(y);
    ASSERT_EQ(Hex(x + y), Hex(FromNative(a + b))) << where;
    ASSERT_EQ(Hex(x - y), Hex(FromNative(a - b))) << where;
    ASSERT_EQ(Hex(x * y), Hex(FromNative(a * b))) << where;
    ASSERT_EQ(Hex(x & y), Hex(FromNative(a & b))) << where;
    ASSERT_EQ(Hex(x | y), Hex(FromNative(a | b))) << where;
    ASSERT_EQ(Hex(x ^ y), Hex(FromNative(a ^ b))) << where;
    ASSERT_EQ(Hex(-x), Hex(FromNative(-a))) << where;
    ASSERT_EQ(Hex(~x), Hex(FromNative(~a))) << where;
    ASSERT_EQ(x < y, a < b) << where;
    ASSERT_EQ(x == y, a == b) << where;
    ASSERT_EQ(x >= y, a >= b) << where;
    ASSERT_EQ(Int128(x) < Int128(y), sa < sb) << where;
    ASSERT_EQ(Int128(x) >= Int128(y), sa >= sb) << where;
    ASSERT_EQ(static_cast<std::int64_t>(Int128(x)), static_cast<std::int64_t>(sa)) << where;
    // The low half is widened before multiplying, so the native product is not cut to 64 bits.
    ASSERT_EQ(Hex(int128_detail::MultiplyFull(x.Low(), y.Low())),
              Hex(FromNative(static_cast<Native>(static_cast<std::uint64_t>(a)) *
                             static_cast<std::uint64_t>(b))))
        << where;
    // Setting the low bit makes the divisor odd, so it is never zero.
    const auto divisor = static_cast<std::uint64_t>(b) | 1;
    // Reducing the high half below the divisor makes the quotient fit in 64 bits. For example,
    // with divisor 3 a high half of 7 becomes 1.
    const std::uint64_t high = static_cast<std::uint64_t>(a >> 64) % divisor;
    std::uint64_t remainder = 0;
    const std::uint64_t quotient = int128_detail::DivideWide(high, x.Low(), divisor, remainder);
    const Native dividend = static_cast<Native>(high) << 64 | static_cast<std::uint64_t>(a);
    ASSERT_EQ(quotient, static_cast<std::uint64_t>(dividend / divisor)) << where;
    ASSERT_EQ(remainder, static_cast<std::uint64_t>(dividend % divisor)) << where;
    // Taking b modulo 128 keeps the shift count within 0..127, where the native shifts are
    // defined.
    const int n = static_cast<int>(b % 128);
    ASSERT_EQ(Hex(x << n), Hex(FromNative(a << n))) << where;
    ASSERT_EQ(Hex(x >> n), Hex(FromNative(a >> n))) << where;
    ASSERT_EQ(Hex(UInt128(Int128(x) >> n)), Hex(FromNative(static_cast<Native>(sa >> n)))) << where;
}

TEST(PortableInt128, AgreesWithTheNativeOnEdgeValues) {
    std::vector<Native> edges;
    // Bits at and around the 32-, 64- and 128-bit boundaries. Each power is tried with its
    // neighbours, its negation and its complement.
    for (const int bit : {0, 1, 31, 32, 63, 64, 65, 96, 126, 127}) {
        const Native power = static_cast<Native>(1) << bit;
        edges.insert(edges.end(), {power, power - 1, power + 1, -power, ~power});
    }
    edges.push_back(0);
    for (const Native a : edges) {
        for (const Native b : edges) {
            ExpectSameAsNative(a, b);
        }
        // Each edge value is also shifted by every count from 0 to 127.
        for (int n = 0; n < 128; ++n) {
            ExpectSameAsNative(a, n);
        }
    }
}

TEST(PortableInt128, AgreesWithTheNativeOnRandomOperands) {
    // A fixed seed makes every run draw the same operands.
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 300000; ++i) {
        // Operands of any width, so that short ones (carries into an empty half) come up too.
        auto draw = [&random] {
            const Native x = static_cast<Native>(random()) << 64 | random();
            // A random right shift of 0..127 gives operands of every width.
            return x >> (random() % 128);
        };
        ExpectSameAsNative(draw(), draw());
    }
}

#endif  // NORMQ_TEST_NATIVE_INT128

}  // namespace
}  // namespace normq::testing
