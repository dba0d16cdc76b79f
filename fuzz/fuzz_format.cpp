// Any finite extended value → general format → text to extended → the same text again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/general_format_check.h"
#include "text/exceptions.h"
#include "text/general_format.h"
#include "text/text_to_extended.h"

namespace {

// The largest extended is 1.18973149535...E4932: values that round up to this text cannot be read
// back.
constexpr std::string_view kAboveLargest = "1.1897315E4932";

[[noreturn]] void Fail(const char* what, normq::Extended value, const std::string& text) {
    std::fprintf(stderr, "%s: value %La (%.21Le), text '%s'\n", what, value, value, text.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 10) {
        return 0;
    }
    std::uint64_t mantissa;
    std::uint16_t signAndExponent;
    std::memcpy(&mantissa, data, 8);
    std::memcpy(&signAndExponent, data + 8, 2);
    if ((signAndExponent & 0x7fff) == 0x7fff) {
        return 0;  // infinities and NaNs
    }
    // The x87 format stores its integer bit; set it as a canonical value would, since the other
    // encodings (unnormals, pseudo-denormals) are not values that arithmetic produces.
    const std::uint64_t integerBit = std::uint64_t{1} << 63;
    mantissa = (signAndExponent & 0x7fff) != 0 ? mantissa | integerBit : mantissa & ~integerBit;
    unsigned char bytes[sizeof(normq::Extended)] = {};
    std::memcpy(bytes, &mantissa, 8);
    std::memcpy(bytes + 8, &signAndExponent, 2);
    normq::Extended value;
    std::memcpy(&value, bytes, sizeof value);

    const std::string text = normq::FormatGeneral(value, ".");
    if (!normq::fuzz::IsWellFormedGeneral(text, ".")) {
        Fail("malformed", value, text);
    }
    normq::Extended back;
    try {
        back = normq::TextToExtended(text, ".");
    } catch (const normq::EConvertError&) {
        if (std::string_view(text).substr(text[0] == '-' ? 1 : 0) == kAboveLargest) {
            return 0;  // rounded up past the largest extended
        }
        Fail("refused on reading back", value, text);
    }
    if (normq::FormatGeneral(back, ".") != text) {
        Fail("round trip changed the text", value, text);
    }
    return 0;
}
