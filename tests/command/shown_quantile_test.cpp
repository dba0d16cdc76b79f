// The command's answer for parts as the conversion gives them (each part rounded to extended, and
// the rest beside it): texts built a fraction of an ulp from the midpoint c' of the extended values
// around a rounding cut, in every branch, whose expected lines come from mpmath
// (tests/reference/make_near_cut_cases.py, which writes tests/data/near_cut_parts.tsv).
#include <gtest/gtest.h>

#include "base/split_probability.h"
#include "command/calc_command.h"
#include "tests/support/binary_fields.h"
#include "tests/support/recording_front_end.h"

namespace normq::testing {
namespace {

TEST(ShownQuantile, ShowsTheCorrectlyRoundedDigitsNearEveryCut) {
    const auto rows = ReadRows(NORMQ_NEAR_CUT_PARTS);
    ASSERT_FALSE(rows.empty()) << NORMQ_NEAR_CUT_PARTS;
    for (const auto& r : rows) {
        const SplitProbability p = ReadSplitProbability(r, {1, 5, 9, 3, 7});
        RecordingFrontEnd frontEnd;
        EXPECT_EQ(ShownQuantile(p, r[0], frontEnd), r[10]) << "tail " << r[1] << " offset " << r[5];
        EXPECT_TRUE(frontEnd.calls.empty());
    }
}

}  // namespace
}  // namespace normq::testing
