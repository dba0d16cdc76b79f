// The digits of a typed probability's parts, exact, for a decision that extended cannot settle.
#pragma once

#include <cstdint>
#include <string_view>

namespace normq {

enum class TypedPart : unsigned char {
    kTail,    // min(p, 1 - p)
    kOffset,  // |p - 1/2|
};

// 0.D x 10^exponent, D the decimal digits (none for zero). When `sticky`, nonzero digits beyond
// D were dropped, and the part lies strictly between that and one unit of D's last digit more.
struct DecimalPart {
    std::string_view digits;
    bool sticky = false;
    std::int64_t exponent = 0;
};

// What holds the typed text's digits: asked only on the slow path, so that the ordinary path
// spells out no digits. The digits stay valid until the next call or until the holder changes.
class TypedParts {
public:
    virtual DecimalPart ExactDigits(TypedPart which) const = 0;

protected:
    TypedParts() = default;
    TypedParts(const TypedParts&) = default;
    TypedParts& operator=(const TypedParts&) = default;
    ~TypedParts() = default;
};

}  // namespace normq
