// The decision at a rounding cut and its 128-bit normal functions against mpmath: the rows of
// tests/data/cut_decision_cases.tsv, written by tests/reference/make_cut_decision_cases.py.
#include "numeric/cut_decision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/binary_fields.h"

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
// a subnormal tail, on both sides of 1/2: the side is always right, and undecided only where the
// row allows it (|delta| of 1e-15 ulp, or a tail whose low part the conversion cannot keep).
TEST(SideOfMidpoint, DecidesTheSideOfEveryBuiltCase) {
    const auto rows = Rows("side");
    ASSERT_GT(rows.size(), 100u);
    for (const auto& r : rows) {
        const int side =
            SideOfMidpoint(ReadSplitProbability(r, 3), ReadBinary(r[1]), ReadBinary(r[2]));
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
            bound = 0x1p-107L;
        } else if (r[1] == "area") {
            got = {wide::CentralArea(x), 0};
            bound = 0x1p-108L;
        } else {
            got = wide::UpperTail(x);
            bound = 0x1p-99L;
        }
        const DoubleExtended scaled = {std::ldexp(got.m.hi, got.exponent - wantExponent),
                                       std::ldexp(got.m.lo, got.exponent - wantExponent)};
        const Extended error = std::fabs(Subtract(scaled, want).hi) / want.hi;
        EXPECT_LE(error, bound) << r[1] << " at " << r[2] << " + " << r[3];
    }
}

// Where |p - 1/2| is below 2^-16384, z is sqrt(2 pi) (p - 1/2) rounded once onto the fixed
// spacing of the subnormals, ties to even.
TEST(TinyQuantile, RoundsOntoTheSubnormalSpacing) {
    const Extended step = std::ldexp(Extended{1}, -16445);
    struct Case {
        Extended offset;
        Extended expectedSteps;  // round(sqrt(2 pi) k): 2.5066 -> 3, 7.5199 -> 8, 25.066 -> 25
    };
    for (const Case c : {Case{step, 3}, Case{3 * step, 8}, Case{10 * step, 25},
                         Case{std::ldexp(Extended{1}, -16385), 0}}) {
        SplitProbability p;
        p.offset = c.offset;
        p.aboveHalf = true;
        const Extended z = TinyQuantile(p);
        if (c.expectedSteps != 0) {
            EXPECT_EQ(z, c.expectedSteps * step);
        } else {  // 2^-16385 sqrt(2 pi), still subnormal: nint(sqrt(2 pi) 2^60) steps (mpmath)
            EXPECT_EQ(z, 0x281b263fec4e0b2dULL * step);
        }
        p.aboveHalf = false;
        EXPECT_EQ(TinyQuantile(p), -z);
    }
}

}  // namespace
}  // namespace normq::testing
