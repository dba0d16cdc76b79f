// UTF-8 <-> UTF-16, written once for every caller whose system speaks UTF-16: whole texts, single
// code points, and UTF-16 bytes arriving in pieces.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace normq {

// What every malformed piece of either form reads as.
constexpr char32_t kReplacementCharacter = 0xFFFD;

// One code point of UTF-8 as read from where it starts, for callers that must tell a malformed
// piece from a U+FFFD that was written, or hold a sequence that a buffer's end cuts.
struct Utf8Piece {
    char32_t codePoint;  // U+FFFD when malformed
    std::size_t length;  // the bytes read: the whole sequence, or the maximal malformed piece
    bool wellFormed;
    // Malformed only because `utf8` ends: the bytes that follow in a later buffer may complete it.
    bool cutShort;
};

// The code point that starts at `position` of `utf8` (position < utf8.size()). Each maximal piece
// of a malformed sequence (a stray continuation byte, a sequence cut short, an overlong form, a
// surrogate, a value above U+10FFFF, a byte that starts nothing) reads as one U+FFFD, as the
// Unicode standard recommends and WHATWG's decoder does.
Utf8Piece DecodeUtf8(std::string_view utf8, std::size_t position);

// DecodeUtf8's code point; moves `position` past its piece.
inline char32_t NextCodePoint(std::string_view utf8, std::size_t& position) {
    const Utf8Piece piece = DecodeUtf8(utf8, position);
    position += piece.length;
    return piece.codePoint;
}

// Writes the UTF-8 of `c`, a code point that is no surrogate, at `out`: 1 to 4 bytes, the count
// returned.
std::size_t EncodeUtf8(char32_t c, char* out);

// The code point that starts at `position` of `utf16`; moves `position` past it. A surrogate
// that is not half of a pair reads as U+FFFD.
template <typename Unit>
char32_t NextCodePoint(std::basic_string_view<Unit> utf16, std::size_t& position) {
    static_assert(sizeof(Unit) == 2, "UTF-16 units are 16 bits");
    const char32_t unit = static_cast<char16_t>(utf16[position++]);
    if (unit < 0xD800 || unit > 0xDFFF) {
        return unit;
    }
    if (unit <= 0xDBFF && position < utf16.size()) {
        const char32_t low = static_cast<char16_t>(utf16[position]);
        if (low >= 0xDC00 && low <= 0xDFFF) {
            ++position;
            return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
    }
    return kReplacementCharacter;
}

// Writes the UTF-16 of `c`, a code point that is no surrogate, at `out`: 1 or 2 units, the count
// returned.
template <typename Unit>
std::size_t EncodeUtf16(char32_t c, Unit* out) {
    static_assert(sizeof(Unit) == 2, "UTF-16 units are 16 bits");
    if (c < 0x10000) {
        out[0] = static_cast<Unit>(c);
        return 1;
    }
    c -= 0x10000;
    out[0] = static_cast<Unit>(0xD800 + (c >> 10));
    out[1] = static_cast<Unit>(0xDC00 + (c & 0x3FF));
    return 2;
}

// Whole texts, malformed pieces as U+FFFD. Lengths count in std::size_t, so a text of more than
// INT_MAX bytes or units converts whole like any other; only memory limits it (std::bad_alloc).
// Unit: char16_t, or wchar_t where that is 16 bits (Windows).
template <typename Unit = char16_t>
std::basic_string<Unit> Utf16FromUtf8(std::string_view utf8) {
    std::basic_string<Unit> utf16;
    utf16.reserve(utf8.size());  // never more units than bytes
    Unit units[2];
    for (std::size_t position = 0; position < utf8.size();) {
        utf16.append(units, EncodeUtf16(NextCodePoint(utf8, position), units));
    }
    return utf16;
}

template <typename Unit>
std::string Utf8FromUtf16(std::basic_string_view<Unit> utf16) {
    std::string utf8;
    char bytes[4];
    for (std::size_t position = 0; position < utf16.size();) {
        utf8.append(bytes, EncodeUtf8(NextCodePoint(utf16, position), bytes));
    }
    return utf8;
}

// UTF-16 bytes in either order, arriving in pieces that may cut a unit or a surrogate pair, as
// UTF-8. Malformed input reads as U+FFFD: a surrogate that is not half of a pair, and an odd byte
// left at the end. Nothing is allocated.
class Utf16Decoder {
public:
    explicit Utf16Decoder(bool bigEndian) : m_bigEndian(bigEndian) {}

    // The most bytes that Decode writes for a piece of `size` bytes, and that Finish writes (size
    // 0): three for each unit, counting what may be held from before.
    static constexpr std::size_t MostUtf8Bytes(std::size_t size) { return (size + 4) / 2 * 3; }

    // Writes the UTF-8 of what was held and `bytes` at `out`, holding back an odd byte or a first
    // surrogate that ends the piece; returns the count.
    std::size_t Decode(std::string_view bytes, char* out);
    // At the end of the input: what is still held, a U+FFFD for a first surrogate and one for an
    // odd byte; returns the count.
    std::size_t Finish(char* out);

private:
    bool m_bigEndian;
    bool m_byteHeld = false;
    unsigned char m_heldByte = 0;
    char16_t m_highSurrogate = 0;  // 0: none held
};

}  // namespace normq
