// normq-cli: the calculate command for each typed text from the arguments or standard input.
//
// Standard input is read in chunks of whatever has arrived; a large chunk's lines are shared
// between two threads and their lines written back in input order, so a file of a million texts
// keeps both cores busy while a person typing at a terminal still gets each answer at once.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/application_hooks.h"
#include "platform/decimal_separator.h"
#include "ui/calc_command.h"
#include "version.h"

namespace {

constexpr int kAllAccepted = 0;
constexpr int kSomeRefused = 1;
constexpr int kUsageOrOutputError = 2;
constexpr int kBracketFailed = 3;

// Below this many lines a second thread costs more than it saves.
constexpr std::size_t kLinesWorthSharing = 256;
constexpr std::size_t kReadSize = 1 << 20;

constexpr char kHelp[] =
    "Usage: normq-cli [TEXT...]\n"
    "       normq-cli < FILE\n"
    "\n"
    "Finds z with Phi(z) = p for the standard normal distribution, as the normq window does.\n"
    "Each TEXT, or with no TEXT each line of standard input, is one typed p (0 < p < 1).\n"
    "For each, one line is printed: z with 9 significant digits, exactly as the window shows it\n"
    "after \"z = \", or the message \"設定された値が不適切です\" when the text is not a number\n"
    "strictly between 0 and 1. A line's trailing carriage return is removed. The decimal\n"
    "separator is the locale's (LC_ALL, then LC_NUMERIC, then LANG).\n"
    "\n"
    "Options:\n"
    "  --help     show this text and exit\n"
    "  --version  show the name and version and exit\n"
    "  --         treat every later argument as a text, even one that starts with --\n"
    "\n"
    "Exit status:\n"
    "  0  every text was accepted\n"
    "  1  at least one text was refused\n"
    "  2  usage error (an unknown option), or the output could not be written\n"
    "  3  the solver's bracket check failed; its message went to standard error and the\n"
    "     program ended after that text\n";

constexpr char kVersion[] = "normq-cli (normq) " NORMQ_VERSION "\n" NORMQ_COPYRIGHT
                            "\n"
                            "License MIT: <https://opensource.org/license/mit>\n"
                            "This is free software: you are free to change and redistribute it.\n"
                            "There is NO WARRANTY, to the extent permitted by law.\n";

// What one thread made of a run of texts: their lines in order, and whether the solver asked
// the program to end (after the text that asked, nothing more of the run was done).
// Aligned to a cache line of its own: the two threads' results sit side by side.
struct alignas(64) RunResult {
    std::string out;
    std::string messages;
    bool anyRefused = false;
    bool terminationRequested = false;
};

// The hooks are plain functions; each thread points them at the run it is working on.
thread_local RunResult* t_run = nullptr;

void CollectMessage(std::string_view text) {
    t_run->messages.append(text);
    t_run->messages.push_back('\n');
}

void CollectTerminationRequest() { t_run->terminationRequested = true; }

void RunTexts(const std::vector<std::string_view>& texts, std::size_t begin, std::size_t end,
              RunResult& run) {
    t_run = &run;
    bool anyRefused = false;
    for (std::size_t i = begin; i < end && !run.terminationRequested; ++i) {
        const normq::CalcOutcome outcome = normq::Calculate(texts[i], normq::DecimalSeparator());
        run.out.append(outcome.accepted ? std::string_view(outcome.value)
                                        : std::string_view(normq::kInvalidInputMessage));
        run.out.push_back('\n');
        anyRefused = anyRefused || !outcome.accepted;
    }
    run.anyRefused = anyRefused;
    t_run = nullptr;
}

class Session {
public:
    // Runs the texts, writes their lines; false once the program must end.
    bool Run(const std::vector<std::string_view>& texts) {
        RunResult first;
        RunResult second;
        if (texts.size() < kLinesWorthSharing) {
            RunTexts(texts, 0, texts.size(), first);
        } else {
            const std::size_t middle = texts.size() / 2;
            std::thread helper(RunTexts, std::cref(texts), 0, middle, std::ref(first));
            RunTexts(texts, middle, texts.size(), second);
            helper.join();
        }
        return Deliver(first) && Deliver(second);
    }

    int Status() const {
        if (m_outputFailed) {
            return kUsageOrOutputError;
        }
        if (m_terminationRequested) {
            return kBracketFailed;
        }
        return m_anyRefused ? kSomeRefused : kAllAccepted;
    }

private:
    bool Deliver(const RunResult& run) {
        if (std::fwrite(run.out.data(), 1, run.out.size(), stdout) != run.out.size() ||
            std::fflush(stdout) != 0) {
            std::fputs("normq-cli: cannot write the results\n", stderr);
            m_outputFailed = true;
        }
        std::fputs(run.messages.c_str(), stderr);
        m_anyRefused = m_anyRefused || run.anyRefused;
        m_terminationRequested = m_terminationRequested || run.terminationRequested;
        return !m_terminationRequested && !m_outputFailed;
    }

    bool m_anyRefused = false;
    bool m_terminationRequested = false;
    bool m_outputFailed = false;
};

// One line of standard input as a text: without its newline and a carriage return before it.
std::string_view LineText(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

// Runs each line of standard input as it arrives: whatever one read returns is run at once.
void RunStandardInput(Session& session) {
    std::string pending;
    std::vector<char> buffer(kReadSize);
    std::vector<std::string_view> texts;
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        pending.append(buffer.data(), static_cast<std::size_t>(n));
        texts.clear();
        std::size_t start = 0;
        for (std::size_t newline; (newline = pending.find('\n', start)) != std::string::npos;
             start = newline + 1) {
            texts.push_back(LineText(std::string_view(pending).substr(start, newline - start)));
        }
        if (!session.Run(texts)) {
            return;
        }
        pending.erase(0, start);
    }
    if (!pending.empty()) {  // a last line without a newline
        session.Run({LineText(pending)});
    }
}

bool IsOption(std::string_view argument) {
    return argument.size() > 2 && argument.substr(0, 2) == "--" &&
           ((argument[2] >= 'a' && argument[2] <= 'z') ||
            (argument[2] >= 'A' && argument[2] <= 'Z'));
}

}  // namespace

int main(int argc, char** argv) {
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
            return kUsageOrOutputError;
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
