// UTF-8 <-> UTF-16: the command speaks UTF-8, the wide Win32 calls UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace normq::windows {

// Invalid sequences become U+FFFD either way, so a text the user typed is never dropped.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace normq::windows
