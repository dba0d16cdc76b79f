// FrontEnd: the program that runs a calculation, as the numerical core sees it.
#pragma once

#include <string_view>

namespace normq {

// The core has no user interface of its own; where it must tell the user something or end the
// program, it asks the front end that its caller handed down, and each program answers in its
// own way (a modal message box or a line on standard error; an end after the current click or
// an exit status after the current text).
class FrontEnd {
public:
    // Shows `text` to the user; returns once the user has seen it (a message box, dismissed).
    virtual void ShowMessage(std::string_view text) = 0;
    // Asks the program to end once the command being handled has finished; the caller goes on.
    virtual void RequestTermination() = 0;

protected:
    FrontEnd() = default;
    FrontEnd(const FrontEnd&) = default;
    FrontEnd& operator=(const FrontEnd&) = default;
    ~FrontEnd() = default;  // never destroyed through the core's reference
};

}  // namespace normq
