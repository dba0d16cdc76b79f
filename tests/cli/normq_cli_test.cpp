// normq-cli as a user runs it: arguments or standard input in, one line each out, and the exit
// status; the decimal separator from the locale variables in their order of precedence.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

struct CliRun {
    std::string out;
    int status = -1;
};

struct Child {
    pid_t pid = -1;
    int in = -1;   // the child's standard input
    int out = -1;  // the child's standard output
};

// Starts normq-cli with `arguments` and exactly `environment`, its standard streams piped.
Child StartCli(const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment) {
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        close(toChild[1]);
        close(fromChild[0]);
        std::vector<char*> argv{const_cast<char*>(NORMQ_CLI_PATH)};
        for (const std::string& a : arguments) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        envp.reserve(environment.size() + 1);
        for (const std::string& e : environment) {
            envp.push_back(const_cast<char*>(e.c_str()));
        }
        envp.push_back(nullptr);
        execve(NORMQ_CLI_PATH, argv.data(), envp.data());
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    return {pid, toChild[1], fromChild[0]};
}

void Send(const Child& child, const std::string& input) {
    if (write(child.in, input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
        ADD_FAILURE() << "short write";
    }
}

int Wait(const Child& child) {
    int status = 0;
    waitpid(child.pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs normq-cli with `arguments`, `input` on standard input and exactly `environment`.
CliRun RunCli(const std::vector<std::string>& arguments, const std::string& input,
              const std::vector<std::string>& environment = {}) {
    const Child child = StartCli(arguments, environment);
    // Inputs here are small enough for the pipe buffer, so writing before reading cannot block.
    Send(child, input);
    close(child.in);
    CliRun run;
    char buffer[4096];
    ssize_t n;
    while ((n = read(child.out, buffer, sizeof buffer)) > 0) {
        run.out.append(buffer, static_cast<std::size_t>(n));
    }
    close(child.out);
    run.status = Wait(child);
    return run;
}

const std::string kRefused = "設定された値が不適切です\n";

TEST(NormqCli, ArgumentsAreTextsAndStatusSaysWhetherAllWereAccepted) {
    CliRun run = RunCli({"0.975", " 0.9 ", "0.5"}, "");
    EXPECT_EQ(run.out, "1.95996398\n1.28155157\n0\n");
    EXPECT_EQ(run.status, 0);

    run = RunCli({"0.025", "abc", "", "-0.3"}, "");
    EXPECT_EQ(run.out, "-1.95996398\n" + kRefused + kRefused + kRefused);
    EXPECT_EQ(run.status, 1);
}

TEST(NormqCli, StandardInputGivesOneTextPerLine) {
    // A carriage return before the newline is dropped; a last line without newline still counts.
    CliRun run = RunCli({}, "0.95\r\n1e-10\n\n0,975\n0.6");
    EXPECT_EQ(run.out, "1.64485363\n-6.3613409\n" + kRefused + kRefused + "0.253347103\n");
    EXPECT_EQ(run.status, 1);

    run = RunCli({}, "");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 0);
}

TEST(NormqCli, AnswersEachLineWhileInputIsStillOpen) {
    // As at a terminal: each answer must come before the next line is typed.
    const Child child = StartCli({}, {});
    for (const auto& [typed, answer] :
         {std::pair{"0.975\n", "1.95996398\n"}, {"x\n", "設定された値が不適切です\n"}}) {
        Send(child, typed);
        std::string line;
        char c;
        // A guard against a hang, not a measure of time.
        pollfd ready{child.out, POLLIN, 0};
        while (line.find('\n') == std::string::npos && poll(&ready, 1, 30000) == 1 &&
               read(child.out, &c, 1) == 1) {
            line.push_back(c);
        }
        EXPECT_EQ(line, answer);
    }
    close(child.in);
    close(child.out);
    EXPECT_EQ(Wait(child), 1);
}

TEST(NormqCli, OptionsAndTextsThatLookLikeOptions) {
    CliRun run = RunCli({"--help"}, "");
    EXPECT_NE(run.out.find("Usage: normq-cli"), std::string::npos);
    EXPECT_EQ(run.status, 0);

    run = RunCli({"--bogus"}, "");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 2);

    // A negative number is a text, and "--" lets any later argument be one.
    run = RunCli({"-0.3", "--", "--help"}, "");
    EXPECT_EQ(run.out, kRefused + kRefused);
    EXPECT_EQ(run.status, 1);
}

TEST(NormqCli, OnlyALetterAfterTheDashesMakesAnOption) {
    // The edges of both letter ranges are options; the characters just beyond them, digits and a
    // number are texts, refused one by one.
    for (const char* option : {"--a", "--z", "--x", "--A", "--Z"}) {
        const CliRun run = RunCli({option}, "");
        EXPECT_EQ(run.out, "") << option;
        EXPECT_EQ(run.status, 2) << option;
    }
    for (const char* text : {"--5", "--0.5", "--{", "--`", "--@", "--["}) {
        const CliRun run = RunCli({text}, "");
        EXPECT_EQ(run.out, kRefused) << text;
        EXPECT_EQ(run.status, 1) << text;
    }
}

struct LocaleCase {
    const char* name;
    std::vector<std::string> environment;
    const char* expected;  // for the texts "0,975" and "0.975"
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class NormqCliLocale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(NormqCliLocale, TakesTheSeparatorFromTheFirstLocaleVariableSet) {
    const CliRun run = RunCli({"0,975", "0.975"}, "", GetParam().environment);
    EXPECT_EQ(run.out, GetParam().expected);
}

const std::string kCommaLocale = "1,95996398\n" + kRefused;
const std::string kPointLocale = kRefused + "1.95996398\n";

// de_DE need not be generated on this system: the separator comes from Qt's own locale data.
const LocaleCase kLocaleCases[] = {
    {"none_set", {}, kPointLocale.c_str()},
    {"lang", {"LANG=de_DE.UTF-8"}, kCommaLocale.c_str()},
    {"japanese", {"LANG=ja_JP.UTF-8"}, kPointLocale.c_str()},
    {"lc_numeric_over_lang", {"LANG=C", "LC_NUMERIC=fr_FR.UTF-8"}, kCommaLocale.c_str()},
    {"lc_all_over_lc_numeric", {"LC_ALL=C.UTF-8", "LC_NUMERIC=de_DE.UTF-8"}, kPointLocale.c_str()},
    {"lc_all_comma", {"LC_ALL=de_DE.UTF-8", "LANG=en_US.UTF-8"}, kCommaLocale.c_str()},
};

INSTANTIATE_TEST_SUITE_P(Separator, NormqCliLocale, ::testing::ValuesIn(kLocaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
