// The solvers over the standard normal functions and over simple functions of their own.
// Reference quantiles: z with ncdf(z) = p for the extended value of p, from mpmath, as
// tests/reference/make_numeric_references.py prints them (p_0_975, p_0_025, p_1em10).
#include "numeric/solvers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numeric/normal_distribution.h"
#include "tests/support/counted_normal.h"
#include "tests/support/decimal_reference.h"
#include "tests/support/extended_match.h"
#include "tests/support/named_rows.h"
#include "tests/support/recording_front_end.h"
namespace normq::testing {
namespace {

const Extended kTolerance = Dec("1e-12");

// The normal functions never make a search fail: every search of these tests would report to it.
class Solvers : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(m_frontEnd.calls.empty()); }

    RecordingFrontEnd m_frontEnd;
};

TEST_F(Solvers, NewtonTargetHalfStaysAtZero) {
    Extended z = 0;
    SolveNewton(z, NormalCdf, NormalPdf, 0.5_x, kTolerance, m_frontEnd);
    EXPECT_EQ(z, 0.0_x);
}

TEST_F(Solvers, NewtonConvergesFromZeroInTheCentre) {
    Extended z = 0;
    SolveNewton(z, NormalCdf, NormalPdf, Dec("0.975"), kTolerance, m_frontEnd);
    // Newton's last step was below 1e-12, so the iterate after it is at rounding level: Phi near
    // 0.975 is held to 2^-65, which fixes z to 2 epsilons, and Phi's own few add a little more.
    EXPECT_WITHIN_EPS(z, Dec("1.95996398454005423589561"), 16);
    z = 0;
    SolveNewton(z, NormalCdf, NormalPdf, Dec("0.025"), kTolerance, m_frontEnd);
    EXPECT_WITHIN_EPS(z, -Dec("1.959963984540054235518797"), 16);
}

TEST_F(Solvers, NewtonFallsBackToBisectionFarOut) {
    // Twenty Newton passes from 0 reach only about -6.16; the bracket and bisection finish the
    // search to their relative width of 1e-12, 6.4e-12 here.
    Extended z = 0;
    SolveNewton(z, NormalCdf, NormalPdf, Dec("1e-10"), kTolerance, m_frontEnd);
    EXPECT_NEAR(static_cast<double>(z), -6.361340902404056, 1e-11);
}

TEST_F(Solvers, NewtonEvaluationsStayWithinTheWorstCaseForEveryTarget) {
    // The quantile's targets, (0, 0.5]: the worst is the smallest subnormal, where the Newton
    // passes stop near -6.2 and the unit steps must walk down to -151.
    std::vector<Extended> targets = {0x1p-16445_x, 0x1p-16444_x,      0x1p-16382_x,      0x1p-64_x,
                                     0x1p-63_x,    0.5_x - 0x1p-64_x, 0.5_x - 0x1p-66_x, 0.5_x};
    for (Extended t = Dec("1e-4950"); t < 0.5_x; t *= 1e7_x) {
        targets.push_back(t);
    }
    for (int i = 1; i <= 50; ++i) {
        targets.push_back(i / 100.0_x);
    }
    for (const Extended target : targets) {
        testing::g_evaluations = {};
        Extended z = 0;
        SolveNewton(z, testing::CountedCdf, testing::CountedPdf, target, kTolerance, m_frontEnd);
        // The worst case that normal_quantile.cpp works out, less its closing Newton step.
        EXPECT_LE(testing::g_evaluations.cdf, 208) << testing::Full(target);
        EXPECT_LE(testing::g_evaluations.pdf, 20) << testing::Full(target);
    }
}

Extended Steps(Extended x) { return Floor(x); }

Extended NegatedSteps(Extended x) { return -Floor(x); }

TEST_F(Solvers, BisectionMidpointOnTheTargetMovesTheLowerEnd) {
    // F equals the target all over [2, 3): each midpoint there moves the lower end, so the search
    // closes on the upper edge of the flat, whichever way F runs.
    Extended result = 0;
    SolveBisection(Steps, result, 1, 2, 1, 4, kTolerance, m_frontEnd);
    EXPECT_NEAR(static_cast<double>(result), 3.0, 1e-11);
    SolveBisection(NegatedSteps, result, -1, -2, 1, 4, kTolerance, m_frontEnd);
    EXPECT_NEAR(static_cast<double>(result), 3.0, 1e-11);
}

Extended Identity(Extended x) { return x; }

Extended Decreasing(Extended x) { return 2 - x; }

Extended Negated(Extended x) { return -x; }

TEST_F(Solvers, ValidBracketsSayNothing) {
    // The bisection stops at 1e-12 of the upper end, 1 and 2 here; the fixture checks that the
    // front end heard nothing.
    Extended result = 0;
    SolveBisection(Identity, result, 1, Dec("0.3"), 0, 1, kTolerance, m_frontEnd);
    EXPECT_NEAR(static_cast<double>(result), 0.3, 1e-12);
    SolveBisection(Decreasing, result, -1, 0.5_x, 1, 2, kTolerance, m_frontEnd);
    EXPECT_NEAR(static_cast<double>(result), 1.5, 2e-12);
}

TEST(SolveBisection, InvalidBracketShowsMessageThenRequestsEndAndStillSearches) {
    // Both ends lie above the target: every midpoint moves the upper end down towards 2.
    RecordingFrontEnd frontEnd;
    Extended result = -1;
    SolveBisection(Identity, result, 1, 0.5_x, 2, 3, kTolerance, frontEnd);
    const std::vector<std::string> expected = {"上限と下限の組み合わせが不適切です。",
                                               RecordingFrontEnd::kTermination};
    EXPECT_EQ(frontEnd.calls, expected);
    EXPECT_NEAR(static_cast<double>(result), 2.0, 1e-11);
}

TEST_F(Solvers, BisectionStopsAtTheAbsoluteFloorNearZero) {
    Extended result = 1;
    SolveBisection(Identity, result, 1, 0, -1, 1, kTolerance, m_frontEnd);
    EXPECT_LT(Abs(result), Dec("1e-14"));
}

// A bracket with an end at 0 that is the root: the relative test, |upper| * tolerance against
// the width, can never hold, since the width is the other end's magnitude. Only the absolute
// floor ends the search: the free end halves 47 times, to 2^-47 = 7.1e-15 < 1e-14 (2^-46 is
// 1.4e-14), and the last midpoint is 2^-48 exactly.
struct EndAtZero : NamedRow {
    RealFunction f;
    Extended direction;
    Extended lower;
    Extended upper;
    Extended result;
};

const EndAtZero kEndsAtZero[] = {
    {{"lower_end"}, Identity, 1, 0, 1, 0x1p-48_x},
    {{"upper_end"}, Identity, 1, -1, 0, -0x1p-48_x},
    {{"lower_end_decreasing"}, Negated, -1, 0, 1, 0x1p-48_x},
    {{"upper_end_decreasing"}, Negated, -1, -1, 0, -0x1p-48_x},
};

class BisectionEndAtZero : public ::testing::TestWithParam<EndAtZero> {};

TEST_P(BisectionEndAtZero, StopsAtTheAbsoluteFloor) {
    const EndAtZero& c = GetParam();
    RecordingFrontEnd frontEnd;
    Extended result = 1;
    SolveBisection(c.f, result, c.direction, 0, c.lower, c.upper, kTolerance, frontEnd);
    EXPECT_EQ(result, c.result) << Full(result);
    EXPECT_TRUE(frontEnd.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(SolveBisection, BisectionEndAtZero, ::testing::ValuesIn(kEndsAtZero),
                         RowName());

}  // namespace
}  // namespace normq::testing
