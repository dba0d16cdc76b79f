// normq-cli.exe as Windows starts it, run under Wine: a command line of UTF-16 arguments, standard
// streams that are pipes, files or a console, and the exit status. The options and statuses, the
// texts from the arguments (non-ASCII ones intact) and from standard input (CR LF or CR lines,
// UTF-8 with or without a byte-order mark, UTF-16 after one), read and write errors with the
// system's reason, streams in no-wait mode, the decimal symbol of the user's regional settings,
// the Japanese message as a console shows it, and the console's code page in pipes and files.
// Expected answers: tests/cli/make_cli_answers.py (mpmath); code page 932's bytes: Python's cp932
// codec.
#include <windows.h>

#include <gtest/gtest.h>
#include <psapi.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/cli/display_width.h"
#include "tests/support/named_rows.h"
#include "tests/support/utf16_bytes.h"

namespace normq::testing {
namespace {

const std::string kMessage = "設定された値が不適切です";
const std::string kRefused = kMessage + "\n";
// A guard against a hang, not a measure of time.
constexpr DWORD kPatience = 120000;

// Closes a handle when it goes out of scope.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }

    HANDLE get() const { return m_handle; }
    HANDLE* out() { return &m_handle; }
    void Close() {
        if (m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE) {
            CloseHandle(m_handle);
        }
        m_handle = nullptr;
    }

private:
    HANDLE m_handle = nullptr;
};

std::string Utf8(const std::wstring& wide) {
    const int length = static_cast<int>(wide.size());
    std::string utf8(
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), static_cast<int>(utf8.size()),
                        nullptr, nullptr);
    return utf8;
}

// normq-cli.exe lies beside this program, in the build's bin directory.
std::wstring CliPath() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring cli(path, length);
    cli.resize(cli.find_last_of(L"\\/") + 1);
    return cli + L"normq-cli.exe";
}

std::wstring TemporaryPath(const wchar_t* name) {
    wchar_t directory[MAX_PATH];
    GetTempPathW(MAX_PATH, directory);
    return std::wstring(directory) + L"normq-cli-test-" + std::to_wstring(GetCurrentProcessId()) +
           L"-" + name;
}

SECURITY_ATTRIBUTES Inheritable() { return {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE}; }

// A pipe whose end `childEnd` (0 the reading, 1 the writing one) the child inherits.
void MakePipe(Handle& reading, Handle& writing, int childEnd) {
    SECURITY_ATTRIBUTES attributes = Inheritable();
    ASSERT_TRUE(CreatePipe(reading.out(), writing.out(), &attributes, 0));
    SetHandleInformation(childEnd == 0 ? writing.get() : reading.get(), HANDLE_FLAG_INHERIT, 0);
}

// The child's standard streams: a handle given here is inherited as it is; with none, the
// stream is a pipe, fed with the run's input or read into its outcome. The child has no console
// unless `flags` lets it share this program's.
struct Streams {
    HANDLE input = nullptr;
    HANDLE output = nullptr;
    HANDLE error = nullptr;
    DWORD flags = DETACHED_PROCESS;
};

struct Outcome {
    DWORD status = 99;  // until the program has ended
    std::string out;
    std::string err;
};

// Reads a pipe to its end on a thread of its own, so that neither stream can fill and stall the
// child.
std::thread Drain(HANDLE pipe, std::string& into) {
    return std::thread([pipe, &into] {
        char buffer[65536];
        DWORD count = 0;
        while (ReadFile(pipe, buffer, sizeof buffer, &count, nullptr) && count > 0) {
            into.append(buffer, count);
        }
    });
}

// Starts normq-cli.exe with `arguments` after its name on the command line, as cmd would.
PROCESS_INFORMATION Start(const std::wstring& arguments, HANDLE input, HANDLE output, HANDLE error,
                          DWORD flags = DETACHED_PROCESS) {
    const std::wstring path = CliPath();
    std::wstring commandLine = L"\"" + path + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = error;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr,
                        nullptr, &startup, &process)) {
        ADD_FAILURE() << "cannot start normq-cli.exe: error " << GetLastError();
    }
    return process;
}

Outcome Finish(const PROCESS_INFORMATION& process) {
    Outcome outcome;
    if (WaitForSingleObject(process.hProcess, kPatience) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "normq-cli.exe did not end";
        TerminateProcess(process.hProcess, 99);
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    GetExitCodeProcess(process.hProcess, &outcome.status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return outcome;
}

// Runs normq-cli.exe to its end. Meanwhile `feed(pipe)` runs on a thread of its own; `pipe` is
// the program's standard input when that is a pipe of the run's own (closed after `feed`), else
// null.
template <typename Feed>
Outcome RunCliFed(const std::wstring& arguments, Feed feed, Streams streams = {}) {
    Handle inRead, inWrite, outRead, outWrite, errRead, errWrite;
    if (streams.input == nullptr) {
        MakePipe(inRead, inWrite, 0);
        streams.input = inRead.get();
    }
    if (streams.output == nullptr) {
        MakePipe(outRead, outWrite, 1);
        streams.output = outWrite.get();
    }
    if (streams.error == nullptr) {
        MakePipe(errRead, errWrite, 1);
        streams.error = errWrite.get();
    }
    const PROCESS_INFORMATION process =
        Start(arguments, streams.input, streams.output, streams.error, streams.flags);
    // Only the child holds its ends now, so that each pipe ends when the child does.
    inRead.Close();
    outWrite.Close();
    errWrite.Close();
    std::string out, err;
    std::thread outReader, errReader;
    if (outRead.get() != nullptr) {
        outReader = Drain(outRead.get(), out);
    }
    if (errRead.get() != nullptr) {
        errReader = Drain(errRead.get(), err);
    }
    std::thread writer([&] {
        feed(inWrite.get());
        inWrite.Close();
    });
    Outcome outcome;
    if (process.hProcess != nullptr) {
        outcome = Finish(process);
    }
    for (std::thread* thread : {&outReader, &errReader, &writer}) {
        if (thread->joinable()) {
            thread->join();
        }
    }
    outcome.out = std::move(out);
    outcome.err = std::move(err);
    return outcome;
}

bool WriteAll(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

Outcome RunCli(const std::wstring& arguments, const std::string& input = {}, Streams streams = {}) {
    return RunCliFed(
        arguments, [&input](HANDLE pipe) { WriteAll(pipe, input); }, streams);
}

// --- Arguments: options, statuses, texts from the wide command line ---

struct ArgumentsCase : testing::NamedRow {
    const wchar_t* arguments;
    DWORD status;
    std::string out;
    std::string err;
};

const ArgumentsCase kArgumentsCases[] = {
    {{"texts"}, L"0.975 0.025", 0, "1.95996398\n-1.95996398\n", ""},
    {{"a_refused_text_makes_status_one"}, L"0.5 abc", 1, "0\n" + kRefused, ""},
    // Quotes keep a text's spaces, which the accepted form allows around the number.
    {{"quoted_text_with_spaces"}, L"\" 0.9 \"", 0, "1.28155157\n", ""},
    {{"empty_quoted_text"}, L"\"\"", 1, kRefused, ""},
    {{"unknown_option"}, L"--bogus 0.5", 2, "", "normq-cli: unknown option --bogus (try --help)\n"},
    {{"texts_after_double_dash"}, L"-- --help -0.3", 1, kRefused + kRefused, ""},
    // The message names the option as typed: the wide command line, read as UTF-8, keeps it whole
    // where the ANSI code page would not.
    {{"non_ascii_option_intact"},
     L"--x\u00fc\u65e5\u672c",
     2,
     "",
     "normq-cli: unknown option --x\u00fc\u65e5\u672c (try --help)\n"},
    // - and a letter is an option and - alone no text; - and a point is a number with its sign.
    {{"unknown_short_option"}, L"0.5 -x", 2, "", "normq-cli: unknown option -x (try --help)\n"},
    {{"dash_alone"},
     L"-",
     2,
     "",
     "normq-cli: - is no text: with no TEXT, standard input is read (try --help)\n"},
    {{"negative_point_number"}, L"-.5 -0.5", 1, kRefused + kRefused, ""},
    // Full-width digits are no number, though the ANSI code page's best fit would make them
    // "0.5".
    {{"full_width_digits_refused"}, L"\uff10\uff0e\uff15", 1, kRefused, ""},
};

class ArgumentsTable : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ArgumentsTable, PrintsAndEndsAsOnLinux) {
    const ArgumentsCase& c = GetParam();
    const Outcome run = RunCli(c.arguments);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(NormqCliExe, ArgumentsTable, ::testing::ValuesIn(kArgumentsCases),
                         testing::RowName());

// Without a console, as every run here but the Console suite's: the bytes of the Linux program.
TEST(NormqCliExe, HelpAndVersionAreUtf8WithLinuxLineEnds) {
    Outcome run = RunCli(L"--help");
    EXPECT_EQ(run.out.rfind("Usage: normq-cli [TEXT...]\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("\"設定された値が不適切です\""), std::string::npos);
    EXPECT_EQ(run.out.find('\r'), std::string::npos);
    EXPECT_EQ(run.status, 0u);

    run = RunCli(L"--version");
    EXPECT_EQ(run.out.rfind("normq-cli (normq) " NORMQ_VERSION "\n", 0), 0u) << run.out;
    EXPECT_EQ(run.status, 0u);
}

// The help as Windows programs give it: also for /?, in the terms of Windows and its cmd.
TEST(NormqCliExe, HelpSpeaksOfWindows) {
    for (const wchar_t* option : {L"--help", L"-h", L"/?"}) {
        const Outcome run = RunCli(option);
        EXPECT_EQ(run.out.rfind("Usage: normq-cli [TEXT...]\n", 0), 0u) << run.out;
        EXPECT_EQ(run.status, 0u);
        for (const char* windows :
             {"regional settings", "--help, -h, /?", "status 2", "C:\\> echo %ERRORLEVEL%"}) {
            EXPECT_NE(run.out.find(windows), std::string::npos) << windows;
        }
        for (const char* unix : {"LC_ALL", "LC_NUMERIC", "LANG", "SIGPIPE", "$ ", "$?"}) {
            EXPECT_EQ(run.out.find(unix), std::string::npos) << unix;
        }
    }
}

// An 80-column console breaks no line of the help.
TEST(NormqCliExe, HelpFitsIn79Columns) {
    const Outcome run = RunCli(L"/?");
    ASSERT_EQ(run.status, 0u);
    for (std::size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos;
         start = end + 1) {
        const std::string_view line(run.out.data() + start, end - start);
        EXPECT_LE(DisplayWidth(line), 79u) << line;
    }
    EXPECT_EQ(run.out.back(), '\n');
}

// --- Standard input: a pipe or a file, LF, CR LF or CR lines, UTF-8 or UTF-16 ---

enum class Source { kPipe, kFile };

struct InputCase : testing::NamedRow {
    std::string input;
    DWORD status;
    std::string out;
};

const InputCase kInputCases[] = {
    {{"crlf_lines"}, "0.975\r\n0.025\r\n0.5\r\n", 0, "1.95996398\n-1.95996398\n0\n"},
    // An empty line is an empty text; a last line without a line end still counts.
    {{"mixed_line_ends"},
     "0.95\n\r\n0,975\r\n0.9",
     1,
     "1.64485363\n" + kRefused + kRefused + "1.28155157\n"},
    // A carriage return alone ends a line too, as Excel for Mac's "CSV (Macintosh)" writes them.
    {{"carriage_return_inside"}, "0.5\r0\r\n", 1, "0\n" + kRefused},
    {{"carriage_returns_alone"}, "0.975\r0.025\r", 0, "1.95996398\n-1.95996398\n"},
    {{"nothing"}, "", 0, ""},
    // A UTF-8 byte-order mark, as Notepad, Excel's "CSV UTF-8" and PowerShell 5.1's Set-Content
    // -Encoding UTF8 write it, is skipped.
    {{"utf8_mark"},
     "\xEF\xBB\xBF"
     "0.975\r\n0.025\r\n",
     0,
     "1.95996398\n-1.95996398\n"},
    // UTF-16 with its mark, as PowerShell 5.1's > and Out-File write it: one answer a line, in
    // UTF-8.
    {{"utf16le"},
     Utf16(u"0.975\r\n0.025\r\nx\r\n", false),
     1,
     "1.95996398\n-1.95996398\n" + kRefused},
    {{"utf16be"}, Utf16(u"0.975\n0.025", true), 0, "1.95996398\n-1.95996398\n"},
    // Malformed UTF-16 costs its own line only.
    {{"utf16le_lone_surrogate"},
     Utf16(u"0.975\r\n0.5\xDC00\r\n0.025\r\n", false),
     1,
     "1.95996398\n" + kRefused + "-1.95996398\n"},
    // Text in code page 932, as cmd's echo and type pass it on from a Japanese console: its
    // full-width digits are refused like their UTF-8, and no byte of a double-byte character
    // (trail bytes 5C, the backslash, and lead bytes that UTF-8 takes for three-byte leads) joins
    // or splits a line.
    {{"code_page_932"},
     "\x82\x4F\x81\x44\x82\x54\r\n0.975\r\n\x83\x5C\x8A\xBF\r\n\xE3\xEC\r\n0.025 \r\n",
     1,
     kRefused + "1.95996398\n" + kRefused + kRefused + "-1.95996398\n"},
    {{"utf16le_odd_byte_at_the_end"},
     Utf16(u"0.975\r\n0.5", false) + "5",
     1,
     "1.95996398\n" + kRefused},
};

class InputTable : public ::testing::TestWithParam<std::tuple<InputCase, Source>> {};

TEST_P(InputTable, OneTextPerLine) {
    const auto& [c, source] = GetParam();
    Outcome run;
    if (source == Source::kPipe) {
        run = RunCli(L"", c.input);
    } else {
        const std::wstring path = TemporaryPath(L"input.txt");
        {
            const Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
            ASSERT_TRUE(WriteAll(file.get(), c.input));
        }
        SECURITY_ATTRIBUTES attributes = Inheritable();
        const Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, &attributes,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        run = RunCli(L"", "", {file.get()});
        DeleteFileW(path.c_str());
    }
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(NormqCliExe, InputTable,
                         ::testing::Combine(::testing::ValuesIn(kInputCases),
                                            ::testing::Values(Source::kPipe, Source::kFile)),
                         [](const ::testing::TestParamInfo<std::tuple<InputCase, Source>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Source::kPipe ? "_pipe" : "_file");
                         });

// The next line of a pipe, as soon as it is written.
std::string ReadLine(HANDLE pipe) {
    std::string line;
    char c = 0;
    DWORD count = 0;
    while (line.find('\n') == std::string::npos && ReadFile(pipe, &c, 1, &count, nullptr) &&
           count == 1) {
        line.push_back(c);
    }
    return line;
}

TEST(NormqCliExe, ALongLineIsReadInPiecesInFixedMemory) {
    // 0.1 followed by 96 MiB of zeros, arriving through a pipe in many reads: the answer is that of
    // 0.1, and the line is never held whole. The peak is read while the program still runs, as Wine
    // reports none once it has ended.
    Handle inRead, inWrite, outRead, outWrite;
    MakePipe(inRead, inWrite, 0);
    MakePipe(outRead, outWrite, 1);
    const PROCESS_INFORMATION process = Start(L"", inRead.get(), outWrite.get(), outWrite.get());
    inRead.Close();
    outWrite.Close();
    const std::string zeros(1 << 20, '0');
    WriteAll(inWrite.get(), "0.1");
    for (int i = 0; i < 96; ++i) {
        WriteAll(inWrite.get(), zeros);
    }
    WriteAll(inWrite.get(), "\n");
    EXPECT_EQ(ReadLine(outRead.get()), "-1.28155157\n");
    PROCESS_MEMORY_COUNTERS memory{};
    EXPECT_TRUE(GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory));
    inWrite.Close();
    EXPECT_EQ(Finish(process).status, 0u);
    // The program's budget.
    EXPECT_LT(memory.PeakWorkingSetSize, SIZE_T{64} << 20);
}

// --- Errors: what cannot be read or written ---

// A handle the child inherits, opened on a path.
HANDLE Open(const std::wstring& path, DWORD access, DWORD disposition, DWORD flags) {
    SECURITY_ATTRIBUTES attributes = Inheritable();
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes,
                       disposition, flags, nullptr);
}

void ExpectSystemReason(const Outcome& run, const std::string& what) {
    // The reason is the system's own sentence, in the user's language.
    EXPECT_EQ(run.err.rfind(what, 0), 0u) << run.err;
    EXPECT_GT(run.err.size(), what.size() + 1) << run.err;
    EXPECT_EQ(run.err.back(), '\n');
    EXPECT_EQ(run.status, 2u);
}

TEST(NormqCliExe, InputThatCannotBeReadGivesStatusTwoAndTheReason) {
    const std::wstring path = TemporaryPath(L"write-only.txt");
    {
        const Handle writeOnly(Open(path, GENERIC_WRITE, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL));
        const Outcome run = RunCli(L"", "", {writeOnly.get()});
        EXPECT_EQ(run.out, "");
        ExpectSystemReason(run, "normq-cli: cannot read standard input: ");
    }
    DeleteFileW(path.c_str());

    wchar_t directory[MAX_PATH];
    GetTempPathW(MAX_PATH, directory);
    const Handle folder(Open(directory, GENERIC_READ, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS));
    const Outcome run = RunCli(L"", "", {folder.get()});
    EXPECT_EQ(run.out, "");
    ExpectSystemReason(run, "normq-cli: cannot read standard input: ");
}

TEST(NormqCliExe, OutputThatCannotBeWrittenGivesStatusTwoAndTheReason) {
    const std::wstring path = TemporaryPath(L"read-only.txt");
    {
        const Handle readOnly(Open(path, GENERIC_READ, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL));
        for (const wchar_t* arguments : {L"0.5", L"--help"}) {
            SCOPED_TRACE(Utf8(arguments));
            ExpectSystemReason(RunCli(arguments, "", {nullptr, readOnly.get()}),
                               "normq-cli: cannot write the results: ");
        }
        ExpectSystemReason(RunCli(L"", "0.5\n", {nullptr, readOnly.get()}),
                           "normq-cli: cannot write the results: ");
    }
    DeleteFileW(path.c_str());

    // A pipe whose reader has gone: Windows has no SIGPIPE, so this is a write error like any.
    Handle reading, writing;
    MakePipe(reading, writing, 1);
    reading.Close();
    ExpectSystemReason(RunCli(L"0.5", "", {nullptr, writing.get()}),
                       "normq-cli: cannot write the results: ");
}

// --- Pipes in no-wait mode, as a parent may hand them over ---

// A named pipe of which the child gets the client end, in no-wait mode; `inbound` when the child
// writes into it.
void MakeNoWaitPipe(Handle& server, Handle& client, bool inbound) {
    static int count = 0;
    const std::wstring name = L"\\\\.\\pipe\\normq-cli-test-" +
                              std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++count);
    *server.out() =
        CreateNamedPipeW(name.c_str(), inbound ? PIPE_ACCESS_INBOUND : PIPE_ACCESS_OUTBOUND,
                         PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(server.get(), INVALID_HANDLE_VALUE);
    *client.out() = Open(name, (inbound ? GENERIC_WRITE : GENERIC_READ) | FILE_WRITE_ATTRIBUTES,
                         OPEN_EXISTING, 0);
    ASSERT_NE(client.get(), INVALID_HANDLE_VALUE);
    DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
    ASSERT_TRUE(SetNamedPipeHandleState(client.get(), &mode, nullptr, nullptr));
}

TEST(NormqCliExe, NoWaitInputIsWaitedFor) {
    Handle server, client;
    MakeNoWaitPipe(server, client, false);
    const Outcome run = RunCliFed(L"",
                                  [&server](HANDLE) {
                                      // Time for the child's reads to find nothing; the answers do
                                      // not depend on it.
                                      WriteAll(server.get(), "0.975\n0.9");
                                      Sleep(200);
                                      WriteAll(server.get(), "5\n0.5\n");
                                      Sleep(200);
                                      server.Close();
                                  },
                                  {client.get()});
    EXPECT_EQ(run.out, "1.95996398\n1.64485363\n0\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0u);
}

TEST(NormqCliExe, NoWaitOutputIsWaitedOn) {
    // Far more than the pipe's 4 KiB, read only after a pause: the writes find it full.
    Handle server, client;
    MakeNoWaitPipe(server, client, true);
    std::string input, expected;
    for (int i = 0; i < 5000; ++i) {
        input += "0.975\n0.025\n";
        expected += "1.95996398\n-1.95996398\n";
    }
    Handle errRead, errWrite;
    MakePipe(errRead, errWrite, 1);
    std::string out, err;
    std::thread errReader = Drain(errRead.get(), err);
    std::thread outReader;
    const Outcome run = RunCliFed(L"",
                                  [&](HANDLE pipe) {
                                      WriteAll(pipe, input);
                                      Sleep(200);
                                      outReader = Drain(server.get(), out);
                                  },
                                  {nullptr, client.get(), errWrite.get()});
    client.Close();
    errWrite.Close();
    outReader.join();
    errReader.join();
    EXPECT_EQ(out, expected);
    EXPECT_EQ(err, "");
    EXPECT_EQ(run.status, 0u);
}

// --- The user's own decimal symbol ---

constexpr const wchar_t* kInternational = L"Control Panel\\International";

// The user's decimal symbol in the regional settings as it was, put back at the end of its scope.
class KeptDecimalSymbol {
public:
    KeptDecimalSymbol() {
        DWORD size = sizeof m_saved;
        m_hadValue = RegGetValueW(HKEY_CURRENT_USER, kInternational, L"sDecimal", RRF_RT_REG_SZ,
                                  nullptr, m_saved, &size) == ERROR_SUCCESS;
    }
    KeptDecimalSymbol(const KeptDecimalSymbol&) = delete;
    KeptDecimalSymbol& operator=(const KeptDecimalSymbol&) = delete;
    ~KeptDecimalSymbol() {
        if (m_hadValue) {
            SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, m_saved);
        } else {
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kInternational, L"sDecimal");
        }
    }

private:
    bool m_hadValue = false;
    wchar_t m_saved[8] = {};
};

// Sets the user's decimal symbol in the regional settings, and puts back what was there.
class RegionalSettings : public ::testing::Test {
protected:
    static constexpr const wchar_t* kKey = kInternational;

private:
    KeptDecimalSymbol m_kept;
};

TEST_F(RegionalSettings, TheUsersDecimalSymbolIsTheSeparator) {
    // A symbol of two UTF-8 bytes, in place of the locale's "." (the test runs under C.UTF-8).
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L"\u066b"));
    const Outcome run = RunCli(L"0\u066b975 0.975");
    EXPECT_EQ(run.out, "1\u066b95996398\n" + kRefused);
    EXPECT_EQ(run.status, 1u);
}

// cmd's `echo 0,975 | normq-cli` sends the blank before the bar too, and CR LF.
TEST_F(RegionalSettings, ACommaTextFromEchoThroughAPipe) {
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L","));
    const Outcome run = RunCli(L"", "0,975 \r\n");
    EXPECT_EQ(run.out, "1,95996398\n");
    EXPECT_EQ(run.status, 0u);
}

struct SymbolCase : testing::NamedRow {
    std::wstring symbol;
};

// A decimal symbol written straight into the registry, as `reg add` would, past the checks of
// the regional settings' dialog: the typed form keeps its meaning and "." is the separator.
class UnusableDecimalSymbol : public RegionalSettings,
                              public ::testing::WithParamInterface<SymbolCase> {};

TEST_P(UnusableDecimalSymbol, LeavesThePoint) {
    const std::wstring& symbol = GetParam().symbol;
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"sDecimal", REG_SZ, symbol.c_str(),
                              static_cast<DWORD>((symbol.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    // The symbol between digits is refused; an exponent, its sign and the digits read as ever.
    const Outcome run = RunCli(L"0.975 \"0" + symbol + L"975\" 1e-3");
    EXPECT_EQ(run.out, "1.95996398\n" + kRefused + "-3.09023231\n");
    EXPECT_EQ(run.status, 1u);
}

const SymbolCase kUnusableSymbols[] = {
    {{"digit"}, L"5"},
    {{"small_e"}, L"e"},
    {{"capital_e"}, L"E"},
    {{"minus"}, L"-"},
    {{"plus"}, L"+"},
    {{"space"}, L" "},
    {{"tab"}, L"\t"},
    {{"empty"}, L""},
    {{"four_characters"}, L",,,,"},
    {{"digit_after_comma"}, L",0"},
    {{"lone_surrogate"}, L"\xd800"},
};

INSTANTIATE_TEST_SUITE_P(Registry, UnusableDecimalSymbol, ::testing::ValuesIn(kUnusableSymbols),
                         testing::RowName());

// --- A console: UTF-16 in and out ---

// This program's own console, which the runs share; Wine's needs an X display for its buffer.
class Console : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Once for every suite of this fixture: Wine loses this program's report after a second
        // AllocConsole.
        if (s_ready) {
            return;
        }
        // AllocConsole may point this program's own standard handles at the console: the test's
        // report must still reach CTest.
        const HANDLE saved[] = {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
                                GetStdHandle(STD_ERROR_HANDLE)};
        FreeConsole();
        s_ready = AllocConsole() != 0;
        SetStdHandle(STD_INPUT_HANDLE, saved[0]);
        SetStdHandle(STD_OUTPUT_HANDLE, saved[1]);
        SetStdHandle(STD_ERROR_HANDLE, saved[2]);
        SECURITY_ATTRIBUTES attributes = Inheritable();
        s_input =
            CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        &attributes, OPEN_EXISTING, 0, nullptr);
        s_output =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes, OPEN_EXISTING, 0, nullptr);
        // Wider than any line of the help, tall enough for all of it.
        s_ready = s_ready && SetConsoleScreenBufferSize(s_output, kSize) != 0;
    }

    void SetUp() override {
        ASSERT_TRUE(s_ready) << "no console with a screen buffer: Wine's needs an X display, "
                                "which the tests' fixture `wine` starts";
        DWORD written = 0;
        FillConsoleOutputCharacterW(s_output, L' ', kSize.X * kSize.Y, {0, 0}, &written);
        SetConsoleCursorPosition(s_output, {0, 0});
        FlushConsoleInputBuffer(s_input);
    }

    static Outcome RunInConsole(const std::wstring& arguments) {
        return Finish(Start(arguments, s_input, s_output, s_output, 0));
    }

    // Keys as a person types them; "\r" is Enter and "\x1a" Ctrl+Z.
    static void Type(const std::wstring& keys) {
        for (const wchar_t key : keys) {
            INPUT_RECORD records[2] = {};
            for (int i = 0; i < 2; ++i) {
                KEY_EVENT_RECORD& event = records[i].Event.KeyEvent;
                records[i].EventType = KEY_EVENT;
                event.bKeyDown = i == 0;
                event.wRepeatCount = 1;
                event.uChar.UnicodeChar = key;
                event.wVirtualKeyCode = key == L'\r' ? VK_RETURN : key == L'\x1a' ? 'Z' : 0;
                event.dwControlKeyState = key == L'\x1a' ? LEFT_CTRL_PRESSED : 0;
            }
            DWORD written = 0;
            WriteConsoleInputW(s_input, records, 2, &written);
        }
    }

    // The screen's lines up to the cursor's, without trailing spaces, as UTF-8.
    static std::vector<std::string> Screen() {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(s_output, &info);
        std::vector<std::string> lines;
        for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
            std::wstring line(kSize.X, L' ');
            DWORD read = 0;
            ReadConsoleOutputCharacterW(s_output, line.data(), kSize.X, {0, y}, &read);
            line.resize(read);
            line.erase(line.find_last_not_of(L' ') + 1);
            lines.push_back(Utf8(line));
        }
        while (!lines.empty() && lines.back().empty()) {
            lines.pop_back();
        }
        return lines;
    }

    static constexpr COORD kSize = {160, 100};
    static inline bool s_ready = false;
    static inline HANDLE s_input = nullptr;
    static inline HANDLE s_output = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(Console, ShowsTheAnswersAndTheJapaneseMessage) {
    const Outcome run = RunInConsole(L"0.975 abc");
    EXPECT_EQ(Screen(), (Lines{"1.95996398", "設定された値が不適切です"}));
    EXPECT_EQ(run.status, 1u);
}

TEST_F(Console, ShowsAnErrorWithItsNonAsciiOption) {
    const Outcome run = RunInConsole(L"--x\u65e5\u672c");
    EXPECT_EQ(Screen(), (Lines{"normq-cli: unknown option --x日本 (try --help)"}));
    EXPECT_EQ(run.status, 2u);
}

TEST_F(Console, ShowsTheHelpInJapanese) {
    const Outcome run = RunInConsole(L"--help");
    const Lines screen = Screen();
    ASSERT_FALSE(screen.empty());
    EXPECT_EQ(screen.front(), "Usage: normq-cli [TEXT...]");
    bool shown = false;
    for (const std::string& line : screen) {
        shown = shown || line.find("\"設定された値が不適切です\"") != std::string::npos;
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(run.status, 0u);
}

TEST_F(Console, ReadsTypedLinesUntilCtrlZ) {
    // The console echoes each line as it is typed; each answer follows its line. Full-width
    // digits arrive as typed and are refused.
    Type(L"0.975\r\uff10\uff0e\uff15\r0.5\r\x1a\r");
    const Outcome run = RunInConsole(L"");
    EXPECT_EQ(Screen(), (Lines{"0.975", "1.95996398", "０．５", "設定された値が不適切です", "0.5",
                               "0", "^Z"}));
    EXPECT_EQ(run.status, 1u);
}

// --- A console's code page, in the pipes and files of a program that has the console ---

// A run whose streams are pipes or files while it shares this program's console, set to a code
// page; the console's code page is put back after each test.
class ConsoleCodePage : public Console {
protected:
    void SetUp() override {
        Console::SetUp();
        m_saved = GetConsoleOutputCP();
    }
    void TearDown() override { SetConsoleOutputCP(m_saved); }

    static Outcome RunAt(UINT codePage, const std::wstring& arguments, Streams streams = {}) {
        EXPECT_TRUE(SetConsoleOutputCP(codePage));
        streams.flags = 0;
        return RunCli(arguments, "", streams);
    }

private:
    UINT m_saved = 0;
};

const std::string kLossWarning =
    "normq-cli: characters that the console's code page lacks were written as ?;\r\n"
    "normq-cli: chcp 65001 (UTF-8) or NORMQ_OUTPUT_UTF8=1 writes them as they are\r\n";

struct CodePageCase : testing::NamedRow {
    UINT codePage;
    const wchar_t* arguments;
    std::string out;
    std::string err;
};

const CodePageCase kCodePageCases[] = {
    // What | more, | find and type read at a Japanese console's default.
    {{"japanese"},
     932,
     L"0.975 abc",
     "1.95996398\r\n\x90\xDD\x92\xE8\x82\xB3\x82\xEA\x82\xBD\x92\x6C\x82\xAA\x95\x73\x93\x4B"
     "\x90\xD8\x82\xC5\x82\xB7\r\n",
     ""},
    {{"japanese_error"},
     932,
     L"--x\u65e5\u672c",
     "",
     "normq-cli: unknown option --x\x93\xFA\x96\x7B (try --help)\r\n"},
    {{"utf8"}, 65001, L"0.975 abc", "1.95996398\r\n" + kMessage + "\r\n", ""},
    // A code page without Japanese: question marks, never a best fit, and a word on why.
    {{"western"}, 1252, L"abc 0.025", "????????????\r\n-1.95996398\r\n", kLossWarning},
};

class CodePageTable : public ConsoleCodePage, public ::testing::WithParamInterface<CodePageCase> {};

TEST_P(CodePageTable, PipesGetTheConsolesCodePageWithCrLf) {
    const CodePageCase& c = GetParam();
    const Outcome run = RunAt(c.codePage, c.arguments);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(NormqCliExe, CodePageTable, ::testing::ValuesIn(kCodePageCases),
                         testing::RowName());

// The whole help, decoded with the code page as a reader does, is the help without a console.
TEST_F(ConsoleCodePage, TheHelpReadsTheSameInAFileAtEachCodePage) {
    std::string expected = RunCli(L"--help").out;
    for (std::size_t at = 0; (at = expected.find('\n', at)) != std::string::npos; at += 2) {
        expected.insert(at, 1, '\r');
    }
    for (const UINT codePage : {932u, 65001u}) {
        SCOPED_TRACE(codePage);
        const std::wstring path = TemporaryPath(L"help.txt");
        Outcome run;
        {
            const Handle file(Open(path, GENERIC_WRITE, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL));
            run = RunAt(codePage, L"--help", {nullptr, file.get()});
        }
        std::string bytes;
        {
            const Handle file(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
            char buffer[65536];
            DWORD count = 0;
            while (ReadFile(file.get(), buffer, sizeof buffer, &count, nullptr) && count > 0) {
                bytes.append(buffer, count);
            }
        }
        DeleteFileW(path.c_str());
        std::wstring wide(bytes.size(), L'\0');
        wide.resize(MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                        static_cast<int>(bytes.size()), wide.data(),
                                        static_cast<int>(wide.size())));
        EXPECT_EQ(Utf8(wide), expected);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0u);
    }
}

TEST_F(ConsoleCodePage, Utf8AsOnLinuxWhenAsked) {
    SetEnvironmentVariableW(L"NORMQ_OUTPUT_UTF8", L"1");
    const Outcome run = RunAt(932, L"0.975 abc");
    SetEnvironmentVariableW(L"NORMQ_OUTPUT_UTF8", nullptr);
    EXPECT_EQ(run.out, "1.95996398\n" + kRefused);
    EXPECT_EQ(run.status, 1u);
}

// An Arabic decimal separator that the code page lacks: a question mark, not the comma that a
// best fit could make of it, so that the answer does not read as another number.
TEST_F(ConsoleCodePage, ASeparatorThatTheCodePageLacksIsNoNumber) {
    const KeptDecimalSymbol kept;
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L"\u066b"));
    const Outcome run = RunAt(1252, L"0\u066b975");
    EXPECT_EQ(run.out, "1?95996398\r\n");
    EXPECT_EQ(run.err, kLossWarning);
    EXPECT_EQ(run.status, 0u);
}

}  // namespace
}  // namespace normq::testing
