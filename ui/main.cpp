// normq: the window program, from start-up to the end of its event loop.
#include <memory>

#include "ui/application.h"
#include "ui/main_form.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    TApplication::StartUp();

    const auto form = std::make_unique<TForm1>();
    Form1 = form.get();
    Form1->show();
    const int status = TApplication::exec();
    Form1 = nullptr;
    return status;
}
