#include "text/decimal_separator.h"

#include <utility>

namespace normq {
namespace {

// The C locale's separator, which the typed form was made for.
constexpr char kPoint[] = ".";
// LOCALE_SDECIMAL: at most four UTF-16 units with the terminating null.
constexpr int kMostUtf16Units = 3;

std::string& Separator() {
    static std::string separator = kPoint;
    return separator;
}

// Characters that the typed form gives a meaning of its own: a digit, a sign, an exponent's
// letter, the spaces around a number, and control characters (a line end among them). C1
// controls (U+0080-U+009F) are refused after decoding.
bool ReadsOtherwise(char32_t c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'e' || c == 'E' || c == ' ' ||
           c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

}  // namespace

const std::string& DecimalSeparator() { return Separator(); }

bool IsUsableDecimalSeparator(std::string_view separator) {
    int utf16Units = 0;
    for (std::size_t i = 0; i < separator.size();) {
        const auto lead = static_cast<unsigned char>(separator[i]);
        // The sequence's length and the smallest code point it may carry (no overlong forms).
        std::size_t length = 0;
        char32_t c = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if (lead >= 0xc2 && lead < 0xe0) {
            length = 2;
            c = lead & 0x1fu;
            least = 0x80;
        } else if (lead >= 0xe0 && lead < 0xf0) {
            length = 3;
            c = lead & 0x0fu;
            least = 0x800;
        } else if (lead >= 0xf0 && lead < 0xf5) {
            length = 4;
            c = lead & 0x07u;
            least = 0x10000;
        } else {
            return false;
        }
        if (separator.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(separator[i + k]);
            if ((next & 0xc0u) != 0x80u) {
                return false;
            }
            c = (c << 6) | (next & 0x3fu);
        }
        if (c < least || c > 0x10ffff || (c >= 0xd800 && c < 0xe000) || ReadsOtherwise(c)) {
            return false;
        }
        utf16Units += c >= 0x10000 ? 2 : 1;
        i += length;
    }
    return utf16Units >= 1 && utf16Units <= kMostUtf16Units;
}

void SetDecimalSeparator(std::string separator) {
    Separator() = IsUsableDecimalSeparator(separator) ? std::move(separator) : kPoint;
}

}  // namespace normq
