#include "cli/help.h"

namespace normq::cli {

bool IsSystemHelpOption(std::string_view argument) { return argument == "/?"; }

const SystemHelp& ThisSystemsHelp() {
    static const SystemHelp kHelp{
        "  --help, -h, /?  show this text and exit\n",
        "the decimal symbol of the user's regional settings (Settings > Time & language >\n"
        "Language & region > Regional format, or Control Panel > Region), read once at start.\n",
        "When the reader of the output goes away, the program ends with status 2 and says so on\n"
        "standard error.\n",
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
