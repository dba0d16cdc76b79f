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
    {0x8000000000000000p-63L, 0.0L},
    {0x82cd8698ac2ba1d7p-63L, 0xf8a91d6d19482ffdp-129L},
    {0x85aac367cc487b15p-63L, -0xe8da91cf7aacf938p-129L},
    {0x88980e8092da8527p-63L, 0xbbf1aed9318ceac6p-128L},
    {0x8b95c1e3ea8bd6e7p-63L, -0x8373af14eb586dfdp-132L},
    {0x8ea4398b45cd53c0p-63L, 0xb70051321e0f5317p-129L},
    {0x91c3d373ab11c336p-63L, 0xfd6d8e0ae5ac9d82p-131L},
    {0x94f4efa8fef70961p-63L, 0xba2beb4495477951p-129L},
    {0x9837f0518db8a96fp-63L, 0x8d5a46305c85ededp-128L},
    {0x9b8d39b9d54e5539p-63L, -0xbaafd0bab86781c2p-128L},
    {0x9ef5326091a111aep-63L, -0xbeddc1ec288c045dp-128L},
    {0xa27043030c496819p-63L, -0xc90bf620fe6042b1p-128L},
    {0xa5fed6a9b15138eap-63L, 0xe5ebfb10b88380d9p-130L},
    {0xa9a15ab4ea7c0ef8p-63L, 0xa83c49d86a63f4e6p-128L},
    {0xad583eea42a14ac6p-63L, 0x93015191eb345d89p-128L},
    {0xb123f581d2ac2590p-63L, -0xf05f902d25bd44e3p-128L},
    {0xb504f333f9de6484p-63L, 0xb2fb1366ea957d3ep-128L},
    {0xb8fbaf4762fb9ee9p-63L, 0xdc3cbbc2b35b2d0dp-130L},
    {0xbd08a39f580c36bfp-63L, -0xaefdc09325e0a10cp-128L},
    {0xc12c4cca66709456p-63L, 0xf88afab34a010f6bp-128L},
    {0xc5672a115506daddp-63L, 0xf8ab432593767cdep-129L},
    {0xc9b9bd866e2f27a3p-63L, -0xfe3c0dabf5dd2d04p-128L},
    {0xce248c151f8480e4p-63L, -0xee53e3835069c895p-130L},
    {0xd2a81d91f12ae45ap-63L, 0x912472be1ef20143p-130L},
    {0xd744fccad69d6af4p-63L, 0xe69a2ee640b4ff78p-129L},
    {0xdbfbb797daf23755p-63L, 0xf610356a78a6a991p-129L},
    {0xe0ccdeec2a94e111p-63L, 0xcb12a091ba667944p-132L},
    {0xe5b906e77c8348a8p-63L, 0xf2f47a5276dd8765p-130L},
    {0xeac0c6e7dd24392fp-63L, -0xbf4a29323e46ac15p-129L},
    {0xefe4b99bdcdaf5cbp-63L, 0x8cac39ed291b7226p-128L},
    {0xf5257d152486cc2cp-63L, 0xf73a18f5db301f87p-128L},
    {0xfa83b2db722a033ap-63L, 0xf84b762862baff99p-128L},
};

constexpr Extended kThirtyTwoOverLn2 = 0xb8aa3b295c17f0bcp-58L;
// ln2/32 split so that n * head is exact for every |n| < 2^24: head has 40 significant bits.
constexpr Extended kLn2Over32Head = 0xb17217f7d1000000p-69L;
constexpr Extended kLn2Over32Tail = 0xcf79abc9e3b39804p-109L;
// Adding 1.5 * 2^63 rounds to an integer held in the low bits of the significand.
constexpr Extended kRoundingShift = 0x1.8p63L;
constexpr std::uint64_t kRoundingShiftBits = 0xC000000000000000u;

constexpr Extended kOverflowAbove = 11357.0L;    // e^x > largest extended from about 11356.52
constexpr Extended kUnderflowBelow = -11400.0L;  // e^x < half the smallest subnormal
constexpr int kMinNormalExponent = -16382;
constexpr int kExponentBias = 16383;

// 2^e for kMinNormalExponent <= e <= 16383, built from its bits.
Extended PowerOfTwo(int e) {
    unsigned char bytes[sizeof(Extended)] = {};
    const std::uint64_t significand = std::uint64_t{1} << 63;
    const std::uint16_t biased = static_cast<std::uint16_t>(e + kExponentBias);
    std::memcpy(bytes, &significand, sizeof significand);
    std::memcpy(bytes + sizeof significand, &biased, sizeof biased);
    Extended value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

}  // namespace

Extended ExtendedExpProduct(Extended factor, Extended hi, Extended lo) {
    if (std::isnan(hi)) {
        return hi;
    }
    if (hi > kOverflowAbove) {
        return std::numeric_limits<Extended>::infinity();
    }
    if (hi < kUnderflowBelow) {
        return 0;
    }

    const Extended shifted = hi * kThirtyTwoOverLn2 + kRoundingShift;
    std::uint64_t low;
    std::memcpy(&low, &shifted, sizeof low);
    const auto n = static_cast<std::int64_t>(low - kRoundingShiftBits);
    const Extended nReal = shifted - kRoundingShift;

    // hi - n * head is exact; lo and the tail's product are far below r's last place.
    const Extended r = ((hi - nReal * kLn2Over32Head) + lo) - nReal * kLn2Over32Tail;
    // e^r - 1 by Taylor to r^8/8!: the next term is below 6e-24 for |r| <= 0.0109.
    const Extended p =
        r * (1 + r * (0.5L + r * (1 / 6.0L +
                                  r * (1 / 24.0L +
                                       r * (1 / 120.0L + r * (1 / 720.0L + r * (1 / 5040.0L +
                                                                                r / 40320.0L)))))));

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

}  // namespace normq
