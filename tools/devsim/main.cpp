// The devsim program: plays the devices, ONVIF cameras and cloud service of a JSON configuration
// file until SIGINT or SIGTERM, printing where each listens when it is ready.
#include "devsimfaces.h"

#include <QCoreApplication>
#include <QFile>
#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: devsim <configuration.json>\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        fprintf(stderr, "devsim: cannot read %s\n", argv[1]);
        return 1;
    }
    DevSimJson json;
    std::string error;
    if (!readDevSimJson(file.readAll(), QDateTime::currentDateTime(), &json, &error)) {
        fprintf(stderr, "devsim: %s: %s\n", argv[1], error.c_str());
        return 1;
    }

    // Blocked before any thread starts, so that only sigwait takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // The ONVIF and cloud faces serve from Qt event loops of their own threads.
    QCoreApplication app(argc, argv);
    DevSimFaces faces(std::move(json));
    if (!faces.start(&error)) {
        fprintf(stderr, "devsim: %s\n", error.c_str());
        return 1;
    }
    printf("%sready\n", faces.listening().c_str());
    fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    faces.stop();
    return 0;
}
