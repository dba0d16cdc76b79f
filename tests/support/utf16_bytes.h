// Text as a Windows tool writes it in UTF-16: the byte-order mark, then the units in either order.
#pragma once

#include <string>
#include <string_view>

namespace normq::testing {

// `units` as UTF-16 bytes in the given order, after the byte-order mark U+FEFF.
inline std::string Utf16(std::u16string_view units, bool bigEndian) {
    std::string bytes;
    for (const char16_t unit : u"\uFEFF" + std::u16string(units)) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

}  // namespace normq::testing
