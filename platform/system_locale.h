// The decimal separator of the user's locale, read through Qt.
#pragma once

namespace normq {

// Sets the separator (see decimal_separator.h) from the user's locale: LC_ALL, then LC_NUMERIC,
// then LANG, whether or not that locale is generated on this system. Called once at start-up.
void ReadDecimalSeparatorFromLocale();

}  // namespace normq
