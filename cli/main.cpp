// normq-cli: the calculate command for each typed text from the arguments or standard input.
//
// The program: its options, help and version, and the exit status. The texts are answered by
// answering.h, from the arguments or from the lines that line_reader.h cuts out of standard input.
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/answering.h"
#include "cli/diagnostics.h"
#include "cli/line_reader.h"
#include "cli/standard_streams.h"
#include "system/locale.h"
#include "text/decimal_separator.h"
#include "version.h"

namespace normq::cli {
namespace {

constexpr int kAllAccepted = 0;
constexpr int kSomeRefused = 1;
constexpr int kUsageOrSystemError = 2;
constexpr int kBracketFailed = 3;
// More than answering standard input takes at the start (its read buffer and the batch's buffers,
// about 700 KiB) and than the C++ library's emergency pool for exceptions.
constexpr std::size_t kStartMemory = std::size_t{1} << 20;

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
    "the locale's for Latin digits (LC_ALL, then LC_NUMERIC, then LANG).\n"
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

bool IsOption(std::string_view argument) {
    return argument.size() > 2 && argument.substr(0, 2) == "--" &&
           ((argument[2] >= 'a' && argument[2] <= 'z') ||
            (argument[2] >= 'A' && argument[2] <= 'Z'));
}

int RunProgram(const std::vector<std::string>& arguments) {
    std::vector<std::string_view> texts;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && argument == "--help") {
            return WriteOutput(kHelp) ? kAllAccepted : kUsageOrSystemError;
        } else if (!optionsEnded && argument == "--version") {
            return WriteOutput(kVersion) ? kAllAccepted : kUsageOrSystemError;
        } else if (!optionsEnded && IsOption(argument)) {
            Report({"unknown option ", argument, " (try --help)"});
            return kUsageOrSystemError;
        } else {
            texts.push_back(argument);
        }
    }

    ReadDecimalSeparatorFromLocale();
    const std::string& separator = DecimalSeparator();
    Answering answering(separator);
    bool readSucceeded = true;
    if (texts.empty()) {
        readSucceeded = AnswerStandardInput(answering, separator);
    } else {
        bool going = true;
        for (auto text = texts.begin(); going && text != texts.end(); ++text) {
            going = answering.Add(*text);
        }
        if (going) {
            answering.Flush();
        }
    }

    if (!readSucceeded || answering.Failed()) {
        return kUsageOrSystemError;
    }
    if (answering.TerminationRequested()) {
        return kBracketFailed;
    }
    return answering.AnyRefused() ? kSomeRefused : kAllAccepted;
}

}  // namespace
}  // namespace normq::cli

int main(int argc, char** argv) {
    // Asked once as a whole, before anything can throw. Where it cannot be had, the C++ library
    // may have failed to take its emergency pool before main, and a std::bad_alloc would then end
    // in std::terminate; and standard input would run out where arguments are answered. So the
    // program says that memory ran out, whatever it was asked. (Volatile: an allocation that is
    // never used could be left out.)
    void* volatile startMemory = std::malloc(normq::cli::kStartMemory);
    if (startMemory == nullptr) {
        normq::cli::ReportOutOfMemory();
        return normq::cli::kUsageOrSystemError;
    }
    std::free(startMemory);
    try {
        return normq::cli::RunProgram(normq::cli::Arguments(argc, argv));
    } catch (const std::bad_alloc&) {  // every line finished before was written at once
        normq::cli::ReportOutOfMemory();
        return normq::cli::kUsageOrSystemError;
    }
}
