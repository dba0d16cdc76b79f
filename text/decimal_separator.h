// The decimal separator in force, read once when the program starts, and which separators a
// locale may give it.
#pragma once

#include <string>
#include <string_view>

namespace normq {

// The separator that conversion and formatting use; "." until one is set.
const std::string& DecimalSeparator();

// Whether `separator` (UTF-8) can stand between the digits of a typed text: well-formed UTF-8 of
// one to three UTF-16 units (as much as Windows keeps for a decimal symbol), holding no ASCII
// digit, sign, e or E, space or control character, each of which the typed form reads otherwise.
bool IsUsableDecimalSeparator(std::string_view separator);

// Sets the separator to `separator` when it is usable, to "." otherwise: whatever a locale or the
// user's settings hold, a text reads one way only. Both systems' locale readers go through here.
void SetDecimalSeparator(std::string separator);

}  // namespace normq
