// Holds the program's single-instance lock like a running copy: takes the lock file named on
// the command line, says "locked", and keeps it until its input closes or it is killed.
#include <QCoreApplication>
#include <QLockFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    QLockFile lock(QString::fromLocal8Bit(argv[1]));
    if (!lock.tryLock(0))
        return 1;
    std::puts("locked");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
