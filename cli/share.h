// One thread's share of a batch of texts: the scanner it reads them with and what it made of them.
#pragma once

#include <string>
#include <string_view>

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

}  // namespace normq::cli
