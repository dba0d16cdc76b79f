// e^x by table and polynomial: x = (32k + j) ln2/32 + r with |r| <= ln2/64, and
// e^x = 2^k * 2^(j/32) * e^r. The exponent may come as a sum hi + lo, whose low part joins r, and
// a factor may join 2^(j/32) e^r before the last sum; 2^k scales last.
//
// glibc's expl spends some 200 ns in f2xm1 and fscale; this takes a few dozen multiplications
// and is as accurate. The table entries 2^(j/32) and the constants were computed with mpmath at
// 300 bits, each entry held as a rounded head and a tail.
#include "numeric/extended_exp.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace normq {
namespace {

struct HeadTail {
    Extended head;
    Extended tail;
};

constexpr HeadTail kPowersOfTwo[32] = {
    {0x8000000000000000p-63_x, 0.0_x},
    {0x82cd8698ac2ba1d7p-63_x, 0xf8a91d6d19482ffdp-129_x},
    {0x85aac367cc487b15p-63_x, -0xe8da91cf7aacf938p-129_x},
    {0x88980e8092da8527p-63_x, 0xbbf1aed9318ceac6p-128_x},
    {0x8b95c1e3ea8bd6e7p-63_x, -0x8373af14eb586dfdp-132_x},
    {0x8ea4398b45cd53c0p-63_x, 0xb70051321e0f5317p-129_x},
    {0x91c3d373ab11c336p-63_x, 0xfd6d8e0ae5ac9d82p-131_x},
    {0x94f4efa8fef70961p-63_x, 0xba2beb4495477951p-129_x},
    {0x9837f0518db8a96fp-63_x, 0x8d5a46305c85ededp-128_x},
    {0x9b8d39b9d54e5539p-63_x, -0xbaafd0bab86781c2p-128_x},
    {0x9ef5326091a111aep-63_x, -0xbeddc1ec288c045dp-128_x},
    {0xa27043030c496819p-63_x, -0xc90bf620fe6042b1p-128_x},
    {0xa5fed6a9b15138eap-63_x, 0xe5ebfb10b88380d9p-130_x},
    {0xa9a15ab4ea7c0ef8p-63_x, 0xa83c49d86a63f4e6p-128_x},
    {0xad583eea42a14ac6p-63_x, 0x93015191eb345d89p-128_x},
    {0xb123f581d2ac2590p-63_x, -0xf05f902d25bd44e3p-128_x},
    {0xb504f333f9de6484p-63_x, 0xb2fb1366ea957d3ep-128_x},
    {0xb8fbaf4762fb9ee9p-63_x, 0xdc3cbbc2b35b2d0dp-130_x},
    {0xbd08a39f580c36bfp-63_x, -0xaefdc09325e0a10cp-128_x},
    {0xc12c4cca66709456p-63_x, 0xf88afab34a010f6bp-128_x},
    {0xc5672a115506daddp-63_x, 0xf8ab432593767cdep-129_x},
    {0xc9b9bd866e2f27a3p-63_x, -0xfe3c0dabf5dd2d04p-128_x},
    {0xce248c151f8480e4p-63_x, -0xee53e3835069c895p-130_x},
    {0xd2a81d91f12ae45ap-63_x, 0x912472be1ef20143p-130_x},
    {0xd744fccad69d6af4p-63_x, 0xe69a2ee640b4ff78p-129_x},
    {0xdbfbb797daf23755p-63_x, 0xf610356a78a6a991p-129_x},
    {0xe0ccdeec2a94e111p-63_x, 0xcb12a091ba667944p-132_x},
    {0xe5b906e77c8348a8p-63_x, 0xf2f47a5276dd8765p-130_x},
    {0xeac0c6e7dd24392fp-63_x, -0xbf4a29323e46ac15p-129_x},
    {0xefe4b99bdcdaf5cbp-63_x, 0x8cac39ed291b7226p-128_x},
    {0xf5257d152486cc2cp-63_x, 0xf73a18f5db301f87p-128_x},
    {0xfa83b2db722a033ap-63_x, 0xf84b762862baff99p-128_x},
};

constexpr Extended kThirtyTwoOverLn2 = 0xb8aa3b295c17f0bcp-58_x;
// ln2/32 split so that n * head is exact for every |n| < 2^24: head has 40 significant bits.
constexpr Extended kLn2Over32Head = 0xb17217f7d1000000p-69_x;
constexpr Extended kLn2Over32Tail = 0xcf79abc9e3b39804p-109_x;
// Adding 1.5 * 2^63 rounds to an integer held in the low bits of the significand.
constexpr Extended kRoundingShift = 0x1.8p63_x;
constexpr std::uint64_t kRoundingShiftBits = 0xC000000000000000u;

constexpr Extended kOverflowAbove = 11357.0_x;    // e^x > largest extended from about 11356.52
constexpr Extended kUnderflowBelow = -11400.0_x;  // e^x < half the smallest subnormal
// 1/k! rounded to nearest, k = 3 to 7 (1 / 6, 1 / 24, ... as extended divisions give them).
constexpr Extended kInverseFactorial[] = {0,
                                          0,
                                          0,
                                          0xa.aaaaaaaaaaaaaabp-6_x,
                                          0xa.aaaaaaaaaaaaaabp-8_x,
                                          0x8.888888888888889p-10_x,
                                          0xb.60b60b60b60b60bp-13_x,
                                          0xd.00d00d00d00d00dp-16_x};
constexpr int kMinNormalExponent = -16382;
constexpr int kExponentBias = 16383;

// 2^e for kMinNormalExponent <= e <= 16383, built from its bits.
Extended PowerOfTwo(int e) {
    return FromBits({false, static_cast<std::uint16_t>(e + kExponentBias), std::uint64_t{1} << 63});
}

constexpr Extended kSqrtHalf = 0xb504f333f9de6484p-64_x;
constexpr int kLogTerms = 13;
// ln2 as head + tail, the head with 40 significant bits so that k * head is exact.
constexpr Extended kLn2Head = 0xb17217f7d1000000p-64_x;
constexpr Extended kLn2Tail = 0xcf79abc9e3b39804p-104_x;

}  // namespace

Extended ExtendedExpProduct(Extended factor, Extended hi, Extended lo) {
    if (IsNan(hi)) {
        return hi;
    }
    if (hi > kOverflowAbove) {
        return std::numeric_limits<Extended>::infinity();
    }
    if (hi < kUnderflowBelow) {
        return 0;
    }

    const Extended shifted = hi * kThirtyTwoOverLn2 + kRoundingShift;
    const std::uint64_t low = ToBits(shifted).significand;
    const auto n = static_cast<std::int64_t>(low - kRoundingShiftBits);
    const Extended nReal = shifted - kRoundingShift;

    // hi - n * head is exact; lo and the tail's product are far below r's last place.
    const Extended r = ((hi - nReal * kLn2Over32Head) + lo) - nReal * kLn2Over32Tail;
    // e^r - 1 by Taylor to r^8/8!: the next term is below 6e-24 for |r| <= 0.0109.
    const Extended p =
        r * (1 + r * (0.5_x + r * (kInverseFactorial[3] +
                                   r * (kInverseFactorial[4] +
                                        r * (kInverseFactorial[5] +
                                             r * (kInverseFactorial[6] +
                                                  r * (kInverseFactorial[7] + r / 40320)))))));

    const HeadTail& t = kPowersOfTwo[n & 31];
    // The factor enters before the last sum, so that it costs one rounding, not two.
    const Extended head = t.head * factor;
    const Extended m = head + (head * p + t.tail * factor);
    const int k = static_cast<int>(n >> 5);  // floor(n / 32)
    if (k >= kMinNormalExponent) {
        return m * PowerOfTwo(k);
    }
    // A subnormal result: scale in two steps so that it is rounded only by the last.
    return (m * PowerOfTwo(k + 100)) * PowerOfTwo(-100);
}

Extended ExtendedExp(Extended x) { return ExtendedExpProduct(1, x, 0); }

// log(1 + x) = k ln2 + 2 atanh(s), s = (m - 1) / (m + 1), with 1 + x = 2^k m and m in
// [sqrt(1/2), sqrt(2)), so |s| <= 0.1716 and s^2 <= 0.0295: the series' terms s^(2j+1) / (2j+1)
// fall below 2^-66 of s by j = 13. For |x| < 1/4 it takes s = x / (2 + x) directly (|s| < 1/7,
// k = 0), so that a small x keeps its low bits. Within a few units in the last place; the
// program's own, so that every processor rounds the same.
Extended ExtendedLog1p(Extended x) {
    if (IsNan(x) || x < -1) {
        return std::numeric_limits<Extended>::quiet_NaN();
    }
    if (x == -1) {
        return -std::numeric_limits<Extended>::infinity();
    }
    if (IsInf(x)) {
        return x;
    }
    int k = 0;
    Extended s;
    if (Abs(x) < 0.25_x) {
        s = x / (2 + x);
    } else {
        Extended m = Frexp(1 + x, &k);  // in [1/2, 1)
        if (m < kSqrtHalf) {
            m *= 2;
            --k;
        }
        s = (m - 1) / (m + 1);
    }
    const Extended s2 = s * s;
    Extended sum = 0;
    for (int j = kLogTerms; j >= 1; --j) {
        sum = sum * s2 + Extended(1) / (2 * j + 1);
    }
    const Extended series = 2 * s + 2 * s * (s2 * sum);
    return k * kLn2Head + (k * kLn2Tail + series);
}

}  // namespace normq
