// Windows keeps the decimal symbol in the user's regional settings (Control Panel, Region), where
// the user may have changed it from the locale's own; LOCALE_NAME_USER_DEFAULT reads it with
// that change. Wine answers from LC_ALL, then LC_NUMERIC, then LANG, as the Linux build does.
#include <windows.h>

#include <string>

#include "system/locale.h"
#include "text/decimal_separator.h"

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
    // A lone surrogate fails the conversion instead of becoming U+FFFD.
    char utf8[4 * kRoom] = {};
    const int bytes = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, units - 1, utf8,
                                          sizeof utf8, nullptr, nullptr);
    SetDecimalSeparator(std::string(utf8, static_cast<std::size_t>(bytes > 0 ? bytes : 0)));
}

}  // namespace normq
