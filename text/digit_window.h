// The significant digits of a typed mantissa as the conversion keeps them: a bounded number,
// however long the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace normq::detail {

// A halfway point between two extended values has at most about 11,560 significant digits (the
// smallest subnormals' have the most). Digits past this many are folded into one sticky nonzero
// digit, which falls on the same side of every such point and keeps a pasted megabyte of digits
// cheap to round.
inline constexpr std::size_t kMaxSignificantDigits = 12000;

// The digits of a mantissa from one point on, after a leading run of one digit that is only
// counted: the digits of 1 - p start after p's leading nines, those of p - 1/2 after the zeros
// that follow a leading 5, so a megabyte of either costs no more than a count.
struct DigitWindow {
    char runDigit = '\0';   // the digit of the run still being counted; '\0' for none
    std::uint64_t run = 0;  // how many of it were counted
    std::string digits;     // the first kMaxSignificantDigits after the run
    bool sticky = false;    // a nonzero digit beyond those kept

    // Takes the mantissa's next digits.
    void Add(std::string_view more);

    // Empties the window, keeping the buffer that `digits` has grown.
    void Clear();
};

}  // namespace normq::detail
