// Test support: sees the modal message box that a click opens, reads it and presses OK.
#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

namespace normq::testing {

// While it lives, a zero-delay timer looks for an open QMessageBox; the modal box's own event
// loop runs the timer, so the click that opened the box returns once the watcher has pressed OK.
class MessageBoxWatcher : public QObject {
public:
    MessageBoxWatcher();

    int m_boxes = 0;  // how many boxes were seen; the fields below describe the last
    QString m_text;
    QString m_title;
    QString m_informativeText;
    QString m_detailedText;
    QMessageBox::Icon m_icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> m_buttons;

private:
    void Poll();

    QTimer m_timer;
};

}  // namespace normq::testing
