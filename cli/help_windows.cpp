/*
 * Gives the help text's Windows part and accepts /? as a help option beside --help and -h;
 * HelpText splices these strings between its shared paragraphs.
 */
#include "cli/help.h"

namespace normq::cli {

// An exact match only: /help or -? are not taken as help.
bool IsSystemHelpOption(std::string_view argument) { return argument == "/?"; }

const SystemHelp& ThisSystemsHelp() {
    // Built on the first call and kept; C:\\> in the source prints as C:\> with one backslash.
    static const SystemHelp kHelp{
        "  --help, -h, /?  show this text and exit\n",
        "The answers are shown in a console as they are, whatever its code page. Into\n"
        "a pipe or a file they are written in the console's code page (chcp) with\n"
        "CR LF line ends, as more, find, type and PowerShell read them; a character\n"
        "that code page lacks is written as ?. Without a console, or with the\n"
        "environment variable NORMQ_OUTPUT_UTF8=1, they are UTF-8 with LF line ends.\n",
        "The decimal separator is the decimal symbol of the user's regional settings\n"
        "(Settings > Time & language > Language & region > Regional format, or\n"
        "Control Panel > Region), read once at start.\n",
        "When the reader of the output goes away, the program ends with status 2 and\n"
        "says so on standard error.\n",
        "  C:\\> normq-cli 0.975 0.025 1e-10\n"
        "  1.95996398\n"
        "  -1.95996398\n"
        "  -6.3613409\n"
        "  C:\\> normq-cli 0.5e 1.5\n"
        "  0\n"
        "  設定された値が不適切です\n"
        "  C:\\> echo %ERRORLEVEL%\n"
        "  1\n",
    };
    return kHelp;
}

}  // namespace normq::cli
