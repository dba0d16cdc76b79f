// normq-cli: the calculate command for each typed text from the arguments or standard input.
//
// The program: its options, version and exit status; the help is help.h's. The texts are answered
// by answering.h, from the arguments or from the lines that line_reader.h cuts out of standard
// input.
#include "cli/program.h"

#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/answering.h"
#include "cli/diagnostics.h"
#include "cli/help.h"
#include "cli/line_reader.h"
#include "cli/output.h"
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

constexpr char kVersion[] = "normq-cli (normq) " NORMQ_VERSION "\n" NORMQ_COPYRIGHT
                            "\n"
                            "License MIT: <https://opensource.org/license/mit>\n"
                            "This is free software: you are free to change and redistribute it.\n"
                            "There is NO WARRANTY, to the extent permitted by law.\n";

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// An option is - or -- and a letter: a text that starts with - and a digit or a point (-0.5,
// -.5) is a number with its sign, and a text of other characters stays a text to refuse.
bool IsOption(std::string_view argument) {
    std::size_t dashes = 0;
    while (dashes < 2 && dashes < argument.size() && argument[dashes] == '-') {
        ++dashes;
    }
    return dashes > 0 && dashes < argument.size() && IsLetter(argument[dashes]);
}

int RunProgram(const std::vector<std::string>& arguments, const NormalFunctions& functions) {
    std::vector<std::string_view> texts;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && IsHelpOption(argument)) {
            return WriteOutput(HelpText()) ? kAllAccepted : kUsageOrSystemError;
        } else if (!optionsEnded && argument == "--version") {
            return WriteOutput(kVersion) ? kAllAccepted : kUsageOrSystemError;
        } else if (!optionsEnded && IsOption(argument)) {
            Report({"unknown option ", argument, " (try --help)"});
            return kUsageOrSystemError;
        } else if (!optionsEnded && argument == "-") {
            Report({"- is no text: with no TEXT, standard input is read (try --help)"});
            return kUsageOrSystemError;
        } else {
            texts.push_back(argument);
        }
    }

    ReadDecimalSeparatorFromLocale();
    const std::string& separator = DecimalSeparator();
    Answering answering(separator, functions);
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

int RunMain(int argc, char** argv, const NormalFunctions& functions) {
    // Asked once as a whole, before anything can throw. Where it cannot be had, the C++ library
    // may have failed to take its emergency pool before main, and a std::bad_alloc would then end
    // in std::terminate; and standard input would run out where arguments are answered. So the
    // program says that memory ran out, whatever it was asked. (Volatile: an allocation that is
    // never used could be left out.)
    void* volatile startMemory = std::malloc(kStartMemory);
    if (startMemory == nullptr) {
        ReportOutOfMemory();
        return kUsageOrSystemError;
    }
    std::free(startMemory);
    try {
        return RunProgram(Arguments(argc, argv), functions);
    } catch (const std::bad_alloc&) {  // every line finished before was written at once
        ReportOutOfMemory();
        return kUsageOrSystemError;
    }
}

}  // namespace normq::cli
