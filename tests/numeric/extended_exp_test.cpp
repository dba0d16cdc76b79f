// The extended exponential: reference values from mpmath at 50 digits, exp of the extended value
// of each argument, as tests/reference/make_numeric_references.py prints them.

#include "numeric/extended_exp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "tests/support/decimal_reference.h"
#include "tests/support/extended_match.h"
#include "tests/support/named_rows.h"
namespace normq::testing {
namespace {

struct Case : testing::NamedRow {
    Extended x;
    Extended expected;
};

const Case kCases[] = {
    {{"zero"}, 0.0_x, 1.0_x},
    {{"one"}, 1.0_x, Dec("2.718281828459045235360287")},
    {{"minus_half"}, -0.5_x, Dec("0.6065306597126334236037995")},
    {{"tiny"}, -Dec("1e-5"), Dec("0.9999900000499998333337501")},
    {{"table_edge"}, Dec("0.010830424696249145"), Dec("1.010889286051700459555643")},
    {{"minus_twelve_and_a_half"}, -12.5_x, Dec("3.726653172078670992924851e-6")},
    {{"below_double_range"}, -700.0_x, Dec("9.859676543759770856705373e-305")},
    // 1.162207662070283274314222e+4932, written as m * 2^16383: a literal beyond the range of
    // double trips up cppcheck.
    {{"near_overflow"}, 11356.5_x, Ldexp(Dec("1.953731016797728607659493"), 16383)},
    {{"near_smallest_normal"}, -11355.5_x, Dec("2.338895119325637373139713e-4932")},
};

class ExtendedExpTable : public ::testing::TestWithParam<Case> {};

TEST_P(ExtendedExpTable, MatchesReference) {
    // One epsilon relative, an ulp or a little more: the table's tails and the short Taylor sum
    // keep the error before the last rounding far below that rounding.
    EXPECT_WITHIN_EPS(ExtendedExp(GetParam().x), GetParam().expected, 1);
}

INSTANTIATE_TEST_SUITE_P(Exp, ExtendedExpTable, ::testing::ValuesIn(kCases), testing::RowName());

TEST(ExtendedExp, SubnormalResultIsRoundedOnce) {
    // exp(-11390) = 2.431370381848959569753645e-4947 (the generator's subnormal_result), a
    // subnormal with 48 bits left, far coarser than the error before the last rounding: the result
    // is the literal's own rounding.
    EXPECT_EQ(ExtendedExp(-11390.0_x), Dec("2.431370381848959569753645e-4947"));
}

struct ProductCase : testing::NamedRow {
    Extended factor;
    Extended hi;
    Extended lo;
    Extended expected;
};

const ProductCase kProductCases[] = {
    {{"factor_alone"}, Dec("0.3"), -2.5_x, 0, Dec("0.02462549958716963855174857")},
    // lo moves the result by 2^-52 relative, some 2000 epsilons.
    {{"low_part_counts"}, 1, -11000.5_x, 0x1p-52_x, Dec("3.495842221238916533194996e-4778")},
    {{"both"}, 0x1.8p-9_x, -11200.25_x, -0x1.4p-53_x, Dec("1.819911885013644585693619e-4867")},
};

class ExtendedExpProductTable : public ::testing::TestWithParam<ProductCase> {};

TEST_P(ExtendedExpProductTable, MatchesReference) {
    // The exponential's ulp and the factor's product with the table entry: two epsilons.
    const ProductCase& c = GetParam();
    EXPECT_WITHIN_EPS(ExtendedExpProduct(c.factor, c.hi, c.lo), c.expected, 2);
}

INSTANTIATE_TEST_SUITE_P(Exp, ExtendedExpProductTable, ::testing::ValuesIn(kProductCases),
                         testing::RowName());

TEST(ExtendedExpProduct, SubnormalResultIsRoundedOnce) {
    // 0.75 exp(-11390 + 2^-51) (the generator's subnormal_result), 48 bits left: the literal's
    // own rounding.
    EXPECT_EQ(ExtendedExpProduct(0.75_x, -11390.0_x, 0x1p-51_x),
              Dec("1.823527786386720487124247e-4947"));
    EXPECT_EQ(ExtendedExpProduct(0.5_x, -11401.0_x, 0), 0.0_x);
}

TEST(ExtendedExp, RangeLimits) {
    // Above the limit the reduction would build a power of two beyond the exponent's range.
    for (const Extended x : {11357.0_x, 11357.5_x, 12000.0_x, 1e6_x}) {
        EXPECT_EQ(ExtendedExp(x), std::numeric_limits<Extended>::infinity()) << testing::Full(x);
    }
    EXPECT_EQ(ExtendedExp(-11401.0_x), 0.0_x);
    EXPECT_TRUE(IsNan(ExtendedExp(std::numeric_limits<Extended>::quiet_NaN())));
}

}  // namespace
}  // namespace normq::testing
