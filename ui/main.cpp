// normq: the window program, from start-up to the end of its event loop.
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "ui/application.h"
#include "ui/main_form.h"

namespace {

// Started from a terminal without a graphical session, the user needs one line that says what is
// wrong and what to run instead, not Qt's advice to reinstall, and a status that a script can
// tell from the window's own ends (0): 2, as normq-cli's for an unusable start.
[[noreturn]] void EndWithoutDisplay() {
    std::fputs(
        "normq: needs a graphical session, and no display could be opened; in a terminal, "
        "use normq-cli\n",
        stderr);
    // No abort: a missing display is no fault of the program and deserves no core dump.
    std::_Exit(2);
}

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// A platform named by the user (QT_QPA_PLATFORM or -platform, such as offscreen) may need no
// display; otherwise Qt would try X11 or Wayland, and neither can work without its variable.
bool CannotHaveDisplay(int argc, char** argv) {
    if (IsSet("QT_QPA_PLATFORM") || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY")) {
        return false;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0) {
            return false;
        }
    }
    return true;
}

// Qt's messages while the application connects to the display: held, so that a display that
// cannot be opened ends in the one line above, and handed on once the connection stands.
QtMessageHandler g_previousHandler = nullptr;
std::vector<std::pair<QtMsgType, QString>> g_heldMessages;

void HoldStartMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        EndWithoutDisplay();
    }
    g_heldMessages.emplace_back(type, message);
}

void ReleaseStartMessages() {
    qInstallMessageHandler(g_previousHandler);
    for (const auto& [type, message] : g_heldMessages) {
        g_previousHandler(type, QMessageLogContext(), message);
    }
    g_heldMessages.clear();
}

}  // namespace

int main(int argc, char** argv) {
    if (CannotHaveDisplay(argc, argv)) {
        EndWithoutDisplay();
    }
    g_previousHandler = qInstallMessageHandler(HoldStartMessage);
    TApplication application(argc, argv);
    ReleaseStartMessages();
    TApplication::StartUp();

    const auto form = std::make_unique<TForm1>();
    form->show();
    return TApplication::exec();
}
