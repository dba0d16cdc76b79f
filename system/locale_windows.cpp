// Windows keeps the decimal symbol in the user's regional settings (Control Panel, Region), where
// the user may have changed it from the locale's own; LOCALE_NAME_USER_DEFAULT reads it with
// that change. Wine answers from LC_ALL, then LC_NUMERIC, then LANG, as the Linux build does.
#include <windows.h>

#include <string>

#include "system/locale.h"
#include "text/decimal_separator.h"

namespace normq {

void ReadDecimalSeparatorFromLocale() {
    // LOCALE_SDECIMAL holds at most three characters and the terminating null.
    wchar_t wide[4] = {};
    const int units = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, wide, 4);
    if (units <= 1) {  // none read, or empty: keep the default "."
        return;
    }
    char utf8[16] = {};
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, wide, units - 1, utf8, sizeof utf8, nullptr, nullptr);
    if (bytes > 0) {
        SetDecimalSeparator(std::string(utf8, static_cast<std::size_t>(bytes)));
    }
}

}  // namespace normq
