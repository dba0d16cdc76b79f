// window_driver: drives normq.exe's window from another process, as a user and a screen reader
// would: finds Form1, checks its rectangle, its controls (class, text, place and size, the labels
// fitted to their captions in the window's face, every caption whole inside its control and the
// client area), the focus and the tab order, types with real key strokes, clicks, pastes (a
// spreadsheet cell, texts up to the entry's paste limit and a million digits beyond it), reads the
// result line with WM_GETTEXT and copies it, reads and dismisses the message box, and closes the
// window through 「閉じる」 or the close box.
//
// Usage: window_driver [--dpi D] [--face F] [--separator S] [--close button|box] [--layout-only]
//   --dpi D        the window's DPI (96 by default): every expected rectangle and font height is
//                  the designed one scaled by D/96;
//   --face F       the face the window should be drawn in (「ＭＳ Ｐゴシック」 by default; where
//                  that is missing, the one that stands in for it): captions are measured in it;
//   --separator S  the user's decimal separator ("." by default): the typed texts and the shown
//                  results are written with it;
//   --close        how the window is closed at the end: 「閉じる」 (default) or the close box;
//   --layout-only  only the layout, one result line and the close: for the runs at every DPI.
// Where the screen should be photographed it writes "screenshot NAME" and waits for a line on
// standard input. Each check prints "ok: ..." or "FAIL: ..."; the exit status is 1 when any failed.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr wchar_t kInstruction[] = L"pに値を設定して計算ボタンをクリックして下さい";
constexpr wchar_t kRefusal[] = L"設定された値が不適切です";
constexpr int kLargeFontHeight = 19;  // the labels' and the entry's font, in pixels at 96 dpi
constexpr int kFormFontHeight = 12;   // the buttons' font, the form's
// The longest text that a paste may leave in the entry, as README documents it.
constexpr std::size_t kLongestPastedEntry = 10000;
constexpr std::chrono::seconds kTimeout{30};  // a bound for each wait on a loaded machine

struct Options {
    int dpi = 96;
    std::wstring face = L"ＭＳ Ｐゴシック";
    std::wstring separator = L".";
    bool closeByBox = false;
    bool layoutOnly = false;
};

int g_failures = 0;
int g_passes = 0;

std::string Utf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                        nullptr, nullptr);
    return utf8;
}

void Say(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool Check(bool passed, const std::wstring& what) {
    Say((passed ? "ok: " : "FAIL: ") + Utf8(what));
    ++(passed ? g_passes : g_failures);
    return passed;
}

// Polls `condition` every 50 ms until it holds or kTimeout runs out.
bool WaitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// Asks the script that runs this driver for a screenshot, and waits until it has been taken.
void Screenshot(const char* name) {
    Say(std::string("screenshot ") + name);
    char line[64];
    std::fgets(line, sizeof line, stdin);  // end of input (no script): go on at once
}

std::wstring Text(HWND window) {
    // WM_GETTEXT, not GetWindowTextW: across processes only the message reads an edit's text.
    wchar_t buffer[512] = {};
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, std::size(buffer),
                             reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000, &result)) {
        return L"<no answer>";
    }
    return buffer;
}

int TextLength(HWND window) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
    return static_cast<int>(result);
}

void SetText(HWND window, const std::wstring& text) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                        SMTO_ABORTIFHUNG, 5000, &result);
}

std::wstring ClassName(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return name;
}

std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> children;
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    return children;
}

std::wstring Describe(const RECT& r) {
    return std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L" " +
           std::to_wstring(r.right - r.left) + L"x" + std::to_wstring(r.bottom - r.top);
}

bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A control's rectangle in its parent's client area.
RECT ClientRect(HWND control) {
    RECT r = {};
    GetWindowRect(control, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void SendKey(WORD key, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

// A real key stroke, through the system's input queue to the window that has the focus.
void PressKey(WORD key, WORD modifier = 0) {
    if (modifier != 0) {
        SendKey(modifier, false);
    }
    SendKey(key, false);
    SendKey(key, true);
    if (modifier != 0) {
        SendKey(modifier, true);
    }
}

void TypeText(const std::wstring& text) {
    for (const wchar_t c : text) {
        INPUT input[2] = {};
        for (INPUT& stroke : input) {
            stroke.type = INPUT_KEYBOARD;
            stroke.ki.wScan = c;
            stroke.ki.dwFlags = KEYEVENTF_UNICODE;
        }
        input[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof input[0]);
    }
}

void PutOnClipboard(const std::wstring& text) {
    if (!OpenClipboard(nullptr)) {
        return;
    }
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        std::memcpy(GlobalLock(memory), text.c_str(), bytes);
        GlobalUnlock(memory);
        SetClipboardData(CF_UNICODETEXT, memory);
    }
    CloseClipboard();
}

std::wstring ClipboardText() {
    std::wstring text;
    if (OpenClipboard(nullptr)) {
        if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* locked = static_cast<const wchar_t*>(GlobalLock(data))) {
                text = locked;
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
    }
    return text;
}

// A caption's size in `face` at `pixelHeight`, and the face that the system gave for it.
struct Measured {
    SIZE whole;       // the caption
    SIZE allButLast;  // the caption without its last character
    SIZE visible;     // the caption without its trailing blanks
    int lineHeight;
    std::wstring face;
};

Measured Measure(const std::wstring& face, int pixelHeight, const std::wstring& caption) {
    LOGFONTW font = {};
    font.lfHeight = -pixelHeight;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = SHIFTJIS_CHARSET;
    wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    const HFONT handle = CreateFontIndirectW(&font);
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, handle);
    Measured m = {};
    const int length = static_cast<int>(caption.size());
    const int visible = static_cast<int>(caption.find_last_not_of(L' ') + 1);
    GetTextExtentPoint32W(dc, caption.c_str(), length, &m.whole);
    GetTextExtentPoint32W(dc, caption.c_str(), length > 0 ? length - 1 : 0, &m.allButLast);
    GetTextExtentPoint32W(dc, caption.c_str(), visible, &m.visible);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    m.lineHeight = metrics.tmHeight;
    wchar_t drawn[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, drawn);
    m.face = drawn;
    SelectObject(dc, previous);
    DeleteObject(handle);
    ReleaseDC(nullptr, dc);
    return m;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

class Driver {
public:
    explicit Driver(const Options& options) : m_options(options) {}

    bool FindForm();
    void CheckLayout();
    void CheckStartFocus();
    void CheckTabOrder();
    void CheckEnterInEntryDoesNothing();
    void CheckKeysOnFocusedButton();
    void CheckTypedTexts();
    // The longest result line fits as the instruction does.
    void CheckResultLine();
    void CheckPastedCell();
    void CheckLongPastes();
    void CheckResultLineCopies();
    void Close();

private:
    // Design pixels at the window's DPI, rounded as the window rounds them.
    int Px(int designPixels) const { return MulDiv(designPixels, m_options.dpi, 96); }
    // A designed rectangle at the window's DPI: its place and its size each scaled.
    RECT Scaled(int left, int top, int width, int height) const {
        return {Px(left), Px(top), Px(left) + Px(width), Px(top) + Px(height)};
    }
    // `text` with "." replaced by the user's separator.
    std::wstring Local(const std::wstring& text) const;
    HWND Focus() const;
    // The message box owned by Form1, if one is shown.
    HWND OwnedMessageBox() const;
    // Reads the message box, checks it and dismisses it; false when none came.
    bool ExpectMessageBox(const std::wstring& text);
    void Calculate(const std::wstring& typed);
    // A label keeps its designed left and top and takes the size of its caption in the face
    // drawn, ending at the control to its right (`limit`, in the client area) if its caption
    // without trailing blanks fits there; the result line, an edit box, shows all of it.
    void CheckFitsCaption(HWND label, const std::wstring& name, POINT designed, int limit);
    // A button's caption, and a line of the entry's font, inside the control.
    void CheckCaptionInside(HWND control, const std::wstring& name, int fontHeight);
    // The x at which the result line meets the client area's right edge, and Label2 the entry.
    int ClientRight() const;
    // Waits until `window` reads `expected`, and reports what it read.
    bool ExpectText(HWND window, const std::wstring& expected, const std::wstring& what);

    Options m_options;
    HWND m_form = nullptr;
    DWORD m_thread = 0;
    HWND m_msgLabel = nullptr;
    HWND m_label2 = nullptr;
    HWND m_edit1 = nullptr;
    HWND m_calcButton = nullptr;
    HWND m_closeButton = nullptr;
};

std::wstring Driver::Local(const std::wstring& text) const {
    std::wstring local;
    for (const wchar_t c : text) {
        local += c == L'.' ? m_options.separator : std::wstring(1, c);
    }
    return local;
}

HWND Driver::Focus() const {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(m_thread, &info) ? info.hwndFocus : nullptr;
}

HWND Driver::OwnedMessageBox() const {
    struct Search {
        HWND owner;
        HWND box;
    } search = {m_form, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) {
            auto* s = reinterpret_cast<Search*>(data);
            if (ClassName(window) == L"#32770" && IsWindowVisible(window) &&
                GetWindow(window, GW_OWNER) == s->owner) {
                s->box = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.box;
}

bool Driver::FindForm() {
    const bool found = WaitFor([&] {
        m_form = FindWindowW(nullptr, L"Form1");
        return m_form != nullptr && IsWindowVisible(m_form) && Children(m_form).size() == 5;
    });
    if (!Check(found, L"the window Form1 is shown with five controls")) {
        return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // let it settle after showing
    m_thread = GetWindowThreadProcessId(m_form, nullptr);
    const std::vector<HWND> controls = Children(m_form);
    m_msgLabel = controls[0];
    m_label2 = controls[1];
    m_edit1 = controls[2];
    m_calcButton = controls[3];
    m_closeButton = controls[4];
    return true;
}

void Driver::CheckLayout() {
    RECT outer = {};
    GetWindowRect(m_form, &outer);
    const RECT expectedOuter = Scaled(192, 107, 529, 311);
    Check(outer == expectedOuter,
          L"outer rectangle " + Describe(outer) + L", expected " + Describe(expectedOuter));
    Check(Text(m_form) == L"Form1", L"title '" + Text(m_form) + L"'");
    Check((GetWindowLongW(m_form, GWL_STYLE) & WS_OVERLAPPEDWINDOW) == WS_OVERLAPPEDWINDOW,
          L"a sizeable frame with the usual caption buttons");

    struct Expected {
        HWND control;
        const wchar_t* name;
        const wchar_t* windowClass;
        std::wstring text;
        int left, top, width, height;  // at 96 dpi; a label's size is its caption's
        bool tabStop;
        bool label;
    };
    const Expected table[] = {
        {m_msgLabel, L"MsgLabel", L"Edit", kInstruction, 88, 56, 375, 19, false, true},
        {m_label2, L"Label2", L"Static", L"p = ", 128, 120, 31, 19, false, true},
        {m_edit1, L"Edit1", L"Edit", L"", 160, 120, 121, 27, true, false},
        {m_calcButton, L"CalcButton", L"Button", L"計\u3000算", 104, 192, 75, 25, true, false},
        {m_closeButton, L"CloseButton", L"Button", L"閉じる", 320, 192, 75, 25, true, false},
    };
    RECT client = {};
    GetClientRect(m_form, &client);
    for (const Expected& e : table) {
        const std::wstring name = e.name;
        Check(ClassName(e.control) == e.windowClass,
              name + L" is a " + e.windowClass + L" (" + ClassName(e.control) + L")");
        Check(Text(e.control) == e.text, name + L" reads '" + Text(e.control) + L"'");
        const bool tabStop = (GetWindowLongW(e.control, GWL_STYLE) & WS_TABSTOP) != 0;
        Check(tabStop == e.tabStop, name + (e.tabStop ? L" is a tab stop" : L" is no tab stop"));
        if (e.label) {
            const int limit = e.control == m_label2 ? ClientRect(m_edit1).left : ClientRight();
            CheckFitsCaption(e.control, name, {e.left, e.top}, limit);
        } else {
            const RECT expected = Scaled(e.left, e.top, e.width, e.height);
            const RECT actual = ClientRect(e.control);
            Check(actual == expected,
                  name + L" at " + Describe(actual) + L", expected " + Describe(expected));
            CheckCaptionInside(e.control, name,
                               e.control == m_edit1 ? kLargeFontHeight : kFormFontHeight);
        }
        Check(Inside(ClientRect(e.control), client),
              name + L" inside the client area " + Describe(client));
    }

    const LONG resultStyle = GetWindowLongW(m_msgLabel, GWL_STYLE);
    Check((resultStyle & ES_READONLY) && !(resultStyle & WS_BORDER) &&
              !(GetWindowLongW(m_msgLabel, GWL_EXSTYLE) & WS_EX_CLIENTEDGE),
          L"the result line is read-only and has no border");
}

int Driver::ClientRight() const {
    RECT client = {};
    GetClientRect(m_form, &client);
    return client.right;
}

void Driver::CheckFitsCaption(HWND label, const std::wstring& name, POINT designed, int limit) {
    const std::wstring caption = Text(label);
    const int length = static_cast<int>(caption.size());
    // The program's font handles mean nothing in this process: the caption is measured in a font
    // made as the window should make it.
    const Measured m = Measure(m_options.face, Px(kLargeFontHeight), caption);
    const int left = Px(designed.x);
    const int width =
        left + m.whole.cx > limit && left + m.visible.cx <= limit ? limit - left : m.whole.cx;
    const RECT expected = {left, Px(designed.y), left + width, Px(designed.y) + m.whole.cy};
    const RECT actual = ClientRect(label);
    Check(actual == expected, name + L" fits its caption in " + m.face + L": " + Describe(actual) +
                                  L", expected " + Describe(expected));
    // Whole: the caption without its trailing blanks within the label, and the label short of
    // the control to its right and of the client area's edge.
    Check(m.visible.cx <= actual.right - actual.left && actual.right <= limit,
          name + L"'s caption whole (" + std::to_wstring(m.visible.cx) + L" px) and ending by " +
              std::to_wstring(limit));
    if (ClassName(label) == L"Edit") {
        // No margin and no scrolling: the first character at the left edge, the last one ending
        // at the right edge.
        const auto x = [&](int index) {
            return static_cast<short>(LOWORD(SendMessageW(label, EM_POSFROMCHAR, index, 0)));
        };
        Check(x(0) == 0 && x(length - 1) == m.allButLast.cx,
              name + L" shows its whole text: first character at " + std::to_wstring(x(0)) +
                  L", last at " + std::to_wstring(x(length - 1)) + L", expected " +
                  std::to_wstring(m.allButLast.cx));
    }
}

void Driver::CheckCaptionInside(HWND control, const std::wstring& name, int fontHeight) {
    const std::wstring caption = Text(control);
    const Measured m = Measure(m_options.face, Px(fontHeight), caption.empty() ? L"0" : caption);
    RECT inner = {};
    GetClientRect(control, &inner);
    // A button draws its caption centred inside a frame of two pixels on each side.
    const int frame = ClassName(control) == L"Button" ? 4 : 0;
    Check(m.whole.cx + frame <= inner.right && m.lineHeight + frame <= inner.bottom,
          name + L"'s text in " + m.face + L" (" + std::to_wstring(m.whole.cx) + L"x" +
              std::to_wstring(m.lineHeight) + L") inside its " + Describe(inner));
}

void Driver::CheckStartFocus() {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(m_thread, &info);
    Check(info.hwndActive == m_form, L"Form1 is the active window");
    Check(info.hwndFocus == m_edit1, L"Edit1 has the focus at start");
}

void Driver::CheckTabOrder() {
    struct Step {
        WORD modifier;
        HWND next;
        const wchar_t* name;
    };
    const Step steps[] = {
        {0, m_calcButton, L"Tab: CalcButton"},
        {0, m_closeButton, L"Tab: CloseButton"},
        {0, m_edit1, L"Tab: Edit1"},
        {VK_SHIFT, m_closeButton, L"Shift+Tab: CloseButton"},
        {VK_SHIFT, m_calcButton, L"Shift+Tab: CalcButton"},
        {VK_SHIFT, m_edit1, L"Shift+Tab: Edit1"},
    };
    for (const Step& step : steps) {
        PressKey(VK_TAB, step.modifier);
        Check(WaitFor([&] { return Focus() == step.next; }), step.name);
    }
}

void Driver::CheckEnterInEntryDoesNothing() {
    const std::wstring typed = Local(L"0.975");
    TypeText(typed);
    ExpectText(m_edit1, typed, L"typed into Edit1");
    PressKey(VK_RETURN);
    // Input is handled in order: once the next character has arrived, Enter has been handled.
    TypeText(L"1");
    WaitFor([&] { return Text(m_edit1) == typed + L"1"; });
    Check(Text(m_edit1) == typed + L"1" && Text(m_msgLabel) == kInstruction &&
              OwnedMessageBox() == nullptr && Focus() == m_edit1,
          L"Enter in Edit1 does nothing (result line '" + Text(m_msgLabel) + L"')");
    PressKey(VK_BACK);
    WaitFor([&] { return Text(m_edit1) == typed; });
}

void Driver::CheckKeysOnFocusedButton() {
    // Edit1 holds 0.975 and has the focus.
    PressKey(VK_TAB);
    WaitFor([&] { return Focus() == m_calcButton; });
    PressKey(VK_SPACE);
    const std::wstring first = L"     z = " + Local(L"1.95996398");
    ExpectText(m_msgLabel, first, L"Space on CalcButton");
    Screenshot("result");

    SetText(m_edit1, Local(L"0.025"));
    PressKey(VK_RETURN);
    const std::wstring second = L"     z = " + Local(L"-1.95996398");
    ExpectText(m_msgLabel, second, L"Enter on CalcButton");
    Check(Focus() == m_calcButton, L"CalcButton keeps the focus");

    // A real mouse click in the middle of the button.
    SetText(m_edit1, Local(L"0.95"));
    RECT button = {};
    GetWindowRect(m_calcButton, &button);
    SetCursorPos((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    INPUT click[2] = {};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, click, sizeof click[0]);
    const std::wstring third = L"     z = " + Local(L"1.64485363");
    ExpectText(m_msgLabel, third, L"mouse click on CalcButton");
}

bool Driver::ExpectMessageBox(const std::wstring& text) {
    HWND box = nullptr;
    if (!Check(WaitFor([&] { return (box = OwnedMessageBox()) != nullptr; }),
               L"a message box owned by Form1")) {
        return false;
    }
    WaitFor([&] { return Children(box).size() >= 2; });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::wstring shown;
    std::vector<HWND> buttons;
    for (const HWND child : Children(box)) {
        if (ClassName(child) == L"Button") {
            buttons.push_back(child);
        } else if (ClassName(child) == L"Static" && !Text(child).empty()) {
            shown = Text(child);
        }
    }
    Check(shown == text, L"the message reads '" + shown + L"'");
    Check(Text(box) == L"normq", L"the message box's caption is '" + Text(box) + L"'");
    Check(buttons.size() == 1 && Text(buttons[0]) == L"OK", L"the message box has one button, OK");
    Check(!IsWindowEnabled(m_form), L"Form1 is disabled while the message box is shown");
    if (buttons.size() == 1) {
        PostMessageW(buttons[0], BM_CLICK, 0, 0);
    }
    Check(WaitFor([&] { return OwnedMessageBox() == nullptr && IsWindowEnabled(m_form); }),
          L"the message box is dismissed and Form1 enabled again");
    return true;
}

bool Driver::ExpectText(HWND window, const std::wstring& expected, const std::wstring& what) {
    WaitFor([&] { return Text(window) == expected; });
    const std::wstring actual = Text(window);
    return Check(actual == expected, what + L": '" + actual + L"'");
}

void Driver::Calculate(const std::wstring& typed) {
    SetText(m_edit1, typed);
    PostMessageW(m_calcButton, BM_CLICK, 0, 0);
}

void Driver::CheckTypedTexts() {
    struct Case {
        const wchar_t* typed;
        const wchar_t* shown;  // after the prefix; nullptr for the message
    };
    // Each accepted text's result differs from the one before, so that its arrival shows.
    const Case cases[] = {
        {L"0.975", L"1.95996398"}, {L"0.5", L"0"},
        {L"1e-10", L"-6.3613409"}, {L"0.99999999999999999999", L"9.26234009"},
        {L"abc", nullptr},         {L"1", nullptr},
    };
    for (const Case& c : cases) {
        const std::wstring typed = Local(c.typed);
        const std::wstring before = Text(m_msgLabel);
        Calculate(typed);
        if (c.shown != nullptr) {
            const std::wstring expected = L"     z = " + Local(c.shown);
            ExpectText(m_msgLabel, expected, L"'" + typed + L"' shows");
            CheckFitsCaption(m_msgLabel, L"MsgLabel", {88, 56}, ClientRight());
            Check(OwnedMessageBox() == nullptr, L"'" + typed + L"' brings no message");
        } else {
            if (c.typed == std::wstring(L"abc")) {
                // Photographed once it has its text and button and has drawn them.
                HWND box = nullptr;
                WaitFor([&] {
                    return (box = OwnedMessageBox()) != nullptr && Children(box).size() >= 2;
                });
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                Screenshot("message");
            }
            ExpectMessageBox(kRefusal);
            Check(Text(m_msgLabel) == before && Text(m_edit1) == typed,
                  L"'" + typed + L"' leaves the result line and the entry as they were");
        }
    }
    // In a comma locale the point is no separator.
    if (m_options.separator != L".") {
        const std::wstring before = Text(m_msgLabel);
        Calculate(L"0.975");
        ExpectMessageBox(kRefusal);
        Check(Text(m_msgLabel) == before, L"'0.975' is refused where the separator is not '.'");
    }
}

void Driver::CheckResultLine() {
    Calculate(Local(L"0.025"));
    ExpectText(m_msgLabel, L"     z = " + Local(L"-1.95996398"), L"'0.025' shows");
    CheckFitsCaption(m_msgLabel, L"MsgLabel", {88, 56}, ClientRight());
}

void Driver::CheckPastedCell() {
    // A spreadsheet cell comes with its line break; Ctrl+V in the entry takes the line only.
    PutOnClipboard(Local(L"0.6") + L"\r\n");
    SetText(m_edit1, L"");
    // The last click left the focus on CalcButton; Shift+Tab goes back to the entry.
    PressKey(VK_TAB, VK_SHIFT);
    Check(WaitFor([&] { return Focus() == m_edit1; }), L"Shift+Tab from CalcButton: Edit1");
    PressKey('V', VK_CONTROL);
    const std::wstring pasted = Local(L"0.6");
    ExpectText(m_edit1, pasted, L"Ctrl+V of '" + pasted + L"\\r\\n' leaves in Edit1");
    PostMessageW(m_calcButton, BM_CLICK, 0, 0);
    const std::wstring expected = L"     z = " + Local(L"0.253347103");
    ExpectText(m_msgLabel, expected, L"the pasted text calculates");
}

void Driver::CheckLongPastes() {
    // Each accepted paste's result differs from the one before, so that its arrival shows; the
    // times are printed for information only.
    struct Case {
        std::wstring before;  // the entry's text, all of it selected unless `caretAtEnd`
        bool caretAtEnd;
        std::wstring pasted;
        bool byKeys;  // Shift+Insert in the entry; else a WM_PASTE, as Ctrl+V and the menu send
        bool taken;   // false: refused with the message, the entry as it was
        const wchar_t* z;  // what a click afterwards shows
    };
    const std::wstring longest = Local(L"0.975") + std::wstring(kLongestPastedEntry - 5, L'0');
    // A text that normq-cli answers (as 0.975) but that the entry does not take.
    const std::wstring million = Local(L"0.975") + std::wstring(1000000 - 5, L'0');
    const Case cases[] = {
        // Exactly the limit: taken whole and calculated.
        {L"", false, longest, false, true, L"1.95996398"},
        // One character more than the limit, with the rest already in the entry.
        {longest, true, L"0", false, false, L"1.95996398"},
        // A million digits in place of a short text, by either way of pasting.
        {Local(L"0.5"), false, million, false, false, L"0"},
        {Local(L"0.5"), false, million, true, false, L"0"},
        // Shift+Insert takes the first line only, as Ctrl+V does.
        {L"", false, Local(L"0.7\r\n0.8"), true, true, L"0.524400513"},
        // The Unicode line separator ends the line too, as it does in the Qt window.
        {L"", false, Local(L"0.8") + L"\u2028" + Local(L"0.9"), false, true, L"0.841621234"},
    };
    for (const Case& c : cases) {
        const std::wstring what = std::to_wstring(c.pasted.size()) + L" characters pasted onto " +
                                  std::to_wstring(c.before.size()) +
                                  (c.byKeys ? L" by Shift+Insert" : L"");
        SetText(m_edit1, c.before);
        SendMessageW(m_edit1, EM_SETSEL, c.caretAtEnd ? c.before.size() : 0, -1);
        PutOnClipboard(c.pasted);
        if (c.byKeys && Focus() != m_edit1) {
            PressKey(VK_TAB, VK_SHIFT);  // the last click left the focus on CalcButton
            Check(WaitFor([&] { return Focus() == m_edit1; }), L"Shift+Tab: Edit1");
        }
        const auto start = std::chrono::steady_clock::now();
        if (c.byKeys) {
            PressKey(VK_INSERT, VK_SHIFT);
        } else {
            PostMessageW(m_edit1, WM_PASTE, 0, 0);
        }
        const std::size_t line =
            std::min(c.pasted.find_first_of(L"\r\n\u2028\u2029"), c.pasted.size());
        const std::size_t total = c.caretAtEnd ? c.before.size() + line : line;
        if (c.taken) {
            const bool arrived =
                WaitFor([&] { return TextLength(m_edit1) == static_cast<int>(total); });
            Check(arrived, what + L": the entry holds " + std::to_wstring(TextLength(m_edit1)));
        } else {
            ExpectMessageBox(kRefusal);
            Check(TextLength(m_edit1) == static_cast<int>(c.before.size()) &&
                      Text(m_edit1).substr(0, 16) == c.before.substr(0, 16),
                  what + L": refused, the entry as it was");
        }
        const auto pasted = std::chrono::steady_clock::now();
        // The window answers at once afterwards: a click calculates what the entry holds.
        SetText(m_msgLabel, L"");
        PostMessageW(m_calcButton, BM_CLICK, 0, 0);
        ExpectText(m_msgLabel, L"     z = " + Local(c.z), what + L", then a click");
        const auto clicked = std::chrono::steady_clock::now();
        Say("time: " + Utf8(what) + ": paste " +
            std::to_string(std::chrono::duration<double>(pasted - start).count()) +
            " s (message box included), click " +
            std::to_string(std::chrono::duration<double>(clicked - pasted).count()) + " s");
    }
}

void Driver::CheckResultLineCopies() {
    const std::wstring line = Text(m_msgLabel);
    PutOnClipboard(L"");
    SendMessageW(m_msgLabel, EM_SETSEL, 0, -1);
    SendMessageW(m_msgLabel, WM_COPY, 0, 0);
    const std::wstring copied = ClipboardText();
    Check(copied == line, L"the result line selects and copies as '" + copied + L"'");
}

void Driver::Close() {
    if (m_options.closeByBox) {
        PostMessageW(m_form, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else {
        PostMessageW(m_closeButton, BM_CLICK, 0, 0);
    }
    Check(WaitFor([&] { return !IsWindow(m_form); }),
          m_options.closeByBox ? L"the close box closes Form1" : L"「閉じる」 closes Form1");
    Check(OwnedMessageBox() == nullptr, L"no question before closing");
}

bool ParseOptions(int argc, wchar_t** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::wstring name = argv[i];
        if (name == L"--layout-only") {
            options.layoutOnly = true;
            continue;
        }
        if (i + 1 == argc) {
            return false;
        }
        const std::wstring value = argv[++i];
        if (name == L"--dpi") {
            options.dpi = std::stoi(value);
        } else if (name == L"--face") {
            options.face = value;
        } else if (name == L"--separator") {
            options.separator = value;
        } else if (name == L"--close" && (value == L"button" || value == L"box")) {
            options.closeByBox = value == L"box";
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdout), _O_BINARY);  // "\n" as written, not "\r\n"
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        Say("usage: window_driver [--dpi D] [--face F] [--separator S] [--close button|box] "
            "[--layout-only]");
        return 2;
    }
    Driver driver(options);
    if (driver.FindForm()) {
        driver.CheckLayout();
        driver.CheckStartFocus();
        Screenshot("start");
        if (options.layoutOnly) {
            driver.CheckResultLine();
            driver.Close();
            Say(std::to_string(g_passes) + " passed, " + std::to_string(g_failures) + " failed");
            return g_failures == 0 ? 0 : 1;
        }
        driver.CheckTabOrder();
        driver.CheckEnterInEntryDoesNothing();
        driver.CheckKeysOnFocusedButton();
        driver.CheckTypedTexts();
        driver.CheckPastedCell();
        driver.CheckLongPastes();
        driver.CheckResultLineCopies();
        driver.Close();
    }
    Say(std::to_string(g_passes) + " passed, " + std::to_string(g_failures) + " failed");
    return g_failures == 0 ? 0 : 1;
}
