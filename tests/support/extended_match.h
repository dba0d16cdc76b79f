// Comparing extended reals in tests: tolerances in units of epsilon, failures at full precision.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "arithmetic/extended.h"

namespace normq::testing {

inline std::string Full(Extended value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.21Le (%La)", value, value);
    return buffer;
}

// |actual - expected| <= epsilons * epsilon * |expected|.
inline ::testing::AssertionResult WithinEpsilons(const char*, const char*, const char*,
                                                 Extended actual, Extended expected,
                                                 Extended epsilons) {
    const Extended error = std::fabs(actual - expected);
    const Extended bound =
        epsilons * std::numeric_limits<Extended>::epsilon() * std::fabs(expected);
    if (error <= bound) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "actual   " << Full(actual) << "\nexpected " << Full(expected) << "\nerror "
           << Full(error / (std::numeric_limits<Extended>::epsilon() * std::fabs(expected)))
           << " epsilons, allowed " << Full(epsilons);
}

#define EXPECT_WITHIN_EPS(actual, expected, epsilons) \
    EXPECT_PRED_FORMAT3(::normq::testing::WithinEpsilons, actual, expected, epsilons)

}  // namespace normq::testing
