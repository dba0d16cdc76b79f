// Windows' standard streams. A console holds UTF-16 text: it is read with ReadConsoleW and written
// with WriteConsoleW, so that 設定された値が不適切です shows whatever the console's code page is;
// a pipe or a file carries normq-cli's UTF-8 bytes unchanged in both directions.
#include "cli/standard_streams.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <cwchar>
#include <new>

namespace normq::cli {
namespace {

// WideCharToMultiByte and its partner count in int; every text converted here is far shorter.
std::string ToUtf8(const wchar_t* text, std::size_t units) {
    const int length = static_cast<int>(units);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(std::max(bytes, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

std::wstring ToUtf16(std::string_view text) {
    const int length = static_cast<int>(text.size());
    const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(units, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), units);
    return wide;
}

// The system's sentence for `code` in the user's language, without its closing period and line
// end, so that it reads as strerror's text does after "cannot read standard input: ".
std::string SystemReason(DWORD code) {
    wchar_t* message = nullptr;
    const DWORD units = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    if (units == 0) {
        return "system error " + std::to_string(code);
    }
    std::string reason = ToUtf8(message, units);
    LocalFree(message);
    reason.erase(reason.find_last_not_of(" \r\n") + 1);
    if (!reason.empty() && reason.back() == '.') {
        reason.pop_back();
    }
    return reason;
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

constexpr wchar_t kEndOfInput = L'\x1a';  // Ctrl+Z, a console's end of input
constexpr std::size_t kConsoleUnits = 4096;

// What ReadConsoleW gave, as UTF-8, until the caller has taken it all: one console read may
// convert to more bytes than a caller asked for.
struct ConsoleInput {
    std::string pending;
    std::size_t taken = 0;
    wchar_t heldSurrogate = 0;  // the first half of a pair whose second half is still to come
    bool ended = false;
};

ReadResult ReadConsoleText(HANDLE console, char* buffer, std::size_t size) {
    static ConsoleInput input;
    while (input.taken == input.pending.size()) {
        if (input.ended) {
            return {};
        }
        wchar_t wide[kConsoleUnits];
        DWORD units = 0;
        const DWORD first = input.heldSurrogate != 0 ? 1 : 0;
        wide[0] = input.heldSurrogate;
        if (!ReadConsoleW(console, wide + first, kConsoleUnits - first, &units, nullptr)) {
            return {0, false, SystemReason(GetLastError())};
        }
        units += first;
        input.heldSurrogate = 0;
        // As for every console program: Ctrl+Z ends the input, and what was typed before it on
        // its line is still read.
        const wchar_t* end = std::find(wide, wide + units, kEndOfInput);
        if (end != wide + units || units == first) {
            input.ended = true;
        } else if (IS_HIGH_SURROGATE(wide[units - 1])) {
            input.heldSurrogate = wide[--units];
            end = wide + units;
        }
        input.pending = ToUtf8(wide, static_cast<std::size_t>(end - wide));
        input.taken = 0;
    }
    const std::size_t count = std::min(size, input.pending.size() - input.taken);
    std::copy_n(input.pending.data() + input.taken, count, buffer);
    input.taken += count;
    return {count, true, {}};
}

// The length of the longest start of `bytes` that does not end inside a UTF-8 sequence.
std::size_t WholeCharacters(std::string_view bytes) {
    const std::size_t size = bytes.size();
    for (std::size_t back = 1; back <= std::min<std::size_t>(size, 4); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0) == 0x80) {
            continue;  // a continuation byte: its lead lies further back
        }
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    return size;
}

// Writes UTF-8 to a console as UTF-16. A character cut between two calls is held until the rest
// arrives, so every character reaches the console whole; `held` belongs to the one console stream.
bool WriteConsoleText(HANDLE console, std::string& held, std::string_view bytes, DWORD& failure) {
    constexpr std::size_t kPiece = 1 << 16;
    do {
        const std::size_t take = std::min(bytes.size(), kPiece);
        held.append(bytes.substr(0, take));
        bytes.remove_prefix(take);
        const std::size_t whole = WholeCharacters(held);
        const std::wstring wide = ToUtf16(std::string_view(held).substr(0, whole));
        held.erase(0, whole);
        for (std::size_t done = 0; done < wide.size();) {
            DWORD written = 0;
            if (!WriteConsoleW(console, wide.data() + done, static_cast<DWORD>(wide.size() - done),
                               &written, nullptr)) {
                failure = GetLastError();
                return false;
            }
            done += written;
        }
    } while (!bytes.empty());
    return true;
}

// Writes the bytes to a pipe or a file. A pipe set to no-wait mode takes only what fits and
// may take nothing; it is offered the rest until it has taken all.
bool WriteBytes(HANDLE handle, std::string_view bytes, DWORD& failure) {
    constexpr std::size_t kMostAtOnce = 1 << 30;
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data(),
                       static_cast<DWORD>(std::min(bytes.size(), kMostAtOnce)), &written,
                       nullptr)) {
            failure = GetLastError();
            return false;
        }
        if (written == 0) {
            Sleep(1);
        }
        bytes.remove_prefix(written);
    }
    return true;
}

bool WriteTo(DWORD stream, std::string& held, std::string_view bytes, DWORD& failure) {
    const HANDLE handle = GetStdHandle(stream);
    return IsConsole(handle) ? WriteConsoleText(handle, held, bytes, failure)
                             : WriteBytes(handle, bytes, failure);
}

}  // namespace

std::vector<std::string> Arguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    // The C run-time's argv is in the ANSI code page, which cannot hold every character typed.
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        arguments.assign(argv + std::min(argc, 1), argv + argc);
        return arguments;
    }
    for (int i = 1; i < count; ++i) {
        arguments.push_back(ToUtf8(wide[i], std::wcslen(wide[i])));
    }
    LocalFree(wide);
    return arguments;
}

ReadResult ReadStandardInput(char* buffer, std::size_t size) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (IsConsole(input)) {
        return ReadConsoleText(input, buffer, size);
    }
    for (;;) {
        DWORD count = 0;
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1 << 30));
        // Nothing read is the end, as the C run-time takes it: of a file, and of a pipe under Wine
        // (on Windows a pipe ends with ERROR_BROKEN_PIPE).
        if (ReadFile(input, buffer, wanted, &count, nullptr)) {
            return {count, true, {}};
        }
        const DWORD failure = GetLastError();
        if (failure == ERROR_BROKEN_PIPE || failure == ERROR_HANDLE_EOF) {
            return {};
        }
        if (failure == ERROR_NO_DATA) {  // a pipe in no-wait mode, empty for now
            Sleep(1);
            continue;
        }
        return {0, false, SystemReason(failure)};
    }
}

bool WriteStandardOutput(std::string_view bytes, std::string& error) {
    static std::string held;
    DWORD failure = 0;
    if (WriteTo(STD_OUTPUT_HANDLE, held, bytes, failure)) {
        return true;
    }
    error = SystemReason(failure);
    return false;
}

void WriteStandardError(std::string_view text) {
    static std::string held;
    DWORD failure = 0;
    try {
        WriteTo(STD_ERROR_HANDLE, held, text, failure);
    } catch (const std::bad_alloc&) {  // a console's conversion; nothing more can be said
    }
}

}  // namespace normq::cli
