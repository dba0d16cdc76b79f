#include "cli/line_reader.h"

#include <vector>

#include "cli/answering.h"
#include "cli/diagnostics.h"
#include "cli/open_line.h"
#include "cli/standard_streams.h"

namespace normq::cli {
namespace {

// A pipe brings 64 KiB at a time; from a file, larger reads would save next to nothing.
constexpr std::size_t kReadSize = std::size_t{1} << 18;

// One line of standard input as a text: without its newline and a carriage return before it.
std::string_view LineText(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

}  // namespace

bool AnswerStandardInput(Answering& answering, std::string_view separator) {
    std::vector<char> buffer(kReadSize);
    OpenLine open(separator);
    for (;;) {
        const ReadResult read = ReadStandardInput(buffer.data(), buffer.size());
        if (!read.ok) {
            Report({"cannot read standard input: ", read.error});
            return false;
        }
        if (read.count == 0) {
            break;
        }
        const std::string_view chunk(buffer.data(), read.count);
        std::size_t start = 0;
        if (open.IsOpen()) {
            const std::size_t newline = chunk.find('\n');
            if (newline == std::string_view::npos) {
                open.Feed(chunk);
                continue;
            }
            open.Feed(chunk.substr(0, newline));
            if (!answering.Answer(open.Text())) {
                return true;
            }
            open.Close();
            start = newline + 1;
        }
        for (std::size_t newline; (newline = chunk.find('\n', start)) != std::string_view::npos;
             start = newline + 1) {
            if (!answering.Add(LineText(chunk.substr(start, newline - start)))) {
                return true;
            }
        }
        // The texts point into the buffer, which the next read overwrites.
        if (!answering.Flush()) {
            return true;
        }
        if (start < chunk.size()) {
            open.Feed(chunk.substr(start));
        }
    }
    if (open.IsOpen()) {  // a last line without a newline
        answering.Answer(open.Text());
    }
    return true;
}

}  // namespace normq::cli
