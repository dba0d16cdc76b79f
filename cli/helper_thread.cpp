#include "cli/helper_thread.h"

#include <cstdlib>
#include <new>
#include <system_error>

namespace normq::cli {
namespace {

// Room left for both threads' work once the second thread's stack is mapped.
constexpr std::size_t kHeadroom = std::size_t{1} << 20;

}  // namespace

HelperThread::~HelperThread() {
    if (!m_thread.joinable()) {
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_one();
    m_thread.join();
}

bool HelperThread::Ready() {
    if (!m_tried) {
        m_tried = true;
        Start();
    }
    return m_thread.joinable();
}

void HelperThread::Start() {
    // The thread's stack takes its share of the address space for the rest of the run. Room for
    // the work of both threads is held while it is mapped, so that under an address-space limit
    // the thread starts only where it leaves that room; otherwise one thread does all the work.
    // (Volatile: an allocation that is never used could be left out.)
    void* volatile headroom = std::malloc(kHeadroom);
    if (headroom == nullptr) {
        return;
    }
    try {
        m_thread = std::thread(&HelperThread::Loop, this);
    } catch (const std::system_error&) {  // a limit on processes or on address space
    } catch (const std::bad_alloc&) {
    }
    std::free(headroom);
}

void HelperThread::Give(const std::string_view* texts, std::size_t count, Share& share) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_texts = texts;
        m_count = count;
        m_share = &share;
        m_busy = true;
    }
    m_changed.notify_one();
}

void HelperThread::Wait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_busy; });
}

void HelperThread::Loop() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_busy || m_stopping; });
        if (!m_busy) {
            return;
        }
        lock.unlock();
        m_work(m_texts, m_count, *m_share);
        lock.lock();
        m_busy = false;
        m_changed.notify_one();
    }
}

}  // namespace normq::cli
