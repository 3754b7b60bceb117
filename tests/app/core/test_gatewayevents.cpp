// The gateway's event side driven through its library callback directly: what each message
// emits, the client-log rows it writes, and how library threads reach the GUI thread.
#include "capptiming.h"
#include "cplaybackreportwindow.h"
#include "gatewayfixture.h"
#include "waitfor.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QThread>
#include <cstring>
#include <string>
#include <thread>

namespace {

// QVariant has no constructor for a plain long, so a bare long would be ambiguous; fromValue keeps
// the type long, which is how the signals here carry device ids, playback times and packed
// handles.
QVariant L(long value)
{
    return QVariant::fromValue(value);
}

// One library message and the single signal it has to cause: type to a8 go in through deliver, and
// signal with args is what must come out.
struct Decoded
{
    // Printed when a check fails, since rows run in a loop and the failing line alone would not
    // tell which message broke.
    const char* what;
    int type;
    int subType;
    // The callback's arguments after type and subtype, in the library's order; their meaning
    // changes with the message, so the same slot is a window in one row and a state or result code
    // in another.
    intptr_t a3, a4, a5, a6, a7, a8;
    const char* signal;
    // The complete argument list in signal order, because it is compared as a whole list.
    QVariantList args;
};

} // namespace

class GatewayEvents : public GatewayFixture
{
protected:
    // A playback's start or stop report as the library makes it inside the gateway's call that
    // starts or stops the window.
    void reportInCall(int window, intptr_t device, intptr_t channel, intptr_t stopped,
                      intptr_t kind)
    {
        // Message 3/13 carries no window number. While this object lives, reports made on the same
        // thread are taken as belonging to its window; it ends with the function, so the next
        // report needs a call of its own.
        const CPlaybackReportWindow::Call call(window);
        // The stop flag travels in a5 and the kind of playback in a8; a6 and a7 are unused here.
        deliver(3, 13, device, channel, stopped, 0, 0, kind);
    }
};

TEST_F(GatewayEvents, EachMessageEmitsItsSignalWithItsArguments)
{
    // Some values are derived, not copied. A shown video joins channel and device as (channel <<
    // 24) | device: channel 3 of 17 gives 50331665, and an opened playback of channel 2 of 7 gives
    // 33554439. A stopped live video sends a5 0 yet must arrive as state 2. For recording, 3/3
    // passes a6 on as the flag, while 3/4 inverts it: a6 0 arrives as true, a6 1 as false.
    const Decoded table[] = {
        {"login success", 1, 3, 7, 0, 5, 0, 0, 0, "updateDeviceStatus", {L(7), 1}},
        {"login refused", 1, 3, 7, 0, -7, 0, 0, 0, "updateDeviceStatus", {L(7), -7}},
        {"offline", 1, 4, 7, 0, 0, 0, 0, 0, "updateDeviceStatus", {L(7), 0}},
        {"reboot result", 1, 7, 7, 0, -3, 0, 0, 0, "notifyRebootResult", {L(7), -3}},
        {"log paging", 1, 11, 7, 2, 1, 0, 0, 0, "emitLoginfoDeviceBtnState", {L(7), 2, 1}},
        {"live state", 2, 0, 7, 2, 1, 0, 0, 0, "updateRealPlayStatus", {L(7), 2, 1}},
        {"live stopped", 2, 1, 7, 2, 0, 0, 0, 0, "updateRealPlayStatus", {L(7), 2, 2}},
        {"lost by disconnect",
         2,
         3,
         7,
         2,
         9,
         0,
         0,
         1,
         "closeVideoByDeviceDisConnect",
         {L(7), 2, 9, 1}},
        {"video shown", 3, 0, 17, 3, 9, 0, 0, 0, "showVideoRsp", {9, L((3L << 24) | 17)}},
        {"video closed", 3, 1, 17, 3, 9, 0, 0, 0, "closeVideoRsp", {9}},
        {"recording on", 3, 3, 7, 2, 9, 1, 0, 0, "updateRecordStatus", {L(7), 2, 9, true}},
        {"recording off flag set",
         3,
         3,
         7,
         2,
         9,
         0,
         0,
         0,
         "updateRecordStatus",
         {L(7), 2, 9, false}},
        {"recording stopped", 3, 4, 7, 2, 9, 0, 0, 0, "updateRecordStatus", {L(7), 2, 9, true}},
        {"recording stopped flag set",
         3,
         4,
         7,
         2,
         9,
         1,
         0,
         0,
         "updateRecordStatus",
         {L(7), 2, 9, false}},
        {"resolution", 3, 7, 9, 352, 288, 0, 0, 0, "resolutionChanged", {9, 352, 288}},
        {"playback opened", 3, 8, 7, 2, 256, 0, 0, 0, "openPlaybackRsp", {256, L((2L << 24) | 7)}},
        {"playback closed", 3, 9, 7, 2, 256, 0, 0, 0, "closePlayBackRsp", {256}},
        {"playback failed", 3, 21, 7, 2, 257, -4, 0, 1, "playbackFailed", {257, L(7), 2, -4}},
        {"configuration saved", 4, 1, 7, 2, 5, 1, 0, 0, "deviceConfigSaved", {L(7), 2, 5, 1}},
    };
    for (const Decoded& row : table) {
        // New spies for each row, so the count below starts at zero and a signal of an earlier row
        // cannot satisfy this one.
        GatewaySignals spies(m_gateway);
        deliver(row.type, row.subType, row.a3, row.a4, row.a5, row.a6, row.a7, row.a8);
        QueuedMethodSpy& spy = spies.of(row.signal);
        // These two are ASSERTs because at(0) below needs an entry; the wait accepts the first
        // arrival and the size check then refuses a second one.
        ASSERT_TRUE(spy.waitFor(1)) << row.what;
        ASSERT_EQ(spy.size(), 1) << row.what;
        EXPECT_EQ(spy.at(0), row.args) << row.what;
    }
}

// A lookup that folded type and subtype into one number, say type * 100 + subtype, would confuse
// pairs: 1/200 and 2/100 both give 300, as 3/0 does, and 4/-99 gives 301, as 3/1 does.
// Out-of-range subtypes must therefore not reach another message's handling.
TEST_F(GatewayEvents, UnlistedMessagesAreIgnored)
{
    // Type and subtype pairs that would alias listed ones also stay unheard.
    const int unlisted[][2] = {{1, 2},   {1, 99},  {2, 2}, {3, 5},  {3, 22}, {4, 5},
                               {5, 0},   {7, 4},   {7, 3}, {9, 0},  {0, 0},  {1, 200},
                               {2, 100}, {4, -99}, {8, 7}, {8, 100}};
    GatewaySignals spies(m_gateway);
    for (const auto& message : unlisted)
        deliver(message[0], message[1], 7, 2, 1, 0, 0, 0);
    // Anything emitted or shown through the event queue has to run before zero can mean that
    // nothing happened.
    QCoreApplication::processEvents();
    EXPECT_EQ(spies.total(), 0);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(tips().isEmpty());
}

TEST_F(GatewayEvents, SpeedChangeEmitsFastThenSlow)
{
    // A lambda connected without a receiver object runs directly in the emitting thread. The list
    // is therefore filled when deliver returns and holds the order of emission, with no event loop
    // in between.
    QStringList order;
    QObject::connect(m_gateway, &CGlobalLogic::playbackFastedSpeed,
                     [&](int speed) { order << QString("fast %1").arg(speed); });
    QObject::connect(m_gateway, &CGlobalLogic::playbackSlowedSpeed,
                     [&](int speed) { order << QString("slow %1").arg(speed); });
    deliver(3, 14, 7, 2, 3);
    EXPECT_EQ(order, QStringList({"fast 3", "slow 3"}));
}

// Message 4/1 carries the configuration's code in a5. Code 38 causes outputModeConfigChanged first
// and deviceConfigSaved second; code 37 causes the save signal alone. A handler of the save may
// thus rely on the mode change having been announced.
TEST_F(GatewayEvents, OutputModeSaveIsAnnouncedBeforeTheSave)
{
    QStringList order;
    QObject::connect(
        m_gateway, &CGlobalLogic::outputModeConfigChanged,
        [&](long device, int channel) { order << QString("mode %1/%2").arg(device).arg(channel); });
    QObject::connect(m_gateway, &CGlobalLogic::deviceConfigSaved,
                     [&](long, int, int code, int) { order << QString("saved %1").arg(code); });
    deliver(4, 1, 7, 2, 38, 1);
    deliver(4, 1, 7, 2, 37, 1);
    EXPECT_EQ(order, QStringList({"mode 7/2", "saved 38", "saved 37"}));
}

TEST_F(GatewayEvents, TourWindowCountOnlyWhileATourRuns)
{
    QueuedSpy spy(m_gateway, &CGlobalLogic::tourChangeWindowMode);
    // No tour page is set yet, so this count of 4 must be dropped; the 9 sent later is the one
    // value the spy may hold.
    deliver(3, 15, 0, 0, 4);
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.size(), 0);
    QObject page;
    m_gateway->tourWidget = &page;
    deliver(3, 15, 0, 0, 9);
    // Cleared at once, before the wait: the gateway holds a bare pointer to a local object, and
    // the decision to emit has to be made while the message is handled, not when the signal
    // arrives.
    m_gateway->tourWidget = nullptr;
    ASSERT_TRUE(spy.waitFor(1));
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 9);
}

TEST_F(GatewayEvents, RecordsAreCopiedOutOfTheLibrarysMemory)
{
    OVK_LogInfo entry;
    entry.DeviceID = 7;
    entry.SubLogType = 3;
    std::strcpy(entry.Info, "disk replaced");
    QueuedSpy logs(m_gateway, &CGlobalLogic::deviceLogInfoSearch);
    deliver(1, 10, 7, 0, 0, reinterpret_cast<intptr_t>(&entry));
    // Overwrites the entry before the queued signal is looked at. Had the gateway passed the
    // pointer on or read it late, the id and text below would be made of 0x5a bytes.
    std::memset(static_cast<void*>(&entry), 0x5a, sizeof entry);
    ASSERT_TRUE(logs.waitFor(1));
    ASSERT_EQ(logs.size(), 1);
    const auto copy = logs.at(0).at(0).value<OVK_LogInfo>();
    EXPECT_EQ(copy.DeviceID, 7);
    EXPECT_STREQ(copy.Info, "disk replaced");

    OVK_RecordInfo record;
    record.channel = 2;
    record.startTime = 1000;
    std::strcpy(record.path, "2026-12-12/002/10.00.00-10.10.00[R].h264");
    QueuedSpy found(m_gateway, &CGlobalLogic::recordSearched);
    deliver(1, 12, 7, 2, 0, reinterpret_cast<intptr_t>(&record));
    // A null record with status -4 in a5: the search's failure must be reported like a result,
    // without reading through the pointer.
    deliver(1, 12, 7, 2, -4, 0);
    ASSERT_TRUE(found.waitFor(2));
    ASSERT_EQ(found.size(), 2);
    const auto first = found.at(0).at(2).value<OVK_RecordInfo>();
    // Compares the whole structure byte for byte, so a field that this test did not set is covered
    // too.
    EXPECT_EQ(std::memcmp(&first, &record, sizeof record), 0);
    EXPECT_EQ(found.at(0).at(3).toInt(), 0);
    // Without a record the status still arrives, with a zero record.
    const auto none = found.at(1).at(2).value<OVK_RecordInfo>();
    const OVK_RecordInfo zero;
    EXPECT_EQ(std::memcmp(&none, &zero, sizeof zero), 0);
    EXPECT_EQ(found.at(1).at(0).value<long>(), 7);
    EXPECT_EQ(found.at(1).at(1).value<long>(), 2);
    EXPECT_EQ(found.at(1).at(3).toInt(), -4);
}

// The opposite rule to the library's own records: these buffers belong to whoever asked, so the
// signal carries the same address and nothing is copied. The requester must keep the buffer alive
// until the signal has been handled, as the two local arrays are here.
TEST_F(GatewayEvents, BuffersOfTheRequesterPassUnchanged)
{
    char config[64] = "block";
    char names[2048] = {};
    QueuedSpy read(m_gateway, &CGlobalLogic::deviceConfigUpdated);
    QueuedSpy channelNames(m_gateway, &CGlobalLogic::updateChannelNames);
    deliver(4, 0, 7, 2, 21, reinterpret_cast<intptr_t>(config), 64, 1);
    deliver(4, 4, 7, 0, 32, reinterpret_cast<intptr_t>(names));
    ASSERT_TRUE(read.waitFor(1));
    ASSERT_TRUE(channelNames.waitFor(1));
    ASSERT_EQ(read.size(), 1);
    // With char pointers EXPECT_EQ compares addresses, not text, which is exactly the point: an
    // equal copy elsewhere would fail. The signal puts the pointer (a6) after the code (a5), then
    // the size 64 and the result 1.
    EXPECT_EQ(read.at(0).at(3).value<const char*>(), config);
    EXPECT_EQ(read.at(0).at(2).toInt(), 21);
    EXPECT_EQ(read.at(0).at(4).toInt(), 64);
    EXPECT_EQ(read.at(0).at(5).toInt(), 1);
    ASSERT_EQ(channelNames.size(), 1);
    // Here the order is turned round: the buffer from a6 comes before the count 32 from a5.
    EXPECT_EQ(channelNames.at(0).at(1).value<char*>(), names);
    EXPECT_EQ(channelNames.at(0).at(2).toInt(), 32);
}

TEST_F(GatewayEvents, TextsAreCopiedWithinTheirBounds)
{
    // Texts that fill their whole field carry no terminator.
    QByteArray longText(300, 'x');
    QByteArray shortText("00:01:05");
    // Bit-rate lists are 32 int32 rates whose bytes are mostly zeros: 512, 1024, then none.
    QByteArray rates(128, '\0');
    // In little-endian int32 values, byte 1 counts 256s, so 2 there makes the first rate 512; byte
    // 5 is the same place in the second rate, and 4 makes it 1024. Byte 0 is zero, so a copy that
    // stopped at the first zero would come out empty.
    rates[1] = 2;
    rates[5] = 4;
    QueuedSpy progress(m_gateway, &CGlobalLogic::updateDownloadFilesPos);
    QueuedSpy state(m_gateway, &CGlobalLogic::updateDownloadFileState);
    QueuedSpy rate(m_gateway, &CGlobalLogic::getQualifiedRate);
    QueuedSpy bitRate(m_gateway, &CGlobalLogic::deviceConfigGetEncodeBitRateValue);
    // Takes the array by const reference, so data() yields the existing buffer and not a detached
    // copy; the arrays must outlive the deliver calls.
    const auto at = [](const QByteArray& text) { return reinterpret_cast<intptr_t>(text.data()); };
    deliver(3, 10, 7, 2, 40, at(longText), at(shortText), 900);
    deliver(3, 11, 7, 2, -2, at(shortText));
    deliver(4, 2, 7, 2, 0, at(rates), 0, 4096);
    deliver(4, 3, 7, 2, 6, at(rates), 0, 3);
    for (QueuedSpy* spy : {&progress, &state, &rate, &bitRate})
        ASSERT_TRUE(spy->waitFor(1));
    ASSERT_EQ(progress.size(), 1);
    // The first text is cut to 255 of its 300 bytes, the short one arrives whole up to its
    // terminator.
    EXPECT_EQ(progress.at(0), QVariantList({L(7), 2, 40, QByteArray(255, 'x'), shortText, L(900)}));
    ASSERT_EQ(state.size(), 1);
    // The state code -2 comes in a5 ahead of the text but leaves as the last argument.
    EXPECT_EQ(state.at(0), QVariantList({L(7), 2, shortText, -2}));
    ASSERT_EQ(rate.size(), 1);
    // All 128 bytes must be there, trailing zeros included, because the length is fixed and not
    // found by a terminator.
    EXPECT_EQ(rate.at(0), QVariantList({L(7), 2, 4096, rates}));
    ASSERT_EQ(bitRate.size(), 1);
    EXPECT_EQ(bitRate.at(0), QVariantList({L(7), 2, 6, rates, 3}));
}

TEST_F(GatewayEvents, CapturesAndTextsFromTheLibrary)
{
    QueuedSpy window(m_gateway, &CGlobalLogic::capturePicture);
    QueuedSpy config(m_gateway, &CGlobalLogic::capturePictureByDeviceConfig);
    // The library's file names are in the local 8-bit encoding; the é shows that the gateway
    // decodes them with it, and not as plain ASCII.
    const QByteArray file = QString("/tmp/capture/cam é.jpg").toLocal8Bit();
    deliver(3, 2, 7, 2, 9, reinterpret_cast<intptr_t>(file.constData()));
    // The window number picks the signal: 9 goes to capturePicture, while -1 goes to
    // capturePictureByDeviceConfig. The third message has no file name and must emit neither, only
    // the failure tip.
    deliver(3, 2, 7, 2, -1, reinterpret_cast<intptr_t>(file.constData()));
    deliver(3, 2, 7, 2, 9, 0);
    const QString storeText = QStringLiteral("unable to open database file: données");
    const QByteArray local = storeText.toLocal8Bit();
    deliver(7, 0, 0, 0, 0, reinterpret_cast<intptr_t>(local.constData()));
    ASSERT_TRUE(window.waitFor(1));
    ASSERT_TRUE(config.waitFor(1));
    ASSERT_EQ(window.size(), 1);
    EXPECT_EQ(window.at(0), QVariantList({L(7), 2, 9, QString("/tmp/capture/cam é.jpg")}));
    ASSERT_EQ(config.size(), 1);
    EXPECT_EQ(config.at(0), QVariantList({L(7), 2, -1, QString("/tmp/capture/cam é.jpg")}));
    // Two tips are due, one from the capture without a file and one from message 7/0; their order
    // is the order of delivery.
    EXPECT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return tips().size() == 2;
    }));
    EXPECT_EQ(tips(), QStringList({"Capture Failed!", storeText}));
}

// Message 7/1 is a text for the tip box, read as Latin-1, from whatever thread sends it; the
// library's memory is gone once the callback returns. Without a text nothing shows.
TEST_F(GatewayEvents, TipTextsOfTheLibraryAreShownAsLatin1)
{
    std::thread library([this] {
        // In Latin-1 the byte 0xE9 is é and 0xBD is ½. Neither is valid UTF-8 where it stands, so
        // decoding the text as UTF-8 would give a different string.
        QByteArray text("Caf\xe9 \xbd open");
        // Null text with other arguments set: it goes first, so the single tip expected at the end
        // proves that it showed nothing.
        deliver(7, 1, 3, 4, 5, 0);
        deliver(7, 1, 0, 0, 0, reinterpret_cast<intptr_t>(text.constData()));
        text.fill('#');
    });
    // The GUI thread is blocked here and runs no events, so a callback that waited for the GUI
    // thread to show the tip would hang the test.
    library.join();
    EXPECT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return !tips().isEmpty();
    }));
    EXPECT_EQ(tips(), QStringList{QStringLiteral("Café ½ open")});
}

// Local recording stopped, with why and where, and its return: each state of 7/2 in its words, from
// the library's thread, whose text is gone once the callback returns. A state it does not know
// shows nothing.
TEST_F(GatewayEvents, RecordingStoppedAndResumedAreShownWithWhyAndWhere)
{
    const QString folder = QStringLiteral("/media/disque é/Records");
    const QString disks = QStringLiteral("/media/disque é/, /srv/rec");
    // Six states go in and five texts come out: 99 stands last and has no line in the expected
    // list. The two disk states carry a list of disks, the others the record folder.
    const struct
    {
        int state;
        QString place;
    } states[] = {
        {OVK_RECORD_FOLDER_UNWRITABLE, folder},
        {OVK_RECORD_GOES_ON, folder},
        {OVK_RECORD_FOLDER_GONE, folder},
        {OVK_RECORD_DISK_UNREADABLE, disks},
        {OVK_RECORD_NO_ROOM, disks},
        {99, folder},
    };
    std::thread library([&] {
        for (const auto& s : states) {
            QByteArray text = s.place.toLocal8Bit();
            deliver(7, 2, 0, 0, s.state, reinterpret_cast<intptr_t>(text.constData()));
            // Spoils the buffer while the tip may still be waiting for the GUI thread; a text that
            // was kept by pointer would show as hash signs.
            text.fill('#');
        }
    });
    library.join();
    const QStringList told{
        "Recording stopped: the record folder /media/disque é/Records cannot be written.",
        "Recording resumes: the record folder /media/disque é/Records takes files.",
        "Recording stopped: the record folder /media/disque é/Records was taken away.",
        "Recording stopped: the record disk /media/disque é/, /srv/rec cannot be read.",
        "Recording stopped: no record disk has room (/media/disque é/, /srv/rec).",
    };
    EXPECT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return tips().size() >= told.size();
    }));
    // The wait above ends as soon as five tips exist. This further round gives a wrong sixth one,
    // for state 99, the chance to appear before the exact comparison.
    QCoreApplication::processEvents();
    EXPECT_EQ(tips(), told);
}

TEST_F(GatewayEvents, StoreFilesThatDoNotOpenAreShownToTheOperator)
{
    // The user's folder cannot take a file: a regular file stands where the folder must be (a
    // folder without write permission does not stop a run as root).
    ASSERT_TRUE(QDir().mkpath(m_home.filePath("data/users")));
    QFile blocker(m_home.filePath("data/users/admin"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString driverText;
    {
        // Opens the same path directly to learn the driver's own wording, so the test does not
        // depend on a fixed error text that differs between driver builds.
        QSqlDatabase probe = QSqlDatabase::addDatabase("QSQLITE", "probe");
        probe.setDatabaseName(m_home.filePath("data/users/admin/devices.db"));
        ASSERT_FALSE(probe.open());
        driverText = probe.lastError().text();
    }
    // A connection may be removed only when no QSqlDatabase object still refers to it, hence the
    // block around probe.
    QSqlDatabase::removeDatabase("probe");
    ASSERT_FALSE(driverText.isEmpty());
    const int fadeMs = CAppTiming::instance().tipFadeMs;
    // Ten minutes, so that the tip box cannot fade out before the visibility check. The checks
    // from here on are EXPECTs, which do not leave the function, so the old value is put back at
    // the end.
    CAppTiming::instance().tipFadeMs = 600000;

    loginAdmin();
    FancyMessageBox* box = FancyMessageBox::instance();
    // devices.db and the library's other stores: the driver's text in the tip box.
    EXPECT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return tips().contains(driverText);
    })) << tips().join('|').toStdString();
    EXPECT_EQ(box->text(), driverText);
    EXPECT_TRUE(box->isVisible());
    // logs.db: the log store's own box.
    const auto logBoxes = [] {
        QList<QMessageBox*> boxes;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<QMessageBox*>(widget))
                if (shown->isVisible() && shown->windowTitle() == "Cannot open database")
                    boxes.append(shown);
        return boxes;
    };
    EXPECT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return !logBoxes().isEmpty();
    }));
    // Closes the boxes so that none stays open for the tests that follow.
    for (QMessageBox* shown : logBoxes())
        shown->close();
    // The long fade has to be stopped as well as the box hidden, or its animation would go on into
    // later tests.
    box->fade()->stop();
    box->hide();
    CAppTiming::instance().tipFadeMs = fadeMs;
}

TEST_F(GatewayEvents, LibraryThreadsReachTheGuiThreadWithCopies)
{
    QThread* gui = QThread::currentThread();
    // Created on the GUI thread and given to connect as the context: signals emitted on another
    // thread are then queued and the lambdas run here. That is also why the lists below need no
    // lock.
    QObject receiver;
    QList<QThread*> threads;
    QList<long> connected;
    QList<QByteArray> texts;
    QObject::connect(m_gateway, &CGlobalLogic::deviceConnected, &receiver, [&](long device) {
        threads << QThread::currentThread();
        connected << device;
    });
    QObject::connect(m_gateway, &CGlobalLogic::updateDownloadFilesPos, &receiver,
                     [&](long, int, int, QByteArray first, QByteArray second, long) {
                         threads << QThread::currentThread();
                         texts << first << second;
                     });
    // Plays the library: a successful login of device 4242 and a download report, both sent from a
    // thread that has no event loop.
    std::thread library([this] {
        std::string first = "download 1 of 3";
        std::string second = "cam 2";
        deliver(1, 3, 4242, 0, 5);
        deliver(3, 10, 4242, 1, 30, reinterpret_cast<intptr_t>(first.data()),
                reinterpret_cast<intptr_t>(second.data()), 10);
        // The library's memory is gone once the callback has returned.
        first.assign(first.size(), '#');
        second.assign(second.size(), '#');
    });
    library.join();
    // Both lambdas add their thread, so a size of two means that both signals have been handled;
    // the texts were already overwritten by then.
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return threads.size() == 2;
    }));
    EXPECT_EQ(threads, QList<QThread*>({gui, gui}));
    EXPECT_EQ(connected, QList<long>({4242}));
    EXPECT_EQ(texts, QList<QByteArray>({"download 1 of 3", "cam 2"}));
}

TEST_F(GatewayEvents, OperationRowsOfEvents)
{
    struct RowCase
    {
        int type, subType;
        intptr_t a5;
        int expectedSubType;
    };
    // Message 3/17 is told apart by a5: 1 gives row subtype 10, 0 gives 11, and another value such
    // as 5 gives 0. The other messages have one fixed subtype each.
    const RowCase table[] = {{1, 13, 0, 5},  {1, 14, 0, 6}, {3, 16, 0, 14}, {3, 17, 1, 10},
                             {3, 17, 0, 11}, {3, 17, 5, 0}, {3, 18, 0, 15}};
    // A row keeps whole seconds only. Written at 12:00:00.700 it reads back as 12:00:00, earlier
    // than the moment before it; the second taken off here absorbs that.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    for (const RowCase& c : table)
        deliver(c.type, c.subType, 7, 2, c.a5);
    // Read without running the event loop: the rows must have been written by the time deliver
    // returns, and in the order of the messages.
    const QList<OVK_LogInfo> written = rows();
    ASSERT_EQ(written.size(), qsizetype(std::size(table)));
    for (size_t i = 0; i < std::size(table); ++i) {
        const OVK_LogInfo& row = written[qsizetype(i)];
        EXPECT_EQ(row.LogType, 0) << i;
        EXPECT_EQ(row.SubLogType, table[i].expectedSubType) << i;
        EXPECT_EQ(row.DeviceID, 7) << i;
        EXPECT_EQ(row.ChannelID, 2) << i;
        EXPECT_STREQ(row.Info, "") << i;
        const QDateTime at(QDate(row.year, row.month, row.day),
                           QTime(row.hour, row.minute, row.second));
        EXPECT_GE(at, before) << i;
        EXPECT_LE(at, QDateTime::currentDateTime()) << i;
    }
}

// Sound the library could not open writes no "Open Sound": the live pages hear why instead.
TEST_F(GatewayEvents, LiveSoundThatDidNotOpenIsToldNotLogged)
{
    QueuedSpy failed(m_gateway, &CGlobalLogic::liveSoundFailed);
    // The two messages differ in channel and in a8: channel 2 brings an error and must give the
    // signal without a row, channel 3 brings 0 and must give the row without a signal.
    deliver(3, 17, 7, 2, 1, 0, 0, OVK_ERR_SOUND_DEVICE);
    deliver(3, 17, 7, 3, 1, 0, 0, 0);
    ASSERT_TRUE(failed.waitFor(1));
    EXPECT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.first().at(0).toLongLong(), 7);
    EXPECT_EQ(failed.first().at(1).toInt(), 2);
    EXPECT_EQ(failed.first().at(2).toInt(), OVK_ERR_SOUND_DEVICE);
    const QList<OVK_LogInfo> written = rows();
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0].SubLogType, 10);
    EXPECT_EQ(written[0].ChannelID, 3);
}

TEST_F(GatewayEvents, RemovedViewRowNamesTheView)
{
    OVK_ViewProjectInfo project;
    // Fills the name to its last byte and leaves no terminator, so the gateway has to bound its
    // reading by the field's size.
    std::memset(project.Name, 'v', sizeof project.Name);
    deliver(3, 20, 0, 0, 0, reinterpret_cast<intptr_t>(&project));
    const QList<OVK_LogInfo> removed = rowsOf(0, 17);
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0].DeviceID, -1);
    // "View Name : " takes 12 bytes, which leaves room for 51 of the 64 letters.
    EXPECT_EQ(removed[0].ChannelID, -1);
    // The name fills its field; the row's text is cut to 63 bytes.
    EXPECT_EQ(QByteArray(removed[0].Info), ("View Name : " + QByteArray(64, 'v')).left(63));
}

TEST_F(GatewayEvents, PlaybackRowsAndTheStopRowOfThePositionCallback)
{
    // What one start or stop report must write. An info of nullptr, with subtype -1, means that no
    // row is expected.
    struct PlaybackCase
    {
        const char* what;
        intptr_t device, a5, a8;
        int subType;
        const char* info;
    };
    // A window of its own for each: a stop closes only what started in its window.
    const PlaybackCase table[] = {
        {"local start", 7, 0, 0, 7, "Local Playback"},
        {"device start", 7, 0, 1, 7, "Device Playback"},
        {"other kind", 7, 0, 4, 7, "Unknow"},
        {"no device", 0, 0, 1, -1, nullptr},
        {"negative device", -3, 1, 1, -1, nullptr},
        {"a stop of nothing", 7, 1, 1, -1, nullptr},
    };
    // Raised before use, so the first case gets window 257 and no case shares a window with
    // another.
    int window = 256;
    for (const PlaybackCase& c : table) {
        ++window;
        // The fixture's rows pile up over the loop; those from this mark on are the ones this case
        // wrote.
        const qsizetype mark = rows().size();
        QueuedSpy stopped(m_gateway, &CGlobalLogic::playbackStoped);
        QueuedSpy paused(m_gateway, &CGlobalLogic::emitChangedPausedStyle);
        reportInCall(window, c.device, 3, c.a5, c.a8);
        ASSERT_TRUE(stopped.waitFor(1)) << c.what;
        ASSERT_TRUE(paused.waitFor(1)) << c.what;
        ASSERT_EQ(stopped.size(), 1) << c.what;
        // The signal comes for starts too, with false as its first argument. It is also emitted
        // where no row is due, such as for device 0 or -3, and its window is the one named by the
        // surrounding call.
        EXPECT_EQ(stopped.at(0), QVariantList({c.a5 != 0, L(long(c.device)), 3, window})) << c.what;
        ASSERT_EQ(paused.size(), 1) << c.what;
        // A playback that starts plays; one that stops shows the paused picture.
        EXPECT_EQ(paused.at(0).at(0).toBool(), c.a5 != 0) << c.what;
        const QList<OVK_LogInfo> written = rows().mid(mark);
        if (!c.info) {
            EXPECT_TRUE(written.isEmpty()) << c.what;
            continue;
        }
        ASSERT_EQ(written.size(), 1) << c.what;
        EXPECT_EQ(written[0].SubLogType, c.subType) << c.what;
        EXPECT_EQ(written[0].DeviceID, 7) << c.what;
        EXPECT_EQ(written[0].ChannelID, 3) << c.what;
        EXPECT_STREQ(written[0].Info, c.info) << c.what;
    }
}

TEST_F(GatewayEvents, TheStartOfAWindowsPlaybackDecidesItsStopRow)
{
    // The position callback gives a window but neither device nor kind, so the stop row has to be
    // built from what the window's start report left behind.
    struct StateCase
    {
        const char* what;
        intptr_t startKind; // a8 of the start event: 0 local file, 1 device
        bool localUpdate;   // a local playback's pause report follows
        const char* stopInfo;
    };
    const StateCase table[] = {
        {"device playback", 1, false, "Device Playback"},
        {"local playback", 0, false, "Local Playback"},
        // A pause report names no window: it is another window's local playback.
        {"device, then a local update", 1, true, "Device Playback"},
    };
    for (const StateCase& c : table) {
        reportInCall(256, 9, 1, 0, c.startKind);
        if (c.localUpdate)
            deliver(3, 12, 9, 1, 0, 0, 0, 0);
        QueuedSpy position(m_gateway, &CGlobalLogic::playbackTimePos);
        const qsizetype mark = rows().size();
        // The time comes as 64 bits and leaves as its low 32: 4294967296 + 61 arrives as 61.
        CGlobalLogic::onPlayProgress(256, 500, (int64_t(1) << 32) + 61, m_gateway);
        CGlobalLogic::onPlayProgress(256, -1, 62, m_gateway);
        // A second -1 for the same window: the position signal is emitted again, but the playback
        // is already closed, so there is still a single stop row.
        CGlobalLogic::onPlayProgress(256, -1, 62, m_gateway);
        ASSERT_TRUE(position.waitFor(3)) << c.what;
        ASSERT_EQ(position.size(), 3) << c.what;
        EXPECT_EQ(position.at(0), QVariantList({L(256), L(500), L(61)})) << c.what;
        EXPECT_EQ(position.at(1), QVariantList({L(256), L(-1), L(62)})) << c.what;
        const QList<OVK_LogInfo> written = rows().mid(mark);
        ASSERT_EQ(written.size(), 1) << c.what;
        EXPECT_EQ(written[0].SubLogType, 8) << c.what;
        EXPECT_EQ(written[0].DeviceID, 9) << c.what;
        EXPECT_EQ(written[0].ChannelID, 1) << c.what;
        EXPECT_STREQ(written[0].Info, c.stopInfo) << c.what;
    }
}

TEST_F(GatewayEvents, EachPlaybackWritesOneStopRowWhicheverReportComesFirst)
{
    // Reports of playbacks in the order they arrive: S start and E stop event (3/13 inside the
    // gateway's call for the window, the letter's digit its a8: 1 device, 0 local files), F the
    // failure of the window's playback (3/21, its a8 likewise), P the position callback at -1;
    // after the colon the window, counted from the case's first (0 when none is given). Window
    // w plays channel w.
    struct StopCase
    {
        const char* what;
        const char* reports;
        QStringList stopRows; // "<channel> <info>"
    };
    // For example, "S1 P P E1" opens the window, the first P writes the stop row and closes it,
    // and the second P and E1 find nothing open. In "S1 F1 P" the failure takes that part, so the
    // P after it adds nothing.
    const StopCase table[] = {
        {"device playback stopped by the operator", "S1 E1 P", {"0 Device Playback"}},
        {"device playback played to its end, then stopped", "S1 P P E1", {"0 Device Playback"}},
        {"local file played to its end", "S0 P E0 P", {"0 Local Playback"}},
        {"local file stopped by the operator", "S0 E0 P", {"0 Local Playback"}},
        {"a stop of nothing", "E1 P", {}},
        {"two playbacks", "S1 E1 S0 P E0", {"0 Device Playback", "0 Local Playback"}},
        {"four windows started and stopped together",
         "S0:0 S0:1 S0:2 S0:3 E0:0 E0:1 E0:2 E0:3",
         {"0 Local Playback", "1 Local Playback", "2 Local Playback", "3 Local Playback"}},
        {"four device windows, ends and stops interleaved",
         "S1:0 S1:1 S1:2 S1:3 P:2 E1:1 P:1 E1:0 E1:3 P:3 P:0",
         {"2 Device Playback", "1 Device Playback", "0 Device Playback", "3 Device Playback"}},
        {"one window's end leaves the others playing",
         "S0:0 S0:1 P:1 E0:1 P:1",
         {"1 Local Playback"}},
        {"device playback that never opened", "S1 F1 P", {"0 Device Playback"}},
        {"a failure of nothing", "F0", {}},
        {"a failure of one window of two",
         "S1:0 S1:1 F1:1 E1:0",
         {"1 Device Playback", "0 Device Playback"}},
    };
    int first = 256;
    for (const StopCase& c : table) {
        // Windows of their own: a case starts with nothing open.
        first += 8;
        const qsizetype mark = rows().size();
        for (const QString& report : QString(c.reports).split(' ')) {
            // "E1:2" splits into "E1" and "2": a stop of a device playback in window first + 2,
            // channel 2. Without a colon the offset is 0.
            const QStringList parts = report.split(':');
            const int offset = parts.size() > 1 ? parts[1].toInt() : 0;
            if (parts[0] == "P")
                CGlobalLogic::onPlayProgress(first + offset, -1, 0, m_gateway);
            else if (parts[0][0] == 'F')
                deliver(3, 21, 9, offset, first + offset, OVK_ERR_TIMEOUT, 0,
                        parts[0].mid(1).toInt());
            else
                reportInCall(first + offset, 9, offset, parts[0][0] == 'E' ? 1 : 0,
                             parts[0].mid(1).toInt());
        }
        QStringList stopRows;
        for (const OVK_LogInfo& row : rows().mid(mark))
            if (row.LogType == 0 && row.SubLogType == 8)
                stopRows.append(QString("%1 %2").arg(row.ChannelID).arg(row.Info));
        // Joined strings check number, order and text of the rows at once and print readably when
        // they differ.
        EXPECT_EQ(stopRows.join(", ").toStdString(), c.stopRows.join(", ").toStdString()) << c.what;
    }
}

// A local file's end, and the stop and next start the library makes of its window, are reported
// on the player's thread: those reports are the ended window's, whatever window the gateway's own
// call starts meanwhile on its thread. A report outside both names no window.
TEST_F(GatewayEvents, ReportsAfterAFileEndAreTheEndedWindowsOnTheirThread)
{
    QueuedSpy stopped(m_gateway, &CGlobalLogic::playbackStoped);
    const qsizetype mark = rows().size();
    // Window 300 starts a local playback on channel 4; this is the one that ends on the player's
    // thread below.
    reportInCall(300, 9, 4, 0, 0);
    {
        // Kept alive while the player's thread reports, to show that a call names its window for
        // its own thread only.
        const CPlaybackReportWindow::Call call(301);
        std::thread player([&] {
            // The end report comes first on this thread: it ties the thread's following stop and
            // start, which name no window, to window 300.
            CGlobalLogic::onPlayProgress(300, -1, 0, m_gateway);
            deliver(3, 13, 9, 4, 1, 0, 0, 0);
            deliver(3, 13, 9, 4, 0, 0, 0, 0);
        });
        // Joined before the next message, so the five reports have one fixed order.
        player.join();
        // Back on the thread that holds the call, so this start belongs to 301 although window 300
        // has just reported.
        deliver(3, 13, 9, 5, 0, 0, 0, 1);
    }
    // A new thread with neither a call nor a file end behind it: the report must arrive with
    // window -1 and write no row.
    std::thread([&] { deliver(3, 13, 9, 6, 1, 0, 0, 1); }).join();
    ASSERT_TRUE(stopped.waitFor(5));
    // "<stopped> <channel> <window>" of each report.
    QStringList reports;
    for (qsizetype i = 0; i < stopped.size(); ++i)
        reports << QString("%1 %2 %3")
                       .arg(stopped.at(i).at(0).toInt())
                       .arg(stopped.at(i).at(2).toInt())
                       .arg(stopped.at(i).at(3).toInt());
    EXPECT_EQ(reports.join(", ").toStdString(), "0 4 300, 1 4 300, 0 4 300, 0 5 301, 1 6 -1");
    // The ended file writes its stop row, the next file its start row.
    QStringList written;
    for (const OVK_LogInfo& row : rows().mid(mark))
        written << QString("%1 %2 %3").arg(row.SubLogType).arg(row.ChannelID).arg(row.Info);
    // Subtype 7 is a start and 8 a stop. The one stop row comes from the end at position -1; the
    // stop event after it finds the playback closed, and the restart then writes a start row
    // again.
    EXPECT_EQ(written.join(", ").toStdString(),
              "7 4 Local Playback, 8 4 Local Playback, 7 4 Local Playback, 7 5 Device Playback");
}

TEST_F(GatewayEvents, AlarmRecordCarriesTheEventsTimeAndState)
{
    // The alarm's own setting is switched on and its sound off, so the test does not hang on what
    // the settings held before.
    CAppSettings::setVideoLoss(true);
    CAppSettings::setSoundVL(false);
    QueuedSpy alarms(m_gateway, &CGlobalLogic::alarmInfo);
    // The time is in a5 and the state in a6: time 0 is the epoch, and state 1 must come back as
    // Status.
    deliver(8, OVK_ALARM_VIDEO_LOSS, 7, 2, 0, 1);
    ASSERT_TRUE(alarms.waitFor(1));
    ASSERT_EQ(alarms.size(), 1);
    const auto alarm = alarms.at(0).at(0).value<OVK_LogInfo>();
    // Gives the epoch in local time, so the expected date and hour follow the machine's time zone,
    // as the record's do.
    const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0);
    EXPECT_EQ(alarm.LogType, 1);
    EXPECT_EQ(alarm.SubLogType, OVK_ALARM_VIDEO_LOSS);
    EXPECT_EQ(alarm.year, epoch.date().year());
    EXPECT_EQ(alarm.month, epoch.date().month());
    EXPECT_EQ(alarm.day, epoch.date().day());
    EXPECT_EQ(alarm.hour, epoch.time().hour());
    EXPECT_EQ(alarm.minute, epoch.time().minute());
    EXPECT_EQ(alarm.second, 0);
    EXPECT_EQ(alarm.DeviceID, 7);
    EXPECT_EQ(alarm.ChannelID, 2);
    // The record comes from an event and not from the store, so it has no row number yet.
    EXPECT_EQ(alarm.rowId, -1);
    EXPECT_EQ(alarm.Status, 1);
}

TEST_F(GatewayEvents, RebootResultTips)
{
    // The slot is called directly, so the tips are there on return. Only 1 is success; other
    // results put "Reboot error," before the text of errorText, where 0 counts as an unknown
    // error.
    m_gateway->onNotifyRebootResult(7, 1);
    m_gateway->onNotifyRebootResult(7, -4);
    m_gateway->onNotifyRebootResult(7, 0);
    EXPECT_EQ(tips(), QStringList({"Reboot device success", "Reboot error,Timeout",
                                   "Reboot error,Unknow Error"}));
}

TEST_F(GatewayEvents, StartAndStopOfLiveVideoWriteRows)
{
    QSignalSpy started(m_gateway, &CGlobalLogic::realPlayStarted);
    QSignalSpy stopped(m_gateway, &CGlobalLogic::realPlayStoped);
    // 0 and 1 are starts, with the value naming the stream, and 2 is a stop; -1 and 3 must give
    // neither signal nor row, which leaves two starts, one stop and three rows.
    for (int status : {0, 1, 2, -1, 3})
        m_gateway->onUpdateRealPlayStatus(7, 2, status);
    ASSERT_EQ(started.count(), 2);
    EXPECT_EQ(started.at(0), QVariantList({L(7), 2, 0}));
    EXPECT_EQ(started.at(1), QVariantList({L(7), 2, 1}));
    ASSERT_EQ(stopped.count(), 1);
    EXPECT_EQ(stopped.at(0), QVariantList({L(7), 2}));
    const QList<OVK_LogInfo> written = rows();
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(written[0].SubLogType, 3);
    EXPECT_STREQ(written[0].Info, "Stream Type:Main Stream");
    EXPECT_EQ(written[1].SubLogType, 3);
    EXPECT_STREQ(written[1].Info, "Stream Type:Sub Stream");
    EXPECT_EQ(written[2].SubLogType, 4);
    EXPECT_STREQ(written[2].Info, "");
    for (const OVK_LogInfo& row : written) {
        EXPECT_EQ(row.DeviceID, 7);
        EXPECT_EQ(row.ChannelID, 2);
    }
}

TEST_F(GatewayEvents, AFailedOpenMarksNoChannelPlayingAndLogsNoStart)
{
    QSignalSpy started(m_gateway, &CGlobalLogic::realPlayStarted);
    GatewaySignals spies(m_gateway);
    // The result is in a8: -1 fails for both streams of channel 2, whereas the message for channel
    // 3 brings 0.
    deliver(2, 0, 7, 2, 0, 0, 0, -1);
    deliver(2, 0, 7, 2, 1, 0, 0, -1);
    // An open that worked, after them in the same order: once it is heard, they were too.
    deliver(2, 0, 7, 3, 1, 0, 0, 0);
    QueuedMethodSpy& status = spies.of("updateRealPlayStatus");
    ASSERT_TRUE(status.waitFor(1));
    ASSERT_EQ(status.size(), 1);
    EXPECT_EQ(status.at(0), QVariantList({L(7), 3, 1}));
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.at(0), QVariantList({L(7), 3, 1}));
    // The failed opens must not leave a stream noted for channel 2, not even the sub stream 1 that
    // the second one asked for.
    EXPECT_EQ(m_gateway->liveStream(7, 2), 0);
    const QList<OVK_LogInfo> written = rows();
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0].ChannelID, 3);
}

TEST_F(GatewayEvents, LoginRowAndTheDaysOfLogKept)
{
    struct DaysCase
    {
        QVariant setting;
        int kept;
    };
    // Thirty days is the least that is kept: 7 and 29 are raised to 30, 45 stays, and a missing
    // setting, the invalid QVariant, gives 30 as well.
    const DaysCase table[] = {{7, 30}, {45, 45}, {30, 30}, {29, 30}, {QVariant(), 30}};
    const QString folder = m_home.filePath("data/users/admin");
    // -1 is a value the login never sets, so a change from it shows that the login's handling has
    // got as far as the days.
    CSqlLogManager::instance()->setSavingDays(-1);
    loginAdmin();
    // The login's handling reads the user's settings on the library's thread; it has ended once
    // the days are kept, before this case writes those settings.
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return !rowsOf(0, 1).isEmpty() && CSqlLogManager::instance()->savingDays() != -1;
    }));
    for (const DaysCase& c : table) {
        QDir().mkpath(folder);
        {
            // The block matters: QSettings writes its changes to the file at the latest when it is
            // destroyed, and the gateway reads that file in the message below.
            QSettings settings(folder + "/config.ini", QSettings::IniFormat);
            if (c.setting.isValid())
                settings.setValue("System/LogSavingdays", c.setting);
            else
                settings.remove("System/LogSavingdays");
        }
        // Set back for each case, since several expect 30 in a row and a value left over from the
        // last one would hide that nothing was read.
        CSqlLogManager::instance()->setSavingDays(-1);
        const qsizetype mark = rowsOf(0, 1).size();
        // Message 3/19 has to do both things before it returns, take the days from the settings
        // and write the login row; the checks follow without a wait.
        deliver(3, 19);
        EXPECT_EQ(CSqlLogManager::instance()->savingDays(), c.kept)
            << c.setting.toString().toStdString();
        const QList<OVK_LogInfo> logins = rowsOf(0, 1);
        ASSERT_EQ(logins.size(), mark + 1);
        EXPECT_EQ(logins.last().DeviceID, -1);
        EXPECT_EQ(logins.last().ChannelID, -1);
        EXPECT_STREQ(logins.last().Info, "");
    }
}

// Needs no fixture, because errorText is static and depends on the code alone.
TEST(GatewayErrorText, TextsOfResultCodes)
{
    // Codes without a text of their own, here 0, 2, -13 and -37, fall back to "Unknow Error". A
    // negative code is not a failure in every case: -100 reads as a success that takes effect
    // after a reboot.
    const std::pair<int, const char*> table[] = {
        {1, "Success"},
        {0, "Unknow Error"},
        {-1, "Invalid Param"},
        {-2, "Device Not Exist"},
        {-3, "Offline"},
        {-4, "Timeout"},
        {-5, "Connect Server Error!"},
        {-6, "Group Not Exist"},
        {-7, "Invalid Password"},
        {-8, "User Not Exist"},
        {-12, "Device Name Is Exist"},
        {-25, "Function is not supported"},
        {-27, "User is Locked"},
        {-28, "In BlackList"},
        {-100, "Success,Take effect affter reboot device"},
        {OVK_ERR_FILE_UNPLAYABLE, "The record file cannot be played"},
        {-13, "Unknow Error"},
        {2, "Unknow Error"},
        {-37, "Unknow Error"},
    };
    for (const auto& [code, text] : table)
        EXPECT_EQ(CGlobalLogic::errorText(code), QString(text)) << code;
}
