// Arbitrary bytes → the calculate command: a refusal exactly where the typed decimal is not
// strictly between 0 and 1 or its nearer end rounds to zero in extended, and otherwise a
// well-formed z whose nine digits are those of the exact decimal's quantile
// (fuzz/exact_quantile.h) rounded once to extended, written as fuzz/reference_format.h writes it.
//
// NORMQ_FUZZ_FAR_ONLY=1 in the environment leaves out the texts within 1e-2 of 1 and of 1/2, where
// a conversion that rounds p before forming 1 - p or p - 1/2 cannot be right: it checks the
// reference itself against such a conversion.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/front_end.h"
#include "command/calc_command.h"
#include "fuzz/exact_quantile.h"
#include "fuzz/general_format_check.h"
#include "fuzz/reference_format.h"
#include "fuzz/reference_real.h"

namespace {

using normq::fuzz::Real;

// How far the conversion's parts hold the typed tail and offset: 2^-120 relative, below 2^-16000
// as well (held scaled there).
constexpr long kPartsRelative = -120;

// The separator of the input being run, for the failure report.
const char* g_separator = ".";

[[noreturn]] void Fail(const char* what, std::string_view typed, const std::string& line,
                       const std::string& expected) {
    std::fprintf(stderr, "%s: typed '%.*s' (separator '%s'), line '%s', reference '%s'\n", what,
                 static_cast<int>(typed.size()), typed.data(), g_separator, line.c_str(),
                 expected.c_str());
    std::abort();
}

// A shown value, read by MPFR with its own '.' whatever the separator.
Real ReadShown(std::string text, const std::string& separator) {
    const std::size_t at = text.find(separator);
    if (at != std::string::npos) {
        text.replace(at, separator.size(), ".");
    }
    Real value;
    mpfr_strtofr(value.backend().data(), text.c_str(), nullptr, 10, MPFR_RNDN);
    return value;
}

// z rounded to extended, ties to even, subnormals on their fixed spacing; `other` receives the
// extended value on z's other side.
Real RoundToExtended(const Real& z, Real& other) {
    const Real magnitude = abs(z);
    const long binade = std::max<long>(mpfr_get_exp(magnitude.backend().data()) - 1,
                                       normq::fuzz::kExtendedMinExponent);
    Real scaled = magnitude;  // in units of the last place
    mpfr_mul_2si(scaled.backend().data(), scaled.backend().data(), 63 - binade, MPFR_RNDN);
    Real rounded;
    mpfr_rint(rounded.backend().data(), scaled.backend().data(), MPFR_RNDN);
    other = rounded + (scaled > rounded ? 1 : -1);
    mpfr_mul_2si(rounded.backend().data(), rounded.backend().data(), binade - 63, MPFR_RNDN);
    mpfr_mul_2si(other.backend().data(), other.backend().data(), binade - 63, MPFR_RNDN);
    if (z < 0) {
        rounded = -rounded;
        other = -other;
    }
    return rounded;
}

Real PowerOfTwo(long e) {
    Real value = 1;
    mpfr_mul_2si(value.backend().data(), value.backend().data(), e, MPFR_RNDN);
    return value;
}

// The general format of a value, as the reference writes it.
std::string Shown(const Real& value, const std::string& separator) {
    return value == 0
               ? "0"
               : normq::fuzz::GeneralFormatOf(normq::fuzz::RoundTo18Digits(value), 0, separator);
}

// Counts what the solver asked: the normal functions never fail its bracket check.
struct CountingFrontEnd final : normq::FrontEnd {
    void ShowMessage(std::string_view) override { ++calls; }
    void RequestTermination() override { ++calls; }

    int calls = 0;
};

bool FarOnly() {
    static const bool farOnly = [] {
        const char* value = std::getenv("NORMQ_FUZZ_FAR_ONLY");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return farOnly;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the separator, so that both locales' paths are searched.
    const bool comma = size > 0 && (data[0] & 1) != 0;
    g_separator = comma ? "," : ".";
    const std::string separator = g_separator;
    const std::string_view typed(reinterpret_cast<const char*>(data), size);

    CountingFrontEnd frontEnd;
    const normq::CalcOutcome outcome = normq::Calculate(typed, separator, frontEnd);
    const std::string line = normq::ShownText(outcome);
    if (frontEnd.calls != 0) {
        Fail("the solver's bracket check failed", typed, line, "");
    }
    const normq::fuzz::ExactQuantile reference =
        normq::fuzz::ComputeExactQuantile(typed, separator);
    if (FarOnly() && reference.accepted && !reference.half &&
        (reference.tail < Real("1e-2") || reference.offset < Real("1e-2"))) {
        return 0;
    }
    if (outcome.accepted != reference.accepted) {
        Fail(outcome.accepted ? "accepted, yet the exact value is not in (0, 1) or its nearer end "
                                "rounds to zero"
                              : "refused, yet the exact value is in (0, 1) and its nearer end "
                                "does not round to zero",
             typed, line, "");
    }
    if (!outcome.accepted) {
        if (line != "設定された値が不適切です") {
            Fail("refusal with the wrong message", typed, line, "");
        }
        return 0;
    }
    if (line != "     z = " + outcome.value) {
        Fail("result line without its prefix", typed, line, "");
    }
    if (!normq::fuzz::IsWellFormedGeneral(outcome.value, separator)) {
        Fail("malformed value", typed, line, "");
    }
    if (reference.half) {
        if (outcome.value != "0") {
            Fail("p = 1/2 without z = 0", typed, line, "0");
        }
        return 0;
    }

    const Real shown = ReadShown(outcome.value, separator);
    const Real error = abs(shown - reference.z);
    const std::string z = reference.z.str(25, std::ios_base::scientific);
    Real other;
    const Real target = RoundToExtended(reference.z, other);
    const std::string expected = Shown(target, separator);
    if (outcome.value != expected) {
        // The other side of the midpoint only where the parts cannot tell: z that near it.
        const Real part = reference.offset < reference.tail ? reference.offset : reference.tail;
        const Real partError = part * PowerOfTwo(kPartsRelative);
        const boost::math::normal_distribution<Real, normq::fuzz::QuietPolicy> normal;
        const Real allowance =
            partError / boost::math::pdf(normal, reference.z) + abs(reference.z) * Real("1e-45");
        if (outcome.value != Shown(other, separator) ||
            abs(reference.z - (target + other) / 2) > allowance) {
            Fail("differs from the correctly rounded quantile's nine digits", typed, line,
                 expected + " " + z);
        }
    }
    return 0;
}
