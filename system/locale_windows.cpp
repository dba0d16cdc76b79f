// Windows keeps the decimal symbol in the user's regional settings (Control Panel, Region), where
// the user may have changed it from the locale's own; LOCALE_NAME_USER_DEFAULT reads it with
// that change. Wine answers from LC_ALL, then LC_NUMERIC, then LANG, as the Linux build does.
#include <windows.h>

#include <string_view>

#include "system/locale.h"
#include "text/decimal_separator.h"
#include "text/utf16.h"

namespace normq {

void ReadDecimalSeparatorFromLocale() {
    // Room for more than the three characters that Windows allows, so that a longer value
    // written straight into the registry is read whole and refused by SetDecimalSeparator
    // rather than cut; a value longer still fails here and leaves ".".
    constexpr int kRoom = 16;
    wchar_t wide[kRoom] = {};
    const int units = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, wide, kRoom);
    if (units <= 0) {
        return;
    }
    const std::wstring_view symbol(wide, static_cast<std::size_t>(units - 1));
    // A lone surrogate would read as U+FFFD, which could pass for a separator: "." stays instead.
    for (std::size_t i = 0; i < symbol.size();) {
        const std::size_t at = i;
        if (NextCodePoint(symbol, i) == kReplacementCharacter && symbol[at] != L'\uFFFD') {
            return;
        }
    }
    SetDecimalSeparator(Utf8FromUtf16(symbol));
}

}  // namespace normq
