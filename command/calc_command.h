// The calculate command without its window: typed text in, result line or refusal out.
#pragma once

#include <string>
#include <string_view>

#include "base/front_end.h"
#include "base/split_probability.h"
#include "base/typed_parts.h"
#include "numeric/normal_quantile.h"

namespace normq {

class DecimalScanner;

// The result line is this prefix followed by z.
inline constexpr char kResultPrefix[] = "     z = ";
// The one message for every text that is not a number strictly between 0 and 1.
inline constexpr char kInvalidInputMessage[] = "設定された値が不適切です";

struct CalcOutcome {
    bool accepted = false;
    std::string value;  // z in the general format; empty when refused
};

// What the user is shown: for an accepted text `prefix` and z (the window's result line has
// kResultPrefix, normq-cli's line nothing), for a refused one the message.
std::string ShownText(const CalcOutcome& outcome, std::string_view prefix = kResultPrefix);

// Converts `typed` with `separator` as the decimal separator, checks 0 < p < 1 and solves
// Phi(z) = p; z is written with the same separator. The solver's message and end request go to
// `frontEnd`, and the outcome comes back all the same; a test may swap the normal functions.
CalcOutcome Calculate(std::string_view typed, std::string_view separator, FrontEnd& frontEnd,
                      const NormalFunctions& functions = {});

// z for the p that `p` holds, in the general format with `separator`: the digits of the exact
// quantile rounded once to extended, as far as the parts (with their low parts) tell it, and,
// given `typed` (the typed digits of the same p), as far as those tell it. The solver's message
// and end request go to `frontEnd`.
std::string ShownQuantile(const SplitProbability& p, std::string_view separator, FrontEnd& frontEnd,
                          const NormalFunctions& functions = {}, const TypedParts* typed = nullptr);

// Whether the fast path's z lies so near a cut that ShownQuantile decides its side exactly (the
// slow path): for the benchmark's count.
bool NearCut(Extended z);

// The same for a text that was fed to `scanned` piece by piece.
CalcOutcome Calculate(const DecimalScanner& scanned, std::string_view separator, FrontEnd& frontEnd,
                      const NormalFunctions& functions = {});

}  // namespace normq
