#include "cli/help.h"

namespace normq::cli {
namespace {

// Then the system's words on the separator.
constexpr char kDescription[] =
    "Usage: normq-cli [TEXT...]\n"
    "       normq-cli < FILE\n"
    "\n"
    "Finds z with Phi(z) = p for the standard normal distribution, as the normq window does.\n"
    "Each TEXT, or with no TEXT each line of standard input, is one typed p (0 < p < 1).\n"
    "For each, one line is printed: z with 9 significant digits, exactly as the window shows it\n"
    "after \"z = \", or the message \"設定された値が不適切です\" when the text is not a number\n"
    "strictly between 0 and 1. A line ends at LF, CR LF or CR alone. Standard input may begin\n"
    "with a UTF-8 byte-order mark, which is skipped, or be UTF-16 (either byte order) after its\n"
    "byte-order mark, as Windows tools write files; the answers are UTF-8 all the same.\n"
    "A text is accepted in this form only: ASCII spaces, an optional sign, digits with at most\n"
    "one decimal separator, an optional exponent (e or E, an optional sign, digits, where no\n"
    "digits count as 0: 0.5e, 0.5e+ and 0.5e- are 0.5), ASCII spaces. The decimal separator is\n";

// Then the system's words on a closed pipe.
constexpr char kMemory[] =
    "A line of any length is read in fixed memory and answered as soon as it has been read.\n";

// After the system's ways of asking for help.
constexpr char kOptionsAndStatus[] =
    "  --version       show the name and version and exit\n"
    "  --              treat every later argument as a text, even one that starts with -\n"
    "A text that starts with - and a digit or a point (-0.5, -.5) is a text, not an option.\n"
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
    "Examples:\n";

}  // namespace

bool IsHelpOption(std::string_view argument) {
    return argument == "--help" || argument == "-h" || IsSystemHelpOption(argument);
}

std::string HelpText() {
    const SystemHelp& system = ThisSystemsHelp();
    std::string help = kDescription;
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
