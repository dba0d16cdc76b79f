// Where a pasted or dropped text's first line ends, the same in both windows: a single-line entry
// keeps that line only, so that a copied spreadsheet cell (which ends in a line break) or a
// paragraph of rich text pastes as the number it holds.
#pragma once

#include <algorithm>
#include <string_view>

namespace normq {

// `text` (UTF-16) up to its first line break: LF, CR, or the Unicode line and paragraph
// separators U+2028 and U+2029, which rich text puts between lines. Unit: char16_t, or wchar_t
// where that is 16 bits (Windows).
template <typename Unit>
std::basic_string_view<Unit> FirstLine(std::basic_string_view<Unit> text) {
    static_assert(sizeof(Unit) == 2, "UTF-16 units are 16 bits");
    const auto end = std::find_if(text.begin(), text.end(), [](Unit unit) {
        return unit == u'\n' || unit == u'\r' || unit == Unit(0x2028) || unit == Unit(0x2029);
    });
    return text.substr(0, static_cast<std::size_t>(end - text.begin()));
}

}  // namespace normq
