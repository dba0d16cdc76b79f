// normq-cli's answering: typed texts in, their lines out in input order, a large batch shared
// between two threads, in memory taken once at the start.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/front_end.h"
#include "text/decimal_scanner.h"

namespace normq::cli {

// What one thread needs for its share of a batch, and what it made of it: the share's lines in
// order, and whether the solver asked the program to end (after the text that asked, nothing more
// of the share was done) or memory ran out (`out` then holds the lines finished before).
// The share is also the front end that the thread hands the calculate command: the core's
// messages and end request are collected here, for the output in order.
// Aligned to a cache line of its own: the two threads' shares sit side by side.
struct alignas(64) Share final : FrontEnd {
    explicit Share(std::string_view separator) : scanner(separator) {}

    void ShowMessage(std::string_view text) override {
        messages.append(text);
        messages.push_back('\n');
    }
    void RequestTermination() override { terminationRequested = true; }

    DecimalScanner scanner;  // reads each text in turn, keeping its buffers from one to the next
    std::string out;
    std::string messages;  // the core's messages, a line each
    bool anyRefused = false;
    bool terminationRequested = false;
    bool outOfMemory = false;
};

class Answering {
public:
    // Takes the memory that answering needs from here on; throws std::bad_alloc when it cannot.
    explicit Answering(std::string_view separator);
    Answering(const Answering&) = delete;
    Answering& operator=(const Answering&) = delete;

    // Queues `text`, which must stay readable until the next Flush; a full batch is answered at
    // once. Each of these three returns false once the program must end.
    bool Add(std::string_view text);
    // Answers the queued texts and writes their lines.
    bool Flush();
    // Answers, after the queued texts, one text that was fed to `scanned` piece by piece.
    bool Answer(const DecimalScanner& scanned);

    bool AnyRefused() const { return m_anyRefused; }
    bool TerminationRequested() const { return m_terminationRequested; }
    // A write failed or memory ran out; it was reported.
    bool Failed() const { return m_failed; }

private:
    // The second thread, started for the first batch worth sharing; it answers the first half of
    // each such batch while the caller answers the second.
    class Helper {
    public:
        explicit Helper(const Answering& owner) : m_owner(owner) {}
        ~Helper();
        Helper(const Helper&) = delete;
        Helper& operator=(const Helper&) = delete;

        // Whether the thread runs; the first call starts it, when it can be had.
        bool Ready();
        void Give(const std::string_view* texts, std::size_t count, Share& share);
        void Wait();

    private:
        void Start();
        void Loop();

        const Answering& m_owner;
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

    void AnswerTexts(const std::string_view* texts, std::size_t count, Share& share) const noexcept;
    bool Deliver(const Share& share);

    std::string m_separator;
    std::vector<std::string_view> m_queued;
    Share m_first;
    Share m_second;
    bool m_anyRefused = false;
    bool m_terminationRequested = false;
    bool m_failed = false;
    Helper m_helper;  // last: its thread ends before the rest goes
};

}  // namespace normq::cli
