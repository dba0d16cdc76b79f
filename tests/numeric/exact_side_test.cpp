// The exact last step at a rounding cut against mpmath: the rows of
// tests/data/exact_side_cases.tsv, written by tests/reference/make_exact_cut_cases.py, typed
// parts a relative 1e-30 to 1e-60 from Phi at the midpoint, where the 128-bit decision cannot
// tell, in every branch from z = 1e-300 to the deepest tail; and parts whose kept digits with a
// sticky flag leave an interval that holds Phi(c'), which no precision decides.
#include "numeric/exact_side.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/binary_fields.h"

namespace normq::testing {
namespace {

class FixedParts final : public TypedParts {
public:
    FixedParts(TypedPart which, const DecimalPart& part) : m_which(which), m_part(part) {}
    DecimalPart ExactDigits(TypedPart which) const override {
        EXPECT_EQ(which, m_which);
        return m_part;
    }

private:
    TypedPart m_which;
    DecimalPart m_part;
};

void ExpectEverySide(const std::string& path, std::size_t atLeast) {
    const auto rows = ReadRows(path.c_str());
    ASSERT_GT(rows.size(), atLeast) << path;
    for (const auto& r : rows) {
        const TypedPart which = r[0] == "tail" ? TypedPart::kTail : TypedPart::kOffset;
        const FixedParts typed(which, {r[1], r[2] == "1", std::atoll(r[3].c_str())});
        EXPECT_EQ(ExactSideOfMidpoint(typed, which, ReadBinary(r[4]), ReadBinary(r[5])),
                  std::atoi(r[6].c_str()))
            << r[0] << " below " << r[4] << " digits " << r[1].substr(0, 40) << "... e" << r[3];
    }
}

TEST(ExactSideOfMidpoint, DecidesEveryBuiltCase) { ExpectEverySide(NORMQ_EXACT_SIDE_CASES, 50); }

// tests/data/exact_side_long_tail_cases.tsv (tests/reference/make_long_tail_side_cases.py), beside
// the table above: 1,300-digit tails from |z| = 12 to 151 decided at 4,096 bits or only at the
// last precision, where the continued fraction and the series share the tries, and 1,250 digits
// with a sticky flag that no precision decides.
TEST(ExactSideOfMidpoint, DecidesLongTailsAtLaterTries) {
    const std::string table = NORMQ_EXACT_SIDE_CASES;
    ExpectEverySide(table.substr(0, table.rfind('/') + 1) + "exact_side_long_tail_cases.tsv", 20);
}

}  // namespace
}  // namespace normq::testing
