// SingleLineEdit: a one-line entry that takes pasted and dropped text up to its first line break.
#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QString>

// A spreadsheet's copied cell ends in a line break ("0.975\r\n"), which QLineEdit would keep. As
// the single-line entries of GTK (truncate-multiline) and of Windows do, this one keeps only what
// comes before the first line break of what is pasted (the paste keys, the context menu's Paste,
// X11's middle-button paste) or dropped. Typed text is QLineEdit's own: typing brings no line
// break.
class SingleLineEdit : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

    // QLineEdit::paste, but of the first line only: replaces the selection, if any, with the
    // first line of the clipboard's text in `mode`.
    void PasteFirstLine(QClipboard::Mode mode = QClipboard::Clipboard);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
