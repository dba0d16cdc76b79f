// The extended exponential: reference values from mpmath at 50 digits, exp of the extended value
// of each argument, as tests/reference/make_numeric_references.py prints them; and agreement with
// glibc's expl, an independent implementation, in sweeps.
#include "numeric/extended_exp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "tests/support/extended_match.h"
#include "tests/support/named_rows.h"

namespace normq::testing {
namespace {

struct Case : testing::NamedRow {
    Extended x;
    Extended expected;
};

const Case kCases[] = {
    {{"zero"}, 0.0L, 1.0L},
    {{"one"}, 1.0L, 2.718281828459045235360287L},
    {{"minus_half"}, -0.5L, 0.6065306597126334236037995L},
    {{"tiny"}, -1e-5L, 0.9999900000499998333337501L},
    {{"table_edge"}, 0.010830424696249145L, 1.010889286051700459555643L},
    {{"minus_twelve_and_a_half"}, -12.5L, 3.726653172078670992924851e-6L},
    {{"below_double_range"}, -700.0L, 9.859676543759770856705373e-305L},
    // 1.162207662070283274314222e+4932, written as m * 2^16383: a literal beyond the range of
    // double trips up cppcheck.
    {{"near_overflow"}, 11356.5L, std::ldexp(1.953731016797728607659493L, 16383)},
    {{"near_smallest_normal"}, -11355.5L, 2.338895119325637373139713e-4932L},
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
    EXPECT_EQ(ExtendedExp(-11390.0L), 2.431370381848959569753645e-4947L);
}

struct ProductCase : testing::NamedRow {
    Extended factor;
    Extended hi;
    Extended lo;
    Extended expected;
};

const ProductCase kProductCases[] = {
    {{"factor_alone"}, 0.3L, -2.5L, 0, 0.02462549958716963855174857L},
    // lo moves the result by 2^-52 relative, some 2000 epsilons.
    {{"low_part_counts"}, 1, -11000.5L, 0x1p-52L, 3.495842221238916533194996e-4778L},
    {{"both"}, 0x1.8p-9L, -11200.25L, -0x1.4p-53L, 1.819911885013644585693619e-4867L},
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
    EXPECT_EQ(ExtendedExpProduct(0.75L, -11390.0L, 0x1p-51L), 1.823527786386720487124247e-4947L);
    EXPECT_EQ(ExtendedExpProduct(0.5L, -11401.0L, 0), 0.0L);
}

TEST(ExtendedExp, RangeLimits) {
    // Above the limit the reduction would build a power of two beyond the exponent's range.
    for (const Extended x : {11357.0L, 11357.5L, 12000.0L, 1e6L}) {
        EXPECT_EQ(ExtendedExp(x), std::numeric_limits<Extended>::infinity()) << testing::Full(x);
    }
    EXPECT_EQ(ExtendedExp(-11401.0L), 0.0L);
    EXPECT_TRUE(std::isnan(ExtendedExp(std::numeric_limits<Extended>::quiet_NaN())));
}

TEST(ExtendedExp, AgreesWithTheCLibraryWithinOneUlp) {
    std::mt19937_64 generator(20261215);
    const struct {
        Extended low, high;
    } ranges[] = {{-0.02L, 0.02L}, {-1, 1}, {-40, 0}, {-11355, 11356}};
    for (const auto& range : ranges) {
        std::uniform_real_distribution<double> unit(0, 1);
        for (int i = 0; i < 20000; ++i) {
            const Extended x = range.low + (range.high - range.low) * unit(generator);
            const Extended reference = expl(x);
            const Extended ulp = std::ldexp(1.0L, std::ilogb(reference) - 63);
            ASSERT_LE(std::fabs(ExtendedExp(x) - reference), ulp) << testing::Full(x);
        }
    }
}

}  // namespace
}  // namespace normq::testing
