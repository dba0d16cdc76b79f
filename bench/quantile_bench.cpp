// Speed of the quantile by class of p, and of the calculate command on texts at the edges, on
// uniform texts and texts at rounding cuts (with the share that takes the slow path), and on a
// pasted megabyte.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/front_end.h"
#include "command/calc_command.h"
#include "numeric/normal_quantile.h"
#include "text/text_to_extended.h"

namespace {

using normq::Extended;
using normq::operator""_x;  // NOLINT(misc-unused-using-decls): clang-tidy misses literals

// A decimal argument, correctly rounded.
Extended Dec(const char* decimal) { return normq::TextToExtended(decimal, "."); }

// The normal functions never make a search fail; a message here would be a fault, and no
// benchmark of one.
class SilentFrontEnd final : public normq::FrontEnd {
public:
    void ShowMessage(std::string_view) override { std::abort(); }
    void RequestTermination() override { std::abort(); }
};
SilentFrontEnd g_frontEnd;

void RunQuantiles(benchmark::State& state, const std::vector<Extended>& ps) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(normq::NormalQuantile(ps[i], g_frontEnd));
        i = i + 1 == ps.size() ? 0 : i + 1;
    }
}

std::vector<Extended> Spread(Extended from, Extended to, int count, bool geometric) {
    std::vector<Extended> ps;
    // The ratio of a geometric spread in double: these are inputs, not answers.
    const Extended ratio = std::pow(static_cast<double>(to / from), 1.0 / (count - 1));
    Extended power = 1;
    for (int i = 0; i < count; ++i) {
        const Extended t = static_cast<Extended>(i) / (count - 1);
        ps.push_back(geometric ? from * power : from + (to - from) * t);
        power *= ratio;
    }
    return ps;
}

void Central(benchmark::State& state) {
    RunQuantiles(state, Spread(Dec("0.01"), Dec("0.99"), 97, false));
}
void TailFallback(benchmark::State& state) {
    RunQuantiles(state, Spread(Dec("1e-12"), Dec("1e-6"), 61, true));
}
void ExtremeTail(benchmark::State& state) { RunQuantiles(state, {Dec("1e-300"), Dec("1e-4900")}); }
void JustBelowOne(benchmark::State& state) {
    RunQuantiles(state, {1 - 0x1p-64_x, 1 - Dec("1e-15"), Dec("0.99999999")});
}

// The command on texts within a hair of 1 or of 1/2, whose differences the conversion forms on
// the typed digits.
void CalculateEdge(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(normq::Calculate(text, ".", g_frontEnd));
    }
}

// A pasted megabyte: digits with spaces and junk, and one long run of digits.
void CalculateMegabyte(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(normq::Calculate(text, ".", g_frontEnd));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

std::string MixedMegabyte() {
    std::string text;
    const std::string piece = "0.12345 67890 abc,.;E-3 ";
    while (text.size() < (1u << 20)) {
        text += piece;
    }
    return text;
}

// Texts as the million-answers check draws them: uniform in (0, 1), 2 to 17 decimals.
std::vector<std::string> UniformTexts(int count) {
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::uniform_int_distribution<int> decimals(2, 17);
    std::vector<std::string> texts;
    while (static_cast<int>(texts.size()) < count) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", decimals(random), uniform(random));
        const normq::TypedDecimal p = normq::ReadDecimal(text, ".");
        if (p.inUnitInterval && p.split.tail != 0) {
            texts.push_back(text);
        }
    }
    return texts;
}

// The texts of tests/data/near_cut_cases.tsv with the separator '.': each built a fraction of an
// ulp (some 6 ulp) from a cut's midpoint, where the command takes its slow path.
std::vector<std::string> TextsAtCuts() {
    std::ifstream in(NORMQ_NEAR_CUT_CASES);
    std::vector<std::string> texts;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string sep, text;
        std::getline(fields, sep, '\t');
        std::getline(fields, text, '\t');
        if (sep == ".") {
            texts.push_back(text);
        }
    }
    return texts;
}

// How many of the texts take the slow path (the exact decision at a cut).
double SlowPathShare(const std::vector<std::string>& texts) {
    int slow = 0;
    for (const std::string& text : texts) {
        const normq::TypedDecimal p = normq::ReadDecimal(text, ".");
        // No text here lies within 2^-16384 of 1/2, where the command takes z another way.
        const Extended z = normq::NormalQuantile(p.split, g_frontEnd);
        slow += normq::NearCut(z) ? 1 : 0;
    }
    return static_cast<double>(slow) / static_cast<double>(texts.size());
}

// The command per text, and the share of texts that take the slow path: on uniform texts (a
// million of them counted once) and on texts built at cuts.
void CalculateTexts(benchmark::State& state, const std::vector<std::string>& texts,
                    double slowShare) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(normq::Calculate(texts[i], ".", g_frontEnd));
        i = i + 1 == texts.size() ? 0 : i + 1;
    }
    state.counters["slow_path_share"] = slowShare;
}

void CalculateUniform(benchmark::State& state) {
    static const std::vector<std::string> texts = UniformTexts(1 << 14);
    static const double share = SlowPathShare(UniformTexts(1'000'000));
    CalculateTexts(state, texts, share);
}

void CalculateAtCuts(benchmark::State& state) {
    static const std::vector<std::string> texts = TextsAtCuts();
    static const double share = SlowPathShare(texts);
    CalculateTexts(state, texts, share);
}

// A text of tests/data/exact_cut_cases.tsv (separator '.') whose |z| lies in [from, to): its typed
// part a relative 1e-30 to 1e-60 from Phi at a cut's midpoint, where only the exact last step
// decides. The command's time is that step's but for a microsecond or so.
std::string ExactCutText(Extended from, Extended to) {
    std::ifstream in(NORMQ_EXACT_CUT_CASES);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string sep, text, expected;
        std::getline(fields, sep, '\t');
        std::getline(fields, text, '\t');
        std::getline(fields, expected, '\t');
        if (sep != ".") {
            continue;  // the answer is written with the text's own separator
        }
        const Extended z = normq::Abs(Dec(expected.c_str()));
        if (z >= from && z < to) {
            return text;
        }
    }
    std::abort();  // the table has a row in every range named below
}

// A text of bench/worst_exact_texts.tsv (make_worst_exact_texts.py) by name: 12,050 digits whose
// first 12,000 agree with Phi(c') (or differ at the 12,000th), which take the exact step to the
// last precision that the digits justify.
std::string WorstExactText(std::string_view name) {
    std::ifstream in(NORMQ_WORST_EXACT_TEXTS);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string rowName, text;
        std::getline(fields, rowName, '\t');
        std::getline(fields, text, '\t');
        if (rowName == name) {
            return text;
        }
    }
    std::abort();  // every name below has its row
}

BENCHMARK(Central);
BENCHMARK(TailFallback);
BENCHMARK(ExtremeTail);
BENCHMARK(JustBelowOne);
BENCHMARK_CAPTURE(CalculateEdge, hair_below_one, "0.99999999999999999999");
BENCHMARK_CAPTURE(CalculateEdge, hair_above_half, "0.5000000000000000000001");
BENCHMARK_CAPTURE(CalculateEdge, hair_below_half, "0.4999999999999999999");
BENCHMARK_CAPTURE(CalculateEdge, subnormal_tail_below_one, "0." + std::string(4945, '9') + "5");
BENCHMARK_CAPTURE(CalculateEdge, subnormal_tail, "1e-4950");
BENCHMARK_CAPTURE(CalculateEdge, subnormal_z, "0.5" + std::string(4948, '0') + "1");
BENCHMARK(CalculateUniform);
BENCHMARK(CalculateAtCuts);
BENCHMARK_CAPTURE(CalculateEdge, exact_step_tiny_z, ExactCutText(Dec("1e-300"), Dec("1e-200")));
BENCHMARK_CAPTURE(CalculateEdge, exact_step_centre, ExactCutText(Dec("1e-3"), Dec("0.674")));
BENCHMARK_CAPTURE(CalculateEdge, exact_step_tail, ExactCutText(1, 2.5_x));
BENCHMARK_CAPTURE(CalculateEdge, exact_step_far_tail, ExactCutText(2.5_x, 38));
BENCHMARK_CAPTURE(CalculateEdge, exact_step_deep_tail, ExactCutText(140, 151));
BENCHMARK_CAPTURE(CalculateEdge, exact_worst_centre_0_3, WorstExactText("centre_0.3_differ"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CalculateEdge, exact_worst_tail_3, WorstExactText("tail_3_differ"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CalculateEdge, exact_worst_tail_31, WorstExactText("tail_31_differ"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CalculateEdge, exact_worst_tail_147, WorstExactText("tail_147_agree"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CalculateEdge, exact_worst_tail_150_9, WorstExactText("tail_150.9_agree"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CalculateMegabyte, digits, "0." + std::string(1u << 20, '7'));
BENCHMARK_CAPTURE(CalculateMegabyte, spaces_then_digit, std::string(1u << 20, ' ') + "0.5");
BENCHMARK_CAPTURE(CalculateMegabyte, mixed_junk, MixedMegabyte());
BENCHMARK_CAPTURE(CalculateMegabyte, tiny_exponent, "0." + std::string(1u << 20, '0') + "1");
BENCHMARK_CAPTURE(CalculateMegabyte, nines, "0." + std::string(1u << 20, '9'));
BENCHMARK_CAPTURE(CalculateMegabyte, zeros_after_half, "0.5" + std::string(1u << 20, '0') + "1");

}  // namespace
