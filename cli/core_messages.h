// Where the core's messages and termination requests go while normq-cli answers: to the share
// that the calling thread is answering.
#pragma once

#include "cli/share.h"

namespace normq::cli {

// While it exists, the core's messages and termination requests are collected into the share that
// each thread names with a ShareBeingAnswered.
class CoreMessageRouting {
public:
    CoreMessageRouting();
    ~CoreMessageRouting();
    CoreMessageRouting(const CoreMessageRouting&) = delete;
    CoreMessageRouting& operator=(const CoreMessageRouting&) = delete;
};

// While it exists, the calling thread's core messages and termination requests go to `share`.
class ShareBeingAnswered {
public:
    explicit ShareBeingAnswered(Share& share);
    ~ShareBeingAnswered();
    ShareBeingAnswered(const ShareBeingAnswered&) = delete;
    ShareBeingAnswered& operator=(const ShareBeingAnswered&) = delete;
};

}  // namespace normq::cli
