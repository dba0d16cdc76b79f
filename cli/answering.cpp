// Batches of texts: one below kLinesWorthSharing lines is answered at once by the caller; a larger
// one is cut in two halves, answered side by side, and written in order. The batch, not the input,
// bounds what is held: its views of the texts and its lines, in buffers reserved at the start and
// reused, so that answering a million lines maps no more memory than answering one.
#include "cli/answering.h"

#include <new>

#include "cli/diagnostics.h"
#include "cli/output.h"
#include "cli/standard_streams.h"
#include "command/calc_command.h"

namespace normq::cli {
namespace {

// Below this many lines a second thread costs more than it saves.
constexpr std::size_t kLinesWorthSharing = 256;
// Small enough that its views and lines take well under a megabyte, large enough that each half
// is worth a thread many times over.
constexpr std::size_t kBatchLines = 1 << 13;
static_assert(kLinesWorthSharing <= kBatchLines / 2, "a batch that one share takes fits in it");
// The longest line is the refusal's: its bytes, and the newline where its array has the null. An
// answer under a separator of many bytes could be longer; the buffer then grows once, and stays.
constexpr std::size_t kLongestLine = sizeof kInvalidInputMessage;

// Answers texts 0 to count - 1 into `share`, `calculate(i)` giving text i's outcome. Nothing may
// escape a thread's function, so a failed allocation ends the share instead.
template <typename Calculate>
void AnswerInto(Share& share, std::size_t count, const Calculate& calculate) noexcept {
    share.out.clear();
    share.messages.clear();
    share.anyRefused = false;
    share.terminationRequested = false;
    share.outOfMemory = false;
    std::size_t finished = 0;  // the length of share.out that holds whole lines
    try {
        for (std::size_t i = 0; i < count && !share.terminationRequested; ++i) {
            const CalcOutcome outcome = calculate(i);
            share.out += ShownText(outcome, "");
            share.out += '\n';
            finished = share.out.size();
            share.anyRefused = share.anyRefused || !outcome.accepted;
        }
    } catch (const std::bad_alloc&) {
        share.out.resize(finished);  // shrinking allocates nothing
        share.outOfMemory = true;
    }
}

}  // namespace

Answering::Answering(std::string_view separator, const NormalFunctions& functions)
    : m_separator(separator),
      m_functions(functions),
      m_first(separator),
      m_second(separator),
      m_helper([this](const std::string_view* texts, std::size_t count, Share& share) {
          AnswerTexts(texts, count, share);
      }) {
    m_queued.reserve(kBatchLines);
    m_first.out.reserve(kBatchLines / 2 * kLongestLine);
    m_second.out.reserve(kBatchLines / 2 * kLongestLine);
}

bool Answering::Add(std::string_view text) {
    m_queued.push_back(text);
    return m_queued.size() < kBatchLines || Flush();
}

bool Answering::Flush() {
    const std::size_t count = m_queued.size();
    const std::string_view* texts = m_queued.data();
    bool going = true;
    if (count > 0 && count < kLinesWorthSharing) {
        AnswerTexts(texts, count, m_first);
        going = Deliver(m_first);
    } else if (count > 0) {
        const std::size_t middle = count / 2;
        const bool shared = m_helper.Ready();
        if (shared) {
            m_helper.Give(texts, middle, m_first);
        } else {
            AnswerTexts(texts, middle, m_first);
        }
        AnswerTexts(texts + middle, count - middle, m_second);
        if (shared) {
            m_helper.Wait();
        }
        going = Deliver(m_first) && Deliver(m_second);
    }
    m_queued.clear();
    return going;
}

bool Answering::Answer(const DecimalScanner& scanned) {
    if (!Flush()) {
        return false;
    }
    AnswerInto(m_first, 1,
               [&](std::size_t) { return Calculate(scanned, m_separator, m_first, m_functions); });
    return Deliver(m_first);
}

void Answering::AnswerTexts(const std::string_view* texts, std::size_t count,
                            Share& share) const noexcept {
    AnswerInto(share, count, [&](std::size_t i) {
        share.scanner.Restart();
        share.scanner.Feed(texts[i]);
        return Calculate(share.scanner, m_separator, share, m_functions);
    });
}

bool Answering::Deliver(const Share& share) {
    if (!WriteOutput(share.out)) {
        m_failed = true;
    }
    WriteStandardError(share.messages);
    if (share.outOfMemory && !m_failed) {
        ReportOutOfMemory();
        m_failed = true;
    }
    m_anyRefused = m_anyRefused || share.anyRefused;
    m_terminationRequested = m_terminationRequested || share.terminationRequested;
    return !m_terminationRequested && !m_failed;
}

}  // namespace normq::cli
