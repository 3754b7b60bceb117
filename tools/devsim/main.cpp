// The devsim program: plays the devices of a JSON configuration file until SIGINT or SIGTERM,
// printing the port of each device, of the relay and of the LAN search when it is ready.
#include "devsimjson.h"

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

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    DevSim sim(json.config);
    if (!sim.start(&error)) {
        fprintf(stderr, "devsim: %s\n", error.c_str());
        return 1;
    }
    addRecordings(sim, json.recordings);
    for (size_t i = 0; i < json.config.devices.size(); ++i)
        printf("device %zu port %d\n", i, sim.devicePort(int(i)));
    printf("relay port %d\nsearch port %d\nready\n", sim.relayPort(), sim.searchPort());
    fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    sim.stop();
    return 0;
}
