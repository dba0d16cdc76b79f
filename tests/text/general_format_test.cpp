// The general format at 9 significant digits: notation, the cut with carries, the separator.
#include "text/general_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/support/extended_match.h"
#include "tests/support/named_rows.h"

namespace normq::testing {
namespace {

struct Case : testing::NamedRow {
    Extended value;
    const char* separator;
    const char* expected;
};

const Case kCases[] = {
    {{"zero"}, 0.0, ".", "0"},
    {{"negative_zero"}, -0.0, ".", "0"},
    {{"quantile"}, 0xf.ae0198f77fc26b8p-3_x /* 1.95996398454005423589561L */, ".", "1.95996398"},
    {{"negative"}, -0xf.ae0198f77fc26b8p-3_x /* 1.95996398454005423589561L */, ".", "-1.95996398"},
    {{"nine_digits_below_one"},
     0x8.1b6b625025ad2f8p-5_x /* 0.2533471031357997988543227L */,
     ".",
     "0.253347103"},
    {{"trailing_zeros_dropped"}, 0.5, ".", "0.5"},
    {{"integer"}, 100.0, ".", "100"},
    {{"nine_integer_digits"}, 123456789.0, ".", "123456789"},
    {{"ten_integer_digits"}, 1234567890.0, ".", "1.23456789E9"},
    {{"exponent_nine_padded"}, 100000000.0, ".", "100000000"},
    {{"exponent_ten"}, 1e9, ".", "1E9"},
    {{"fixed_down_to_e_minus_3"},
     0x8.1742df24b1e2f7fp-16_x /* 0.0001234567891L */,
     ".",
     "0.000123456789"},
    {{"lowest_fixed"}, 0xd.1b71758e219652cp-17_x /* 0.0001L */, ".", "0.0001"},
    {{"scientific_below"}, 0xa.7c5ac471b478423p-20_x /* 0.00001L */, ".", "1E-5"},
    {{"scientific_with_digits"},
     0x8.692d630b78c354ep-25_x /* 2.506628274631087680242147e-7L */,
     ".",
     "2.50662827E-7"},
    {{"negative_scientific"},
     -0x8.692d630b78c354ep-25_x /* 2.506628274631087680242147e-7L */,
     ".",
     "-2.50662827E-7"},
    {{"large_scientific"}, 0xf.f0c2e52be28b98cp+75_x /* 6.02214076e23L */, ".", "6.02214076E23"},
    {{"tiny"}, 0x0.000000663278e62p-16385_x /* 1e-4940L */, ".", "1E-4940"},
    {{"carry_through_all_digits"}, 0x9.ffffffea86711ddp+0_x /* 9.999999995L */, ".", "10"},
    {{"no_carry_below_half"}, 0x9.ffffffea8654f81p+0_x /* 9.9999999949999L */, ".", "9.99999999"},
    {{"carry_into_scientific"}, 999999999.5, ".", "1E9"},
    {{"carry_out_of_fixed"}, 0xd.1b71758d9178d5cp-17_x /* 0.000099999999999L */, ".", "0.0001"},
    {{"carry_inside"}, 0x9.e0652288b1e5f9cp-3_x /* 1.23456789951L */, ".", "1.2345679"},
    // The carry stops at the first digit, which it raises instead of becoming a new leading 1.
    {{"carry_into_first_digit"}, 0xf.fffffff24190131p-3_x /* 1.9999999996L */, ".", "2"},
    {{"carry_into_first_digit_below_one"},
     0xc.ccccccc1ce0cdc1p-6_x /* 0.19999999996L */,
     ".",
     "0.2"},
    {{"carry_into_first_of_two_digits"}, 0x9.ffffffff2419013p+1_x /* 19.9999999996L */, ".", "20"},
    // 1.00000000499999999996 rounds to 18 digits as 1.00000000500000000, whose tenth digit lifts
    // the ninth: the cut is made from the 18-digit text, not from the exact value.
    {{"double_rounding_at_eighteen_digits"},
     0x8.000000abcc77118p-3_x /* 1.00000000499999999996L */,
     ".",
     "1.00000001"},
    {{"below_the_eighteen_digit_tie"},
     0x8.000000abcc770e9p-3_x /* 1.0000000049999999949L */,
     ".",
     "1"},
    {{"comma"}, 0xf.ae0198f77fc26b8p-3_x /* 1.95996398454005423589561L */, ",", "1,95996398"},
    {{"comma_scientific"},
     0x8.692d630b78c354ep-25_x /* 2.506628274631087680242147e-7L */,
     ",",
     "2,50662827E-7"},
    {{"comma_below_one"},
     -0x8.1742df24b1e2f7fp-16_x /* 0.0001234567891L */,
     ",",
     "-0,000123456789"},
    {{"largest"}, std::numeric_limits<Extended>::max(), ".", "1.1897315E4932"},
    {{"infinity"}, std::numeric_limits<Extended>::infinity(), ".", "INF"},
    {{"negative_infinity"}, -std::numeric_limits<Extended>::infinity(), ".", "-INF"},
    {{"nan"}, std::numeric_limits<Extended>::quiet_NaN(), ".", "NAN"},
};

class GeneralFormat : public ::testing::TestWithParam<Case> {};

TEST_P(GeneralFormat, WritesNineSignificantDigits) {
    const Case& c = GetParam();
    EXPECT_EQ(FormatGeneral(c.value, c.separator), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Format, GeneralFormat, ::testing::ValuesIn(kCases), testing::RowName());

// The neighbours as the format's texts alone find them: every value within reach stepped through
// with nextafter, and the pair where the text changes found by bisection.
bool WalkedNeighbours(Extended value, int reach, Extended& below, Extended& above) {
    std::vector<Extended> values(2 * static_cast<std::size_t>(reach) + 1);
    values[reach] = value;
    for (int i = reach; i > 0; --i) {
        values[i - 1] = NextAfter(values[i], Extended{0});
    }
    for (int i = reach; i < 2 * reach; ++i) {
        values[i + 1] = NextAfter(values[i], std::numeric_limits<Extended>::infinity());
    }
    const std::string lowest = FormatGeneral(values.front(), ".");
    if (FormatGeneral(values.back(), ".") == lowest) {
        return false;
    }
    std::size_t low = 0;
    std::size_t high = values.size() - 1;
    while (high - low > 1) {
        const std::size_t middle = (low + high) / 2;
        (FormatGeneral(values[middle], ".") == lowest ? low : high) = middle;
    }
    below = values[low];
    above = values[high];
    return true;
}

Extended Stepped(Extended value, int steps) {
    for (; steps > 0; --steps) {
        value = NextAfter(value, std::numeric_limits<Extended>::infinity());
    }
    for (; steps < 0; ++steps) {
        value = NextAfter(value, Extended{0});
    }
    return value;
}

struct CutCase : testing::NamedRow {
    // At a cut (19 digits, the last ten reading 4999999995) as the compiler rounds it, or far
    // from one.
    Extended value;
};

const CutCase kCutCases[] = {
    {{"quantile"}, 0xf.ae0199074d7c31dp-3_x /* 1.959963984999999995L */},
    {{"below_one"}, 0xa.cab5c3be27bad0ep-4_x /* 0.6744897504999999995L */},
    {{"scientific"}, 0x8.692d6310c9cf296p-25_x /* 2.506628274999999995e-7L */},
    {{"far_tail"}, 0x9.69999a1fd1569d1p+4_x /* 150.6000004999999995L */},
    // At powers of ten: the shown text gains a digit ("10", "1"), or the cut sits just above one.
    {{"carry_to_ten"}, 0x9.ffffffea86711d7p+0_x /* 9.999999994999999995L */},
    {{"carry_to_one"}, 0xf.ffffffdda3e82f2p-4_x /* 0.9999999994999999995L */},
    {{"just_above_one"}, 0x8.000000abcc770eap-3_x /* 1.000000004999999995L */},
    // Just above the smallest normal, 3.36210314311e-4932: 3.362103144999999995e-4932 rounded,
    // written by its bits as near_largest's 1.189731494999999995e4932 (literals beyond the range
    // of double trip up cppcheck); and the smallest normal itself, 3.1e8 units of the 18th digit
    // from a cut.
    {{"above_smallest_normal"}, Ldexp(Extended{0x8000000134b3ae8cULL}, -16445)},
    {{"smallest_normal"}, 0x1p-16382_x},
    // From 10^17 on the cut can be an extended value itself: halfway between two 18-digit
    // decimals, the 18-digit rounding takes it up (ties to even), so it is the upper neighbour.
    {{"cut_held_exactly"}, 1234567894999999995_x},
    {{"near_largest"}, Ldexp(Extended{0xfffffffeb5db9da5ULL}, 16320)},
    {{"far_from_a_cut"}, 0.5},
};

class CutNeighboursTable : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutNeighboursTable, AgreeWithTheWalkThroughTheFormatsTexts) {
    for (const int reach : {40, 560}) {
        for (const int steps : {-reach - 40, -reach - 1, -reach, -reach + 1, -1, 0, 1, 2, reach - 1,
                                reach, reach + 1, reach + 40}) {
            const Extended value = Stepped(GetParam().value, steps);
            Extended below = 0, above = 0, walkedBelow = 0, walkedAbove = 0;
            const bool found = CutNeighbours(value, reach, below, above);
            ASSERT_EQ(found, WalkedNeighbours(value, reach, walkedBelow, walkedAbove))
                << testing::Full(value) << " reach " << reach;
            if (found) {
                EXPECT_EQ(below, walkedBelow) << testing::Full(value) << " reach " << reach;
                EXPECT_EQ(above, walkedAbove) << testing::Full(value) << " reach " << reach;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Format, CutNeighboursTable, ::testing::ValuesIn(kCutCases),
                         testing::RowName());

}  // namespace
}  // namespace normq::testing
