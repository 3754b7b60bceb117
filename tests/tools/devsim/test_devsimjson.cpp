// The devsim program's configuration: devices with their recordings, ONVIF cameras, the cloud,
// and what it refuses.
#include "devsimjson.h"
#include "recordstore.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace {

// Passed to the reader as the current time, so results do not depend on the day of the test run.
// It supplies the day for a bare "07:15:00", and a recording without begin starts at midnight of
// this day.
const QDateTime kNow(QDate(2026, 12, 13), QTime(9, 30));

// Seconds since the epoch for a time in the machine's own zone. The reader takes times without a
// zone as local, so expected values made this way agree on a machine set to whatever zone.
qint64 local(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s)).toSecsSinceEpoch();
}

} // namespace

// Covers the three ways to write begin (full date and time, time of day, seconds) and its absence,
// then loads the result into a running DevSim to see the files that come out.
TEST(DevSimJson, GivesEachDeviceChannelItsRecordings)
{
    const QByteArray json = R"({"fps": 10, "devices": [
        {"serial": "A", "analogChannels": 2, "recordings": [
            {"channel": 1, "begin": "2026-12-12T08:00:00", "count": 3, "seconds": 600, "type": 2},
            {"channel": 0, "begin": "07:15:00", "seconds": 60},
            {"channel": 0, "begin": 1800000000, "count": 2}]},
        {"serial": "B", "analogChannels": 4, "recordings": [{"channel": 3}]}]})";
    DevSimJson out;
    std::string error;
    ASSERT_TRUE(readDevSimJson(json, kNow, &out, &error)) << error;
    EXPECT_EQ(out.config.fps, 10);
    ASSERT_EQ(out.config.devices.size(), 2u);
    EXPECT_EQ(out.config.devices[1].serial, "B");
    struct Expected
    {
        int device, channel;
        int64_t begin;
        int count, seconds, type;
    };
    // Recordings of all devices come in one list, in the order of the configuration, each with the
    // index of its device. Values left out become a count of 1, 600 seconds and type 3; the last
    // row, given just a channel, shows all three together with the midnight begin.
    const Expected expected[] = {
        {0, 1, local(2026, 12, 12, 8, 0, 0), 3, 600, 2},
        {0, 0, local(2026, 12, 13, 7, 15, 0), 1, 60, 3},
        {0, 0, 1800000000, 2, 600, 3},
        {1, 3, local(2026, 12, 13, 0, 0, 0), 1, 600, 3},
    };
    // Must stop the test on a mismatch, since the loop indexes out.recordings by the expected
    // rows.
    ASSERT_EQ(out.recordings.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const DevSimRecording& r = out.recordings[i];
        const Expected& e = expected[i];
        EXPECT_EQ(r.device, e.device) << i;
        EXPECT_EQ(r.channel, e.channel) << i;
        EXPECT_EQ(r.begin, e.begin) << i;
        EXPECT_EQ(r.count, e.count) << i;
        EXPECT_EQ(r.seconds, e.seconds) << i;
        EXPECT_EQ(r.type, e.type) << i;
    }

    DevSim sim(out.config);
    ASSERT_TRUE(sim.start(&error)) << error;
    // Turns each recording into count files laid end to end; the reader itself adds nothing to a
    // device.
    addRecordings(sim, out.recordings);
    const auto files = sim.records().files(0, 1);
    ASSERT_EQ(files.size(), 3u);
    // The third of three files of 600 seconds: 08:00:00 plus 2 x 600 seconds is 08:20:00.
    EXPECT_EQ(files[2].begin, local(2026, 12, 12, 8, 20, 0));
    EXPECT_EQ(files[2].type, 2);
    // Two entries share channel 0, one with a single file and one with two, so their files add up
    // to 3.
    EXPECT_EQ(sim.records().files(0, 0).size(), 3u);
    EXPECT_EQ(sim.records().files(1, 3).size(), 1u);
    // Asking for a channel without recordings gives an empty list, not an error.
    EXPECT_TRUE(sim.records().files(1, 0).empty());
}

// Checks that a bad entry makes the whole configuration fail, with a reason that names the device.
TEST(DevSimJson, RefusesRecordingsTheDeviceCannotHold)
{
    struct Case
    {
        const char* recording;
        const char* reason;
    };
    // Most rows sit just outside a limit. With two channels the last valid one is 1, so 2 is
    // refused; 3601 is one second over the longest file and 5 one over the highest type.
    const Case cases[] = {
        {R"({"channel": 2})", "channel must be 0-1"},
        {R"({"channel": -1})", "channel must be 0-1"},
        {R"({"count": 0})", "count and seconds must be 1 or more"},
        {R"({"seconds": 0})", "count and seconds must be 1 or more"},
        {R"({"seconds": 3601})", "seconds must be at most 3600"},
        {R"({"type": 5})", "type must be 1-4"},
        {R"({"begin": "tomorrow"})", "begin must be"},
    };
    for (const Case& c : cases) {
        // The bad recording goes to the second device, behind an empty one that is valid. A reader
        // that reported the wrong index would then say device 0 and fail the check below.
        const QByteArray json = QByteArray(R"({"devices": [{}, {"analogChannels": 2,
            "recordings": [)") + c.recording +
                                "]}]}";
        DevSimJson out;
        std::string error;
        EXPECT_FALSE(readDevSimJson(json, kNow, &out, &error)) << c.recording;
        // Place and reason are looked for separately, as the table holds just the part of the
        // message that differs.
        EXPECT_NE(error.find("device 1 recording: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// The same refusal seen from outside: the executable must give up with exit code 1 instead of
// serving the rest of the configuration.
TEST(DevSimJson, TheProgramRefusesABadRecording)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("devsim.json");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"devices": [{"analogChannels": 1, "recordings": [{"channel": 1}]}]})");
    f.close();
    QProcess program;
    program.start(DEVSIM_PROGRAM, {path});
    // Fails if the program is still running after 10 seconds, which is what happens when it
    // accepts the file and starts to serve.
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 1);
    // A device with one channel has the range 0-0, so the upper bound follows from the device and
    // is not a fixed number.
    EXPECT_TRUE(program.readAllStandardError().contains("device 0 recording: channel must be 0-0"));
}

// One camera has its keys filled in and one is empty, and the cloud has one account with devices
// and one without, so that given values and defaults are tested side by side.
TEST(DevSimJson, ReadsTheOnvifCamerasAndTheCloud)
{
    const QByteArray json = R"({"devices": [{"serial": "0123456789ab",
            "users": [{"name": "op", "password": "pw"}, {"name": "admin"}]}],
        "onvifCameras": [
            {"serial": "CAM1", "name": "yard", "user": "viewer", "password": "v1", "port": 8899,
             "videoSources": 3, "alarmInputs": 2, "alarmOutputs": 0, "manufacturer": "M",
             "model": "X", "firmware": "2.0", "presets": ["home", "gate"]},
            {}],
        "cloud": {"port": 8090, "accounts": [
            {"name": "alice", "password": "secret", "devices": [
                {"device": 0},
                {"device": 0, "name": "Gate", "user": "guest", "password": ""},
                {"serial": "abcdef0123"}]},
            {"name": "bob"}]}})";
    DevSimJson out;
    std::string error;
    ASSERT_TRUE(readDevSimJson(json, kNow, &out, &error)) << error;

    ASSERT_EQ(out.onvifCameras.size(), 2u);
    // Some keys and fields differ in name: port fills httpPort, alarmInputs fills inputConnectors
    // and alarmOutputs fills relayOutputs.
    const devsim::OnvifSimConfig& yard = out.onvifCameras[0];
    EXPECT_EQ(yard.serial, "CAM1");
    EXPECT_EQ(yard.name, "yard");
    EXPECT_EQ(yard.user, "viewer");
    EXPECT_EQ(yard.password, "v1");
    EXPECT_EQ(yard.httpPort, 8899);
    EXPECT_EQ(yard.videoSources, 3);
    EXPECT_EQ(yard.inputConnectors, 2);
    // A given 0 has to stay 0 and must not be taken for a missing key.
    EXPECT_EQ(yard.relayOutputs, 0);
    EXPECT_EQ(yard.manufacturer, "M");
    EXPECT_EQ(yard.model, "X");
    EXPECT_EQ(yard.firmware, "2.0");
    EXPECT_EQ(yard.presets, (std::vector<QString>{"home", "gate"}));
    // The expected defaults come from a fresh OnvifSimConfig, so they can change in one place
    // without touching this test.
    const devsim::OnvifSimConfig defaults;
    const devsim::OnvifSimConfig& plain = out.onvifCameras[1];
    EXPECT_EQ(plain.user, defaults.user);
    EXPECT_EQ(plain.password, defaults.password);
    EXPECT_EQ(plain.videoSources, defaults.videoSources);
    // A camera without a port gets 0, which leaves the choice to the system when it starts.
    EXPECT_EQ(plain.httpPort, 0);
    // Discovery tells cameras apart by their endpoint, so two cameras of one configuration must
    // not share it, even when neither names one.
    EXPECT_NE(plain.endpoint, yard.endpoint);

    // Checked before the lines below reach through it; a configuration without a cloud leaves it
    // unset.
    ASSERT_TRUE(out.cloud);
    EXPECT_EQ(out.cloud->port, 8090);
    ASSERT_EQ(out.cloud->accounts.size(), 2u);
    const DevSimCloudAccount& alice = out.cloud->accounts[0];
    EXPECT_EQ(alice.name, "alice");
    EXPECT_EQ(alice.password, "secret");
    struct Expected
    {
        const char *serial, *name, *user, *password;
    };
    // A listed device of the configuration takes its serial and first user.
    const Expected expected[] = {{"0123456789ab", "0123456789ab", "op", "pw"},
                                 {"0123456789ab", "Gate", "guest", ""},
                                 {"abcdef0123", "abcdef0123", "admin", ""}};
    // The first row has just a device index: its name falls back to the serial, and op is used
    // because it is the first of the two users. The second row's own name and user win, and its
    // given empty password stays empty instead of becoming "pw". The third has a serial alone and
    // gets user admin with an empty password.
    ASSERT_EQ(alice.devices.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(alice.devices[i].serial, expected[i].serial) << i;
        EXPECT_EQ(alice.devices[i].name, expected[i].name) << i;
        EXPECT_EQ(alice.devices[i].user, expected[i].user) << i;
        EXPECT_EQ(alice.devices[i].password, expected[i].password) << i;
    }
    EXPECT_EQ(out.cloud->accounts[1].name, "bob");
    // An account may leave out its devices; it then lists none and is not refused.
    EXPECT_TRUE(out.cloud->accounts[1].devices.empty());

    DevSimJson withoutCloud;
    ASSERT_TRUE(readDevSimJson(R"({"devices": [{}]})", kNow, &withoutCloud, &error)) << error;
    // Without the "cloud" key there is no cloud at all, rather than one with defaults. The empty
    // camera list below likewise shows that none is made up.
    EXPECT_FALSE(withoutCloud.cloud);
    EXPECT_TRUE(withoutCloud.onvifCameras.empty());
}

// Each row is a whole configuration, since some refusals depend on how its parts relate, such as a
// cloud entry that points to a device.
TEST(DevSimJson, RefusesCamerasAndCloudEntriesItCannotPlay)
{
    struct Case
    {
        const char* json;
        const char* reason;
    };
    // The limits are tested one step beyond: a port of 65536, device index 1 of one device, a
    // serial of 21 bytes, a user and a password of 17. An empty serial counts as not given. The
    // row with user-of-17-bytes! shows that a user taken over from a device is measured like one
    // written in the cloud entry.
    const Case cases[] = {
        {R"({"onvifCameras": [{}, {"videoSources": 0}]})",
         "onvif camera 1: videoSources must be 1 or more"},
        {R"({"onvifCameras": [{"alarmInputs": -1}]})",
         "onvif camera 0: alarmInputs and alarmOutputs must be 0 or more"},
        {R"({"onvifCameras": [{"alarmOutputs": -1}]})",
         "onvif camera 0: alarmInputs and alarmOutputs must be 0 or more"},
        {R"({"onvifCameras": [{"port": 65536}]})", "onvif camera 0: port must be 0-65535"},
        {R"({"onvifCameras": [{"port": -1}]})", "onvif camera 0: port must be 0-65535"},
        {R"({"cloud": {"port": 70000}})", "cloud: port must be 0-65535"},
        {R"({"cloud": {"accounts": [{"name": "a"}, {"password": "p"}]}})",
         "cloud account 1: name must be given"},
        {R"({"devices": [{}], "cloud": {"accounts": [{"name": "a", "devices": [{"device": 1}]}]}})",
         "cloud account 0 device 0: device must be the index of one of the configuration's 1 "
         "devices"},
        {R"({"cloud": {"accounts": [{"name": "a", "devices": [{"device": 0}]}]}})",
         "cloud account 0 device 0: device must be the index of one of the configuration's 0 "
         "devices"},
        {R"({"cloud": {"accounts": [{"name": "a", "devices": [{"serial": "A"}, {}]}]}})",
         "cloud account 0 device 1: serial or device must be given"},
        {R"({"cloud": {"accounts": [{"name": "a", "devices": [{"serial": ""}]}]}})",
         "cloud account 0 device 0: serial or device must be given"},
        {R"({"cloud": {"accounts": [{"name": "a", "devices": [
            {"serial": "123456789012345678901"}]}]}})",
         "cloud account 0 device 0: serial must be at most 20 bytes"},
        {R"({"devices": [{"users": [{"name": "user-of-17-bytes!"}]}],
            "cloud": {"accounts": [{"name": "a", "devices": [{"device": 0}]}]}})",
         "cloud account 0 device 0: user must be at most 16 bytes"},
        {R"({"cloud": {"accounts": [{"name": "a", "devices": [
            {"serial": "A", "password": "a-password-of-17b"}]}]}})",
         "cloud account 0 device 0: password must be at most 16 bytes"},
    };
    for (const Case& c : cases) {
        DevSimJson out;
        std::string error;
        EXPECT_FALSE(readDevSimJson(c.json, kNow, &out, &error)) << c.json;
        // The complete message is compared, so a change to its wording, index or punctuation in
        // the reader must be repeated in the table.
        EXPECT_EQ(error, c.reason) << c.json;
    }
}

TEST(DevSimJson, DefaultSerialsAreSixteenHexadecimalDigits)
{
    // The client's device dialog stores a serial only of 10, 12 or 16 hexadecimal digits; that
    // rule lives in the program, so its format is checked here.
    const QRegularExpression serialRule(QStringLiteral("^([0-9a-fA-F]{10}|[0-9a-fA-F]{12}|"
                                                       "[0-9a-fA-F]{16})$"));
    DevSimJson out;
    std::string error;
    // Two devices and two cameras have no serial and need a generated one. The third device has
    // its own, which must survive although it is not hexadecimal.
    ASSERT_TRUE(readDevSimJson(
        R"({"devices": [{}, {"vendor": 3}, {"serial": "kept"}], "onvifCameras": [{}, {}]})", kNow,
        &out, &error))
        << error;
    ASSERT_EQ(out.config.devices.size(), 3u);
    EXPECT_EQ(out.config.devices[2].serial, "kept");
    // A set drops duplicates, so its size of 4 below proves that the serials differ between
    // devices, between cameras and from one kind to the other.
    std::set<QString> serials;
    // Stops before the third device, whose given serial would fail the format check.
    for (size_t i = 0; i < 2; ++i)
        serials.insert(QString::fromStdString(out.config.devices[i].serial));
    for (const devsim::OnvifSimConfig& camera : out.onvifCameras)
        serials.insert(camera.serial);
    EXPECT_EQ(serials.size(), 4u);
    for (const QString& serial : serials) {
        // Narrower than the pattern, which would also accept 10 or 12 digits.
        EXPECT_EQ(serial.size(), 16) << serial.toStdString();
        EXPECT_TRUE(serialRule.match(serial).hasMatch()) << serial.toStdString();
    }
    // The exact value is fixed here because the test of the running program expects the same
    // serial from its first device.
    EXPECT_EQ(out.config.devices[0].serial, "de51000000000001");
}

// Without a deviceType in the configuration the type follows from the analog and digital channels
// together; a deviceType that is given wins.
TEST(DevSimJson, ADeviceIsARecorderUnlessItHasOneChannel)
{
    // The client shows a device of type 2 as a one-channel camera, the channels of any other.
    struct Case
    {
        const char* device;
        int deviceType;
    };
    // An empty device has four analog channels and so gets 0. No analog and 1 digital channel make
    // a total of 1, hence type 2, while 0 and 2 make 2, hence 0. In the last two rows the given
    // type stands against the channel count: 2 with four channels, 1 with one.
    const Case cases[] = {
        {"{}", 0},
        {R"({"analogChannels": 16})", 0},
        {R"({"analogChannels": 1})", 2},
        {R"({"analogChannels": 0, "digitalChannels": 1})", 2},
        {R"({"analogChannels": 0, "digitalChannels": 2})", 0},
        {R"({"analogChannels": 4, "deviceType": 2})", 2},
        {R"({"analogChannels": 1, "deviceType": 1})", 1},
    };
    for (const Case& c : cases) {
        DevSimJson out;
        std::string error;
        ASSERT_TRUE(
            readDevSimJson(QByteArray(R"({"devices": [)") + c.device + "]}", kNow, &out, &error))
            << error;
        EXPECT_EQ(out.config.devices[0].deviceType, c.deviceType) << c.device;
    }
}

// The first device names most values and the second few, so that both the reading of keys and the
// defaults are covered. The log entries use the same three ways to write a time as the recordings
// do.
TEST(DevSimJson, ReadsEachDevicesLogAndAlarms)
{
    const QByteArray json = R"({"devices": [
        {"analogChannels": 2, "alarmInputs": 3,
         "logs": [
            {"type": "LogIn", "user": "admin", "data": "192.168.1.20", "time": "08:15:30",
             "kind": 6},
            {"type": "Reboot", "time": "2026-12-12T23:59:59"},
            {"type": "SaveConfig", "time": 1800000000}],
         "alarms": [
            {"kind": "motion", "channel": 1, "start": 5, "length": 20, "repeat": 60},
            {"kind": "external", "channel": 2},
            {"kind": "diskfull"}]},
        {"vendor": 3, "alarms": [{"kind": "videoloss", "channel": 3, "start": 0, "length": 1}]}]})";
    DevSimJson out;
    std::string error;
    ASSERT_TRUE(readDevSimJson(json, kNow, &out, &error)) << error;

    // Logs are held per device, with an empty list for a device that has none, so the outer index
    // is the device. Alarms are one flat list instead, and each carries its device.
    ASSERT_EQ(out.logs.size(), 2u);
    EXPECT_TRUE(out.logs[1].empty());
    // The log stores a time as calendar fields, and which fields belong to this second depends on
    // the machine's zone. They are worked out here rather than written down.
    const QDateTime at1800000000 = QDateTime::fromSecsSinceEpoch(1800000000);
    struct ExpectedLog
    {
        const char *type, *user, *data;
        // Year, month, day, hour, minute, second. The fields are compared as a whole, so the order
        // matters.
        std::array<int32_t, 6> time;
        int32_t kind;
    };
    // The first row has a bare time of day and gets the day of kNow. User and data left out are
    // empty, and a kind left out is 0.
    const ExpectedLog logs[] = {
        {"LogIn", "admin", "192.168.1.20", {2026, 12, 13, 8, 15, 30}, 6},
        {"Reboot", "", "", {2026, 12, 12, 23, 59, 59}, 0},
        {"SaveConfig",
         "",
         "",
         {at1800000000.date().year(), at1800000000.date().month(), at1800000000.date().day(),
          at1800000000.time().hour(), at1800000000.time().minute(), at1800000000.time().second()},
         0},
    };
    ASSERT_EQ(out.logs[0].size(), std::size(logs));
    for (size_t i = 0; i < std::size(logs); ++i) {
        const DevSimLogEntry& e = out.logs[0][i];
        EXPECT_EQ(e.type, logs[i].type) << i;
        EXPECT_EQ(e.user, logs[i].user) << i;
        EXPECT_EQ(e.data, logs[i].data) << i;
        EXPECT_EQ(e.time, logs[i].time) << i;
        EXPECT_EQ(e.kind, logs[i].kind) << i;
    }

    struct ExpectedAlarm
    {
        int device;
        DevSimAlarmKind kind;
        int channel;
        int64_t startMs, lengthMs, repeatMs;
    };
    // The configuration counts in seconds, the plan in milliseconds: start 5, length 20 and repeat
    // 60 become 5000, 20000 and 60000. Left out, start is 0, length is 10 seconds and repeat is 0,
    // meaning once. The disk alarm names no channel and gets 0.
    const ExpectedAlarm alarms[] = {
        {0, DevSimAlarmKind::Motion, 1, 5000, 20000, 60000},
        {0, DevSimAlarmKind::External, 2, 0, 10000, 0},
        {0, DevSimAlarmKind::DiskFull, 0, 0, 10000, 0},
        {1, DevSimAlarmKind::VideoLoss, 3, 0, 1000, 0},
    };
    ASSERT_EQ(out.alarms.size(), std::size(alarms));
    // The plans keep the order in which the configuration lists them, device by device.
    for (size_t i = 0; i < std::size(alarms); ++i) {
        const DevSimAlarmPlan& p = out.alarms[i];
        EXPECT_EQ(p.device, alarms[i].device) << i;
        EXPECT_EQ(p.kind, alarms[i].kind) << i;
        EXPECT_EQ(p.channel, alarms[i].channel) << i;
        EXPECT_EQ(p.startMs, alarms[i].startMs) << i;
        EXPECT_EQ(p.lengthMs, alarms[i].lengthMs) << i;
        EXPECT_EQ(p.repeatMs, alarms[i].repeatMs) << i;
    }
}

// Covers values of the wrong type as well as those out of range, and limits that come from the
// device: its channels, its alarm inputs and its vendor.
TEST(DevSimJson, RefusesLogsAndAlarmsItCannotPlay)
{
    struct Case
    {
        std::string device; // the second device's keys after its two channels
        const char* reason;
    };
    // A missing kind gets the same answer as an unknown one. A channel written as "1" or a start
    // of 1.5 is refused, not converted. A repeat equal to the length, 10 and 10, leaves no pause
    // between two alarms and is refused. An alarm input is 0-3 when alarmInputs is left out, and a
    // device with none has its own message. The texts are over their limits: 24 bytes for a type
    // of at most 23, 68 for data of at most 67.
    const Case cases[] = {
        {R"({"alarms": [{"kind": "fire"}]})",
         "device 1 alarm 0: kind must be one of: videoloss external motion analysis blind "
         "diskfull diskerror"},
        {R"({"alarms": [{"channel": 0}]})", "device 1 alarm 0: kind must be one of: "},
        {R"({"alarms": [{"kind": "motion"}, {"kind": "motion", "channel": 2}]})",
         "device 1 alarm 1: channel must be 0-1"},
        {R"({"alarms": [{"kind": "blind", "channel": -1}]})",
         "device 1 alarm 0: channel must be 0-1"},
        {R"({"alarms": [{"kind": "blind", "channel": "1"}]})",
         "device 1 alarm 0: channel must be 0-1"},
        {R"({"alarms": [{"kind": "external", "channel": 4}]})",
         "device 1 alarm 0: alarm input must be 0-3"},
        {R"({"alarmInputs": 0, "alarms": [{"kind": "external"}]})",
         "device 1 alarm 0: alarm input cannot be given: the device has none"},
        {R"({"vendor": 3, "alarms": [{"kind": "analysis"}]})",
         "device 1 alarm 0: a Dahua device has no analysis alarm"},
        {R"({"alarms": [{"kind": "motion", "start": -1}]})",
         "device 1 alarm 0: start must be 0-31622400 seconds"},
        {R"({"alarms": [{"kind": "motion", "start": "soon"}]})",
         "device 1 alarm 0: start must be 0-31622400 seconds"},
        {R"({"alarms": [{"kind": "motion", "start": 1.5}]})",
         "device 1 alarm 0: start must be 0-31622400 seconds"},
        {R"({"alarms": [{"kind": "motion", "length": 0}]})",
         "device 1 alarm 0: length must be 1-31622400 seconds"},
        {R"({"alarms": [{"kind": "motion", "length": 10, "repeat": 10}]})",
         "device 1 alarm 0: repeat must be 0 (once) or longer than length"},
        {R"({"alarms": [{"kind": "motion", "repeat": -5}]})",
         "device 1 alarm 0: repeat must be 0 (once) or longer than length"},
        {R"({"logs": [{"type": "LogIn"}, {"user": "admin"}]})",
         "device 1 log 1: type must be given"},
        {R"({"logs": [{"type": "123456789012345678901234"}]})",
         "device 1 log 0: type must be at most 23 bytes"},
        {R"({"logs": [{"type": "LogIn", "user": "123456789012345678901234567890123"}]})",
         "device 1 log 0: user must be at most 31 bytes"},
        {R"({"logs": [{"type": "LogIn", "data": ")" + std::string(68, 'd') + R"("}]})",
         "device 1 log 0: data must be at most 67 bytes"},
        {R"({"logs": [{"type": "LogIn", "kind": -1}]})", "device 1 log 0: kind must be 0-255"},
        {R"({"logs": [{"type": "LogIn", "time": "noon"}]})",
         "device 1 log 0: time must be seconds, yyyy-MM-ddThh:mm:ss or hh:mm:ss"},
        {R"({"vendor": 3, "logs": [{"type": "LogIn"}]})",
         "device 1 logs: a Dahua device serves no log"},
    };
    for (const Case& c : cases) {
        // substr(1) drops the opening brace of the row, so its keys continue the object begun with
        // the two channels, and the row's own closing brace ends it: {"alarms": []} becomes
        // {"analogChannels": 2, "alarms": []}. The valid device before it makes the bad one device
        // 1.
        const QByteArray json = R"({"devices": [{}, {"analogChannels": 2, )" +
                                QByteArray::fromStdString(c.device.substr(1)) + "]}";
        DevSimJson out;
        std::string error;
        EXPECT_FALSE(readDevSimJson(json, kNow, &out, &error)) << c.device;
        // rfind with position 0 is a test for a prefix: it returns 0 when error begins with the
        // reason and npos otherwise. The row without a kind relies on this, as its reason ends
        // before the list of kinds.
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error << "\n  expected: " << c.reason;
    }
}

// A bad alarm must stop the program before it serves, as a bad recording does, with the reader's
// message on standard error.
TEST(DevSimJson, TheProgramRefusesABadAlarm)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("devsim.json");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"devices": [{"alarms": [{"kind": "motion", "length": 0}]}]})");
    f.close();
    QProcess program;
    program.start(DEVSIM_PROGRAM, {path});
    // The 10 seconds bound the wait; a program that accepted a length of 0 would keep running and
    // fail here.
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(program.readAllStandardError().contains(
        "device 0 alarm 0: length must be 1-31622400 seconds"));
}
