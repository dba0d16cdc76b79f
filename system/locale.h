// The decimal separator of the user's locale, read from the system's locale data.
#pragma once

namespace normq {

// Sets the separator (see decimal_separator.h) to the one that the user's locale uses with Latin
// digits, whether or not the C library has that locale. Called once at start-up.
void ReadDecimalSeparatorFromLocale();

}  // namespace normq
