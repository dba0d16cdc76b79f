// The window through its user's eyes, on Qt's offscreen platform with the "." decimal separator:
// the start state, the keyboard, the calculate command's results and refusals, and the ways the
// event loop ends. Expected digits are the calculate command's own, checked against mpmath there.
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

#include "command/calc_command.h"
#include "numeric/normal_distribution.h"
#include "numeric/normal_quantile.h"
#include "numeric/solvers.h"
#include "tests/support/bracket_failing_normal.h"
#include "tests/ui/form_driver.h"
#include "tests/ui/message_box_watcher.h"
#include "text/decimal_separator.h"
#include "ui/application.h"
#include "ui/main_form.h"

using normq::testing::Calculate;
using normq::testing::Calculation;
using normq::testing::MessageBoxWatcher;
using normq::testing::TypeAndCalculate;

namespace {

const QString kInstruction = "pに値を設定して計算ボタンをクリックして下さい";
const QString kFormFace = "ＭＳ Ｐゴシック";

// Runs the application's event loop with `action` queued as its first event, as main() would
// after showing the window; returns the loop's exit status, or -1 when it never ended.
int RunEventLoop(const std::function<void()>& action) {
    QTimer::singleShot(0, action);
    // A guard, not a measure: a loop that never ends must fail the test rather than hang it.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    guard.start(30000);
    return QCoreApplication::exec();
}

}  // namespace

class MainFormTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startState();
    void controlsKeepTheirDescribedPlaceAndSize_data();
    void controlsKeepTheirDescribedPlaceAndSize();
    void labelsFitTheirCaptions_data();
    void labelsFitTheirCaptions();
    void tabCyclesThroughEntryAndButtonsOnly();
    void enterAndEscapeInTheEntryDoNothing();
    void keysOnFocusedCalcButtonRunTheCommand_data();
    void keysOnFocusedCalcButtonRunTheCommand();
    void calculate_data();
    void calculate();
    void resultLineCanBeSelectedAndCopied();
    void entryTakesTextBeyondQtsDefaultLimit();
    void pastedTextStopsAtItsFirstLineBreak_data();
    void pastedTextStopsAtItsFirstLineBreak();
    void bracketFailureShowsMessageThenEndsLoopAfterTheClick();
    void closingEndsLoopWithStatusZero_data();
    void closingEndsLoopWithStatusZero();
    void failureEscapingAHandlerIsShownAndWindowStays();

private:
    // Replaces the window with one whose calculations evaluate `functions`, shown and active.
    void ShowForm(const normq::NormalFunctions& functions = {});

    std::unique_ptr<TForm1> m_form;
};

void MainFormTest::ShowForm(const normq::NormalFunctions& functions) {
    m_form = std::make_unique<TForm1>(nullptr, functions);
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void MainFormTest::init() { ShowForm(); }

void MainFormTest::cleanup() { m_form.reset(); }

void MainFormTest::startState() {
    QCOMPARE(m_form->windowTitle(), "Form1");
    QCOMPARE(m_form->windowHandle()->title(), "Form1");
    // The offscreen platform frames its windows as a window manager would: the frame lies
    // inside the outer 529 x 311 at (192, 107), and the client area is what remains.
    const QMargins frame = m_form->windowHandle()->frameMargins();
    QVERIFY(!frame.isNull());
    QCOMPARE(m_form->frameGeometry(), QRect(192, 107, 529, 311));
    QCOMPARE(m_form->geometry(), QRect(192, 107, 529, 311).marginsRemoved(frame));
    QCOMPARE(m_form->MsgLabel->text(), kInstruction);
    QCOMPARE(m_form->Label2->text(), "p = ");
    QCOMPARE(m_form->Edit1->text(), "");
    QCOMPARE(m_form->CalcButton->text(), "計\u3000算");
    QCOMPARE(m_form->CloseButton->text(), "閉じる");
    QCOMPARE(QApplication::focusWidget(), m_form->Edit1);

    // The form's face, exactly as written, at 12 pixels; the labels and the entry at 19; the
    // buttons take the form's font.
    const QFont formFont = m_form->font();
    QCOMPARE(formFont.family(), kFormFace);
    QCOMPARE(formFont.pixelSize(), 12);
    QCOMPARE(formFont.weight(), QFont::Normal);
    QVERIFY(!formFont.italic());
    for (QWidget* big :
         {static_cast<QWidget*>(m_form->MsgLabel), static_cast<QWidget*>(m_form->Label2),
          static_cast<QWidget*>(m_form->Edit1)}) {
        QCOMPARE(big->font().family(), kFormFace);
        QCOMPARE(big->font().pixelSize(), 19);
    }
    for (QWidget* button : {m_form->CalcButton, m_form->CloseButton}) {
        QCOMPARE(button->font(), formFont);
    }
    // The Windows face is drawn in the installed Japanese Gothic, not in a fallback.
    QCOMPARE(QFontInfo(formFont).family(), "IPAPGothic");
    QCOMPARE(QFontInfo(m_form->MsgLabel->font()).family(), "IPAPGothic");

    // What assistive technology reads: the entry's name and the label that names it.
    QCOMPARE(m_form->Edit1->accessibleName(), "p");
    QCOMPARE(m_form->Label2->buddy(), m_form->Edit1);
}

void MainFormTest::controlsKeepTheirDescribedPlaceAndSize_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("Edit1") << "Edit1" << QRect(160, 120, 121, 27);
    QTest::newRow("CalcButton") << "CalcButton" << QRect(104, 192, 75, 25);
    QTest::newRow("CloseButton") << "CloseButton" << QRect(320, 192, 75, 25);
}

void MainFormTest::controlsKeepTheirDescribedPlaceAndSize() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    const auto* control = m_form->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->geometry(), geometry);
}

void MainFormTest::labelsFitTheirCaptions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("MsgLabel") << "MsgLabel" << QPoint(88, 56);
    QTest::newRow("Label2") << "Label2" << QPoint(128, 120);
}

// The layout's 375 x 19 and 31 x 19 fit the Windows face; here the labels keep their left and top
// and take the size their captions need, so that no caption is cut off.
void MainFormTest::labelsFitTheirCaptions() {
    QFETCH(QString, name);
    QFETCH(QPoint, position);
    auto check = [&] {
        const auto* label = m_form->findChild<QLabel*>(name);
        QVERIFY(label != nullptr);
        QCOMPARE(label->pos(), position);
        QCOMPARE(label->size(), label->sizeHint());
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(label->text()));
    };
    check();
    // Shorter, then longer: the result line follows its text both ways.
    for (const char* typed : {"0.5", "1e-300", "0.5000001"}) {
        TypeAndCalculate(*m_form, typed);
        check();
    }
}

void MainFormTest::tabCyclesThroughEntryAndButtonsOnly() {
    QWidget* const expected[] = {m_form->CalcButton, m_form->CloseButton, m_form->Edit1,
                                 m_form->CalcButton};
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), m_form->Edit1);
}

void MainFormTest::enterAndEscapeInTheEntryDoNothing() {
    QTest::keyClicks(m_form->Edit1, "0.975");
    MessageBoxWatcher watcher;
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(m_form->Edit1, key);
    }
    QCoreApplication::processEvents();
    QCOMPARE(watcher.m_boxes, 0);
    QCOMPARE(m_form->MsgLabel->text(), kInstruction);
    QCOMPARE(m_form->Edit1->text(), "0.975");
    QCOMPARE(QApplication::focusWidget(), m_form->Edit1);
    QVERIFY(m_form->isVisible());
}

void MainFormTest::keysOnFocusedCalcButtonRunTheCommand_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Space") << Qt::Key_Space;
    QTest::newRow("Return") << Qt::Key_Return;
    QTest::newRow("keypad Enter") << Qt::Key_Enter;
}

void MainFormTest::keysOnFocusedCalcButtonRunTheCommand() {
    QFETCH(Qt::Key, key);
    QTest::keyClicks(m_form->Edit1, "0.975");
    QTest::keyClick(m_form->Edit1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_form->CalcButton);
    QTest::keyClick(m_form->CalcButton, key);
    QCOMPARE(m_form->MsgLabel->text(), "     z = 1.95996398");
}

void MainFormTest::calculate_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");  // the label afterwards; empty for a refusal

    QTest::newRow("0.975") << "0.975"
                           << "     z = 1.95996398";
    QTest::newRow("0.95") << "0.95"
                          << "     z = 1.64485363";
    QTest::newRow("spaces around") << " 0.9 "
                                   << "     z = 1.28155157";
    QTest::newRow("0.6") << "0.6"
                         << "     z = 0.253347103";
    QTest::newRow("one half") << "0.5"
                              << "     z = 0";
    QTest::newRow("just above one half") << "0.5000001"
                                         << "     z = 2.50662827E-7";
    QTest::newRow("0.025") << "0.025"
                           << "     z = -1.95996398";
    QTest::newRow("1e-10") << "1e-10"
                           << "     z = -6.3613409";
    QTest::newRow("1e-300") << "1e-300"
                            << "     z = -37.0470963";
    // Closer to 1 and 1/2 than extended resolves: the digits typed, not the value held, decide.
    QTest::newRow("hair below one") << "0.99999999999999999999"
                                    << "     z = 9.26234009";
    QTest::newRow("hair above one half") << "0.5000000000000000000001"
                                         << "     z = 2.50662827E-22";
    QTest::newRow("hair above one") << "1.0000000000000000000001"
                                    << "";

    QTest::newRow("zero") << "0"
                          << "";
    QTest::newRow("one") << "1"
                         << "";
    QTest::newRow("above one") << "1.5"
                               << "";
    QTest::newRow("negative") << "-0.3"
                              << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("letters") << "abc"
                             << "";
    QTest::newRow("comma in a point locale") << "0,975"
                                             << "";
    QTest::newRow("full-width digits") << "０．９"
                                       << "";
}

void MainFormTest::calculate() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    if (shown.isEmpty()) {
        // A refusal must leave an earlier result in place, not only the instruction.
        const Calculation before = TypeAndCalculate(*m_form, "0.6");
        QCOMPARE(before.boxes, 0);
        const Calculation refused = TypeAndCalculate(*m_form, typed);
        QCOMPARE(refused.boxes, 1);
        QCOMPARE(refused.boxText, QString::fromUtf8(normq::kInvalidInputMessage));
        QCOMPARE(refused.boxTitle, "normq");
        QVERIFY(refused.onlyOk);
        QCOMPARE(refused.label, before.label);
        QCOMPARE(refused.edit, typed);
    } else {
        const Calculation accepted = TypeAndCalculate(*m_form, typed);
        QCOMPARE(accepted.boxes, 0);
        QCOMPARE(accepted.label, shown);
        QCOMPARE(accepted.edit, typed);
    }
    QVERIFY(m_form->isVisible());
}

void MainFormTest::resultLineCanBeSelectedAndCopied() {
    TypeAndCalculate(*m_form, "0.975");
    QLabel* label = m_form->MsgLabel;
    const int numberStart = label->fontMetrics().horizontalAdvance("     z = ");
    QTest::mouseDClick(label, Qt::LeftButton, {}, QPoint(numberStart + 4, label->height() / 2));
    QVERIFY(label->hasSelectedText());
    QVERIFY(label->text().contains(label->selectedText()));
    QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), label->selectedText());
    // A click may give it the focus (so that Ctrl+C reaches it); Tab never does.
    QVERIFY(!(label->focusPolicy() & Qt::TabFocus));
}

void MainFormTest::entryTakesTextBeyondQtsDefaultLimit() {
    const QString longText = "0." + QString(40000, '1');
    m_form->Edit1->setText(longText);
    QCOMPARE(m_form->Edit1->text().size(), longText.size());
    QTest::keyClick(m_form->Edit1, '1');
    QCOMPARE(m_form->Edit1->text().size(), longText.size() + 1);
}

// How a user brings text from elsewhere into the entry; each ends in QLineEdit's insertion.
enum class Bringing { CtrlV, ShiftInsert, ContextMenuPaste, Drop };
Q_DECLARE_METATYPE(Bringing)

void MainFormTest::pastedTextStopsAtItsFirstLineBreak_data() {
    QTest::addColumn<QString>("typed");  // typed first; the cursor stays at its end
    QTest::addColumn<Bringing>("how");
    QTest::addColumn<QString>("brought");  // the clipboard's text, or the dropped text
    QTest::addColumn<QString>("edit");     // the entry's text afterwards

    // A spreadsheet's copied cell ends in LF, or CR LF on Windows and in some spreadsheets.
    QTest::newRow("cell, LF") << "" << Bringing::CtrlV << "0.975\n"
                              << "0.975";
    QTest::newRow("cell, CR LF") << "" << Bringing::CtrlV << "0.975\r\n"
                                 << "0.975";
    QTest::newRow("cell, CR") << "" << Bringing::CtrlV << "0.975\r"
                              << "0.975";
    QTest::newRow("two cells of a column") << "" << Bringing::CtrlV << "0.975\r\n0.025\r\n"
                                           << "0.975";
    QTest::newRow("paragraph separator") << "" << Bringing::CtrlV << "0.975\u2029x"
                                         << "0.975";
    QTest::newRow("line separator") << "" << Bringing::CtrlV << "0.975\u2028x"
                                    << "0.975";
    QTest::newRow("no line break") << "" << Bringing::CtrlV << "0.975"
                                   << "0.975";
    QTest::newRow("at the cursor") << "0." << Bringing::CtrlV << "975\r\n"
                                   << "0.975";
    QTest::newRow("a line break first: nothing") << "0.975" << Bringing::CtrlV << "\r\n0.5"
                                                 << "0.975";
    QTest::newRow("Shift+Insert") << "" << Bringing::ShiftInsert << "0.975\r\n"
                                  << "0.975";
    QTest::newRow("context menu's Paste") << "" << Bringing::ContextMenuPaste << "0.975\r\n"
                                          << "0.975";
    QTest::newRow("dropped cell") << "" << Bringing::Drop << "0.975\r\n"
                                  << "0.975";
    QTest::newRow("dropped line") << "" << Bringing::Drop << "0.975"
                                  << "0.975";
}

// A single-line entry takes pasted or dropped text up to its first line break, so that a copied
// spreadsheet cell is accepted; what comes before and after the cursor stays.
void MainFormTest::pastedTextStopsAtItsFirstLineBreak() {
    QFETCH(QString, typed);
    QFETCH(Bringing, how);
    QFETCH(QString, brought);
    QFETCH(QString, edit);
    QLineEdit* entry = m_form->Edit1;
    QTest::keyClicks(entry, typed);
    switch (how) {
        case Bringing::CtrlV:
            QGuiApplication::clipboard()->setText(brought);
            QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
            break;
        case Bringing::ShiftInsert:
            QGuiApplication::clipboard()->setText(brought);
            QTest::keyClick(entry, Qt::Key_Insert, Qt::ShiftModifier);
            break;
        case Bringing::ContextMenuPaste: {
            QGuiApplication::clipboard()->setText(brought);
            const QPoint at = entry->rect().center();
            QContextMenuEvent request(QContextMenuEvent::Mouse, at, entry->mapToGlobal(at));
            QApplication::sendEvent(entry, &request);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu != nullptr);
            const QList<QAction*> actions = menu->actions();
            const auto paste = std::find_if(actions.begin(), actions.end(), [](QAction* action) {
                return action->text().startsWith("&Paste");
            });
            QVERIFY(paste != actions.end() && (*paste)->isEnabled());
            (*paste)->trigger();
            menu->close();
            break;
        }
        case Bringing::Drop: {
            QMimeData data;
            data.setText(brought);
            // Near the right end: after the entry's text. A drop goes where the drag entered.
            const QPoint at(entry->width() - 4, entry->height() / 2);
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(entry, &enter);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(entry, &drop);
            QVERIFY(drop.isAccepted());
            break;
        }
    }
    QCOMPARE(entry->text(), edit);
    const Calculation done = Calculate(*m_form);
    QCOMPARE(done.boxes, 0);
    QCOMPARE(done.label, "     z = 1.95996398");
}

void MainFormTest::bracketFailureShowsMessageThenEndsLoopAfterTheClick() {
    // The normal functions never fail the bisection's bracket check; a CDF swapped for one that
    // does, through the window's own click: the message box first, then the search's result on
    // the label all the same, and only once the click has finished the end of the event loop.
    ShowForm(normq::testing::kBracketFailingNormal);
    MessageBoxWatcher watcher;
    const int status = RunEventLoop([&] {
        m_form->Edit1->setText(normq::testing::kBracketFailingText);
        QTest::mouseClick(m_form->CalcButton, Qt::LeftButton);
    });
    QCOMPARE(status, 0);
    QCOMPARE(watcher.m_boxes, 1);
    QCOMPARE(watcher.m_text, QString::fromUtf8(normq::kBadBracketMessage));
    QCOMPARE(watcher.m_buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    QCOMPARE(m_form->MsgLabel->text(),
             QString("     z = ") + QString::fromUtf8(normq::testing::kBracketFailingZ));
}

void MainFormTest::closingEndsLoopWithStatusZero_data() {
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("閉じる") << false;
    QTest::newRow("close box") << true;
}

void MainFormTest::closingEndsLoopWithStatusZero() {
    QFETCH(bool, byCloseBox);
    MessageBoxWatcher watcher;
    const int status = RunEventLoop([&] {
        if (byCloseBox) {
            m_form->windowHandle()->close();  // what the window system's close request does
        } else {
            QTest::mouseClick(m_form->CloseButton, Qt::LeftButton);
        }
    });
    QCOMPARE(status, 0);
    QCOMPARE(watcher.m_boxes, 0);  // no question first
    QVERIFY(!m_form->isVisible());
}

namespace {

constexpr char kHandlerFailure[] = "ハンドラーが失敗しました";

normq::Extended FailingCdf(normq::Extended) { throw std::runtime_error(kHandlerFailure); }

}  // namespace

// A failure that escapes the form's own click handler: the CDF throws, as any code that
// CalcButtonClick reaches might, when a tail text is solved. The guard around the form's
// connection shows the failure's text and the window goes on.
void MainFormTest::failureEscapingAHandlerIsShownAndWindowStays() {
    ShowForm({FailingCdf, normq::NormalSignedArea, normq::NormalPdf});
    {
        const Calculation failed = TypeAndCalculate(*m_form, "0.975");
        QCOMPARE(failed.boxes, 1);
        QCOMPARE(failed.boxText, QString::fromUtf8(kHandlerFailure));
        QCOMPARE(failed.label, kInstruction);
    }
    QVERIFY(m_form->isVisible());
    QVERIFY(!m_form->CalcButton->isDown());

    // The window still answers: a second click reaches the handler again, and a text that the
    // centre's branch solves, without the CDF, is shown as ever.
    QCOMPARE(Calculate(*m_form).boxes, 1);
    const Calculation accepted = TypeAndCalculate(*m_form, "0.6");
    QCOMPARE(accepted.boxes, 0);
    QCOMPARE(accepted.label, "     z = 0.253347103");
}

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    TApplication::StartUp();
    if (normq::DecimalSeparator() != ".") {
        qFatal("these cases are written for the \".\" separator; run them in a point locale");
    }
    MainFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_form_test.moc"
