// The quantile against z with ncdf(z) = p for the extended value of p, solved with mpmath at 70
// digits: the values that tests/reference/make_numeric_references.py prints, row by row.
#include "numeric/normal_quantile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numeric/normal_distribution.h"
#include "tests/support/counted_normal.h"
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
    {{"centre_0_6"}, 0.6L, 0.2533471031357997988543227L, 64},
    {{"p_0_3"}, 0.3L, -0.5244005127080407840071065L, 64},
    // Near 1/2 the area is solved for p - 1/2 itself (exact in binary for this p), not Phi for p:
    // a few epsilons of z, however small z is.
    {{"just_above_half"}, 0.5000001L, 2.506628274631087680242147e-7L, 16},
    // Further out Phi / (phi(z) * |z|) falls to about 1 / z^2, which shrinks Phi's own error, 2
    // epsilons at most: z is held to about its last place.
    {{"p_0_975"}, 0.975L, 1.95996398454005423589561L, 16},
    {{"p_0_9"}, 0.9L, 1.281551565544600466841546L, 16},
    {{"p_0_01"}, 0.01L, -2.326347874040841100893234L, 16},
    {{"p_1em6"}, 1e-6L, -4.753424308822898948186662L, 16},
    // From here on the Newton passes run out and the bisection brackets the root.
    {{"p_1em10"}, 1e-10L, -6.361340902404056204692553L, 16},
    {{"p_1em12"}, 1e-12L, -7.034483825301131929809152L, 16},
    {{"p_1em20"}, 1e-20L, -9.26234008979840757371371L, 16},
    {{"p_1em100"}, 1e-100L, -21.27345356096532429511823L, 16},
    {{"p_1em300"}, 1e-300L, -37.0470962993611992372239L, 16},
    {{"p_1em4000"}, 1e-4000L, -135.67985171756345255569L, 16},
    {{"just_below_one"}, 0.99999999999999999L, 8.494087954185327216516607L, 16},
    // A subnormal p: Phi there is a multiple of 2^-16445, which leaves the solve alone up to
    // 1e-5 relative off; the tail scaled by 2^16384 closes it to the last place, down to the
    // smallest p.
    {{"subnormal_1em4940"}, 1e-4940L, -150.7901554327150021008923L, 16},
    {{"smallest_subnormal"}, 0x1p-16445L, -150.9494581429579669867788L, 16},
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
    {{"hair_above_half"}, {0.5L, 1e-30L, true}, 2.506628274631000502495201e-30L, 16},
    {{"hair_below_half"}, {0.5L, 3e-25L, false}, -7.519884823893001507291452e-25L, 16},
    // The area's relative error at the switch to the tails is about that of Phi at 0.25.
    {{"offset_just_below_a_quarter"}, {0.2501L, 0.2499L, true}, 0.6741750970746589026686074L, 64},
    // Near 1 the tail carries the digits that p = 1 - 1e-20 in extended would have lost.
    {{"hair_below_one"}, {1e-20L, 0.5L, true}, 9.26234008979840757371371L, 16},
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
        {0x1p-16445L, 0.5L, false}, {0x1p-16445L, 0.5L, true}, {0.5L, 0.0L, false},
        {0.5L, 0x1p-16445L, true},  {0.25L, 0.25L, false},     {0.2500001L, 0.2499999L, true},
    };
    for (Extended t = 1e-4950L; t < 0.25L; t *= 1e7L) {
        ps.push_back({t, 0.5L - t, false});
        ps.push_back({0.5L - t, t, true});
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
    const Extended z = Quantile(0.5L);
    EXPECT_EQ(z, 0.0L);
    EXPECT_FALSE(std::signbit(z));
}

TEST(NormalQuantile, UpperTailMirrorsLowerTailExactly) {
    // For p > 0.5, 1 - p is exact, so the mirror image must be too.
    for (const Extended p : {0.6L, 0.975L, 1 - 1e-5L, 1 - 3e-9L, 1 - 1e-15L, 1 - 0x1p-64L}) {
        EXPECT_EQ(Quantile(p), -Quantile(1 - p)) << testing::Full(p);
    }
}

TEST(NormalQuantile, IncreasesWithP) {
    Extended previous = Quantile(0x1p-16445L);  // the smallest subnormal
    EXPECT_TRUE(std::isfinite(previous));
    for (Extended p = 1e-4900L; p < 0.5L; p *= 1.37L) {
        const Extended z = Quantile(p);
        ASSERT_GT(z, previous) << testing::Full(p);
        previous = z;
    }
}

TEST(NormalQuantile, RecoversPThroughTheCdf) {
    // An epsilon of z moves Phi by about z^2 epsilons, 1370 at 1e-300, and Phi's own error adds
    // 2 at most.
    for (const Extended p : {1e-300L, 1e-30L, 1e-9L, 0.2L, 0.49L}) {
        EXPECT_WITHIN_EPS(NormalCdf(Quantile(p)), p, 2048) << testing::Full(p);
    }
}

}  // namespace
}  // namespace normq::testing
