// The whole calculate command: typed text in, result line or refusal out. Expected digits are the
// mpmath quantile of the decimal exactly as typed, written as the format writes it (18 digits,
// then 9): tests/reference/make_numeric_references.py prints them.
#include "command/calc_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numeric/solvers.h"
#include "tests/support/bracket_failing_normal.h"
#include "tests/support/named_rows.h"
#include "tests/support/recording_front_end.h"
#include "text/decimal_scanner.h"

namespace normq::testing {
namespace {

struct Case : testing::NamedRow {
    std::string typed;
    const char* shown;  // after the prefix; nullptr for the refusal
};

const Case kCases[] = {
    {{"p_0_975"}, "0.975", "1.95996398"},
    {{"p_0_95"}, "0.95", "1.64485363"},
    {{"spaces_around"}, " 0.9 ", "1.28155157"},
    {{"p_0_6"}, "0.6", "0.253347103"},
    {{"half"}, "0.5", "0"},
    {{"just_above_half"}, "0.5000001", "2.50662827E-7"},
    {{"p_0_025"}, "0.025", "-1.95996398"},
    {{"fallback"}, "1e-10", "-6.3613409"},
    // Far tails, where only a tail function with full relative accuracy gets the digits right.
    {{"p_1em12"}, "1e-12", "-7.03448383"},
    {{"p_1em100"}, "1e-100", "-21.2734536"},
    {{"p_1em300"}, "1e-300", "-37.0470963"},
    {{"upper_1em12"}, "0.999999999999", "7.03448383"},
    {{"hair_below_one"}, "0.99999999999999999994", "9.06910374"},
    {{"subnormal"}, "1e-4940", "-150.790155"},
    // Within a hair of 1 or 1/2, where the extended p has lost the digits that fix z.
    {{"closer_to_one_than_extended_resolves"}, "0.99999999999999999999", "9.26234009"},
    {{"hair_above_half"}, "0.5000000000000000000001", "2.50662827E-22"},
    {{"hair_below_half"}, "0.4999999999999999999", "-2.50662827E-19"},
    {{"zero"}, "0", nullptr},
    {{"hair_above_one"}, "1.0000000000000000000001", nullptr},
    {{"one"}, "1", nullptr},
    {{"above_one"}, "1.5", nullptr},
    {{"negative"}, "-0.3", nullptr},
    {{"nothing"}, "", nullptr},
    {{"letters"}, "abc", nullptr},
    {{"comma"}, "0,975", nullptr},
    {{"full_width"}, "０．９", nullptr},
    {{"rounds_to_zero"}, "1e-5000", nullptr},
    {{"overflow"}, "1e5000", nullptr},
};

class CalculateTable : public ::testing::TestWithParam<Case> {};

TEST_P(CalculateTable, ShowsResultOrRefuses) {
    const Case& c = GetParam();
    RecordingFrontEnd frontEnd;
    const CalcOutcome outcome = Calculate(c.typed, ".", frontEnd);
    EXPECT_TRUE(frontEnd.calls.empty());  // a search with the normal functions never fails
    if (c.shown == nullptr) {
        EXPECT_FALSE(outcome.accepted);
        EXPECT_EQ(ShownText(outcome), "設定された値が不適切です");
    } else {
        EXPECT_TRUE(outcome.accepted);
        EXPECT_EQ(outcome.value, c.shown);
        EXPECT_EQ(ShownText(outcome), std::string("     z = ") + c.shown);
    }
}

INSTANTIATE_TEST_SUITE_P(Command, CalculateTable, ::testing::ValuesIn(kCases), testing::RowName());

TEST(Calculate, FollowsTheDecimalSeparator) {
    RecordingFrontEnd frontEnd;
    const CalcOutcome comma = Calculate("0,975", ",", frontEnd);
    const CalcOutcome point = Calculate("0.975", ",", frontEnd);
    EXPECT_EQ(ShownText(comma), "     z = 1,95996398");
    EXPECT_FALSE(point.accepted);
}

TEST(Calculate, FailedBracketReachesTheFrontEndAndTheResultStillComesBack) {
    // The message, then the end request, from inside the search; the search runs on and the
    // command delivers its result as if nothing had happened, in both of its entries.
    const std::vector<std::string> expected = {kBadBracketMessage, RecordingFrontEnd::kTermination};
    RecordingFrontEnd typed;
    const CalcOutcome outcome = Calculate(kBracketFailingText, ".", typed, kBracketFailingNormal);
    EXPECT_EQ(typed.calls, expected);
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.value, kBracketFailingZ);

    RecordingFrontEnd scanned;
    DecimalScanner scanner(".");
    scanner.Feed(kBracketFailingText);
    EXPECT_EQ(Calculate(scanner, ".", scanned, kBracketFailingNormal).value, kBracketFailingZ);
    EXPECT_EQ(scanned.calls, expected);
}

}  // namespace
}  // namespace normq::testing
