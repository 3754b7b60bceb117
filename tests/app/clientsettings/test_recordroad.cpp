// Local recording on the disk chosen on the record settings page, with an emulated device's live
// video: a window's whole-day plan, and the live page's record button, which asks for a disk
// first and opens the page, through the whole program and its own list of disks.
#include "capplifecycle.h"
#include "capptiming.h"
#include "cdisplaywidget.h"
#include "cfuncwidgetmanager.h"
#include "cmaintabbar.h"
#include "cmonitorwidget.h"
#include "crealplaywidget.h"
#include "culpmainwidget.h"
#include "cvideownd.h"
#include "quiethome.h"
#include "recordsettingsfixture.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSettings>
#include <QStackedLayout>

namespace {

constexpr int kRecordWaitMs = 60000;

qint64 bytesUnder(const QString& folder)
{
    qint64 bytes = 0;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        bytes += QFileInfo(it.next()).size();
    return bytes;
}

// Lets any reserve do: the chosen disk is used whatever room the machine has.
void allowAnyReserve()
{
    const QString file = CAppSettings::userSettingsFile(QStringLiteral("admin"));
    QDir().mkpath(QFileInfo(file).path());
    QSettings(file, QSettings::IniFormat).setValue("Record/MinLeaveSpace", 0);
}

class RecordRoad : public RecordSettingsFixture
{
protected:
    void SetUp() override
    {
        RecordSettingsFixture::SetUp();
        if (HasFatalFailure())
            return;
        startSim({4});
        if (HasFatalFailure())
            return;
        QueuedSpy connected(m_gateway, &CGlobalLogic::deviceConnected);
        m_device = m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(0), QString(),
                                        "admin", "pw", "gate", OVK_VENDOR_NATIVE);
        ASSERT_GT(m_device, 0);
        ASSERT_TRUE(connected.waitFor(1));
    }

    void TearDown() override
    {
        m_gateway->stopPreviewByWnd(0);
        RecordSettingsFixture::TearDown();
    }

    int m_device = 0;
};

TEST_F(RecordRoad, AWholeDayPlanForWindowOneRecordsItsLiveVideoOnTheChosenDisk)
{
    allowAnyReserve();
    const QString chosen = disk("rec");
    openPage({chosen, disk("other")});
    windows()->setCurrentIndex(1);
    tick(enable());
    tick(diskBox(chosen));
    apply();
    const std::optional<OVK_RecordPlan> plan = storedPlan(0);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->Enable, 1);
    EXPECT_EQ(plan->Begin, 0);
    EXPECT_EQ(plan->End, 86399);

    ASSERT_EQ(m_gateway->createPlayWindow(0, 0, 0), 0);
    ASSERT_EQ(m_gateway->startPreview(m_device, 0, 0, 0), 1);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return bytesUnder(chosen + "Records/1") > 0; }, kRecordWaitMs));
    EXPECT_TRUE(m_gateway->isRecording(0));
    EXPECT_EQ(bytesUnder(disk("other")), 0);
    m_gateway->stopPreviewByWnd(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_gateway->isRecording(0); }, kRecordWaitMs));
}

bool adminLogin()
{
    return CGlobalLogic::instance()->userLogin("admin", "watch", OVK_PLATFORM_LOCAL, nullptr) > 0;
}

class ProgramRecordRoad : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        quietProgramHome(m_home);
        QSettings(m_home.filePath("config.ini"), QSettings::IniFormat)
            .setValue("GUI/showwizard", false);
        CAppSettings::resetForTest();
        CGlobalData::instance()->resetForTest();
        QObject::connect(FancyMessageBox::instance(), &FancyMessageBox::tipShown, &m_tipReceiver,
                         [this](const QString& text) { m_tips << text; });
        // The program's page offers the user's home folder: one of the test's own.
        m_disk = m_home.filePath("disk") + '/';
        ASSERT_TRUE(QDir().mkpath(m_disk));
        setenv("HOME", qPrintable(m_home.filePath("disk")), 1);

        DevSimConfig config;
        DevSimDevice device;
        device.analogChannels = 4;
        device.users = {{"admin", "pw", false}};
        config.devices = {device};
        m_sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        m_life.setLoginStep(&adminLogin);
        ASSERT_EQ(m_life.startUp(), CAppLifecycle::Start::Running);
        m_started = true;
    }

    void TearDown() override
    {
        if (m_started) {
            CGlobalLogic::instance()->stopPreviewByWnd(0);
            m_life.shutDown(0);
        }
        if (m_sim)
            m_sim->stop();
        CSqlLogManager::resetForTest();
        CAppSettings::resetForTest();
        CAppTiming::instance().lanSearchMs = CAppTiming().lanSearchMs;
        setenv("HOME", m_previousHome.constData(), 1);
    }

    CULPMainWidget* window() const { return m_life.mainWindow(); }

    template <class Page> Page* shownPage() const
    {
        return qobject_cast<Page*>(window()->pageStack()->currentWidget());
    }

    AppHome m_home;
    QByteArray m_previousHome = qgetenv("HOME");
    QString m_disk;
    std::unique_ptr<DevSim> m_sim;
    CAppLifecycle m_life;
    bool m_started = false;
    QObject m_tipReceiver;
    QStringList m_tips;
};

TEST_F(ProgramRecordRoad, ManualRecordingAsksForADiskAndRecordsOnTheOneChosen)
{
    CGlobalLogic* gateway = CGlobalLogic::instance();
    QueuedSpy connected(gateway, &CGlobalLogic::deviceConnected);
    const int device = gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(0), QString(),
                                          "admin", "pw", "gate", OVK_VENDOR_NATIVE);
    ASSERT_GT(device, 0);
    ASSERT_TRUE(connected.waitFor(1));
    allowAnyReserve();

    window()->onSelectedFuction(CFuncWidgetManager::FirstLivePage);
    auto* live = shownPage<CRealPlayWidget>();
    ASSERT_NE(live, nullptr);
    live->onRealPlay(device, 0, 0);
    CDisplayWidget* grid = live->findChild<CDisplayWidget*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->boundValue(0) == device; }, kRecordWaitMs));
    auto* cell =
        qobject_cast<CMonitorWidget*>(grid->videoWnd()->widgetOf(grid->videoWnd()->windowAt(0)));
    ASSERT_NE(cell, nullptr);

    {
        BoxAnswer answer([](CMessageBox* box) { press(box, "Yes"); });
        QTest::mouseClick(cell->recordButton(), Qt::LeftButton);
        EXPECT_TRUE(answer.texts.contains("No disk has been set yet, go to set?"));
    }
    EXPECT_EQ(window()->tabBar()->currentId(), CFuncWidgetManager::RecordSettingsPage);
    auto* page = shownPage<CRecordSettings>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(m_tips.contains("This function is not available in this version."));

    QCheckBox* box = nullptr;
    for (QCheckBox* b : page->findChildren<QCheckBox*>())
        if (b->text() == m_disk)
            box = b;
    ASSERT_NE(box, nullptr);
    tick(box);
    for (QToolButton* b : page->findChildren<QToolButton*>())
        if (b->text() == "Apply")
            QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(m_tips, QStringList{"Success!"});
    EXPECT_EQ(texts(storedSettings().Disks), QStringList{m_disk});

    window()->onSelectedFuction(CFuncWidgetManager::FirstLivePage);
    ASSERT_EQ(shownPage<CRealPlayWidget>(), live);
    {
        // With a disk set nothing is asked.
        BoxAnswer none([](CMessageBox* box) { press(box, "No"); });
        QTest::mouseClick(cell->recordButton(), Qt::LeftButton);
        EXPECT_EQ(none.texts, QStringList());
    }
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return bytesUnder(m_disk + "Records/1") > 0; }, kRecordWaitMs));
    EXPECT_TRUE(gateway->isRecording(0));
}

} // namespace
