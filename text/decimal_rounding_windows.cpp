// MinGW-w64's __mingw_strtold (gdtoa) rounds correctly to nearest into the 80-bit extended
// format, as glibc's strtold does; named as such, so that no C run-time's own strtold stands in.
// The text has no decimal point, so the process locale has nothing to read differently.
#include <cstdlib>

#include "text/decimal_rounding.h"

namespace normq {

Extended NearestExtended(const std::string& scientific) {
    return __mingw_strtold(scientific.c_str(), nullptr);
}

}  // namespace normq
