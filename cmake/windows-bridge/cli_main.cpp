// Temporary bridge (see cli_main.h): the Windows entry point of today's cli/main.cpp.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/standard_streams.h"
#include "cli_main.h"

// Only main.cpp's names are renamed.
#undef main
#undef strerror

namespace normq::cli::bridge {

std::string g_reason;

ssize_t Read(void* buffer, std::size_t size) {
    const ReadResult result = ReadStandardInput(static_cast<char*>(buffer), size);
    if (!result.ok) {
        g_reason = result.error;
        errno = kSystemReason;
        return -1;
    }
    return static_cast<ssize_t>(result.count);
}

ssize_t Write(const void* bytes, std::size_t size) {
    if (!WriteStandardOutput(std::string_view(static_cast<const char*>(bytes), size), g_reason)) {
        errno = kSystemReason;
        return -1;
    }
    return static_cast<ssize_t>(size);
}

}  // namespace normq::cli::bridge

int main(int argc, char** argv) {
    // What main.cpp writes through stdio (the help, the messages) goes out as its UTF-8 bytes
    // with "\n" line ends, as on Linux; a console shows those bytes as UTF-8.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
    std::vector<std::string> arguments = normq::cli::Arguments(argc, argv);
    std::vector<char*> pointers{argv[0]};
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    return NormqCliMain(static_cast<int>(arguments.size() + 1), pointers.data());
}
