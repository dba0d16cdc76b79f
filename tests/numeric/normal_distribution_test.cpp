// Standard normal functions against mpmath at 50 digits, evaluated at the extended value of each
// argument: the values that tests/reference/make_numeric_references.py prints, row by row.
#include "numeric/normal_distribution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/decimal_reference.h"
#include "tests/support/extended_match.h"
#include "tests/support/named_rows.h"
namespace normq::testing {
namespace {

struct Case : testing::NamedRow {
    Extended x;
    Extended expected;
    Extended epsilons;
};

class NormalAreaTable : public ::testing::TestWithParam<Case> {};

// mpmath: ncdf(x) - 1/2.
const Case kAreaCases[] = {
    // The series, c_n and S as normal_distribution.cpp writes them: the recurrence rounds each c_n
    // a few times a pass, which bounds the sum's error by roughly 3 * sum (n + 1)|c_n| / S
    // epsilons, as the generator prints it: 3.7 at x = 0.5, 6 at 1, 32 at 2.5, 57 at 3 and 5200 at
    // 6.8.
    {{"half"}, 0.5_x, Dec("0.1914624612740131036377046"), 8},
    {{"one"}, 1.0_x, Dec("0.3413447460685429485852325"), 8},
    {{"two_and_a_half"}, 2.5_x, Dec("0.4937903346742238648330219"), 64},
    {{"three"}, 3.0_x, Dec("0.4986501019683699054733482"), 256},
    // Where an even c_n crosses zero (the generator finds the roots): its term vanishes while
    // the later ones still count, so a lost term alone must not end the sum. Ending there left
    // errors of 9, 4e8 and 1.5e16 epsilons.
    {{"c16_crosses_zero"},
     Dec("0.7735212090011146954420944"),
     Dec("0.2803930090840265940938385"),
     8},
    {{"c10_crosses_zero"},
     Dec("0.969871415030995306092467"),
     Dec("0.3339447050079405219420768"),
     8},
    {{"c8_crosses_zero"},
     Dec("3.273038084870215998450893"),
     Dec("0.4994680092989606398272244"),
     256},
    // The last argument that the series takes.
    {{"series_limit"}, Dec("6.8"), Dec("0.4999999999947690424558554"), 8192},
    // 0.5 - Q(x) with Q below 2e-12: only the subtraction's rounding, half an epsilon.
    {{"tail_seven"}, 7.0_x, Dec("0.4999999999987201874561142"), 2},
    {{"tail_rounds_to_half"}, Dec("9.3"), 0.5_x, 0},
};

TEST_P(NormalAreaTable, MatchesReference) {
    const Case& c = GetParam();
    EXPECT_WITHIN_EPS(NormalArea(c.x), c.expected, c.epsilons);
    EXPECT_EQ(NormalArea(-c.x), NormalArea(c.x));
}

INSTANTIATE_TEST_SUITE_P(Area, NormalAreaTable, ::testing::ValuesIn(kAreaCases),
                         testing::RowName());

TEST(NormalArea, IsExactlyZeroAtZero) {
    EXPECT_EQ(NormalArea(0.0_x), 0.0_x);
    EXPECT_EQ(NormalArea(-0.0_x), 0.0_x);
}

class NormalCdfTable : public ::testing::TestWithParam<Case> {};

// mpmath: ncdf(x).
const Case kCdfCases[] = {
    // Exact: 0.5 itself, and 1 once the area rounds to 0.5.
    {{"zero"}, 0.0_x, 0.5_x, 0},
    {{"ten_rounds_to_one"}, 10.0_x, 1.0_x, 0},
    // 0.5 + area: one rounding, and the area's own error shrunk by area / Phi < 1.
    {{"quarter"}, 0.25_x, Dec("0.5987063256829237242408538"), 4},
    {{"three"}, 3.0_x, Dec("0.9986501019683699054733482"), 4},
    {{"z_975"}, Dec("1.959963984540054"), Dec("0.97499999999999998623433"), 4},
    // 0.5 - area cancels, which scales the area's error by area / Phi: 0.6, 2.2 and 19 here.
    {{"minus_half"}, -0.5_x, Dec("0.3085375387259868963622954"), 8},
    {{"minus_one"}, -1.0_x, Dec("0.1586552539314570514147675"), 16},
    {{"z_025"}, -Dec("1.959963984540054"), Dec("0.02500000000000001376567001"), 16},
    // Q(|x|) below -1, where 0.5 - area would cancel: NormalUpperTail's last few roundings, 2
    // epsilons, as its test over the whole range below measures them.
    {{"below_minus_one_by_an_ulp"},
     -0x1.0000000000000002p0_x,
     Dec("0.1586552539314570513885329"),
     2},
    {{"minus_one_and_a_twentieth"}, -Dec("1.05"), Dec("0.146859056375895945463687"), 2},
    {{"minus_one_point_one"}, -Dec("1.1"), Dec("0.1356660609463826751683331"), 2},
    {{"minus_five"}, -5.0_x, Dec("2.866515718791939116737523e-7"), 2},
    {{"minus_eight"}, -8.0_x, Dec("6.220960574271784123515995e-16"), 2},
    {{"minus_ten"}, -10.0_x, Dec("7.619853024160526065973343e-24"), 2},
    {{"minus_thirty_seven"}, -37.0_x, Dec("5.725571222524576822683193e-300"), 2},
};

TEST_P(NormalCdfTable, MatchesReference) {
    const Case& c = GetParam();
    EXPECT_WITHIN_EPS(NormalCdf(c.x), c.expected, c.epsilons);
}

INSTANTIATE_TEST_SUITE_P(Cdf, NormalCdfTable, ::testing::ValuesIn(kCdfCases), testing::RowName());

TEST(NormalCdf, StaysMonotoneAcrossItsBranches) {
    // The series, the central lower branch and the tail meet at -1, 0 and +-6.8, and the tail's
    // polynomials at -1.5 to -5 in half units, -7, -10 and -20.
    for (const Extended edge :
         {-20.0_x, -10.0_x, -7.0_x, -Dec("6.8"), -5.0_x, -4.5_x, -4.0_x, -3.5_x, -3.0_x, -2.5_x,
          -2.0_x, -1.5_x, -1.0_x, 0.0_x, Dec("6.8")}) {
        Extended x = edge - Dec("1e-3");
        Extended previous = NormalCdf(x);
        for (int i = 0; i < 2000; ++i) {
            x += Dec("1e-6");
            const Extended current = NormalCdf(x);
            ASSERT_GE(current, previous) << "at x = " << testing::Full(x);
            previous = current;
        }
    }
}

class NormalUpperTailTable : public ::testing::TestWithParam<Case> {};

// mpmath: ncdf(-x).
const Case kUpperTailCases[] = {
    // Below 1, the complement of the signed area: exact at 0, no cancellation below it.
    {{"zero"}, 0.0_x, 0.5_x, 0},
    {{"minus_two"}, -2.0_x, Dec("0.9772498680518207927997174"), 1},
    // Between 0 and 1 the area's own error (an epsilon or so, bounded by 8 in its table) is scaled
    // by area / Q, up to 2.2 near 1: measured 0.8 and 1.6 here.
    {{"half"}, 0.5_x, Dec("0.3085375387259868963622954"), 4},
    {{"an_ulp_below_one"}, 0x1.fffffffffffffffep-1_x, Dec("0.1586552539314570514278847"), 4},
    // The first polynomial: its error as over the whole range below.
    {{"one"}, 1.0_x, Dec("0.1586552539314570514147675"), 2},
};

TEST_P(NormalUpperTailTable, MatchesReference) {
    const Case& c = GetParam();
    EXPECT_WITHIN_EPS(NormalUpperTail(c.x), c.expected, c.epsilons);
}

INSTANTIATE_TEST_SUITE_P(UpperTail, NormalUpperTailTable, ::testing::ValuesIn(kUpperTailCases),
                         testing::RowName());

// F(x) = q 2^e as a row of tests/data/upper_tail_cases.tsv (Q) or area_cases.tsv (A) holds it,
// q to 120 bits.
struct ScaledRow {
    Extended x;
    Extended qHigh;  // the top 64 bits of q, scaled by 2^56
    Extended qLow;   // the other 56
    int e;
};

// Up to 16 hexadecimal digits, read as an integer: exact in extended.
Extended HexInteger(const std::string& digits) {
    return static_cast<Extended>(std::stoull(digits, nullptr, 16));
}

std::vector<ScaledRow> ReadScaledRows(const char* path) {
    std::ifstream in(path);
    std::vector<ScaledRow> rows;
    std::string x, q;
    int e;
    while (in >> x) {
        if (x[0] == '#') {
            std::getline(in, x);
            continue;
        }
        in >> q >> e;
        const std::size_t p = x.find('p');  // 0x<significand>p<exponent>
        rows.push_back({Ldexp(HexInteger(x.substr(2, p - 2)), std::stoi(x.substr(p + 1))),
                        Ldexp(HexInteger(q.substr(2, 16)), 56), HexInteger(q.substr(18)), e});
    }
    return rows;
}

TEST(NormalUpperTail, MatchesReferenceOverItsWholeRange) {
    // The evaluation rounds once at each of its last steps: the polynomial's last sum, the
    // division by x (from 5 on), the product with the exponential's table entry and its last
    // sum, half an ulp each; the polynomials' rounded coefficients add under a fifth of an
    // epsilon. 1.65 epsilons at most over 100,000 random x, as those roundings never all fall at
    // their worst. A subnormal result is rounded once more, to its step, from a value that
    // carries the same error.
    constexpr Extended kEpsilons = 2;
    const Extended step = std::numeric_limits<Extended>::denorm_min();
    const std::vector<ScaledRow> rows = ReadScaledRows(NORMQ_UPPER_TAIL_CASES);
    ASSERT_GT(rows.size(), 1000u) << "cannot read " << NORMQ_UPPER_TAIL_CASES;

    const char* const names[] = {"[1, 6.8]", "(6.8, 40]", "(40, 106.5]",
                                 "(106.5, 150.66), the last normal results",
                                 "the subnormal results, beyond their rounding"};
    Extended worst[std::size(names)] = {};
    for (const ScaledRow& row : rows) {
        // In units of 2^e, where q is an integer: the result scaled there exactly.
        const Extended q = row.qHigh + row.qLow;
        const Extended scaled = Ldexp(NormalUpperTail(row.x), -row.e);
        const Extended error = Abs((scaled - row.qHigh) - row.qLow);
        const bool subnormal = row.e + Ilogb(q) < std::numeric_limits<Extended>::min_exponent - 1;
        const Extended rounding = subnormal ? Ldexp(step, -row.e) / 2 : 0;
        EXPECT_LE(error, rounding + kEpsilons * std::numeric_limits<Extended>::epsilon() * q)
            << "x = " << testing::Full(row.x);
        const int range = subnormal             ? 4
                          : row.x <= Dec("6.8") ? 0
                          : row.x <= 40         ? 1
                          : row.x <= 106.5_x    ? 2
                                                : 3;
        worst[range] = std::max(worst[range], (error - rounding) / Ldexp(q, -64));
    }
    for (std::size_t i = 0; i < std::size(names); ++i) {
        std::cout << "largest error over " << names[i] << ": " << std::fixed << std::setprecision(2)
                  << static_cast<double>(worst[i]) << " units of 2^-64\n";
    }
}

TEST(NormalArea, StaysWithinItsProvenBoundWhereItErrsMost) {
    // tools/area_error_bound.py proves 11.04 units of 2^-64 relative over (0, 1], the rounding
    // of every step of the series and of the products after it; the rows are the x whose
    // replayed rounding errs most out of 40,000 (make_area_cases.py), and some at random.
    const Extended kProvenBound = Dec("11.04");
    const std::vector<ScaledRow> rows = ReadScaledRows(NORMQ_AREA_CASES);
    ASSERT_GT(rows.size(), 100u) << "cannot read " << NORMQ_AREA_CASES;
    Extended worst = 0;
    for (const ScaledRow& row : rows) {
        const Extended q = row.qHigh + row.qLow;
        const Extended scaled = Ldexp(NormalArea(row.x), -row.e);
        const Extended error = Abs((scaled - row.qHigh) - row.qLow) / Ldexp(q, -64);
        EXPECT_LE(error, kProvenBound) << "x = " << testing::Full(row.x);
        worst = std::max(worst, error);
    }
    std::cout << "largest error of the area over (0, 1]: " << std::fixed << std::setprecision(2)
              << static_cast<double>(worst) << " units of 2^-64 (proven bound "
              << static_cast<double>(kProvenBound) << ")\n";
}

TEST(NormalUpperTail, FallsFromOneExtendedToTheNextAcrossItsPieces) {
    // From one extended x to the next Q falls by (phi / Q) ulp(x) relative, about (x + 1/x) ulp(x):
    // 1.9 epsilons at 1.5 and more beyond, above its error, so two pieces that meet off by more
    // than their own error show as a rise.
    for (const Extended edge :
         {1.5_x, 2.0_x, 2.5_x, 3.0_x, 3.5_x, 4.0_x, 4.5_x, 5.0_x, 7.0_x, 10.0_x, 20.0_x}) {
        Extended x = edge;
        for (int i = 0; i < 200; ++i) {
            x = NextAfter(x, 0.0_x);
        }
        Extended previous = NormalUpperTail(x);
        for (int i = 0; i < 400; ++i) {
            x = NextAfter(x, edge + 1);
            const Extended current = NormalUpperTail(x);
            ASSERT_LE(current, previous) << "at x = " << testing::Full(x);
            previous = current;
        }
    }
}

TEST(NormalUpperTail, BeyondItsRange) {
    // From about 150.954 Q is below half the smallest subnormal and rounds to 0; from 151 on
    // NormalUpperTail returns 0 at once, before x^2 could overflow.
    for (const Extended x :
         {Dec("150.96"), 151.0_x, 151.5_x, 1e6_x, std::numeric_limits<Extended>::max(),
          std::numeric_limits<Extended>::infinity()}) {
        EXPECT_EQ(NormalUpperTail(x), 0.0_x) << testing::Full(x);
    }
    EXPECT_EQ(NormalUpperTail(-std::numeric_limits<Extended>::infinity()), 1.0_x);
    EXPECT_TRUE(IsNan(NormalUpperTail(std::numeric_limits<Extended>::quiet_NaN())));
}

class NormalPdfTable : public ::testing::TestWithParam<Case> {};

// mpmath: npdf(x).
const Case kPdfCases[] = {
    // exp's one ulp, the square root of 2 pi and the division: a few epsilons. The rounding of
    // x * x would add x^2 / 4 (16 at 8), though every x here squares exactly.
    {{"zero"}, 0.0_x, Dec("0.3989422804014326779399461"), 2},
    {{"one"}, 1.0_x, Dec("0.2419707245191433497978302"), 4},
    {{"minus_two_and_a_half"}, -2.5_x, Dec("0.01752830049356853736215832"), 8},
    {{"eight"}, 8.0_x, Dec("5.052271083536892287950185e-15"), 64},
};

TEST_P(NormalPdfTable, MatchesReference) {
    const Case& c = GetParam();
    EXPECT_WITHIN_EPS(NormalPdf(c.x), c.expected, c.epsilons);
}

INSTANTIATE_TEST_SUITE_P(Pdf, NormalPdfTable, ::testing::ValuesIn(kPdfCases), testing::RowName());

}  // namespace
}  // namespace normq::testing
