// Shared main of the test binaries.
#include <QCoreApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QCoreApplication app(argc, argv);
    // Qt keeps the application folder in a cache the first caller fills, unguarded: filled here,
    // before any thread, as the program does at its start.
    QCoreApplication::applicationDirPath();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
