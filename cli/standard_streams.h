// What normq-cli needs of the system's standard streams; one file per system holds the calls.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace normq::cli {

// The arguments after the program's name, as UTF-8 (Windows: from the wide command line).
std::vector<std::string> Arguments(int argc, char** argv);

// One read of standard input.
struct ReadResult {
    std::size_t count = 0;  // bytes read; 0 with `ok` at the end of input
    bool ok = true;         // false: the read failed, `error` says why
    std::string error;      // the system's reason, e.g. "Is a directory"
};

// Reads what has arrived on standard input, up to `size` bytes: waits for at least one byte or the
// end, also where the parent handed the stream over set not to wait; a read interrupted for a
// passing reason is tried again.
ReadResult ReadStandardInput(char* buffer, std::size_t size);

// Writes all of `bytes` (UTF-8) to standard output, waiting where it is set not to wait; false
// with the system's reason in `error` when it cannot.
bool WriteStandardOutput(std::string_view bytes, std::string& error);

// Writes `text` (UTF-8) to standard error, as far as it can, allocating nothing.
void WriteStandardError(std::string_view text);

}  // namespace normq::cli
