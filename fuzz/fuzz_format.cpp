// Any finite extended value → general format → text to extended → the same text again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "arithmetic/extended.h"
#include "fuzz/general_format_check.h"
#include "text/exceptions.h"
#include "text/general_format.h"
#include "text/text_to_extended.h"

namespace {

// The largest extended is 1.18973149535...E4932: values that round up to this text cannot be read
// back.
constexpr std::string_view kAboveLargest = "1.1897315E4932";

// The value by its fields, exactly, whichever form the extended real takes.
[[noreturn]] void Fail(const char* what, normq::Extended value, const std::string& text) {
    const normq::ExtendedBits bits = normq::ToBits(value);
    std::fprintf(stderr, "%s: value %s0x%016llx biased exponent %u (%.17g), text '%s'\n", what,
                 bits.negative ? "-" : "", static_cast<unsigned long long>(bits.significand),
                 static_cast<unsigned>(bits.exponent), static_cast<double>(value), text.c_str());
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
    normq::ExtendedBits bits;
    bits.negative = (signAndExponent & 0x8000) != 0;
    bits.exponent = static_cast<std::uint16_t>(signAndExponent & 0x7fff);
    bits.significand = mantissa;
    const normq::Extended value = normq::FromBits(bits);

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
