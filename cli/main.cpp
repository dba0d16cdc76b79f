// normq-cli: the calculate command for each typed text from the arguments or standard input.
#include <sys/types.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "numeric/solvers.h"
#include "platform/application_hooks.h"
#include "platform/decimal_separator.h"
#include "ui/calc_command.h"

namespace {

constexpr int kAllAccepted = 0;
constexpr int kSomeRefused = 1;
constexpr int kUsageError = 2;
constexpr int kBracketFailed = 3;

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
    "  --help   show this text and exit\n"
    "  --       treat every later argument as a text, even one that starts with --\n"
    "\n"
    "Exit status:\n"
    "  0  every text was accepted\n"
    "  1  at least one text was refused\n"
    "  2  usage error (an unknown option), or the output could not be written\n"
    "  3  the solver's bracket check failed; its message went to standard error and the\n"
    "     program ended after that text\n";

bool g_terminationRequested = false;

void WriteMessageToStandardError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

void NoteTerminationRequest() { g_terminationRequested = true; }

// Runs one text and prints its line; false when the program must end now.
bool RunOne(std::string_view text, bool& anyRefused) {
    const normq::CalcOutcome outcome = normq::Calculate(text);
    const std::string_view line = outcome.accepted ? std::string_view(outcome.value)
                                                   : std::string_view(normq::kInvalidInputMessage);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    anyRefused = anyRefused || !outcome.accepted;
    return !g_terminationRequested;
}

bool IsOption(std::string_view argument) {
    return argument.size() > 2 && argument.substr(0, 2) == "--" &&
           ((argument[2] >= 'a' && argument[2] <= 'z') ||
            (argument[2] >= 'A' && argument[2] <= 'Z'));
}

int Finish(bool anyRefused) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs("normq-cli: cannot write the results\n", stderr);
        return kUsageError;
    }
    if (g_terminationRequested) {
        return kBracketFailed;
    }
    return anyRefused ? kSomeRefused : kAllAccepted;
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
        } else if (!optionsEnded && IsOption(argument)) {
            std::fprintf(stderr, "normq-cli: unknown option %s (try --help)\n", argv[i]);
            return kUsageError;
        } else {
            texts.push_back(argument);
        }
    }

    normq::ReadDecimalSeparatorFromLocale();
    normq::SetMessageHook(WriteMessageToStandardError);
    normq::SetTerminationHook(NoteTerminationRequest);

    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);

    bool anyRefused = false;
    if (!texts.empty()) {
        for (const std::string_view text : texts) {
            if (!RunOne(text, anyRefused)) {
                break;
            }
        }
        return Finish(anyRefused);
    }

    char* buffer = nullptr;
    std::size_t capacity = 0;
    ssize_t length;
    while ((length = getline(&buffer, &capacity, stdin)) >= 0) {
        std::string_view text(buffer, static_cast<std::size_t>(length));
        if (!text.empty() && text.back() == '\n') {
            text.remove_suffix(1);
        }
        if (!text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
        }
        if (!RunOne(text, anyRefused)) {
            break;
        }
    }
    std::free(buffer);
    return Finish(anyRefused);
}
