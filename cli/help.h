// normq-cli's help, in the words of the system it runs on.
#pragma once

#include <string>
#include <string_view>

namespace normq::cli {

// Whether `argument` asks for the help: --help and -h everywhere, and /? where Windows programs
// take it so.
bool IsHelpOption(std::string_view argument);

// The whole help: what is the same everywhere, with the system's part (help_unix.cpp,
// help_windows.cpp) where it differs.
std::string HelpText();

// What the help says differently on each system, each part whole lines of at most 79 columns.
struct SystemHelp {
    std::string_view helpOptions;     // how the help is asked for, as the options list shows it
    std::string_view outputEncoding;  // in which encoding the answers are written
    std::string_view separator;       // where the decimal separator comes from
    std::string_view closedPipe;      // what the program does when its reader goes away
    std::string_view examples;        // sessions in the system's usual shell
};

const SystemHelp& ThisSystemsHelp();

// Whether `argument` asks for help in the system's own way, beside --help and -h.
bool IsSystemHelpOption(std::string_view argument);

}  // namespace normq::cli
