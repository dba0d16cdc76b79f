// Rows of the parameterised tables that carry their own name, for the test name and for failures.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace normq::testing {

// The base of every table row, written first in its braces: {{"name"}, ...}. gtest prints a
// parameter through an operator<< that it finds by argument-dependent lookup, which reaches this
// friend through the base, so a failing row shows its name instead of raw bytes.
struct NamedRow {
    const char* name;

    friend std::ostream& operator<<(std::ostream& os, const NamedRow& row) {
        return os << row.name;
    }
};

// Names each test of INSTANTIATE_TEST_SUITE_P after its row.
struct RowName {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return info.param.name;
    }
};

}  // namespace normq::testing
