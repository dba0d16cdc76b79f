/*
 * Thin wrappers that hand the Win32 wide-text conversions to the shared UTF-16 routines.
 */
#include "windows/wide_text.h"

#include "text/utf16.h"

namespace normq::windows {

// wchar_t is 16 bits on Windows, so it holds UTF-16 code units directly.
std::wstring WideFromUtf8(std::string_view text) { return Utf16FromUtf8<wchar_t>(text); }

std::string Utf8FromWide(std::wstring_view text) { return Utf8FromUtf16(text); }

}  // namespace normq::windows
