// UTF-8 <-> UTF-16 at the edges of each form: the first and last code point of each length,
// either side of the surrogates, and every kind of malformed piece, whole and in pieces.
// Expected values: tests/text/make_utf16_cases.py (Python's own codecs).
#include "text/utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/named_rows.h"

namespace normq::testing {
namespace {

// One row for both directions: utf8 holds the bytes and utf16 the units. In kFromUtf8Cases the
// units are what decoding the bytes gives; in kFromUtf16Cases the bytes are what encoding the
// units gives.
struct Utf16Case : testing::NamedRow {
    std::vector<unsigned char> utf8;
    std::vector<char16_t> utf16;

    // The table holds bytes as unsigned values, so 0xE3 needs no cast; here they become the char
    // string that the converters take.
    std::string Utf8() const { return std::string(utf8.begin(), utf8.end()); }
    std::u16string Utf16() const { return std::u16string(utf16.begin(), utf16.end()); }
    // A row counts as well-formed when no unit is U+FFFD. Only such rows can be checked back from
    // units to bytes, since a replacement encodes as EF BF BD and not as the malformed bytes it
    // stood for. written_replacement, whose bytes really spell U+FFFD, is skipped in that check
    // too.
    bool WellFormed() const {
        for (const char16_t unit : utf16) {
            if (unit == 0xFFFD) {
                return false;
            }
        }
        return true;
    }
};

// Each maximal malformed piece is one U+FFFD.
const Utf16Case kFromUtf8Cases[] = {
    {{"empty"}, {}, {}},
    {{"ascii"}, {0x30, 0x2E, 0x39, 0x37, 0x35}, {0x0030, 0x002E, 0x0039, 0x0037, 0x0035}},
    {{"last_of_one_byte"}, {0x7F}, {0x007F}},
    {{"first_of_two_bytes"}, {0xC2, 0x80}, {0x0080}},
    {{"last_of_two_bytes"}, {0xDF, 0xBF}, {0x07FF}},
    {{"first_of_three_bytes"}, {0xE0, 0xA0, 0x80}, {0x0800}},
    {{"japanese"},
     {0xE8, 0xA8, 0xAD, 0xE5, 0xAE, 0x9A, 0xE3, 0x81, 0x95, 0xE3, 0x82, 0x8C,
      0xE3, 0x81, 0x9F, 0xE5, 0x80, 0xA4, 0xE3, 0x81, 0x8C, 0xE4, 0xB8, 0x8D,
      0xE9, 0x81, 0xA9, 0xE5, 0x88, 0x87, 0xE3, 0x81, 0xA7, 0xE3, 0x81, 0x99},
     {0x8A2D, 0x5B9A, 0x3055, 0x308C, 0x305F, 0x5024, 0x304C, 0x4E0D, 0x9069, 0x5207, 0x3067,
      0x3059}},
    {{"last_before_the_surrogates"}, {0xED, 0x9F, 0xBF}, {0xD7FF}},
    {{"first_after_the_surrogates"}, {0xEE, 0x80, 0x80}, {0xE000}},
    {{"last_of_three_bytes"}, {0xEF, 0xBF, 0xBF}, {0xFFFF}},
    {{"first_of_four_bytes"}, {0xF0, 0x90, 0x80, 0x80}, {0xD800, 0xDC00}},
    {{"last_code_point"}, {0xF4, 0x8F, 0xBF, 0xBF}, {0xDBFF, 0xDFFF}},
    {{"stray_continuation"}, {0x80, 0x41}, {0xFFFD, 0x0041}},
    {{"overlong_two_bytes"}, {0xC0, 0x80}, {0xFFFD, 0xFFFD}},
    {{"overlong_c1"}, {0xC1, 0xBF}, {0xFFFD, 0xFFFD}},
    {{"overlong_three_bytes"}, {0xE0, 0x80, 0x80}, {0xFFFD, 0xFFFD, 0xFFFD}},
    {{"overlong_four_bytes"}, {0xF0, 0x80, 0x80, 0x80}, {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
    {{"encoded_surrogate"}, {0xED, 0xA0, 0x80}, {0xFFFD, 0xFFFD, 0xFFFD}},
    {{"above_the_last_code_point"}, {0xF4, 0x90, 0x80, 0x80}, {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
    {{"byte_that_starts_nothing"}, {0xF5, 0x80}, {0xFFFD, 0xFFFD}},
    {{"ff"}, {0xFF, 0x30}, {0xFFFD, 0x0030}},
    {{"cut_short_before_ascii"}, {0xE3, 0x81, 0x41}, {0xFFFD, 0x0041}},
    {{"cut_short_at_the_end"},
     {0x30, 0x2E, 0x35, 0xF0, 0x9F, 0x98},
     {0x0030, 0x002E, 0x0035, 0xFFFD}},
    {{"lead_alone_at_the_end"}, {0x30, 0xE3}, {0x0030, 0xFFFD}},
    {{"no_start_at_the_end"}, {0x30, 0xE0, 0x80}, {0x0030, 0xFFFD, 0xFFFD}},
    {{"written_replacement"}, {0xEF, 0xBF, 0xBD}, {0xFFFD}},
};

// A surrogate that is not half of a pair is one U+FFFD.
const Utf16Case kFromUtf16Cases[] = {
    {{"pair"}, {0xF0, 0x9F, 0x98, 0x80}, {0xD83D, 0xDE00}},
    {{"lone_first_surrogate_then_ascii"}, {0xEF, 0xBF, 0xBD, 0x41}, {0xD800, 0x0041}},
    {{"lone_second_surrogate"}, {0xEF, 0xBF, 0xBD, 0x30}, {0xDC00, 0x0030}},
    {{"first_surrogate_at_the_end"}, {0x30, 0xEF, 0xBF, 0xBD}, {0x0030, 0xDBFF}},
    {{"pair_reversed"}, {0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD}, {0xDE00, 0xD83D}},
    {{"two_first_surrogates_then_a_second"},
     {0xEF, 0xBF, 0xBD, 0xF0, 0x90, 0x80, 0x80},
     {0xD800, 0xD800, 0xDC00}},
};

// How a piece from DecodeUtf8 is judged: kWellFormed and kCutShort each match one flag of
// Utf8Piece, and kMalformed is a piece with neither flag set.
enum PieceKind { kWellFormed, kMalformed, kCutShort };

// One expected result of DecodeUtf8: the code point (U+FFFD for any malformed piece) and how many
// bytes it takes.
struct Piece {
    char32_t codePoint;
    std::size_t length;
    PieceKind kind;
};

struct PiecesCase : testing::NamedRow {
    std::vector<unsigned char> utf8;
    std::vector<Piece> pieces;
};

// Read one at a time from the start: a malformed piece is cut short only when the text's end cuts
// a sequence that more bytes could complete.
const PiecesCase kPiecesCases[] = {
    {{"empty"}, {}, {}},
    {{"ascii"},
     {0x30, 0x2E, 0x39, 0x37, 0x35},
     {{0x0030, 1, kWellFormed},
      {0x002E, 1, kWellFormed},
      {0x0039, 1, kWellFormed},
      {0x0037, 1, kWellFormed},
      {0x0035, 1, kWellFormed}}},
    {{"last_of_one_byte"}, {0x7F}, {{0x007F, 1, kWellFormed}}},
    {{"first_of_two_bytes"}, {0xC2, 0x80}, {{0x0080, 2, kWellFormed}}},
    {{"last_of_two_bytes"}, {0xDF, 0xBF}, {{0x07FF, 2, kWellFormed}}},
    {{"first_of_three_bytes"}, {0xE0, 0xA0, 0x80}, {{0x0800, 3, kWellFormed}}},
    {{"japanese"},
     {0xE8, 0xA8, 0xAD, 0xE5, 0xAE, 0x9A, 0xE3, 0x81, 0x95, 0xE3, 0x82, 0x8C,
      0xE3, 0x81, 0x9F, 0xE5, 0x80, 0xA4, 0xE3, 0x81, 0x8C, 0xE4, 0xB8, 0x8D,
      0xE9, 0x81, 0xA9, 0xE5, 0x88, 0x87, 0xE3, 0x81, 0xA7, 0xE3, 0x81, 0x99},
     {{0x8A2D, 3, kWellFormed},
      {0x5B9A, 3, kWellFormed},
      {0x3055, 3, kWellFormed},
      {0x308C, 3, kWellFormed},
      {0x305F, 3, kWellFormed},
      {0x5024, 3, kWellFormed},
      {0x304C, 3, kWellFormed},
      {0x4E0D, 3, kWellFormed},
      {0x9069, 3, kWellFormed},
      {0x5207, 3, kWellFormed},
      {0x3067, 3, kWellFormed},
      {0x3059, 3, kWellFormed}}},
    {{"last_before_the_surrogates"}, {0xED, 0x9F, 0xBF}, {{0xD7FF, 3, kWellFormed}}},
    {{"first_after_the_surrogates"}, {0xEE, 0x80, 0x80}, {{0xE000, 3, kWellFormed}}},
    {{"last_of_three_bytes"}, {0xEF, 0xBF, 0xBF}, {{0xFFFF, 3, kWellFormed}}},
    {{"first_of_four_bytes"}, {0xF0, 0x90, 0x80, 0x80}, {{0x10000, 4, kWellFormed}}},
    {{"last_code_point"}, {0xF4, 0x8F, 0xBF, 0xBF}, {{0x10FFFF, 4, kWellFormed}}},
    {{"stray_continuation"}, {0x80, 0x41}, {{0xFFFD, 1, kMalformed}, {0x0041, 1, kWellFormed}}},
    {{"overlong_two_bytes"}, {0xC0, 0x80}, {{0xFFFD, 1, kMalformed}, {0xFFFD, 1, kMalformed}}},
    {{"overlong_c1"}, {0xC1, 0xBF}, {{0xFFFD, 1, kMalformed}, {0xFFFD, 1, kMalformed}}},
    {{"overlong_three_bytes"},
     {0xE0, 0x80, 0x80},
     {{0xFFFD, 1, kMalformed}, {0xFFFD, 1, kMalformed}, {0xFFFD, 1, kMalformed}}},
    {{"overlong_four_bytes"},
     {0xF0, 0x80, 0x80, 0x80},
     {{0xFFFD, 1, kMalformed},
      {0xFFFD, 1, kMalformed},
      {0xFFFD, 1, kMalformed},
      {0xFFFD, 1, kMalformed}}},
    {{"encoded_surrogate"},
     {0xED, 0xA0, 0x80},
     {{0xFFFD, 1, kMalformed}, {0xFFFD, 1, kMalformed}, {0xFFFD, 1, kMalformed}}},
    {{"above_the_last_code_point"},
     {0xF4, 0x90, 0x80, 0x80},
     {{0xFFFD, 1, kMalformed},
      {0xFFFD, 1, kMalformed},
      {0xFFFD, 1, kMalformed},
      {0xFFFD, 1, kMalformed}}},
    {{"byte_that_starts_nothing"},
     {0xF5, 0x80},
     {{0xFFFD, 1, kMalformed}, {0xFFFD, 1, kMalformed}}},
    {{"ff"}, {0xFF, 0x30}, {{0xFFFD, 1, kMalformed}, {0x0030, 1, kWellFormed}}},
    {{"cut_short_before_ascii"},
     {0xE3, 0x81, 0x41},
     {{0xFFFD, 2, kMalformed}, {0x0041, 1, kWellFormed}}},
    {{"cut_short_at_the_end"},
     {0x30, 0x2E, 0x35, 0xF0, 0x9F, 0x98},
     {{0x0030, 1, kWellFormed},
      {0x002E, 1, kWellFormed},
      {0x0035, 1, kWellFormed},
      {0xFFFD, 3, kCutShort}}},
    {{"lead_alone_at_the_end"}, {0x30, 0xE3}, {{0x0030, 1, kWellFormed}, {0xFFFD, 1, kCutShort}}},
    {{"no_start_at_the_end"},
     {0x30, 0xE0, 0x80},
     {{0x0030, 1, kWellFormed}, {0xFFFD, 1, kMalformed}, {0xFFFD, 1, kMalformed}}},
    {{"written_replacement"}, {0xEF, 0xBF, 0xBD}, {{0xFFFD, 3, kWellFormed}}},
};

// Bytes as spaced upper-case hex, so that a failing comparison prints readable pairs instead of
// raw bytes: "\xEF\xBF\xBD" becomes "EF BF BD ", with a space after every byte, the last one
// included.
std::string Hex(const std::string& bytes) {
    std::string hex;
    for (const char byte : bytes) {
        static const char kDigits[] = "0123456789ABCDEF";
        // The cast comes first because char may be signed, and a byte such as 0xE3 would then
        // shift as a negative value.
        const auto value = static_cast<unsigned char>(byte);
        // High nibble, then low: 0xE3 gives 'E' (0xE3 >> 4 is 14) and '3' (0xE3 & 0xF).
        hex += {kDigits[value >> 4], kDigits[value & 0xF], ' '};
    }
    return hex;
}

class Utf16FromUtf8Test : public ::testing::TestWithParam<Utf16Case> {};

// Decodes each row and, where the units hold no replacement, encodes them back and expects the
// original bytes.
TEST_P(Utf16FromUtf8Test, GivesTheUnitsThatPythonGives) {
    const Utf16Case& row = GetParam();
    EXPECT_EQ(Utf16FromUtf8(row.Utf8()), row.Utf16());
    if (row.WellFormed()) {
        EXPECT_EQ(Hex(Utf8FromUtf16(std::u16string_view(row.Utf16()))), Hex(row.Utf8()));
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, Utf16FromUtf8Test, ::testing::ValuesIn(kFromUtf8Cases),
                         testing::RowName());

class Utf8FromUtf16Test : public ::testing::TestWithParam<Utf16Case> {};

// Lone or misordered surrogates each encode as the three bytes of U+FFFD, as the rows' utf8
// columns show.
TEST_P(Utf8FromUtf16Test, GivesTheBytesThatPythonGives) {
    const Utf16Case& row = GetParam();
    EXPECT_EQ(Hex(Utf8FromUtf16(std::u16string_view(row.Utf16()))), Hex(row.Utf8()));
}

INSTANTIATE_TEST_SUITE_P(Surrogates, Utf8FromUtf16Test, ::testing::ValuesIn(kFromUtf16Cases),
                         testing::RowName());

class DecodeUtf8Test : public ::testing::TestWithParam<PiecesCase> {};

// Reads piece by piece from the start, each read beginning where the previous piece ended. The
// ASSERT stops the walk before it reads at or past the end, which happens when the decoder took
// more bytes than expected.
TEST_P(DecodeUtf8Test, ReadsThePiecesThatPythonReads) {
    const PiecesCase& row = GetParam();
    const std::string utf8(row.utf8.begin(), row.utf8.end());
    std::size_t position = 0;
    for (const Piece& expected : row.pieces) {
        ASSERT_LT(position, utf8.size());
        const Utf8Piece piece = DecodeUtf8(utf8, position);
        EXPECT_EQ(piece.codePoint, expected.codePoint) << "at " << position;
        EXPECT_EQ(piece.length, expected.length) << "at " << position;
        EXPECT_EQ(piece.wellFormed, expected.kind == kWellFormed) << "at " << position;
        EXPECT_EQ(piece.cutShort, expected.kind == kCutShort) << "at " << position;
        position += piece.length;
    }
    // Together the expected pieces must cover every byte: a decoder that took too few bytes leaves
    // position short of the end here.
    EXPECT_EQ(position, utf8.size());
}

INSTANTIATE_TEST_SUITE_P(Edges, DecodeUtf8Test, ::testing::ValuesIn(kPiecesCases),
                         testing::RowName());

// The units of `row` as bytes in the given order.
std::string Bytes(const Utf16Case& row, bool bigEndian) {
    std::string bytes;
    for (const char16_t unit : row.utf16) {
        // Each unit splits into its two bytes: 0xD83D gives D8 3D in big-endian order and 3D D8 in
        // little-endian order.
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// Decodes the bytes in two calls split at `cut`, then calls Finish to flush whatever the decoder
// still holds, such as half a unit or a first surrogate waiting for its pair.
std::string DecodeInPieces(std::string_view bytes, bool bigEndian, std::size_t cut) {
    Utf16Decoder decoder(bigEndian);
    std::string out;
    // A cut of 0 leaves the first piece empty and a cut at the end leaves the second one empty, so
    // Decode is also tried with nothing to decode.
    for (const std::string_view piece : {bytes.substr(0, cut), bytes.substr(cut)}) {
        // Each call gets the room that MostUtf8Bytes gives for its piece's size, and the EXPECT_LE
        // below holds Decode to that bound.
        std::string buffer(Utf16Decoder::MostUtf8Bytes(piece.size()), '\0');
        const std::size_t written = decoder.Decode(piece, buffer.data());
        EXPECT_LE(written, buffer.size());
        out.append(buffer.data(), written);
    }
    // MostUtf8Bytes(0) is the room Finish can need with no new bytes; because it sizes an array,
    // it must be a constant expression.
    char rest[Utf16Decoder::MostUtf8Bytes(0)];
    out.append(rest, decoder.Finish(rest));
    return out;
}

class Utf16DecoderTest : public ::testing::TestWithParam<Utf16Case> {};

// Every cut, through a unit or between the halves of a pair, gives the bytes of the whole.
TEST_P(Utf16DecoderTest, BytesInEitherOrderCutAnywhereGiveTheWholeTextsBytes) {
    const Utf16Case& row = GetParam();
    for (const bool bigEndian : {false, true}) {
        const std::string bytes = Bytes(row, bigEndian);
        // Every cut from 0 to the size inclusive: inside a unit, between the halves of a pair, and
        // at both ends.
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
            EXPECT_EQ(Hex(DecodeInPieces(bytes, bigEndian, cut)), Hex(row.Utf8()))
                << (bigEndian ? "BE" : "LE") << " cut " << cut;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Surrogates, Utf16DecoderTest, ::testing::ValuesIn(kFromUtf16Cases),
                         testing::RowName());

// Two flushes at the end: a lone byte that starts no unit, and a first surrogate still waiting for
// its pair when such a byte follows.
TEST(Utf16Decoder, AnOddByteAtTheEndIsOneReplacementAndAHeldSurrogateAnother) {
    const std::string kReplacement = "\xEF\xBF\xBD";
    for (const bool bigEndian : {false, true}) {
        // The literal is split so that the '0' after \0 stays a character instead of joining it as
        // the octal escape \00, and the size of 3 keeps the embedded zero bytes. Little-endian,
        // this reads unit 0x0030 and then a lone 0x00; big-endian, it reads 00 30 and then 00. The
        // cut falls after the first byte.
        EXPECT_EQ(DecodeInPieces(bigEndian ? std::string("\0"
                                                         "0\0",
                                                         3)
                                           : std::string("0\0\0", 3),
                                 bigEndian, 1),
                  "0" + kReplacement);
        // Unit 0xD800 and then a lone zero byte, all in the first piece: Finish must give one
        // U+FFFD for the surrogate and another for the odd byte.
        EXPECT_EQ(
            DecodeInPieces(bigEndian ? std::string("\xD8\0\0", 3) : std::string("\0\xD8\0", 3),
                           bigEndian, 3),
            kReplacement + kReplacement);
    }
}

// Every scalar value, there and back: 128 of one byte, 1,920 of two, 61,440 of three (the
// surrogates are none) and 1,048,576 of four.
TEST(Utf16, EveryScalarValueGoesThereAndBack) {
    // Builds every scalar value as UTF-16, U+0000 included, and skips 0xD800 through 0xDFFF, which
    // are not scalar values.
    std::u16string all;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c < 0xD800 || c > 0xDFFF) {
            char16_t units[2];
            // EncodeUtf16 writes one or two units and returns how many it wrote, so exactly those
            // are appended.
            all.append(units, EncodeUtf16(c, units));
        }
    }
    const std::string utf8 = Utf8FromUtf16(std::u16string_view(all));
    // The counts times their lengths: 128 + 3,840 + 184,320 + 4,194,304 = 4,382,592 bytes.
    EXPECT_EQ(utf8.size(), 128u * 1 + 1920u * 2 + 61440u * 3 + 1048576u * 4);
    // The round trip must give back every unit, in order.
    EXPECT_TRUE(Utf16FromUtf8(utf8) == all);
}

}  // namespace
}  // namespace normq::testing
