// glibc's strtold rounds correctly in the rounding mode in force, to nearest; the C locale keeps
// the process locale out of the one call.
#include <locale.h>

#include <cstdlib>

#include "text/decimal_rounding.h"

namespace normq {

Extended NearestExtended(const std::string& scientific) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtold_l(scientific.c_str(), nullptr, cLocale);
}

}  // namespace normq
