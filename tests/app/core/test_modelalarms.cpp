// The alarm list: rows and their texts and colours, the unprocessed counter and its signal,
// and alarms raised by an emulated device reaching the list through the gateway.
#include "modelfixture.h"

#include <QSignalSpy>

namespace {

using CM = CModelManager;

// The fixed date and time let RowTexts compare the time column with a literal, 2026-03-04
// 05:06:07. A channel of -1 means that the alarm names no channel, and its row then has an empty
// channel text.
OVK_LogInfo alarmRecord(int kind, int status, int device = 0, int channel = -1)
{
    OVK_LogInfo a;
    a.LogType = 1;
    a.SubLogType = kind;
    a.year = 2026;
    a.month = 3;
    a.day = 4;
    a.hour = 5;
    a.minute = 6;
    a.second = 7;
    a.DeviceID = device;
    a.ChannelID = channel;
    a.Status = status;
    return a;
}

// Mirrors the arguments of one updateUnprocessedAlarmNum signal, total first, in the form
// QSignalSpy stores them, so that an expectation compares directly with a spy entry.
QVariantList counts(int total, int unprocessed)
{
    return {total, unprocessed};
}

class ModelAlarms : public ModelFixture
{
protected:
    QStandardItemModel* list() const { return model(CM::AlarmList); }
    QStandardItem* status(int row) const { return list()->item(row, 1); }

    // Text, role, text colour and background must all agree, so a row changed only in part fails
    // both this check and isProcessed.
    bool isUnprocessed(int row) const
    {
        const QStandardItem* s = status(row);
        return s->text() == "Unprocess" && !s->data(CM::ProcessedRole).toBool() &&
               s->foreground() == QBrush(QColor(255, 255, 255)) &&
               s->background() == QBrush(QColor(255, 0, 0));
    }
    bool isProcessed(int row) const
    {
        const QStandardItem* s = status(row);
        return s->text() == "Processed" && s->data(CM::ProcessedRole).toBool() &&
               s->foreground() == QBrush(QColor(0, 0, 0)) &&
               s->background() == QBrush(QColor(219, 221, 225));
    }
};

TEST_F(ModelAlarms, TheCounterFollowsProcessingAndClearing)
{
    QSignalSpy announced(m_manager, &CM::updateUnprocessedAlarmNum);
    QList<int> rowsAtSignal;
    // With no context object the lambda runs inside the emission and sees the list as it is at
    // that moment. A count taken after onAlarmInfo returned would be one higher.
    QObject::connect(m_manager, &CM::updateUnprocessedAlarmNum,
                     [&] { rowsAtSignal << list()->rowCount(); });
    for (int i = 0; i < 3; ++i)
        m_manager->onAlarmInfo(alarmRecord(OVK_ALARM_MOTION, 0));
    // Announced before the row exists.
    EXPECT_EQ(rowsAtSignal, QList<int>({0, 1, 2}));
    m_manager->onProcessSatusChanged(1, true);
    EXPECT_TRUE(isUnprocessed(0));
    EXPECT_TRUE(isProcessed(1));
    // Row -1 addresses all rows. The second call finds nothing left to change and still has to
    // announce, hence counts(3, 0) twice below.
    m_manager->onProcessSatusChanged(-1, true);
    m_manager->onProcessSatusChanged(-1, true);
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(isProcessed(row)) << row;
    // A double click on a processed row makes it unprocessed again.
    m_manager->onProcessSatusChanged(2, false);
    EXPECT_TRUE(isUnprocessed(2));
    // A row that does not exist changes nothing but still announces.
    m_manager->onProcessSatusChanged(7, true);
    m_manager->onClearList();
    EXPECT_EQ(list()->rowCount(), 0);
    // Clearing removes the rows but keeps the six columns, and the numbering in column 0 starts
    // again at 1.
    EXPECT_EQ(list()->columnCount(), 6);
    m_manager->onAlarmInfo(alarmRecord(OVK_ALARM_MOTION, 0));
    EXPECT_EQ(list()->item(0, 0)->text(), "1");

    // In call order: three alarms give (1, 1) to (3, 3), processing row 1 gives (3, 2), the two
    // calls for all rows (3, 0) each, reopening row 2 (3, 1), the absent row 7 the same again,
    // clearing (0, 0) and the last alarm (1, 1).
    const QList<QVariantList> expected = {counts(1, 1), counts(2, 2), counts(3, 3), counts(3, 2),
                                          counts(3, 0), counts(3, 0), counts(3, 1), counts(3, 1),
                                          counts(0, 0), counts(1, 1)};
    ASSERT_EQ(announced.count(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(announced.at(i), expected[i]) << i;
}

TEST_F(ModelAlarms, RowTexts)
{
    struct RowCase
    {
        int kind;
        int status;
        int device;
        int channel;
        const char* type;
        const char* channelText;
    };
    // What the status means depends on the kind: for an external input 1 is the start and 0 the
    // stop, for motion it is the other way round. Channels count from zero in the record and from
    // one in the row, so 3 becomes "4". Texts are compared exactly, spaces included.
    const RowCase table[] = {
        {OVK_ALARM_EXTERNAL_INPUT, 1, 0, 0, "Exteranl Happen", "1"},
        {OVK_ALARM_EXTERNAL_INPUT, 0, 0, 3, "Exteranl Stop", "4"},
        {OVK_ALARM_MOTION, 0, -1, -1, "Motion Detect Happen ", ""},
        {OVK_ALARM_MOTION, 1, 0, -1, "Motion Detect Stop", ""},
        {OVK_ALARM_VIDEO_LOSS, 0, 0, 1, "Video Loss Happen ", "2"},
        {OVK_ALARM_VIDEO_ANALYSIS, 0, 0, 1, "VideoAnalyse Happen ", "2"},
        {OVK_ALARM_VIDEO_BLIND, 1, 0, 1, "Video Blind Stop", "2"},
        {OVK_ALARM_DISK_FULL, 0, 0, 0, "Disk  Full Happen ", "1"},
        {OVK_ALARM_DISK_ERROR, 0, 99, 0, "Disk Error Happen ", "1"},
    };
    int row = 0;
    for (const RowCase& c : table) {
        SCOPED_TRACE(c.type);
        m_manager->onAlarmInfo(alarmRecord(c.kind, c.status, c.device, c.channel));
        // A device the library does not know leaves its name empty.
        EXPECT_EQ(rowTexts(list(), row), QStringList({QString::number(row + 1), "Unprocess", c.type,
                                                      "2026-03-04 05:06:07", "", c.channelText}));
        for (int column = 0; column < 6; ++column) {
            EXPECT_EQ(list()->item(row, column)->textAlignment(), Qt::AlignCenter) << column;
            EXPECT_EQ(list()->item(row, column)->isEditable(), column != 1) << column;
        }
        EXPECT_TRUE(isUnprocessed(row));
        ++row;
    }
}

// Alarms of an emulated device, their global switches on.
class DeviceAlarms : public ModelAlarms
{
protected:
    void configure(QSettings& settings) override
    {
        settings.setValue("AlarmGlobal/MotionDetect", true);
        settings.setValue("AlarmGlobal/VideoLoss", true);
        settings.setValue("AlarmGlobal/IOAlarm", true);
    }
};

TEST_F(DeviceAlarms, RaisedAlarmsBecomeRows)
{
    startSim({4});
    logIn();
    QueuedSpy connected(m_gateway, &CGlobalLogic::deviceConnected);
    const int id = m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(0), QString(),
                                        "admin", "pw", "porch", OVK_VENDOR_NATIVE);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(connected.waitFor(1));
    // The login signal alone does not prove that the device has a listener to send alarms to, so
    // its own count is awaited.
    ASSERT_TRUE(waitFor([&] { return m_sim->state(0).alarmListeners == 1; }));
    QSignalSpy announced(m_manager, &CM::updateUnprocessedAlarmNum);
    // Waiting for each row before raising the next alarm fixes their order, so that row i matches
    // entry i of kinds and channels.
    m_sim->raiseAlarm(0, 2, 4, 1);
    ASSERT_TRUE(settle([&] { return list()->rowCount() == 1; }));
    m_sim->raiseAlarm(0, 0, 5, 1);
    ASSERT_TRUE(settle([&] { return list()->rowCount() == 2; }));
    m_sim->raiseAlarm(0, 3, 1, 1);
    ASSERT_TRUE(settle([&] { return list()->rowCount() == 3; }));
    ASSERT_EQ(announced.count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(announced.at(i), counts(i + 1, i + 1)) << i;
    // Only the start of each text is compared, which leaves the Happen or Stop part open.
    const QStringList kinds = {"Motion Detect ", "Video Loss ", "Exteranl "};
    const QStringList channels = {"3", "1", "4"};
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(list()->item(row, 2)->text().startsWith(kinds[row])) << row;
        EXPECT_EQ(list()->item(row, 4)->text(), "porch") << row;
        EXPECT_EQ(list()->item(row, 5)->text(), channels[row]) << row;
        EXPECT_TRUE(isUnprocessed(row)) << row;
    }
}

} // namespace
