// Comparing extended reals in tests: tolerances in units of epsilon, failures at full precision.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "arithmetic/extended.h"

namespace normq::testing {

// The value near enough in decimal, and exactly as significand x 2^exponent.
inline std::string Full(Extended value) {
    const ExtendedBits bits = ToBits(value);
    const int exponent = (bits.exponent == 0 ? 1 : bits.exponent) - 16383 - 63;
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.17g (%s0x%016llxp%d)", static_cast<double>(value),
                  bits.negative ? "-" : "", static_cast<unsigned long long>(bits.significand),
                  exponent);
    return buffer;
}

// |actual - expected| <= epsilons * epsilon * |expected|.
inline ::testing::AssertionResult WithinEpsilons(const char*, const char*, const char*,
                                                 Extended actual, Extended expected,
                                                 Extended epsilons) {
    const Extended error = Abs(actual - expected);
    const Extended bound = epsilons * std::numeric_limits<Extended>::epsilon() * Abs(expected);
    if (error <= bound) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "actual   " << Full(actual) << "\nexpected " << Full(expected) << "\nerror "
           << Full(error / (std::numeric_limits<Extended>::epsilon() * Abs(expected)))
           << " epsilons, allowed " << Full(epsilons);
}

#define EXPECT_WITHIN_EPS(actual, expected, epsilons) \
    EXPECT_PRED_FORMAT3(::normq::testing::WithinEpsilons, actual, expected, epsilons)

}  // namespace normq::testing
