// A line of standard input that is still arriving, fed to the conversion a piece at a time.
#pragma once

#include <string_view>

#include "text/decimal_scanner.h"

namespace normq::cli {

class OpenLine {
public:
    explicit OpenLine(std::string_view separator) : m_scanner(separator) {}

    bool IsOpen() const { return m_open; }

    // Adds a piece of the line, which opens it if it was not; pieces hold no line end.
    void Feed(std::string_view piece);

    // The scanner that has read the line, to answer it once it has ended.
    const DecimalScanner& Scanner() const { return m_scanner; }

    void Close() { m_open = false; }

private:
    DecimalScanner m_scanner;
    bool m_open = false;
};

}  // namespace normq::cli
