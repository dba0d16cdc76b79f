// The fast path's error branch by branch against mpmath: the rows of
// tests/data/fast_path_cases.tsv (tests/reference/make_fast_path_cases.py), held to the bounds
// that numeric/normal_quantile.cpp derives. The decision at a cut relies on them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "arithmetic/double_extended.h"
#include "numeric/normal_quantile.h"
#include "tests/support/binary_fields.h"
#include "tests/support/recording_front_end.h"

namespace normq::testing {
namespace {

// In units in the last place of the exact z, as normal_quantile.cpp derives them: proven for the
// area's branches (tools/area_error_bound.py), from the tail's stated errors beyond.
const std::map<std::string, double> kBounds = {
    {"near_half", 9.0},       {"centre", 13.0},          {"cancelling_tail", 16.6},
    {"tail_polynomial", 3.7}, {"tail_exponential", 1.5}, {"tail_bracketed", 0.7},
    {"far_tail", 0.7},        {"subnormal_tail", 0.51},
};

TEST(FastPath, StaysWithinEachBranchsBound) {
    const auto rows = ReadRows(NORMQ_FAST_PATH_CASES);
    ASSERT_FALSE(rows.empty()) << NORMQ_FAST_PATH_CASES;
    std::map<std::string, double> worst;
    for (const auto& r : rows) {
        SplitProbability p;
        p.tail = ReadBinary(r[1]);
        p.offset = ReadBinary(r[2]);
        p.aboveHalf = r[3] == "1";
        p.deep = ReadBinary(r[6]);
        p.deepLow = ReadBinary(r[7]);
        const DoubleExtended exact = {ReadBinary(r[4]), ReadBinary(r[5])};
        RecordingFrontEnd frontEnd;
        const Extended z = NormalQuantile(p, frontEnd);
        EXPECT_TRUE(frontEnd.calls.empty());
        const Extended ulp = Ldexp(Extended{1}, Ilogb(exact.hi) - 63);
        const double error =
            static_cast<double>(Abs(double_extended::Subtract({z, 0}, exact).hi) / ulp);
        worst[r[0]] = std::max(worst[r[0]], error);
        EXPECT_LE(error, kBounds.at(r[0])) << r[0] << ": tail " << r[1] << " offset " << r[2];
    }
    for (const auto& [branch, error] : worst) {
        std::printf("%-17s largest error %.2f ulp (bound %.2f)\n", branch.c_str(), error,
                    kBounds.at(branch));
    }
}

}  // namespace
}  // namespace normq::testing
