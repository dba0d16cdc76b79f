// Preloaded into normq-cli by its tests (LD_PRELOAD): once the process receives SIGUSR1, every
// malloc fails, as if memory ran out at that moment. Whatever the program allocates from then on,
// in a conversion or for an answer, meets the failure at once. After SIGUSR2 only the next malloc
// fails, as when one large request cannot be had and memory is plentiful again after it.
#include <csignal>
#include <cstddef>
#include <cstdlib>

// glibc's own allocator, which this one wraps.
extern "C" void* __libc_malloc(std::size_t size);  // NOLINT(bugprone-reserved-identifier)

namespace {

constexpr std::sig_atomic_t kAvailable = 0;
constexpr std::sig_atomic_t kExhausted = 1;
constexpr std::sig_atomic_t kOneFailure = 2;

volatile std::sig_atomic_t g_state = kAvailable;

void Exhaust(int signal) { g_state = signal == SIGUSR1 ? kExhausted : kOneFailure; }

// Before the program's main: the signal arms the failure. SA_RESTART lets a read that the
// signal interrupts carry on as if nothing happened.
[[maybe_unused]] const bool g_armed = [] {
    struct sigaction action {};
    action.sa_handler = Exhaust;
    action.sa_flags = SA_RESTART;
    return sigaction(SIGUSR1, &action, nullptr) == 0 && sigaction(SIGUSR2, &action, nullptr) == 0;
}();

}  // namespace

extern "C" void* malloc(std::size_t size) {
    if (g_state == kAvailable) {
        return __libc_malloc(size);
    }
    if (g_state == kOneFailure) {
        g_state = kAvailable;
    }
    return nullptr;
}
