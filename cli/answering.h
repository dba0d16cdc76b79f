// normq-cli's answering: typed texts in, their lines out in input order, a large batch shared
// between two threads, in memory taken once at the start.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/helper_thread.h"
#include "cli/share.h"
#include "numeric/normal_quantile.h"
#include "text/decimal_scanner.h"

namespace normq::cli {

class Answering {
public:
    // Takes the memory that answering needs from here on; throws std::bad_alloc when it cannot.
    // `functions` are the normal functions that the calculate command evaluates.
    Answering(std::string_view separator, const NormalFunctions& functions);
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
    void AnswerTexts(const std::string_view* texts, std::size_t count, Share& share) const noexcept;
    bool Deliver(const Share& share);

    std::string m_separator;
    NormalFunctions m_functions;
    std::vector<std::string_view> m_queued;
    Share m_first;
    Share m_second;
    bool m_anyRefused = false;
    bool m_terminationRequested = false;
    bool m_failed = false;
    HelperThread m_helper;  // last: its thread ends before the rest goes
};

}  // namespace normq::cli
