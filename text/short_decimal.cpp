// p = M / 10^k with M < 10^k <= 10^19, so 1 - p = (10^k - M) / 10^k and
// |p - 1/2| = |M - 5 x 10^(k-1)| / 10^k are integers over the same power, each rounded once by
// ShortExact. M ends in a nonzero digit (trailing zeros are dropped first, as NearestExtended
// drops them), so neither difference ends in a zero, and each part takes the very operations that
// its digit string takes in RoundFromDigits: the same bits.
#include "text/short_decimal.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/short_exact.h"

namespace normq::detail {
namespace {

constexpr std::size_t kMaxShortDigits = 19;

}  // namespace

bool RoundShortFraction(bool negative, DecimalExponent exponent, const DigitWindow& significant,
                        TypedDecimal& read) {
    std::string_view digits = significant.digits;
    digits = digits.substr(0, digits.find_last_not_of('0') + 1);
    if (negative || exponent != 0 || significant.sticky || digits.empty() ||
        digits.size() > kMaxShortDigits) {
        return false;
    }
    std::uint64_t m = 0;
    std::uint64_t one = 1;  // 10^k
    for (const char c : digits) {
        m = m * 10 + static_cast<std::uint64_t>(c - '0');
        one *= 10;
    }
    const std::uint64_t half = one / 2;
    const int scale = -static_cast<int>(digits.size());

    const RoundedDecimal value = ShortExact(m, scale);
    read.value = value.value;
    read.inUnitInterval = true;
    SplitProbability& split = read.split;
    split.aboveHalf = m > half;
    const RoundedDecimal tail = split.aboveHalf ? ShortExact(one - m, scale) : value;
    split.tail = tail.value;
    split.tailLow = tail.low;
    if (m != half) {  // p = 1/2 exactly: the offset stays 0
        const RoundedDecimal offset = ShortExact(split.aboveHalf ? m - half : half - m, scale);
        split.offset = offset.value;
        split.offsetLow = offset.low;
    }
    return true;
}

}  // namespace normq::detail
