/*
 * Sums the calling thread's kernel and user times, as Windows reports them, into seconds.
 */
#include <windows.h>

#include "bench/thread_time.h"

namespace normq::bench {

double ThreadSeconds() {
    FILETIME creation, exit, kernel, user;
    GetThreadTimes(GetCurrentThread(), &creation, &exit, &kernel, &user);
    auto seconds = [](const FILETIME& t) {  // in units of 100 ns
        // Joins the two 32-bit halves, then scales: 15,000,000 units give 1.5 seconds.
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) |
                                   t.dwLowDateTime) *
               1e-7;
    };
    return seconds(kernel) + seconds(user);
}

}  // namespace normq::bench
