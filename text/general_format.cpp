#include "text/general_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace normq {
namespace {

constexpr int kDecimalDigits = 18;  // what the extended format holds in decimal
constexpr int kShownDigits = 9;
constexpr int kLowestFixedExponent = -3;

}  // namespace

std::string FormatGeneral(Extended value, std::string_view separator, int* trailing) {
    if (trailing != nullptr) {
        *trailing = 0;
    }
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    if (value == 0) {
        return "0";
    }

    // printf rounds correctly to 18 digits; only its digits and exponent are read, so the radix
    // character of whatever locale the process runs in does not matter.
    char buffer[64];
    const Extended magnitude = std::fabs(value);
    std::snprintf(buffer, sizeof buffer, "%.*Le", kDecimalDigits - 1, magnitude);
    std::string digits;
    const char* p = buffer;
    for (; *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') {
            digits.push_back(*p);
        }
    }
    int exponent = std::atoi(p + 1) + 1;  // for 0.d1d2... x 10^exponent
    if (trailing != nullptr) {
        *trailing = std::atoi(digits.c_str() + kShownDigits);
    }

    // Cut to 9 digits, the tenth deciding; a carry out of the first digit leaves "1".
    const bool roundUp = digits[kShownDigits] >= '5';
    digits.resize(kShownDigits);
    if (roundUp) {
        int i = kShownDigits - 1;
        while (i >= 0 && digits[i] == '9') {
            digits[i--] = '0';
        }
        if (i < 0) {
            digits = "1";
            ++exponent;
        } else {
            ++digits[i];
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    const int count = static_cast<int>(digits.size());

    std::string text = value < 0 ? "-" : "";
    if (exponent >= kLowestFixedExponent && exponent <= kShownDigits) {
        if (exponent <= 0) {
            text += "0";
            text += separator;
            text.append(-exponent, '0');
            text += digits;
        } else if (count <= exponent) {
            text += digits;
            text.append(exponent - count, '0');
        } else {
            text.append(digits, 0, exponent);
            text += separator;
            text.append(digits, exponent);
        }
    } else {
        text += digits[0];
        if (count > 1) {
            text += separator;
            text.append(digits, 1);
        }
        text += 'E';
        text += std::to_string(exponent - 1);
    }
    return text;
}

bool CutNeighbours(Extended value, int reach, Extended& below, Extended& above) {
    // The shown text changes only at cuts, and at most one lies this near: find the adjacent
    // pair where it changes by bisection over the values within reach.
    std::vector<Extended> values(2 * static_cast<std::size_t>(reach) + 1);
    values[reach] = value;
    for (int i = reach; i > 0; --i) {
        values[i - 1] = std::nextafter(values[i], Extended{0});
    }
    for (int i = reach; i < 2 * reach; ++i) {
        values[i + 1] = std::nextafter(values[i], std::numeric_limits<Extended>::infinity());
    }
    const std::string lowest = FormatGeneral(values.front(), ".");
    if (FormatGeneral(values.back(), ".") == lowest) {
        return false;
    }
    std::size_t low = 0;
    std::size_t high = values.size() - 1;
    while (high - low > 1) {
        const std::size_t middle = (low + high) / 2;
        (FormatGeneral(values[middle], ".") == lowest ? low : high) = middle;
    }
    below = values[low];
    above = values[high];
    return true;
}

}  // namespace normq
