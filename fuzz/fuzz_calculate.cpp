// Arbitrary bytes → the calculate command: a refusal, or a well-formed z whose 9 digits agree with
// Boost.Math's quantile of the same p within one unit in the ninth digit.
#include <boost/math/distributions/normal.hpp>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "command/calc_command.h"
#include "fuzz/general_format_check.h"
#include "platform/decimal_separator.h"
#include "platform/text_to_extended.h"

namespace {

using normq::Extended;
using namespace boost::math::policies;
// Boost's reference must return a value for every p the command accepts, subnormal ones included.
using Quiet = policy<overflow_error<ignore_error>, underflow_error<ignore_error>,
                     denorm_error<ignore_error>, evaluation_error<ignore_error>>;

// Below this p the command's tail is rounded to a multiple of the smallest subnormal.
constexpr Extended kSubnormalTail = 1e-4940L;

[[noreturn]] void Fail(const char* what, std::string_view typed, const std::string& line) {
    std::fprintf(stderr, "%s: typed '%.*s' (separator '%s'), line '%s'\n", what,
                 static_cast<int>(typed.size()), typed.data(), normq::DecimalSeparator().c_str(),
                 line.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the separator, so that both locales' paths are searched.
    const bool comma = size > 0 && (data[0] & 1) != 0;
    normq::SetDecimalSeparator(comma ? "," : ".");
    const std::string_view typed(reinterpret_cast<const char*>(data), size);

    const normq::CalcOutcome outcome = normq::Calculate(typed, normq::DecimalSeparator());
    const std::string line = normq::ShownText(outcome);
    if (!outcome.accepted) {
        if (line != "設定された値が不適切です") {
            Fail("refusal with the wrong message", typed, line);
        }
        return 0;
    }
    if (line != "     z = " + outcome.value) {
        Fail("result line without its prefix", typed, line);
    }
    const std::string& separator = normq::DecimalSeparator();
    if (!normq::fuzz::IsWellFormedGeneral(outcome.value, separator)) {
        Fail("malformed value", typed, line);
    }

    const Extended p = normq::TextToExtended(typed, separator);
    const Extended shown = normq::TextToExtended(outcome.value, separator);
    const Extended reference =
        boost::math::quantile(boost::math::normal_distribution<Extended, Quiet>(), p);
    const Extended error = std::fabs(shown - reference);
    if (p < kSubnormalTail) {
        if (!(error <= 1e-4L * std::fabs(reference))) {
            Fail("differs from Boost.Math in the subnormal tail", typed, line);
        }
        return 0;
    }
    // One unit in the ninth significant digit of the reference; p = 0.5 gives exactly 0.
    const Extended unit =
        reference == 0 ? 0 : std::pow(10.0L, std::floor(std::log10(std::fabs(reference))) - 8);
    if (!(error <= unit)) {
        std::fprintf(stderr, "reference %.21Le\n", reference);
        Fail("differs from Boost.Math in the ninth digit", typed, line);
    }
    return 0;
}
