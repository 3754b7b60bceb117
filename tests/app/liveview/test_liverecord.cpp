// Local recording from the live page over the real library and an emulated device: the window's
// Record button follows what the library records, a press records the window into a growing
// file with its "Start Record" row, and a stop ends that window's recording only.
#include "cdisplaywidget.h"
#include "cmonitorwidget.h"
#include "crealplaywidget.h"
#include "cvideownd.h"
#include "gatewayfixture.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolButton>
#include <limits>

namespace {

constexpr int kWaitMs = 60000;
constexpr int kChannels = 4;
constexpr int kWholeDayEnd = 86399;
constexpr int kPlannedWindows = 9;

// Sizes of the files under a folder, by path.
QMap<QString, qint64> filesUnder(const QString& folder)
{
    QMap<QString, qint64> sizes;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        sizes.insert(path, QFileInfo(path).size());
    }
    return sizes;
}

qint64 bytesUnder(const QString& folder)
{
    qint64 bytes = 0;
    for (qint64 size : filesUnder(folder))
        bytes += size;
    return bytes;
}

class LiveRecord : public GatewayFixture
{
protected:
    void SetUp() override
    {
        GatewayFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_disk.isValid());
        loginAdmin();
        if (HasFatalFailure())
            return;
        // The login row follows the loading of the user's stores and settings.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rowsOf(0, 1).isEmpty(); }, kWaitMs));
        DevSimDevice device;
        device.analogChannels = kChannels;
        m_device = startDevice(device);
        ASSERT_GT(m_device, 0);

        // Any reserve does: the test's disk is used whatever room the machine has.
        OVK_RecordSettings settings;
        settings.LeaveSpace = m_reserveMB;
        settings.PackageTime = 30;
        settings.Disks.push_back(QDir(m_disk.path()).absolutePath().toLocal8Bit().toStdString() +
                                 "/");
        ASSERT_EQ(OVK_Client_SetRecordSettings(&settings), 1);
        // The library keeps the plans of earlier logins in the process.
        for (int window = 0; window < kPlannedWindows; ++window)
            plan(window, false);

        m_page = std::make_unique<CRealPlayWidget>(nullptr, 0);
        m_page->resize(1000, 700);
        m_page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_page.get()));
    }

    void TearDown() override
    {
        for (int window = 0; window < kPlannedWindows; ++window)
            m_gateway->stopPreviewByWnd(window);
        m_page.reset();
        GatewayFixture::TearDown();
    }

    // A whole-day plan of the window, on or off.
    static void plan(int window, bool enable)
    {
        OVK_RecordPlan record;
        record.Wnd = window;
        record.Enable = enable ? 1 : 0;
        record.Begin = 0;
        record.End = kWholeDayEnd;
        ASSERT_EQ(OVK_Client_SetRecordPlan(&record), 1);
    }

    // Opens the channel in the window of the same number and waits until the window plays it.
    void open(int channel)
    {
        m_page->setActiveWindow(channel);
        m_page->onRealPlay(m_device, channel, 0);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return grid()->boundValue(channel) == (channel << 24 | m_device); }, kWaitMs));
    }

    CDisplayWidget* grid() const { return m_page->findChild<CDisplayWidget*>(); }

    // Makes the window at the grid index active as a click on its picture does.
    void activate(int index) const
    {
        CVideoWnd* wnd = grid()->videoWnd();
        wnd->SetActiveWnd(wnd->windowAt(index), true);
    }

    QToolButton* recordButton(int index) const
    {
        CVideoWnd* wnd = grid()->videoWnd();
        auto* cell = qobject_cast<CMonitorWidget*>(wnd->widgetOf(wnd->windowAt(index)));
        return cell ? cell->recordButton() : nullptr;
    }

    bool red(int index) const
    {
        QToolButton* button = recordButton(index);
        return button && button->isChecked();
    }

    // The recordings of a window, which the library keeps in a folder named after it.
    QString windowFolder(int window) const
    {
        return m_disk.filePath(QStringLiteral("Records/%1").arg(window + 1));
    }

    // True once the window's recording has grown past what it held when asked.
    bool grows(int window) const
    {
        const qint64 before = bytesUnder(windowFolder(window));
        return QTest::qWaitFor([&] { return bytesUnder(windowFolder(window)) > before; }, kWaitMs);
    }

    QList<OVK_LogInfo> startRecordRows(int channel) const
    {
        QList<OVK_LogInfo> found;
        for (const OVK_LogInfo& row : rowsOf(0, 5))
            if (row.DeviceID == m_device && row.ChannelID == channel)
                found << row;
        return found;
    }

    // Reserve kept free on the record disk.
    int m_reserveMB = 0;
    QTemporaryDir m_disk;
    int m_device = 0;
    std::unique_ptr<CRealPlayWidget> m_page;
};

} // namespace

TEST_F(LiveRecord, APlanRecordingTurnsItsWindowsButtonRed)
{
    for (int window = 0; window < kChannels; ++window)
        plan(window, window != 2);
    for (int channel = 0; channel < kChannels; ++channel)
        open(channel);

    for (int window : {0, 1, 3}) {
        SCOPED_TRACE(window);
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_gateway->isRecording(window); }, kWaitMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return red(window); }, kWaitMs));
    }
    EXPECT_FALSE(m_gateway->isRecording(2));
    EXPECT_FALSE(red(2));
}

TEST_F(LiveRecord, AWindowThatGrowsIntoTheGridShowsItsPlanRecording)
{
    m_page->setWindowMode(4);
    for (int window : {4, 5})
        plan(window, window == 5);
    for (int window : {4, 5}) {
        ASSERT_EQ(m_gateway->startPreview(m_device, window - 4, window, 0), 1);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_gateway->isRecording(5); }, kWaitMs));
    ASSERT_TRUE(grows(5));

    m_page->setWindowMode(9);
    EXPECT_EQ(grid()->boundValue(4), 0 << 24 | m_device);
    EXPECT_EQ(grid()->boundValue(5), 1 << 24 | m_device);
    EXPECT_FALSE(red(4));
    EXPECT_TRUE(red(5));
}

TEST_F(LiveRecord, PressingRecordWritesAGrowingFileAndLogsStartRecord)
{
    open(1);
    ASSERT_FALSE(red(1));

    QTest::mouseClick(recordButton(1), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_gateway->isRecording(1); }, kWaitMs));
    EXPECT_TRUE(grows(1));
    EXPECT_TRUE(grows(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !startRecordRows(1).isEmpty(); }, kWaitMs));
    // The row is written on the library's thread as the recording starts; the notice that turns
    // the button red reaches the page through its event queue.
    EXPECT_TRUE(QTest::qWaitFor([&] { return red(1); }, kWaitMs));
    EXPECT_TRUE(filesUnder(windowFolder(0)).isEmpty());
}

TEST_F(LiveRecord, StoppingOneWindowLeavesTheOthersRecording)
{
    for (int window = 0; window < kChannels; ++window)
        plan(window, true);
    for (int channel = 0; channel < kChannels; ++channel)
        open(channel);
    for (int window = 0; window < kChannels; ++window)
        ASSERT_TRUE(QTest::qWaitFor([&] { return red(window); }, kWaitMs)) << window;

    QTest::mouseClick(recordButton(2), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_gateway->isRecording(2); }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !red(2); }, kWaitMs));
    for (int window : {0, 1, 3}) {
        SCOPED_TRACE(window);
        EXPECT_TRUE(grows(window));
        EXPECT_TRUE(m_gateway->isRecording(window));
        EXPECT_TRUE(red(window));
    }
    const qint64 stopped = bytesUnder(windowFolder(2));
    EXPECT_TRUE(grows(0));
    EXPECT_LE(bytesUnder(windowFolder(2)), stopped);
    EXPECT_FALSE(red(2));
}

class LiveRecordWithoutRoom : public LiveRecord
{
protected:
    LiveRecordWithoutRoom() { m_reserveMB = std::numeric_limits<int32_t>::max(); }
};

TEST_F(LiveRecordWithoutRoom, RecordStaysOffWhenTheLibraryRecordsNothing)
{
    open(1);
    activate(1);
    ASSERT_FALSE(red(1));

    QTest::mouseClick(recordButton(1), Qt::LeftButton);
    EXPECT_FALSE(red(1));
    waitForLibraryToCatchUp();
    EXPECT_FALSE(m_gateway->isRecording(1));
    EXPECT_FALSE(red(1));
    EXPECT_TRUE(filesUnder(m_disk.path()).isEmpty());
}
