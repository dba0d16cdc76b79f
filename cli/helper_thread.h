// normq-cli's second thread: it answers the first half of each batch worth sharing while the caller
// answers the second.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

#include "cli/share.h"

namespace normq::cli {

class HelperThread {
public:
    // How the thread answers `count` texts into a share; it must not throw.
    using Work = std::function<void(const std::string_view* texts, std::size_t count, Share&)>;

    explicit HelperThread(Work work) : m_work(std::move(work)) {}
    ~HelperThread();
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;

    // Whether the thread runs; the first call starts it, when it can be had.
    bool Ready();
    // Hands the thread its half; the texts and the share must stay until Wait returns.
    void Give(const std::string_view* texts, std::size_t count, Share& share);
    void Wait();

private:
    void Start();
    void Loop();

    Work m_work;
    bool m_tried = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    const std::string_view* m_texts = nullptr;
    std::size_t m_count = 0;
    Share* m_share = nullptr;
    bool m_busy = false;  // given a share and not yet done with it
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace normq::cli
