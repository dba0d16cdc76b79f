#include "text/decimal_separator.h"

#include <utility>

namespace normq {
namespace {

std::string& Separator() {
    static std::string separator = ".";
    return separator;
}

}  // namespace

const std::string& DecimalSeparator() { return Separator(); }

void SetDecimalSeparator(std::string separator) { Separator() = std::move(separator); }

}  // namespace normq
