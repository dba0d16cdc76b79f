// Test support: the message box watcher and one calculation through the window.
#include "tests/window/message_box_watcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ui/main_form.h"

MessageBoxWatcher::MessageBoxWatcher() {
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &MessageBoxWatcher::Poll);
    m_timer.start();
}

void MessageBoxWatcher::Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
        return;
    }
    ++m_boxes;
    m_text = box->text();
    m_title = box->windowTitle();
    m_informativeText = box->informativeText();
    m_detailedText = box->detailedText();
    m_icon = box->icon();
    m_buttons.clear();
    for (QAbstractButton* button : box->buttons()) {
        m_buttons.append(box->standardButton(button));
    }
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
        ok->click();
    } else {
        box->done(0);  // a wrong box must still close, or the click would never return
    }
}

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

Calculation Calculate(TForm1& form) {
    MessageBoxWatcher watcher;
    QTest::mouseClick(form.CalcButton, Qt::LeftButton);
    Calculation done;
    done.label = form.MsgLabel->text();
    done.edit = form.Edit1->text();
    done.boxes = watcher.m_boxes;
    done.boxText = watcher.m_text;
    done.boxTitle = watcher.m_title;
    done.onlyOk = watcher.m_buttons == QList<QMessageBox::StandardButton>{QMessageBox::Ok} &&
                  watcher.m_informativeText.isEmpty() && watcher.m_detailedText.isEmpty();
    return done;
}

Calculation TypeAndCalculate(TForm1& form, const QString& typed) {
    form.Edit1->clear();
    Type(form.Edit1, typed);
    return Calculate(form);
}
