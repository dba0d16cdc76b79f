/*
 * Reads the modal QMessageBox that a zero-interval timer finds open, keeps its texts, icon and
 * buttons, then presses OK or closes it, so that a test's click returns; m_boxes counts the boxes
 * seen.
 */
#include "tests/ui/message_box_watcher.h"

#include <QAbstractButton>
#include <QApplication>

namespace normq::testing {

MessageBoxWatcher::MessageBoxWatcher() {
    // A zero interval fires on every pass of the running event loop, the modal box's own among
    // them.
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
    // Cleared first, so that m_buttons holds only the last box's buttons.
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

}  // namespace normq::testing
