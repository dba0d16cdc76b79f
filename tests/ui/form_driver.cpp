/*
 * Drives the main window for tests as a user would: text reaches Edit1 through Type, ASCII as key
 * clicks and anything else as input-method commits. Calculate clicks CalcButton while a
 * MessageBoxWatcher is alive, then copies the label, the entry's text and what the watcher saw
 * into a Calculation. TypeAndCalculate clears the entry first, so the typed text replaces any
 * earlier one.
 */
#include "tests/ui/form_driver.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "tests/ui/message_box_watcher.h"
#include "ui/main_form.h"

namespace normq::testing {

namespace {

// ASCII as key presses; anything else as an input method would commit it (QTest's key clicks
// carry Latin-1 only).
void Type(QLineEdit* edit, const QString& typed) {
    for (const QChar c : typed) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(edit, c.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(edit, &commit);
        }
    }
}

}  // namespace

Calculation Calculate(TForm1& form) {
    MessageBoxWatcher watcher;
    QTest::mouseClick(form.CalcButton, Qt::LeftButton);
    Calculation done;
    done.label = form.MsgLabel->text();
    done.edit = form.Edit1->text();
    done.boxes = watcher.m_boxes;
    done.boxText = watcher.m_text;
    done.boxTitle = watcher.m_title;
    // True only for a single OK button with no informative or detailed text.
    done.onlyOk = watcher.m_buttons == QList<QMessageBox::StandardButton>{QMessageBox::Ok} &&
                  watcher.m_informativeText.isEmpty() && watcher.m_detailedText.isEmpty();
    return done;
}

Calculation TypeAndCalculate(TForm1& form, const QString& typed) {
    form.Edit1->clear();
    Type(form.Edit1, typed);
    return Calculate(form);
}

}  // namespace normq::testing
