#include "cli/help.h"

namespace normq::cli {
namespace {

// Every line fits in 79 columns, 設定された値が不適切です taking two a character, so that an
// 80-column console or terminal breaks none.

// Then the system's words on the output's encoding.
constexpr char kDescription[] =
    "Usage: normq-cli [TEXT...]\n"
    "       normq-cli < FILE\n"
    "\n"
    "Finds z with Phi(z) = p for the standard normal distribution, as the normq\n"
    "window does. Each TEXT, or with no TEXT each line of standard input, is one\n"
    "typed p (0 < p < 1). For each, one line is printed: z with 9 significant\n"
    "digits, exactly as the window shows it after \"z = \", or the message\n"
    "\"設定された値が不適切です\" when the text is not a number strictly between\n"
    "0 and 1. A line ends at LF, CR LF or CR alone. Standard input may begin with\n"
    "a UTF-8 byte-order mark, which is skipped, or be UTF-16 (either byte order)\n"
    "after its byte-order mark, as Windows tools write files.\n";

// Then the system's words on the separator.
constexpr char kAcceptedForm[] =
    "A text is accepted in this form only: ASCII spaces, an optional sign, digits\n"
    "with at most one decimal separator, an optional exponent (e or E, an optional\n"
    "sign, digits, where no digits count as 0: 0.5e, 0.5e+ and 0.5e- are 0.5),\n"
    "ASCII spaces.\n";

// Then the system's words on a closed pipe.
constexpr char kMemory[] =
    "A line of any length is read in fixed memory and answered as soon as it has\n"
    "been read.\n";

// After the system's ways of asking for help.
constexpr char kOptionsAndStatus[] =
    "  --version       show the name and version and exit\n"
    "  --              treat every later argument as a text, even one that starts\n"
    "                  with -\n"
    "A text that starts with - and a digit or a point (-0.5, -.5) is a text, not\n"
    "an option.\n"
    "\n"
    "Exit status:\n"
    "  0  every text was accepted\n"
    "  1  at least one text was refused\n"
    "  2  usage error (an unknown option), standard input could not be read, the\n"
    "     output could not be written, or memory ran out; the lines written until\n"
    "     then stand, and a line not read to its end is not answered\n"
    "  3  the solver's bracket check failed; its message went to standard error\n"
    "     and the program ended after that text\n"
    "\n"
    "Examples:\n";

}  // namespace

bool IsHelpOption(std::string_view argument) {
    return argument == "--help" || argument == "-h" || IsSystemHelpOption(argument);
}

std::string HelpText() {
    const SystemHelp& system = ThisSystemsHelp();
    std::string help = kDescription;
    help += system.outputEncoding;
    help += kAcceptedForm;
    help += system.separator;
    help += kMemory;
    help += system.closedPipe;
    help += "\nOptions:\n";
    help += system.helpOptions;
    help += kOptionsAndStatus;
    help += system.examples;
    return help;
}

}  // namespace normq::cli
