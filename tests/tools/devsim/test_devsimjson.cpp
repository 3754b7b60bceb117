// The devsim program's configuration: devices with their recordings, and what it refuses.
#include "devsimjson.h"
#include "recordstore.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QDateTime kNow(QDate(2026, 12, 13), QTime(9, 30));

qint64 local(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s)).toSecsSinceEpoch();
}

} // namespace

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
    const Expected expected[] = {
        {0, 1, local(2026, 12, 12, 8, 0, 0), 3, 600, 2},
        {0, 0, local(2026, 12, 13, 7, 15, 0), 1, 60, 3},
        {0, 0, 1800000000, 2, 600, 3},
        {1, 3, local(2026, 12, 13, 0, 0, 0), 1, 600, 3},
    };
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
    addRecordings(sim, out.recordings);
    const auto files = sim.records().files(0, 1);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[2].begin, local(2026, 12, 12, 8, 20, 0));
    EXPECT_EQ(files[2].type, 2);
    EXPECT_EQ(sim.records().files(0, 0).size(), 3u);
    EXPECT_EQ(sim.records().files(1, 3).size(), 1u);
    EXPECT_TRUE(sim.records().files(1, 0).empty());
}

TEST(DevSimJson, RefusesRecordingsTheDeviceCannotHold)
{
    struct Case
    {
        const char* recording;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"channel": 2})", "channel must be 0-1"},
        {R"({"channel": -1})", "channel must be 0-1"},
        {R"({"count": 0})", "count and seconds must be 1 or more"},
        {R"({"seconds": 0})", "count and seconds must be 1 or more"},
        {R"({"type": 5})", "type must be 1-4"},
        {R"({"begin": "tomorrow"})", "begin must be"},
    };
    for (const Case& c : cases) {
        const QByteArray json = QByteArray(R"({"devices": [{}, {"analogChannels": 2,
            "recordings": [)") + c.recording +
                                "]}]}";
        DevSimJson out;
        std::string error;
        EXPECT_FALSE(readDevSimJson(json, kNow, &out, &error)) << c.recording;
        EXPECT_NE(error.find("device 1 recording: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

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
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(program.readAllStandardError().contains("device 0 recording: channel must be 0-0"));
}
