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
    // LOCALE_SDECIMAL holds at most three characters and the terminating null.
    wchar_t wide[4] = {};
    const int units = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, wide, 4);
    if (units <= 1) {  // none read, or empty: keep the default "."
        return;
    }
    SetDecimalSeparator(
        Utf8FromUtf16(std::wstring_view(wide, static_cast<std::size_t>(units - 1))));
}

}  // namespace normq
