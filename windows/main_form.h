// TForm1: the calculator's one window, in plain Win32 controls, and Form1, the instance that the
// program creates at start.
//
// How data flows: the user types p into Edit1 and clicks CalcButton (or presses Space or Enter on
// it). The button's BN_CLICKED reaches the window procedure, which calls CalcButtonClick; that
// hands Edit1's text, as UTF-8, to normq::Calculate. An accepted text comes back as the result
// line that MsgLabel shows; a refused one becomes the message box and nothing on the window
// changes. With the text the click hands the command the window's front end: the solver's own
// failure shows its message in the same box, and its end request ends the message loop once the
// click has returned to it. CloseButton and the window's close box end the program.
//
// The layout is kept in 96-dpi pixels and scaled by the window's DPI: at 96 dpi every position,
// size and font height is exactly the designed one; on WM_DPICHANGED the fonts are made anew and
// the controls laid out again. The face is the described 「ＭＳ Ｐゴシック」 where it is installed,
// else a proportional Japanese face that is (main_form.cpp lists them), else the system's message
// font; chosen once, at creation.
#pragma once

#include <windows.h>

#include <string>

#include "numeric/normal_quantile.h"
#include "windows/application.h"
#include "windows/gdi.h"

class TForm1 {
public:
    // Creates the window, hidden, with its controls; throws std::system_error when it cannot.
    // `functions` are the normal functions that the window's calculations evaluate; only a test
    // swaps them.
    explicit TForm1(const normq::NormalFunctions& functions = {});
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    HWND Handle() const { return m_handle; }
    void Show(int showCommand);
    // Closes the window, which ends the message loop.
    void Close();

    void CalcButtonClick();
    void CloseButtonClick();

    // The form's keyboard handling, for the message loop to call before dispatching `message`:
    // Tab between the controls, Enter on a focused button clicking it and Enter elsewhere doing
    // nothing. True when the message has been handled.
    bool HandleDialogKey(MSG& message);

    // The window's controls, under the names the window description gives them; the window owns
    // them. MsgLabel is a read-only edit box without a border, so that the result line can be
    // selected and copied and WM_GETTEXT (and with it a screen reader) reads it.
    HWND MsgLabel = nullptr;
    HWND Label2 = nullptr;
    HWND Edit1 = nullptr;
    HWND CalcButton = nullptr;
    HWND CloseButton = nullptr;

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void CreateControls();
    // Fonts, positions and sizes for `dpi`; the form's own rectangle is the caller's.
    void ApplyDpi(UINT dpi);
    // As an auto-sized label does: keeps the label's left and top and takes the size its caption
    // needs in the face actually drawn. Where that would reach into the control to its right or
    // past the client area, the label ends there if its caption without trailing blanks still
    // fits, so that it covers no other control ("p = " beside the entry).
    void FitToCaption(HWND label);
    // The x, in the client area, at which `label` meets the next control to its right on the same
    // line, or the client area's right edge.
    int RightLimit(HWND label) const;
    void SetCaption(HWND label, const wchar_t* caption);

    HWND m_handle = nullptr;
    UINT m_dpi = USER_DEFAULT_SCREEN_DPI;
    HWND m_lastFocus = nullptr;  // the control that gets the focus back when the form does
    WindowFrontEnd m_frontEnd;
    normq::NormalFunctions m_functions;
    std::wstring m_faceName;  // the face of both fonts: the described one, or what stands in
    BYTE m_faceCharSet = SHIFTJIS_CHARSET;
    normq::windows::FontHandle m_formFont;   // the form's, which the buttons take
    normq::windows::FontHandle m_largeFont;  // the labels' and the entry's own
};

// The window that the program created at start-up; nullptr before that and after it has ended.
extern TForm1* Form1;
