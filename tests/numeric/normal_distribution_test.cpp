// Standard normal functions against mpmath at 50 digits, evaluated at the extended value of each
// argument: the values that tests/reference/make_numeric_references.py prints, row by row.
#include "numeric/normal_distribution.h"

#include <gtest/gtest.h>

#include "tests/support/extended_match.h"
#include "tests/support/named_rows.h"

namespace normq {
namespace {

struct Case : testing::NamedRow {
    Extended x;
    Extended expected;
    Extended epsilons;
};

class NormalAreaTable : public ::testing::TestWithParam<Case> {};

// mpmath: ncdf(x) - 1/2.
const Case kAreaCases[] = {
    // The series, c_n and S as normal_distribution.cpp writes them: the recurrence rounds each c_n
    // a few times a pass, which bounds the sum's error by roughly 3 * sum (n + 1)|c_n| / S
    // epsilons, as the generator prints it: 3.7 at x = 0.5, 6 at 1, 32 at 2.5, 57 at 3 and 5200 at
    // 6.8.
    {{"half"}, 0.5L, 0.1914624612740131036377046L, 8},
    {{"one"}, 1.0L, 0.3413447460685429485852325L, 8},
    {{"two_and_a_half"}, 2.5L, 0.4937903346742238648330219L, 64},
    {{"three"}, 3.0L, 0.4986501019683699054733482L, 256},
    // Where an even c_n crosses zero (the generator finds the roots): its term vanishes while
    // the later ones still count, so a lost term alone must not end the sum. Ending there left
    // errors of 9, 4e8 and 1.5e16 epsilons.
    {{"c16_crosses_zero"}, 0.7735212090011146954420944L, 0.2803930090840265940938385L, 8},
    {{"c10_crosses_zero"}, 0.969871415030995306092467L, 0.3339447050079405219420768L, 8},
    {{"c8_crosses_zero"}, 3.273038084870215998450893L, 0.4994680092989606398272244L, 256},
    // The last argument that the series takes.
    {{"series_limit"}, 6.8L, 0.4999999999947690424558554L, 8192},
    // 0.5 - Q(x) with Q below 2e-12: only the subtraction's rounding, half an epsilon.
    {{"tail_seven"}, 7.0L, 0.4999999999987201874561142L, 2},
    {{"tail_rounds_to_half"}, 9.3L, 0.5L, 0},
};

TEST_P(NormalAreaTable, MatchesReference) {
    const Case& c = GetParam();
    EXPECT_WITHIN_EPS(NormalArea(c.x), c.expected, c.epsilons);
    EXPECT_EQ(NormalArea(-c.x), NormalArea(c.x));
}

INSTANTIATE_TEST_SUITE_P(Area, NormalAreaTable, ::testing::ValuesIn(kAreaCases),
                         testing::RowName());

TEST(NormalArea, IsExactlyZeroAtZero) {
    EXPECT_EQ(NormalArea(0.0L), 0.0L);
    EXPECT_EQ(NormalArea(-0.0L), 0.0L);
}

class NormalCdfTable : public ::testing::TestWithParam<Case> {};

// mpmath: ncdf(x).
const Case kCdfCases[] = {
    // Exact: 0.5 itself, and 1 once the area rounds to 0.5.
    {{"zero"}, 0.0L, 0.5L, 0},
    {{"ten_rounds_to_one"}, 10.0L, 1.0L, 0},
    // 0.5 + area: one rounding, and the area's own error shrunk by area / Phi < 1.
    {{"quarter"}, 0.25L, 0.5987063256829237242408538L, 4},
    {{"three"}, 3.0L, 0.9986501019683699054733482L, 4},
    {{"z_975"}, 1.959963984540054L, 0.97499999999999998623433L, 4},
    // 0.5 - area cancels, which scales the area's error by area / Phi: 0.6, 2.2 and 19 here.
    {{"minus_half"}, -0.5L, 0.3085375387259868963622954L, 8},
    {{"minus_one"}, -1.0L, 0.1586552539314570514147675L, 16},
    {{"z_025"}, -1.959963984540054L, 0.02500000000000001376567001L, 16},
    // Q(|x|) below -1, where 0.5 - area would cancel. erfc's argument x / sqrt(2) is rounded, and
    // sqrt(2) before it, which moves Q by x^2 times that relative error, up to 3x^2/4 epsilons:
    // the generator finds 0.7 at -1.05, 8.3 at -5, 29.9 at -8, 32.2 at -10 and 24.5 at -37, and
    // erfcl adds under one.
    {{"below_minus_one_by_an_ulp"}, -0x1.0000000000000002p0L, 0.1586552539314570513885329L, 4},
    {{"minus_one_and_a_twentieth"}, -1.05L, 0.146859056375895945463687L, 4},
    {{"minus_one_point_one"}, -1.1L, 0.1356660609463826751683331L, 4},
    {{"minus_five"}, -5.0L, 2.866515718791939116737523e-7L, 16},
    {{"minus_eight"}, -8.0L, 6.220960574271784123515995e-16L, 32},
    {{"minus_ten"}, -10.0L, 7.619853024160526065973343e-24L, 64},
    {{"minus_thirty_seven"}, -37.0L, 5.725571222524576822683193e-300L, 8192},
};

TEST_P(NormalCdfTable, MatchesReference) {
    const Case& c = GetParam();
    EXPECT_WITHIN_EPS(NormalCdf(c.x), c.expected, c.epsilons);
}

INSTANTIATE_TEST_SUITE_P(Cdf, NormalCdfTable, ::testing::ValuesIn(kCdfCases), testing::RowName());

TEST(NormalCdf, StaysMonotoneAcrossItsBranches) {
    // The series, the central lower branch and the tail meet at -1, 0 and +-6.8.
    for (const Extended edge : {-6.8L, -1.0L, 0.0L, 6.8L}) {
        Extended x = edge - 1e-3L;
        Extended previous = NormalCdf(x);
        for (int i = 0; i < 2000; ++i) {
            x += 1e-6L;
            const Extended current = NormalCdf(x);
            ASSERT_GE(current, previous) << "at x = " << testing::Full(x);
            previous = current;
        }
    }
}

class NormalPdfTable : public ::testing::TestWithParam<Case> {};

// mpmath: npdf(x).
const Case kPdfCases[] = {
    // exp's one ulp, the square root of 2 pi and the division: a few epsilons. The rounding of
    // x * x would add x^2 / 4 (16 at 8), though every x here squares exactly.
    {{"zero"}, 0.0L, 0.3989422804014326779399461L, 2},
    {{"one"}, 1.0L, 0.2419707245191433497978302L, 4},
    {{"minus_two_and_a_half"}, -2.5L, 0.01752830049356853736215832L, 8},
    {{"eight"}, 8.0L, 5.052271083536892287950185e-15L, 64},
};

TEST_P(NormalPdfTable, MatchesReference) {
    const Case& c = GetParam();
    EXPECT_WITHIN_EPS(NormalPdf(c.x), c.expected, c.epsilons);
}

INSTANTIATE_TEST_SUITE_P(Pdf, NormalPdfTable, ::testing::ValuesIn(kPdfCases), testing::RowName());

}  // namespace
}  // namespace normq
