// Extended values written exactly as SIGNIFICAND:EXPONENT in the reference tables, the
// probabilities' parts built from them, and the tables' tab-separated rows.
#pragma once

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "arithmetic/extended.h"
#include "base/split_probability.h"

namespace normq::testing {

// SIGNIFICAND:EXPONENT, read with integer parsing only (the C library's float parsing follows
// the locale).
inline Extended ReadBinary(const std::string& field) {
    const bool negative = field[0] == '-';
    const unsigned long long m = std::strtoull(field.c_str() + (negative ? 1 : 0), nullptr, 10);
    const int e = std::atoi(field.c_str() + field.find(':') + 1);
    const Extended value = Ldexp(static_cast<Extended>(m), e);
    return negative ? -value : value;
}

// Where a table row holds a probability's parts: each part's column is followed by its low
// part's; a deep part is the part times 2^16384 (0:0 where the part is not below 2^-16000).
struct PartColumns {
    std::size_t tail;
    std::size_t offset;
    std::size_t aboveHalf;  // 1 when p lies above 1/2
    std::size_t deepTail;
    std::size_t deepOffset;
};

inline SplitProbability ReadSplitProbability(const std::vector<std::string>& row,
                                             const PartColumns& c) {
    SplitProbability p;
    p.tail = ReadBinary(row[c.tail]);
    p.tailLow = ReadBinary(row[c.tail + 1]);
    p.offset = ReadBinary(row[c.offset]);
    p.offsetLow = ReadBinary(row[c.offset + 1]);
    p.aboveHalf = row[c.aboveHalf] == "1";
    // At most one part is that small.
    const std::size_t deep = ReadBinary(row[c.deepTail]) != 0 ? c.deepTail : c.deepOffset;
    p.deep = ReadBinary(row[deep]);
    p.deepLow = ReadBinary(row[deep + 1]);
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
