// TApplication: the program's lifetime around the window: names, fonts, hooks and failures.
#pragma once

#include <QApplication>
#include <QString>

class TApplication : public QApplication {
    Q_OBJECT

public:
    // Names the application and maps the window's Windows font to an installed Japanese face;
    // both must happen before any window exists.
    TApplication(int& argc, char** argv);

    // Routes the numerical core's message box and termination request to this application.
    static void InstallHooks();

    // The one message box of the program: `text`, one OK button, the application's name as the
    // caption; returns when the user dismisses it.
    static void ShowMessageBox(const QString& text);

    // The default handling of a failure that escapes a handler: its text in the message box,
    // after which the program goes on.
    bool notify(QObject* receiver, QEvent* event) override;
};
