// Standard input as UTF-8 text, in whichever form a tool wrote it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "text/utf16.h"

namespace normq::cli {

// Input that starts with a UTF-8 byte-order mark is read without it; input that starts with a
// UTF-16 one (either byte order) is read as UTF-16 and given as UTF-8. Anything else is given
// as it was read.
class InputText {
public:
    // Throws std::bad_alloc when its buffer cannot be had.
    InputText();

    // The text of the next read or reads, valid until the next call; empty at the end of input.
    // False after a read error, which it reported.
    bool Next(std::string_view& piece);

private:
    enum class Form { kUnknown, kUtf8, kUtf16 };

    bool ReadPiece(std::string_view& piece);
    bool Read(std::size_t at, std::size_t& count);

    std::vector<char> m_bytes;
    std::vector<char> m_text;  // UTF-16 input as UTF-8
    std::optional<Utf16Decoder> m_decoder;
    Form m_form = Form::kUnknown;
    bool m_ended = false;
};

}  // namespace normq::cli
