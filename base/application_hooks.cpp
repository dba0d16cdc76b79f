/*
 * Routes user messages and termination requests through two replaceable function pointers; the
 * defaults write to standard error and do nothing, and a setter given nullptr restores its
 * default, so neither pointer is null when called.
 */
#include "base/application_hooks.h"

#include <cstdio>

namespace normq {
namespace {

void WriteToStandardError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

void IgnoreTermination() {}

// Constant-initialised, so ShowMessage and RequestTermination work even before any setter has run.
MessageHook g_messageHook = WriteToStandardError;
TerminationHook g_terminationHook = IgnoreTermination;

}  // namespace

void SetMessageHook(MessageHook hook) {
    g_messageHook = hook != nullptr ? hook : WriteToStandardError;
}

void SetTerminationHook(TerminationHook hook) {
    g_terminationHook = hook != nullptr ? hook : IgnoreTermination;
}

void ShowMessage(std::string_view text) { g_messageHook(text); }

void RequestTermination() { g_terminationHook(); }

}  // namespace normq
