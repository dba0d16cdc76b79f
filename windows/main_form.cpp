#include "windows/main_form.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <string_view>
#include <system_error>

#include "command/calc_command.h"
#include "text/decimal_separator.h"
#include "text/first_line.h"
#include "windows/application.h"
#include "windows/wide_text.h"

TForm1* Form1 = nullptr;

namespace {

using normq::windows::FontHandle;

constexpr wchar_t kWindowClass[] = L"TForm1";

// The window description, in pixels at 96 dpi: the form's outer rectangle, and each control's
// rectangle in the client area. The labels' sizes are those their captions had in the Windows
// face; FitToCaption replaces them with what the face drawn needs.
struct Bounds {
    int left, top, width, height;
};
constexpr Bounds kFormBounds = {192, 107, 529, 311};
constexpr int kFormFontHeight = 12;   // the form's font, which the buttons take
constexpr int kLargeFontHeight = 19;  // the labels' and the entry's own
// The described face, under its Japanese and its English name.
constexpr const wchar_t* kDescribedFaces[] = {L"ＭＳ Ｐゴシック", L"MS PGothic"};
// Where it is missing (a Windows without the Japanese supplemental fonts, a stock Wine prefix, in
// which the font mapper would give a fixed-pitch face whose wider captions do not fit): the first
// of these that is installed as a proportional Japanese face. Windows' own Japanese UI faces
// first, then those that Wine finds on a Linux system.
constexpr const wchar_t* kFallbackFaces[] = {
    L"Yu Gothic UI", L"Meiryo UI",    L"MS UI Gothic",     L"IPAPGothic",
    L"VL PGothic",   L"TakaoPGothic", L"Noto Sans CJK JP",
};
constexpr wchar_t kInstruction[] = L"pに値を設定して計算ボタンをクリックして下さい";

struct ControlDesign {
    HWND TForm1::*field;
    const wchar_t* windowClass;
    const wchar_t* text;
    DWORD style;
    DWORD extendedStyle;
    Bounds bounds;
    bool largeFont;
};

// In the description's order, which is also the order of creation: the z-order, and with it the
// tab order (entry, then the two buttons), and the label that names the entry for a screen reader
// (the one just before it). Kept as a table, as the description has it.
// clang-format off
const ControlDesign kControls[] = {
    {&TForm1::MsgLabel,    WC_EDITW,   kInstruction,   ES_READONLY | ES_AUTOHSCROLL,    0,
     {88, 56, 375, 19},    true},
    {&TForm1::Label2,      WC_STATICW, L"p = ",        SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0,
     {128, 120, 31, 19},   true},
    {&TForm1::Edit1,       WC_EDITW,   L"",            WS_TABSTOP | ES_AUTOHSCROLL,     WS_EX_CLIENTEDGE,
     {160, 120, 121, 27},  true},
    {&TForm1::CalcButton,  WC_BUTTONW, L"計\u3000算", WS_TABSTOP | BS_PUSHBUTTON,      0,
     {104, 192, 75, 25},   false},
    {&TForm1::CloseButton, WC_BUTTONW, L"閉じる",      WS_TABSTOP | BS_PUSHBUTTON,      0,
     {320, 192, 75, 25},   false},
};
// clang-format on

// Design pixels at `dpi`: 96 dpi keeps them exactly.
int Scaled(int designPixels, UINT dpi) {
    return MulDiv(designPixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

void SetScaledBounds(HWND window, const Bounds& bounds, UINT dpi) {
    SetWindowPos(window, nullptr, Scaled(bounds.left, dpi), Scaled(bounds.top, dpi),
                 Scaled(bounds.width, dpi), Scaled(bounds.height, dpi),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Control identifiers from here on: clear of IDOK and IDCANCEL, which the dialog keys send.
constexpr int kFirstControlId = 100;

constexpr UINT_PTR kEntrySubclassId = 1;

// The longest text that a paste may leave in the entry. Wine lays a single-line edit box's text
// out anew at every change, in time that grows with the square of its length: 10,000 characters
// took a fifth of a second there, 100,000 twenty seconds and a million more than a quarter of an
// hour. A longer paste is refused with the usual message, never cut, which would change p; typing
// has no limit.
constexpr std::size_t kLongestPastedEntry = 10000;

[[noreturn]] void ThrowLastError(const char* what) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

// Through GetProcAddress, so that the program still starts on systems older than Windows 10,
// which lack the call and have one DPI for the whole screen.
UINT WindowDpi(HWND window) {
    using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow =
        reinterpret_cast<GetDpiForWindowCall>(reinterpret_cast<void (*)()>(
            GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow != nullptr) {
        return getDpiForWindow(window);
    }
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return static_cast<UINT>(dpi);
}

// The face and character set that the window's fonts take.
struct FormFace {
    std::wstring name;
    BYTE charSet;
};

// True when `name` is installed with Japanese glyphs (under either of its names, as the system's
// font enumeration answers to both) and, if `proportional`, is not of fixed pitch.
bool IsInstalledJapanese(HDC dc, const wchar_t* name, bool proportional) {
    LOGFONTW wanted = {};
    wanted.lfCharSet = SHIFTJIS_CHARSET;
    wcsncpy(wanted.lfFaceName, name, LF_FACESIZE - 1);
    struct Search {
        bool proportional;
        bool found;
    } search = {proportional, false};
    EnumFontFamiliesExW(
        dc, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW* metric, DWORD, LPARAM data) -> int {
            auto* s = reinterpret_cast<Search*>(data);
            // The bit's name says the opposite of its meaning: set for a variable pitch.
            if (!s->proportional || (metric->tmPitchAndFamily & TMPF_FIXED_PITCH) != 0) {
                s->found = true;
                return 0;
            }
            return 1;
        },
        reinterpret_cast<LPARAM>(&search), 0);
    return search.found;
}

// The described face where it is installed; else the first proportional Japanese face of
// kFallbackFaces; else the system's message font, which Windows links to Japanese glyphs.
FormFace ChooseFormFace() {
    const HDC screen = GetDC(nullptr);
    FormFace face = {};
    for (const wchar_t* name : kDescribedFaces) {
        if (face.name.empty() && IsInstalledJapanese(screen, name, false)) {
            face = {name, SHIFTJIS_CHARSET};
        }
    }
    for (const wchar_t* name : kFallbackFaces) {
        if (face.name.empty() && IsInstalledJapanese(screen, name, true)) {
            face = {name, SHIFTJIS_CHARSET};
        }
    }
    ReleaseDC(nullptr, screen);
    if (face.name.empty()) {
        NONCLIENTMETRICSW metrics = {};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
            face = {metrics.lfMessageFont.lfFaceName, metrics.lfMessageFont.lfCharSet};
        } else {
            face = {kDescribedFaces[0], SHIFTJIS_CHARSET};  // the font mapper's choice, then
        }
    }
    return face;
}

FontHandle CreateFormFont(const FormFace& face, int pixelHeight) {
    LOGFONTW font = {};
    font.lfHeight = -pixelHeight;  // negative: the character height, without internal leading
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = face.charSet;
    font.lfQuality = DEFAULT_QUALITY;
    wcsncpy(font.lfFaceName, face.name.c_str(), LF_FACESIZE - 1);
    FontHandle handle(CreateFontIndirectW(&font));
    if (!handle) {
        ThrowLastError("CreateFontIndirectW");
    }
    return handle;
}

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// What the clipboard holds as text, up to its first line break: a copied spreadsheet cell ends in
// one, and a single-line entry keeps the line only. Refused with the usual message, the entry
// unchanged, when the entry would then hold more than kLongestPastedEntry characters.
void PasteFirstLine(HWND entry) {
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(entry)) {
        return;
    }
    std::wstring text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* locked = static_cast<const wchar_t*>(GlobalLock(data))) {
            // Bounded by the block's size: another program's text may lack its terminator.
            text.assign(locked, wcsnlen(locked, GlobalSize(data) / sizeof(wchar_t)));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    text.resize(normq::FirstLine(std::wstring_view(text)).size());
    DWORD selectionStart = 0;
    DWORD selectionEnd = 0;
    SendMessageW(entry, EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart),
                 reinterpret_cast<LPARAM>(&selectionEnd));
    const std::size_t kept =
        static_cast<std::size_t>(GetWindowTextLengthW(entry)) - (selectionEnd - selectionStart);
    if (text.size() > kLongestPastedEntry - std::min(kept, kLongestPastedEntry)) {
        TApplication::ShowMessageBox(normq::kInvalidInputMessage);
        return;
    }
    SendMessageW(entry, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

LRESULT CALLBACK EntryProcedure(HWND entry, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                DWORD_PTR) {
    switch (message) {
        case WM_PASTE:  // Ctrl+V and the context menu come here
            if ((GetWindowLongW(entry, GWL_STYLE) & ES_READONLY) == 0) {
                PasteFirstLine(entry);
            }
            return 0;
        case WM_KEYDOWN:
            // Shift+Insert: Wine's edit box pastes it without a WM_PASTE, past the line rule and
            // the length limit.
            if (wParam == VK_INSERT && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0 &&
                GetKeyState(VK_MENU) >= 0) {
                return SendMessageW(entry, WM_PASTE, 0, 0);
            }
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(entry, EntryProcedure, id);
            break;
    }
    return DefSubclassProc(entry, message, wParam, lParam);
}

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    if (GetClassInfoExW(instance, kWindowClass, &windowClass)) {
        return;
    }
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    // The program's icon, resource 1, at the sizes of the caption and of Alt+Tab.
    windowClass.hIcon = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kWindowClass;
    if (RegisterClassExW(&windowClass) == 0) {
        ThrowLastError("RegisterClassExW");
    }
}

}  // namespace

TForm1::TForm1(const normq::NormalFunctions& functions) : m_functions(functions) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterWindowClass(instance, WindowProcedure);
    // WM_NCCREATE attaches the window to this object and sets m_handle.
    if (CreateWindowExW(0, kWindowClass, L"Form1", WS_OVERLAPPEDWINDOW, kFormBounds.left,
                        kFormBounds.top, kFormBounds.width, kFormBounds.height, nullptr, nullptr,
                        instance, this) == nullptr) {
        ThrowLastError("CreateWindowExW");
    }

    const FormFace face = ChooseFormFace();
    m_faceName = face.name;
    m_faceCharSet = face.charSet;
    CreateControls();
    // The window now knows the monitor it is on; the description is for 96 dpi.
    m_dpi = WindowDpi(m_handle);
    SetScaledBounds(m_handle, kFormBounds, m_dpi);
    ApplyDpi(m_dpi);
    m_lastFocus = Edit1;
}

TForm1::~TForm1() {
    if (m_handle != nullptr) {
        DestroyWindow(m_handle);
    }
}

void TForm1::Show(int showCommand) {
    ShowWindow(m_handle, showCommand);
    UpdateWindow(m_handle);
    SetFocus(Edit1);
}

void TForm1::Close() { PostMessageW(m_handle, WM_CLOSE, 0, 0); }

void TForm1::CalcButtonClick() {
    using normq::windows::Utf8FromWide;
    using normq::windows::WideFromUtf8;
    const normq::CalcOutcome outcome = normq::Calculate(
        Utf8FromWide(WindowText(Edit1)), normq::DecimalSeparator(), m_frontEnd, m_functions);
    const std::string shown = normq::ShownText(outcome);
    if (outcome.accepted) {
        SetCaption(MsgLabel, WideFromUtf8(shown).c_str());
    } else {
        TApplication::ShowMessageBox(shown);
    }
}

void TForm1::CloseButtonClick() { Close(); }

bool TForm1::HandleDialogKey(MSG& message) {
    if (m_handle == nullptr || (message.hwnd != m_handle && !IsChild(m_handle, message.hwnd))) {
        return false;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
        // There is no default button: Enter clicks the button that has the focus, and elsewhere
        // it does nothing (no beep, no calculation).
        const HWND focus = GetFocus();
        const LRESULT code = SendMessageW(focus, WM_GETDLGCODE, 0, 0);
        if (IsChild(m_handle, focus) && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
            SendMessageW(focus, BM_CLICK, 0, 0);
        }
        return true;
    }
    // Tab and Shift+Tab in the controls' z-order, and Space on a button; it dispatches what it
    // does not take. Escape becomes an IDCANCEL command, which nothing here answers.
    return IsDialogMessageW(m_handle, &message) != FALSE;
}

LRESULT CALLBACK TForm1::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        form = static_cast<TForm1*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->m_handle = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    if (form == nullptr) {  // the few messages before WM_NCCREATE
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return form->HandleMessage(message, wParam, lParam);
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED) {
                const auto control = reinterpret_cast<HWND>(lParam);
                if (control == CalcButton) {
                    TApplication::Guarded([this] { CalcButtonClick(); });
                } else if (control == CloseButton) {
                    TApplication::Guarded([this] { CloseButtonClick(); });
                }
            }
            return 0;
        case WM_CTLCOLORSTATIC: {
            // The labels, the read-only result line among them, on the form's colour.
            const auto dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        case WM_ACTIVATE:
            // As a dialog box does: the focus leaves with the form and comes back to where it was.
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = GetFocus();
                if (focus != nullptr && IsChild(m_handle, focus)) {
                    m_lastFocus = focus;
                }
            }
            break;
        case WM_SETFOCUS:
            if (m_lastFocus != nullptr && IsWindow(m_lastFocus)) {
                SetFocus(m_lastFocus);
            }
            return 0;
        case WM_DPICHANGED: {
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            ApplyDpi(HIWORD(wParam));
            SetWindowPos(m_handle, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY: {
            const HWND window = m_handle;
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            m_handle = nullptr;
            return DefWindowProcW(window, message, wParam, lParam);
        }
    }
    return DefWindowProcW(m_handle, message, wParam, lParam);
}

void TForm1::CreateControls() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    int id = kFirstControlId;
    for (const ControlDesign& design : kControls) {
        const HWND control =
            CreateWindowExW(design.extendedStyle, design.windowClass, design.text,
                            WS_CHILD | WS_VISIBLE | design.style, design.bounds.left,
                            design.bounds.top, design.bounds.width, design.bounds.height, m_handle,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instance, nullptr);
        if (control == nullptr) {
            ThrowLastError("CreateWindowExW");
        }
        this->*design.field = control;
    }
    // The entry box has no length limit of its own (the edit control's default is 32767).
    SendMessageW(Edit1, EM_SETLIMITTEXT, 0, 0);
    SetWindowSubclass(Edit1, EntryProcedure, kEntrySubclassId, 0);
}

void TForm1::ApplyDpi(UINT dpi) {
    m_dpi = dpi;
    const FormFace face = {m_faceName, m_faceCharSet};
    FontHandle formFont = CreateFormFont(face, Scaled(kFormFontHeight, dpi));
    FontHandle largeFont = CreateFormFont(face, Scaled(kLargeFontHeight, dpi));
    for (const ControlDesign& design : kControls) {
        const HWND control = this->*design.field;
        const HFONT font = design.largeFont ? largeFont.get() : formFont.get();
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        SetScaledBounds(control, design.bounds, dpi);
    }
    // The result line's text starts at its left edge, as a label's does; after WM_SETFONT, which
    // gives an edit box the new font's margins.
    SendMessageW(MsgLabel, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    // The controls hold the new fonts now; the old ones go with these assignments.
    m_formFont = std::move(formFont);
    m_largeFont = std::move(largeFont);
    FitToCaption(MsgLabel);
    FitToCaption(Label2);
}

void TForm1::FitToCaption(HWND label) {
    const std::wstring caption = WindowText(label);
    const std::size_t visible = caption.find_last_not_of(L' ') + 1;  // 0 for a blank caption
    SIZE size = {};
    SIZE visibleSize = {};
    {
        const auto font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
        const normq::windows::MeasuringDc dc(label, font);
        GetTextExtentPoint32W(dc.Get(), caption.c_str(), static_cast<int>(caption.size()), &size);
        GetTextExtentPoint32W(dc.Get(), caption.c_str(), static_cast<int>(visible), &visibleSize);
    }
    RECT bounds = {};
    GetWindowRect(label, &bounds);
    MapWindowPoints(HWND_DESKTOP, m_handle, reinterpret_cast<POINT*>(&bounds), 2);
    const int room = RightLimit(label) - bounds.left;
    const int width = size.cx > room && visibleSize.cx <= room ? room : size.cx;
    SetWindowPos(label, nullptr, 0, 0, width, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int TForm1::RightLimit(HWND label) const {
    RECT client = {};
    GetClientRect(m_handle, &client);
    RECT own = {};
    GetWindowRect(label, &own);
    int limit = client.right;
    for (const ControlDesign& design : kControls) {
        const HWND control = this->*design.field;
        RECT other = {};
        GetWindowRect(control, &other);
        // On the same line: the two rectangles share some height.
        if (control != label && other.left >= own.left && other.top < own.bottom &&
            own.top < other.bottom) {
            MapWindowPoints(HWND_DESKTOP, m_handle, reinterpret_cast<POINT*>(&other), 2);
            limit = std::min(limit, static_cast<int>(other.left));
        }
    }
    return limit;
}

void TForm1::SetCaption(HWND label, const wchar_t* caption) {
    SetWindowTextW(label, caption);
    FitToCaption(label);
}
