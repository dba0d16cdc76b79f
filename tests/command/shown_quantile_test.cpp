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

// A part below 2^-16000 as the conversion gives it scaled; none above (both fields 0).
ScaledPart Deep(const std::string& high, const std::string& low) {
    const Extended scaled = ReadBinary(high);
    return scaled == 0 ? ScaledPart{} : ScaledPart{scaled, ReadBinary(low), kDeepExponent};
}

TEST(ShownQuantile, ShowsTheCorrectlyRoundedDigitsNearEveryCut) {
    const auto rows = ReadRows(NORMQ_NEAR_CUT_PARTS);
    ASSERT_FALSE(rows.empty()) << NORMQ_NEAR_CUT_PARTS;
    for (const auto& r : rows) {
        SplitProbability p;
        p.tail = ReadBinary(r[1]);
        p.tailLow = ReadBinary(r[2]);
        p.deepTail = Deep(r[3], r[4]);
        p.offset = ReadBinary(r[5]);
        p.offsetLow = ReadBinary(r[6]);
        p.deepOffset = Deep(r[7], r[8]);
        p.aboveHalf = r[9] == "1";
        RecordingFrontEnd frontEnd;
        EXPECT_EQ(ShownQuantile(p, r[0], frontEnd), r[10]) << "tail " << r[1] << " offset " << r[5];
        EXPECT_TRUE(frontEnd.calls.empty());
    }
}

}  // namespace
}  // namespace normq::testing
