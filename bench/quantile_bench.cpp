// Speed of the quantile by class of p, and of the calculate command on texts at the edges and on
// a pasted megabyte.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/front_end.h"
#include "command/calc_command.h"
#include "numeric/normal_quantile.h"

namespace {

using normq::Extended;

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
    for (int i = 0; i < count; ++i) {
        const Extended t = static_cast<Extended>(i) / (count - 1);
        ps.push_back(geometric ? from * std::pow(to / from, t) : from + (to - from) * t);
    }
    return ps;
}

void Central(benchmark::State& state) { RunQuantiles(state, Spread(0.01L, 0.99L, 97, false)); }
void TailFallback(benchmark::State& state) { RunQuantiles(state, Spread(1e-12L, 1e-6L, 61, true)); }
void ExtremeTail(benchmark::State& state) { RunQuantiles(state, {1e-300L, 1e-4900L}); }
void JustBelowOne(benchmark::State& state) {
    RunQuantiles(state, {1 - 0x1p-64L, 1 - 1e-15L, 0.99999999L});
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

BENCHMARK(Central);
BENCHMARK(TailFallback);
BENCHMARK(ExtremeTail);
BENCHMARK(JustBelowOne);
BENCHMARK_CAPTURE(CalculateEdge, hair_below_one, "0.99999999999999999999");
BENCHMARK_CAPTURE(CalculateEdge, hair_above_half, "0.5000000000000000000001");
BENCHMARK_CAPTURE(CalculateEdge, hair_below_half, "0.4999999999999999999");
BENCHMARK_CAPTURE(CalculateEdge, subnormal_tail_below_one, "0." + std::string(4945, '9') + "5");
BENCHMARK_CAPTURE(CalculateMegabyte, digits, "0." + std::string(1u << 20, '7'));
BENCHMARK_CAPTURE(CalculateMegabyte, spaces_then_digit, std::string(1u << 20, ' ') + "0.5");
BENCHMARK_CAPTURE(CalculateMegabyte, mixed_junk, MixedMegabyte());
BENCHMARK_CAPTURE(CalculateMegabyte, tiny_exponent, "0." + std::string(1u << 20, '0') + "1");
BENCHMARK_CAPTURE(CalculateMegabyte, nines, "0." + std::string(1u << 20, '9'));
BENCHMARK_CAPTURE(CalculateMegabyte, zeros_after_half, "0.5" + std::string(1u << 20, '0') + "1");

}  // namespace
