// SoftExtended against x87's long double: two operands of any class and an operation chosen by
// the input, their results bit for bit.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "arithmetic/extended.h"
#include "arithmetic/soft_extended.h"

namespace {

using normq::ExtendedBits;
using normq::SoftExtended;

// 10 bytes as an extended value, made canonical: the integer bit set exactly where the exponent
// is nonzero, since the other encodings are not values that arithmetic produces.
ExtendedBits Read(const std::uint8_t* data) {
    ExtendedBits bits;
    std::uint16_t top = 0;
    // The significand comes from bytes 0 to 7 and the sign and biased exponent from bytes 8 and 9,
    // both copied in host byte order.
    std::memcpy(&bits.significand, data, 8);
    std::memcpy(&top, data + 8, 2);
    bits.negative = (top & 0x8000) != 0;
    bits.exponent = top & 0x7fff;
    const std::uint64_t integerBit = std::uint64_t{1} << 63;
    bits.significand =
        bits.exponent != 0 ? bits.significand | integerBit : bits.significand & ~integerBit;
    return bits;
}

// Sign, biased exponent and significand are compared field by field rather than with ==, so +0
// against -0, or NaNs with different payloads, count as mismatches. On a mismatch both operands
// and both results are printed as sign:exponent:significand in hex, and the run aborts.
void Check(const char* what, SoftExtended soft, long double hard, const ExtendedBits& a,
           const ExtendedBits& b) {
    const ExtendedBits s = ToBits(soft), h = normq::ToBits(hard);
    if (s.negative != h.negative || s.exponent != h.exponent || s.significand != h.significand) {
        std::fprintf(stderr,
                     "%s %d:%04x:%016llx %d:%04x:%016llx: %d:%04x:%016llx, x87 %d:%04x:%016llx\n",
                     what, a.negative, a.exponent, static_cast<unsigned long long>(a.significand),
                     b.negative, b.exponent, static_cast<unsigned long long>(b.significand),
                     s.negative, s.exponent, static_cast<unsigned long long>(s.significand),
                     h.negative, h.exponent, static_cast<unsigned long long>(h.significand));
        std::abort();
    }
}

// Used for integer results and comparison masks; a mismatch aborts like Check.
void CheckInt(const char* what, long long soft, long long hard) {
    if (soft != hard) {
        std::fprintf(stderr, "%s: %lld, x87 %lld\n", what, soft, hard);
        std::abort();
    }
}

}  // namespace

// Bytes 0 to 9 and 10 to 19 are the operands, byte 20 picks the operation and bytes 21 to 24 hold
// the int32 for ldexp, so shorter inputs are skipped.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 25) {
        return 0;
    }
    const ExtendedBits a = Read(data), b = Read(data + 10);
    const std::uint8_t op = data[20];
    std::int32_t n = 0;
    std::memcpy(&n, data + 21, 4);
    const SoftExtended sa = SoftExtended::FromBits(a), sb = SoftExtended::FromBits(b);
    // Because the hardware operands are read through volatile, the operations below cannot be
    // folded at compile time and run on long double arithmetic at run time.
    volatile long double x = normq::FromBits(a), y = normq::FromBits(b);
    // Only the low four bits matter, and the values 13 to 15 all fall to the integer conversions
    // in the default case.
    switch (op % 16) {
        case 0:
            Check("add", sa + sb, x + y, a, b);
            break;
        case 1:
            Check("sub", sa - sb, x - y, a, b);
            break;
        case 2:
            Check("mul", sa * sb, x * y, a, b);
            break;
        case 3:
            Check("div", sa / sb, x / y, a, b);
            break;
        case 4:
            // The unary operations here and below ignore b, which is passed only so the report
            // shows it.
            Check("sqrt", normq::Sqrt(sa), std::sqrt(x), a, b);
            break;
        case 5:
            Check("floor", normq::Floor(sa), std::floor(x), a, b);
            break;
        case 6:
            Check("ceil", normq::Ceil(sa), std::ceil(x), a, b);
            break;
        case 7:
            Check("nextafter", normq::NextAfter(sa, sb), std::nextafter(x, y), a, b);
            break;
        case 8:
            // n is any int32, from -2^31 up, so both overflow and underflow are reached.
            Check("ldexp", normq::Ldexp(sa, n), std::ldexp(x, n), a, b);
            break;
        case 9: {
            int es = 0, eh = 0;
            Check("frexp", normq::Frexp(sa, &es), std::frexp(x, &eh), a, b);
            CheckInt("frexp exponent", es, eh);
            CheckInt("ilogb", normq::Ilogb(sa), std::ilogb(x));
            break;
        }
        case 10: {
            // Each comparison fills one bit, so one mask checks all six at once. With a NaN
            // operand, for example, both sides must give 2, since only != is true.
            const int soft = (sa == sb) | (sa != sb) << 1 | (sa < sb) << 2 | (sa <= sb) << 3 |
                             (sa > sb) << 4 | (sa >= sb) << 5;
            const int hard = (x == y) | (x != y) << 1 | (x < y) << 2 | (x <= y) << 3 |
                             (x > y) << 4 | (x >= y) << 5;
            CheckInt("comparisons", soft, hard);
            break;
        }
        case 11: {
            const double ds = static_cast<double>(sa), dh = static_cast<double>(x);
            const float fs = static_cast<float>(sa), fh = static_cast<float>(x);
            // memcmp compares bit patterns, so a different sign of zero or NaN payload counts as a
            // mismatch; equal patterns give 0, which CheckInt expects.
            CheckInt("to double", std::memcmp(&ds, &dh, 8), 0);
            CheckInt("to float", std::memcmp(&fs, &fh, 4), 0);
            break;
        }
        case 12: {
            double d;
            float f;
            // The double and float are raw bytes 0 to 7 and 10 to 13, not taken from a and b, so
            // the integer-bit canonicalization does not apply to them.
            std::memcpy(&d, data, 8);
            std::memcpy(&f, data + 10, 4);
            volatile double vd = d;
            volatile float vf = f;
            Check("from double", SoftExtended(d), static_cast<long double>(vd), a, b);
            Check("from float", SoftExtended(f), static_cast<long double>(vf), a, b);
            break;
        }
        default: {
            std::int64_t k = 0;
            std::memcpy(&k, data, 8);
            volatile std::int64_t vk = k;
            // The unsigned view of a negative k is k + 2^64, for example -1 becomes 2^64 - 1,
            // which the 64-bit significand holds exactly.
            volatile std::uint64_t vu = static_cast<std::uint64_t>(k);
            Check("from int64", SoftExtended(k), static_cast<long double>(vk), a, b);
            Check("from uint64", SoftExtended(static_cast<std::uint64_t>(k)),
                  static_cast<long double>(vu), a, b);
            // Only magnitudes below 2^63 are converted back, since converting an out-of-range
            // value to int64 is undefined; a NaN fails this test and is skipped.
            if (std::fabs(x) < 0x1p63L) {
                CheckInt("to int64", static_cast<std::int64_t>(sa), static_cast<std::int64_t>(x));
            }
            break;
        }
    }
    return 0;
}
