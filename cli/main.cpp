// normq-cli: the calculate command for each typed text from the arguments or standard input.
//
// Standard input is read in chunks of whatever has arrived. The lines that a chunk holds whole are
// shared between two threads and their lines written back in input order, so a file of a million
// texts keeps both cores busy while a person typing at a terminal still gets each answer at once.
// A line cut by the end of a chunk is fed to the conversion piece by piece, so that no line is
// ever held whole: memory stays within a fixed budget however long a line is.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "base/application_hooks.h"
#include "command/calc_command.h"
#include "platform/decimal_separator.h"
#include "platform/system_locale.h"
#include "platform/text_to_extended.h"
#include "version.h"

namespace {

constexpr int kAllAccepted = 0;
constexpr int kSomeRefused = 1;
constexpr int kUsageOrSystemError = 2;
constexpr int kBracketFailed = 3;

// Below this many lines a second thread costs more than it saves.
constexpr std::size_t kLinesWorthSharing = 256;
// The answers of a batch are held until it is written; a megabyte of empty lines is a million
// texts, so the batch, not the chunk, bounds that memory (about 2.5 MB of refusals).
constexpr std::size_t kBatchLines = 1 << 16;
constexpr std::size_t kReadSize = 1 << 20;

constexpr char kHelp[] =
    "Usage: normq-cli [TEXT...]\n"
    "       normq-cli < FILE\n"
    "\n"
    "Finds z with Phi(z) = p for the standard normal distribution, as the normq window does.\n"
    "Each TEXT, or with no TEXT each line of standard input, is one typed p (0 < p < 1).\n"
    "For each, one line is printed: z with 9 significant digits, exactly as the window shows it\n"
    "after \"z = \", or the message \"設定された値が不適切です\" when the text is not a number\n"
    "strictly between 0 and 1. A line's trailing carriage return is removed.\n"
    "A text is accepted in this form only: ASCII spaces, an optional sign, digits with at most\n"
    "one decimal separator, an optional exponent (e or E, an optional sign, digits, where no\n"
    "digits count as 0: 0.5e, 0.5e+ and 0.5e- are 0.5), ASCII spaces. The decimal separator is\n"
    "the locale's (LC_ALL, then LC_NUMERIC, then LANG).\n"
    "A line of any length is read in fixed memory and answered as soon as it has been read.\n"
    "When the reader of the output goes away, the program ends by SIGPIPE, as filters do.\n"
    "\n"
    "Options:\n"
    "  --help     show this text and exit\n"
    "  --version  show the name and version and exit\n"
    "  --         treat every later argument as a text, even one that starts with --\n"
    "\n"
    "Exit status:\n"
    "  0  every text was accepted\n"
    "  1  at least one text was refused\n"
    "  2  usage error (an unknown option), standard input could not be read, the output could\n"
    "     not be written, or memory ran out; the lines written until then stand, and a line\n"
    "     not read to its end is not answered\n"
    "  3  the solver's bracket check failed; its message went to standard error and the\n"
    "     program ended after that text\n"
    "\n"
    "Examples:\n"
    "  $ normq-cli 0.975 0.025 1e-10\n"
    "  1.95996398\n"
    "  -1.95996398\n"
    "  -6.3613409\n"
    "  $ normq-cli 0.5e 1.5; echo $?\n"
    "  0\n"
    "  設定された値が不適切です\n"
    "  1\n";

constexpr char kVersion[] = "normq-cli (normq) " NORMQ_VERSION "\n" NORMQ_COPYRIGHT
                            "\n"
                            "License MIT: <https://opensource.org/license/mit>\n"
                            "This is free software: you are free to change and redistribute it.\n"
                            "There is NO WARRANTY, to the extent permitted by law.\n";

void ReportOutOfMemory() { std::fputs("normq-cli: out of memory\n", stderr); }

// Waits until `fd` is ready for `events`: a parent may hand over a non-blocking descriptor.
bool Await(int fd, short events) {
    pollfd ready{fd, events, 0};
    while (poll(&ready, 1, -1) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

// Writes all of `bytes` to standard output; false, with errno set, when it cannot.
bool WriteOut(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (errno != EINTR &&
                   !((errno == EAGAIN || errno == EWOULDBLOCK) && Await(STDOUT_FILENO, POLLOUT))) {
            return false;
        }
    }
    return true;
}

// What one thread made of a run of texts: their lines in order, and whether the solver asked
// the program to end (after the text that asked, nothing more of the run was done) or memory ran
// out (`out` then holds the lines finished before).
// Aligned to a cache line of its own: the two threads' results sit side by side.
struct alignas(64) RunResult {
    std::string out;
    std::string messages;
    bool anyRefused = false;
    bool terminationRequested = false;
    bool outOfMemory = false;
};

// The hooks are plain functions; each thread points them at the run it is working on.
thread_local RunResult* t_run = nullptr;

void CollectMessage(std::string_view text) {
    t_run->messages.append(text);
    t_run->messages.push_back('\n');
}

void CollectTerminationRequest() { t_run->terminationRequested = true; }

// Answers texts 0 to count - 1, `calculate(i)` giving text i's outcome, into `run`. Nothing may
// escape a thread's function, so a failed allocation ends the run instead.
template <typename Calculate>
void Answer(std::size_t count, const Calculate& calculate, RunResult& run) noexcept {
    t_run = &run;
    std::size_t finished = 0;  // the length of run.out that holds whole lines
    try {
        for (std::size_t i = 0; i < count && !run.terminationRequested; ++i) {
            const normq::CalcOutcome outcome = calculate(i);
            run.out.append(normq::ShownText(outcome, ""));
            run.out.push_back('\n');
            finished = run.out.size();
            run.anyRefused = run.anyRefused || !outcome.accepted;
        }
    } catch (const std::bad_alloc&) {
        run.out.resize(finished);  // shrinking allocates nothing
        run.outOfMemory = true;
    }
    t_run = nullptr;
}

void RunTexts(const std::string_view* texts, std::size_t count, RunResult& run) noexcept {
    Answer(
        count, [&](std::size_t i) { return normq::Calculate(texts[i], normq::DecimalSeparator()); },
        run);
}

class Session {
public:
    // Answers the texts and writes their lines in order; false once the program must end.
    bool Run(const std::vector<std::string_view>& texts) {
        for (std::size_t begin = 0; begin < texts.size(); begin += kBatchLines) {
            if (!RunBatch(texts.data() + begin, std::min(kBatchLines, texts.size() - begin))) {
                return false;
            }
        }
        return true;
    }

    // The same for one text that was fed to `scanned`.
    bool Run(const normq::DecimalScanner& scanned) {
        RunResult run;
        Answer(
            1, [&](std::size_t) { return normq::Calculate(scanned, normq::DecimalSeparator()); },
            run);
        return Deliver(run);
    }

    void ReadFailed(int error) {
        std::fprintf(stderr, "normq-cli: cannot read standard input: %s\n", std::strerror(error));
        m_failed = true;
    }

    int Status() const {
        if (m_failed) {
            return kUsageOrSystemError;
        }
        if (m_terminationRequested) {
            return kBracketFailed;
        }
        return m_anyRefused ? kSomeRefused : kAllAccepted;
    }

private:
    bool RunBatch(const std::string_view* texts, std::size_t count) {
        RunResult first;
        RunResult second;
        if (count < kLinesWorthSharing) {
            RunTexts(texts, count, first);
        } else {
            const std::size_t middle = count / 2;
            std::thread helper;
            try {
                helper = std::thread(RunTexts, texts, middle, std::ref(first));
            } catch (const std::system_error&) {  // a process or memory limit: no second thread
            } catch (const std::bad_alloc&) {
            }
            if (!helper.joinable()) {
                RunTexts(texts, middle, first);
            }
            RunTexts(texts + middle, count - middle, second);
            if (helper.joinable()) {
                helper.join();
            }
        }
        return Deliver(first) && Deliver(second);
    }

    bool Deliver(const RunResult& run) {
        if (!WriteOut(run.out)) {
            std::fprintf(stderr, "normq-cli: cannot write the results: %s\n", std::strerror(errno));
            m_failed = true;
        }
        std::fputs(run.messages.c_str(), stderr);
        if (run.outOfMemory && !m_failed) {
            ReportOutOfMemory();
            m_failed = true;
        }
        m_anyRefused = m_anyRefused || run.anyRefused;
        m_terminationRequested = m_terminationRequested || run.terminationRequested;
        return !m_terminationRequested && !m_failed;
    }

    bool m_anyRefused = false;
    bool m_terminationRequested = false;
    bool m_failed = false;  // a read, write or allocation failed
};

// One line of standard input as a text: without its newline and a carriage return before it.
std::string_view LineText(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

// A line that is still arriving, fed to the conversion a piece at a time. A carriage return that
// ends a piece is held back until the next byte shows whether it ends the line, as LineText
// removes it.
class OpenLine {
public:
    bool IsOpen() const { return m_scanner.has_value(); }

    void Feed(std::string_view piece) {
        if (!m_scanner) {
            m_scanner.emplace(normq::DecimalSeparator());
        }
        if (piece.empty()) {
            return;
        }
        if (m_carriageReturnHeld) {
            m_scanner->Feed("\r");
        }
        m_carriageReturnHeld = piece.back() == '\r';
        if (m_carriageReturnHeld) {
            piece.remove_suffix(1);
        }
        m_scanner->Feed(piece);
    }

    // The line's text once it has ended, by a newline or by the end of input: a carriage return
    // still held back is not part of it.
    const normq::DecimalScanner& Text() const { return *m_scanner; }

    void Close() {
        m_scanner.reset();
        m_carriageReturnHeld = false;
    }

private:
    std::optional<normq::DecimalScanner> m_scanner;
    bool m_carriageReturnHeld = false;
};

// Runs each line of standard input as it arrives: whatever one read returns is run at once.
void RunStandardInput(Session& session) {
    std::vector<char> buffer(kReadSize);
    std::vector<std::string_view> texts;
    OpenLine open;
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR ||
                ((errno == EAGAIN || errno == EWOULDBLOCK) && Await(STDIN_FILENO, POLLIN))) {
                continue;
            }
            session.ReadFailed(errno);  // the line being read is left unanswered
            return;
        }
        if (n == 0) {
            break;
        }
        const std::string_view chunk(buffer.data(), static_cast<std::size_t>(n));
        std::size_t start = 0;
        if (open.IsOpen()) {
            const std::size_t newline = chunk.find('\n');
            if (newline == std::string_view::npos) {
                open.Feed(chunk);
                continue;
            }
            open.Feed(chunk.substr(0, newline));
            if (!session.Run(open.Text())) {
                return;
            }
            open.Close();
            start = newline + 1;
        }
        texts.clear();
        for (std::size_t newline; (newline = chunk.find('\n', start)) != std::string_view::npos;
             start = newline + 1) {
            texts.push_back(LineText(chunk.substr(start, newline - start)));
            if (texts.size() == kBatchLines) {
                if (!session.Run(texts)) {
                    return;
                }
                texts.clear();
            }
        }
        if (!session.Run(texts)) {
            return;
        }
        if (start < chunk.size()) {
            open.Feed(chunk.substr(start));
        }
    }
    if (open.IsOpen()) {  // a last line without a newline
        session.Run(open.Text());
    }
}

bool IsOption(std::string_view argument) {
    return argument.size() > 2 && argument.substr(0, 2) == "--" &&
           ((argument[2] >= 'a' && argument[2] <= 'z') ||
            (argument[2] >= 'A' && argument[2] <= 'Z'));
}

int RunProgram(int argc, char** argv) {
    std::vector<std::string_view> texts;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && argument == "--help") {
            std::fputs(kHelp, stdout);
            return kAllAccepted;
        } else if (!optionsEnded && argument == "--version") {
            std::fputs(kVersion, stdout);
            return kAllAccepted;
        } else if (!optionsEnded && IsOption(argument)) {
            std::fprintf(stderr, "normq-cli: unknown option %s (try --help)\n", argv[i]);
            return kUsageOrSystemError;
        } else {
            texts.push_back(argument);
        }
    }

    normq::ReadDecimalSeparatorFromLocale();
    normq::SetMessageHook(CollectMessage);
    normq::SetTerminationHook(CollectTerminationRequest);

    Session session;
    if (!texts.empty()) {
        session.Run(texts);
    } else {
        RunStandardInput(session);
    }
    return session.Status();
}

}  // namespace

int main(int argc, char** argv) {
    int status = kUsageOrSystemError;
    try {
        status = RunProgram(argc, argv);
    } catch (const std::bad_alloc&) {  // every line finished before was written at once
        ReportOutOfMemory();
    }
    // Text written through stdio (the help) is only written once flushed; the session's lines
    // went out directly and reported their own failure.
    if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && status != kUsageOrSystemError) {
        std::fprintf(stderr, "normq-cli: cannot write the results: %s\n", std::strerror(errno));
        status = kUsageOrSystemError;
    }
    return status;
}
