// The first line of a paste, as both windows cut it: at LF, CR, U+2028 or U+2029, whichever
// comes first, and the whole text when there is none.
#include "text/first_line.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/named_rows.h"

namespace normq::testing {
namespace {

struct FirstLineCase : testing::NamedRow {
    std::u16string text;
    std::u16string line;
};

class FirstLineTest : public ::testing::TestWithParam<FirstLineCase> {};

TEST_P(FirstLineTest, EndsAtTheFirstLineBreak) {
    const FirstLineCase& row = GetParam();
    EXPECT_TRUE(FirstLine(std::u16string_view(row.text)) == row.line);
}

const FirstLineCase kFirstLineCases[] = {
    {{"empty"}, u"", u""},
    {{"no_break"}, u"0.975", u"0.975"},
    {{"spreadsheet_cell"}, u"0.975\r\n", u"0.975"},
    {{"line_feed"}, u"0.6\n0.7", u"0.6"},
    {{"carriage_return"}, u"0.6\r0.7", u"0.6"},
    {{"line_separator"}, u"0.6\u20280.7", u"0.6"},
    {{"paragraph_separator"}, u"0.6\u20290.7", u"0.6"},
    {{"first_of_several"}, u"0.6\u2029\r\n0.7\n", u"0.6"},
    {{"break_first"}, u"\n0.6", u""},
    // Neighbours of the separators, NEL and a form feed are no line break for a paste.
    {{"neighbours_kept"}, u"0.6\u2027\u202a\u0085\f", u"0.6\u2027\u202a\u0085\f"},
    {{"astral_kept"}, u"\U0001d7ce\u2028", u"\U0001d7ce"},
};

INSTANTIATE_TEST_SUITE_P(Pastes, FirstLineTest, ::testing::ValuesIn(kFirstLineCases),
                         testing::RowName());

}  // namespace
}  // namespace normq::testing
