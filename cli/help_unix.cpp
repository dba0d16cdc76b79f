/*
 * Gives the help text's Unix part and takes no system-specific help option, so only --help and -h
 * ask for help.
 */
#include "cli/help.h"

namespace normq::cli {

bool IsSystemHelpOption(std::string_view) { return false; }

const SystemHelp& ThisSystemsHelp() {
    // Built on the first call and kept for the run; each text is whole lines, given in the order
    // of SystemHelp's members.
    static const SystemHelp kHelp{
        "  --help, -h      show this text and exit\n",
        "The answers are UTF-8, whatever the form of the input.\n",
        "The decimal separator is the locale's for Latin digits (LC_ALL, then\n"
        "LC_NUMERIC, then LANG).\n",
        "When the reader of the output goes away, the program ends by SIGPIPE, as\n"
        "filters do.\n",
        "  $ normq-cli 0.975 0.025 1e-10\n"
        "  1.95996398\n"
        "  -1.95996398\n"
        "  -6.3613409\n"
        "  $ normq-cli 0.5e 1.5; echo $?\n"
        "  0\n"
        "  設定された値が不適切です\n"
        "  1\n",
    };
    return kHelp;
}

}  // namespace normq::cli
