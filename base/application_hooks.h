// The message box and the termination request, as hooks that each program installs.
//
// The numerical core has no user interface of its own; where it must tell the user something or
// end the program, it calls these and the program decides how.
#pragma once

#include <string_view>

namespace normq {

using MessageHook = void (*)(std::string_view text);
using TerminationHook = void (*)();

// Installs the hooks; nullptr restores the default (the message to standard error; no-op).
void SetMessageHook(MessageHook hook);
void SetTerminationHook(TerminationHook hook);

// Shows `text` through the installed hook. By default it writes the text and a newline to standard
// error; a program with a window installs a hook that shows a modal message box with one OK
// button and returns when it is dismissed.
void ShowMessage(std::string_view text);

// Asks the program to end once the command being handled has finished.
void RequestTermination();

}  // namespace normq
