// The calculate command: conversion and range check in one protected block, then the solve.
#include "command/calc_command.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "numeric/cut_decision.h"
#include "numeric/normal_quantile.h"
#include "text/decimal_scanner.h"
#include "text/exceptions.h"
#include "text/general_format.h"
#include "text/text_to_extended.h"

namespace normq {
namespace {

// Twice the distance of digits 10 to 18 from the cut at 499999999.5 up to which the exact side
// is decided: 2.5 units of the 18th digit, which catches every z within 2 units (at least 18.4
// ulp) of the cut, beyond the fast path's bound (normal_quantile.cpp) and the target's half ulp.
constexpr int kNearCut = 5;
// A z whose 18-digit rounding lies within 2.5 units of the cut lies within 3 units of it, at most
// 552 ulp (a unit is 9.2 to 184 ulp).
constexpr int kCutReach = 560;
constexpr Extended kSmallestNormal = 0x1p-16382L;

bool NearCut(Extended z, int trailing) {
    return std::abs(2 * trailing - 999999999) <= kNearCut && std::fabs(z) >= kSmallestNormal;
}

}  // namespace

bool NearCut(Extended z) {
    int trailing = 0;
    FormatGeneral(z, ".", &trailing);
    return NearCut(z, trailing);
}

// The fast path decides the digits unless a cut lies within its error; there the side of the cut
// is decided exactly.
std::string ShownQuantile(const SplitProbability& p, std::string_view separator, FrontEnd& frontEnd,
                          const NormalFunctions& functions) {
    // The offset may round to 0 in extended while its scaled part still gives a subnormal z.
    Extended z = p.Offset().high > 0 && p.offset < kTinyOffset
                     ? TinyQuantile(p)
                     : NormalQuantile(p, frontEnd, functions);
    int trailing = 0;
    std::string shown = FormatGeneral(z, separator, &trailing);
    Extended below = 0;
    Extended above = 0;
    if (NearCut(z, trailing) && CutNeighbours(std::fabs(z), kCutReach, below, above)) {
        const int side = SideOfMidpoint(p, below, above);
        if (side != 0) {
            const Extended settled = side > 0 ? above : below;
            shown = FormatGeneral(z < 0 ? -settled : settled, separator);
        }
    }
    return shown;
}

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
    return {true, ShownQuantile(p.split, separator, frontEnd, functions)};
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
