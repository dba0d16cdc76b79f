#include "ui/single_line_edit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <string_view>

#include "text/first_line.h"

namespace {

QString FirstLine(const QString& text) {
    const std::u16string_view utf16(reinterpret_cast<const char16_t*>(text.utf16()),
                                    static_cast<std::size_t>(text.size()));
    return text.left(static_cast<qsizetype>(normq::FirstLine(utf16).size()));
}

}  // namespace

void SingleLineEdit::PasteFirstLine(QClipboard::Mode mode) {
    const QString line = FirstLine(QGuiApplication::clipboard()->text(mode));
    if (!line.isEmpty() || hasSelectedText()) {
        insert(line);
    }
}

void SingleLineEdit::keyPressEvent(QKeyEvent* event) {
    if (isReadOnly() || !event->matches(QKeySequence::Paste)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // As QLineEdit does where there is a selection to paste (X11): Ctrl+Shift+Insert pastes it.
    const bool selection = event->key() == Qt::Key_Insert &&
                           event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                           QGuiApplication::clipboard()->supportsSelection();
    PasteFirstLine(selection ? QClipboard::Selection : QClipboard::Clipboard);
    event->accept();
}

void SingleLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::MiddleButton || isReadOnly() ||
        !QGuiApplication::clipboard()->supportsSelection()) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    // The X11 middle-button paste, as QLineEdit does it: at the place the press put the cursor.
    deselect();
    PasteFirstLine(QClipboard::Selection);
    event->accept();
}

void SingleLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // The standard Paste calls QLineEdit::paste, which is not virtual. Qt 6.4 gives the action no
    // name, only its text, "&Paste" in QLineEdit's translation context, and the shortcut after it.
    const QString pasteText = QLineEdit::tr("&Paste");
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith(pasteText)) {
            action->disconnect(this);
            connect(action, &QAction::triggered, this, [this] { PasteFirstLine(); });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void SingleLineEdit::dropEvent(QDropEvent* event) {
    const QString text = event->mimeData()->text();
    const QString line = FirstLine(text);
    if (line.size() == text.size()) {
        QLineEdit::dropEvent(event);
        return;
    }
    // QLineEdit's own drop, placing and selecting as it does, of the first line only.
    QMimeData firstLine;
    firstLine.setText(line);
    QDropEvent cut(event->position(), event->possibleActions(), &firstLine, event->buttons(),
                   event->modifiers(), event->type());
    QLineEdit::dropEvent(&cut);
    event->setDropAction(cut.dropAction());
    event->setAccepted(cut.isAccepted());
}
