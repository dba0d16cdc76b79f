// TForm1: the calculator's one window, and Form1, the instance that the program creates at start.
//
// How data flows: the user types or pastes p into Edit1 (a SingleLineEdit, which keeps a pasted
// cell's text before its line break) and clicks CalcButton (or presses Space or Enter on it).
// CalcButtonClick hands Edit1's text, as UTF-8, to normq::Calculate, which converts, checks
// and solves without any widget. An accepted text comes back as the result line that MsgLabel
// shows; a refused one becomes the message box and nothing on the window changes. With the text
// the click hands the command the window's front end: the solver's own failure shows its message
// in the same box, and its end request quits once the click has finished. CloseButton and the
// window's close box end the program.
#pragma once

#include <QWidget>
#include <memory>

#include "numeric/normal_quantile.h"
#include "ui/application.h"

namespace Ui {
class TForm1;
}
class QLabel;
class QLineEdit;
class QPushButton;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // `functions` are the normal functions that the window's calculations evaluate; only a test
    // swaps them.
    explicit TForm1(QWidget* parent = nullptr, const normq::NormalFunctions& functions = {});
    ~TForm1() override;

    void CalcButtonClick();
    void CloseButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // Sets a label's text and fits the label to it.
    static void SetCaption(QLabel* label, const QString& caption);
    // As an auto-sized label does: keeps the label's left and top and takes the size its text
    // needs in the face actually drawn.
    static void FitToCaption(QLabel* label);
    // Shrinks the client area, once a window manager has framed the window, so that the frame
    // fits inside the outer size that the layout gives.
    void FitFrameInsideOuterSize();

    // Held, not inherited; behind a pointer so that users of this header need no uic output.
    std::unique_ptr<Ui::TForm1> m_ui;
    QSize m_outerSize;  // the layout's size, which a window manager's frame must fit inside
    bool m_frameFitted = false;
    WindowFrontEnd m_frontEnd;
    normq::NormalFunctions m_functions;

public:
    // The window's controls, under the names the window description gives them; the window owns
    // them and the .ui file lays them out.
    QLabel* MsgLabel = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* CalcButton = nullptr;
    QPushButton* CloseButton = nullptr;
};
