// The calculate command: conversion and range check in one protected block, then the solve.
#include "command/calc_command.h"

#include <new>

#include "numeric/normal_quantile.h"
#include "text/decimal_scanner.h"
#include "text/exceptions.h"
#include "text/general_format.h"
#include "text/text_to_extended.h"

namespace normq {
namespace {

template <typename Read>
CalcOutcome Run(Read read, std::string_view separator, FrontEnd& frontEnd,
                const NormalFunctions& functions) {
    TypedDecimal p;
    try {
        p = read();
        if (!p.inUnitInterval || p.split.tail == 0) {
            throw Exception("p out of range");
        }
    } catch (const std::bad_alloc&) {
        throw;       // no fault of the text: refusing it would report a valid number as invalid
    } catch (...) {  // every other failure of the block ends in the one message
        return {};
    }
    const Extended z = NormalQuantile(p.split, frontEnd, functions);
    return {true, FormatGeneral(z, separator)};
}

}  // namespace

std::string ShownText(const CalcOutcome& outcome, std::string_view prefix) {
    if (!outcome.accepted) {
        return kInvalidInputMessage;
    }
    std::string text(prefix);
    text += outcome.value;
    return text;
}

CalcOutcome Calculate(std::string_view typed, std::string_view separator, FrontEnd& frontEnd,
                      const NormalFunctions& functions) {
    return Run([&] { return ReadDecimal(typed, separator); }, separator, frontEnd, functions);
}

CalcOutcome Calculate(const DecimalScanner& scanned, std::string_view separator, FrontEnd& frontEnd,
                      const NormalFunctions& functions) {
    return Run([&] { return scanned.Finish(); }, separator, frontEnd, functions);
}

}  // namespace normq
