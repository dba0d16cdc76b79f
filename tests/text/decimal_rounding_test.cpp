// The decimal to extended rounding: halfway points and a hair beside them, random decimals, and
// what each rounding left, against values computed exactly with Python's fractions
// (tests/reference/make_decimal_rounding_cases.py and make_split_low_cases.py, in tests/data/).
#include "text/decimal_rounding.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "base/split_probability.h"
#include "tests/support/extended_match.h"
#include "tests/support/named_rows.h"
#include "text/digit_window.h"
#include "text/exceptions.h"
#include "text/text_to_extended.h"

namespace normq::testing {
namespace {

using detail::DecimalExponent;
using detail::kMaxSignificantDigits;
using detail::NearestExtended;

// "<hex significand>p<exponent>", signed, or "0".
Extended HexValue(const std::string& text) {
    if (text == "0") {
        return 0;
    }
    const bool negative = text[0] == '-';
    const std::size_t p = text.find('p');
    const std::size_t from = negative ? 1 : 0;
    const Extended significand =
        static_cast<Extended>(std::stoull(text.substr(from, p - from), nullptr, 16));
    const Extended value = Ldexp(significand, std::stoi(text.substr(p + 1)));
    return negative ? -value : value;
}

std::vector<std::vector<std::string>> ReadRows(const char* path) {
    std::ifstream in(path);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) {
            fields.push_back(field);
        }
        rows.push_back(std::move(fields));
    }
    return rows;
}

// The digits that the generator's variant names: "above" adds zeros and then a 1 as the
// position-th digit, "below" lowers the last digit and adds nines up to that position.
std::string Build(std::string digits, const std::string& variant, std::size_t position) {
    if (variant == "above") {
        digits.append(position - 1 - digits.size(), '0');
        digits.push_back('1');
    } else if (variant == "below") {
        --digits.back();
        digits.append(position - digits.size(), '9');
    }
    return digits;
}

// What the rounding leaves, as the header states it: within 2^-122 of the exact decimal, and the
// smallest subnormal; the expected low's own rounding adds 2^-129 and half the smallest subnormal.
::testing::AssertionResult LowWithinBound(Extended value, Extended low, Extended expectedLow) {
    const Extended error = Abs(low - expectedLow);
    const Extended bound =
        (0x1p-122_x + 0x1p-129_x) * Abs(value) + 2 * std::numeric_limits<Extended>::denorm_min();
    if (error <= bound) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "low " << Full(low) << " expected " << Full(expectedLow) << " for " << Full(value);
}

struct InRange : NamedRow {
    std::string text;
    const char* separator;
    Extended expected;
};

// The ends of the range: subnormals, the largest finite value, and what rounds to zero.
const InRange kInRangeCases[] = {
    {{"subnormal"}, "1e-4945", ".", 0x0.000000000042f9dp-16385_x /* 1e-4945L */},
    {{"smallest_subnormal"}, "3.6452e-4951", ".", 0x1p-16445_x},
    {{"largest_finite"}, "1.18973149535723176502e4932", ".", 0xf.fffffffffffffffp+16380_x},
    {{"underflows_to_zero"}, "1e-5000", ".", 0.0},
    {{"huge_exponent_of_zero"}, "0e99999999999999999999", ".", 0.0},
    {{"huge_negative_exponent"}, "7e-99999999999999999999", ".", 0.0},
};

class InRangeText : public ::testing::TestWithParam<InRange> {};

TEST_P(InRangeText, ConvertsToTheNearestExtended) {
    const InRange& c = GetParam();
    const Extended value = TextToExtended(c.text, c.separator);
    EXPECT_EQ(value, c.expected) << Full(value) << " vs " << Full(c.expected);
}

INSTANTIATE_TEST_SUITE_P(Range, InRangeText, ::testing::ValuesIn(kInRangeCases), RowName());

struct Beyond : NamedRow {
    std::string text;
    const char* separator;
};

const Beyond kBeyondCases[] = {
    {{"overflow"}, "1e5000", "."},
    {{"just_beyond_largest"}, "1.18973149535723176509e4932", "."},
    {{"huge_exponent"}, "1e99999999999999999999", "."},
    {{"negative_overflow"}, "-2e4932", "."},
};

class BeyondText : public ::testing::TestWithParam<Beyond> {};

TEST_P(BeyondText, RaisesConvertError) {
    const Beyond& c = GetParam();
    EXPECT_THROW(TextToExtended(c.text, c.separator), EConvertError);
}

INSTANTIATE_TEST_SUITE_P(Range, BeyondText, ::testing::ValuesIn(kBeyondCases), RowName());

// At, above and below halfway points, across the range, and random decimals: the nearest
// value, overflow refused, and what the rounding left. A digit string past the 12,000 kept is
// handed over as the scanner hands it: the first 12,000 and a sticky flag.
TEST(NearestExtended, MatchesExactRounding) {
    const auto rows = ReadRows(NORMQ_DECIMAL_ROUNDING_CASES);
    ASSERT_GT(rows.size(), 1000u) << "cannot read " << NORMQ_DECIMAL_ROUNDING_CASES;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 7u);
        const std::string& name = row[0];
        std::string digits = Build(row[1], row[3], std::stoul(row[4]));
        const DecimalExponent exponent = std::stoi(row[2]);
        const std::string text = "0." + digits + "e" + row[2];
        bool sticky = false;
        if (digits.size() > kMaxSignificantDigits) {
            sticky = digits.find_first_not_of('0', kMaxSignificantDigits) != std::string::npos;
            digits.resize(kMaxSignificantDigits);
        }
        if (row[5] == "overflow") {
            EXPECT_THROW(NearestExtended(digits, sticky, exponent), EConvertError) << name;
            EXPECT_THROW(TextToExtended(text, "."), EConvertError) << name;
            continue;
        }
        const Extended expected = HexValue(row[5]);
        const detail::RoundedDecimal rounded = NearestExtended(digits, sticky, exponent);
        EXPECT_EQ(rounded.value, expected) << name << ": " << Full(rounded.value);
        EXPECT_TRUE(LowWithinBound(expected, rounded.low, HexValue(row[6]))) << name;
        EXPECT_EQ(TextToExtended(text, "."), expected) << name;
    }
}

// The part below 2^-16000 scaled by 2^16384, as the row gives it (the tail's or the offset's
// columns; all 0 where neither part is that small).
::testing::AssertionResult DeepPartIs(const SplitProbability& split,
                                      const std::vector<std::string>& row) {
    const bool tail = HexValue(row[6]) != 0;
    const Extended expected = HexValue(tail ? row[6] : row[8]);
    if (expected == 0) {
        if (split.deep == 0 && split.deepLow == 0) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "a deep part " << Full(split.deep) << " where none";
    }
    const ScaledPart part = tail ? split.Tail() : split.Offset();
    if (part.exponent != kDeepExponent || part.high != expected) {
        return ::testing::AssertionFailure() << "deep part " << Full(part.high) << " x 2^"
                                             << part.exponent << ", expected " << Full(expected);
    }
    return LowWithinBound(expected, part.low, HexValue(tail ? row[7] : row[9]));
}

// The tail and the offset of typed texts, each with what its rounding left: near 1 past leading
// nines, near 1/2 past zeros or nines, small p, random texts of up to 3,000 digits; and below
// 2^-16000 the same parts scaled, with all their bits where extended alone has few or none.
TEST(ReadDecimal, GivesWhatEachPartsRoundingLeft) {
    const auto rows = ReadRows(NORMQ_SPLIT_LOW_CASES);
    ASSERT_GT(rows.size(), 50u) << "cannot read " << NORMQ_SPLIT_LOW_CASES;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 10u);
        const TypedDecimal read = ReadDecimal(row[1], ".");
        const Extended tail = HexValue(row[2]);
        const Extended offset = HexValue(row[4]);
        EXPECT_EQ(read.split.tail, tail) << row[0];
        EXPECT_EQ(read.split.offset, offset) << row[0];
        EXPECT_TRUE(LowWithinBound(tail, read.split.tailLow, HexValue(row[3]))) << row[0];
        EXPECT_TRUE(LowWithinBound(offset, read.split.offsetLow, HexValue(row[5]))) << row[0];
        EXPECT_TRUE(DeepPartIs(read.split, row)) << row[0];
    }
}

}  // namespace
}  // namespace normq::testing
