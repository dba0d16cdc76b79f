#include "cli/diagnostics.h"

#include <string>

#include "cli/standard_streams.h"

namespace normq::cli {

void Report(std::initializer_list<std::string_view> pieces) {
    WriteStandardError("normq-cli: ");
    for (const std::string_view piece : pieces) {
        WriteStandardError(piece);
    }
    WriteStandardError("\n");
}

void ReportOutOfMemory() { Report({"out of memory"}); }

bool WriteOutput(std::string_view bytes) {
    std::string error;
    if (WriteStandardOutput(bytes, error)) {
        return true;
    }
    Report({"cannot write the results: ", error});
    return false;
}

}  // namespace normq::cli
