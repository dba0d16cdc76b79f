// TApplication: the program's lifetime around the window: names, fonts, failures, and the window
// program as the numerical core's front end.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <string_view>

#include "base/front_end.h"

class TApplication : public QApplication {
    Q_OBJECT

public:
    // Names the application and maps the window's Windows font to an installed Japanese face;
    // both must happen before any window exists.
    TApplication(int& argc, char** argv);

    // The program's start-up once the application object exists: reads the locale's decimal
    // separator. The window tests start through it too.
    static void StartUp();

    // The one message box of the program: `text`, one OK button, the application's name as the
    // caption; returns when the user dismisses it.
    static void ShowMessageBox(const QString& text);

    // Wraps an event handler with the default handling of a failure that escapes it: the
    // failure's text in the message box, after which the program goes on. The failure is caught
    // at the handler's edge because Qt's own event code must never be unwound by an exception:
    // caught any further out, it leaves Qt's event state half done.
    template <typename Handler>
    static auto Guarded(Handler handler) {
        return [handler]() {
            try {
                handler();
            } catch (const std::exception& failure) {
                ShowMessageBox(QString::fromUtf8(failure.what()));
            } catch (...) {
                ShowMessageBox(QStringLiteral("Unknown failure"));
            }
        };
    }
};

// What the window hands the calculate command: the solver's message in the message box, and its
// end request as a quit queued behind the click being handled.
class WindowFrontEnd final : public normq::FrontEnd {
public:
    void ShowMessage(std::string_view text) override;
    void RequestTermination() override;
};
