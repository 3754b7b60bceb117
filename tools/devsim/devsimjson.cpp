#include "devsimjson.h"

#include "recordstore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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

// A number of seconds since 1970, a local date and time "yyyy-MM-ddThh:mm:ss", or a time of
// day "hh:mm:ss" on now's day; absent: now's day at midnight.
bool readBegin(const QJsonValue& value, const QDateTime& now, int64_t* begin)
{
    if (value.isUndefined()) {
        *begin = QDateTime(now.date(), QTime(0, 0)).toSecsSinceEpoch();
        return true;
    }
    if (value.isDouble()) {
        *begin = int64_t(value.toDouble());
        return true;
    }
    const QString t = value.toString();
    QDateTime at = QDateTime::fromString(t, Qt::ISODate);
    if (!at.isValid()) {
        const QTime time = QTime::fromString(t, "hh:mm:ss");
        if (time.isValid())
            at = QDateTime(now.date(), time);
    }
    if (!at.isValid())
        return false;
    *begin = at.toSecsSinceEpoch();
    return true;
}

bool readRecordings(const QJsonObject& o, int device, const DevSimDevice& d, const QDateTime& now,
                    std::vector<DevSimRecording>* out, std::string* error)
{
    const int channels = d.analogChannels + d.digitalChannels;
    for (const QJsonValue& v : o.value("recordings").toArray()) {
        const QJsonObject r = v.toObject();
        DevSimRecording rec;
        rec.device = device;
        rec.channel = number(r, "channel", rec.channel);
        rec.count = number(r, "count", rec.count);
        rec.seconds = number(r, "seconds", rec.seconds);
        rec.type = number(r, "type", rec.type);
        const std::string where = "device " + std::to_string(device) + " recording: ";
        if (rec.channel < 0 || rec.channel >= channels) {
            *error = where + "channel must be 0-" + std::to_string(channels - 1);
            return false;
        }
        if (rec.count < 1 || rec.seconds < 1) {
            *error = where + "count and seconds must be 1 or more";
            return false;
        }
        if (rec.type < 1 || rec.type > 4) {
            *error = where + "type must be 1-4";
            return false;
        }
        if (!readBegin(r.value("begin"), now, &rec.begin)) {
            *error = where + "begin must be seconds, yyyy-MM-ddThh:mm:ss or hh:mm:ss";
            return false;
        }
        out->push_back(rec);
    }
    return true;
}

} // namespace

bool readDevSimJson(const QByteArray& json, const QDateTime& now, DevSimJson* out,
                    std::string* error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (!doc.isObject()) {
        *error = "not a JSON object: " + parseError.errorString().toStdString();
        return false;
    }
    const QJsonObject root = doc.object();
    DevSimConfig& config = out->config;
    config.listenAddress = text(root, "listenAddress", config.listenAddress);
    config.relayPort = number(root, "relayPort", config.relayPort);
    config.searchPort = number(root, "searchPort", config.searchPort);
    config.fps = number(root, "fps", config.fps);
    if (config.fps <= 0 || config.fps > 100) {
        *error = "fps must be 1-100";
        return false;
    }
    for (const QJsonValue& d : root.value("devices").toArray()) {
        const QJsonObject o = d.toObject();
        config.devices.push_back(readDevice(o));
        if (!readRecordings(o, int(config.devices.size()) - 1, config.devices.back(), now,
                            &out->recordings, error))
            return false;
    }
    return true;
}

void addRecordings(DevSim& sim, const std::vector<DevSimRecording>& recordings)
{
    for (const DevSimRecording& r : recordings)
        sim.records().addFiles(r.device, r.channel, r.begin, r.count, r.seconds, r.type);
}
