// The Win32 window in this process, under Wine: a CDF swapped for one that fails the bisection's
// bracket check, which the normal functions never do. The click shows the solver's message in the
// box, then puts the search's result on MsgLabel, and only once the click has returned does the
// message loop end, with status 0.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "numeric/solvers.h"
#include "tests/support/bracket_failing_normal.h"
#include "windows/application.h"
#include "windows/main_form.h"
#include "windows/wide_text.h"

namespace normq::testing {
namespace {

constexpr UINT_PTR kGuardStatus = 99;

std::wstring Text(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), text.size())));
    return text;
}

struct SeenBoxes {
    int count = 0;
    std::wstring text;  // the last box's
};
SeenBoxes g_boxes;

// Run by the message box's own loop: reads the open box and presses its OK.
void CALLBACK DismissMessageBox(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) {
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            if (std::wstring(name) == L"#32770" && IsWindowVisible(window)) {
                *reinterpret_cast<HWND*>(found) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&box));
    if (box == nullptr) {
        return;
    }
    ++g_boxes.count;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[16] = {};
        GetClassNameW(child, name, 16);
        if (std::wstring(name) == L"Static" && !Text(child).empty()) {
            g_boxes.text = Text(child);
        }
    }
    SendDlgItemMessageW(box, IDOK, BM_CLICK, 0, 0);
}

// A guard, not a measure: a loop that never ends fails the test instead of hanging it.
void CALLBACK EndStuckLoop(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(kGuardStatus); }

TEST(WindowBracketFailure, MessageThenResultThenTheEnd) {
    TApplication application;
    TApplication::StartUp();
    TForm1 form(kBracketFailingNormal);
    Form1 = &form;
    form.Show(SW_SHOWNORMAL);
    SetWindowTextW(form.Edit1, windows::WideFromUtf8(kBracketFailingText).c_str());

    const UINT_PTR watcher = SetTimer(nullptr, 0, 50, DismissMessageBox);
    SendMessageW(form.CalcButton, BM_CLICK, 0, 0);  // returns once the click has been handled
    KillTimer(nullptr, watcher);
    EXPECT_EQ(g_boxes.count, 1);
    EXPECT_EQ(g_boxes.text, windows::WideFromUtf8(kBadBracketMessage));
    EXPECT_EQ(Text(form.MsgLabel), L"     z = " + windows::WideFromUtf8(kBracketFailingZ));

    SetTimer(nullptr, 0, 30000, EndStuckLoop);
    EXPECT_EQ(application.Run(form), 0);
    Form1 = nullptr;
}

}  // namespace
}  // namespace normq::testing
