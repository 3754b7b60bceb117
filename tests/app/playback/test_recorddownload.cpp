// Downloads through the real library from an emulated device's records: progress to the end,
// a cancelled download, a refused second one, one cut short by the device going away or by its
// own connection closing, reports meant for other rows; and the list and
// its base driving a playback window; the time-mode panel driving the window of each row.
#include "citemprocessbardelegate.h"
#include "cplaybackrecordtime.h"
#include "recordlistfixture.h"
#include "recordstore.h"

#include <QDir>
#include <QFile>

class RecordDownload : public RecordListFixture
{
protected:
    void SetUp() override
    {
        RecordListFixture::SetUp();
        startSim({4});
        if (HasFatalFailure())
            return;
        loginAdmin();
        QSignalSpy connected(m_gateway, &CGlobalLogic::deviceConnected);
        m_device = m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(0), QString(),
                                        "admin", "pw", "cam0", OVK_VENDOR_NATIVE);
        ASSERT_GT(m_device, 0);
        ASSERT_TRUE(settle([&] { return connected.size() >= 1; }));
        // The user's settings, the download folder among them, load on the library's thread
        // after the logins start; the login row follows them. The folder is set after it.
        ASSERT_TRUE(settle([&] { return !rowsOf(0, 1).isEmpty(); }));
        m_downloads = m_home.filePath("downloads");
        ASSERT_EQ(m_gateway->setDownloadPath(m_downloads), 1);
        QObject::connect(m_gateway, &CGlobalLogic::recordSearched, m_list.get(),
                         &CPlaybackRecordList::onRecordSearched);
        m_list->onGetRecordSource(1);
    }

    // Searches the channel's day on the device and waits for count rows.
    void search(int channel, int count)
    {
        m_gateway->queryDeviceRecord(m_device, channel, QDateTime::fromSecsSinceEpoch(m_day),
                                     QDateTime::fromSecsSinceEpoch(m_day + 86399), 0, 1);
        ASSERT_TRUE(settle([&] { return model()->rowCount() >= count; }));
    }

    int progress(int row) const { return role(row, 32).toInt(); }

    const qint64 m_day = QDateTime(QDate(2016, 3, 5), QTime(0, 0)).toSecsSinceEpoch();
    int m_device = 0;
    QString m_downloads;
};

TEST_F(RecordDownload, RunsToTheEndAndShowsTheFile)
{
    m_sim->records().addFiles(0, 2, m_day + 600, 1, 30);
    const DevSimRecordFile file = m_sim->records().files(0, 2).front();
    search(2, 1);
    EXPECT_EQ(role(0, 65).toString(), QString::fromStdString(file.name));
    EXPECT_EQ(text(0, 0), "cam0");
    EXPECT_EQ(text(0, 1), "Channel3");

    m_list->operationButton(0)->click();
    EXPECT_EQ(role(0, 68).toInt(), 1);
    EXPECT_EQ(tooltip(0), "Cancel Download");
    ASSERT_TRUE(settle([&] { return progress(0) >= 1000; }));
    EXPECT_EQ(progress(0), 1000);
    EXPECT_EQ(model()->item(0, 5)->data(32).toInt(), 1000);
    EXPECT_EQ(role(0, 68).toInt(), 0);
    EXPECT_EQ(tooltip(0), "Go to File");
    EXPECT_GT(role(0, 67).toInt(), 0);

    const QString saved = role(0, 66).toString();
    EXPECT_EQ(QFileInfo(saved).absolutePath(), QDir(m_downloads).absolutePath());
    m_list->operationButton(0)->click();
    EXPECT_EQ(m_shower.shown, QStringList{saved});
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const auto expected = m_sim->records().fileBytes(0, 2, file.name);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(bytes, QByteArray(reinterpret_cast<const char*>(expected.data()),
                                qsizetype(expected.size())));
}

TEST_F(RecordDownload, CancelledRefusedAndOtherRowsReports)
{
    m_sim->records().addFiles(0, 1, m_day + 600, 2, 30);
    m_sim->records().stallAt(0, 300);
    search(1, 2);
    const QByteArray name = role(0, 65).toString().toLocal8Bit();

    m_list->operationButton(0)->click();
    ASSERT_TRUE(settle([&] { return progress(0) > 0; }));
    const int held = progress(0);
    EXPECT_LT(held, 1000);
    const QString localPath = role(0, 66).toString();

    // Reports for the same file name of another device or channel leave the row alone.
    m_list->onUpdateDownloadFileState(m_device + 1, 1, name, -2);
    m_list->onUpdateDownloadFileState(m_device, 0, name, -1);
    m_list->onUpdateDownloadFilesPos(m_device + 1, 1, 99, name, "/elsewhere", 1000);
    EXPECT_EQ(progress(0), held);
    EXPECT_EQ(role(0, 68).toInt(), 1);
    EXPECT_EQ(role(0, 66).toString(), localPath);
    EXPECT_EQ(tooltip(0), "Cancel Download");

    // A second download of the channel is refused by the library.
    m_list->operationButton(1)->click();
    ASSERT_TRUE(settle([&] {
        return m_tips.contains("The current channel is being downloaded, please waiting!");
    }));
    EXPECT_TRUE(settle([&] { return tooltip(1) == "Download"; }));
    EXPECT_EQ(role(1, 68).toInt(), 0);
    EXPECT_EQ(progress(1), 0);
    EXPECT_EQ(tooltip(0), "Cancel Download");

    // The running one is cancelled, and its unfinished file goes with it.
    ASSERT_TRUE(QFileInfo::exists(localPath));
    m_list->operationButton(0)->click();
    ASSERT_TRUE(settle([&] { return progress(0) == 0; }));
    EXPECT_EQ(model()->item(0, 5)->data(32).toInt(), 0);
    EXPECT_EQ(tooltip(0), "Download");
    EXPECT_EQ(role(0, 68).toInt(), 0);
    EXPECT_TRUE(settle([&] { return m_sim->records().activePlaybacks(0) == 0; }));
    EXPECT_FALSE(QFileInfo::exists(localPath));
    EXPECT_EQ(CItemProcessbarDelegate::cellText(model()->index(0, 5)), text(0, 5));
}

// How a running download stops before its end.
struct Stop
{
    const char* name;
    bool deviceStaysOnline; // only the download's own connection closes
};

void PrintTo(const Stop& stop, std::ostream* os)
{
    *os << stop.name;
}

class RecordDownloadStop : public RecordDownload, public testing::WithParamInterface<Stop>
{};

TEST_P(RecordDownloadStop, IsToldInTheRowWhichOffersTheDownloadAgain)
{
    // The stall rule's 30 s outlast every wait here: only the stop itself can end the download.
    m_sim->records().addFiles(0, 1, m_day + 600, 1, 30);
    m_sim->records().stallAt(0, 300);
    search(1, 1);
    const QModelIndex length = model()->index(0, 5);

    m_list->operationButton(0)->click();
    ASSERT_TRUE(settle([&] { return progress(0) > 0; }));
    const QString partial = role(0, 66).toString();
    ASSERT_TRUE(QFileInfo::exists(partial));
    EXPECT_EQ(CItemProcessbarDelegate::cellText(length),
              CItemProcessbarDelegate::cellText(text(0, 5), progress(0)));

    if (GetParam().deviceStaysOnline)
        m_sim->records().cutAt(0, 0);
    else
        m_sim->stop();
    ASSERT_TRUE(settle([&] { return tooltip(0) == "Download"; }));
    EXPECT_EQ(CItemProcessbarDelegate::cellText(length), "Download failed");
    EXPECT_TRUE(length.data(Qt::ToolTipRole).toString().contains("unfinished file was removed"));
    EXPECT_EQ(progress(0), 0);
    EXPECT_EQ(role(0, 68).toInt(), 0);
    EXPECT_FALSE(QFileInfo::exists(partial));
    EXPECT_TRUE(QDir(m_downloads).entryList(QDir::Files).isEmpty());

    // The button downloads again: from a device still online the file comes whole; with the
    // device still away that fails at once, in the row.
    m_sim->records().cutAt(0, -1);
    m_sim->records().stallAt(0, -1);
    m_list->operationButton(0)->click();
    EXPECT_EQ(tooltip(0), "Cancel Download");
    EXPECT_EQ(CItemProcessbarDelegate::cellText(length), text(0, 5));
    if (GetParam().deviceStaysOnline) {
        ASSERT_TRUE(settle([&] { return progress(0) >= 1000; }));
        EXPECT_EQ(tooltip(0), "Go to File");
        QFile f(role(0, 66).toString());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const auto expected =
            m_sim->records().fileBytes(0, 1, role(0, 65).toString().toStdString());
        EXPECT_EQ(f.readAll(), QByteArray(reinterpret_cast<const char*>(expected.data()),
                                          qsizetype(expected.size())));
        return;
    }
    ASSERT_TRUE(settle([&] { return tooltip(0) == "Download"; }));
    EXPECT_EQ(CItemProcessbarDelegate::cellText(length), "Download failed");
    EXPECT_TRUE(QDir(m_downloads).entryList(QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ways, RecordDownloadStop,
                         testing::Values(Stop{"DeviceLostMidway", false},
                                         Stop{"ConnectionCutWhileTheDeviceStaysOnline", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordDownload, PanelsDriveAWindowByIndexAndStopByNumber)
{
    m_sim->records().addFiles(0, 0, m_day + 600, 1, 60);
    search(0, 1);
    OVK_RecordInfo record;
    ASSERT_TRUE(m_list->recordOfRow(0, &record));
    const int window = 256 + 3;
    ASSERT_EQ(m_gateway->createPlayWindow(window, 0, 1), 0);
    ASSERT_EQ(m_gateway->playbackByFile(window, {record}, QDateTime()), 1);
    ASSERT_TRUE(settle([&] { return m_sim->records().activePlaybacks(0) == 1; }));

    CPlaybackRecordBase base(256);
    const std::pair<int, int> before = m_sim->records().lastControl(0);
    for (void (CPlaybackRecordBase::*op)(int) :
         {&CPlaybackRecordBase::onPlayOrPause, &CPlaybackRecordBase::StopPlayback,
          &CPlaybackRecordBase::onPlayRecord, &CPlaybackRecordBase::onPlaybackFasted,
          &CPlaybackRecordBase::onPlaybackSlowed})
        for (int value : {3, window})
            (base.*op)(value);
    EXPECT_EQ(m_sim->records().lastControl(0), before);
    EXPECT_EQ(m_sim->records().activePlaybacks(0), 1);

    m_list->onPlaybackFasted(3);
    ASSERT_TRUE(settle([&] { return m_sim->records().lastControl(0) == std::pair{3, 1}; }));
    m_list->onPlaybackSlowed(3);
    ASSERT_TRUE(settle([&] { return m_sim->records().lastControl(0) == std::pair{3, 0}; }));
    const int playing = m_gateway->getPlaybackStatus(window);
    m_list->onPlayOrPause(3);
    ASSERT_TRUE(settle([&] { return m_gateway->getPlaybackStatus(window) != playing; }));
    m_list->onPlayOrPause(3);
    ASSERT_TRUE(settle([&] { return m_gateway->getPlaybackStatus(window) == playing; }));

    m_list->StopPlayback(3); // an index is no window of the page
    EXPECT_EQ(m_gateway->getPlaybackStatus(window), playing);
    m_list->StopPlayback(window);
    EXPECT_TRUE(settle([&] { return m_sim->records().activePlaybacks(0) == 0; }));
    EXPECT_EQ(m_gateway->getPlaybackStatus(window), 0);
}

TEST_F(RecordDownload, SyncPlayDrivesTheWindowOfEveryRow)
{
    for (int channel : {0, 1})
        m_sim->records().addFiles(0, channel, m_day + 600, 1, 600);
    CPlaybackRecordTime panel(256);
    QObject::connect(m_gateway, &CGlobalLogic::recordSearched, &panel,
                     &CPlaybackRecordTime::onRecordSearched);
    search(0, 1);
    search(1, 2);
    // The panel's copy of each answer is delivered apart from the list's.
    ASSERT_TRUE(settle([&] { return panel.lastRow() == 1; }));
    for (int window : {256, 257})
        ASSERT_EQ(m_gateway->createPlayWindow(window, 0, 1), 0);
    // Played as the page plays a row: in the window of the row's index.
    QObject::connect(&panel, &CPlaybackRecordTime::playRecords, &panel,
                     [this](int row, const QList<OVK_RecordInfo>& records, const QDateTime& at) {
                         m_gateway->playbackByFile(256 + row, records, at);
                     });
    auto statuses = [this] {
        return std::pair{m_gateway->getPlaybackStatus(256), m_gateway->getPlaybackStatus(257)};
    };

    panel.onSynPlayStateChanged(2);
    panel.onPlayRecord(5);
    ASSERT_TRUE(settle([&] { return m_sim->records().activePlaybacks(0) == 2; }));
    ASSERT_TRUE(settle([&] { return statuses() == std::pair{1, 1}; }));
    panel.onPlayOrPause(7);
    EXPECT_TRUE(settle([&] { return statuses() == std::pair{2, 2}; }));
    panel.onPlayOrPause(7);
    EXPECT_TRUE(settle([&] { return statuses() == std::pair{1, 1}; }));

    // Without Sync Play a command reaches its own window; speed only a window with a row.
    panel.onSynPlayStateChanged(0);
    panel.onPlayOrPause(1);
    EXPECT_TRUE(settle([&] { return statuses() == std::pair{1, 2}; }));
    panel.onPlayOrPause(1);
    EXPECT_TRUE(settle([&] { return statuses() == std::pair{1, 1}; }));
    // The statuses change at the command; the device hears of it later.
    ASSERT_TRUE(settle([&] { return m_sim->records().controlCount(0) == 6; }));
    panel.onPlaybackFasted(2);
    panel.onPlaybackSlowed(-1);
    panel.StopPlayback(258);
    EXPECT_EQ(statuses(), (std::pair{1, 1}));
    panel.onPlaybackFasted(0);
    EXPECT_TRUE(settle([&] { return m_sim->records().lastControl(0) == std::pair{3, 1}; }));
    // Only the last speed reached the device.
    EXPECT_EQ(m_sim->records().controlCount(0), 7);

    panel.onSynPlayStateChanged(2);
    panel.StopPlayback(300);
    EXPECT_TRUE(settle([&] { return m_sim->records().activePlaybacks(0) == 0; }));
    EXPECT_EQ(statuses(), (std::pair{0, 0}));
}
