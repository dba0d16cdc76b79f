// Extended values written exactly as SIGNIFICAND:EXPONENT in the reference tables, the
// probabilities' parts built from them, and the tables' tab-separated rows.
#pragma once

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/extended.h"
#include "base/split_probability.h"

namespace normq::testing {

// SIGNIFICAND:EXPONENT, read with integer parsing only (the C library's float parsing follows
// the locale).
inline Extended ReadBinary(const std::string& field) {
    const bool negative = field[0] == '-';
    const unsigned long long m = std::strtoull(field.c_str() + (negative ? 1 : 0), nullptr, 10);
    const int e = std::atoi(field.c_str() + field.find(':') + 1);
    const Extended value = std::ldexp(static_cast<Extended>(m), e);
    return negative ? -value : value;
}

// The parts of p from five columns of `row`, from `first` on: the tail, its low part, the offset,
// its low part, and 1 when p lies above 1/2.
inline SplitProbability ReadSplitProbability(const std::vector<std::string>& row,
                                             std::size_t first) {
    SplitProbability p;
    p.tail = ReadBinary(row[first]);
    p.tailLow = ReadBinary(row[first + 1]);
    p.offset = ReadBinary(row[first + 2]);
    p.offsetLow = ReadBinary(row[first + 3]);
    p.aboveHalf = row[first + 4] == "1";
    return p;
}

// The rows of a tab-separated file, comment lines (#) skipped.
inline std::vector<std::vector<std::string>> ReadRows(const char* path) {
    std::ifstream in(path);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::vector<std::string> row;
        for (std::string field; std::getline(fields, field, '\t');) {
            row.push_back(field);
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace normq::testing
