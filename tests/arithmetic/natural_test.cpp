// The big naturals against Python's integers: the rows of tests/data/natural_cases.tsv,
// written by tests/reference/make_natural_cases.py (carries, borrows, directed rounding).
#include "arithmetic/natural.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/binary_fields.h"

namespace normq::testing {
namespace {

using exact::Natural;
using exact::Rounding;

// Reads the text as a plain 64-bit hexadecimal number for the operations whose right operand is
// one machine word; strtoull gives 0 when the text has no hexadecimal digits.
std::uint64_t Small(const std::string& hex) { return std::strtoull(hex.c_str(), nullptr, 16); }

// Parses b as a Natural for every operation, even those that use only Small(b), and answers in the
// same hex form as the table's fourth column.
std::string Apply(const std::string& op, const std::string& a, const std::string& b) {
    Natural x = Natural::FromHex(a);
    const Natural y = Natural::FromHex(b);
    if (op == "add") {
        x += y;
    } else if (op == "sub") {
        x -= y;
    } else if (op == "mul") {
        x = x * y;
    } else if (op == "addmulmax") {
        x.AddMultiple(y, ~std::uint64_t{0});
    } else if (op == "mulsmall") {
        x.MultiplySmall(Small(b));
    } else if (op == "divdown" || op == "divup") {
        exact::DivideSmall(x, Small(b), op == "divup" ? Rounding::kUp : Rounding::kDown);
    } else if (op == "shrdown" || op == "shrup") {
        exact::ShiftRight(x, Small(b), op == "shrup" ? Rounding::kUp : Rounding::kDown);
    } else if (op == "shl") {
        x.ShiftLeft(Small(b));
    } else if (op == "cmp") {
        // Adds one, so a Compare result of -1, 0 or 1 is written as "0", "1" or "2", with no sign
        // to match.
        return std::to_string(Compare(x, y) + 1);
    } else {
        // ADD_FAILURE lets the loop go on, and the unchanged x is still returned and compared with
        // the row's expected text.
        ADD_FAILURE() << "unknown operation " << op;
    }
    return x.ToHex();
}

TEST(Natural, AgreesWithPythonIntegers) {
    const auto rows = ReadRows(NORMQ_NATURAL_CASES);
    // An empty or truncated data file would otherwise pass the loop below on zero rows.
    ASSERT_GT(rows.size(), 100u);
    for (const auto& r : rows) {
        EXPECT_EQ(Apply(r[0], r[1], r[2]), r[3]) << r[0] << " " << r[1] << " " << r[2];
    }
}

}  // namespace
}  // namespace normq::testing
