// The devsim program: plays the devices of a JSON configuration file until SIGINT or SIGTERM,
// printing the port of each device, of the relay and of the LAN search when it is ready.
#include "devsim.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>
#include <cstdio>

namespace {

std::string text(const QJsonObject& o, const char* key, const std::string& fallback)
{
    return o.contains(key) ? o.value(key).toString().toStdString() : fallback;
}

int number(const QJsonObject& o, const char* key, int fallback)
{
    return o.value(key).toInt(fallback);
}

DevSimDevice readDevice(const QJsonObject& o)
{
    DevSimDevice d;
    d.vendor = number(o, "vendor", d.vendor);
    d.serial = text(o, "serial", d.serial);
    d.deviceType = number(o, "deviceType", d.deviceType);
    d.analogChannels = number(o, "analogChannels", d.analogChannels);
    d.digitalChannels = number(o, "digitalChannels", d.digitalChannels);
    d.alarmInputs = number(o, "alarmInputs", d.alarmInputs);
    d.alarmOutputs = number(o, "alarmOutputs", d.alarmOutputs);
    d.port = number(o, "port", d.port);
    d.hostName = text(o, "hostName", d.hostName);
    d.mac = text(o, "mac", d.mac);
    d.address = text(o, "address", d.address);
    d.netmask = text(o, "netmask", d.netmask);
    d.gateway = text(o, "gateway", d.gateway);
    d.lanPort = number(o, "lanPort", d.lanPort);
    d.serialInSearch = o.value("serialInSearch").toBool(d.serialInSearch);
    d.audioCodec = number(o, "audioCodec", d.audioCodec);
    if (o.contains("users")) {
        d.users.clear();
        for (const QJsonValue& u : o.value("users").toArray()) {
            const QJsonObject user = u.toObject();
            d.users.push_back({text(user, "name", ""), text(user, "password", ""),
                               user.value("locked").toBool(false)});
        }
    }
    return d;
}

} // namespace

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
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!doc.isObject()) {
        fprintf(stderr, "devsim: %s is not a JSON object: %s\n", argv[1],
                qPrintable(parseError.errorString()));
        return 1;
    }
    const QJsonObject root = doc.object();
    DevSimConfig config;
    config.listenAddress = text(root, "listenAddress", config.listenAddress);
    config.relayPort = number(root, "relayPort", config.relayPort);
    config.searchPort = number(root, "searchPort", config.searchPort);
    config.fps = number(root, "fps", config.fps);
    for (const QJsonValue& d : root.value("devices").toArray())
        config.devices.push_back(readDevice(d.toObject()));
    if (config.fps <= 0 || config.fps > 100) {
        fprintf(stderr, "devsim: fps must be 1-100\n");
        return 1;
    }

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    DevSim sim(config);
    std::string error;
    if (!sim.start(&error)) {
        fprintf(stderr, "devsim: %s\n", error.c_str());
        return 1;
    }
    for (size_t i = 0; i < config.devices.size(); ++i)
        printf("device %zu port %d\n", i, sim.devicePort(int(i)));
    printf("relay port %d\nsearch port %d\nready\n", sim.relayPort(), sim.searchPort());
    fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    sim.stop();
    return 0;
}
