// The decimal scanner: the grammar accepted and refused, the exponent summed exactly, texts fed
// in pieces cut anywhere, separators of several bytes, a restart, and the exact parts that it
// spells out for the slow path. Expected values are the compiler's own rounding of the same
// decimal literals, and the parts are worked by hand.
#include "text/decimal_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/extended_match.h"
#include "tests/support/named_rows.h"
#include "text/exceptions.h"
#include "text/text_to_extended.h"

namespace normq::testing {
namespace {

// `text` fed whole to a scanner, and read.
Extended Scan(std::string_view text, std::string_view separator) {
    DecimalScanner scanner(separator);
    scanner.Feed(text);
    return scanner.Finish().value;
}

struct Accepted : NamedRow {
    std::string text;
    const char* separator;
    Extended expected;
};

const Accepted kAcceptedCases[] = {
    {{"plain"}, "0.975", ".", 0xf.99999999999999ap-4_x /* 0.975L */},
    {{"spaces_around"}, "  0.9  ", ".", 0xe.666666666666666p-4_x /* 0.9L */},
    {{"plus_sign"}, "+0.25", ".", 0.25},
    {{"minus_sign"}, "-0.3", ".", -0x9.99999999999999ap-5_x /* 0.3L */},
    {{"integer"}, "1", ".", 1.0},
    {{"leading_separator"}, ".5", ".", 0.5},
    {{"trailing_separator"}, "5.", ".", 5.0},
    {{"leading_zeros"}, "000000.000125", ".", 0x8.3126e978d4fdf3bp-16_x /* 0.000125L */},
    {{"exponent"}, "1e-10", ".", 0xd.be6fecebdedd5bfp-37_x /* 1e-10L */},
    {{"exponent_upper_plus"}, "2.5E+3", ".", 2500.0},
    {{"exponent_leading_zeros"},
     "5e-0000000000000000000000000010",
     ".",
     0x8.9705f4136b4a597p-34_x /* 5e-10L */},
    {{"exponent_without_digits"}, "0.5e", ".", 0.5},
    {{"exponent_sign_without_digits"}, "0.5E-", ".", 0.5},
    {{"exponent_then_spaces"}, "1e-3   ", ".", 0x8.3126e978d4fdf3bp-13_x /* 1e-3L */},
    {{"many_digits"},
     "0.12345678901234567890123456789",
     ".",
     0xf.cd6e9ba37b2f8e2p-7_x /* 0.12345678901234567890123456789L */},
    {{"digits_before_exponent"}, "12345e-5", ".", 0xf.cd35a858793dd98p-7_x /* 0.12345L */},
    {{"comma_separator"}, "0,975", ",", 0xf.99999999999999ap-4_x /* 0.975L */},
    {{"zero"}, "0", ".", 0.0},
};

class AcceptedText : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedText, ReadsTheNumber) {
    const Accepted& c = GetParam();
    const Extended value = Scan(c.text, c.separator);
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
    EXPECT_THROW(Scan(c.text, c.separator), EConvertError);
}

INSTANTIATE_TEST_SUITE_P(Grammar, RefusedText, ::testing::ValuesIn(kRefusedCases), RowName());

TEST(DecimalScanner, KeepsTheSignOfNegativeZero) {
    for (const char* text : {"-0", "-0.0", "-1e-5000"}) {
        const Extended value = Scan(text, ".");
        EXPECT_EQ(value, 0) << text;
        EXPECT_TRUE(SignBit(value)) << text;
    }
}

TEST(DecimalScanner, RefusalDoesNotQuoteTheText) {
    const std::string text = "x" + std::string(1 << 20, '5');
    try {
        Scan(text, ".");
        FAIL() << "accepted";
    } catch (const EConvertError& failure) {
        EXPECT_LT(std::string(failure.what()).size(), 100u);
    }
}

// A written exponent and the count of leading zeros are summed exactly, however large either is.
TEST(DecimalScanner, SumsTheExponentWithTheDigitCountExactly) {
    const std::string zeros(1000001, '0');
    EXPECT_EQ(Scan("0." + zeros + "1e+1000001", "."), 0xc.ccccccccccccccdp-7_x /* 0.1L */);
    EXPECT_EQ(Scan("0." + zeros + "1e+1000000", "."), 0xa.3d70a3d70a3d70ap-10_x /* 0.01L */);
    EXPECT_EQ(Scan("1" + zeros + "e-1000002", "."), 0xc.ccccccccccccccdp-7_x /* 0.1L */);
    EXPECT_EQ(Scan("0.1e-340282366920938463463374607431768211456", "."), 0.0);
    EXPECT_THROW(Scan("0." + zeros + "1e+340282366920938463463374607431768211456", "."),
                 EConvertError);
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

namespace normq::testing {
namespace {

// 0.D x 10^E as "DeE", D without the zeros that do not change the value, "+" for a sticky tail.
std::string Spelled(const DecimalPart& part) {
    std::string digits(part.digits);
    std::int64_t exponent = part.exponent;
    const std::size_t first = digits.find_first_not_of('0');
    digits.erase(0, first == std::string::npos ? digits.size() : first);
    exponent -= static_cast<std::int64_t>(first == std::string::npos ? 0 : first);
    if (!part.sticky) {
        digits.erase(digits.find_last_not_of('0') + 1);
    }
    return digits + "e" + std::to_string(exponent) + (part.sticky ? "+" : "");
}

struct PartCase : NamedRow {
    std::string text;
    const char* tail;
    const char* offset;
};

// Worked by hand: every way the scanner forms 1 - p and |p - 1/2|.
const PartCase kPartCases[] = {
    {{"below_a_tenth"}, "0.05", "5e-1", "45e0"},
    {{"scientific_below_a_tenth"}, "0.1e-4", "1e-4", "49999e0"},
    {{"below_four_tenths"}, "0.3", "3e0", "2e0"},
    {{"leading_four_and_nines"}, "0.4999", "4999e0", "1e-3"},
    {{"leading_five_and_zeros"}, "0.5003", "4997e0", "3e-3"},
    {{"above_six_tenths"}, "0.75", "25e0", "25e0"},
    {{"scientific_above_half"}, "7.5e-1", "25e0", "25e0"},
    {{"leading_nines"}, "0.9995", "5e-3", "4995e0"},
    {{"nines_only"}, "0.999", "1e-2", "499e0"},
};

class TypedPartDigits : public ::testing::TestWithParam<PartCase> {};

TEST_P(TypedPartDigits, SpellsTheExactParts) {
    DecimalScanner scanner(".");
    scanner.Feed(GetParam().text);
    scanner.Finish();
    EXPECT_EQ(Spelled(scanner.ExactDigits(TypedPart::kTail)), GetParam().tail);
    EXPECT_EQ(Spelled(scanner.ExactDigits(TypedPart::kOffset)), GetParam().offset);
}
INSTANTIATE_TEST_SUITE_P(Parts, TypedPartDigits, ::testing::ValuesIn(kPartCases), RowName());

// Past the digits kept, 1 - p is the complement of those kept with a sticky tail.
TEST(TypedPartDigits, KeepsAStickyTailBeyondTheKeptDigits) {
    DecimalScanner scanner(".");
    scanner.Feed("0.99" + std::string(detail::kMaxSignificantDigits + 10, '1'));
    scanner.Finish();
    const DecimalPart tail = scanner.ExactDigits(TypedPart::kTail);
    EXPECT_TRUE(tail.sticky);
    EXPECT_EQ(tail.exponent, -2);  // 1 - 0.99111... = 0.00888...
    EXPECT_EQ(tail.digits, std::string(detail::kMaxSignificantDigits, '8'));
}

}  // namespace
}  // namespace normq::testing
