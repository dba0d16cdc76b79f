// Writes tests/data/soft_extended_cases.tsv: operations on x87 extended values with the bits the
// hardware gives, for SoftExtended's table test on every processor. Needs x86 or x86-64, where
// long double is x87's 80-bit format at 64-bit precision, rounded to nearest. Run from the root:
//   g++ -std=c++17 -O1 tests/reference/make_soft_extended_cases.cpp -o /tmp/make_cases &&
//   /tmp/make_cases > tests/data/soft_extended_cases.tsv
// A row: operation, two operands, two results, each as below or "-" when unused.
//   extended: SEEEE:MMMMMMMMMMMMMMMM (sign and biased exponent, significand with its integer bit)
//   double and float: their bits in hexadecimal; integers in decimal
//   ilogb's 0 and NaN results: ILOGB0 and ILOGBNAN, whose values differ by C library
//   comparisons: six flags for == != < <= > >=
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

// x87 extended has a 64-bit significand, so this refuses to build where long double is anything
// else, such as a 53-bit double; the rounding mode and precision control cannot be checked here.
static_assert(std::numeric_limits<long double>::digits == 64, "needs x87's long double");

namespace {

using u64 = std::uint64_t;

// Builds a value from its fields in the x86 little-endian layout: the significand, with its
// explicit integer bit, in the first 8 bytes, then the sign and 15-bit exponent in the next 2,
// with padding left zero. Make(false, 0x3fff, top) is 1.0, and exponent 0 with the integer bit
// clear is a subnormal. The exponent must stay below 0x8000 or it spills into the sign.
long double Make(bool negative, unsigned exponent, u64 significand) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &significand, 8);
    const std::uint16_t top = static_cast<std::uint16_t>(exponent | (negative ? 0x8000 : 0));
    std::memcpy(bytes + 8, &top, 2);
    long double x;
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

// Reads the same 10 bytes back the way Make writes them, so padding bytes never reach the file;
// 1.0 prints as 3fff:8000000000000000.
std::string Bits(long double x) {
    unsigned char bytes[sizeof x];
    std::memcpy(bytes, &x, sizeof x);
    u64 significand;
    std::uint16_t top;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&top, bytes + 8, 2);
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016" PRIx64, top, significand);
    return text;
}

// Sixteen hex digits, zero-padded, so every double takes the same width.
std::string DoubleBits(double x) {
    u64 bits;
    std::memcpy(&bits, &x, 8);
    char text[20];
    std::snprintf(text, sizeof text, "%016" PRIx64, bits);
    return text;
}

std::string FloatBits(float x) {
    std::uint32_t bits;
    std::memcpy(&bits, &x, 4);
    char text[12];
    std::snprintf(text, sizeof text, "%08" PRIx32, bits);
    return text;
}

// Tab-separated; s is the second result, used only by frexp's exponent, and is "-" otherwise.
void Row(const char* op, const std::string& a, const std::string& b, const std::string& r,
         const std::string& s = "-") {
    std::printf("%s\t%s\t%s\t%s\t%s\n", op, a.c_str(), b.c_str(), r.c_str(), s.c_str());
}

// Each operation through volatile operands, so that the compiler folds nothing at its own
// precision.
void Binary(long double a, long double b) {
    volatile long double x = a, y = b;
    Row("add", Bits(a), Bits(b), Bits(x + y));
    Row("sub", Bits(a), Bits(b), Bits(x - y));
    Row("mul", Bits(a), Bits(b), Bits(x * y));
    // The class loop includes zeros as divisors, so the hardware's results for division by zero
    // land in the file too.
    Row("div", Bits(a), Bits(b), Bits(x / y));
}

void Narrowing(long double a) {
    volatile long double x = a;
    Row("todouble", Bits(a), "-", DoubleBits(static_cast<double>(x)));
    Row("tofloat", Bits(a), "-", FloatBits(static_cast<float>(x)));
}

void Unary(long double a) {
    volatile long double x = a;
    Row("sqrt", Bits(a), "-", Bits(std::sqrt(x)));
    Row("floor", Bits(a), "-", Bits(std::floor(x)));
    Row("ceil", Bits(a), "-", Bits(std::ceil(x)));
    int e = 0;
    const long double m = std::frexp(x, &e);
    Row("frexp", Bits(a), "-", Bits(m), std::to_string(e));
    const int l = std::ilogb(x);
    // The marker is chosen from x, not from l, so the rows stay distinct even in a C library where
    // the two ilogb constants coincide.
    Row("ilogb", Bits(a), "-", std::isnan(x) ? "ILOGBNAN" : x == 0 ? "ILOGB0" : std::to_string(l));
    // Each unary operand also gets both narrowing rows, seven rows in all.
    Narrowing(a);
}

void Compare(long double a, long double b) {
    volatile long double x = a, y = b;
    std::string flags;
    // Flags in the order ==, !=, <, <=, >, >=: a NaN against anything gives 010000, and 0 against
    // -0 gives 100101.
    for (bool f : {x == y, x != y, x<y, x <= y, x> y, x >= y}) {
        flags += f ? '1' : '0';
    }
    Row("cmp", Bits(a), Bits(b), flags);
}

}  // namespace

// Writes every row to standard output in a fixed order; since the engine's sequence for a given
// seed is fixed by the standard, a rerun on the same hardware gives the same file.
int main() {
    // Bit 63 is x87's explicit integer bit; every normal value Make builds has it set.
    const u64 top = u64{1} << 63;
    const long double inf = std::numeric_limits<long double>::infinity();
    // Exponent 0 with significand 1 is 2^-16445, the smallest subnormal; exponent 1 with only the
    // integer bit is 2^-16382, the smallest normal.
    const long double denormMin = Make(false, 0, 1);
    const long double largestSubnormal = Make(false, 0, top - 1);
    const long double minNormal = Make(false, 1, top);
    // Exponent 0x7ffe with all 64 bits set is the largest finite value, just below 2^16384.
    const long double maxFinite = Make(false, 0x7ffe, ~u64{0});
    // All-ones exponent with the integer bit and bit 62 set is a quiet NaN; the low bits only give
    // it a payload that tells it apart from quietNegative.
    const long double quiet = Make(false, 0x7fff, top | u64{1} << 62 | 0x1234);
    const long double quietNegative = Make(true, 0x7fff, top | u64{1} << 62 | 0x99);
    // Bit 62 clear with nonzero low bits makes this a signaling NaN.
    const long double signaling = Make(false, 0x7fff, top | 0x777);
    const long double one = 1;
    const long double third = one / 3;
    std::mt19937_64 random(20240611);
    // The shift clears bit 63, so with exponent 0 this is a subnormal.
    const long double randomSubnormal = Make(false, 0, random() >> 1);
    // Exponent 0x3fff + 7 with the integer bit set gives a negative value of magnitude in [128,
    // 256).
    const long double randomNormal = Make(true, 0x3fff + 7, random() | top);

    // Every class against every class.
    const std::vector<long double> classes = {
        0.0L, -0.0L, -largestSubnormal, minNormal, maxFinite, -inf, quiet, -third};
    // Eight classes against eight, four operations each: 256 rows.
    for (long double a : classes) {
        for (long double b : classes) {
            Binary(a, b);
        }
    }
    // NaNs against each other: quiet over signaling, larger significand, then the positive one.
    Binary(quietNegative, quiet);
    Binary(signaling, quietNegative);
    // Same significand as signaling but negative, so only the sign can decide between them.
    Binary(Make(true, 0x7fff, top | 0x777), signaling);
    Binary(Make(true, 0x7fff, top | 0x1000), signaling);
    Binary(signaling, one);
    Binary(denormMin, randomSubnormal);
    Binary(randomNormal, randomSubnormal);

    // Last-bit ties of sums: 1 + 2^-64 (down to even), (1 + 2^-63) + 2^-64 (up), and a carry out
    // of the significand that is then a tie.
    Binary(one, std::ldexp(one, -64));
    Binary(Make(false, 0x3fff, top | 1), std::ldexp(one, -64));
    Binary(Make(false, 0x3fff, ~u64{0}), Make(false, 0x3fff, ~u64{0} - 2));
    Binary(maxFinite, Make(false, 0x7ffe - 64, top));  // half an ulp of the largest: inf
    // Exponent differences of 63 to 200, both signs, with sticky bits beyond the round bit.
    for (int d : {63, 64, 65, 66, 127, 128, 129, 200}) {
        Binary(one, Make(false, 0x3fff - d, top | 1));
        Binary(one, Make(true, 0x3fff - d, top | 1));
        // No sticky bit here: the operand is the exact power of two -2^-d.
        Binary(one, Make(true, 0x3fff - d, top));
    }
    // Cancellation, down into the subnormals.
    Binary(Make(false, 0x3fff, top | 1), -one);
    // 1.5 * 2^-16382 less 2^-16382 is 2^-16383, which only a subnormal can hold.
    Binary(Make(false, 1, top | top >> 1), -minNormal);
    Binary(Make(false, 2, top | 12345), Make(true, 1, ~u64{0}));
    // Products: 65-bit ties (to even, and up), exact, underflow with ties on the subnormal grid,
    // overflow.
    Binary(Make(false, 0x3fff + 33, top | u64{1} << 30),
           Make(false, 0x3fff + 31, top | u64{1} << 32));
    // With 1 + 3 * 2^-33 the extra term is 3 * 2^-64 = 2^-63 + 2^-64: the last kept bit is odd and
    // the rest a tie, so it rounds up.
    Binary(Make(false, 0x3fff + 33, top | u64{3} << 30),
           Make(false, 0x3fff + 31, top | u64{1} << 32));
    // 3 * 2^-16445 halved is 1.5 steps of the subnormal grid, a tie that goes to even 2; the next
    // two rows give 2.5 (to 2) and 1.75 (up to 2).
    Binary(Make(false, 0, 3), 0.5L);
    Binary(Make(false, 0, 5), 0.5L);
    Binary(Make(false, 0, 7), 0.25L);
    // The product is 2^-16446 * (1 + 2^-63), just above half the smallest subnormal, so it rounds
    // up to 2^-16445.
    Binary(minNormal, Make(false, 0x3fff - 64, top | 1));
    Binary(Make(false, 0x2000, top | 99), Make(false, 0x2000, top | 7));
    // 2^-8447 times -2^-8191 is about -2^-16638, far below half the smallest subnormal, so the
    // product rounds to a negative zero; the next row reaches about -2^-16639 from a normal and a
    // small factor.
    Binary(Make(false, 0x1f00, top | 99), Make(true, 0x2000, top | 7));
    Binary(Make(false, 0x0100, top | 99), Make(true, 0x3fff - 0x0200, top | 7));
    // The largest finite value times 1 + 2^-63 overflows to infinity.
    Binary(maxFinite, Make(false, 0x3fff, top | 1));
    // Random normals, spread over the exponents, to exercise division's remainder.
    for (int i = 0; i < 8; ++i) {
        Binary(Make(random() & 1, 0x3fff + static_cast<int>(random() % 64) - 32, random() | top),
               Make(random() & 1, 0x3fff + static_cast<int>(random() % 64) - 32, random() | top));
    }

    // Some values straddle the integer limits for floor and ceil: exponent 0x3fff + 62 with all
    // bits set is 2^63 - 0.5, whose floor is 2^63 - 1 and ceil 2^63.
    const std::vector<long double> unary = {
        0.0L, -0.0L, denormMin, largestSubnormal, -randomSubnormal, minNormal, maxFinite,
        -maxFinite, inf, -inf, quiet, quietNegative, signaling, one, 2.0L, 3.0L, -third,
        randomNormal, 0.5L, -0.5L, 1.5L, -1.5L, 2.5L, -2.5L, Make(false, 0x3fff + 62, ~u64{0}),
        Make(true, 0x3fff + 62, top | 1), Make(false, 0x3fff + 63, top | 1),
        Make(true, 0x3fff + 61, ~u64{0}), Make(false, 0x3fff + 80, top | 3),
        Make(false, 0x3fff - 5000, random() | top), Make(false, 0x3fff + 3000, random() | top),
        // Square roots of squares, odd and even exponents.
        Make(false, 0x3fff + 10, top), Make(false, 0x3fff + 11, top), 9.0L,
        Make(false, 0x3fff + 127, ~u64{0} - 1)};
    for (long double a : unary) {
        Unary(a);
    }
    // Make(false, 0x3fff, top | 1 << 10) is 1 + 2^-53, half a double ulp above 1, a tie that goes
    // to even 1; with 3 << 10 it is 1 + 3 * 2^-53, which rounds up to 1 + 2^-51.
    const std::vector<long double> narrowing = {
        // Ties at the double's 53rd and the float's 24th bit, the double's overflow
        // and subnormals, its half least value.
        Make(false, 0x3fff, top | u64{1} << 10),
        Make(false, 0x3fff, top | u64{3} << 10),
        Make(false, 0x3fff, top | u64{1} << 10 | 1),
        Make(true, 0x3fff, top | u64{1} << 39),
        Make(false, 0x3fff, top | u64{3} << 39),
        Make(false, 0x3fff + 1023, ~u64{0}),
        Make(false, 0x3fff + 1024, top),
        Make(false, 0x3fff - 1075, top),
        Make(false, 0x3fff - 1075, top | 1),
        Make(false, 0x3fff - 1074, top | top >> 1),
        Make(true, 0x3fff - 1023, ~u64{0}),
        Make(false, 0x3fff - 1100, top),
        Make(false, 0x3fff + 127, ~u64{0}),
        Make(false, 0x3fff - 150, top | 1),
        Make(false, 0x3fff - 149, top | top >> 1),
        Make(false, 0x3fff - 127, ~u64{0})};
    for (long double a : narrowing) {
        Narrowing(a);
    }

    // 2^53 + 1 is exact in extended, and so are both int64 limits, which need at most 64
    // significand bits.
    const std::vector<std::int64_t> integers = {0,
                                                1,
                                                -1,
                                                3,
                                                -1000000007,
                                                std::numeric_limits<std::int64_t>::max(),
                                                std::numeric_limits<std::int64_t>::min(),
                                                (std::int64_t{1} << 53) + 1};
    for (std::int64_t i : integers) {
        volatile std::int64_t v = i;
        Row("fromint64", std::to_string(i), "-", Bits(static_cast<long double>(v)));
    }
    for (u64 i : {u64{0}, ~u64{0}, top, top + 1, u64{12345}}) {
        volatile u64 v = i;
        Row("fromuint64", std::to_string(i), "-", Bits(static_cast<long double>(v)));
    }
    // The cast truncates toward zero: 0.75 gives 0 and -2.5 gives -2, while -2^63 and 2^63 - 0.5
    // reach exactly the two int64 limits.
    for (long double a :
         {0.0L, -0.0L, 0.75L, -0.75L, 2.5L, -2.5L, denormMin, -maxFinite / maxFinite,
          Make(true, 0x3fff + 63, top), Make(false, 0x3fff + 62, ~u64{0}),
          Make(true, 0x3fff + 40, random() | top)}) {
        volatile long double x = a;
        Row("toint64", Bits(a), "-", std::to_string(static_cast<std::int64_t>(x)));
    }
    // Every value fits in u64: the largest is 2^64 - 1, and 2^62 + 0.5 truncates to 2^62.
    for (long double a : {0.0L, 0.75L, 2.5L, denormMin, Make(false, 0x3fff + 63, ~u64{0}),
                          Make(false, 0x3fff + 63, top), Make(false, 0x3fff + 62, top | 1)}) {
        volatile long double x = a;
        Row("touint64", Bits(a), "-", std::to_string(static_cast<u64>(x)));
    }
    // Patterns cover each class of double, from the zeros and subnormal and normal edges to the
    // largest finite value, the infinities and NaNs of both kinds; every finite double converts to
    // extended exactly.
    for (u64 bits : {u64{0}, top, u64{1}, u64{0x000fffffffffffff}, u64{0x0010000000000000},
                     u64{0x7fefffffffffffff}, u64{0x7ff0000000000000}, u64{0xfff0000000000000},
                     u64{0x7ff8000000000000}, u64{0x7ff0000000000001}, u64{0xfff4000000000123},
                     u64{0x3fd5555555555555}, u64{0x8000000000012345}}) {
        double d;
        std::memcpy(&d, &bits, 8);
        volatile double v = d;
        Row("fromdouble", DoubleBits(d), "-", Bits(static_cast<long double>(v)));
    }
    for (std::uint32_t bits : {0u, 0x80000000u, 1u, 0x007fffffu, 0x00800000u, 0x7f7fffffu,
                               0x7f800000u, 0xff800000u, 0x7fc00000u, 0x7f800001u, 0xbeaaaaabu}) {
        float f;
        std::memcpy(&f, &bits, 4);
        volatile float v = f;
        Row("fromfloat", FloatBits(f), "-", Bits(static_cast<long double>(v)));
    }

    // Scaling: into and through the subnormals with ties, overflow, from a subnormal up, beyond
    // every range.
    const std::vector<std::pair<long double, int>> scalings = {
        {one, -16382},
        {one, -16383},
        {one, -16445},
        {one, -16446},
        {one, -16447},
        {Make(false, 0x3fff, top | top >> 1), -16446},
        {Make(false, 0x3fff, top | 3), -16400},
        {Make(false, 0x3fff, top | top >> 1 | 1), -16446},
        {Make(false, 0x3fff, top | 1 << 2), -16443},
        {maxFinite, 1},
        {maxFinite, -1},
        {denormMin, 16445},
        {denormMin, 100000},
        {-denormMin, -1},
        {largestSubnormal, 1},
        {one, 16383},
        {one, 16384},
        {-third, -100000},
        {randomNormal, 0},
        {inf, -5},
        {quiet, 3},
        {signaling, 3},
        {-0.0L, 77},
        {randomSubnormal, 70}};
    // ldexp(1, -16446) is half of 2^-16445, a tie that goes to zero, and 1.5 * 2^-16446 rounds up
    // to 2^-16445; the shift count goes in the second operand field.
    for (const auto& [a, n] : scalings) {
        volatile long double x = a;
        Row("ldexp", Bits(a), std::to_string(n), Bits(std::ldexp(x, n)));
    }

    // Steps: across zero, between subnormals and normals, to and from inf, NaNs.
    const std::vector<std::pair<long double, long double>> steps = {{0.0L, 1},
                                                                    {0.0L, -1},
                                                                    {-0.0L, 0.0L},
                                                                    {0.0L, -0.0L},
                                                                    {denormMin, 0},
                                                                    {-denormMin, 1},
                                                                    {largestSubnormal, 1},
                                                                    {minNormal, 0},
                                                                    {minNormal, -inf},
                                                                    {one, 2},
                                                                    {one, 0},
                                                                    {-one, -2},
                                                                    {-one, 0},
                                                                    {maxFinite, inf},
                                                                    {inf, 0},
                                                                    {-inf, 0},
                                                                    {-maxFinite, -inf},
                                                                    {one, one},
                                                                    {quiet, one},
                                                                    {one, signaling},
                                                                    {quiet, quietNegative},
                                                                    {Make(false, 5, ~u64{0}), inf}};
    // nextafter of equal arguments returns the second, so {-0.0, 0.0} must give +0; from an
    // all-ones significand at exponent 5 the step carries into exponent 6.
    for (const auto& [a, b] : steps) {
        volatile long double x = a, y = b;
        Row("nextafter", Bits(a), Bits(b), Bits(std::nextafter(x, y)));
    }

    // Listed in increasing order, then a NaN, which is unordered with everything.
    const std::vector<long double> ordered = {
        -inf, -one, -denormMin, -0.0L, 0.0L, minNormal, one, Make(false, 0x3fff, top | 1), quiet};
    for (long double a : ordered) {
        for (long double b : ordered) {
            // Writes each pair of different values, every pair with the NaN, and the zero pairs,
            // whose equal comparison hides a sign difference.
            if (a != b || std::isnan(a) || (a == 0 && b == 0)) {
                Compare(a, b);
            }
        }
    }
    for (long double a : ordered) {
        Compare(a, a);
    }
    return 0;
}
