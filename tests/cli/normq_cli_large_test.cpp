// normq-cli on lines of hundreds of megabytes streamed through a pipe, and on /dev/zero, which
// never ends: each line gets the answer of its exact value, in a fixed memory budget.
// They stream gigabytes, so they run only when asked (make test does): NORMQ_LARGE_TESTS=1.
// Expected answers: tests/cli/make_cli_answers.py (mpmath), which also gives the lines' values.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

#include "tests/cli/cli_process.h"

namespace normq::test {
namespace {

// The budget that the README states for any input.
constexpr long kBudgetKiB = 64L * 1024;

// Far above the budget: memory that grows with a line ends in a failure, not in a machine that
// swaps.
void LimitAddressSpace() {
    rlimit space{};
    getrlimit(RLIMIT_AS, &space);
    space.rlim_cur = rlim_t{512} << 20;
    setrlimit(RLIMIT_AS, &space);
}

bool Asked() { return std::getenv("NORMQ_LARGE_TESTS") != nullptr; }

constexpr char kNotAsked[] = "streams gigabytes; set NORMQ_LARGE_TESTS=1 to run it";

const std::string kRefused = "設定された値が不適切です\n";

struct LongLineCase {
    const char* name;
    // The input: `head`, `fill` repeated `count` times, `tail`.
    std::string head;
    char fill;
    std::uint64_t count;
    std::string tail;
    std::string expected;
};

void PrintTo(const LongLineCase& c, std::ostream* os) { *os << c.name; }

void Stream(int fd, const LongLineCase& c) {
    const std::string block(1 << 20, c.fill);
    if (!WriteAll(fd, c.head)) {
        return;
    }
    for (std::uint64_t left = c.count; left > 0;) {
        const std::size_t n = std::min<std::uint64_t>(left, block.size());
        if (!WriteAll(fd, std::string_view(block).substr(0, n))) {
            return;
        }
        left -= n;
    }
    WriteAll(fd, c.tail);
}

class NormqCliLongLine : public ::testing::TestWithParam<LongLineCase> {};

TEST_P(NormqCliLongLine, IsAnsweredAsAWholeWithinTheBudget) {
    if (!Asked()) {
        GTEST_SKIP() << kNotAsked;
    }
    const CliRun run =
        Finish(StartCli({}, {}, LimitAddressSpace), [](int fd) { Stream(fd, GetParam()); });
    const std::string& expected = GetParam().expected;
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.status, expected.find(kRefused) == std::string::npos ? 0 : 1) << run.err;
    EXPECT_LE(run.peakResidentKiB, kBudgetKiB);
}

constexpr std::uint64_t kLong = 300'000'000;

const LongLineCase kLongLineCases[] = {
    {"digits", "0.", '1', kLong, "\n0.5\n", "-1.22064035\n0\n"},
    {"leading_spaces", "", ' ', kLong, "0.975\n", "1.95996398\n"},
    {"trailing_spaces", "0.975", ' ', kLong, "\r\n0.5\n", "1.95996398\n0\n"},
    {"junk", "", 'x', kLong, "\n0.5\n", kRefused + "0\n"},
    {"nul_bytes", "", '\0', kLong, "\n0.5\n", kRefused + "0\n"},
    {"exponent_undoes_the_digits", "5", '0', kLong, "e-300000001\n", "0\n"},
    // An exponent beyond any saturation point, offset by as many leading zeros.
    {"exponent_beyond_a_billion", "0.", '0', 1'000'000'001, "1e+1000000001\n", "-1.28155157\n"},
};

INSTANTIATE_TEST_SUITE_P(Large, NormqCliLongLine, ::testing::ValuesIn(kLongLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One value from /proc/PID/FILE, on the line that starts with `key`.
long long ProcValue(pid_t pid, const char* file, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string word;
    while (in >> word && word != key) {
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    long long value = -1;
    in >> value;
    return value;
}

TEST(NormqCliEndless, DevZeroRunsOnInConstantMemory) {
    if (!Asked()) {
        GTEST_SKIP() << kNotAsked;
    }
    const Child child = StartCli({}, {}, [] {
        LimitAddressSpace();
        const int zero = open("/dev/zero", O_RDONLY);
        dup2(zero, STDIN_FILENO);
        close(zero);
    });
    constexpr long long kEnough = 2'000'000'000;
    bool running = true;
    // A guard against a hang, not a measure of time.
    for (int polls = 0; running && polls < 6000; ++polls) {
        usleep(100000);
        siginfo_t ended{};
        running =
            waitid(P_PID, static_cast<id_t>(child.pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            ended.si_pid == 0;
        if (running && ProcValue(child.pid, "io", "rchar:") >= kEnough) {
            break;
        }
    }
    EXPECT_TRUE(running) << "it ended before reading " << kEnough << " bytes";
    kill(child.pid, SIGKILL);
    const CliRun run = Finish(child, [](int) {});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_LE(run.peakResidentKiB, kBudgetKiB);
}

}  // namespace
}  // namespace normq::test
