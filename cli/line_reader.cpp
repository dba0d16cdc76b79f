#include "cli/line_reader.h"

#include <vector>

#include "cli/answering.h"
#include "cli/diagnostics.h"
#include "cli/standard_streams.h"
#include "text/decimal_scanner.h"

namespace normq::cli {
namespace {

// A pipe brings 64 KiB at a time; from a file, larger reads would save next to nothing.
constexpr std::size_t kReadSize = std::size_t{1} << 18;

// One line of standard input as a text: without its newline and a carriage return before it.
std::string_view LineText(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

// A line that is still arriving, fed to the conversion a piece at a time. A carriage return that
// ends a piece is held back until the next byte shows whether it ends the line, as LineText
// removes it.
class OpenLine {
public:
    explicit OpenLine(std::string_view separator) : m_scanner(separator) {}

    bool IsOpen() const { return m_open; }

    void Feed(std::string_view piece) {
        if (!m_open) {
            m_scanner.Restart();
            m_open = true;
        }
        if (piece.empty()) {
            return;
        }
        if (m_carriageReturnHeld) {
            m_scanner.Feed("\r");
        }
        m_carriageReturnHeld = piece.back() == '\r';
        if (m_carriageReturnHeld) {
            piece.remove_suffix(1);
        }
        m_scanner.Feed(piece);
    }

    // The line's text once it has ended, by a newline or by the end of input: a carriage return
    // still held back is not part of it.
    const DecimalScanner& Text() const { return m_scanner; }

    void Close() {
        m_open = false;
        m_carriageReturnHeld = false;
    }

private:
    DecimalScanner m_scanner;
    bool m_open = false;
    bool m_carriageReturnHeld = false;
};

}  // namespace

bool AnswerStandardInput(Answering& answering, std::string_view separator) {
    std::vector<char> buffer(kReadSize);
    OpenLine open(separator);
    for (;;) {
        const ReadResult read = ReadStandardInput(buffer.data(), buffer.size());
        if (!read.ok) {
            Report({"cannot read standard input: ", read.error});
            return false;
        }
        if (read.count == 0) {
            break;
        }
        const std::string_view chunk(buffer.data(), read.count);
        std::size_t start = 0;
        if (open.IsOpen()) {
            const std::size_t newline = chunk.find('\n');
            if (newline == std::string_view::npos) {
                open.Feed(chunk);
                continue;
            }
            open.Feed(chunk.substr(0, newline));
            if (!answering.Answer(open.Text())) {
                return true;
            }
            open.Close();
            start = newline + 1;
        }
        for (std::size_t newline; (newline = chunk.find('\n', start)) != std::string_view::npos;
             start = newline + 1) {
            if (!answering.Add(LineText(chunk.substr(start, newline - start)))) {
                return true;
            }
        }
        // The texts point into the buffer, which the next read overwrites.
        if (!answering.Flush()) {
            return true;
        }
        if (start < chunk.size()) {
            open.Feed(chunk.substr(start));
        }
    }
    if (open.IsOpen()) {  // a last line without a newline
        answering.Answer(open.Text());
    }
    return true;
}

}  // namespace normq::cli
