// normq-cli run as a child process: its standard streams piped to the test, its exit and its peak
// memory read back.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace normq::testing {

struct CliRun {
    std::string out;
    std::string err;
    int status = -1;  // the exit status, or 128 + the signal's number as a shell shows it
    long peakResidentKiB = 0;
};

struct Child {
    pid_t pid = -1;
    int in = -1;   // the child's standard input
    int out = -1;  // the child's standard output
    int err = -1;  // the child's standard error
};

// Runs in the child between fork and exec, to arrange a fault: a resource limit, a descriptor in
// place of a standard stream.
using ChildSetUp = std::function<void()>;

// Run in the child: lowers the soft limit on `resource` (RLIMIT_AS, RLIMIT_STACK...) to `bytes`.
void SetSoftLimit(int resource, rlim_t bytes);

// An environment entry that preloads into the child a library in which every allocation fails
// once the child receives SIGUSR1, and only the next one once it receives SIGUSR2.
std::string AllocationFailingOnSignal();

// Writes the child's input to the descriptor it is given, which is closed after it returns.
using Feeder = std::function<void(int fd)>;

// Starts normq-cli, or `program` where one is named, with `arguments` and exactly `environment`,
// its standard streams piped.
Child StartCli(const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment = {}, const ChildSetUp& setUp = {},
               const char* program = nullptr);

// Writes all of `bytes`; false once the reader has gone.
bool WriteAll(int fd, std::string_view bytes);

// Feeds the child from a thread of its own while its output and errors are read to their end, then
// waits for it.
CliRun Finish(const Child& child, const Feeder& feed);

int Wait(const Child& child);

// Runs normq-cli, or `program`, with `arguments`, `input` on standard input and exactly
// `environment`.
CliRun RunCli(const std::vector<std::string>& arguments, const std::string& input,
              const std::vector<std::string>& environment = {}, const ChildSetUp& setUp = {},
              const char* program = nullptr);

}  // namespace normq::testing
