// The standard streams on a POSIX system: read(2) and write(2) on descriptors 0, 1 and 2, with
// poll(2) for a descriptor that a parent handed over non-blocking.
#include <malloc.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/standard_streams.h"

namespace normq::cli {
namespace {

// One malloc arena for every thread, set before the second thread exists. glibc gives a new
// thread an arena of its own, which reserves 64 MiB of address space; under an address-space limit
// that cannot be had, and glibc then maps each of that thread's allocations on its own until the
// room runs out. normq-cli's threads allocate little, and mostly from their own caches.
[[maybe_unused]] const bool g_oneArena = mallopt(M_ARENA_MAX, 1) == 1;

// Runs `call`, a read or write on `fd`, until it does not fail for a passing reason: again after a
// signal, and after waiting for `events` while a non-blocking descriptor is not ready. On failure,
// errno says why.
template <typename Call>
ssize_t Retry(int fd, short events, const Call& call) {
    for (;;) {
        const ssize_t n = call();
        if (n >= 0) {
            return n;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd ready{fd, events, 0};
            if (poll(&ready, 1, -1) < 0 && errno != EINTR) {
                return -1;
            }
        } else if (errno != EINTR) {
            return -1;
        }
    }
}

// Writes all of `bytes` to `fd`; false, with errno set, when it cannot.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = Retry(fd, POLLOUT, [&] { return write(fd, bytes.data(), bytes.size()); });
        if (n < 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::vector<std::string> Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

ReadResult ReadStandardInput(char* buffer, std::size_t size) {
    const ssize_t n = Retry(STDIN_FILENO, POLLIN, [&] { return read(STDIN_FILENO, buffer, size); });
    if (n < 0) {
        return {0, false, std::strerror(errno)};
    }
    return {static_cast<std::size_t>(n), true, {}};
}

bool WriteStandardOutput(std::string_view bytes, std::string& error) {
    if (WriteAll(STDOUT_FILENO, bytes)) {
        return true;
    }
    error = std::strerror(errno);
    return false;
}

void WriteStandardError(std::string_view text) { WriteAll(STDERR_FILENO, text); }

}  // namespace normq::cli
