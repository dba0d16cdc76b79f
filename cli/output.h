// The one writer of normq-cli's standard output.
#pragma once

#include <string_view>

namespace normq::cli {

// Writes `bytes` to standard output; when it cannot, reports why and returns false.
bool WriteOutput(std::string_view bytes);

}  // namespace normq::cli
