// The C library's correctly rounded decimal to extended conversion, one implementation per system.
#pragma once

#include <string>

#include "base/extended.h"

namespace normq {

// The extended value nearest to `scientific`, ties to even: a text "[-]DeN" of decimal digits D
// and a signed exponent N, with no decimal point, so that no locale can read it any other way.
// Infinity beyond the extended range; subnormals and zero below its normal range.
Extended NearestExtended(const std::string& scientific);

}  // namespace normq
