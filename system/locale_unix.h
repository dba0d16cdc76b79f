// The separator's two steps on Linux: which locale name counts, and that locale's separator in
// ICU's data. Pure functions of their arguments, so that any name can be tried without setting
// the process environment.
#pragma once

#include <string>
#include <string_view>

namespace normq {

// The locale name that decides numbers: the first of LC_ALL, LC_NUMERIC and LANG that is set
// and not empty, as the C library takes them; empty when none is. Each argument may be null.
std::string_view NumericLocaleName(const char* lcAll, const char* lcNumeric, const char* lang);

// The decimal separator, in UTF-8, that the locale named `posixName`
// (language[_territory][.codeset][@modifier]) uses with Latin digits. "." for an empty or
// malformed name (C and POSIX among them) and for a locale that ICU does not know.
std::string LatinDigitsDecimalSeparator(std::string_view posixName);

}  // namespace normq
