/*
 * Turns the JSON configuration into the plain structures that the simulator starts from, and loads
 * the recordings and logs into a running one. readDevSimJson() walks the document from the top and
 * hands each object to a reader for its kind, which fills in defaults, checks ranges and on the
 * first bad value writes a message naming the entry. Devices are read before the cloud accounts,
 * which may refer to them by index. The caller's now is the one reference for times that are left
 * out or give only a time of day. addRecordings() and addLogs() apply their lists to the simulator
 * afterwards.
 */
#include "devsimjson.h"

#include "recordstore.h"
#include "rqcloudwire.h"
#include "vtwire.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Device types as the client reads them: it shows the channels of any type but the camera's.
constexpr int kRecorderType = 0;
constexpr int kCameraType = 2;

// The fallback serves only an absent key. A key with a value of another type, such as a number,
// gives an empty text.
std::string text(const QJsonObject& o, const char* key, const std::string& fallback)
{
    return o.contains(key) ? o.value(key).toString().toStdString() : fallback;
}

QString qtext(const QJsonObject& o, const char* key, const QString& fallback)
{
    return o.contains(key) ? o.value(key).toString() : fallback;
}

// Unlike text(), a value of the wrong type also gives the fallback, and so does a number with a
// fraction: "port": 2.5 reads as if port were absent, with no error.
int number(const QJsonObject& o, const char* key, int fallback)
{
    return o.value(key).toInt(fallback);
}

// Sixteen hexadecimal digits, as real serials have (the client's device dialog takes only 10, 12
// or 16): the face's prefix, then the entry's number.
QString defaultSerial(const char* prefix, int index)
{
    // Four characters of prefix and twelve padded digits make the sixteen. The index counts from 0
    // and the serial from 1: "de51" with index 0 gives de51000000000001, with index 9
    // de5100000000000a.
    return QLatin1String(prefix) + QStringLiteral("%1").arg(index + 1, 12, 16, QLatin1Char('0'));
}

DevSimDevice readDevice(const QJsonObject& o, int index)
{
    // The defaults are those of DevSimDevice itself: each field is passed as its own fallback.
    DevSimDevice d;
    d.vendor = number(o, "vendor", d.vendor);
    d.serial = text(o, "serial", defaultSerial("de51", index).toStdString());
    d.analogChannels = number(o, "analogChannels", d.analogChannels);
    d.digitalChannels = number(o, "digitalChannels", d.digitalChannels);
    // The default depends on the channel counts, so they must be read first. One analog and no
    // digital channel give the camera type; the untouched 4 and 0 give the recorder type.
    d.deviceType = number(o, "deviceType",
                          d.analogChannels + d.digitalChannels == 1 ? kCameraType : kRecorderType);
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
    // A users key replaces the built-in admin user instead of adding to it, so an empty list
    // leaves a device without users.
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
    // QJsonObject::value() gives undefined for a missing key, which is how callers pass on that
    // begin was left out. A JSON null is not undefined and is refused further down.
    if (value.isUndefined()) {
        *begin = QDateTime(now.date(), QTime(0, 0)).toSecsSinceEpoch();
        return true;
    }
    // A fraction of a second is dropped.
    if (value.isDouble()) {
        *begin = int64_t(value.toDouble());
        return true;
    }
    const QString t = value.toString();
    QDateTime at = QDateTime::fromString(t, Qt::ISODate);
    // The full form is tried first; "08:30:00" is no ISO date and time, so it falls through to the
    // time of day and becomes 08:30 on now's date. A value that is neither text nor number reads
    // as an empty text and fails both forms.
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
    // Channels are numbered from 0 across the analog and digital ones together: 4 analog and 2
    // digital allow 0 to 5.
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
        // The limit is the record store's own, so a recording that could not be stored as one file
        // is refused here with a message.
        if (rec.seconds > RecordStore::kLongestFileSeconds) {
            *error = where + "seconds must be at most " +
                     std::to_string(RecordStore::kLongestFileSeconds);
            return false;
        }
        if (rec.type < 1 || rec.type > 4) {
            *error = where + "type must be 1-4";
            return false;
        }
        // With begin left out the first file starts at midnight of now's day.
        if (!readBegin(r.value("begin"), now, &rec.begin)) {
            *error = where + "begin must be seconds, yyyy-MM-ddThh:mm:ss or hh:mm:ss";
            return false;
        }
        // The recordings of all devices share this one list, so each carries its device index.
        out->push_back(rec);
    }
    return true;
}

// An integral number of the key, fallback when it is absent; false when it is something else.
bool wholeNumber(const QJsonObject& o, const char* key, int64_t fallback, int64_t* out)
{
    const QJsonValue v = o.value(key);
    // fallback is passed by value, so out may point to the same variable that supplied it, as
    // readAlarm() does.
    if (v.isUndefined()) {
        *out = fallback;
        return true;
    }
    // A value that is not a number becomes 0.5, which cannot pass as whole. 2.5 is cut to 2,
    // differs and is refused, while 3.0 is accepted. Up to 1e15 a double holds every whole number
    // exactly, so nothing is rounded on the way to int64_t.
    const double d = v.toDouble(0.5);
    if (!v.isDouble() || d != double(int64_t(d)) || d < -1e15 || d > 1e15)
        return false;
    *out = int64_t(d);
    return true;
}

// A log entry's texts reach the client in fields of fixed widths (docs/wire-protocol.md).
bool readLogEntry(const QJsonObject& o, const QDateTime& now, const std::string& where,
                  DevSimLogEntry* e, std::string* error)
{
    e->type = text(o, "type", "");
    e->user = text(o, "user", "");
    e->data = text(o, "data", "");
    // The value members are references into e, so the loop checks the very texts that will be
    // stored. Sizes count UTF-8 bytes, not characters: an accented letter such as é takes two.
    const struct
    {
        const char* key;
        const std::string& value;
        size_t width;
    } fields[] = {{"type", e->type, VTW_LOGE_TYPE_SIZE - 1},
                  {"user", e->user, VTW_LOGE_USER_SIZE - 1},
                  {"data", e->data, VTW_LOGE_DATA_SIZE - 1}};
    for (const auto& f : fields) {
        if (f.value.size() > f.width) {
            *error = where + f.key + " must be at most " + std::to_string(f.width) + " bytes";
            return false;
        }
    }
    // Catches a missing type, an empty one and one that is not a text alike.
    if (e->type.empty()) {
        *error = where + "type must be given";
        return false;
    }
    // Checked as 64 bits before it is narrowed, so a huge number cannot wrap into 0-255.
    int64_t kind = 0;
    if (!wholeNumber(o, "kind", 0, &kind) || kind < 0 || kind > 255) {
        *error = where + "kind must be 0-255";
        return false;
    }
    e->kind = int32_t(kind);
    // An entry without a time is stamped with now. The key is tested before readBegin() is called,
    // because that would put a missing time at midnight.
    int64_t at = now.toSecsSinceEpoch();
    if (o.contains("time") && !readBegin(o.value("time"), now, &at)) {
        *error = where + "time must be seconds, yyyy-MM-ddThh:mm:ss or hh:mm:ss";
        return false;
    }
    // The entry keeps local calendar fields, not seconds, so every form of time ends up as year,
    // month, day, hour, minute and second here.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(at);
    e->time = {local.date().year(), local.date().month(),  local.date().day(),
               local.time().hour(), local.time().minute(), local.time().second()};
    return true;
}

bool readLogs(const QJsonObject& o, int device, const DevSimDevice& d, const QDateTime& now,
              std::vector<DevSimLogEntry>* out, std::string* error)
{
    const QJsonArray entries = o.value("logs").toArray();
    // An empty logs list is accepted for a Dahua device; only actual entries are an error.
    if (!entries.isEmpty() && d.vendor == DevSimDevice::kDahua) {
        *error = "device " + std::to_string(device) + " logs: a Dahua device serves no log";
        return false;
    }
    for (const QJsonValue& v : entries) {
        DevSimLogEntry e;
        // out holds this device's entries alone, so its size is the index of the entry being read.
        const std::string where =
            "device " + std::to_string(device) + " log " + std::to_string(out->size()) + ": ";
        if (!readLogEntry(v.toObject(), now, where, &e, error))
            return false;
        out->push_back(std::move(e));
    }
    return true;
}

// Seconds in the configuration, milliseconds in the plan.
bool readAlarm(const QJsonObject& o, int device, const DevSimDevice& d, const std::string& where,
               DevSimAlarmPlan* plan, std::string* error)
{
    plan->device = device;
    if (!alarmKindFromName(text(o, "kind", ""), &plan->kind)) {
        *error = where + "kind must be one of: " + alarmKindNames();
        return false;
    }
    // Left out, these mean channel 0, at once when the schedule starts, ten seconds long and not
    // repeated.
    int64_t channel = 0, start = 0, length = 10, repeat = 0;
    // A bad channel becomes -1 and is left to checkAlarm() to judge together with the kind. The
    // bound also keeps the narrowing to int from turning a number such as 4294967296 into channel
    // 0.
    if (!wholeNumber(o, "channel", 0, &channel) || channel < 0 || channel > 65535)
        channel = -1;
    plan->channel = int(channel);
    std::string reason;
    if (!checkAlarm(d, plan->kind, plan->channel, &reason)) {
        *error = where + reason;
        return false;
    }
    // 366 days, which is 31622400 seconds.
    constexpr int64_t kLongest = 366 * 24 * 3600;
    if (!wholeNumber(o, "start", start, &start) || start < 0 || start > kLongest) {
        *error = where + "start must be 0-" + std::to_string(kLongest) + " seconds";
        return false;
    }
    if (!wholeNumber(o, "length", length, &length) || length < 1 || length > kLongest) {
        *error = where + "length must be 1-" + std::to_string(kLongest) + " seconds";
        return false;
    }
    // A repeating alarm has to end before its next turn: with length 10 a repeat of 10 is refused
    // and 11 is accepted.
    if (!wholeNumber(o, "repeat", repeat, &repeat) || repeat < 0 || repeat > kLongest ||
        (repeat != 0 && repeat <= length)) {
        *error = where + "repeat must be 0 (once) or longer than length";
        return false;
    }
    plan->startMs = start * 1000;
    plan->lengthMs = length * 1000;
    plan->repeatMs = repeat * 1000;
    return true;
}

bool readAlarms(const QJsonObject& o, int device, const DevSimDevice& d,
                std::vector<DevSimAlarmPlan>* out, std::string* error)
{
    // Counted separately because out collects the alarms of all devices, so its size would not
    // give the position within this one.
    int index = 0;
    for (const QJsonValue& v : o.value("alarms").toArray()) {
        DevSimAlarmPlan plan;
        const std::string where =
            "device " + std::to_string(device) + " alarm " + std::to_string(index++) + ": ";
        if (!readAlarm(v.toObject(), device, d, where, &plan, error))
            return false;
        out->push_back(plan);
    }
    return true;
}

bool readCamera(const QJsonObject& o, int index, devsim::OnvifSimConfig* c, std::string* error)
{
    // The prefix differs from that of the devices, so the default serials of camera 0 and device 0
    // do not collide.
    c->serial = qtext(o, "serial", defaultSerial("de52", index));
    c->name = qtext(o, "name", c->name);
    c->user = qtext(o, "user", c->user);
    c->password = qtext(o, "password", c->password);
    c->manufacturer = qtext(o, "manufacturer", c->manufacturer);
    c->model = qtext(o, "model", c->model);
    c->firmware = qtext(o, "firmware", c->firmware);
    c->videoSources = number(o, "videoSources", c->videoSources);
    c->inputConnectors = number(o, "alarmInputs", c->inputConnectors);
    c->relayOutputs = number(o, "alarmOutputs", c->relayOutputs);
    // Presets are appended in the order given, and one that is not a text becomes an empty name.
    for (const QJsonValue& preset : o.value("presets").toArray())
        c->presets.push_back(preset.toString());
    // Kept as an int until the range is checked: cast to quint16 at once, 65536 would silently
    // become 0.
    const int port = number(o, "port", 0);
    const std::string where = "onvif camera " + std::to_string(index) + ": ";
    if (c->videoSources < 1) {
        *error = where + "videoSources must be 1 or more";
        return false;
    }
    if (c->inputConnectors < 0 || c->relayOutputs < 0) {
        *error = where + "alarmInputs and alarmOutputs must be 0 or more";
        return false;
    }
    if (port < 0 || port > 65535) {
        *error = where + "port must be 0-65535";
        return false;
    }
    c->httpPort = quint16(port);
    return true;
}

// A device of a cloud account: one of the configuration's devices ("device", its serial and
// first user) or any serial, with what the account's device list carries changed by its keys.
bool readCloudDevice(const QJsonObject& o, const std::vector<DevSimDevice>& devices,
                     const std::string& where, CloudService::Device* d, std::string* error)
{
    // Later sources win: first this default, then the first user of the referenced device, then
    // the entry's own keys. An entry can thus refer to a device and still list a different
    // password for it.
    d->user = "admin";
    if (o.contains("device")) {
        // A device value that is not a whole number gives -1 and is refused like an index out of
        // range.
        const int n = number(o, "device", -1);
        if (n < 0 || n >= int(devices.size())) {
            *error = where + "device must be the index of one of the configuration's " +
                     std::to_string(devices.size()) + " devices";
            return false;
        }
        const DevSimDevice& device = devices[size_t(n)];
        d->serial = device.serial;
        if (!device.users.empty()) {
            d->user = device.users.front().name;
            d->password = device.users.front().password;
        }
    }
    d->serial = text(o, "serial", d->serial);
    // Has to come after the serial is final, since an entry without a name shows its serial
    // instead.
    d->name = text(o, "name", d->serial);
    d->user = text(o, "user", d->user);
    d->password = text(o, "password", d->password);
    if (d->serial.empty()) {
        *error = where + "serial or device must be given";
        return false;
    }
    // Wider texts than the device list carries would break the list for the client.
    const struct
    {
        const char* key;
        const std::string& value;
        size_t width;
    } fields[] = {{"serial", d->serial, rqwire::kSerialWidth},
                  {"name", d->name, rqwire::kNameWidth},
                  {"user", d->user, rqwire::kUserWidth},
                  {"password", d->password, rqwire::kPasswordWidth}};
    for (const auto& f : fields) {
        // The whole width may be used here, whereas a log entry's text must stay one byte below
        // its field size.
        if (f.value.size() > f.width) {
            *error = where + f.key + " must be at most " + std::to_string(f.width) + " bytes";
            return false;
        }
    }
    return true;
}

bool readCloud(const QJsonObject& o, const std::vector<DevSimDevice>& devices, DevSimCloud* cloud,
               std::string* error)
{
    cloud->port = number(o, "port", cloud->port);
    if (cloud->port < 0 || cloud->port > 65535) {
        *error = "cloud: port must be 0-65535";
        return false;
    }
    // Without accounts the service is still configured, just with nobody in it.
    for (const QJsonValue& a : o.value("accounts").toArray()) {
        const QJsonObject account = a.toObject();
        // An account is appended only after all its devices are read, so the size is the index of
        // the current one.
        const std::string where = "cloud account " + std::to_string(cloud->accounts.size());
        DevSimCloudAccount read{text(account, "name", ""), text(account, "password", ""), {}};
        if (read.name.empty()) {
            *error = where + ": name must be given";
            return false;
        }
        for (const QJsonValue& d : account.value("devices").toArray()) {
            CloudService::Device device;
            if (!readCloudDevice(d.toObject(), devices,
                                 where + " device " + std::to_string(read.devices.size()) + ": ",
                                 &device, error))
                return false;
            read.devices.push_back(device);
        }
        cloud->accounts.push_back(std::move(read));
    }
    return true;
}

} // namespace

// Fills out as it goes, so after a failure it holds whatever was read before the bad value and
// should be discarded. It is meant to be called with a fresh out, because entries are appended to
// its lists.
bool readDevSimJson(const QByteArray& json, const QDateTime& now, DevSimJson* out,
                    std::string* error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // A valid document whose top level is an array is refused here too.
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
    // Zero must not pass, as a frame rate of 0 gives no interval between frames.
    if (config.fps <= 0 || config.fps > 100) {
        *error = "fps must be 1-100";
        return false;
    }
    for (const QJsonValue& d : root.value("devices").toArray()) {
        const QJsonObject o = d.toObject();
        // Taken before the device is appended, so it is the device's position in the list, which
        // the recordings, alarms and cloud entries use to refer to it.
        const int index = int(config.devices.size());
        config.devices.push_back(readDevice(o, index));
        // The reference stays valid through the readers below, as the vector grows only in the
        // next round.
        const DevSimDevice& device = config.devices.back();
        // Each device gets a list, even an empty one, so that the position in logs equals the
        // device index; addLogs() depends on it.
        out->logs.emplace_back();
        if (!readRecordings(o, index, device, now, &out->recordings, error) ||
            !readLogs(o, index, device, now, &out->logs.back(), error) ||
            !readAlarms(o, index, device, &out->alarms, error))
            return false;
    }
    for (const QJsonValue& c : root.value("onvifCameras").toArray()) {
        devsim::OnvifSimConfig camera;
        if (!readCamera(c.toObject(), int(out->onvifCameras.size()), &camera, error))
            return false;
        out->onvifCameras.push_back(std::move(camera));
    }
    // The key alone switches the service on: an empty object gives a cloud with the default port
    // and no accounts. Without the key out->cloud stays unset and DevSimFaces starts no cloud
    // service.
    if (root.contains("cloud")) {
        DevSimCloud cloud;
        if (!readCloud(root.value("cloud").toObject(), config.devices, &cloud, error))
            return false;
        out->cloud = std::move(cloud);
    }
    return true;
}

// The simulator must have been started, since its record store is there only from then on.
void addRecordings(DevSim& sim, const std::vector<DevSimRecording>& recordings)
{
    for (const DevSimRecording& r : recordings)
        sim.records().addFiles(r.device, r.channel, r.begin, r.count, r.seconds, r.type);
}

void addLogs(DevSim& sim, const std::vector<std::vector<DevSimLogEntry>>& logs)
{
    // A device without entries is skipped, so setLog() never replaces its log with an empty one.
    for (size_t device = 0; device < logs.size(); ++device)
        if (!logs[device].empty())
            sim.ptzLog().setLog(int(device), logs[device]);
}
