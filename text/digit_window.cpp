/*
 * Keeps a mantissa's digits bounded: a leading run of one digit is only counted, at most
 * kMaxSignificantDigits digits follow, and any nonzero digit beyond them sets sticky.
 */
#include "text/digit_window.h"

#include <algorithm>

namespace normq::detail {

void DigitWindow::Add(std::string_view more) {
    if (runDigit != '\0') {
        const std::size_t end = more.find_first_not_of(runDigit);
        if (end == std::string_view::npos) {
            run += more.size();
            return;
        }
        run += end;
        more.remove_prefix(end);
        // Once another digit ends the run, no later piece is counted into it.
        runDigit = '\0';
    }
    if (sticky) {
        return;  // a later piece of zeros must not clear it
    }
    const std::size_t kept = std::min(more.size(), kMaxSignificantDigits - digits.size());
    digits.append(more.substr(0, kept));
    sticky = more.find_first_not_of('0', kept) != std::string_view::npos;
}

void DigitWindow::Clear() {
    runDigit = '\0';
    run = 0;
    digits.clear();
    sticky = false;
}

}  // namespace normq::detail
