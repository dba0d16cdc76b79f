// The extended exponential against glibc's expl, an independent implementation, in sweeps: only
// where the extended real is the processor's long double.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "numeric/extended_exp.h"
#include "tests/support/extended_match.h"

namespace normq::testing {
namespace {

TEST(ExtendedExp, AgreesWithTheCLibraryWithinOneUlp) {
    std::mt19937_64 generator(20261215);
    const struct {
        Extended low, high;
    } ranges[] = {{-0.02L, 0.02L}, {-1, 1}, {-40, 0}, {-11355, 11356}};
    for (const auto& range : ranges) {
        std::uniform_real_distribution<double> unit(0, 1);
        for (int i = 0; i < 20000; ++i) {
            const Extended x = range.low + (range.high - range.low) * unit(generator);
            const Extended reference = expl(x);
            const Extended ulp = Ldexp(1.0_x, Ilogb(reference) - 63);
            ASSERT_LE(Abs(ExtendedExp(x) - reference), ulp) << testing::Full(x);
        }
    }
}

}  // namespace
}  // namespace normq::testing
