// UTF-8 by the table of well-formed byte sequences in the Unicode standard (table 3-7): the
// second byte's range depends on the first (E0: A0..BF, ED: 80..9F, F0: 90..BF, F4: 80..8F), which
// rules out overlong forms, surrogates and values above U+10FFFF without a separate check.
#include "text/utf16.h"

namespace normq {
namespace {

// The default range, 80..BF, fits every continuation byte except the one after E0, ED, F0 or F4,
// for which DecodeUtf8 passes a narrower range.
bool IsContinuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return byte >= low && byte <= high;
}

}  // namespace

// Requires position < utf8.size(). Bits accumulate six per continuation byte: for E2 82 AC, c goes
// 2, then 0x82, then 0x20AC.
Utf8Piece DecodeUtf8(std::string_view utf8, std::size_t position) {
    const auto lead = static_cast<unsigned char>(utf8[position]);
    if (lead < 0x80) {
        return {lead, 1, true, false};
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        // E0 9F BF would give 0x7FF, which fits two bytes, and ED A0 80 would give the surrogate
        // 0xD800.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        // F4 90 80 80 would give 0x110000.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {kReplacementCharacter, 1, false, false};  // a continuation byte, C0, C1, F5..FF
    }
    for (std::size_t i = 1; i < length; ++i) {
        // The text ends inside the sequence: length i counts the lead and the continuation bytes
        // read, and the last flag sets this case apart from a bad byte.
        if (position + i == utf8.size()) {
            return {kReplacementCharacter, i, false, true};
        }
        const auto next = static_cast<unsigned char>(utf8[position + i]);
        if (!IsContinuation(next, low, high)) {
            return {kReplacementCharacter, i, false, false};  // what was read is the maximal piece
        }
        c = (c << 6) | (next & 0x3F);
        // Only the first continuation byte has a narrowed range.
        low = 0x80;
        high = 0xBF;
    }
    return {c, length, true, false};
}

// The number of bytes follows from the value. For U+20AC this gives E2 82 AC.
std::size_t EncodeUtf8(char32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// Keeps an odd trailing byte and an unpaired high surrogate between calls, so a unit or pair split
// across pieces still decodes. Returns the number of UTF-8 bytes written to out.
std::size_t Utf16Decoder::Decode(std::string_view bytes, char* out) {
    std::size_t written = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        unsigned char first = 0;
        if (m_byteHeld) {
            first = m_heldByte;
            m_byteHeld = false;
        } else {
            first = static_cast<unsigned char>(bytes[i++]);
            // The last byte of this piece starts a unit, so it waits for the next call or for
            // Finish.
            if (i == bytes.size()) {
                m_byteHeld = true;
                m_heldByte = first;
                break;
            }
        }
        const auto second = static_cast<unsigned char>(bytes[i++]);
        const auto unit =
            static_cast<char16_t>(m_bigEndian ? (first << 8) | second : (second << 8) | first);
        char32_t c = unit;
        if (m_highSurrogate != 0) {
            const bool paired = unit >= 0xDC00 && unit <= 0xDFFF;
            if (!paired) {
                // The pending high surrogate becomes a replacement, and the current unit is then
                // handled on its own below; it may itself start a new pair.
                written += EncodeUtf8(kReplacementCharacter, out + written);
            } else {
                // Example: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                c = 0x10000 + ((m_highSurrogate - 0xD800) << 10) + (unit - 0xDC00);
            }
            m_highSurrogate = 0;
            if (paired) {
                written += EncodeUtf8(c, out + written);
                continue;
            }
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            m_highSurrogate = unit;  // its partner may come in the next piece
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            // A low surrogate with no high surrogate before it.
            written += EncodeUtf8(kReplacementCharacter, out + written);
        } else {
            written += EncodeUtf8(c, out + written);
        }
    }
    return written;
}

// Call at the end of input. The pending surrogate and the held byte each become one replacement,
// and the state is cleared so the decoder can be reused.
std::size_t Utf16Decoder::Finish(char* out) {
    std::size_t written = 0;
    if (m_highSurrogate != 0) {
        written += EncodeUtf8(kReplacementCharacter, out + written);
    }
    if (m_byteHeld) {
        written += EncodeUtf8(kReplacementCharacter, out + written);
    }
    m_byteHeld = false;
    m_highSurrogate = 0;
    return written;
}

}  // namespace normq
