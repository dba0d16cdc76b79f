// The calling thread's processor time, which a machine busy with other work does not inflate.
#pragma once

namespace normq::bench {

// Seconds of processor time that the calling thread has used so far.
double ThreadSeconds();

}  // namespace normq::bench
