// cli/standard_streams.h — what normq-cli needs of the system's standard streams.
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
// Reads what has arrived on standard input, up to `size` bytes; waits for at least one byte or
// the end (a non-blocking descriptor handed over by a parent is waited on; EINTR retried).
ReadResult ReadStandardInput(char* buffer, std::size_t size);
// Writes all of `bytes` (UTF-8) to standard output, waiting on a non-blocking one; false with
// the system's reason in `error` when it cannot.
bool WriteStandardOutput(std::string_view bytes, std::string& error);
// Writes `text` (UTF-8) to standard error, as far as it can.
void WriteStandardError(std::string_view text);
}  // namespace normq::cli
