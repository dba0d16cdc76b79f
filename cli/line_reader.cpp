#include "cli/line_reader.h"

#include "cli/answering.h"
#include "cli/input_text.h"
#include "cli/open_line.h"

namespace normq::cli {
namespace {

// The line ends of one piece in turn. The next CR and the next LF are each searched for again
// only once passed, so a piece is scanned at most twice however its lines end (memchr's speed:
// a file without a CR costs one scan more per read).
class LineEnds {
public:
    explicit LineEnds(std::string_view piece)
        : m_piece(piece), m_carriageReturn(piece.find('\r')), m_newline(piece.find('\n')) {}

    // Where the first line end at or after `from` is, or npos.
    std::size_t Next(std::size_t from) {
        if (m_carriageReturn < from) {
            m_carriageReturn = m_piece.find('\r', from);
        }
        if (m_newline < from) {
            m_newline = m_piece.find('\n', from);
        }
        return m_carriageReturn < m_newline ? m_carriageReturn : m_newline;
    }

    // Where the next line begins after the line end at `end`: a CR and the LF after it are one.
    // `endsWithCarriageReturn` tells whether the piece ended with a CR, whose LF may begin the
    // next.
    std::size_t After(std::size_t end, bool& endsWithCarriageReturn) const {
        if (m_piece[end] == '\r') {
            if (end + 1 == m_piece.size()) {
                endsWithCarriageReturn = true;
            } else if (m_piece[end + 1] == '\n') {
                return end + 2;
            }
        }
        return end + 1;
    }

private:
    std::string_view m_piece;
    std::size_t m_carriageReturn;
    std::size_t m_newline;
};

}  // namespace

bool AnswerStandardInput(Answering& answering, std::string_view separator) {
    InputText input;
    OpenLine open(separator);
    bool carriageReturnEnded =
        false;  // the last piece ended with a CR, whose LF may begin this one
    for (;;) {
        std::string_view piece;
        if (!input.Next(piece)) {
            return false;
        }
        if (piece.empty()) {
            break;
        }
        std::size_t start = carriageReturnEnded && piece.front() == '\n' ? 1 : 0;
        carriageReturnEnded = false;
        LineEnds ends(piece);
        if (open.IsOpen()) {
            const std::size_t end = ends.Next(start);
            if (end == std::string_view::npos) {
                open.Feed(piece.substr(start));
                continue;
            }
            open.Feed(piece.substr(0, end));
            if (!answering.Answer(open.Scanner())) {
                return true;
            }
            open.Close();
            start = ends.After(end, carriageReturnEnded);
        }
        for (std::size_t end; (end = ends.Next(start)) != std::string_view::npos;
             start = ends.After(end, carriageReturnEnded)) {
            if (!answering.Add(piece.substr(start, end - start))) {
                return true;
            }
        }
        // The texts point into the piece, which the next read overwrites.
        if (!answering.Flush()) {
            return true;
        }
        if (start < piece.size()) {
            open.Feed(piece.substr(start));
        }
    }
    if (open.IsOpen()) {  // a last line without a line end
        answering.Answer(open.Scanner());
    }
    return true;
}

}  // namespace normq::cli
