/*
 * Runs the program as a child through fork and execve, with one pipe for each standard stream.
 * StartCli must come first; Finish or Wait then reap the child by its pid. Finish writes the input
 * from a second thread while the parent polls output and errors together, so neither side can
 * stall on a full pipe, then reads the exit status and peak memory through wait4. RunCli joins the
 * two for one input string.
 */
#include "tests/cli/cli_process.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <thread>

namespace normq::testing {
namespace {

// A normal exit gives its code and death by a signal gives 128 plus its number, as a shell shows
// it: SIGKILL (9) gives 137; anything else gives -1.
int StatusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) {
        return WEXITSTATUS(waitStatus);
    }
    return WIFSIGNALED(waitStatus) ? 128 + WTERMSIG(waitStatus) : -1;
}

}  // namespace

Child StartCli(const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment, const ChildSetUp& setUp,
               const char* program) {
    if (program == nullptr) {
        program = NORMQ_CLI_PATH;
    }
    int toChild[2];
    int fromChild[2];
    int errorsFromChild[2];
    // On failure the default Child is returned, with pid and descriptors all -1.
    if (pipe(toChild) != 0 || pipe(fromChild) != 0 || pipe(errorsFromChild) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // The test ignores SIGPIPE to see its writes fail; the program must meet it as a filter
        // would.
        std::signal(SIGPIPE, SIG_DFL);
        // The duplicates are made before the originals are closed below, since dup2 needs them
        // open.
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        dup2(errorsFromChild[1], STDERR_FILENO);
        // A write end left open in the child would keep the parent's reads from ever seeing end of
        // file.
        for (const int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1], errorsFromChild[0],
                             errorsFromChild[1]}) {
            close(fd);
        }
        // Runs after the redirection, so it can replace a standard stream or set limits that carry
        // over to the program through execve.
        if (setUp) {
            setUp();
        }
        std::vector<char*> argv{const_cast<char*>(program)};
        for (const std::string& a : arguments) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        // execve takes exactly this list, so the child inherits none of the test's environment.
        std::vector<char*> envp;
        envp.reserve(environment.size() + 1);
        for (const std::string& e : environment) {
            envp.push_back(const_cast<char*>(e.c_str()));
        }
        envp.push_back(nullptr);
        execve(program, argv.data(), envp.data());
        // Reached only if execve fails; the parent sees status 127, and _exit skips the flushing
        // of stdio buffers copied from the test process.
        _exit(127);
    }
    // The parent keeps only its own ends, so its reads of out and err reach end of file once the
    // child exits.
    close(toChild[0]);
    close(fromChild[1]);
    close(errorsFromChild[1]);
    return {pid, toChild[1], fromChild[0], errorsFromChild[0]};
}

void SetSoftLimit(int resource, rlim_t bytes) {
    rlimit limit{};
    // Keeps the hard limit that getrlimit reports and changes only the soft one; failures go
    // unreported.
    getrlimit(resource, &limit);
    limit.rlim_cur = bytes;
    setrlimit(resource, &limit);
}

std::string AllocationFailingOnSignal() { return "LD_PRELOAD=" NORMQ_FAILING_ALLOCATION_PATH; }

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        // An interrupted write is retried, and any other error ends with false; a short write
        // loops for the rest.
        if (n < 0 && errno != EINTR) {
            return false;
        }
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    return true;
}

CliRun Finish(const Child& child, const Feeder& feed) {
    // A child that ends before reading all its input must fail the feeder's write, not kill the
    // test.
    std::signal(SIGPIPE, SIG_IGN);
    // The child can fill its output pipe before it has read all its input, so feeding and reading
    // from one thread could block both for ever.
    std::thread feeder([&] {
        feed(child.in);
        close(child.in);
    });
    CliRun run;
    pollfd streams[] = {{child.out, POLLIN, 0}, {child.err, POLLIN, 0}};
    std::string* texts[] = {&run.out, &run.err};
    int open = 2;
    // No timeout: poll waits until a stream has data or hangs up; a hang-up shows in revents even
    // though only POLLIN was asked for.
    while (open > 0 && poll(streams, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (streams[i].revents == 0) {
                continue;
            }
            char buffer[65536];
            const ssize_t n = read(streams[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                close(streams[i].fd);
                streams[i].fd = -1;  // poll skips it from now on
                --open;
            }
        }
    }
    feeder.join();
    int waitStatus = 0;
    rusage usage{};
    wait4(child.pid, &waitStatus, 0, &usage);
    run.status = StatusOf(waitStatus);
    // On Linux ru_maxrss is in kibibytes.
    run.peakResidentKiB = usage.ru_maxrss;
    return run;
}

int Wait(const Child& child) {
    int waitStatus = 0;
    waitpid(child.pid, &waitStatus, 0);
    return StatusOf(waitStatus);
}

CliRun RunCli(const std::vector<std::string>& arguments, const std::string& input,
              const std::vector<std::string>& environment, const ChildSetUp& setUp,
              const char* program) {
    // WriteAll's result is ignored, so a child that stops reading early just ends the feeding.
    return Finish(StartCli(arguments, environment, setUp, program),
                  [&](int fd) { WriteAll(fd, input); });
}

}  // namespace normq::testing
