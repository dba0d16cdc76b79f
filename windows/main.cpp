// normq.exe: the window program, from start-up to the end of its message loop.
#include <windows.h>

#include <exception>

#include "windows/application.h"
#include "windows/main_form.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    TApplication application;
    TApplication::StartUp();
    try {
        TForm1 form;
        Form1 = &form;
        form.Show(showCommand);
        const int status = application.Run(form);
        Form1 = nullptr;
        return status;
    } catch (const std::exception& failure) {
        Form1 = nullptr;
        TApplication::ShowMessageBox(failure.what());  // the window could not be made
        return 1;
    }
}
