#include "cli/open_line.h"

namespace normq::cli {

void OpenLine::Feed(std::string_view piece) {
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

void OpenLine::Close() {
    m_open = false;
    m_carriageReturnHeld = false;
}

}  // namespace normq::cli
