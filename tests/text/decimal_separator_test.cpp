// Which separators a locale or the user's settings may set: one that the typed form would read
// otherwise, or that Windows could not hold, leaves "." in force.
#include "text/decimal_separator.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/named_rows.h"

namespace normq::testing {
namespace {

struct SeparatorCase : testing::NamedRow {
    std::string separator;
    bool usable;
};

class DecimalSeparatorTest : public ::testing::TestWithParam<SeparatorCase> {
protected:
    void TearDown() override { SetDecimalSeparator("."); }
};

TEST_P(DecimalSeparatorTest, IsSetWhenUsableElseThePoint) {
    const SeparatorCase& row = GetParam();
    EXPECT_EQ(IsUsableDecimalSeparator(row.separator), row.usable);
    SetDecimalSeparator(",");
    SetDecimalSeparator(row.separator);
    EXPECT_EQ(DecimalSeparator(), row.usable ? row.separator : ".");
}

const SeparatorCase kSeparatorCases[] = {
    {{"point"}, ".", true},
    {{"comma"}, ",", true},
    {{"arabic_separator"}, "\u066b", true},         // two UTF-8 bytes
    {{"middle_dot"}, "\u00b7", true},               // ·, Latin-1 range above the C1 controls
    {{"three_characters"}, "a\u00e9\u3002", true},  // Windows' longest
    {{"astral_and_one"}, "\U0001d7ce:", true},      // two UTF-16 units and one
    {{"replacement_character"}, "\ufffd", true},    // as written, not a malformed piece
    {{"empty"}, "", false},
    {{"four_characters"}, ",,,,", false},
    {{"two_astral"}, "\U0001d7ce\U0001d7ce", false},  // four UTF-16 units
    {{"digit"}, "5", false},
    {{"digit_inside"}, ",0", false},
    {{"plus"}, "+", false},
    {{"minus"}, "-", false},
    {{"small_e"}, "e", false},
    {{"capital_e"}, "E", false},
    {{"space"}, " ", false},
    {{"tab"}, "\t", false},
    {{"line_feed"}, ",\n", false},
    {{"carriage_return"}, "\r", false},
    {{"null"}, std::string(1, '\0'), false},
    {{"delete"}, "\x7f", false},
    {{"c1_control"}, "\u0085", false},  // NEXT LINE
    // Not UTF-8: a lone continuation byte, a cut sequence, an overlong ".", a surrogate.
    {{"lone_continuation"}, "\x80", false},
    {{"cut_sequence"}, "\xd9", false},
    {{"overlong_point"}, "\xc0\xae", false},
    {{"surrogate"}, "\xed\xa0\x80", false},
    {{"beyond_unicode"}, "\xf4\x90\x80\x80", false},
};

INSTANTIATE_TEST_SUITE_P(Separators, DecimalSeparatorTest, ::testing::ValuesIn(kSeparatorCases),
                         testing::RowName());

}  // namespace
}  // namespace normq::testing
