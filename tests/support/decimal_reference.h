// Reference values written as the decimals their generator printed (mpmath), read correctly
// rounded at run time: a decimal long double literal would be rounded by the compiler, which on
// some processors holds fewer bits than extended.
#pragma once

#include "arithmetic/extended.h"
#include "text/text_to_extended.h"

namespace normq::testing {

inline Extended Dec(const char* decimal) { return TextToExtended(decimal, "."); }

}  // namespace normq::testing
