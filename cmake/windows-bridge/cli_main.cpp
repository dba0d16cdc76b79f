// Temporary bridge (see cli_main.h): the Windows entry point of today's cli/main.cpp.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/standard_streams.h"
#include "cli_main.h"

// Only main.cpp's names are renamed.
#undef main
#undef strerror
#undef fputs
#undef fprintf

namespace normq::cli::bridge {

std::string g_reason;

ssize_t Read(void* buffer, std::size_t size) {
    const ReadResult result = ReadStandardInput(static_cast<char*>(buffer), size);
    if (!result.ok) {
        g_reason = result.error;
        // errno carries only a marker here, and the text stays in g_reason, where the renamed
        // strerror finds it.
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
    // WriteStandardOutput writes all of the bytes or fails, so a success reports the whole size.
    return static_cast<ssize_t>(size);
}

namespace {

// Only stderr is told apart: any other stream is checked through standard output's handle.
bool IsConsole(std::FILE* stream) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE),
                          &mode) != 0;
}

}  // namespace

int PutText(const char* text, std::FILE* stream) {
    // A pipe or a file gets stdio's bytes unchanged, since main sets both streams to binary mode.
    if (!IsConsole(stream)) {
        return std::fputs(text, stream);
    }
    if (stream == stderr) {
        WriteStandardError(text);
    } else if (!WriteStandardOutput(text, g_reason)) {
        errno = kSystemReason;
        return EOF;
    }
    return 0;
}

int PrintText(std::FILE* stream, const char* format, ...) {
    std::va_list values;
    va_start(values, format);
    std::va_list again;
    va_copy(again, values);
    // The first call only measures the formatted length. The second formats into the string
    // through a copy of the arguments, since the first pass used `values` up. size() + 1 leaves
    // room for the null that vsnprintf writes: "%s!" with "ab" measures 3 and writes 4.
    std::string text(static_cast<std::size_t>(std::vsnprintf(nullptr, 0, format, values)), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    va_end(values);
    return PutText(text.c_str(), stream) == EOF ? -1 : static_cast<int>(text.size());
}

}  // namespace normq::cli::bridge

int main(int argc, char** argv) {
    // What main.cpp writes through stdio (the help, the messages) goes out as its UTF-8 bytes
    // with "\n" line ends, as on Linux.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // Arguments leaves out the program's name, so argv[0] is kept as it came.
    std::vector<std::string> arguments = normq::cli::Arguments(argc, argv);
    std::vector<char*> pointers{argv[0]};
    for (std::string& argument : arguments) {
        // These pointers point into `arguments`, which outlives NormqCliMain.
        pointers.push_back(argument.data());
    }
    // A null pointer closes the array, as it does for main's own argv.
    pointers.push_back(nullptr);
    return NormqCliMain(static_cast<int>(arguments.size() + 1), pointers.data());
}
