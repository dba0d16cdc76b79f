// normq-cli as a function of its command line, so that a test can build it around other normal
// functions.
#pragma once

#include "numeric/normal_quantile.h"

namespace normq::cli {

// The whole program: options, answers and exit status, with `functions` as the normal functions
// that the calculate command evaluates.
int RunMain(int argc, char** argv, const NormalFunctions& functions = {});

}  // namespace normq::cli
