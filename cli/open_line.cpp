/*
 * Restarts the scanner on a line's first piece, then feeds every piece to it.
 */
#include "cli/open_line.h"

namespace normq::cli {

void OpenLine::Feed(std::string_view piece) {
    if (!m_open) {
        m_scanner.Restart();
        m_open = true;
    }
    m_scanner.Feed(piece);
}

}  // namespace normq::cli
