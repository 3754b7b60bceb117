// The operator's road through the whole program on a private X server, with a window manager
// (openbox) and without one: live windows of an emulated device recording from their record
// buttons and by a plan, and an Apply on the record settings page that switches on another
// window's plan, every click given through XTest. The recordings go on through it; the one whose
// own plan the operator switches off ends, and its button says so.
#include "boxanswer.h"
#include "cdisplaywidget.h"
#include "cfuncwidgetmanager.h"
#include "cmonitorwidget.h"
#include "crealplaywidget.h"
#include "crecordsettings.h"
#include "cvideownd.h"
#include "queuedspy.h"
#include "recordprogram.h"
#include "windowmanagerprocess.h"
#include "xdisplay.h"
#include "xpointer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QStackedLayout>
#include <QToolButton>

namespace {

constexpr int kWaitMs = 60000;
constexpr int kChannels = 3;

// The newest file of a window's folder and its size.
QFileInfo newestFile(const QString& folder)
{
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::Reversed);
    return files.isEmpty() ? QFileInfo() : files.first();
}

class RecordApplyOnX : public testing::TestWithParam<bool>, protected RecordProgram
{
protected:
    void SetUp() override
    {
        if (!testDisplay().display())
            GTEST_SKIP() << "no X server";
        if (GetParam() && WindowManagerProcess::program().isEmpty())
            GTEST_SKIP() << "openbox is not installed";
        if (GetParam()) {
            ASSERT_TRUE(m_manager.start());
        }
        ASSERT_NO_FATAL_FAILURE(startProgram());
        // Any reserve does: the test's disk is used whatever room the machine has.
        const QString userFile = CAppSettings::userSettingsFile(QStringLiteral("admin"));
        QDir().mkpath(QFileInfo(userFile).path());
        QSettings(userFile, QSettings::IniFormat).setValue("Record/MinLeaveSpace", 0);

        window()->setGeometry(40, 40, 1200, 900);
        window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window(), 20000));
        ASSERT_TRUE(GetParam() ? framedAndPlaced(window()) : placed(window()));

        QueuedSpy connected(CGlobalLogic::instance(), &CGlobalLogic::deviceConnected);
        m_device = CGlobalLogic::instance()->addDevice(0, false, "127.0.0.1", m_sim->devicePort(0),
                                                       QString(), "admin", "pw", "gate",
                                                       OVK_VENDOR_NATIVE);
        ASSERT_GT(m_device, 0);
        ASSERT_TRUE(connected.waitFor(1));
    }

    void TearDown() override
    {
        stopProgram(kChannels);
        m_manager.stop();
    }

    template <class Page> Page* show(int pageId)
    {
        window()->onSelectedFuction(pageId);
        auto* page = qobject_cast<Page*>(window()->pageStack()->currentWidget());
        EXPECT_NE(page, nullptr);
        if (page) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(page));
        }
        return page;
    }

    // A left click of the X pointer at a point of the widget, once the server shows the widget's
    // window there.
    static bool xClick(QWidget* widget, QPoint at)
    {
        const QPoint global = widget->mapToGlobal(at);
        if (!QTest::qWaitFor([&] { return topAt(global) == topOf(windowOf(widget->window())); },
                             20000))
            return false;
        bool clicked = false;
        QMetaObject::Connection seen;
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            seen =
                QObject::connect(button, &QAbstractButton::clicked, [&clicked] { clicked = true; });
        const bool done = runPointerSteps(clickSteps(global, 1, 1), [&] { return clicked; });
        QObject::disconnect(seen);
        return done;
    }
    static bool xClick(QAbstractButton* button) { return xClick(button, button->rect().center()); }
    // A check box takes clicks on its indicator and text only.
    static bool xTick(QCheckBox* box) { return xClick(box, QPoint(6, box->height() / 2)); }

    QToolButton* pageButton(const QString& text) const
    {
        for (QToolButton* b : m_settings->findChildren<QToolButton*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    QCheckBox* pageBox(const QString& text) const
    {
        for (QCheckBox* b : m_settings->findChildren<QCheckBox*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    // Shows the page's plan of a window, 0 for "All".
    void displayWindow(int entry) const
    {
        m_settings->findChild<QComboBox*>("comboBoxWindow")->setCurrentIndex(entry);
    }

    CDisplayWidget* grid() const { return m_live->findChild<CDisplayWidget*>(); }
    QToolButton* recordButton(int window) const
    {
        CVideoWnd* wnd = grid()->videoWnd();
        auto* cell = qobject_cast<CMonitorWidget*>(wnd->widgetOf(wnd->windowAt(window)));
        return cell ? cell->recordButton() : nullptr;
    }
    // The button shows a recording and the library has one.
    bool recording(int window) const
    {
        return recordButton(window)->isChecked() && CGlobalLogic::instance()->isRecording(window);
    }

    QString folder(int window) const
    {
        return m_disk + QStringLiteral("Records/%1").arg(window + 1);
    }
    // The window's newest file grows.
    bool grows(int window) const
    {
        const QFileInfo before = newestFile(folder(window));
        return QTest::qWaitFor(
            [&] {
                const QFileInfo now = newestFile(folder(window));
                return now.fileName() != before.fileName() ||
                       QFileInfo(now.filePath()).size() > before.size();
            },
            kWaitMs);
    }

    // With ULP_TEST_SHOTS set, the screen as the operator sees it, under that folder.
    void shot(const char* name) const
    {
        const QByteArray dir = qgetenv("ULP_TEST_SHOTS");
        if (dir.isEmpty())
            return;
        QDir().mkpath(QString::fromLocal8Bit(dir));
        window()->screen()->grabWindow(0).save(
            QStringLiteral("%1/%2-%3.png")
                .arg(QString::fromLocal8Bit(dir), QLatin1String(name),
                     GetParam() ? QStringLiteral("openbox") : QStringLiteral("bare")));
    }

    WindowManagerProcess m_manager;
    int m_device = 0;
    CRecordSettings* m_settings = nullptr;
    CRealPlayWidget* m_live = nullptr;
};

TEST_P(RecordApplyOnX, AnApplyForAnotherWindowsPlanLeavesTheRecordingsRunning)
{
    // The disk, then window 2's whole-day plan, each with its own Apply.
    m_settings = show<CRecordSettings>(CFuncWidgetManager::RecordSettingsPage);
    ASSERT_TRUE(m_settings);
    ASSERT_TRUE(xTick(pageBox(m_disk)));
    ASSERT_TRUE(xClick(pageButton("Apply")));
    displayWindow(2);
    ASSERT_TRUE(xTick(pageBox("Enable Record")));
    ASSERT_TRUE(xClick(pageButton("Apply")));
    EXPECT_EQ(m_tips, QStringList({"Success!", "Success!"}));

    // Windows 1 and 3 record from their buttons.
    m_live = show<CRealPlayWidget>(CFuncWidgetManager::FirstLivePage);
    ASSERT_TRUE(m_live);
    for (int channel = 0; channel < kChannels; ++channel) {
        m_live->setActiveWindow(channel);
        m_live->onRealPlay(m_device, channel, 0);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return grid()->boundValue(channel) == (channel << 24 | m_device); }, kWaitMs));
    }
    for (int window : {0, 2})
        ASSERT_TRUE(xClick(recordButton(window))) << window;
    for (int window = 0; window < kChannels; ++window) {
        SCOPED_TRACE(window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return recording(window); }, kWaitMs));
        ASSERT_TRUE(grows(window));
    }
    shot("1-recording");

    // Window 6's plan switched on.
    const QString growing = newestFile(folder(0)).fileName();
    const QString growing3 = newestFile(folder(2)).fileName();
    show<CRecordSettings>(CFuncWidgetManager::RecordSettingsPage);
    displayWindow(6);
    ASSERT_TRUE(xTick(pageBox("Enable Record")));
    QSet<int> stopped;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (int window = 0; window < kChannels; ++window)
            if (!recording(window))
                stopped.insert(window);
    });
    watch.start(5);
    ASSERT_TRUE(xClick(pageButton("Apply")));
    // Long enough for many checks of the plans.
    QTest::qWait(1500);
    for (int window = 0; window < kChannels; ++window)
        EXPECT_TRUE(grows(window)) << window;
    watch.stop();
    EXPECT_EQ(stopped, QSet<int>());
    // The files that were recording before go on: none was closed.
    EXPECT_EQ(newestFile(folder(0)).fileName(), growing);
    EXPECT_EQ(newestFile(folder(2)).fileName(), growing3);
    OVK_RecordPlan plan;
    ASSERT_EQ(OVK_Client_GetRecordPlan(5, &plan), 1);
    EXPECT_EQ(plan.Enable, 1);

    // Window 3's own plan switched off ends its recording, and its button says so.
    displayWindow(3);
    EXPECT_TRUE(pageBox("Enable Record")->isChecked());
    ASSERT_TRUE(xTick(pageBox("Enable Record")));
    ASSERT_TRUE(xClick(pageButton("Apply")));
    show<CRealPlayWidget>(CFuncWidgetManager::FirstLivePage);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !recordButton(2)->isChecked(); }, kWaitMs));
    EXPECT_FALSE(CGlobalLogic::instance()->isRecording(2));
    for (int window : {0, 1}) {
        EXPECT_TRUE(grows(window)) << window;
        EXPECT_TRUE(recording(window)) << window;
    }
    shot("2-window3-switched-off");
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, RecordApplyOnX, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Openbox" : "NoWindowManager");
                         });

} // namespace
