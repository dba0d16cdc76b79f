// The typed decimal's parts: 1 - p and |p - 1/2| formed on the digits and each rounded once,
// ties decided by digits far past those that the digit windows keep, and the unit interval. The
// texts are read through ReadDecimal, whose scanner hands the digit windows over.
#include "text/exact_decimal.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/extended_match.h"
#include "tests/support/named_rows.h"
#include "text/decimal_scanner.h"
#include "text/text_to_extended.h"

namespace normq::testing {
namespace {

// 1 - 3 * 2^-65, halfway between 1 - 2^-63 (even significand) and 1 - 2^-64.
const std::string kTieBelowOne =
    "0.99999999999999999991868483706358716744944103993475437164306640625";

struct Folded : NamedRow {
    std::string text;
    const char* separator;
    Extended expected;
};

// The digits that a window folds into one sticky digit, or never keeps, still decide.
const Folded kFoldedCases[] = {
    {{"tie_goes_to_even"}, kTieBelowOne, ".", 1.0 - 0x1p-63_x},
    // A nonzero digit 13,000 places in, far past the digits kept, still lifts a tie.
    {{"sticky_digit_beyond_kept_digits"},
     kTieBelowOne + std::string(13000, '0') + "1",
     ".",
     1.0 - 0x1p-64_x},
    {{"megabyte_of_digits"}, "0." + std::string(1 << 20, '3'), ".", Extended(1) / 3},
};

class FoldedText : public ::testing::TestWithParam<Folded> {};

TEST_P(FoldedText, RoundsFromEveryDigit) {
    const Folded& c = GetParam();
    const Extended value = ReadDecimal(c.text, c.separator).value;
    EXPECT_EQ(value, c.expected) << Full(value) << " vs " << Full(c.expected);
}

INSTANTIATE_TEST_SUITE_P(Windows, FoldedText, ::testing::ValuesIn(kFoldedCases), RowName());

// 1 - h with h = 2^-10 + 2^-74, halfway between 2^-10 (even significand) and 2^-10 + 2^-73.
const std::string kOneMinusTie =
    "0.99902343749999999999994706044079660622880822984370752237737178802490234375";

struct Split : NamedRow {
    std::string text;
    bool aboveHalf;
    Extended tail;
    Extended offset;
};

// Each expectation is the exact difference, written as a decimal literal that the compiler
// rounds once, or as an exact binary value.
const Split kSplitCases[] = {
    {{"three_quarters"}, "0.75", true, 0.25, 0.25},
    {{"small"},
     "0.0001",
     false,
     0xd.1b71758e219652cp-17_x /* 1e-4L */,
     0xf.ff2e48e8a71de6ap-5_x /* 0.4999L */},
    {{"below_half"},
     "0.3",
     false,
     0x9.99999999999999ap-5_x /* 0.3L */,
     0xc.ccccccccccccccdp-6_x /* 0.2L */},
    {{"half"}, "0.5", false, 0.5, 0.0},
    {{"half_as_integer_mantissa"}, "5000e-4", false, 0.5, 0.0},
    {{"hair_below_one"},
     "0.999999999999999999999",
     true,
     0x9.71da05074da7befp-73_x /* 1e-21L */,
     0.5},
    {{"hair_below_one_integer_mantissa"},
     "99999e-5",
     true,
     0xa.7c5ac471b478423p-20_x /* 1e-5L */,
     0xf.ffeb074a771c971p-5_x /* 0.49999L */},
    {{"hair_above_half"},
     "0.5000000000000000000001",
     true,
     0.5,
     0xf.1c90080baf72cb1p-77_x /* 1e-22L */},
    {{"hair_above_half_integer_mantissa"},
     "5000000000000000000000001e-25",
     true,
     0.5,
     0xf.79687aed3eec551p-87_x /* 1e-25L */},
    {{"hair_below_half"},
     "0.4999999999999999999",
     false,
     0xf.ffffffffffffffcp-5_x /* 0.4999999999999999999L */,
     0xe.c1e4a7db69561a5p-67_x /* 1e-19L */},
    {{"far_below_half"}, "0.5e-4000", false, 0x9.c3d73864f3805cp-13292_x /* 0.5e-4000L */, 0.5},
    {{"thousands_of_digits_above_half"},
     "0.5" + std::string(4000, '0') + "1",
     true,
     0.5,
     0xc.7fcbcd4e047b571p-13298_x /* 1e-4002L */},
    {{"tail_subnormal"},
     "0." + std::string(4945, '9') + "5",
     true,
     0x0.0000000000217cfp-16385_x /* 5e-4946L */,
     0.5},
    {{"tail_rounds_to_zero"}, "0." + std::string(5000, '9'), true, 0.0, 0.5},
    {{"tail_tie_to_even"}, kOneMinusTie, true, 0x1p-10_x, 0.5 - 0x1p-10_x},
    // Digits far beyond those kept decide the tie of 1 - p, from either side.
    {{"tail_tie_lifted"},
     kOneMinusTie.substr(0, kOneMinusTie.size() - 1) + "4" + std::string(13000, '9'),
     true,
     0x1p-10_x + 0x1p-73_x,
     0.5 - 0x1p-10_x},
    {{"tail_tie_lowered"},
     kOneMinusTie + std::string(13000, '0') + "1",
     true,
     0x1p-10_x,
     0.5 - 0x1p-10_x},
};

class SplitText : public ::testing::TestWithParam<Split> {};

TEST_P(SplitText, RoundsEachDifferenceOnceFromTheExactDecimal) {
    const Split& c = GetParam();
    const TypedDecimal read = ReadDecimal(c.text, ".");
    EXPECT_TRUE(read.inUnitInterval);
    EXPECT_EQ(read.split.aboveHalf, c.aboveHalf);
    EXPECT_EQ(read.split.tail, c.tail) << Full(read.split.tail);
    EXPECT_EQ(read.split.offset, c.offset) << Full(read.split.offset);
}

INSTANTIATE_TEST_SUITE_P(Differences, SplitText, ::testing::ValuesIn(kSplitCases), RowName());

// `text` ("0." and digits) with zeros and then a 1 added, the 1 being its position-th
// significant digit.
std::string WithDigitAt(std::string text, std::size_t position) {
    const std::size_t significant = text.size() - text.find_first_not_of("0.");
    text.append(position - 1 - significant, '0');
    return text + "1";
}

// 1/2 - p halfway between two extended values, p near 0.05 and near 0.005.
const std::string kHalfMinusTie =
    "0.049999999999999999970184440256648628064795047976076602935791015625";
const std::string kHalfMinusSmallerTie =
    "0.005000000000000000009215718466126787689063348807394504547119140625";
// 1 - p = 2^-10 + 3 x 2^-74, halfway between an odd significand below and an even one above.
const std::string kTailTieEvenAbove =
    "0.99902343749999999999984118132238981868642468953112256713211536407470703125";
// p = 3/4 - 3 x 2^-66: 1 - p = 1/4 + 3 x 2^-66, likewise, for a p between 0.5 and 0.9.
const std::string kThreeQuartersTailTie =
    "0.749999999999999999959342418531793583724720519967377185821533203125";

struct Tie : NamedRow {
    std::string text;
    Extended value;
    Extended tail;
    Extended offset;
};

// The value, 1 - p or 1/2 - p at a tie, or a hair beside one: the typed digits decide, also past
// the 12,000 significant digits that each window keeps (the 12,001st on fold into one sticky
// digit). Expectations: tie_rows() of tests/reference/make_numeric_references.py, each part of
// the exact decimal rounded with fractions.
const Tie kTieCases[] = {
    {{"half_minus_small_tie"},
     kHalfMinusTie,
     0xc.cccccccccccccc4p-8_x,
     0xc.cccccccccccccc4p-8_x,
     0x1.ccccccccccccccdp-2_x},
    {{"half_minus_small_above_tie"},
     WithDigitAt(kHalfMinusTie, 80),
     0xc.cccccccccccccc4p-8_x,
     0xc.cccccccccccccc4p-8_x,
     0xe.666666666666667p-5_x},
    {{"half_minus_small_below_tie"},
     kHalfMinusTie.substr(0, kHalfMinusTie.size() - 1) + "4" + std::string(20, '9'),
     0xc.cccccccccccccc4p-8_x,
     0xc.cccccccccccccc4p-8_x,
     0x1.ccccccccccccccdp-2_x},
    {{"half_minus_smaller_tie"},
     kHalfMinusSmallerTie,
     0x1.47ae147ae147ae4p-8_x,
     0x1.47ae147ae147ae4p-8_x,
     0xf.d70a3d70a3d70a4p-5_x},
    {{"half_minus_smaller_above_tie"},
     WithDigitAt(kHalfMinusSmallerTie, 80),
     0x1.47ae147ae147ae4p-8_x,
     0x1.47ae147ae147ae4p-8_x,
     0xf.d70a3d70a3d70a3p-5_x},
    {{"value_tie_lifted_at_12001st_digit"},
     WithDigitAt(kTieBelowOne, 12001),
     0xf.fffffffffffffffp-4_x,
     0x1.8p-64_x,
     0xf.ffffffffffffffdp-5_x},
    {{"tail_tie"}, kTailTieEvenAbove, 0x1.ff8p-1_x, 0x8.000000000000002p-13_x, 0x1.ffp-2_x},
    // 1 - p's window starts after 0.999: its 12,001st digit is p's 12,004th.
    {{"tail_tie_lowered_at_12001st_kept_digit"},
     WithDigitAt(kTailTieEvenAbove, 12004),
     0x1.ff8p-1_x,
     0x8.000000000000001p-13_x,
     0x1.ffp-2_x},
    {{"three_quarters_tail_tie"},
     kThreeQuartersTailTie,
     0xb.fffffffffffffffp-4_x,
     0x8.000000000000002p-5_x,
     0xf.ffffffffffffffdp-6_x},
    {{"three_quarters_tail_tie_lowered"},
     WithDigitAt(kThreeQuartersTailTie, 12001),
     0xb.fffffffffffffffp-4_x,
     0x8.000000000000001p-5_x,
     0xf.ffffffffffffffdp-6_x},
};

class TieText : public ::testing::TestWithParam<Tie> {};

TEST_P(TieText, RoundsEachPartFromTheExactDigits) {
    const Tie& c = GetParam();
    // A last piece of zeros changes nothing, and must not clear a sticky digit either.
    DecimalScanner withZeros(".");
    withZeros.Feed(c.text);
    withZeros.Feed("0000");
    for (const TypedDecimal& read : {ReadDecimal(c.text, "."), withZeros.Finish()}) {
        EXPECT_EQ(read.value, c.value) << Full(read.value);
        EXPECT_EQ(read.split.tail, c.tail) << Full(read.split.tail);
        EXPECT_EQ(read.split.offset, c.offset) << Full(read.split.offset);
    }
}

INSTANTIATE_TEST_SUITE_P(Ties, TieText, ::testing::ValuesIn(kTieCases), RowName());

TEST(ReadDecimal, KnowsTheUnitIntervalExactly) {
    for (const char* text : {"0", "-0.5", "1", "1.0000000000000000000001", "1e-5000"}) {
        EXPECT_EQ(ReadDecimal(text, ".").inUnitInterval, std::string(text) == "1e-5000") << text;
    }
}

}  // namespace
}  // namespace normq::testing
