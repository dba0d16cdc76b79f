// Windows' standard streams. A console holds UTF-16 text: it is read with ReadConsoleW and written
// with WriteConsoleW, so that 設定された値が不適切です shows whatever the console's code page is.
// A pipe or a file is read as the bytes that arrive (input_text.cpp tells their form). Written to
// while the program has a console, it gets that console's output code page with CR LF line ends,
// since that is what more, find, sort, type and PowerShell read from a native program; without a
// console (or with NORMQ_OUTPUT_UTF8=1) it gets normq-cli's UTF-8 bytes unchanged, as on Linux.
#include "cli/standard_streams.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <cwchar>

#include "text/utf16.h"

namespace normq::cli {
namespace {

std::string ToUtf8(const wchar_t* text, std::size_t units) {
    return Utf8FromUtf16(std::wstring_view(text, units));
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

// The length of the longest start of `bytes` that does not end inside a UTF-8 sequence that the
// next write may complete. A sequence is at most four bytes, so the last three hold any such start.
std::size_t WholeCharacters(std::string_view bytes) {
    for (std::size_t position = bytes.size() - std::min<std::size_t>(bytes.size(), 3);
         position < bytes.size();) {
        const Utf8Piece piece = DecodeUtf8(bytes, position);
        if (piece.cutShort) {
            return position;
        }
        position += piece.length;
    }
    return bytes.size();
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

// How a stream that is no console is written.
struct StreamForm {
    UINT codePage = 0;  // 0: normq-cli's UTF-8 bytes with LF, unchanged
};

bool Utf8Forced() {
    wchar_t value[4];
    const DWORD length = GetEnvironmentVariableW(L"NORMQ_OUTPUT_UTF8", value, 4);
    return length == 1 && value[0] == L'1';
}

// Asked once: the tools that read the stream read the console's code page as it was at the start.
// Without a console GetConsoleOutputCP fails with 0, and nothing says which code page a reader
// expects, so UTF-8 it stays.
StreamForm FormWithoutConsole() {
    static const StreamForm form{Utf8Forced() ? 0 : GetConsoleOutputCP()};
    return form;
}

// Set once a character had no form in the code page and was written as ?, so that the program
// says so on standard error after the write.
bool g_characterLost = false;
bool g_lossReported = false;

// UTF-8 written as UTF-16, converted on the stack a piece at a time so that nothing is allocated
// (the report of memory running out comes this way): to a console with WriteConsoleW, or to a
// pipe or a file in a code page with CR LF line ends. A character cut between two writes is held
// until the rest arrives, so every character is converted whole.
class TextWriter {
public:
    bool Write(HANDLE handle, UINT codePage, std::string_view bytes, DWORD& failure) {
        // First the character begun by the last write, completed a byte at a time.
        while (m_heldCount > 0 && !bytes.empty()) {
            m_held[m_heldCount++] = bytes.front();
            bytes.remove_prefix(1);
            const std::string_view held(m_held, m_heldCount);
            if (WholeCharacters(held) == m_heldCount || m_heldCount == sizeof m_held) {
                m_heldCount = 0;
                if (!Convert(handle, codePage, held, failure)) {
                    return false;
                }
            }
        }
        const std::size_t whole = WholeCharacters(bytes);
        const std::string_view rest = bytes.substr(whole);
        std::copy(rest.begin(), rest.end(), m_held + m_heldCount);
        m_heldCount += rest.size();
        return Convert(handle, codePage, bytes.substr(0, whole), failure);
    }

    bool Holding() const { return m_heldCount > 0; }

private:
    static constexpr std::size_t kUnits = 2048;

    // codePage 0: the console's UTF-16.
    static bool Convert(HANDLE handle, UINT codePage, std::string_view utf8, DWORD& failure) {
        wchar_t wide[kUnits + 2];  // room for a pair or a CR LF that starts at the last place
        std::size_t units = 0;
        for (std::size_t position = 0; position < utf8.size();) {
            const char32_t c = NextCodePoint(utf8, position);
            if (c == U'\n' && codePage != 0) {
                wide[units++] = L'\r';
            }
            units += EncodeUtf16(c, wide + units);
            if (units >= kUnits || position == utf8.size()) {
                if (!(codePage == 0 ? PutConsole(handle, wide, units, failure)
                                    : PutEncoded(handle, codePage, wide, units, failure))) {
                    return false;
                }
                units = 0;
            }
        }
        return true;
    }

    static bool PutConsole(HANDLE console, const wchar_t* wide, std::size_t units, DWORD& failure) {
        for (std::size_t done = 0; done < units;) {
            DWORD written = 0;
            if (!WriteConsoleW(console, wide + done, static_cast<DWORD>(units - done), &written,
                               nullptr)) {
                failure = GetLastError();
                return false;
            }
            done += written;
        }
        return true;
    }

    // A character that the code page lacks becomes ?, never the "best fit" that Windows would
    // choose otherwise: that could turn an Arabic decimal separator (U+066B) into a comma, and
    // full-width digits into digits, so that a refused or foreign text would read as a number.
    static bool PutEncoded(HANDLE handle, UINT codePage, const wchar_t* wide, std::size_t units,
                           DWORD& failure) {
        char bytes[4 * (kUnits + 2)];  // at most four bytes a unit in any code page
        const int count = static_cast<int>(units);
        BOOL lost = FALSE;
        int length = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide, count, bytes,
                                         sizeof bytes, "?", &lost);
        if (length == 0 &&
            (GetLastError() == ERROR_INVALID_FLAGS || GetLastError() == ERROR_INVALID_PARAMETER)) {
            // UTF-8, GB18030 and the ISO 2022 code pages take neither flags nor a default
            // character; each of them has a form for every character a console shows.
            lost = FALSE;
            length = WideCharToMultiByte(codePage, 0, wide, count, bytes, sizeof bytes, nullptr,
                                         nullptr);
        }
        if (length == 0) {
            failure = GetLastError();
            return false;
        }
        g_characterLost = g_characterLost || lost;
        return WriteBytes(handle, {bytes, static_cast<std::size_t>(length)}, failure);
    }

    char m_held[4] = {};
    std::size_t m_heldCount = 0;
};

TextWriter g_outputWriter;
TextWriter g_errorWriter;

bool WriteTo(DWORD stream, TextWriter& writer, std::string_view bytes, DWORD& failure) {
    const HANDLE handle = GetStdHandle(stream);
    if (IsConsole(handle)) {
        return writer.Write(handle, 0, bytes, failure);
    }
    const StreamForm form = FormWithoutConsole();
    return form.codePage == 0 ? WriteBytes(handle, bytes, failure)
                              : writer.Write(handle, form.codePage, bytes, failure);
}

// Once, after the write that lost a character, between whole lines of standard error.
void ReportLoss() {
    if (!g_characterLost || g_lossReported || g_errorWriter.Holding()) {
        return;
    }
    g_lossReported = true;
    DWORD failure = 0;
    WriteTo(STD_ERROR_HANDLE, g_errorWriter,
            "normq-cli: characters that the console's code page lacks were written as ?;\n"
            "normq-cli: chcp 65001 (UTF-8) or NORMQ_OUTPUT_UTF8=1 writes them as they are\n",
            failure);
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
    DWORD failure = 0;
    const bool written = WriteTo(STD_OUTPUT_HANDLE, g_outputWriter, bytes, failure);
    ReportLoss();
    if (written) {
        return true;
    }
    error = SystemReason(failure);
    return false;
}

void WriteStandardError(std::string_view text) {
    DWORD failure = 0;
    WriteTo(STD_ERROR_HANDLE, g_errorWriter, text, failure);
    ReportLoss();
}

}  // namespace normq::cli
