// What the fuzz targets require of a general-format text, checked by hand.
#pragma once

#include <cstddef>
#include <string_view>

namespace normq::fuzz {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True for: optional "-", then "0" | digits with optional separator and digits | a nonzero digit
// with optional separator and digits, "E", optional "-" and digits; at most 9 significant digits,
// no leading zero on a nonzero integer part, no trailing zero after the separator.
inline bool IsWellFormedGeneral(std::string_view text, std::string_view separator) {
    if (!text.empty() && text[0] == '-') {
        text.remove_prefix(1);
    }
    std::string_view mantissa = text;
    std::string_view exponent;
    const std::size_t e = text.find('E');
    if (e != std::string_view::npos) {
        mantissa = text.substr(0, e);
        exponent = text.substr(e + 1);
        if (!exponent.empty() && exponent[0] == '-') {
            exponent.remove_prefix(1);
        }
        if (exponent.empty() || (exponent.size() > 1 && exponent[0] == '0')) {
            return false;
        }
        for (const char c : exponent) {
            if (!IsDigit(c)) {
                return false;
            }
        }
    }
    std::string_view integer = mantissa;
    std::string_view fraction;
    const std::size_t s = mantissa.find(separator);
    if (s != std::string_view::npos) {
        integer = mantissa.substr(0, s);
        fraction = mantissa.substr(s + separator.size());
        if (fraction.empty() || fraction.back() == '0') {
            return false;
        }
    }
    if (integer.empty() || (integer.size() > 1 && integer[0] == '0')) {
        return false;
    }
    if (e != std::string_view::npos && (integer.size() != 1 || integer[0] == '0')) {
        return false;
    }
    int significant = 0;
    bool leading = true;
    for (const std::string_view part : {integer, fraction}) {
        for (const char c : part) {
            if (!IsDigit(c)) {
                return false;
            }
            leading = leading && c == '0';
            significant += leading ? 0 : 1;
        }
    }
    return significant <= 9 && (significant > 0 || text == "0");
}

}  // namespace normq::fuzz
