// The extended real as the program's own software form, where the processor lacks x87's format.
#pragma once

#include "arithmetic/soft_extended.h"

namespace normq {

using Extended = SoftExtended;

}  // namespace normq
