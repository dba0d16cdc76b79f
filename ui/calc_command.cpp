// The calculate command: conversion and range check in one protected block, then the solve.
#include "ui/calc_command.h"

#include "numeric/normal_quantile.h"
#include "platform/decimal_separator.h"
#include "platform/exceptions.h"
#include "platform/general_format.h"
#include "platform/text_to_extended.h"

namespace normq {

CalcOutcome Calculate(std::string_view typed) {
    Extended p = 0;
    try {
        p = TextToExtended(typed, DecimalSeparator());
        if (p <= 0 || !(p < 1)) {
            throw Exception("p out of range");
        }
    } catch (...) {  // every failure of the block, whatever its kind, ends in the one message
        return {};
    }
    return {true, FormatGeneral(NormalQuantile(p), DecimalSeparator())};
}

}  // namespace normq
