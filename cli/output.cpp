/*
 * Passes bytes to the system's standard output and, when that write fails, reports the system's
 * reason and returns false.
 */
#include "cli/output.h"

#include <string>

#include "cli/diagnostics.h"
#include "cli/standard_streams.h"

namespace normq::cli {

bool WriteOutput(std::string_view bytes) {
    std::string error;
    if (WriteStandardOutput(bytes, error)) {
        return true;
    }
    Report({"cannot write the results: ", error});
    return false;
}

}  // namespace normq::cli
