// normq-cli as a user runs it: arguments or standard input in, one line each out, and the exit
// status; the decimal separator from the locale variables in their order of precedence. And as a
// hostile parent runs it: lines cut between reads, input that fails or does not block, output
// that cannot be written or does not block, no second thread, an address space that stops
// growing, allocations that fail.
// Expected answers: tests/cli/make_cli_answers.py (mpmath).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "tests/cli/cli_process.h"
#include "tests/cli/display_width.h"
#include "tests/support/named_rows.h"
#include "tests/support/utf16_bytes.h"

namespace normq::testing {
namespace {

// Under AddressSanitizer (make sanitize) the program cannot run in a limited address space.
#ifdef __SANITIZE_ADDRESS__
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

void Send(const Child& child, const std::string& input) {
    if (!WriteAll(child.in, input)) {
        ADD_FAILURE() << "short write";
    }
}

// The next line of the child's output, as soon as it is written.
std::string ReadLine(const Child& child) {
    std::string line;
    char c;
    // A guard against a hang, not a measure of time.
    pollfd ready{child.out, POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&ready, 1, 30000) == 1 &&
           read(child.out, &c, 1) == 1) {
        line.push_back(c);
    }
    return line;
}

using namespace std::string_literals;

const std::string kRefused = "設定された値が不適切です\n";

TEST(NormqCli, ArgumentsAreTextsAndStatusSaysWhetherAllWereAccepted) {
    CliRun run = RunCli({"0.975", " 0.9 ", "0.5"}, "");
    EXPECT_EQ(run.out, "1.95996398\n1.28155157\n0\n");
    EXPECT_EQ(run.status, 0);

    run = RunCli({"0.025", "abc", "", "-0.3"}, "");
    EXPECT_EQ(run.out, "-1.95996398\n" + kRefused + kRefused + kRefused);
    EXPECT_EQ(run.status, 1);
}

TEST(NormqCli, StandardInputGivesOneTextPerLine) {
    // A carriage return before the newline is dropped; a last line without newline still counts.
    CliRun run = RunCli({}, "0.95\r\n1e-10\n\n0,975\n0.6");
    EXPECT_EQ(run.out, "1.64485363\n-6.3613409\n" + kRefused + kRefused + "0.253347103\n");
    EXPECT_EQ(run.status, 1);

    run = RunCli({}, "");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 0);
}

std::string Repeated(const std::string& line, int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) {
        lines += line;
    }
    return lines;
}

struct RefusalCase : testing::NamedRow {
    std::vector<std::string> arguments;
    std::string input;
    std::string expected;
};

class NormqCliRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(NormqCliRefusal, ARefusalAnywhereGivesStatusOneWhateverFollows) {
    const CliRun run = RunCli(GetParam().arguments, GetParam().input);
    EXPECT_EQ(run.out, GetParam().expected);
    EXPECT_EQ(run.status, 1);
}

// Accepted texts after the refusal: in the same batch, in the other thread's half of a shared
// batch, in a later batch (a batch holds 16,384 lines).
const RefusalCase kRefusalCases[] = {
    {{"argument"}, {"abc", "0.5"}, "", kRefused + "0\n"},
    {{"line"}, {}, "abc\n0.5\n", kRefused + "0\n"},
    {{"first_half"}, {}, "x\n" + Repeated("0.5\n", 299), kRefused + Repeated("0\n", 299)},
    {{"earlier_batch"}, {}, "x\n" + Repeated("0.5\n", 20000), kRefused + Repeated("0\n", 20000)},
};

INSTANTIATE_TEST_SUITE_P(ThenAccepted, NormqCliRefusal, ::testing::ValuesIn(kRefusalCases),
                         testing::RowName());

TEST(NormqCli, AnswersEachLineWhileInputIsStillOpen) {
    // As at a terminal: each answer must come before the next line is typed.
    const Child child = StartCli({});
    for (const auto& [typed, answer] :
         {std::pair{"0.975\n", "1.95996398\n"}, {"x\n", "設定された値が不適切です\n"}}) {
        Send(child, typed);
        EXPECT_EQ(ReadLine(child), answer);
    }
    close(child.in);
    close(child.out);
    close(child.err);
    EXPECT_EQ(Wait(child), 1);
}

TEST(NormqCli, OptionsAndTextsThatLookLikeOptions) {
    CliRun run = RunCli({"--help"}, "");
    EXPECT_NE(run.out.find("Usage: normq-cli"), std::string::npos);
    EXPECT_EQ(run.status, 0);

    run = RunCli({"--bogus"}, "");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 2);

    // A negative number is a text, and "--" lets any later argument be one.
    run = RunCli({"-0.3", "--", "--help"}, "");
    EXPECT_EQ(run.out, kRefused + kRefused);
    EXPECT_EQ(run.status, 1);

    // Only the first "--" ends the options; a second one is a text.
    run = RunCli({"--", "--", "0.975"}, "");
    EXPECT_EQ(run.out, kRefused + "1.95996398\n");
    EXPECT_EQ(run.status, 1);
}

// An 80-column terminal breaks no line of the help: each fits in 79 columns, the one that the
// cursor takes after the last character left free.
TEST(NormqCli, HelpFitsIn79Columns) {
    const CliRun run = RunCli({"-h"}, "");
    ASSERT_EQ(run.status, 0);
    std::size_t lines = 0;
    for (std::size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos;
         start = end + 1, ++lines) {
        const std::string_view line(run.out.data() + start, end - start);
        EXPECT_LE(DisplayWidth(line), 79u) << line;
    }
    EXPECT_GT(lines, 40u);
    EXPECT_EQ(run.out.back(), '\n');
}

struct ArgumentCase : testing::NamedRow {
    std::vector<std::string> arguments;
    std::string out;  // "help": the help's first line
    std::string err;
    int status;
};

class NormqCliShortOptions : public ::testing::TestWithParam<ArgumentCase> {};

// - and a letter is an option, as users of other programs expect; - and a digit or a point is a
// number with its sign. /? asks for help on Windows only: here it is a text like any other.
TEST_P(NormqCliShortOptions, AskForHelpOrGetAUsageHintWhileNumbersStayTexts) {
    const ArgumentCase& row = GetParam();
    const CliRun run = RunCli(row.arguments, "0.5\n");
    EXPECT_EQ(row.out == "help" ? run.out.substr(0, run.out.find('\n') + 1) : run.out,
              row.out == "help" ? "Usage: normq-cli [TEXT...]\n" : row.out);
    EXPECT_EQ(run.err, row.err);
    EXPECT_EQ(run.status, row.status);
}

const ArgumentCase kShortOptionCases[] = {
    {{"h_is_the_help"}, {"-h"}, "help", "", 0},
    {{"h_after_a_text"}, {"0.5", "-h"}, "help", "", 0},
    {{"unknown_letter"}, {"0.5", "-x"}, "", "normq-cli: unknown option -x (try --help)\n", 2},
    {{"unknown_word"}, {"-nan"}, "", "normq-cli: unknown option -nan (try --help)\n", 2},
    {{"dash_alone"},
     {"-"},
     "",
     "normq-cli: - is no text: with no TEXT, standard input is read (try --help)\n",
     2},
    {{"negative_number"}, {"-0.5"}, kRefused, "", 1},
    {{"negative_point_number"}, {"-.5", "-5e-1"}, kRefused + kRefused, "", 1},
    {{"double_dash_digit"}, {"--5"}, kRefused, "", 1},
    {{"slash_question_mark"}, {"/?"}, kRefused, "", 1},
    {{"after_double_dash"}, {"--", "-h", "-x", "-"}, kRefused + kRefused + kRefused, "", 1},
};

INSTANTIATE_TEST_SUITE_P(Arguments, NormqCliShortOptions, ::testing::ValuesIn(kShortOptionCases),
                         testing::RowName());

// Waits until the child has read all that was written to `fd`, so that what is written next
// arrives in a read of its own.
void AwaitDrained(int fd) {
    int unread = 0;
    // A guard against a hang, not a measure of time.
    for (int waited = 0; ioctl(fd, FIONREAD, &unread) == 0 && unread > 0 && waited < 30000;
         ++waited) {
        usleep(1000);
    }
}

// Run in the child: `path` opened with `flags` in place of standard stream `fd`.
void Redirect(int fd, const char* path, int flags) {
    const int opened = open(path, flags);
    dup2(opened, fd);
    close(opened);
}

struct PiecesCase : testing::NamedRow {
    std::vector<std::string> pieces;  // each arrives in a read of its own
    std::string expected;
};

class NormqCliPieces : public ::testing::TestWithParam<PiecesCase> {};

TEST_P(NormqCliPieces, ALineCutBetweenReadsGetsTheAnswerOfTheWholeLine) {
    const CliRun run = Finish(StartCli({}), [](int fd) {
        for (const std::string& piece : GetParam().pieces) {
            WriteAll(fd, piece);
            AwaitDrained(fd);
        }
    });
    const std::string& expected = GetParam().expected;
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.status, expected.find(kRefused) == std::string::npos ? 0 : 1);
}

// A line ends at LF, CR LF or CR alone, whichever reads bring them: a CR LF cut between reads is
// one line end.
const PiecesCase kPiecesCases[] = {
    {{"among_digits"}, {"0.9", "75\n"}, "1.95996398\n"},
    {{"at_the_separator"}, {"0", ".975\n"}, "1.95996398\n"},
    {{"before_the_newline"}, {"0.975", "\n"}, "1.95996398\n"},
    {{"over_many_reads"}, {"0.", "9", "7", "5\n0.0", "25\n0.5"}, "1.95996398\n-1.95996398\n0\n"},
    {{"between_whole_lines"}, {"0.95\n0.9", "75\n0.5\n"}, "1.64485363\n1.95996398\n0\n"},
    {{"carriage_return_then_newline"}, {"0.975\r", "\n"}, "1.95996398\n"},
    // The carriage return at the end of a read ends its line, and the newline that begins the next
    // read is no line of its own, also when the next line is still open at the end of that read.
    {{"carriage_return_then_newline_and_an_open_line"},
     {"0.975\r", "\n0.9", "75\n"},
     "1.95996398\n1.95996398\n"},
    {{"carriage_return_alone"}, {"0.975", "\r", "\n"}, "1.95996398\n"},
    {{"carriage_return_inside"}, {"0.9\r", "75\n"}, "1.28155157\n" + kRefused},
    {{"two_carriage_returns"}, {"0.975\r", "\r\n"}, "1.95996398\n" + kRefused},
    // After a CR LF cut between reads, a newline that begins a later read is a line end again.
    {{"carriage_return_newline_then_an_empty_line"},
     {"0.5\r", "\n", "\n0.5\n"},
     "0\n" + kRefused + "0\n"},
    {{"carriage_return_at_end_of_input"}, {"0.", "5\r"}, "0\n"},
    {{"lone_carriage_return_at_end"}, {"0.5\n", "\r"}, "0\n" + kRefused},
    // A byte-order mark cut between reads is still one; a UTF-16 unit or pair cut between reads
    // is read whole.
    {{"utf8_mark_cut"},
     {"\xEF", "\xBB",
      "\xBF"
      "0.975\n"},
     "1.95996398\n"},
    {{"utf16_mark_cut"},
     {"\xFF",
      "\xFE"
      "0\0.\0"
      "5\0\n\0"s},
     "0\n"},
    {{"utf16_units_cut"},
     {Utf16(u"0.9", false) + "7",
      "\0"
      "5\0\r"s,
      "\0\n\0.\0"
      "5\0"s},
     "1.95996398\n0\n"},
    {{"utf16_pair_cut"}, {Utf16(u"0.5\xD83D", true), "\xDE\0\0\n"s}, kRefused},
};

INSTANTIATE_TEST_SUITE_P(Cut, NormqCliPieces, ::testing::ValuesIn(kPiecesCases),
                         testing::RowName());

struct FormCase : testing::NamedRow {
    std::string input;
    std::string expected;
};

class NormqCliForms : public ::testing::TestWithParam<FormCase> {};

// As Windows tools write text files: with a byte-order mark, in UTF-16, with CR line ends. One
// answer a line, whatever the form, and output in UTF-8.
TEST_P(NormqCliForms, EachLineGetsTheAnswerOfTheSameTextInUtf8) {
    const CliRun run = RunCli({}, GetParam().input);
    const std::string& expected = GetParam().expected;
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, expected.find(kRefused) == std::string::npos ? 0 : 1);
}

const std::string kTwoAnswers = "1.95996398\n-1.95996398\n";
const FormCase kFormCases[] = {
    {{"utf8_mark"},
     "\xEF\xBB\xBF"
     "0.975\r\n0.025\r\n",
     kTwoAnswers},
    {{"utf8_mark_alone"}, "\xEF\xBB\xBF", ""},
    // Only at the start is it a mark; elsewhere it is a character like any other.
    {{"utf8_mark_later"},
     "0.975\n\xEF\xBB\xBF"
     "0.025\n",
     "1.95996398\n" + kRefused},
    {{"utf8_mark_twice"},
     "\xEF\xBB\xBF\xEF\xBB\xBF"
     "0.975\n",
     kRefused},
    {{"part_of_a_mark"},
     "\xEF\xBB"
     "0.975\n",
     kRefused},
    {{"utf16le_crlf"}, Utf16(u"0.975\r\n0.025\r\n", false), kTwoAnswers},
    {{"utf16be_crlf"}, Utf16(u"0.975\r\n0.025\r\n", true), kTwoAnswers},
    {{"utf16le_lf_no_last_line_end"}, Utf16(u"0.975\n0.025", false), kTwoAnswers},
    {{"utf16be_cr"}, Utf16(u"0.975\r0.025\r", true), kTwoAnswers},
    {{"utf16le_mark_alone"}, Utf16(u"", false), ""},
    {{"utf16le_japanese_refused_as_in_utf8"},
     Utf16(u"\u8A2D\u5B9A\n0.5\n", false),
     kRefused + "0\n"},
    {{"utf16le_pair"}, Utf16(u"0.5\U0001F600\n0.5\n", false), kRefused + "0\n"},
    // Malformed UTF-16 costs its own line only.
    {{"utf16le_lone_first_surrogate"},
     Utf16(u"0.975\n0.5\xD800\n0.025\n", false),
     "1.95996398\n" + kRefused + "-1.95996398\n"},
    {{"utf16be_lone_second_surrogate"},
     Utf16(u"0.975\r\n\xDC00"
           u"0.5\r\n0.025\r\n",
           true),
     "1.95996398\n" + kRefused + "-1.95996398\n"},
    {{"utf16le_first_surrogate_at_the_end"},
     Utf16(u"0.975\n0.5\xD800", false),
     "1.95996398\n" + kRefused},
    {{"utf16le_odd_byte_at_the_end"}, Utf16(u"0.975\n0.5", false) + "5", "1.95996398\n" + kRefused},
    {{"utf16be_odd_byte_after_the_last_line"},
     Utf16(u"0.975\n", true) + "\n",
     "1.95996398\n" + kRefused},
    {{"cr_alone"}, "0.975\r0.025\r", kTwoAnswers},
    {{"cr_crlf_lf_mixed"}, "0.975\r0.025\r\n0.5\n0.5", kTwoAnswers + "0\n0\n"},
    {{"cr_then_crlf_is_an_empty_line"},
     "0.975\r\r\n0.025\n",
     "1.95996398\n" + kRefused + "-1.95996398\n"},
};

INSTANTIATE_TEST_SUITE_P(FromWindowsTools, NormqCliForms, ::testing::ValuesIn(kFormCases),
                         testing::RowName());

// UTF-16 streams as UTF-8 does: a line of millions of digits, cut wherever the reads cut it, gets
// the answer of the same line in UTF-8, in the memory of a short one.
TEST(NormqCli, ALongUtf16LineIsDecodedAsItArrives) {
    constexpr int kBlocks = 16;
    const std::string digits(1 << 20, '3');
    const CliRun utf8 = Finish(StartCli({}), [&](int fd) {
        WriteAll(fd, "0.");
        for (int i = 0; i < kBlocks; ++i) {
            WriteAll(fd, digits);
        }
        WriteAll(fd, "\r\n0.5\r\n");
    });
    std::string block;
    for (const char digit : digits) {
        block += {digit, '\0'};
    }
    const CliRun utf16 = Finish(StartCli({}), [&](int fd) {
        WriteAll(fd, Utf16(u"0.", false));
        for (int i = 0; i < kBlocks; ++i) {
            WriteAll(fd, block);
        }
        WriteAll(fd,
                 "\r\0\n\0"
                 "0\0.\0"
                 "5\0\r\0\n\0"s);
    });
    EXPECT_EQ(utf8.out, "-0.430727299\n0\n");  // mpmath: sqrt(2) * erfinv(2 / 3 - 1)
    EXPECT_EQ(utf16.out, utf8.out);
    EXPECT_EQ(utf16.status, 0) << utf16.err;
    // The line is 32 MiB as UTF-16; what is held stays at what a short line needs. (Not under
    // AddressSanitizer, whose shadow memory and quarantine count as the program's.)
    if (!kSanitized) {
        EXPECT_LT(utf16.peakResidentKiB, 16L * 1024);
    }
}

TEST(NormqCli, ReadErrorIsReportedAndTheUnfinishedLineLeftUnanswered) {
    CliRun run = RunCli({}, "", {}, [] { Redirect(STDIN_FILENO, ".", O_RDONLY); });
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("cannot read standard input: Is a directory"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.status, 2);

    // Closing a socket with data it never read resets the connection: after the data sent, the
    // child's next read fails.
    int sockets[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets), 0);
    ASSERT_TRUE(WriteAll(sockets[0], "x"));
    const Child child = StartCli({}, {}, [&] { dup2(sockets[0], STDIN_FILENO); });
    close(sockets[0]);
    run = Finish(child, [&](int) {
        WriteAll(sockets[1], "0.975\n0.9");
        close(sockets[1]);
    });
    EXPECT_EQ(run.out, "1.95996398\n");
    EXPECT_NE(run.err.find("cannot read standard input: Connection reset by peer"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.status, 2);
}

TEST(NormqCli, NonBlockingInputIsWaitedFor) {
    const Child child = StartCli(
        {}, {}, [] { fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK); });
    const CliRun run = Finish(child, [](int fd) {
        WriteAll(fd, "0.975\n0.9");
        AwaitDrained(fd);
        // Time for the child's next read to find nothing; the answers do not depend on it.
        usleep(100000);
        WriteAll(fd, "5\n0.5\n");
    });
    EXPECT_EQ(run.out, "1.95996398\n1.64485363\n0\n");
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST(NormqCli, OutputThatCannotBeWrittenGivesStatusTwo) {
    const std::pair<std::vector<std::string>, std::string> kRuns[] = {
        {{"--help"}, ""}, {{"0.5"}, ""}, {{}, "0.5\n"}};
    for (const auto& [arguments, input] : kRuns) {
        SCOPED_TRACE(arguments.empty() ? "standard input" : arguments.front());
        const CliRun run =
            RunCli(arguments, input, {}, [] { Redirect(STDOUT_FILENO, "/dev/full", O_WRONLY); });
        EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
        EXPECT_EQ(run.status, 2);
    }
}

TEST(NormqCli, NonBlockingOutputIsWaitedFor) {
    // More than a pipe holds, so that writes find it full while the reader is late.
    const std::vector<std::string> texts(20000, "0.975");
    const Child child = StartCli(texts, {}, [] {
        fcntl(STDOUT_FILENO, F_SETFL, fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK);
    });
    usleep(500000);
    const CliRun run = Finish(child, [](int) {});
    EXPECT_EQ(run.out, Repeated("1.95996398\n", 20000));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// Thread stacks are as large as the stack limit: above the address-space limit, no second
// thread can be started, whoever runs the test (a limit on processes does not bind root).
constexpr rlim_t kAddressSpace = rlim_t{256} << 20;
constexpr rlim_t kThreadStack = rlim_t{512} << 20;

// A number from /proc/PID/status, such as "VmSize:" (KiB) or "Threads:".
long StatusField(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long value = 0;
    while (status >> key && key != field) {
        status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    status >> value;
    return value;
}

// Runs normq-cli on `lines` from standard input, and counts its threads once it has answered
// them and while its input is still open: a thread started for a batch lives until the end.
CliRun RunCountingThreads(const std::vector<std::string>& lines, const ChildSetUp& setUp,
                          long& threads) {
    const Child child = StartCli({}, {}, setUp);
    std::string input;
    for (const std::string& line : lines) {
        input += line + "\n";
    }
    Send(child, input);  // under the size that a pipe passes in one piece: one read, one batch
    std::string answers;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        answers += ReadLine(child);
    }
    threads = StatusField(child.pid, "Threads:");
    CliRun run = Finish(child, [](int) {});
    run.out.insert(0, answers);
    return run;
}

void LeaveNoRoomForAThread() {
    SetSoftLimit(RLIMIT_STACK, kThreadStack);
    SetSoftLimit(RLIMIT_AS, kAddressSpace);
}

TEST(NormqCli, WithoutASecondThreadTheAnswersAreTheSame) {
    if (kSanitized) {
        GTEST_SKIP() << "AddressSanitizer's own mappings cannot live in a limited address space";
    }
    rlimit stack{};
    getrlimit(RLIMIT_STACK, &stack);
    if (stack.rlim_max != RLIM_INFINITY && stack.rlim_max < kThreadStack) {
        GTEST_SKIP() << "the hard stack limit leaves no way to make thread stacks too large";
    }
    // Enough texts in one read, or as arguments, to be shared between two threads.
    std::vector<std::string> texts;
    for (int i = 1; i <= 300; ++i) {
        texts.push_back("0." + std::to_string(1000 + i).substr(1));
    }
    long sharedThreads = 0;
    long aloneThreads = 0;
    const CliRun shared = RunCountingThreads(texts, {}, sharedThreads);
    const CliRun alone = RunCountingThreads(texts, LeaveNoRoomForAThread, aloneThreads);
    EXPECT_EQ(std::count(shared.out.begin(), shared.out.end(), '\n'), 300);
    EXPECT_EQ(shared.status, 0);
    EXPECT_EQ(sharedThreads, 2) << "the ordinary run shares a batch with a second thread";
    EXPECT_EQ(alone.out, shared.out);
    EXPECT_EQ(alone.status, 0) << alone.err;
    EXPECT_EQ(aloneThreads, 1);

    const CliRun sharedArguments = RunCli(texts, "");
    const CliRun aloneArguments = RunCli(texts, "", {}, LeaveNoRoomForAThread);
    EXPECT_EQ(sharedArguments.out, shared.out);
    EXPECT_EQ(sharedArguments.status, 0);
    EXPECT_EQ(aloneArguments.out, shared.out);
    EXPECT_EQ(aloneArguments.status, 0) << aloneArguments.err;
}

TEST(NormqCli, OnceEachKindOfLineIsAnsweredAnAddressSpaceThatStopsGrowingIsEnough) {
    if (kSanitized) {
        GTEST_SKIP() << "AddressSanitizer's own mappings cannot live in a limited address space";
    }
    // An accepted text, one with more digits than a string holds without allocating, a refusal.
    const std::string kinds = "0.5\n0." + std::string(40, '7') + "\nx\n";
    const Child child = StartCli({});
    Send(child, kinds);
    std::string answers;
    for (int i = 0; i < 3; ++i) {
        answers += ReadLine(child);
    }
    ASSERT_EQ(answers.substr(0, 2), "0\n");
    ASSERT_EQ(answers.substr(answers.size() - kRefused.size()), kRefused);
    // From here on the child can map nothing more, not even a second thread's stack. The lines
    // that follow fill batch after batch, which take no more memory than the first lines did.
    rlimit space{};
    ASSERT_EQ(prlimit(child.pid, RLIMIT_AS, nullptr, &space), 0);
    space.rlim_cur = static_cast<rlim_t>(StatusField(child.pid, "VmSize:")) << 10;
    ASSERT_EQ(prlimit(child.pid, RLIMIT_AS, &space, nullptr), 0);
    constexpr int kRepeats = 40000;
    const CliRun run = Finish(child, [&](int fd) { WriteAll(fd, Repeated(kinds, kRepeats)); });
    EXPECT_EQ(run.out, Repeated(answers, kRepeats));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 1);
}

struct OutOfMemoryCase : testing::NamedRow {
    int signal;                       // SIGUSR1: every allocation fails; SIGUSR2: only the next
    std::vector<std::string> pieces;  // each arrives in a read of its own
};

class NormqCliOutOfMemory : public ::testing::TestWithParam<OutOfMemoryCase> {};

TEST_P(NormqCliOutOfMemory, KeepsTheLinesAlreadyWrittenAndGivesStatusTwo) {
    if (kSanitized) {
        GTEST_SKIP() << "AddressSanitizer's allocator cannot be replaced by a preloaded one";
    }
    const Child child = StartCli({}, {AllocationFailingOnSignal()});
    Send(child, "0.5\n");
    ASSERT_EQ(ReadLine(child), "0\n");
    kill(child.pid, GetParam().signal);
    const CliRun run = Finish(child, [](int fd) {
        const std::vector<std::string>& pieces = GetParam().pieces;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            WriteAll(fd, pieces[i]);
            if (i + 1 < pieces.size()) {  // the last may never be read
                AwaitDrained(fd);
            }
        }
    });
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "normq-cli: out of memory\n");
    EXPECT_EQ(run.status, 2);
}

// A text of more digits than a string holds without allocating: as a whole line, or cut between
// reads and so fed to the conversion as it arrives. Nothing after it is answered. A single failed
// allocation is no refusal of the text either: the text was never read whole.
const std::string kManyDigits = "0." + std::string(100, '3');
const OutOfMemoryCase kOutOfMemoryCases[] = {
    {{"whole_line"}, SIGUSR1, {kManyDigits + "\n0.5\n"}},
    {{"line_cut_between_reads"}, SIGUSR1, {kManyDigits, "\n0.5\n"}},
    {{"one_failure_in_a_whole_line"}, SIGUSR2, {kManyDigits + "\n0.5\n"}},
    {{"one_failure_in_a_line_cut_between_reads"}, SIGUSR2, {kManyDigits, "\n0.5\n"}},
};

INSTANTIATE_TEST_SUITE_P(InAConversion, NormqCliOutOfMemory, ::testing::ValuesIn(kOutOfMemoryCases),
                         testing::RowName());

// GNU style: the name and the project's version on the first line.
TEST(NormqCli, VersionComesFromTheProject) {
    const CliRun run = RunCli({"--version"}, "");
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "normq-cli (normq) " NORMQ_VERSION);
    EXPECT_EQ(run.status, 0);
}

TEST(NormqCli, OnlyALetterAfterTheDashesMakesAnOption) {
    // The edges of both letter ranges are options; the characters just beyond them, digits and a
    // number are texts, refused one by one.
    for (const char* option : {"--a", "--z", "--x", "--A", "--Z"}) {
        const CliRun run = RunCli({option}, "");
        EXPECT_EQ(run.out, "") << option;
        EXPECT_EQ(run.status, 2) << option;
    }
    for (const char* text : {"--5", "--0.5", "--{", "--`", "--@", "--["}) {
        const CliRun run = RunCli({text}, "");
        EXPECT_EQ(run.out, kRefused) << text;
        EXPECT_EQ(run.status, 1) << text;
    }
}

struct LocaleCase : testing::NamedRow {
    std::vector<std::string> environment;
    const char* expected;  // for the texts "0,975", "0.975" and "0٫975"
};

class NormqCliLocale : public ::testing::TestWithParam<LocaleCase> {};

// "٫" (U+066B) is the Arabic decimal separator, which goes with Arabic-Indic digits only: it is
// never the separator of normq's Latin digits.
TEST_P(NormqCliLocale, TakesTheSeparatorFromTheFirstLocaleVariableSet) {
    const CliRun run = RunCli({"0,975", "0.975", "0٫975"}, "", GetParam().environment);
    EXPECT_EQ(run.out, GetParam().expected);
}

const std::string kCommaLocale = "1,95996398\n" + kRefused + kRefused;
const std::string kPointLocale = kRefused + "1.95996398\n" + kRefused;

// None of these locales need be generated on this system: the separator comes from ICU's data,
// the one that each locale pairs with Latin digits.
const LocaleCase kLocaleCases[] = {
    {{"none_set"}, {}, kPointLocale.c_str()},
    {{"lang"}, {"LANG=de_DE.UTF-8"}, kCommaLocale.c_str()},
    {{"japanese"}, {"LANG=ja_JP.UTF-8"}, kPointLocale.c_str()},
    {{"lc_numeric_over_lang"}, {"LANG=C", "LC_NUMERIC=fr_FR.UTF-8"}, kCommaLocale.c_str()},
    {{"lc_all_over_lc_numeric"},
     {"LC_ALL=C.UTF-8", "LC_NUMERIC=de_DE.UTF-8"},
     kPointLocale.c_str()},
    {{"lc_all_comma"}, {"LC_ALL=de_DE.UTF-8", "LANG=en_US.UTF-8"}, kCommaLocale.c_str()},
    // Arabic-Indic digits by default; with Latin digits "." or ",".
    {{"arabic_egypt"}, {"LC_ALL=ar_EG.UTF-8"}, kPointLocale.c_str()},
    {{"persian"}, {"LANG=fa_IR.UTF-8"}, kPointLocale.c_str()},
    {{"pashto"}, {"LC_ALL=ps_AF.UTF-8"}, kCommaLocale.c_str()},
    // A locale that ICU does not know gives ".", not the separator of the locale in the variables
    // that ICU itself would fall back on.
    {{"unknown_locale"},
     {"LC_NUMERIC=xx_YY.UTF-8", "LC_MESSAGES=de_DE.UTF-8", "LANG=de_DE.UTF-8"},
     kPointLocale.c_str()},
};

INSTANTIATE_TEST_SUITE_P(Separator, NormqCliLocale, ::testing::ValuesIn(kLocaleCases),
                         testing::RowName());

}  // namespace
}  // namespace normq::testing
