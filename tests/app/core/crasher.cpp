// A program that installs the crash handler as the program does, then writes through a null
// pointer.
#include "ccrashhandler.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    installCrashHandler(&onAppCrashed);
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return 0;
}
