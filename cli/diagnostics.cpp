/*
 * Writes normq-cli's diagnostics to standard error: prefix, pieces, newline.
 */
#include "cli/diagnostics.h"

#include "cli/standard_streams.h"

namespace normq::cli {

void Report(std::initializer_list<std::string_view> pieces) {
    WriteStandardError("normq-cli: ");
    // One write per piece, so no joined string is built.
    for (const std::string_view piece : pieces) {
        WriteStandardError(piece);
    }
    WriteStandardError("\n");
}

void ReportOutOfMemory() { Report({"out of memory"}); }

}  // namespace normq::cli
