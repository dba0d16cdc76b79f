#include "text/decimal_separator.h"

#include <utility>

#include "text/utf16.h"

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
        const Utf8Piece piece = DecodeUtf8(separator, i);
        if (!piece.wellFormed || ReadsOtherwise(piece.codePoint)) {
            return false;
        }
        utf16Units += piece.codePoint >= 0x10000 ? 2 : 1;
        i += piece.length;
    }
    return utf16Units >= 1 && utf16Units <= kMostUtf16Units;
}

void SetDecimalSeparator(std::string separator) {
    Separator() = IsUsableDecimalSeparator(separator) ? std::move(separator) : kPoint;
}

}  // namespace normq
