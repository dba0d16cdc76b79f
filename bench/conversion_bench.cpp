// The typed-text conversion alone, timed inside the process on Linux and under Wine alike: every
// line of a file read by one scanner, as normq-cli reads it, without the file's reading or any
// answer. Prints the best of a few runs, in seconds of the thread's processor time, which other
// work on a shared machine leaves alone.
//
//   normq_conversion_bench FILE [RUNS [REPEATS]]
//
// Each run reads the file's lines REPEATS times, so that a run outlasts the clock's step (10 ms
// for a thread under Wine); the time printed is that of one pass.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "bench/thread_time.h"
#include "text/decimal_scanner.h"
#include "text/exceptions.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: normq_conversion_bench FILE [RUNS]\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end;
        lines.emplace_back(text.data() + at, end - at);
        at = end + 1;
    }
    const int runs = argc > 2 ? std::stoi(argv[2]) : 5;
    const int repeats = argc > 3 ? std::stoi(argv[3]) : 1;
    double best = 0;
    normq::Extended sink = 0;  // keeps the results alive
    for (int run = 0; run < runs; ++run) {
        normq::DecimalScanner scanner(".");
        const double start = normq::bench::ThreadSeconds();
        for (int pass = 0; pass < repeats; ++pass) {
            for (const std::string_view line : lines) {
                scanner.Restart();
                scanner.Feed(line);
                try {
                    const normq::TypedDecimal read = scanner.Finish();
                    sink += read.value + read.split.tail;
                } catch (const normq::EConvertError&) {
                    sink += 1;
                }
            }
        }
        const double seconds = (normq::bench::ThreadSeconds() - start) / repeats;
        best = run == 0 || seconds < best ? seconds : best;
    }
    std::printf("%.4f %d\n", best, sink > 0 ? 1 : 0);
    return 0;
}
