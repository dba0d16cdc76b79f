// The quantile against z with ncdf(z) = p for the extended value of p, solved with mpmath at 70
// digits: the values that tests/reference/make_numeric_references.py prints, row by row.
#include "numeric/normal_quantile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "numeric/normal_distribution.h"
#include "tests/support/extended_match.h"
#include "tests/support/named_rows.h"

namespace normq {
namespace {

struct Case : testing::NamedRow {
    Extended p;
    Extended z;
    Extended epsilons;
};

class NormalQuantileTable : public ::testing::TestWithParam<Case> {};

// z's relative error is Phi's absolute error over phi(z) * |z|.
const Case kCases[] = {
    // Near the centre Phi is held to half its last place, 2^-66 just below 0.5: 1.3 epsilons of z
    // at 0.6, 0.7 at 0.3.
    {{"centre_0_6"}, 0.6L, 0.2533471031357997988543227L, 64},
    {{"p_0_3"}, 0.3L, -0.5244005127080407840071065L, 64},
    // The same 2^-66 against z = 2.5e-7 is up to 1.25e6 epsilons: Newton stops anywhere in a
    // stretch of z where Phi rounds to the target, and for this p lands 9.7e4 from the root.
    {{"just_above_half"}, 0.5000001L, 2.506628274631087680242147e-7L, 1e5},
    // Further out Phi / (phi(z) * |z|) falls to about 1 / z^2, which cancels the z^2 growth of
    // Phi's
    // error from erfc's rounded argument: about an epsilon of z.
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
    // A subnormal p: Phi there is a multiple of 2^-16445, so it meets the target only to some
    // 2e-11 of p, which moves z by 2e-11 / z^2 relative: about 9000 epsilons.
    {{"subnormal_1em4940"}, 1e-4940L, -150.7901554327150021008923L, 1e5},
};

TEST_P(NormalQuantileTable, MatchesReference) {
    const Case& c = GetParam();
    EXPECT_WITHIN_EPS(NormalQuantile(c.p), c.z, c.epsilons);
}

INSTANTIATE_TEST_SUITE_P(Quantile, NormalQuantileTable, ::testing::ValuesIn(kCases),
                         testing::RowName());

TEST(NormalQuantile, HalfIsExactlyZero) {
    const Extended z = NormalQuantile(0.5L);
    EXPECT_EQ(z, 0.0L);
    EXPECT_FALSE(std::signbit(z));
}

TEST(NormalQuantile, UpperTailMirrorsLowerTailExactly) {
    // For p > 0.5, 1 - p is exact, so the mirror image must be too.
    for (const Extended p : {0.6L, 0.975L, 1 - 1e-5L, 1 - 3e-9L, 1 - 1e-15L, 1 - 0x1p-64L}) {
        EXPECT_EQ(NormalQuantile(p), -NormalQuantile(1 - p)) << testing::Full(p);
    }
}

TEST(NormalQuantile, IncreasesWithP) {
    Extended previous = NormalQuantile(0x1p-16445L);  // the smallest subnormal
    EXPECT_TRUE(std::isfinite(previous));
    for (Extended p = 1e-4900L; p < 0.5L; p *= 1.37L) {
        const Extended z = NormalQuantile(p);
        ASSERT_GT(z, previous) << testing::Full(p);
        previous = z;
    }
}

TEST(NormalQuantile, RecoversPThroughTheCdf) {
    // An epsilon of z moves Phi by about z^2 epsilons, and Phi's own error from erfc's rounded
    // argument adds up to 3z^2/4 more: some 2400 at 1e-300, where z^2 is 1370.
    for (const Extended p : {1e-300L, 1e-30L, 1e-9L, 0.2L, 0.49L}) {
        EXPECT_WITHIN_EPS(NormalCdf(NormalQuantile(p)), p, 4096) << testing::Full(p);
    }
}

}  // namespace
}  // namespace normq
