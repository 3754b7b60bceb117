// The gateway against emulated devices: devices connecting and lost, live windows and their
// bindings, alarms with their rows, and the operations that change the library's lists.
#include "devicerecordfile.h"
#include "gatewayfixture.h"
#include "recordstore.h"
#include "waitfor.h"

#include <QSignalSpy>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <thread>

namespace {

// QVariant has no constructor of its own for long, so fromValue() wraps the number with the type
// the gateway's signals use for device ids.
QVariant L(long value)
{
    return QVariant::fromValue(value);
}

// Events are processed at every poll, because the wait blocks the thread that would otherwise
// deliver queued signals. It is satisfied by at least `count` signals, so a test that needs an
// exact number must check it afterwards. On a timeout it returns false.
bool waitSpy(QSignalSpy& spy, int count, int limitMs = 20000)
{
    return waitFor(
        [&] {
            QCoreApplication::processEvents();
            return spy.count() >= count;
        },
        limitMs);
}

// Matches a plain live view: device, channel, window and stream must all agree, and a binding that
// records or plays audio does not count.
bool hasBinding(int device, int channel, int window, int stream)
{
    for (const WindowBinding& b : CGlobalData::instance()->windowBindings())
        if (b.device == device && b.channel == channel && b.window == window &&
            b.stream == stream && !b.record && !b.audio)
            return true;
    return false;
}

} // namespace

// Starts each test with two emulated devices, index 0 with 4 channels and index 1 with 16, and an
// administrator logged in. The helpers add a device in a known state, online or refused, and
// return once that state has been reported.
class GatewayDevices : public GatewayFixture
{
protected:
    void SetUp() override
    {
        GatewayFixture::SetUp();
        startSim({4, 16});
        // A fatal assertion inside a helper leaves just that helper, so SetUp has to stop by
        // itself before it uses an emulator that did not start.
        if (HasFatalFailure())
            return;
        loginAdmin();
        // Waits for the stored row of the login, so that it cannot arrive later in the middle of a
        // test's own row counts.
        ASSERT_TRUE(waitFor([&] {
            QCoreApplication::processEvents();
            return !rowsOf(0, 1).isEmpty();
        }));
    }

    // Adds emulated device 0 with a wrong password and waits until its login is refused; the
    // id, or 0 when that did not come.
    int addRefused()
    {
        // The spy exists before the device is added, since the login's answer may come from
        // another thread at any time after that.
        QueuedSpy status(m_gateway, &CGlobalLogic::updateDeviceStatus);
        const int id = m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(0), QString(),
                                            "admin", "wrong", "front", OVK_VENDOR_NATIVE);
        const bool refused = waitFor([&] {
            QCoreApplication::processEvents();
            return heard(status, {L(id), -7});
        });
        return id > 0 && refused ? id : 0;
    }

    // The refused device gets its right password, which logs it in anew.
    void letIn(int id)
    {
        OVK_DeviceInfo info;
        // Reads the whole record first and changes the password alone, so the edit leaves the
        // other fields as they are. These assertions end only this helper, which is why callers
        // wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(m_gateway->getDeviceInfo(id, &info), 1);
        std::strcpy(info.Password, "pw");
        ASSERT_EQ(m_gateway->editDevice(id, &info), 1);
    }

    // A file of device 0's channel 0 copied to `name` in the home folder, as the library's record
    // of a local recording of the device.
    OVK_RecordInfo localCopyOf(const DevSimRecordFile& file, int id, const QString& name)
    {
        const QString path = m_home.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        // Takes the emulator's own bytes of the file, so the local copy has the same content as
        // the recording on the device. The local QFile closes on return, before a caller plays the
        // copy.
        const auto bytes = m_sim->records().fileBytes(0, 0, file.name);
        EXPECT_EQ(out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())),
                  qint64(bytes.size()));
        OVK_RecordInfo record;
        record.deviceId = id;
        record.channel = 0;
        record.isDeviceFile = 0;
        record.recordType = 4;
        // Copies one byte less than the array holds, which keeps the last byte for the terminator;
        // a longer path would be cut.
        std::strncpy(record.path, path.toUtf8().constData(), sizeof record.path - 1);
        record.startTime = file.begin;
        record.endTime = file.end;
        return record;
    }

    // Adds emulated device `index` by address and waits until it is logged in.
    int addOnline(int index, int group = 0)
    {
        // Created before the add, so a login that finishes quickly is not missed. The helper
        // returns a value, so it uses EXPECT checks: after a timeout it still returns the id and
        // the test goes on with a recorded failure.
        QSignalSpy connected(m_gateway, &CGlobalLogic::deviceConnected);
        const int id =
            m_gateway->addDevice(group, false, "127.0.0.1", m_sim->devicePort(index), QString(),
                                 "admin", "pw", QString("cam%1").arg(index), OVK_VENDOR_NATIVE);
        EXPECT_GT(id, 0);
        EXPECT_TRUE(waitFor([&] {
            QCoreApplication::processEvents();
            // Looks through all signals for this id, because another device may connect during the
            // wait.
            for (const QList<QVariant>& args : connected)
                if (args.at(0).value<long>() == id)
                    return true;
            return false;
        }));
        return id;
    }
};

TEST_F(GatewayDevices, AddedDeviceConnectsOnTheGuiThread)
{
    QSignalSpy added(m_gateway, &CGlobalLogic::deviceAdded);
    QueuedSpy status(m_gateway, &CGlobalLogic::updateDeviceStatus);
    QThread* connectedOn = nullptr;
    long connectedId = 0;
    // The receiver lives on the test's thread, so an emission from a library thread is queued and
    // the lambda runs here. It is declared after the two variables the lambda writes, so it is
    // destroyed first and the connection ends before they do.
    QObject receiver;
    QObject::connect(m_gateway, &CGlobalLogic::deviceConnected, &receiver, [&](long device) {
        connectedOn = QThread::currentThread();
        connectedId = device;
    });
    const int id = m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(0), QString(),
                                        "admin", "pw", "front", OVK_VENDOR_NATIVE);
    ASSERT_GT(id, 0);
    // The announcement is made inside addDevice(): the signal is already counted when the call
    // returns, with no wait.
    ASSERT_EQ(added.count(), 1);
    const auto record = added.at(0).at(0).value<OVK_DeviceInfo>();
    EXPECT_EQ(record.ID, id);
    EXPECT_STREQ(record.Name, "front");
    EXPECT_STREQ(record.Address, "127.0.0.1");
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return connectedId == id;
    }));
    EXPECT_EQ(connectedOn, QThread::currentThread());
    EXPECT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return heard(status, {L(id), 1});
    }));
}

TEST_F(GatewayDevices, WrongPasswordDisconnects)
{
    // Set up before the refused login starts, so the loss it reports is sure to be counted.
    QSignalSpy lost(m_gateway, &CGlobalLogic::deviceDisconected);
    const int id = addRefused();
    ASSERT_GT(id, 0);
    ASSERT_TRUE(waitSpy(lost, 1));
    EXPECT_EQ(lost.at(0).at(0).value<long>(), id);
}

// One startPreview() must lead to two openings: the first by the call, the second by the gateway
// itself after the connection was dropped and came back.
TEST_F(GatewayDevices, LiveWindowReopensAfterTheDeviceCameBack)
{
    const int id = addOnline(0);
    QSignalSpy started(m_gateway, &CGlobalLogic::realPlayStarted);
    QueuedSpy shown(m_gateway, &CGlobalLogic::showVideoRsp);
    QSignalSpy lost(m_gateway, &CGlobalLogic::deviceDisconected);
    ASSERT_EQ(m_gateway->createPlayWindow(5, 0, 0), 0);
    EXPECT_EQ(m_gateway->startPreview(id, 2, 5, 0), 1);
    EXPECT_TRUE(hasBinding(id, 2, 5, 0));
    ASSERT_TRUE(waitSpy(started, 1));
    EXPECT_EQ(started.at(0), QVariantList({L(id), 2, 0}));
    ASSERT_TRUE(shown.waitFor(1));
    // The second value packs the channel above bit 24 and the device id below it: channel 2 of
    // device 1 gives 2 * 16777216 + 1 = 33554433.
    EXPECT_EQ(shown.at(0), QVariantList({5, L((2L << 24) | id)}));
    const QList<OVK_LogInfo> previews = rowsOf(0, 3);
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews[0].DeviceID, id);
    EXPECT_EQ(previews[0].ChannelID, 2);
    EXPECT_STREQ(previews[0].Info, "Stream Type:Main Stream");

    // Created after the first login, so its first signal is the reconnection.
    QSignalSpy reconnected(m_gateway, &CGlobalLogic::deviceConnected);
    m_sim->dropConnections(0);
    ASSERT_TRUE(waitSpy(lost, 1));
    ASSERT_TRUE(waitSpy(reconnected, 1, 60000));
    ASSERT_TRUE(shown.waitFor(2, 60000));
    EXPECT_EQ(shown.at(shown.size() - 1), QVariantList({5, L((2L << 24) | id)}));
    EXPECT_TRUE(hasBinding(id, 2, 5, 0));
    // The reopened window must take over its old binding; a second entry for the same window would
    // make this 2.
    EXPECT_EQ(CGlobalData::instance()->windowBindings().size(), 1);
}

TEST_F(GatewayDevices, DevicePreviewFillsItsPageOnly)
{
    const int four = addOnline(0);
    const int sixteen = addOnline(1);
    // Windows 64 and 65 are created as well, so it is the end of the page and not a missing window
    // that stops the larger device.
    for (int window : {8, 9, 10, 11, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65})
        m_gateway->createPlayWindow(window, 0, 0);
    QueuedSpy shown(m_gateway, &CGlobalLogic::showVideoRsp);
    EXPECT_EQ(m_gateway->startDevicePreview(four, 8, 1), 1);
    EXPECT_EQ(m_gateway->startDevicePreview(sixteen, 56, 0), 1);
    const QList<WindowBinding> bindings = CGlobalData::instance()->windowBindings();
    // Four channels fit into windows 8 to 11. The 16-channel device starts at 56 and its page ends
    // at 63, so it gets 8 windows for channels 0 to 7: 4 + 8 = 12.
    ASSERT_EQ(bindings.size(), 12);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(hasBinding(four, i, 8 + i, 1)) << i;
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(hasBinding(sixteen, i, 56 + i, 0)) << i;
    ASSERT_TRUE(shown.waitFor(12));
    for (qsizetype i = 0; i < shown.size(); ++i)
        EXPECT_LE(shown.at(i).at(0).toInt(), 63);
    EXPECT_FALSE(m_gateway->isWindowPlaying(64));
    EXPECT_EQ(m_gateway->startDevicePreview(999, 0, 0), -2);

    EXPECT_EQ(m_gateway->stopDevicePreview(sixteen), 1);
    // Stopping one device releases its eight bindings and leaves the other device's four.
    EXPECT_EQ(CGlobalData::instance()->windowBindings().size(), 4);
}

TEST_F(GatewayDevices, AddByAddressOrByCloudIdPerVendor)
{
    // `byCloudId` is what the caller asks for, `byAddress` what the stored record must show. They
    // are not opposites: the ONVIF and Dahua rows ask for the cloud id and are still stored by
    // address.
    struct AddCase
    {
        const char* what;
        bool byCloudId;
        int vendor;
        bool byAddress;
    };
    const AddCase table[] = {
        {"address, native", false, OVK_VENDOR_NATIVE, true},
        {"cloud id, ONVIF", true, OVK_VENDOR_ONVIF, true},
        {"cloud id, Dahua", true, OVK_VENDOR_DAHUA, true},
        {"cloud id, native", true, OVK_VENDOR_NATIVE, false},
    };
    int n = 0;
    for (const AddCase& c : table) {
        QSignalSpy added(m_gateway, &CGlobalLogic::deviceAdded);
        // Each round gets its own serial, address and name, so that no add is refused as a
        // repetition. The last round's key is "SNX3_00:11:22:33:44:13", of which the record keeps
        // "SNX3".
        const QString key = QString("SNX%1_00:11:22:33:44:%2").arg(n).arg(n + 10);
        const int id = m_gateway->addDevice(0, c.byCloudId, QString("10.0.0.%1").arg(n + 1), 34567,
                                            key, "admin", "pw", QString("add%1").arg(n), c.vendor);
        ++n;
        ASSERT_GT(id, 0) << c.what;
        ASSERT_EQ(added.count(), 1) << c.what;
        const auto record = added.at(0).at(0).value<OVK_DeviceInfo>();
        EXPECT_EQ(record.ID, id) << c.what;
        EXPECT_EQ(record.Vendor, c.vendor) << c.what;
        // A device added by its cloud key is known by the key's serial.
        if (c.byAddress) {
            EXPECT_EQ(QString(record.Address), QString("10.0.0.%1").arg(n)) << c.what;
            EXPECT_STREQ(record.CloudID, "") << c.what;
        } else {
            EXPECT_EQ(QString(record.CloudID), key.section('_', 0, 0)) << c.what;
        }
    }
    // A refused add is returned as it is and announces nothing.
    QSignalSpy added(m_gateway, &CGlobalLogic::deviceAdded);
    EXPECT_EQ(m_gateway->addDevice(0, true, QString(), 0, "no-underscore", "admin", "pw", "bad",
                                   OVK_VENDOR_NATIVE),
              -1);
    // The address is new but the name "add0" was taken in the first round, and the answer is -12.
    // The call before it failed for a key without an underscore, with -1.
    EXPECT_EQ(m_gateway->addDevice(0, false, "10.0.0.99", 1, QString(), "admin", "pw", "add0",
                                   OVK_VENDOR_NATIVE),
              -12);
    EXPECT_EQ(added.count(), 0);
}

TEST_F(GatewayDevices, RemovingAGroupRemovesItsDevices)
{
    QSignalSpy groups(m_gateway, &CGlobalLogic::groupAdded);
    // Connected before the logins' threads emit.
    QSignalSpy removed(m_gateway, &CGlobalLogic::deviceRemoved);
    QSignalSpy groupGone(m_gateway, &CGlobalLogic::groupRemoved);
    const int group = m_gateway->addGroup("yard");
    ASSERT_GT(group, 0);
    ASSERT_EQ(groups.count(), 1);
    const auto info = groups.at(0).at(0).value<OVK_DeviceGroupInfo>();
    EXPECT_EQ(info.ID, group);
    EXPECT_STREQ(info.Name, "yard");
    const int first = addOnline(0, group);
    const int second = addOnline(1, group);
    // Stands in group 0 at an address where no emulator listens; it need not connect, it only has
    // to survive the removal of the other group.
    const int elsewhere = m_gateway->addDevice(0, false, "10.0.0.7", 34567, QString(), "admin",
                                               "pw", "other", OVK_VENDOR_NATIVE);
    EXPECT_EQ(m_gateway->removeGroup(group), 1);
    ASSERT_EQ(removed.count(), 2);
    QList<int> ids;
    for (const QList<QVariant>& args : removed)
        ids << args.at(0).value<OVK_DeviceInfo>().ID;
    // The order of the two removals is not part of the check, so the ids are sorted. The expected
    // list relies on the device added later having the larger id.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, QList<int>({first, second}));
    ASSERT_EQ(groupGone.count(), 1);
    EXPECT_EQ(groupGone.at(0).at(0).value<long>(), group);
    OVK_DeviceInfo device;
    // The devices are gone from the library too, not merely announced as removed: the first is
    // unknown with -2, the one outside the group is still found.
    EXPECT_EQ(m_gateway->getDeviceInfo(first, &device), -2);
    EXPECT_EQ(m_gateway->getDeviceInfo(elsewhere, &device), 1);
    // A group that is not there is not removed and announces nothing.
    EXPECT_EQ(m_gateway->removeGroup(group), 0);
    EXPECT_EQ(groupGone.count(), 1);
}

// removeUser() must tell a removal from a name that matched nothing, so the same name is removed
// twice and the second call must give false.
TEST_F(GatewayDevices, RemoveUserIsTrueOnlyForARemoval)
{
    QSignalSpy users(m_gateway, &CGlobalLogic::userAdded);
    const int id = m_gateway->addUser("guard", "secret", 3);
    ASSERT_GT(id, 0);
    ASSERT_EQ(users.count(), 1);
    const auto user = users.at(0).at(0).value<OVK_UserInfo>();
    EXPECT_EQ(user.ID, id);
    EXPECT_STREQ(user.Name, "guard");
    EXPECT_EQ(user.Type, 1);
    EXPECT_EQ(user.Right, 3);
    EXPECT_FALSE(m_gateway->removeUser("nobody"));
    EXPECT_TRUE(m_gateway->removeUser("guard"));
    EXPECT_FALSE(m_gateway->removeUser("guard"));
}

// A search without results still sends one signal, so a listener learns that it is over. The -1 in
// the fourth value and a record of zeros mark it as carrying no file.
TEST_F(GatewayDevices, EmptyLocalRecordQueryReportsOnce)
{
    const int id = addOnline(0);
    QueuedSpy found(m_gateway, &CGlobalLogic::recordSearched);
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_LE(m_gateway->queryLocalRecordByChannel(id, 0, now.addDays(-1), now, 0), 0);
    ASSERT_TRUE(found.waitFor(1));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.at(0).at(0).value<long>(), id);
    EXPECT_EQ(found.at(0).at(1).value<long>(), 0);
    EXPECT_EQ(found.at(0).at(3).toInt(), -1);
    const auto record = found.at(0).at(2).value<OVK_RecordInfo>();
    // Compares the whole record with a fresh one in a single step, so a field filled by mistake
    // fails the test whichever field it is.
    const OVK_RecordInfo zero;
    EXPECT_EQ(std::memcmp(&record, &zero, sizeof zero), 0);
    // A local search has no serial.
    EXPECT_EQ(found.at(0).at(4).toInt(), -1);
}

// The library's answer row does not say which search it answers: the gateway asks while it is
// given, and passes the serial on.
TEST_F(GatewayDevices, DeviceRecordAnswersCarryTheSerialOfTheirSearch)
{
    const int id = addOnline(0);
    QueuedSpy found(m_gateway, &CGlobalLogic::recordSearched);
    const QDateTime now = QDateTime::currentDateTime();
    // The serial is an arbitrary number chosen by the caller; it must come back unchanged so that
    // answers to an older search can be told apart.
    m_gateway->queryDeviceRecord(id, 1, now.addDays(-1), now, 0, 4242);
    ASSERT_TRUE(found.waitFor(1));
    EXPECT_EQ(found.at(0).at(0).value<long>(), id);
    EXPECT_EQ(found.at(0).at(4).toInt(), 4242);
}

TEST_F(GatewayDevices, ViewProjectsWriteTheirRows)
{
    const int id = addOnline(0);
    m_gateway->createPlayWindow(3, 0, 0);
    QueuedSpy shown(m_gateway, &CGlobalLogic::showVideoRsp);
    m_gateway->startPreview(id, 1, 3, 1);
    // The window must be showing before the view is saved, because a view project is made from the
    // windows that are playing.
    ASSERT_TRUE(shown.waitFor(1));
    QSignalSpy views(m_gateway, &CGlobalLogic::viewProjectAdded);
    // Window 3 is the one playing. A range that starts at 16 does not hold it, so there is nothing
    // to save: the call gives -23 and writes no row. The range that starts at 0 does hold it.
    EXPECT_EQ(m_gateway->createViewProject("front", 16, 4), -23);
    EXPECT_TRUE(rowsOf(0, 16).isEmpty());
    const int view = m_gateway->createViewProject("front", 0, 16);
    ASSERT_GT(view, 0);
    ASSERT_EQ(views.count(), 1);
    EXPECT_EQ(views.at(0), QVariantList({view, QString("front")}));
    const QList<OVK_LogInfo> saved = rowsOf(0, 16);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_STREQ(saved[0].Info, "View Name : front");
    EXPECT_EQ(saved[0].DeviceID, -1);

    OVK_ViewProjectInfo project;
    // An id that does not exist gives 0 and must not be logged as a view that was called up.
    EXPECT_EQ(m_gateway->getViewProject(view + 100, &project), 0);
    EXPECT_TRUE(rowsOf(0, 18).isEmpty());
    EXPECT_EQ(m_gateway->getViewProject(view, &project), 1);
    const QList<OVK_LogInfo> called = rowsOf(0, 18);
    ASSERT_EQ(called.size(), 1);
    EXPECT_STREQ(called[0].Info, "View Name : front");

    // Loading first clears the list shown and then announces each project again, so a listener
    // that follows both signals ends up without doubles.
    QSignalSpy cleared(m_gateway, &CGlobalLogic::clearViewProjects);
    EXPECT_EQ(m_gateway->loadViewProjects(), 1);
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_EQ(views.last(), QVariantList({view, QString("front")}));

    // The library reports the removal on the caller's thread, before it returns.
    EXPECT_GT(m_gateway->removeViewProject(view), 0);
    const QList<OVK_LogInfo> removed = rowsOf(0, 17);
    ASSERT_EQ(removed.size(), 1);
    EXPECT_STREQ(removed[0].Info, "View Name : front");
    EXPECT_EQ(removed[0].ChannelID, -1);
}

TEST_F(GatewayDevices, AlarmsPassTheirFilterIntoSignalAndRows)
{
    struct AlarmCase
    {
        int event; // the device's event number
        int kind;
        // Null for the kinds that have no switch in the settings; these must pass in both rounds.
        void (*setFlag)(bool);
    };
    const AlarmCase table[] = {
        {5, OVK_ALARM_VIDEO_LOSS, CAppSettings::setVideoLoss},
        {1, OVK_ALARM_EXTERNAL_INPUT, CAppSettings::setIOAlarm},
        {4, OVK_ALARM_MOTION, CAppSettings::setMotionDetect},
        {6, OVK_ALARM_VIDEO_BLIND, CAppSettings::setBlindDetect},
        {25, OVK_ALARM_VIDEO_ANALYSIS, nullptr},
        {12, OVK_ALARM_DISK_FULL, nullptr},
        {11, OVK_ALARM_DISK_ERROR, nullptr},
    };
    // Sounds are on; without a sound server nothing plays and nothing fails.
    CAppSettings::setSoundVL(true);
    CAppSettings::setSoundIOAlarm(true);
    CAppSettings::setSoundMD(true);
    CAppSettings::setSoundBD(true);
    const QString tone = m_home.filePath("tone.wav");
    ASSERT_TRUE(writeTone(tone, 8000, 300));
    CAppSettings::setSoundFileVL(tone);
    CAppSettings::setSoundFileIOAlarm(tone);
    CAppSettings::setSoundFileMD(tone);
    CAppSettings::setSoundFileBD(tone);
    const int id = addOnline(0);
    // The device sends alarms only to listeners it already has, so an alarm raised before the
    // gateway subscribed would be lost.
    ASSERT_TRUE(waitFor([&] { return m_sim->state(0).alarmListeners == 1; }));
    QueuedSpy alarms(m_gateway, &CGlobalLogic::alarmInfo);
    int channel = 0;
    // The off round comes first: the kinds with a switch must be held back in it and pass in the
    // second, while the kinds without one pass twice.
    for (bool on : {false, true}) {
        for (const AlarmCase& c : table) {
            if (c.setFlag)
                c.setFlag(on);
            // The number of signals once this alarm is decided, before the marker alarm that
            // follows it. With 3 signals so far, a blocked alarm gives 3 and a passed one 4; the
            // marker then makes it 4 or 5.
            const int expected = int(alarms.size()) + (on || !c.setFlag ? 1 : 0);
            const qsizetype rowMark = rowsOf(1, c.kind).size();
            // Steps through channels 1, 2, 3, 0, so a channel number left over from the alarm
            // before would be noticed.
            channel = (channel + 1) % 4;
            m_sim->raiseAlarm(0, channel, c.event, 1);
            // A disk error always passes: once it is heard, the alarm before it was decided.
            m_sim->raiseAlarm(0, channel, 11, 0);
            ASSERT_TRUE(alarms.waitFor(expected + 1)) << c.kind << " " << on;
            QCoreApplication::processEvents();
            ASSERT_EQ(alarms.size(), expected + 1) << c.kind << " " << on;
            const bool passed = on || !c.setFlag;
            if (passed) {
                // Index expected - 1 is the alarm under test; the marker raised after it is at
                // index expected.
                const auto alarm = alarms.at(expected - 1).at(0).value<OVK_LogInfo>();
                EXPECT_EQ(alarm.SubLogType, c.kind);
                EXPECT_EQ(alarm.DeviceID, id);
                EXPECT_EQ(alarm.ChannelID, channel);
                EXPECT_EQ(alarm.Status, 1);
                EXPECT_EQ(alarm.LogType, 1);
            }
            // A motion alarm that passes is signalled but gets no row; the other kinds get both.
            const bool stored = passed && c.kind != OVK_ALARM_MOTION;
            const QList<OVK_LogInfo> stored_rows = rowsOf(1, c.kind);
            // The marker is a disk error too and writes rows of that kind, so the row count of
            // this kind says nothing about the alarm under test.
            if (c.kind != OVK_ALARM_DISK_ERROR) {
                EXPECT_EQ(stored_rows.size(), rowMark + (stored ? 1 : 0)) << c.kind << " " << on;
            }
        }
    }
}

// Groups come in order and each is followed at once by its own devices. The device added second
// stands in group 0 and is therefore announced before the first one, which belongs to the later
// group.
TEST_F(GatewayDevices, ListsAreLoadedInTheirOrder)
{
    const int group = m_gateway->addGroup("yard");
    const int first = addOnline(0, group);
    const int second = addOnline(1);
    ASSERT_GT(m_gateway->addUser("guard", "secret", 1), 0);
    // The connections are made after the lists were filled, so the order holds just what
    // loadDeviceList() announces.
    QStringList order;
    QObject::connect(m_gateway, &CGlobalLogic::clearAddedDevice, [&] { order << "clear"; });
    QObject::connect(m_gateway, &CGlobalLogic::groupAdded,
                     [&](OVK_DeviceGroupInfo g) { order << QString("group %1").arg(g.ID); });
    QObject::connect(m_gateway, &CGlobalLogic::deviceAdded,
                     [&](OVK_DeviceInfo d) { order << QString("device %1").arg(d.ID); });
    EXPECT_EQ(m_gateway->loadDeviceList(), 0);
    EXPECT_EQ(order,
              QStringList({"clear", "group 0", QString("device %1").arg(second),
                           QString("group %1").arg(group), QString("device %1").arg(first)}));
    QSignalSpy users(m_gateway, &CGlobalLogic::userAdded);
    EXPECT_EQ(m_gateway->loadUsers(), 1);
    QStringList names;
    for (const QList<QVariant>& args : users)
        names << args.at(0).value<OVK_UserInfo>().Name;
    EXPECT_TRUE(names.contains("admin"));
    EXPECT_TRUE(names.contains("guard"));
}

TEST_F(GatewayDevices, LanSearchAnnouncesEachDeviceFound)
{
    // The store's writer asks the gateway: it stops first, and goes once the library is down.
    CSqlLogManager::shutdown();
    // The settings are written between the end of the old gateway and the start of the new one, so
    // that the new one starts with the emulator's search address and port.
    CGlobalLogic::destroyInstance();
    CSqlLogManager::resetForTest();
    {
        QSettings settings(m_home.filePath("config.ini"), QSettings::IniFormat);
        for (const char* layer : {"Native", "Dahua", "Discovery"}) {
            settings.setValue(QString("Search/%1Address").arg(layer), "127.0.0.1");
            settings.setValue(QString("Search/%1Port").arg(layer), m_sim->searchPort());
        }
    }
    // The old instance is destroyed, so the fixture's pointer must be replaced before anything
    // uses it.
    m_gateway = CGlobalLogic::instance();
    QStringList order;
    std::thread::id emittedOn;
    const auto note = [&](const QString& what) {
        order << what;
        emittedOn = std::this_thread::get_id();
    };
    // A direct connection runs the lambda on the emitting thread. With an automatic one the calls
    // would be queued for this thread, which sits in join(), and neither the order nor the thread
    // could be checked right after it.
    QObject::connect(
        m_gateway, &CGlobalLogic::searchDeviceStarted, m_gateway, [&] { note("started"); },
        Qt::DirectConnection);
    QObject::connect(
        m_gateway, &CGlobalLogic::searchedOneDevice, m_gateway,
        [&](OVK_LanDeviceInfo d) { note(QString("found ") + d.SerialNO); }, Qt::DirectConnection);
    QObject::connect(
        m_gateway, &CGlobalLogic::searchDeviceEnded, m_gateway, [&] { note("ended"); },
        Qt::DirectConnection);
    std::thread::id searcherId;
    std::thread searcher([&] {
        searcherId = std::this_thread::get_id();
        m_gateway->searchDevice(kLanSearchMs, 1);
    });
    // After the join the other thread can no longer write, so `order` and both thread ids can be
    // read without a lock.
    searcher.join();
    // At least four entries: the start, two devices and the end. More are allowed, since three
    // search layers ask the same emulator and may report a device more than once.
    ASSERT_GE(order.size(), 4) << order.join(", ").toStdString();
    EXPECT_EQ(order.first(), "started");
    EXPECT_EQ(order.last(), "ended");
    EXPECT_TRUE(order.contains("found SN4"));
    EXPECT_TRUE(order.contains("found SN16"));
    EXPECT_EQ(emittedOn, searcherId);
}

TEST_F(GatewayDevices, PlaybackAndDownloadOperations)
{
    const int id = addOnline(0);
    QueuedSpy stopped(m_gateway, &CGlobalLogic::playbackStoped);
    QueuedSpy pauseStyle(m_gateway, &CGlobalLogic::emitChangedPausedStyle);
    // Stopping a window that plays nothing still succeeds and is reported, with device 0 and
    // channel 0, so that the window's controls can follow.
    EXPECT_EQ(m_gateway->stopPlayback(256), 1);
    ASSERT_TRUE(stopped.waitFor(1));
    ASSERT_EQ(stopped.size(), 1);
    EXPECT_EQ(stopped.at(0), QVariantList({true, L(0), 0, 256}));
    // Nothing plays in the window, so nothing is paused.
    EXPECT_EQ(m_gateway->pausePlayback(256), 1);
    ASSERT_TRUE(pauseStyle.waitFor(1));
    ASSERT_EQ(pauseStyle.size(), 1);
    EXPECT_FALSE(pauseStyle.at(0).at(0).toBool());
    EXPECT_EQ(m_gateway->playbackByFile(999, {OVK_RecordInfo()}, QDateTime()), -37);

    OVK_RecordInfo record;
    record.deviceId = id;
    record.channel = 1;
    record.isDeviceFile = 1;
    const QDateTime begin(QDate(2026, 3, 4), QTime(5, 6, 7));
    record.startTime = begin.toSecsSinceEpoch();
    // 3600 + 60 + 1 seconds move each part of the time by one: 05:06:07 becomes 06:07:08. The row
    // shows the end by its time alone.
    record.endTime = begin.addSecs(3600 + 60 + 1).toSecsSinceEpoch();
    EXPECT_EQ(m_gateway->startDownloadRecordFile(&record), 1);
    const QList<OVK_LogInfo> downloads = rowsOf(0, 9);
    ASSERT_EQ(downloads.size(), 1);
    EXPECT_EQ(downloads[0].DeviceID, id);
    EXPECT_EQ(downloads[0].ChannelID, 1);
    EXPECT_STREQ(downloads[0].Info, "2026-03-04 05:06:07-06:07:08");
}

TEST_F(GatewayDevices, PlanRecordAndPaths)
{
    EXPECT_EQ(m_gateway->startPlanRecord(6), 1);
    OVK_RecordPlan plan;
    // Polled, because the plan may not be readable yet when startPlanRecord() returns.
    ASSERT_TRUE(waitFor([&] { return OVK_Client_GetRecordPlan(6, &plan) == 1; }));
    EXPECT_EQ(plan.Wnd, 6);
    EXPECT_EQ(plan.Enable, 1);
    EXPECT_EQ(plan.DaysOfWeek, 1);
    EXPECT_EQ(plan.Begin, 0);
    // The last second of a day, 24 * 3600 - 1, so the plan runs from midnight to midnight.
    EXPECT_EQ(plan.End, 86399);
    EXPECT_EQ(m_gateway->stopPlanRecord(6), 1);
    // Stopping keeps the plan and clears its enable flag, so the plan is still found afterwards.
    ASSERT_TRUE(waitFor([&] { return OVK_Client_GetRecordPlan(6, &plan) == 1 && !plan.Enable; }));

    // A space and a letter outside ASCII show that the path survives the way into the library and
    // back.
    const QString folder = m_home.filePath("captures é");
    EXPECT_EQ(m_gateway->setCapturePath(folder), 1);
    EXPECT_EQ(m_gateway->getCapturePath(), folder);
    EXPECT_EQ(m_gateway->setDownloadPath(folder + "/d"), 1);
    EXPECT_EQ(m_gateway->getDownloadPath(), folder + "/d");
    // A null place for the result is answered with -1 and is not written through.
    EXPECT_EQ(m_gateway->setColorInfo(0, nullptr), -1);
    EXPECT_EQ(m_gateway->getColorInfo(0, nullptr), -1);
    EXPECT_EQ(m_gateway->getGroupList(nullptr, nullptr), -1);
    EXPECT_EQ(m_gateway->getDeviceInfo(1, nullptr), -1);
    EXPECT_EQ(m_gateway->getGroupInfo(0, nullptr), -1);
}

TEST_F(GatewayDevices, EndOfADevicePlaybackWritesOneStopRowFromThePositions)
{
    const int id = addOnline(0);
    const int64_t begin = QDateTime(QDate(2026, 3, 5), QTime(8, 0)).toSecsSinceEpoch();
    m_sim->records().addFiles(0, 0, begin, 1, 2);
    const DevSimRecordFile file = m_sim->records().files(0, 0).front();
    const OVK_RecordInfo record = deviceRecordOf(file, id);

    QueuedSpy positions(m_gateway, &CGlobalLogic::playbackTimePos);
    ASSERT_EQ(m_gateway->createPlayWindow(256, 0, 1), 0);
    ASSERT_EQ(m_gateway->playbackByFile(256, {record}, QDateTime()), 1);
    // Waits for the start row as well as for a first position, so the stop counted later belongs
    // to a playback that really began.
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return !rowsOf(0, 7).isEmpty() && positions.size() > 0;
    }));
    EXPECT_STREQ(rowsOf(0, 7).first().Info, "Device Playback");
    // The file plays to its end.
    const auto stops = [&] {
        // A position of -1 marks the end of the playback; the others are places in the file and
        // are not counted.
        int count = 0;
        for (qsizetype i = 0; i < positions.size(); ++i)
            count += positions.at(i).at(1).value<long>() == -1;
        return count;
    };
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return stops() > 0 && !rowsOf(0, 8).isEmpty();
    }));
    const qsizetype afterStop = rowsOf(0, 8).size();
    EXPECT_EQ(afterStop, 1);
    for (const OVK_LogInfo& row : rowsOf(0, 8)) {
        EXPECT_STREQ(row.Info, "Device Playback");
        EXPECT_EQ(row.DeviceID, id);
    }
    // Later positions of the closed window write nothing more.
    const int seen = stops();
    // The end is reported more than once. Waiting for one more such report gives a second stop row
    // the chance to appear before the count is compared.
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return stops() > seen;
    }));
    EXPECT_EQ(rowsOf(0, 8).size(), afterStop);
}

TEST_F(GatewayDevices, PendingWindowsOpenWhenTheirDeviceConnects)
{
    // A refused device is known to the library but not connected, so both entries can be placed
    // before the login that must pick them up.
    const int id = addRefused();
    ASSERT_GT(id, 0);
    m_gateway->createPlayWindow(7, 0, 0);
    m_gateway->createPlayWindow(9, 0, 0);
    CGlobalData* data = CGlobalData::instance();
    data->setResumePreview(true);
    // Two sources feed the same reopening: a preview asked for while the device was away (window
    // 7) and a view closed by its loss (window 9).
    data->addPendingPreview(id, 1, 7, 1, false, false);
    data->addClosedVideo({id, 3, 9, 0});

    QueuedSpy shown(m_gateway, &CGlobalLogic::showVideoRsp);
    ASSERT_NO_FATAL_FAILURE(letIn(id));
    ASSERT_TRUE(shown.waitFor(2));
    QList<int> windows;
    for (qsizetype i = 0; i < shown.size(); ++i)
        windows << shown.at(i).at(0).toInt();
    // Which of the two windows opens first is left open, so the numbers are sorted.
    std::sort(windows.begin(), windows.end());
    EXPECT_EQ(windows, QList<int>({7, 9}));
    EXPECT_TRUE(hasBinding(id, 1, 7, 1));
    EXPECT_TRUE(hasBinding(id, 3, 9, 0));
    int window = 0;
    int stream = 0;
    // Both entries must be used up; one left behind would open its window again at the next
    // connection.
    EXPECT_FALSE(data->takePendingPreview(id, 1, &window, &stream));
    EXPECT_FALSE(data->findClosedVideo(id, 3, &window, &stream));
}

// While a tour runs on windows 64 on, a window of its range that a device's loss closed is the
// tour's to open again, with the view it shows then; a window outside it opens as before.
TEST_F(GatewayDevices, AWindowOfTheRunningTourIsLeftToTheTour)
{
    const int id = addRefused();
    ASSERT_GT(id, 0);
    m_gateway->createPlayWindow(9, 0, 0);
    m_gateway->createPlayWindow(70, 0, 0);
    ASSERT_EQ(m_gateway->startTour(64), 1);
    // Window 9 lies outside the tour that starts at window 64, window 70 inside it. Both wait for
    // the same device, so its one connection decides about both.
    CGlobalData* data = CGlobalData::instance();
    data->addClosedVideo({id, 2, 9, 0});
    data->addClosedVideo({id, 3, 70, 0});

    QueuedSpy shown(m_gateway, &CGlobalLogic::showVideoRsp);
    ASSERT_NO_FATAL_FAILURE(letIn(id));
    ASSERT_TRUE(shown.waitFor(1));
    EXPECT_EQ(shown.at(0).at(0).toInt(), 9);
    // Both entries were taken in the one pass that opened window 9.
    int window = 0;
    int stream = 0;
    // The entry of window 70 is taken although the window was not opened, so it cannot bring the
    // old view back once the tour has ended.
    EXPECT_FALSE(data->findClosedVideo(id, 2, &window, &stream));
    EXPECT_FALSE(data->findClosedVideo(id, 3, &window, &stream));
    int device = 0;
    int channel = 0;
    // Window 70 may show something else by now, so it counts as reopened only if it has exactly
    // the device and channel of the closed entry.
    const bool reopened =
        m_gateway->getWndChannelInfo(70, &device, &channel) > 0 && device == id && channel == 3;
    EXPECT_FALSE(reopened);
    EXPECT_EQ(m_gateway->stopTour(), 1);
}

TEST_F(GatewayDevices, ALocalFilePlayedToItsEndWritesOneStopRow)
{
    const int id = addOnline(0);
    const int64_t begin = QDateTime(QDate(2026, 3, 5), QTime(8, 0)).toSecsSinceEpoch();
    m_sim->records().addFiles(0, 0, begin, 1, 1);
    const OVK_RecordInfo record =
        localCopyOf(m_sim->records().files(0, 0).front(), id, QStringLiteral("local.h264"));

    QueuedSpy positions(m_gateway, &CGlobalLogic::playbackTimePos);
    QueuedSpy stopped(m_gateway, &CGlobalLogic::playbackStoped);
    ASSERT_EQ(m_gateway->createPlayWindow(256, 0, 1), 0);
    ASSERT_EQ(m_gateway->playbackByFile(256, {record}, QDateTime()), 1);
    // The file's end reports -1 and then stops the window, which the library reports too.
    ASSERT_TRUE(waitFor([&] {
        // The end position has to be found first; only then does a stop report count, so the wait
        // covers both reports the library makes at the end of a file.
        QCoreApplication::processEvents();
        bool ended = false;
        for (qsizetype i = 0; i < positions.size(); ++i)
            ended = ended || positions.at(i).at(1).value<long>() == -1;
        for (qsizetype i = 0; i < stopped.size(); ++i)
            if (ended && stopped.at(i).at(0).toBool())
                return true;
        return false;
    }));
    // The operator presses Stop on the ended window.
    m_gateway->stopPlayback(256);
    // Gives the library time to finish what the extra stop may have set off, so that a second row
    // would be there to be counted.
    waitForLibraryToCatchUp();
    ASSERT_EQ(rowsOf(0, 7).size(), 1);
    const QList<OVK_LogInfo> stops = rowsOf(0, 8);
    ASSERT_EQ(stops.size(), 1);
    EXPECT_EQ(stops[0].DeviceID, id);
    EXPECT_EQ(stops[0].ChannelID, 0);
    EXPECT_STREQ(stops[0].Info, "Local Playback");
    // Later reports of the closed window write nothing more.
    CGlobalLogic::onPlayProgress(256, -1, 0, m_gateway);
    // The progress callback was called directly with another end position, as a late report of the
    // library would do, and the single row must remain the only one.
    EXPECT_EQ(rowsOf(0, 8).size(), 1);
}

// Local files play in one window while a device's file plays in another: every start and stop
// report names the window it concerns, those made inside the gateway's calls as those the
// player's thread makes when a local file ends and the next one starts, and each window writes
// its own rows.
TEST_F(GatewayDevices, StartAndStopReportsNameTheirWindowWhileTwoWindowsPlay)
{
    const int id = addOnline(0);
    const int64_t begin = QDateTime(QDate(2026, 3, 5), QTime(8, 0)).toSecsSinceEpoch();
    // Channel 0 gets two short files and channel 1 one much longer file, so the second window is
    // still playing while the first goes through both of its files.
    m_sim->records().addFiles(0, 0, begin, 2, 1);
    m_sim->records().addFiles(0, 1, begin, 1, 60);
    QList<OVK_RecordInfo> local;
    // The list's size before the append gives each copy its own name: local0.h264, then
    // local1.h264.
    for (const DevSimRecordFile& file : m_sim->records().files(0, 0))
        local << localCopyOf(file, id, QString("local%1.h264").arg(local.size()));
    const OVK_RecordInfo held = deviceRecordOf(m_sim->records().files(0, 1).front(), id);

    QueuedSpy stopped(m_gateway, &CGlobalLogic::playbackStoped);
    // "<stopped> <window>" of the library's reports of the channel.
    const auto reports = [&](int channel) {
        // Filters by device and channel, because both windows report through the same signal. Each
        // entry is the stopped flag and the window, so "0 257, 1 257" is one start and one stop in
        // window 257.
        QStringList out;
        for (qsizetype i = 0; i < stopped.size(); ++i)
            if (stopped.at(i).at(1).value<long>() == id && stopped.at(i).at(2).toInt() == channel)
                out << QString("%1 %2")
                           .arg(stopped.at(i).at(0).toInt())
                           .arg(stopped.at(i).at(3).toInt());
        return out.join(", ").toStdString();
    };
    ASSERT_EQ(m_gateway->createPlayWindow(257, 0, 1), 0);
    ASSERT_EQ(m_gateway->createPlayWindow(258, 0, 1), 0);
    ASSERT_EQ(m_gateway->playbackByFile(257, local, QDateTime()), 1);
    ASSERT_EQ(m_gateway->playbackByFile(258, {held}, QDateTime()), 1);
    // Both local files play to their end meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports(0) == "0 257, 1 257, 0 257, 1 257"; }, 20000))
        << reports(0);
    // The device's file has not reached its end, so its stop report comes from this call and not
    // from the player.
    m_gateway->stopPlayback(258);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports(1) == "0 258, 1 258"; }, 20000)) << reports(1);
    waitForLibraryToCatchUp();
    // Asked again after the library has caught up: stopping window 258 must not have added a
    // report for the channel of window 257.
    EXPECT_EQ(reports(0), "0 257, 1 257, 0 257, 1 257");
    // "<row> <channel>" of the playback rows written.
    QStringList written;
    for (const OVK_LogInfo& row : rows())
        if (row.LogType == 0 && (row.SubLogType == 7 || row.SubLogType == 8))
            written << QString("%1 %2").arg(row.SubLogType).arg(row.ChannelID);
    // Rows of the two windows may be stored in any mixture, so they are sorted. Three files give
    // three start rows (7) and three stop rows (8): two of each on channel 0 and one of each on
    // channel 1.
    written.sort();
    EXPECT_EQ(written.join(", ").toStdString(), "7 0, 7 0, 7 1, 8 0, 8 0, 8 1");
}
