// Text to extended: the accepted grammar, correct rounding, the range limits and the separator.
// Expected values are the compiler's own rounding of the same decimal literals, or exact binary
// values written in hexadecimal.
#include "text/text_to_extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/extended_match.h"
#include "tests/support/named_rows.h"
#include "text/decimal_scanner.h"
#include "text/exceptions.h"

namespace normq::testing {
namespace {

struct Accepted : NamedRow {
    std::string text;
    const char* separator;
    Extended expected;
};

// 1 - 3 * 2^-65, halfway between 1 - 2^-63 (even significand) and 1 - 2^-64.
const std::string kTieBelowOne =
    "0.99999999999999999991868483706358716744944103993475437164306640625";

const Accepted kAcceptedCases[] = {
    {{"plain"}, "0.975", ".", 0.975L},
    {{"spaces_around"}, "  0.9  ", ".", 0.9L},
    {{"plus_sign"}, "+0.25", ".", 0.25L},
    {{"minus_sign"}, "-0.3", ".", -0.3L},
    {{"integer"}, "1", ".", 1.0L},
    {{"leading_separator"}, ".5", ".", 0.5L},
    {{"trailing_separator"}, "5.", ".", 5.0L},
    {{"leading_zeros"}, "000000.000125", ".", 0.000125L},
    {{"exponent"}, "1e-10", ".", 1e-10L},
    {{"exponent_upper_plus"}, "2.5E+3", ".", 2500.0L},
    {{"exponent_leading_zeros"}, "5e-0000000000000000000000000010", ".", 5e-10L},
    {{"exponent_without_digits"}, "0.5e", ".", 0.5L},
    {{"exponent_sign_without_digits"}, "0.5E-", ".", 0.5L},
    {{"exponent_then_spaces"}, "1e-3   ", ".", 1e-3L},
    {{"many_digits"}, "0.12345678901234567890123456789", ".", 0.12345678901234567890123456789L},
    {{"digits_before_exponent"}, "12345e-5", ".", 0.12345L},
    {{"comma_separator"}, "0,975", ",", 0.975L},
    {{"subnormal"}, "1e-4945", ".", 1e-4945L},
    {{"smallest_subnormal"}, "3.6452e-4951", ".", 0x1p-16445L},
    {{"largest_finite"}, "1.18973149535723176502e4932", ".", 0x1.fffffffffffffffep16383L},
    {{"tie_goes_to_even"}, kTieBelowOne, ".", 1.0L - 0x1p-63L},
    // A nonzero digit 13,000 places in, far past the digits kept, still lifts a tie.
    {{"sticky_digit_beyond_kept_digits"},
     kTieBelowOne + std::string(13000, '0') + "1",
     ".",
     1.0L - 0x1p-64L},
    {{"megabyte_of_digits"}, "0." + std::string(1 << 20, '3'), ".", 1.0L / 3.0L},
    {{"zero"}, "0", ".", 0.0L},
    {{"underflows_to_zero"}, "1e-5000", ".", 0.0L},
    {{"huge_exponent_of_zero"}, "0e99999999999999999999", ".", 0.0L},
    {{"huge_negative_exponent"}, "7e-99999999999999999999", ".", 0.0L},
};

class AcceptedText : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedText, ConvertsToTheNearestExtended) {
    const Accepted& c = GetParam();
    const Extended value = TextToExtended(c.text, c.separator);
    EXPECT_EQ(value, c.expected) << Full(value) << " vs " << Full(c.expected);
}

INSTANTIATE_TEST_SUITE_P(Grammar, AcceptedText, ::testing::ValuesIn(kAcceptedCases), RowName());

struct Refused : NamedRow {
    std::string text;
    const char* separator;
};

const Refused kRefusedCases[] = {
    {{"empty"}, "", "."},
    {{"only_spaces"}, "   ", "."},
    {{"letters"}, "abc", "."},
    {{"other_separator"}, "0,975", "."},
    {{"point_in_comma_locale"}, "0.975", ","},
    {{"full_width"}, "０．９", "."},
    {{"tab_before"}, "\t0.5", "."},
    {{"tab_after"}, "0.5\t", "."},
    {{"no_break_space"},
     "\xC2\xA0"
     "0.5",
     "."},
    {{"lone_separator"}, ".", "."},
    {{"lone_sign"}, "-", "."},
    {{"two_signs"}, "+-0.5", "."},
    {{"space_after_sign"}, "- 0.5", "."},
    {{"space_inside"}, "1 0", "."},
    {{"two_separators"}, "1..5", "."},
    {{"separator_after_digits_twice"}, "1.5.", "."},
    {{"thousands_separator"}, "1,000.5", "."},
    {{"exponent_alone"}, "e5", "."},
    {{"separator_then_exponent"}, ".e5", "."},
    {{"two_exponents"}, "1e5e", "."},
    {{"separator_in_exponent"}, "1e2.5", "."},
    {{"hexadecimal"}, "0x0.8", "."},
    {{"infinity"}, "inf", "."},
    {{"nan"}, "nan", "."},
    {{"trailing_letter"}, "0.5a", "."},
    {{"embedded_nul"}, std::string("0.5\0", 4), "."},
    {{"overflow"}, "1e5000", "."},
    {{"just_beyond_largest"}, "1.18973149535723176509e4932", "."},
    {{"huge_exponent"}, "1e99999999999999999999", "."},
    {{"negative_overflow"}, "-2e4932", "."},
    // The Arabic decimal separator, two bytes in UTF-8: half of it is no separator.
    {{"half_a_separator"}, "0\xD9", "\xD9\xAB"},
    {{"half_a_separator_then_digits"},
     "0\xD9"
     "5",
     "\xD9\xAB"},
};

class RefusedText : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedText, RaisesConvertError) {
    const Refused& c = GetParam();
    EXPECT_THROW(TextToExtended(c.text, c.separator), EConvertError);
}

INSTANTIATE_TEST_SUITE_P(Grammar, RefusedText, ::testing::ValuesIn(kRefusedCases), RowName());

TEST(TextToExtended, ConvertErrorIsAnException) {
    EXPECT_THROW(TextToExtended("x", "."), Exception);
}

TEST(TextToExtended, KeepsTheSignOfNegativeZero) {
    for (const char* text : {"-0", "-0.0", "-1e-5000"}) {
        const Extended value = TextToExtended(text, ".");
        EXPECT_EQ(value, 0) << text;
        EXPECT_TRUE(std::signbit(value)) << text;
    }
}

TEST(TextToExtended, RefusalDoesNotQuoteTheText) {
    const std::string text = "x" + std::string(1 << 20, '5');
    try {
        TextToExtended(text, ".");
        FAIL() << "accepted";
    } catch (const EConvertError& failure) {
        EXPECT_LT(std::string(failure.what()).size(), 100u);
    }
}

// A written exponent and the count of leading zeros are summed exactly, however large either is.
TEST(TextToExtended, SumsTheExponentWithTheDigitCountExactly) {
    const std::string zeros(1000001, '0');
    EXPECT_EQ(TextToExtended("0." + zeros + "1e+1000001", "."), 0.1L);
    EXPECT_EQ(TextToExtended("0." + zeros + "1e+1000000", "."), 0.01L);
    EXPECT_EQ(TextToExtended("1" + zeros + "e-1000002", "."), 0.1L);
    EXPECT_EQ(TextToExtended("0.1e-340282366920938463463374607431768211456", "."), 0.0L);
    EXPECT_THROW(TextToExtended("0." + zeros + "1e+340282366920938463463374607431768211456", "."),
                 EConvertError);
}

// 1 - h with h = 2^-10 + 2^-74, halfway between 2^-10 (even significand) and 2^-10 + 2^-73.
const std::string kOneMinusTie =
    "0.99902343749999999999994706044079660622880822984370752237737178802490234375";

struct Split : NamedRow {
    std::string text;
    bool aboveHalf;
    Extended tail;
    Extended offset;
};

// Each expectation is the exact difference, written as a decimal literal that the compiler
// rounds once, or as an exact binary value.
const Split kSplitCases[] = {
    {{"three_quarters"}, "0.75", true, 0.25L, 0.25L},
    {{"small"}, "0.0001", false, 1e-4L, 0.4999L},
    {{"below_half"}, "0.3", false, 0.3L, 0.2L},
    {{"half"}, "0.5", false, 0.5L, 0.0L},
    {{"half_as_integer_mantissa"}, "5000e-4", false, 0.5L, 0.0L},
    {{"hair_below_one"}, "0.999999999999999999999", true, 1e-21L, 0.5L},
    {{"hair_below_one_integer_mantissa"}, "99999e-5", true, 1e-5L, 0.49999L},
    {{"hair_above_half"}, "0.5000000000000000000001", true, 0.5L, 1e-22L},
    {{"hair_above_half_integer_mantissa"}, "5000000000000000000000001e-25", true, 0.5L, 1e-25L},
    {{"hair_below_half"}, "0.4999999999999999999", false, 0.4999999999999999999L, 1e-19L},
    {{"far_below_half"}, "0.5e-4000", false, 0.5e-4000L, 0.5L},
    {{"thousands_of_digits_above_half"},
     "0.5" + std::string(4000, '0') + "1",
     true,
     0.5L,
     1e-4002L},
    {{"tail_subnormal"}, "0." + std::string(4945, '9') + "5", true, 5e-4946L, 0.5L},
    {{"tail_rounds_to_zero"}, "0." + std::string(5000, '9'), true, 0.0L, 0.5L},
    {{"tail_tie_to_even"}, kOneMinusTie, true, 0x1p-10L, 0.5L - 0x1p-10L},
    // Digits far beyond those kept decide the tie of 1 - p, from either side.
    {{"tail_tie_lifted"},
     kOneMinusTie.substr(0, kOneMinusTie.size() - 1) + "4" + std::string(13000, '9'),
     true,
     0x1p-10L + 0x1p-73L,
     0.5L - 0x1p-10L},
    {{"tail_tie_lowered"},
     kOneMinusTie + std::string(13000, '0') + "1",
     true,
     0x1p-10L,
     0.5L - 0x1p-10L},
};

class SplitText : public ::testing::TestWithParam<Split> {};

TEST_P(SplitText, RoundsEachDifferenceOnceFromTheExactDecimal) {
    const Split& c = GetParam();
    const TypedDecimal read = ReadDecimal(c.text, ".");
    EXPECT_TRUE(read.inUnitInterval);
    EXPECT_EQ(read.split.aboveHalf, c.aboveHalf);
    EXPECT_EQ(read.split.tail, c.tail) << Full(read.split.tail);
    EXPECT_EQ(read.split.offset, c.offset) << Full(read.split.offset);
}

INSTANTIATE_TEST_SUITE_P(Differences, SplitText, ::testing::ValuesIn(kSplitCases), RowName());

// `text` ("0." and digits) with zeros and then a 1 added, the 1 being its position-th
// significant digit.
std::string WithDigitAt(std::string text, std::size_t position) {
    const std::size_t significant = text.size() - text.find_first_not_of("0.");
    text.append(position - 1 - significant, '0');
    return text + "1";
}

// 1/2 - p halfway between two extended values, p near 0.05 and near 0.005.
const std::string kHalfMinusTie =
    "0.049999999999999999970184440256648628064795047976076602935791015625";
const std::string kHalfMinusSmallerTie =
    "0.005000000000000000009215718466126787689063348807394504547119140625";
// 1 - p = 2^-10 + 3 x 2^-74, halfway between an odd significand below and an even one above.
const std::string kTailTieEvenAbove =
    "0.99902343749999999999984118132238981868642468953112256713211536407470703125";
// p = 3/4 - 3 x 2^-66: 1 - p = 1/4 + 3 x 2^-66, likewise, for a p between 0.5 and 0.9.
const std::string kThreeQuartersTailTie =
    "0.749999999999999999959342418531793583724720519967377185821533203125";

struct Tie : NamedRow {
    std::string text;
    Extended value;
    Extended tail;
    Extended offset;
};

// The value, 1 - p or 1/2 - p at a tie, or a hair beside one: the typed digits decide, also past
// the 12,000 significant digits that each window keeps (the 12,001st on fold into one sticky
// digit). Expectations: tie_rows() of tests/reference/make_numeric_references.py, each part of
// the exact decimal rounded with fractions.
const Tie kTieCases[] = {
    {{"half_minus_small_tie"},
     kHalfMinusTie,
     0x1.9999999999999988p-5L,
     0x1.9999999999999988p-5L,
     0x1.ccccccccccccccdp-2L},
    {{"half_minus_small_above_tie"},
     WithDigitAt(kHalfMinusTie, 80),
     0x1.9999999999999988p-5L,
     0x1.9999999999999988p-5L,
     0x1.cccccccccccccccep-2L},
    {{"half_minus_small_below_tie"},
     kHalfMinusTie.substr(0, kHalfMinusTie.size() - 1) + "4" + std::string(20, '9'),
     0x1.9999999999999988p-5L,
     0x1.9999999999999988p-5L,
     0x1.ccccccccccccccdp-2L},
    {{"half_minus_smaller_tie"},
     kHalfMinusSmallerTie,
     0x1.47ae147ae147ae4p-8L,
     0x1.47ae147ae147ae4p-8L,
     0x1.fae147ae147ae148p-2L},
    {{"half_minus_smaller_above_tie"},
     WithDigitAt(kHalfMinusSmallerTie, 80),
     0x1.47ae147ae147ae4p-8L,
     0x1.47ae147ae147ae4p-8L,
     0x1.fae147ae147ae146p-2L},
    {{"value_tie_lifted_at_12001st_digit"},
     WithDigitAt(kTieBelowOne, 12001),
     0x1.fffffffffffffffep-1L,
     0x1.8p-64L,
     0x1.fffffffffffffffap-2L},
    {{"tail_tie"}, kTailTieEvenAbove, 0x1.ff8p-1L, 0x1.0000000000000004p-10L, 0x1.ffp-2L},
    // 1 - p's window starts after 0.999: its 12,001st digit is p's 12,004th.
    {{"tail_tie_lowered_at_12001st_kept_digit"},
     WithDigitAt(kTailTieEvenAbove, 12004),
     0x1.ff8p-1L,
     0x1.0000000000000002p-10L,
     0x1.ffp-2L},
    {{"three_quarters_tail_tie"},
     kThreeQuartersTailTie,
     0x1.7ffffffffffffffep-1L,
     0x1.0000000000000004p-2L,
     0x1.fffffffffffffffap-3L},
    {{"three_quarters_tail_tie_lowered"},
     WithDigitAt(kThreeQuartersTailTie, 12001),
     0x1.7ffffffffffffffep-1L,
     0x1.0000000000000002p-2L,
     0x1.fffffffffffffffap-3L},
};

class TieText : public ::testing::TestWithParam<Tie> {};

TEST_P(TieText, RoundsEachPartFromTheExactDigits) {
    const Tie& c = GetParam();
    // A last piece of zeros changes nothing, and must not clear a sticky digit either.
    DecimalScanner withZeros(".");
    withZeros.Feed(c.text);
    withZeros.Feed("0000");
    for (const TypedDecimal& read : {ReadDecimal(c.text, "."), withZeros.Finish()}) {
        EXPECT_EQ(read.value, c.value) << Full(read.value);
        EXPECT_EQ(read.split.tail, c.tail) << Full(read.split.tail);
        EXPECT_EQ(read.split.offset, c.offset) << Full(read.split.offset);
    }
}

INSTANTIATE_TEST_SUITE_P(Ties, TieText, ::testing::ValuesIn(kTieCases), RowName());

TEST(ReadDecimal, KnowsTheUnitIntervalExactly) {
    for (const char* text : {"0", "-0.5", "1", "1.0000000000000000000001", "1e-5000"}) {
        EXPECT_EQ(ReadDecimal(text, ".").inUnitInterval, std::string(text) == "1e-5000") << text;
    }
}

// A decimal symbol may be any text of up to three characters: the Arabic one is two bytes, and
// the longer ones mix characters of one to four bytes.
const std::string kArabicSeparator = "\xD9\xAB";                           // U+066B
const std::string kTwoCharacterSeparator = "\xD9\xAB\xD9\xAB";             // U+066B twice
const std::string kThreeCharacterSeparator = "\xC2\xB7\xF0\x9F\x92\xA0,";  // U+00B7 U+1F4A0 ,
const std::string kSeparators[] = {kArabicSeparator, kTwoCharacterSeparator,
                                   kThreeCharacterSeparator};

// `text` with every "." replaced by `separator`.
std::string WithSeparator(std::string text, const std::string& separator) {
    for (std::size_t at = text.find('.'); at != std::string::npos;
         at = text.find('.', at + separator.size())) {
        text.replace(at, 1, separator);
    }
    return text;
}

// `text` fed to a scanner in pieces of `size` bytes, the last one shorter, and read.
TypedDecimal ReadInPieces(std::string_view text, std::string_view separator, std::size_t size) {
    DecimalScanner scanner(separator);
    for (std::size_t at = 0; at < text.size(); at += size) {
        scanner.Feed(text.substr(at, size));
    }
    return scanner.Finish();
}

// A restarted scanner reads a text as a new one does, whatever it was fed before: a refused
// text, half a separator, a sign, an exponent, digits past those it keeps.
TEST(DecimalScanner, RestartForgetsTheTextBefore) {
    const std::string separator = "\xD9\xAB";
    const std::string before[] = {
        "abc",
        "0\xD9",
        "-0" + separator + "5e+",
        "9" + separator + std::string(13000, '9') + "1",
        "5" + separator + std::string(13000, '0') + "1e-1",
    };
    for (const std::string& earlier : before) {
        for (const char* later : {"0.975", "0.4999", "1e-10", "  0.5  "}) {
            const std::string text = WithSeparator(later, separator);
            DecimalScanner restarted(separator);
            restarted.Feed(earlier);
            restarted.Restart();
            restarted.Feed(text);
            const TypedDecimal expected = ReadDecimal(text, separator);
            const TypedDecimal actual = restarted.Finish();
            EXPECT_EQ(actual.value, expected.value) << earlier << " then " << later;
            EXPECT_EQ(actual.split.tail, expected.split.tail) << earlier << " then " << later;
            EXPECT_EQ(actual.split.offset, expected.split.offset) << earlier << " then " << later;
            EXPECT_EQ(actual.split.aboveHalf, expected.split.aboveHalf) << earlier;
        }
    }
}

// However a text is cut into pieces, inside the separator too, the scanner reads what the same
// text says with "." as the separator.
TEST(DecimalScanner, ReadsSeparatorsOfSeveralCharactersInPiecesCutAnywhere) {
    const char* const texts[] = {
        "  0.975  ",
        "-0.25e-3",
        "0.4999999999999999999999999",
        ".5000000000000000000000000000001E+0 ",
        "0.99999999999999999999",
        "5.",
        "+.5e-0",
    };
    for (const std::string& separator : kSeparators) {
        for (const char* point : texts) {
            const TypedDecimal expected = ReadDecimal(point, ".");
            const std::string text = WithSeparator(point, separator);
            for (std::size_t piece = 1; piece <= text.size(); ++piece) {
                const TypedDecimal read = ReadInPieces(text, separator, piece);
                EXPECT_EQ(read.value, expected.value) << text << " in pieces of " << piece;
                EXPECT_EQ(read.split.aboveHalf, expected.split.aboveHalf) << text;
                EXPECT_EQ(read.split.tail, expected.split.tail)
                    << text << " in pieces of " << piece;
                EXPECT_EQ(read.split.offset, expected.split.offset)
                    << text << " in pieces of " << piece;
            }
        }
    }
}

// Half a separator, at the start or after a digit, followed by anything but its other half: a
// space, a digit, a sign, an exponent mark or the end of the text. Refused whole and in pieces.
TEST(DecimalScanner, RefusesHalfASeparator) {
    for (const std::string& separator : kSeparators) {
        for (std::size_t half = 1; half < separator.size(); ++half) {
            const std::string begun = separator.substr(0, half);
            const std::string rest = separator.substr(half);
            std::vector<std::string> texts;
            for (const char* before : {"", " ", "0"}) {
                const std::string start = before + begun;
                texts.push_back(start);
                for (const char* intruder : {" ", "5", "+", "-", "e", "E"}) {
                    texts.push_back(start);
                    texts.back().append(intruder).append(rest).append("5");
                }
            }
            for (const std::string& text : texts) {
                EXPECT_THROW(ReadDecimal(text, separator), EConvertError) << text;
                for (std::size_t piece = 1; piece < text.size(); ++piece) {
                    EXPECT_THROW(ReadInPieces(text, separator, piece), EConvertError)
                        << text << " in pieces of " << piece;
                }
            }
        }
    }
}

}  // namespace
}  // namespace normq::testing
