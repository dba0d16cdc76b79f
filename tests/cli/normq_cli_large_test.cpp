// normq-cli on lines of hundreds of megabytes streamed through a pipe, and on /dev/zero, which
// never ends: each line gets the answer of its exact value, in a fixed memory budget. And a
// million lines in address spaces from the smallest that the program starts in upwards.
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
#include <vector>

#include "tests/cli/cli_process.h"

namespace normq::testing {
namespace {

// The budget that the README states for any input.
constexpr long kBudgetKiB = 64L * 1024;

// Far above the budget: memory that grows with a line ends in a failure, not in a machine that
// swaps.
void LimitAddressSpace() { SetSoftLimit(RLIMIT_AS, rlim_t{512} << 20); }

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

// Under AddressSanitizer (make sanitize) the program cannot run in a limited address space.
#ifdef __SANITIZE_ADDRESS__
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

constexpr rlim_t kKiB = 1024;
constexpr rlim_t kMiB = kKiB * kKiB;
// The stack of the second thread, as the stack limit sets it, where the hard limit allows.
constexpr rlim_t kThreadStack = 8 * kMiB;

// A million texts: a cycle of short ones of every kind, and every thousandth one of those whose
// conversion takes the most memory: thousands of digits, a tail below 1 of thousands of nines.
std::string MillionTexts() {
    // Tails beyond about 1e-6 take several times as long as the rest: one is enough.
    const std::vector<std::string> kShort = {"0.975", "0.5", "0.025", "0.123456789012",
                                             "1e-10", "0.6", "0.999", "abc",
                                             "",      "1.5", "0.25",  "0.4999999999999999"};
    std::string digits = "0.";
    for (int i = 0; i < 13000; ++i) {
        digits.push_back(static_cast<char>('0' + (i * 7 + i / 10) % 10));
    }
    const std::vector<std::string> kLong = {"0." + std::string(4945, '9') + "5",
                                            "0.5" + std::string(3000, '0') + "1", digits,
                                            "7.25E-4940"};
    std::string texts;
    for (std::size_t i = 0; i < 1'000'000; ++i) {
        texts += i % 1000 == 999 ? kLong[i / 1000 % kLong.size()] : kShort[i % kShort.size()];
        texts += '\n';
    }
    return texts;
}

ChildSetUp LimitAddressSpaceTo(rlim_t bytes) {
    return [bytes] {
        SetSoftLimit(RLIMIT_STACK, kThreadStack);
        SetSoftLimit(RLIMIT_AS, bytes);
    };
}

constexpr rlim_t kPage = 4 * kKiB;

// The smallest address space, to a page, in which a run of normq-cli has `property`; 0 if none up
// to a gigabyte does.
template <typename Property>
rlim_t SmallestAddressSpaceWhere(const Property& property) {
    rlim_t fails = 0;
    rlim_t works = 1024 * kMiB;
    if (!property(works)) {
        return 0;
    }
    while (works - fails > kPage) {
        const rlim_t middle = (fails + works) / 2 / kPage * kPage;
        (property(middle) ? works : fails) = middle;
    }
    return works;
}

// The smallest address space in which normq-cli answers one text. Below it the program cannot be
// loaded, or says that memory ran out.
rlim_t SmallestAddressSpaceThatAnswers() {
    return SmallestAddressSpaceWhere([](rlim_t bytes) {
        const CliRun run = RunCli({}, "0.975\n", {}, LimitAddressSpaceTo(bytes));
        return run.status == 0 && run.out == "1.95996398\n";
    });
}

bool AnsweredOrOutOfMemory(const CliRun& run) {
    return (run.status == 0 && run.out == "1.95996398\n" && run.err.empty()) ||
           (run.status == 2 && run.out.empty() && run.err == "normq-cli: out of memory\n");
}

// Every page from the smallest address space that the program starts in (below it the dynamic
// loader ends it with status 127) to past the smallest that answers: the answer or "out of memory"
// with status 2, never an abort, and standard input answered wherever the same text as an
// argument is. Once, the C++ library's exceptions ended in std::terminate low in this band, and
// standard input ran out higher in it.
TEST(NormqCliAddressSpace, EveryLimitWhereTheProgramStartsGivesTheAnswerOrOutOfMemory) {
    if (!Asked()) {
        GTEST_SKIP() << kNotAsked;
    }
    if (kSanitized) {
        GTEST_SKIP() << "AddressSanitizer's own mappings cannot live in a limited address space";
    }
    const rlim_t starts = SmallestAddressSpaceWhere([](rlim_t bytes) {
        return RunCli({"0.975"}, "", {}, LimitAddressSpaceTo(bytes)).status != 127;
    });
    const rlim_t answers = SmallestAddressSpaceThatAnswers();
    ASSERT_GT(starts, rlim_t{0});
    ASSERT_GE(answers, starts);
    for (rlim_t bytes = starts; bytes <= answers + 256 * kKiB; bytes += kPage) {
        SCOPED_TRACE(std::to_string(bytes / kKiB) + " KiB");
        const CliRun argument = RunCli({"0.975"}, "", {}, LimitAddressSpaceTo(bytes));
        const CliRun input = RunCli({}, "0.975\n", {}, LimitAddressSpaceTo(bytes));
        EXPECT_TRUE(AnsweredOrOutOfMemory(argument))
            << "argument: status " << argument.status << ", " << argument.err;
        EXPECT_TRUE(AnsweredOrOutOfMemory(input))
            << "standard input: status " << input.status << ", " << input.err;
        if (argument.status == 0) {
            EXPECT_EQ(input.status, 0) << "standard input not answered where an argument is";
        }
    }
}

TEST(NormqCliAddressSpace, AMillionLinesAreAnsweredInAnyAddressSpaceTheProgramStartsIn) {
    if (!Asked()) {
        GTEST_SKIP() << kNotAsked;
    }
    if (kSanitized) {
        GTEST_SKIP() << "AddressSanitizer's own mappings cannot live in a limited address space";
    }
    rlimit stack{};
    getrlimit(RLIMIT_STACK, &stack);
    if (stack.rlim_max != RLIM_INFINITY && stack.rlim_max < kThreadStack) {
        GTEST_SKIP() << "the hard stack limit is below the thread stack this test counts on";
    }
    const rlim_t smallest = SmallestAddressSpaceThatAnswers();
    ASSERT_GT(smallest, rlim_t{0});
    const std::string texts = MillionTexts();
    const CliRun unlimited = RunCli({}, texts);
    ASSERT_EQ(unlimited.status, 1);
    // Just above the smallest (the most that one text's conversion takes beyond the first answer
    // is under 200 KiB); where the old program ran out after ten thousand lines; where the second
    // thread's stack fits, with a guard page, but not the room that the two threads' work needs
    // beside it, and where both fit; and well above.
    const rlim_t kAbove[] = {256 * kKiB,
                             2 * kMiB,
                             kThreadStack + 8 * kKiB,
                             kThreadStack + kMiB + 8 * kKiB,
                             kThreadStack + kMiB + 512 * kKiB,
                             2 * kThreadStack + 2 * kMiB};
    for (const rlim_t above : kAbove) {
        SCOPED_TRACE(std::to_string(above / kKiB) + " KiB above the smallest, " +
                     std::to_string(smallest / kKiB) + " KiB");
        const CliRun run = RunCli({}, texts, {}, LimitAddressSpaceTo(smallest + above));
        EXPECT_TRUE(run.out == unlimited.out) << "the answers differ";
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 1);
    }
}

}  // namespace
}  // namespace normq::testing
