// What normq-cli says on standard error, and the one place that writes to standard output.
#pragma once

#include <initializer_list>
#include <string_view>

namespace normq::cli {

// Writes "normq-cli: ", the pieces and a newline to standard error. Nothing is allocated: the
// report of memory running out must not need memory itself.
void Report(std::initializer_list<std::string_view> pieces);

void ReportOutOfMemory();

// Writes `bytes` to standard output; when it cannot, reports why and returns false.
bool WriteOutput(std::string_view bytes);

}  // namespace normq::cli
