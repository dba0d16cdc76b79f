// The byte-order marks are those that Windows tools write: EF BB BF (Notepad, Excel's "CSV
// UTF-8", PowerShell 5.1's Set-Content -Encoding UTF8), FF FE (PowerShell 5.1's > and
// Out-File, UTF-16LE), FE FF (UTF-16BE). The form is decided once, on the first bytes; until
// they show it, more is read, so that a mark cut between reads is still one.
#include "cli/input_text.h"

#include "cli/diagnostics.h"
#include "cli/standard_streams.h"

namespace normq::cli {
namespace {

// A pipe brings 64 KiB at a time; from a file, larger reads would save next to nothing.
constexpr std::size_t kReadSize = std::size_t{1} << 18;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

bool MayBeginAMark(std::string_view bytes) {
    for (const std::string_view mark : {kUtf8Mark, kUtf16LittleEndianMark, kUtf16BigEndianMark}) {
        if (bytes.size() < mark.size() && mark.substr(0, bytes.size()) == bytes) {
            return true;
        }
    }
    return false;
}

bool StartsWith(std::string_view bytes, std::string_view mark) {
    return bytes.substr(0, mark.size()) == mark;
}

}  // namespace

InputText::InputText() : m_bytes(kReadSize) {}

bool InputText::Next(std::string_view& piece) {
    piece = {};
    // A read may bring no text: a byte-order mark alone, or half of a UTF-16 unit.
    while (piece.empty() && !m_ended) {
        if (!ReadPiece(piece)) {
            return false;
        }
    }
    return true;
}

bool InputText::ReadPiece(std::string_view& piece) {
    std::size_t skipped = 0;
    std::size_t count = 0;
    if (m_form == Form::kUnknown) {
        if (!Read(0, count)) {
            return false;
        }
        // More only while the bytes could still be a mark: a line typed by hand that starts
        // with a digit is answered at once.
        while (count > 0 && MayBeginAMark({m_bytes.data(), count})) {
            std::size_t more = 0;
            if (!Read(count, more)) {
                return false;
            }
            count += more;
            if (more == 0) {
                break;
            }
        }
        const std::string_view first(m_bytes.data(), count);
        m_form = Form::kUtf8;
        if (StartsWith(first, kUtf8Mark)) {
            skipped = kUtf8Mark.size();
        } else if (StartsWith(first, kUtf16LittleEndianMark) ||
                   StartsWith(first, kUtf16BigEndianMark)) {
            skipped = kUtf16LittleEndianMark.size();
            m_form = Form::kUtf16;
            m_text.resize(Utf16Decoder::MostUtf8Bytes(kReadSize));
            m_decoder.emplace(StartsWith(first, kUtf16BigEndianMark));
        }
    } else if (!Read(0, count)) {
        return false;
    }
    if (m_form == Form::kUtf8) {
        piece = std::string_view(m_bytes.data() + skipped, count - skipped);
        return true;
    }
    const std::size_t written =
        m_ended ? m_decoder->Finish(m_text.data())
                : m_decoder->Decode({m_bytes.data() + skipped, count - skipped}, m_text.data());
    piece = std::string_view(m_text.data(), written);
    return true;
}

// Reads into m_bytes from `at` on; sets m_ended at the end of input.
bool InputText::Read(std::size_t at, std::size_t& count) {
    const ReadResult read = ReadStandardInput(m_bytes.data() + at, m_bytes.size() - at);
    if (!read.ok) {
        Report({"cannot read standard input: ", read.error});
        return false;
    }
    count = read.count;
    m_ended = read.count == 0;
    return true;
}

}  // namespace normq::cli
