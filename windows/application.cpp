#include "windows/application.h"

#include <commctrl.h>

#include <string>

#include "system/locale.h"
#include "windows/main_form.h"
#include "windows/wide_text.h"

namespace {

// The application's title: the caption of its message boxes.
constexpr wchar_t kTitle[] = L"normq";

}  // namespace

TApplication::TApplication() {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
}

void TApplication::StartUp() { normq::ReadDecimalSeparatorFromLocale(); }

int TApplication::Run(TForm1& mainForm) {
    MSG message = {};
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            return static_cast<int>(message.wParam);  // WM_QUIT
        }
        if (got == -1) {
            return 1;
        }
        if (!mainForm.HandleDialogKey(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

// WM_QUIT is taken from the queue only once the click being handled has returned to the loop.
void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::ShowMessageBox(std::string_view text) {
    const HWND owner = Form1 != nullptr ? Form1->Handle() : nullptr;
    MessageBoxW(owner, normq::windows::WideFromUtf8(text).c_str(), kTitle, MB_OK);
}
