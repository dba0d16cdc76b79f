// The decision at a rounding cut and its 128-bit normal functions against mpmath: the rows of
// tests/data/cut_decision_cases.tsv, written by tests/reference/make_cut_decision_cases.py.
#include "numeric/cut_decision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/binary_fields.h"
#include "tests/support/decimal_reference.h"
namespace normq::testing {
namespace {

using Row = std::vector<std::string>;

std::vector<Row> Rows(const std::string& kind) {
    std::vector<Row> rows;
    for (Row& row : ReadRows(NORMQ_CUT_DECISION_CASES)) {
        if (row[0] == kind) {
            rows.push_back(row);
        }
    }
    return rows;
}

// Built at c' + delta ulp in every branch, from the tiny area through the continued fraction to
// a tail at the smallest subnormal, on both sides of 1/2: the side is always right, and
// undecided only where the row allows it (|delta| of 1e-15 ulp).
TEST(SideOfMidpoint, DecidesTheSideOfEveryBuiltCase) {
    const auto rows = Rows("side");
    ASSERT_GT(rows.size(), 100u);
    for (const auto& r : rows) {
        const int side = SideOfMidpoint(ReadSplitProbability(r, {3, 5, 7, 10, 12}),
                                        ReadBinary(r[1]), ReadBinary(r[2]));
        const int expected = std::atoi(r[8].c_str());
        if (side == 0 && r[9] == "1") {
            continue;
        }
        EXPECT_EQ(side, expected) << "below " << r[1] << " tail " << r[3] << " offset " << r[5];
    }
}

// Each function within the bound that cut_decision.cpp derives for it, over its worst regions.
TEST(WideNormalFunctions, StayWithinTheirBounds) {
    using namespace double_extended;
    const auto rows = Rows("wide");
    ASSERT_FALSE(rows.empty());
    for (const auto& r : rows) {
        const DoubleExtended x = {ReadBinary(r[2]), ReadBinary(r[3])};
        const DoubleExtended want = {ReadBinary(r[4]), ReadBinary(r[5])};
        const int wantExponent = std::atoi(r[6].c_str());
        wide::Scaled got;
        Extended bound = 0;
        if (r[1] == "factor") {
            got = wide::GaussianFactor(x);
            bound = 0x1p-107_x;
        } else if (r[1] == "area") {
            got = {wide::CentralArea(x), 0};
            bound = 0x1p-108_x;
        } else if (r[1] == "density") {
            got = wide::Density(x);
            bound = 0x1p-106_x;
        } else if (r[1] == "mills") {
            got = {wide::MillsRatio(x), 0};
            bound = 0x1p-110_x;
        } else {
            got = wide::UpperTail(x);
            bound = 0x1p-99_x;
        }
        const DoubleExtended scaled = {Ldexp(got.m.hi, got.exponent - wantExponent),
                                       Ldexp(got.m.lo, got.exponent - wantExponent)};
        const Extended error = Abs(Subtract(scaled, want).hi) / want.hi;
        EXPECT_LE(error, bound) << r[1] << " at " << r[2] << " + " << r[3];
    }
}

// Where |p - 1/2| is below 2^-16384, z is sqrt(2 pi) (p - 1/2) rounded once onto the fixed
// spacing of the subnormals, ties to even: from the offset as extended holds it, or from the
// scaled offset (x 2^16384) that the conversion gives there, whose bits the subnormal loses.
TEST(TinyQuantile, RoundsOntoTheSubnormalSpacing) {
    const Extended step = Ldexp(Extended{1}, -16445);
    const Extended scaledStep = Ldexp(Extended{1}, -61);  // a step times 2^16384
    // n + 1/2 steps over sqrt(2 pi): the low part alone decides which integer is nearer.
    const Extended halfway = 1000.5_x / Dec("2.506628274631000502415765284811045253") * scaledStep;
    struct Case {
        const char* name;
        Extended offset;
        Extended deep;  // the offset x 2^16384, and what that left
        Extended deepLow;
        Extended expectedSteps;  // nint(sqrt(2 pi) d / step), mpmath
    };
    const Case cases[] = {
        {"one_step", step, 0, 0, 3},  // 2.5066
        {"three_steps", 3 * step, 0, 0, 8},
        {"ten_steps", 10 * step, 0, 0, 25},
        // 2^-16385 sqrt(2 pi), still subnormal: nint(sqrt(2 pi) 2^60) steps
        {"top_of_the_subnormals", Ldexp(Extended{1}, -16385), 0, 0, 0x281b263fec4e0b2dULL},
        // 1.4 steps: extended holds 1 step (3), the scaled part 3.509
        {"scaled_1.4_steps", step, Dec("1.4") * scaledStep, 0, 4},
        // 0.45 steps rounds to 0 in extended, and z = 1.128 steps to one
        {"scaled_under_the_subnormals", 0, Dec("0.45") * scaledStep, 0, 1},
        {"low_part_above_halfway", 0, halfway, Ldexp(scaledStep, -48), 1001},
        {"low_part_below_halfway", 0, halfway, -Ldexp(scaledStep, -48), 1000},
    };
    for (const Case& c : cases) {
        SplitProbability p;
        p.tail = 0.5_x;
        p.offset = c.offset;
        p.deep = c.deep;
        p.deepLow = c.deepLow;
        p.aboveHalf = true;
        Extended below = -1;
        Extended above = -1;
        const Extended z = TinyQuantile(p, below, above);
        EXPECT_EQ(z, c.expectedSteps * step) << c.name;
        EXPECT_EQ(below, 0) << c.name;
        EXPECT_EQ(above, 0) << c.name;
        p.aboveHalf = false;
        EXPECT_EQ(TinyQuantile(p, below, above), -z) << c.name;
    }
}

// z within 2^-54 of a step's midpoint: the parts cannot tell, and the steps around it go to the
// exact decision. The offset is 1000.5 steps over sqrt(2 pi), scaled, to 2^-128 (mpmath).
TEST(TinyQuantile, LeavesAMidpointItCannotTellToTheExactDecision) {
    const Extended step = Ldexp(Extended{1}, -16445);
    SplitProbability p;
    p.tail = 0.5_x;
    p.deep = 0xc79224ea1dbc8b9fp-116_x;
    p.deepLow = -0xcf18db24a9901b36p-181_x;
    p.aboveHalf = true;
    Extended below = 0;
    Extended above = 0;
    TinyQuantile(p, below, above);
    EXPECT_EQ(below, 1000 * step);
    EXPECT_EQ(above, 1001 * step);
}

}  // namespace
}  // namespace normq::testing
