// The program: one window, its message loop, exit code 0 once it is closed.
#include <QApplication>

#include "Test_ModBUS_Vek523_unit.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    TFormTestModBUSQXW FormTestModBUSQXW;
    FormTestModBUSQXW.show();
    application.exec();
    return 0;  // the window and its port are released on the way out
}
