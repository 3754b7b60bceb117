// The devsim program: plays the devices, ONVIF cameras and cloud service of a JSON configuration
// file until SIGINT or SIGTERM, printing where each listens when it is ready, and raises the
// alarms typed on its standard input.
#include "alarmconsole.h"
#include "devsimfaces.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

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
    // Started in a shell's background, a read of the terminal fails instead of stopping the
    // program.
    signal(SIGTTIN, SIG_IGN);

    // The ONVIF and cloud faces serve from Qt event loops of their own threads.
    QCoreApplication app(argc, argv);
    const std::vector<DevSimDevice> devices = json.config.devices;
    DevSimFaces faces(std::move(json));
    if (!faces.start(&error)) {
        fprintf(stderr, "devsim: %s\n", error.c_str());
        return 1;
    }
    AlarmConsole console(
        STDIN_FILENO, devices, [&faces](const DevSimAlarmCommand& c) { faces.raise(c); }, stderr);
    if (!console.start())
        fprintf(stderr, "devsim: standard input is not read: %s\n", strerror(errno));
    printf("%sready\n", faces.listening().c_str());
    fflush(stdout);
    int stopSignal = 0;
    sigwait(&stopSignals, &stopSignal);
    console.stop();
    faces.stop();
    return 0;
}
