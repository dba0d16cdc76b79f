// The calculate command: conversion and range check in one protected block, then the solve.
#include "command/calc_command.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "numeric/cut_decision.h"
#include "numeric/exact_side.h"
#include "numeric/normal_quantile.h"
#include "text/decimal_scanner.h"
#include "text/exceptions.h"
#include "text/general_format.h"

namespace normq {
namespace {

// Twice the distance of digits 10 to 18 from the cut at 499999999.5 up to which the exact side
// is decided: 3.5 units of the 18th digit, which catches every z within 3 units (at least 27.6
// ulp) of the cut: the fast path's largest bound (normal_quantile.cpp) and the target's half ulp
// come to 17.1, and the rest is a margin for the figures that rest on measurement. The chain of
// bounds as a whole: docs/accuracy.md.
constexpr int kNearCut = 7;
// A z whose 18-digit rounding lies within 3.5 units of the cut lies within 4 units of it, at most
// 736 ulp (a unit is 9.2 to 184 ulp).
constexpr int kCutReach = 740;
constexpr Extended kSmallestNormal = 0x1p-16382_x;

bool NearCut(Extended z, int trailing) {
    return std::abs(2 * trailing - 999999999) <= kNearCut && Abs(z) >= kSmallestNormal;
}

}  // namespace

bool NearCut(Extended z) {
    int trailing = 0;
    FormatGeneral(z, ".", &trailing);
    return NearCut(z, trailing);
}

// The fast path decides the digits unless a cut lies within its error; there the side of the cut
// is decided in 128 bits, and where that stays within its margin, from the typed digits.
std::string ShownQuantile(const SplitProbability& p, std::string_view separator, FrontEnd& frontEnd,
                          const NormalFunctions& functions, const TypedParts* typed) {
    // The offset may round to 0 in extended while its scaled part still gives a subnormal z.
    if (p.Offset().high > 0 && p.offset < kTinyOffset) {
        Extended below = 0;
        Extended above = 0;
        Extended z = TinyQuantile(p, below, above);
        if (above != 0 && typed != nullptr) {
            const int side = ExactSideOfMidpoint(*typed, TypedPart::kOffset, below, above);
            if (side != 0) {
                const Extended settled = side > 0 ? above : below;
                z = p.aboveHalf ? settled : -settled;
            }
        }
        return FormatGeneral(z, separator);
    }
    const Extended z = NormalQuantile(p, frontEnd, functions);
    int trailing = 0;
    std::string shown = FormatGeneral(z, separator, &trailing);
    Extended below = 0;
    Extended above = 0;
    if (NearCut(z, trailing) && CutNeighbours(Abs(z), kCutReach, below, above)) {
        int side = SideOfMidpoint(p, below, above);
        if (side == 0 && typed != nullptr) {
            side = ExactSideOfMidpoint(
                *typed, p.offset < 0.25_x ? TypedPart::kOffset : TypedPart::kTail, below, above);
        }
        if (side != 0) {
            const Extended settled = side > 0 ? above : below;
            shown = FormatGeneral(z < 0 ? -settled : settled, separator);
        }
    }
    return shown;
}

namespace {

CalcOutcome Run(const DecimalScanner& scanned, std::string_view separator, FrontEnd& frontEnd,
                const NormalFunctions& functions) {
    TypedDecimal p;
    try {
        p = scanned.Finish();
        if (!p.inUnitInterval || p.split.tail == 0) {
            throw Exception("p out of range");
        }
    } catch (const std::bad_alloc&) {
        throw;       // no fault of the text: refusing it would report a valid number as invalid
    } catch (...) {  // every other failure of the block ends in the one message
        return {};
    }
    return {true, ShownQuantile(p.split, separator, frontEnd, functions, &scanned)};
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
    // The scanner outlives the conversion, for the slow path's digits.
    DecimalScanner scanner(separator);
    scanner.Feed(typed);
    return Run(scanner, separator, frontEnd, functions);
}

CalcOutcome Calculate(const DecimalScanner& scanned, std::string_view separator, FrontEnd& frontEnd,
                      const NormalFunctions& functions) {
    return Run(scanned, separator, frontEnd, functions);
}

}  // namespace normq
