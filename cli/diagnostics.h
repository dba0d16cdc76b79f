// What normq-cli says on standard error.
#pragma once

#include <initializer_list>
#include <string_view>

namespace normq::cli {

// Writes "normq-cli: ", the pieces and a newline to standard error, allocating nothing: the report
// of memory running out must not need memory itself.
void Report(std::initializer_list<std::string_view> pieces);

void ReportOutOfMemory();

}  // namespace normq::cli
