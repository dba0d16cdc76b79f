// TApplication: the program's lifetime around the window: start-up, the message loop, the message
// box and the default handling of a failed handler; and the window program as the numerical
// core's front end.
#pragma once

#include <windows.h>

#include <exception>
#include <string_view>

#include "base/front_end.h"

class TForm1;

class TApplication {
public:
    // Loads the common controls; the manifest has declared per-monitor DPI awareness.
    TApplication();

    // The program's start-up once the application object exists: reads the user's decimal
    // separator.
    static void StartUp();

    // Runs the message loop with `mainForm`'s keyboard handling until the main form closes or
    // Terminate is called; returns the exit status (0).
    int Run(TForm1& mainForm);

    // Asks the message loop to end once the message being handled has been dispatched.
    static void Terminate();

    // The one message box of the program: `text` (UTF-8), one OK button, the application's
    // title as the caption, modal to and owned by the main form; returns when dismissed.
    static void ShowMessageBox(std::string_view text);

    // Runs an event handler with the default handling of a failure that escapes it: the
    // failure's text in the message box, after which the program goes on. Nothing may unwind
    // through a window procedure, whose callers are the system's.
    template <typename Handler>
    static void Guarded(Handler handler) {
        try {
            handler();
        } catch (const std::exception& failure) {
            ShowMessageBox(failure.what());
        } catch (...) {
            ShowMessageBox("Unknown failure");
        }
    }
};

// What the window hands the calculate command: the solver's message in the message box, and its
// end request as a WM_QUIT that the loop takes once the click being handled has returned.
class WindowFrontEnd final : public normq::FrontEnd {
public:
    void ShowMessage(std::string_view text) override { TApplication::ShowMessageBox(text); }
    void RequestTermination() override { TApplication::Terminate(); }
};
