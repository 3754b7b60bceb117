// The main window against the real library with a user logged in: what it registers for the
// user, how pages open and move between windows, and the logout row each window writes.
#include "capptiming.h"
#include "chomewidget.h"
#include "cloudservice.h"
#include "cmaintab.h"
#include "cmaintabbar.h"
#include "cmodelmanager.h"
#include "csearchdevicethread.h"
#include "culpmainwidget.h"
#include "logfile.h"
#include "mainwindowfixture.h"
#include "skin.h"

#include <QLabel>
#include <QMouseEvent>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QToolButton>
#include <memory>

namespace {

// A page that asks its window to open another page, as a live-view page does.
class RequestingPage : public QWidget
{
    Q_OBJECT

public:
    explicit RequestingPage(QWidget* parent) : QWidget(parent) {}

signals:
    // Qt declares signals as public members, so a test can emit this from outside the page. The
    // number is the id of the page the showing window is asked to open.
    void emitGotoFunctionWidget(int id);
};

TEST_F(MainWindowTest, AfterLoginOnlyHomeIsOpenAndShown)
{
    loginAdmin();
    CULPMainWidget* main = window();
    EXPECT_EQ(main->objectName(), "MainWindow");
    EXPECT_EQ(tabs(main), QList<int>{0});
    EXPECT_EQ(main->tabBar()->currentId(), 0);
    EXPECT_EQ(main->tabBar()->height(), 70);
    ASSERT_EQ(main->pageStack()->count(), 1);
    EXPECT_EQ(main->pageStack()->currentWidget(), main->homeWidget());
    const CMainTab* home = main->tabBar()->tab(0);
    EXPECT_EQ(home->tabButton()->text(), "Home");
    EXPECT_FALSE(home->info().closable);
    // The status strip is there, and stays hidden.
    main->show();
    // A child of a hidden window reports itself as not visible, so the window is shown first;
    // without that the last check would hold for a strip that was never hidden.
    const auto* strip = main->findChild<QWidget*>("CBottomWidget");
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->isVisible());
}

// The parameter is the licence text as UTF-8; an empty one stands for a file without the key.
class LicenceText : public MainWindowTest, public testing::WithParamInterface<const char*>
{};

TEST_P(LicenceText, IsTheSettingFollowedByThreeBlanks)
{
    const QString text = QString::fromUtf8(GetParam());
    {
        // The inner block ends the life of the settings object, whose destructor writes the file
        // out. Loading before that could read the old content.
        QSettings settings(m_home.filePath("config.ini"), QSettings::IniFormat);
        if (!text.isEmpty())
            settings.setValue("GUI/mainlicence", text);
    }
    // The start-up loads the file before any window is built.
    CAppSettings::resetForTest();
    // Loading has to follow both the written file and the reset, and precede the login and
    // window(), so that the label is built from the new text.
    CAppSettings::load();
    loginAdmin();
    const QLabel* licence = window()->findChild<QLabel*>("Licence");
    ASSERT_NE(licence, nullptr);
    // With the key left out the label is just the three blanks; otherwise it is "Licensed to
    // Harbour Works" and the blanks.
    EXPECT_EQ(licence->text(), text + QStringLiteral("   "));
    EXPECT_TRUE(licence->alignment() & Qt::AlignRight);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, LicenceText, testing::Values("", "Licensed to Harbour Works"));

TEST_F(MainWindowTest, AFramelessWindowHasRoundedCornersAndAFramedOneNone)
{
    const struct
    {
        bool hasFrame;
        bool masked;
    } cases[] = {{false, true}, {true, false}};
    loginAdmin();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hasFrame);
        // The temporary settings object dies at the end of this statement and so has written the
        // file before load() reads it.
        QSettings(m_home.filePath("config.ini"), QSettings::IniFormat)
            .setValue("GUI/hasframe", c.hasFrame);
        CAppSettings::resetForTest();
        CAppSettings::load();
        // A local window is built after the reload in each pass, so it sees that pass's setting,
        // and it is gone before the next pass changes it.
        CULPMainWidget main;
        main.resize(1080, 720);
        main.show();
        // A widget without a mask returns an empty region, which is how the framed case is told
        // apart.
        const QRegion mask = main.mask();
        EXPECT_EQ(mask.isEmpty(), !c.masked);
        if (c.masked) {
            // At 1080 by 720 the points (0, 0) and (1079, 719) are cut away, while (540, 0) on the
            // top edge and (540, 360) in the middle stay. Checking the edge as well shows that the
            // corners alone are rounded off.
            EXPECT_FALSE(mask.contains(QPoint(0, 0)));
            EXPECT_FALSE(mask.contains(QPoint(main.width() - 1, main.height() - 1)));
            EXPECT_TRUE(mask.contains(QPoint(main.width() / 2, 0)));
            EXPECT_TRUE(mask.contains(QPoint(main.width() / 2, main.height() / 2)));
        }
    }
}

TEST_F(MainWindowTest, TheFunctionsFollowTheUsersTypeAndAccount)
{
    const QStringList general = {"Monitor", "Device Manager", "Playback", "Record Settings",
                                 "Log",     "Alarm Info"};
    // The three users differ in kind: the administrator gets both optional functions, a local user
    // with full rights gets backup but not user management, and a cloud account gets neither.
    const struct
    {
        const char* user;
        bool userManager;
        bool backup;
    } cases[] = {{"admin", true, true}, {"guard", false, true}, {"alice", false, false}};
    CloudService cloud;
    cloud.addAccount("alice", "secret");
    const int port = cloud.start();
    ASSERT_GT(port, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        // The pages went with the window; the factory starts afresh as at a new start.
        m_window.reset();
        CFuncWidgetManager::destroyInstance();
        // The old factory is destroyed, so the fixture's pointer has to be fetched again and the
        // test pages plugged in anew before a window asks for one.
        m_factory = CFuncWidgetManager::instance();
        plugTestPages();
        if (QByteArray(c.user) == "admin") {
            loginAdmin();
        } else if (QByteArray(c.user) == "guard") {
            // 0x3ff sets the ten bits 0 to 9, so what this user lacks comes from the type of
            // account and not from a missing right.
            loginUser("guard", 0x3ff);
        } else {
            const QByteArray server = "127.0.0.1:" + QByteArray::number(port);
            ASSERT_EQ(
                m_gateway->userLogin("alice", "secret", OVK_PLATFORM_CLOUD, server.constData()), 1);
        }
        CULPMainWidget* main = window();
        // The lists are compared in order: User Manager belongs between Tour Config and System
        // Config, and Backup comes last.
        QStringList expected = general;
        expected << "Device Config"
                 << "Alarm Config"
                 << "Tour Config";
        if (c.userManager)
            expected << "User Manager";
        expected << "System Config"
                 << "Map";
        if (c.backup)
            expected << "Backup";
        EXPECT_EQ(homeButtons(main), expected);
        EXPECT_EQ(main->hasFunction(15), c.userManager);
        EXPECT_EQ(main->hasFunction(34), c.backup);
        for (int id : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16})
            EXPECT_TRUE(main->hasFunction(id)) << id;
        // No route opens a page that is not registered.
        main->onSelectedFuction(15);
        main->onSelectedFuction(34);
        main->onSelectedFuction(1);
        main->onSelectedFuction(33);
        // A new tab goes directly behind Home. For the administrator 15 opens first and 34 is then
        // put in front of it, giving 0, 34, 15; the second user ends with 0, 34 and the cloud user
        // with 0. Ids 1 and 33 open nothing for any of them.
        QList<int> open = {0};
        if (c.userManager)
            open = {0, 15};
        if (c.backup)
            open.insert(1, 34);
        EXPECT_EQ(tabs(main), open);
    }
    // The last window belongs to the cloud user, so it goes before the server it logged in to is
    // stopped.
    m_window.reset();
    cloud.stop();
}

TEST_F(MainWindowTest, TheLiveViewTitlesAreNumbered)
{
    loginAdmin();
    CULPMainWidget* main = window();
    for (int id : {2, 3, 4, 5})
        main->onSelectedFuction(id);
    // The titles are read after all four pages are open, so a later page that renamed an earlier
    // tab would show up here. Ids 2 to 5 carry the numbers 1 to 4.
    QStringList titles;
    for (int id : {2, 3, 4, 5})
        titles << main->tabBar()->tab(id)->tabButton()->text();
    EXPECT_EQ(titles, QStringList({"Monitor(1)", "Monitor(2)", "Monitor(3)", "Monitor(4)"}));
}

TEST_F(MainWindowTest, APageOpenedTwiceHasOneTabAndOnePage)
{
    loginAdmin();
    CULPMainWidget* main = window();
    main->onSelectedFuction(6);
    // Going back to Home first makes the second selection of 6 do visible work: it has to bring
    // the existing tab forward.
    main->onSelectedFuction(0);
    EXPECT_EQ(main->tabBar()->currentId(), 0);
    main->onSelectedFuction(6);
    EXPECT_EQ(tabs(main), QList<int>({0, 6}));
    EXPECT_EQ(main->tabBar()->currentId(), 6);
    // Two pages are Home and page 6; a second copy would make three.
    ASSERT_EQ(main->pageStack()->count(), 2);
    QWidget* page = m_factory->getFuncWidget(6);
    EXPECT_EQ(main->pageStack()->currentWidget(), page);
}

TEST_F(MainWindowTest, WithoutTheRightATipSaysNoPowerAndTheCurrentTabStays)
{
    const struct
    {
        const char* user;
        int page;
        int right;
    } table[] = {
        {"viewer", 6, OVK_RIGHT_DEVICE_MANAGER},
        {"configless", 13, OVK_RIGHT_DEVICE_CONFIG},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.page);
        m_window.reset();
        // Every right but the page's.
        loginUser(row.user, 0x3ff & ~(1 << row.right));
        // Tips gathered in an earlier pass would otherwise be counted with this one's.
        m_tips.clear();
        CULPMainWidget* main = window();
        // Page 7 is opened first so that the refusal is seen to keep the current tab; starting
        // from Home, a fall back to Home would look the same.
        main->onSelectedFuction(7);
        ASSERT_EQ(main->tabBar()->currentId(), 7);
        // Taken after page 7 is built, so an unchanged count shows that the refused page was not
        // even constructed.
        const int built = PlainTestPage::built;
        main->onSelectedFuction(row.page);
        EXPECT_EQ(tips(), QStringList{"No Power!"});
        EXPECT_EQ(tabs(main), QList<int>({0, 7}));
        EXPECT_EQ(main->tabBar()->currentId(), 7);
        EXPECT_EQ(main->pageStack()->currentWidget(), m_factory->getFuncWidget(7));
        EXPECT_EQ(PlainTestPage::built, built);
    }
}

TEST_F(MainWindowTest, AFunctionWithoutAPageInThisBuildOpensNoTab)
{
    loginAdmin();
    // A null constructor leaves the function known but without a page to build; the user has the
    // right, so the tip is a different one from "No Power!".
    m_factory->setPageConstructor(6, nullptr);
    CULPMainWidget* main = window();
    main->onSelectedFuction(7);
    main->onSelectedFuction(6);
    EXPECT_EQ(tips(), QStringList{"This function is not available in this version."});
    EXPECT_EQ(tabs(main), QList<int>({0, 7}));
    EXPECT_EQ(main->tabBar()->currentId(), 7);
}

TEST_F(MainWindowTest, ClosingTheCurrentTabShowsTheFirstTab)
{
    loginAdmin();
    CULPMainWidget* main = window();
    main->onSelectedFuction(6);
    main->onSelectedFuction(7);
    EXPECT_EQ(tabs(main), QList<int>({0, 7, 6}));
    // Page 6 sits right beside the closed tab, yet Home is the one shown afterwards.
    main->tabBar()->tab(7)->onClosed();
    EXPECT_EQ(tabs(main), QList<int>({0, 6}));
    EXPECT_EQ(main->tabBar()->currentId(), 0);
    EXPECT_EQ(main->pageStack()->currentWidget(), main->homeWidget());
}

TEST_F(MainWindowTest, ATabDraggedOutOpensASecondWindowAndDroppedBackReturns)
{
    loginAdmin();
    CULPMainWidget* main = window();
    main->onSelectedFuction(6);
    QWidget* page = m_factory->getFuncWidget(6);

    // The second argument tells where the tab was dropped: 0 opens a further window for it, 1
    // takes it into the window the call is made on.
    main->onDropWidget(record(main, 6), 0);
    ASSERT_EQ(main->furtherWindows().size(), 1);
    CULPMainWidget* second = main->furtherWindows().first();
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->size(), CAppSettings::windowSize());
    EXPECT_EQ(second->windowTitle(), QCoreApplication::applicationName());
    EXPECT_EQ(tabs(second), QList<int>({0, 6}));
    // The same widget moves across; the page is not built a second time and so keeps its state.
    EXPECT_EQ(second->pageStack()->currentWidget(), page);
    EXPECT_EQ(tabs(main), QList<int>{0});
    EXPECT_EQ(main->pageStack()->indexOf(page), -1);

    // The record is taken from the second window, which holds the tab now, but the drop is handed
    // to the first. The emptied window stays in being with its Home page.
    main->onDropWidget(record(second, 6), 1);
    EXPECT_EQ(tabs(main), QList<int>({0, 6}));
    EXPECT_EQ(main->tabBar()->currentId(), 6);
    EXPECT_EQ(main->pageStack()->currentWidget(), page);
    EXPECT_EQ(tabs(second), QList<int>{0});
    EXPECT_EQ(second->pageStack()->currentWidget(), second->homeWidget());
}

TEST_F(MainWindowTest, TheCurrentTabDraggedOutOpensASecondWindowAtTheCursor)
{
    // The two sizes differ, so the 900 by 640 expected below can have come from the first alone.
    setWindowSizes({900, 640}, {800, 600});
    loginAdmin();
    CULPMainWidget* main = window();
    main->show();
    main->onSelectedFuction(6);
    QWidget* page = m_factory->getFuncWidget(6);
    // The cursor position becomes the top left corner of the new window, hence the 150 and 90 in
    // the expected geometry.
    QCursor::setPos(150, 90);

    // Pressed on the tab and moved: off screen the drag ends at once, dropped on nothing.
    QToolButton* tab = main->tabBar()->tab(6)->tabButton();
    QTest::mousePress(tab, Qt::LeftButton, {}, QPoint(20, 20));
    // Moving by exactly the start distance is the smallest move that counts as a drag.
    const QPoint to(20 + QApplication::startDragDistance(), 20);
    // A move event names no button as its cause; the held left button goes into the set of pressed
    // buttons. The event is sent directly, so the drag is over when the call returns.
    QMouseEvent move(QEvent::MouseMove, to, tab->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(tab, &move);

    ASSERT_EQ(main->furtherWindows().size(), 1);
    CULPMainWidget* second = main->furtherWindows().first();
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->geometry(), QRect(150, 90, 900, 640));
    EXPECT_EQ(tabs(second), QList<int>({0, 6}));
    EXPECT_EQ(second->tabBar()->tab(0)->tabButton()->text(), "Home");
    EXPECT_EQ(second->tabBar()->currentId(), 6);
    EXPECT_EQ(second->pageStack()->currentWidget(), page);
    EXPECT_EQ(tabs(main), QList<int>{0});
    EXPECT_EQ(main->pageStack()->indexOf(page), -1);
    EXPECT_EQ(main->tabBar()->currentId(), 0);
    EXPECT_EQ(main->pageStack()->currentWidget(), main->homeWidget());
}

TEST_F(MainWindowTest, AnUnknownDropIsIgnored)
{
    loginAdmin();
    CULPMainWidget* main = window();
    // The first record has an unknown id with a valid drop kind, the second a known id with a drop
    // kind that is neither 0 nor 1.
    main->onDropWidget({99, "Other", QIcon(), true, nullptr}, 0);
    main->onDropWidget({6, "Device Manager", QIcon(), true, nullptr}, 2);
    EXPECT_TRUE(main->furtherWindows().isEmpty());
    EXPECT_EQ(tabs(main), QList<int>{0});
}

// The stack renumbers its pages when one leaves; the tab closed is the one of the page that
// left, not the one that moved into its place.
TEST_F(MainWindowTest, APageLeavingAfterAnotherClosesItsOwnTab)
{
    loginAdmin();
    CULPMainWidget* main = window();
    for (int id : {6, 7, 9})
        main->onSelectedFuction(id);
    // With pages stacked in the order of opening, 6, 7 and 9 sit at 1, 2 and 3 behind Home. Once 6
    // leaves, 7 and 9 move to 1 and 2, so an index remembered from before would name the wrong
    // page.
    main->onDropWidget(record(main, 6), 0);
    EXPECT_EQ(tabs(main), QList<int>({0, 9, 7}));
    main->onSelectedFuction(9);
    main->onDropWidget(record(main, 9), 0);
    EXPECT_EQ(tabs(main), QList<int>({0, 7}));
    ASSERT_EQ(main->furtherWindows().size(), 2);
    EXPECT_EQ(tabs(main->furtherWindows().at(1)), QList<int>({0, 9}));
    // The page left behind still closes its own tab when it goes.
    main->onDropWidget(record(main, 7), 0);
    EXPECT_EQ(tabs(main), QList<int>{0});
}

TEST_F(MainWindowTest, ALiveViewPageAsksOnlyTheWindowThatShowsIt)
{
    // The constructor is replaced before page 2 is first built, which is what makes the static
    // cast further down valid.
    m_factory->setPageConstructor(2, &CFuncWidgetManager::construct<RequestingPage>);
    loginAdmin();
    CULPMainWidget* main = window();
    main->onSelectedFuction(2);
    // Selecting the page again must not change the answer to its request: page 8 still gets one
    // tab.
    main->onSelectedFuction(2);
    auto* live = static_cast<RequestingPage*>(m_factory->getFuncWidget(2));
    emit live->emitGotoFunctionWidget(8);
    EXPECT_EQ(tabs(main), QList<int>({0, 8, 2}));

    main->onDropWidget(record(main, 2), 0);
    CULPMainWidget* second = main->furtherWindows().first();
    // Page 8 is made current in the first window so that a request wrongly answered there would
    // show as a changed tab or a changed selection.
    main->onSelectedFuction(8);
    emit live->emitGotoFunctionWidget(9);
    EXPECT_EQ(tabs(second), QList<int>({0, 9, 2}));
    EXPECT_EQ(second->tabBar()->currentId(), 9);
    // The window the page left is not touched.
    EXPECT_EQ(tabs(main), QList<int>({0, 8}));
    EXPECT_EQ(main->tabBar()->currentId(), 8);
}

TEST_F(MainWindowTest, ThePagesComeFromTheFactoryBuiltAsItsTableSays)
{
    loginAdmin();
    CULPMainWidget* main = window();
    // Each row pairs a page id with the first window number the factory has to hand to that page's
    // constructor.
    const struct
    {
        int id;
        int firstWindow;
    } windowed[] = {{2, 0}, {3, 64}, {7, 256}};
    for (const auto& c : windowed) {
        SCOPED_TRACE(c.id);
        main->onSelectedFuction(c.id);
        const auto* page = dynamic_cast<WindowTestPage*>(main->pageStack()->currentWidget());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->firstWindow, c.firstWindow);
        // The page is built without a parent and belongs to the window afterwards, since a Qt
        // layout reparents a widget added to it.
        EXPECT_FALSE(page->bornWithParent);
        EXPECT_EQ(page->parentWidget(), main);
    }
    main->onSelectedFuction(6);
    const auto* plain = dynamic_cast<PlainTestPage*>(main->pageStack()->currentWidget());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain, m_factory->getFuncWidget(6));
}

class WindowSearch : public MainWindowTest
{
protected:
    // The emulator runs before the library reads the search targets.
    void configure(QSettings& settings) override
    {
        DevSimConfig config;
        DevSimDevice device;
        device.address = "127.0.0.1";
        device.serial = "SNLAN";
        device.mac = "00:11:22:33:44:61";
        // A single device is emulated, so the search result is complete at one row.
        config.devices = {device};
        m_sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        // The port is asked for once the emulator runs and is stored before the base class does
        // its part of the configuration.
        m_searchPort = m_sim->searchPort();
        MainWindowTest::configure(settings);
    }
};

TEST_F(WindowSearch, EveryWindowSearchesTheLanOnceWhenBuilt)
{
    loginAdmin();
    QStandardItemModel* found = CModelManager::instance()->model(CModelManager::SearchResult);
    CULPMainWidget* main = window();
    const QList<CSearchDeviceThread*> searches = main->findChildren<CSearchDeviceThread*>();
    ASSERT_EQ(searches.size(), 1);
    // The wait keeps the event loop running, for up to 20 seconds, so results from the search
    // thread can reach the model.
    ASSERT_TRUE(QTest::qWaitFor([&] { return found->rowCount() == 1; }, 20000));
    EXPECT_EQ(found->item(0, 2)->text(), "SNLAN");
    // The search is left to finish before the second window is built, which keeps the two searches
    // apart.
    ASSERT_TRUE(QTest::qWaitFor([&] { return searches.first()->isFinished(); }, 20000));

    main->onSelectedFuction(6);
    main->onDropWidget(record(main, 6), 0);
    EXPECT_EQ(main->furtherWindows().first()->findChildren<CSearchDeviceThread*>().size(), 1);
}

TEST_F(MainWindowTest, EveryMainWindowWritesItsLogoutRow)
{
    loginAdmin();
    const LogFile file(m_home.filePath("data/users/admin/logs.db"));
    // The login row is written in the background; waiting for it makes sure it comes first in the
    // file, ahead of the logout rows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !file.rows("operateLogInfo").isEmpty(); }, 20000));
    CULPMainWidget* main = window();
    main->onSelectedFuction(6);
    main->onDropWidget(record(main, 6), 0);
    ASSERT_EQ(main->furtherWindows().size(), 1);

    // One second is taken off so that a row time stored without its fraction does not fall before
    // the mark.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // Destroying the first window takes the further window with it, and both write their row on
    // the way out. The log is shut down next, before the file is read.
    m_window.reset();
    CSqlLogManager::shutdown();
    const QList<StoredRow> rows = file.rows("operateLogInfo");
    // One login row and a logout row from each of the two windows make three.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].subType, 1);
    // The login row is skipped; the rest have to be logout rows tied to no device or channel,
    // which -1 stands for.
    for (const StoredRow& row : rows.mid(1)) {
        EXPECT_EQ(row.logType, 0);
        EXPECT_EQ(row.subType, 2);
        EXPECT_EQ(row.device, -1);
        EXPECT_EQ(row.channel, -1);
        EXPECT_GE(row.time, before);
        EXPECT_TRUE(row.info.isEmpty());
    }
}

} // namespace

#include "test_mainwindow.moc"
