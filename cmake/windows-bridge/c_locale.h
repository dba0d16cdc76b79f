// Temporary bridge for the Windows build, force-included (-include) where glibc's locale_t
// functions are called, until the conversion's strtold_l call moves behind a file per system.
// MinGW has no locale_t; its __mingw_strtold (gdtoa) rounds correctly and reads "." whatever
// the process locale, which is all that the "C" locale is asked for here.
#pragma once

#include <stdlib.h>

using locale_t = struct NormqCLocale*;
constexpr int LC_ALL_MASK = 0;

inline locale_t newlocale(int /*mask*/, const char* /*name*/, locale_t /*base*/) { return nullptr; }
inline void freelocale(locale_t /*locale*/) {}
inline long double strtold_l(const char* text, char** end, locale_t /*locale*/) {
    return __mingw_strtold(text, end);
}
