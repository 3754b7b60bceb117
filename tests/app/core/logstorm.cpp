// Hands alarm rows to the client log store as the program does, for a test that kills it. Logs the
// library's administrator in (ULP_HOME names the home), then reads commands from its input: a
// number hands that many more rows and answers "taken <rows taken so far>"; "storm" hands rows
// without end. Each row carries its position, from 0, as its device id.
#include "cgloballogic.h"
#include "csqllogmanager.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (CGlobalLogic::instance()->userLogin("admin", "watch", OVK_PLATFORM_LOCAL, nullptr) != 1)
        return 1;
    CSqlLogManager* store = CSqlLogManager::instance();
    int taken = 0;
    const auto hand = [&] {
        OVK_LogInfo row;
        row.LogType = 1;
        row.Status = 1;
        CSqlLogManager::setRowTime(row, QDateTime::currentDateTime());
        row.DeviceID = taken;
        if (store->addLog(row) == 1)
            ++taken;
    };
    std::string command;
    while (std::getline(std::cin, command)) {
        if (command == "storm") {
            // Thousands of rows a second, far more than any alarm storm.
            for (;;) {
                for (int i = 0; i < 20; ++i)
                    hand();
                QThread::msleep(2);
            }
        }
        const int count = std::stoi(command);
        for (int i = 0; i < count; ++i)
            hand();
        std::printf("taken %d\n", taken);
        std::fflush(stdout);
    }
    return 0;
}
