// A line of standard input that is still arriving, fed to the conversion a piece at a time.
#pragma once

#include <string_view>

#include "text/decimal_scanner.h"

namespace normq::cli {

// A carriage return that ends a piece is held back until the next byte shows whether it ends the
// line, as a carriage return before the newline is not part of the text.
class OpenLine {
public:
    explicit OpenLine(std::string_view separator) : m_scanner(separator) {}

    bool IsOpen() const { return m_open; }

    void Feed(std::string_view piece);

    // The line's text once it has ended, by a newline or by the end of input: a carriage return
    // still held back is not part of it.
    const DecimalScanner& Text() const { return m_scanner; }

    void Close();

private:
    DecimalScanner m_scanner;
    bool m_open = false;
    bool m_carriageReturnHeld = false;
};

}  // namespace normq::cli
