// The quantile against z with ncdf(z) = p for the extended value of p, solved with mpmath at 70
// digits: the values that tests/reference/make_numeric_references.py prints, row by row.
#include "numeric/normal_quantile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numeric/normal_distribution.h"
#include "tests/support/counted_normal.h"
#include "tests/support/decimal_reference.h"
#include "tests/support/extended_match.h"
#include "tests/support/named_rows.h"
#include "tests/support/recording_front_end.h"
namespace normq::testing {
namespace {

// The quantile through a front end that must hear nothing: the normal functions never make a
// search fail.
Extended Quantile(const SplitProbability& p, const NormalFunctions& f = {}) {
    RecordingFrontEnd frontEnd;
    const Extended z = NormalQuantile(p, frontEnd, f);
    EXPECT_TRUE(frontEnd.calls.empty()) << Full(p.tail) << " " << Full(p.offset);
    return z;
}

Extended Quantile(Extended p) {
    RecordingFrontEnd frontEnd;
    const Extended z = NormalQuantile(p, frontEnd);
    EXPECT_TRUE(frontEnd.calls.empty()) << Full(p);
    return z;
}

struct Case : testing::NamedRow {
    Extended p;
    Extended z;
    Extended epsilons;
};

class NormalQuantileTable : public ::testing::TestWithParam<Case> {};

// z's relative error is Phi's absolute error over phi(z) * |z|.
const Case kCases[] = {
    // Near the centre the area is solved for |p - 1/2| (0.1 and 0.2 here, each rounded once) and
    // held to about its last place: an epsilon or so of z at 0.6 and at 0.3.
    {{"centre_0_6"}, Dec("0.6"), Dec("0.2533471031357997988543227"), 64},
    {{"p_0_3"}, Dec("0.3"), -Dec("0.5244005127080407840071065"), 64},
    // Near 1/2 the area is solved for p - 1/2 itself (exact in binary for this p), not Phi for p:
    // a few epsilons of z, however small z is.
    {{"just_above_half"}, Dec("0.5000001"), Dec("2.506628274631087680242147e-7"), 16},
    // Further out Phi / (phi(z) * |z|) falls to about 1 / z^2, which shrinks Phi's own error, 2
    // epsilons at most: z is held to about its last place.
    {{"p_0_975"}, Dec("0.975"), Dec("1.95996398454005423589561"), 16},
    {{"p_0_9"}, Dec("0.9"), Dec("1.281551565544600466841546"), 16},
    {{"p_0_01"}, Dec("0.01"), -Dec("2.326347874040841100893234"), 16},
    {{"p_1em6"}, Dec("1e-6"), -Dec("4.753424308822898948186662"), 16},
    // From here on the Newton passes run out and the bisection brackets the root.
    {{"p_1em10"}, Dec("1e-10"), -Dec("6.361340902404056204692553"), 16},
    {{"p_1em12"}, Dec("1e-12"), -Dec("7.034483825301131929809152"), 16},
    {{"p_1em20"}, Dec("1e-20"), -Dec("9.26234008979840757371371"), 16},
    {{"p_1em100"}, Dec("1e-100"), -Dec("21.27345356096532429511823"), 16},
    {{"p_1em300"}, Dec("1e-300"), -Dec("37.0470962993611992372239"), 16},
    {{"p_1em4000"}, Dec("1e-4000"), -Dec("135.67985171756345255569"), 16},
    {{"just_below_one"}, Dec("0.99999999999999999"), Dec("8.494087954185327216516607"), 16},
    // A subnormal p: Phi there is a multiple of 2^-16445, which leaves the solve alone up to
    // 1e-5 relative off; the tail scaled by 2^16384 closes it to the last place, down to the
    // smallest p.
    {{"subnormal_1em4940"}, Dec("1e-4940"), -Dec("150.7901554327150021008923"), 16},
    {{"smallest_subnormal"}, 0x1p-16445_x, -Dec("150.9494581429579669867788"), 16},
};

TEST_P(NormalQuantileTable, MatchesReference) {
    const Case& c = GetParam();
    EXPECT_WITHIN_EPS(Quantile(c.p), c.z, c.epsilons);
}

INSTANTIATE_TEST_SUITE_P(Quantile, NormalQuantileTable, ::testing::ValuesIn(kCases),
                         testing::RowName());

struct SplitCase : testing::NamedRow {
    SplitProbability p;
    Extended z;
    Extended epsilons;
};

class SplitQuantileTable : public ::testing::TestWithParam<SplitCase> {};

const SplitCase kSplitCases[] = {
    // Near 1/2 the area is solved for the offset itself: z = sqrt(2 pi) d (1 + ...), held to the
    // area's own few epsilons however small d is.
    {{"hair_above_half"}, {0.5_x, Dec("1e-30"), true}, Dec("2.506628274631000502495201e-30"), 16},
    {{"hair_below_half"}, {0.5_x, Dec("3e-25"), false}, -Dec("7.519884823893001507291452e-25"), 16},
    // The area's relative error at the switch to the tails is about that of Phi at 0.25.
    {{"offset_just_below_a_quarter"},
     {Dec("0.2501"), Dec("0.2499"), true},
     Dec("0.6741750970746589026686074"),
     64},
    // Near 1 the tail carries the digits that p = 1 - 1e-20 in extended would have lost.
    {{"hair_below_one"}, {Dec("1e-20"), 0.5_x, true}, Dec("9.26234008979840757371371"), 16},
};

TEST_P(SplitQuantileTable, MatchesReference) {
    const SplitCase& c = GetParam();
    EXPECT_WITHIN_EPS(Quantile(c.p), c.z, c.epsilons);
}

INSTANTIATE_TEST_SUITE_P(Quantile, SplitQuantileTable, ::testing::ValuesIn(kSplitCases),
                         testing::RowName());

TEST(NormalQuantile, EvaluationsStayWithinTheWorstCase) {
    // normal_quantile.cpp works out 230 for the smallest subnormal tail; nothing may cost more.
    std::vector<SplitProbability> ps = {
        {0x1p-16445_x, 0.5_x, false}, {0x1p-16445_x, 0.5_x, true},
        {0.5_x, 0.0_x, false},        {0.5_x, 0x1p-16445_x, true},
        {0.25_x, 0.25_x, false},      {Dec("0.2500001"), Dec("0.2499999"), true},
    };
    for (Extended t = Dec("1e-4950"); t < 0.25_x; t *= 1e7_x) {
        ps.push_back({t, 0.5_x - t, false});
        ps.push_back({0.5_x - t, t, true});
    }
    const NormalFunctions counted{testing::CountedCdf, testing::CountedSignedArea,
                                  testing::CountedPdf};
    for (const SplitProbability& p : ps) {
        testing::g_evaluations = {};
        Quantile(p, counted);
        EXPECT_LE(testing::g_evaluations.Total(), 230)
            << testing::Full(p.tail) << " " << testing::Full(p.offset);
    }
}

TEST(NormalQuantile, HalfIsExactlyZero) {
    const Extended z = Quantile(0.5_x);
    EXPECT_EQ(z, 0.0_x);
    EXPECT_FALSE(SignBit(z));
}

TEST(NormalQuantile, UpperTailMirrorsLowerTailExactly) {
    // For p > 0.5, 1 - p is exact, so the mirror image must be too.
    for (const Extended p : {Dec("0.6"), Dec("0.975"), 1 - Dec("1e-5"), 1 - Dec("3e-9"),
                             1 - Dec("1e-15"), 1 - 0x1p-64_x}) {
        EXPECT_EQ(Quantile(p), -Quantile(1 - p)) << testing::Full(p);
    }
}

TEST(NormalQuantile, IncreasesWithP) {
    Extended previous = Quantile(0x1p-16445_x);  // the smallest subnormal
    EXPECT_FALSE(IsNan(previous) || IsInf(previous));
    const Extended ratio = Dec("1.37");
    for (Extended p = Dec("1e-4900"); p < 0.5_x; p *= ratio) {
        const Extended z = Quantile(p);
        ASSERT_GT(z, previous) << testing::Full(p);
        previous = z;
    }
}

TEST(NormalQuantile, RecoversPThroughTheCdf) {
    // An epsilon of z moves Phi by about z^2 epsilons, 1370 at 1e-300, and Phi's own error adds
    // 2 at most.
    for (const Extended p : {Dec("1e-300"), Dec("1e-30"), Dec("1e-9"), Dec("0.2"), Dec("0.49")}) {
        EXPECT_WITHIN_EPS(NormalCdf(Quantile(p)), p, 2048) << testing::Full(p);
    }
}

}  // namespace
}  // namespace normq::testing
