#include "ui/application.h"

#include <QFont>
#include <QIcon>
#include <QMessageBox>
#include <QStringList>
#include <string_view>

#include "system/locale.h"

namespace {

// The name of the desktop entry, the icon and the software-centre entry.
constexpr char kAppId[] = "io.github.normq.Normq";

// The window's face, which Windows has and Linux does not.
constexpr char kWindowsFace[] = "ＭＳ Ｐゴシック";

// Japanese proportional Gothic faces, best first; IPAPGothic comes with the program's packages.
const QStringList kJapaneseGothicFaces = {
    "IPAPGothic",       "IPA Pゴシック",      "VL PGothic", "TakaoPGothic",
    "Noto Sans CJK JP", "Source Han Sans JP", "IPAGothic",  "VL Gothic",
};

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The message box's caption. No display name: on X11 Qt would append it to "Form1".
    setApplicationName("normq");
    setDesktopFileName(kAppId);
    // The window's icon, rendered once from the SVG that the desktop entry installs: decoding a
    // PNG is part of Qt's core, while the SVG would load an image plugin and rasterise at start.
    setWindowIcon(QIcon(QStringLiteral(":/icons/io.github.normq.Normq-64.png")));

    // Qt skips the faces that are not installed; asking it which are would load the whole font
    // database at start-up.
    QFont::insertSubstitutions(kWindowsFace, kJapaneseGothicFaces);
}

void TApplication::StartUp() { normq::ReadDecimalSeparatorFromLocale(); }

void TApplication::ShowMessageBox(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, applicationName(), text, QMessageBox::Ok, activeWindow());
    box.exec();
}

void WindowFrontEnd::ShowMessage(std::string_view text) {
    TApplication::ShowMessageBox(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

// The request comes from inside a click; queued, the quit runs once that click has finished.
void WindowFrontEnd::RequestTermination() {
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}
