// Text to extended: the accepted grammar, correct rounding, the range limits and the separator.
// Expected values are the compiler's own rounding of the same decimal literals, or exact binary
// values written in hexadecimal.
#include "platform/text_to_extended.h"

#include <gtest/gtest.h>

#include <locale.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "platform/exceptions.h"
#include "tests/support/extended_match.h"

namespace normq {
namespace {

// One row of the accepted table: the text, the separator handed to TextToExtended, and the value
// it must give. The test compares with ==, so every bit of a finite result must match, but +0 and
// -0 count as equal.
struct Accepted {
    // Doubles as the generated test name, so it must be unique and use only letters, digits and
    // underscores.
    const char* name;
    std::string text;
    const char* separator;
    Extended expected;
};

// gtest finds this through argument-dependent lookup when it prints a parameter; printing the name
// alone keeps rows such as the megabyte of digits out of failure messages.
void PrintTo(const Accepted& c, std::ostream* os) { *os << c.name; }

// 1 - 3 * 2^-65, halfway between 1 - 2^-63 (even significand) and 1 - 2^-64.
const std::string kTieBelowOne =
    "0.99999999999999999991868483706358716744944103993475437164306640625";

// Expected values are long double literals, so the compiler rounds them, and the hexadecimal ones
// pin exact binary values. Underflow gives zero rather than an error: 1e-5000 lies below half of
// 2^-16445 (about 1.8e-4951), so it rounds to 0, while the overflowing texts sit in the refused
// table.
const Accepted kAcceptedCases[] = {
    {"plain", "0.975", ".", 0.975L},
    {"spaces_around", "  0.9  ", ".", 0.9L},
    {"plus_sign", "+0.25", ".", 0.25L},
    {"minus_sign", "-0.3", ".", -0.3L},
    {"integer", "1", ".", 1.0L},
    {"leading_separator", ".5", ".", 0.5L},
    {"trailing_separator", "5.", ".", 5.0L},
    {"leading_zeros", "000000.000125", ".", 0.000125L},
    {"exponent", "1e-10", ".", 1e-10L},
    {"exponent_upper_plus", "2.5E+3", ".", 2500.0L},
    {"exponent_leading_zeros", "5e-0000000000000000000000000010", ".", 5e-10L},
    {"exponent_without_digits", "0.5e", ".", 0.5L},
    {"exponent_sign_without_digits", "0.5E-", ".", 0.5L},
    {"exponent_then_spaces", "1e-3   ", ".", 1e-3L},
    {"many_digits", "0.12345678901234567890123456789", ".", 0.12345678901234567890123456789L},
    {"digits_before_exponent", "12345e-5", ".", 0.12345L},
    {"comma_separator", "0,975", ",", 0.975L},
    {"subnormal", "1e-4945", ".", 1e-4945L},
    {"smallest_subnormal", "3.6452e-4951", ".", 0x1p-16445L},
    {"largest_finite", "1.18973149535723176502e4932", ".", 0x1.fffffffffffffffep16383L},
    {"tie_goes_to_even", kTieBelowOne, ".", 1.0L - 0x1p-63L},
    // A nonzero digit 13,000 places in, far past the digits kept, still lifts a tie.
    {"sticky_digit_beyond_kept_digits", kTieBelowOne + std::string(13000, '0') + "1", ".",
     1.0L - 0x1p-64L},
    {"megabyte_of_digits", "0." + std::string(1 << 20, '3'), ".", 1.0L / 3.0L},
    {"zero", "0", ".", 0.0L},
    {"underflows_to_zero", "1e-5000", ".", 0.0L},
    {"huge_exponent_of_zero", "0e99999999999999999999", ".", 0.0L},
    {"huge_negative_exponent", "7e-99999999999999999999", ".", 0.0L},
};

class AcceptedText : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedText, ConvertsToTheNearestExtended) {
    const Accepted& c = GetParam();
    const Extended value = TextToExtended(c.text, c.separator);
    EXPECT_EQ(value, c.expected) << testing::Full(value) << " vs " << testing::Full(c.expected);
}

INSTANTIATE_TEST_SUITE_P(Grammar, AcceptedText, ::testing::ValuesIn(kAcceptedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A text that must be refused with the separator in force; no value is expected, only
// EConvertError.
struct Refused {
    const char* name;
    std::string text;
    const char* separator;
};

void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

// Only the ASCII space is trimmed around the number, so the tab and the UTF-8 no-break space rows
// must fail. The embedded_nul text is built with an explicit length of 4, so the NUL is part of it
// and the conversion must not stop there as a C string would.
const Refused kRefusedCases[] = {
    {"empty", "", "."},
    {"only_spaces", "   ", "."},
    {"letters", "abc", "."},
    {"other_separator", "0,975", "."},
    {"point_in_comma_locale", "0.975", ","},
    {"full_width", "０．９", "."},
    {"tab_before", "\t0.5", "."},
    {"tab_after", "0.5\t", "."},
    {"no_break_space",
     "\xC2\xA0"
     "0.5",
     "."},
    {"lone_separator", ".", "."},
    {"lone_sign", "-", "."},
    {"two_signs", "+-0.5", "."},
    {"space_after_sign", "- 0.5", "."},
    {"space_inside", "1 0", "."},
    {"two_separators", "1..5", "."},
    {"separator_after_digits_twice", "1.5.", "."},
    {"thousands_separator", "1,000.5", "."},
    {"exponent_alone", "e5", "."},
    {"separator_then_exponent", ".e5", "."},
    {"two_exponents", "1e5e", "."},
    {"separator_in_exponent", "1e2.5", "."},
    {"hexadecimal", "0x0.8", "."},
    {"infinity", "inf", "."},
    {"nan", "nan", "."},
    {"trailing_letter", "0.5a", "."},
    {"embedded_nul", std::string("0.5\0", 4), "."},
    {"overflow", "1e5000", "."},
    {"just_beyond_largest", "1.18973149535723176509e4932", "."},
    {"huge_exponent", "1e99999999999999999999", "."},
    {"negative_overflow", "-2e4932", "."},
};

class RefusedText : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedText, RaisesConvertError) {
    const Refused& c = GetParam();
    EXPECT_THROW(TextToExtended(c.text, c.separator), EConvertError);
}

INSTANTIATE_TEST_SUITE_P(Grammar, RefusedText, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// EXPECT_THROW with Exception passes only if EConvertError can be caught as Exception, so callers
// that catch the general type also see conversion errors.
TEST(TextToExtended, ConvertErrorIsAnException) {
    EXPECT_THROW(TextToExtended("x", "."), Exception);
}

// Kept apart from the table because == treats -0 and +0 as equal; signbit reads the sign itself.
TEST(TextToExtended, KeepsTheSignOfNegativeZero) {
    EXPECT_TRUE(std::signbit(TextToExtended("-0.0", ".")));
}

}  // namespace
}  // namespace normq

namespace normq {
namespace {

TEST(TextToExtended, RoundsAsTheCLibraryDoesOnRandomTexts) {
    // glibc's strtold is an independent, correctly rounding conversion: short texts here take a
    // path of their own (one exact multiplication or division), long ones do not.
    const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    // mt19937_64 gives the same sequence on every implementation, so with a fixed seed a failing
    // text reappears on each run.
    std::mt19937_64 generator(42);
    for (int i = 0; i < 200000; ++i) {
        std::string text = "0.";
        // From 1 to 25 digits after the point and an exponent from -40 to 40, so the texts include
        // zero and run from 1e-65 up to just below 1e40.
        const int digitCount = 1 + static_cast<int>(generator() % 25);
        for (int d = 0; d < digitCount; ++d) {
            text.push_back(static_cast<char>('0' + generator() % 10));
        }
        text += "e" + std::to_string(static_cast<int>(generator() % 81) - 40);
        // strtold_l with the C locale reads the point as the separator whatever the process locale
        // is.
        const Extended expected = strtold_l(text.c_str(), nullptr, cLocale);
        const Extended actual = TextToExtended(text, ".");
        // ASSERT ends the test at the first mismatch and prints the text that caused it.
        ASSERT_EQ(actual, expected) << text;
    }
    freelocale(cLocale);
}

}  // namespace
}  // namespace normq
