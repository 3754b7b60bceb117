// The administrator's user road through the whole program: log in through the login dialog, fill
// and thin the user cards on the User Manager page, take Playback from an operator and give it a
// password, then end the run and log in as that operator through the next run's login dialog.
// And an operator with few rights who gets the administrator's devices through Backup.
#include "../shell/messageboxanswer.h"
#include "apphome.h"
#include "capplifecycle.h"
#include "cappsettings.h"
#include "capptiming.h"
#include "cbackupwidget.h"
#include "cfuncwidgetmanager.h"
#include "cglobaldata.h"
#include "chomewidget.h"
#include "clogindlg.h"
#include "cmaintabbar.h"
#include "cmodelmanager.h"
#include "csqllogmanager.h"
#include "culpmainwidget.h"
#include "fancymessagebox.h"
#include "logintyper.h"
#include "quiethome.h"
#include "userpagesfixture.h"

#include <QApplication>
#include <QSettings>
#include <QStackedLayout>
#include <QTimer>

namespace {

QString loggedInUser()
{
    OVK_UserInfo user;
    CGlobalLogic::instance()->getLoginedUser(&user);
    return QString::fromLocal8Bit(user.Name);
}

class UserRoad : public testing::Test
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
        qputenv("PULSE_SERVER", "unix:/nonexistent");
        QObject::connect(FancyMessageBox::instance(), &FancyMessageBox::tipShown, &m_tipReceiver,
                         [this](const QString& text) { m_tips << text; });
    }

    void TearDown() override
    {
        if (m_running)
            m_running->shutDown(0);
        CSqlLogManager::resetForTest();
        CAppSettings::resetForTest();
        qunsetenv("PULSE_SERVER");
        CAppTiming::instance().lanSearchMs = CAppTiming().lanSearchMs;
    }

    // One run of the program up to its main window, logged in through the login dialog.
    void startAs(CAppLifecycle& run, const QString& user, const QString& password)
    {
        LoginTyper typer(user, password);
        ASSERT_EQ(run.startUp(), CAppLifecycle::Start::Running);
        m_running = &run;
        ASSERT_TRUE(typer.shown);
        ASSERT_EQ(loggedInUser(), user);
    }

    // Ends the run the way the tray's Quit does: the main window goes and the logout is written.
    void endRun()
    {
        m_running->shutDown(0);
        m_running = nullptr;
    }

    CULPMainWidget* window() const { return m_running->mainWindow(); }

    QList<CUserInfoWidget*> cards(CUserManageWidget* page) const
    {
        QList<CUserInfoWidget*> shown;
        for (CUserInfoWidget* card : page->userList()->findChildren<CUserInfoWidget*>())
            if (card->isVisible())
                shown << card;
        std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
        return shown;
    }

    QStringList cardNames(CUserManageWidget* page) const
    {
        QStringList names;
        for (CUserInfoWidget* card : cards(page))
            names << QString::fromLocal8Bit(card->userInfo().Name);
        return names;
    }

    CUserInfoWidget* card(CUserManageWidget* page, const QString& name) const
    {
        for (CUserInfoWidget* c : cards(page))
            if (QString::fromLocal8Bit(c->userInfo().Name) == name)
                return c;
        return nullptr;
    }

    static QToolButton* named(QWidget* c, const char* objectName)
    {
        return c->findChild<QToolButton*>(objectName, Qt::FindDirectChildrenOnly);
    }

    static QToolButton* withText(QWidget* parent, const QString& text)
    {
        for (QToolButton* b : parent->findChildren<QToolButton*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }

    // Presses the home page's button of that title and gives the tips it brought.
    QStringList pressHome(const QString& title)
    {
        m_tips.clear();
        QToolButton* button = withText(window()->homeWidget(), title);
        EXPECT_NE(button, nullptr) << qPrintable(title);
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        return m_tips;
    }

    // The devices of the device tree the live view shows.
    static QStringList treeDevices()
    {
        QStringList names;
        std::function<void(const QStandardItem*)> walk = [&](const QStandardItem* item) {
            for (int row = 0; row < item->rowCount(); ++row) {
                const QStandardItem* child = item->child(row);
                if (child->data(CModelManager::ItemTypeRole).toInt() == CModelManager::DeviceItem)
                    names << child->text();
                walk(child);
            }
        };
        walk(CModelManager::instance()->model(CModelManager::DeviceTree)->invisibleRootItem());
        return names;
    }

    AppHome m_home;
    CAppLifecycle m_adminRun;
    CAppLifecycle m_operatorRun;
    CAppLifecycle m_restartedRun;
    CAppLifecycle* m_running = nullptr;
    QObject m_tipReceiver;
    QStringList m_tips;
};

TEST_F(UserRoad, AnOperatorWithoutPlaybackIsRefusedItAfterTheAdministratorSetsItUp)
{
    startAs(m_adminRun, "admin", "watch");
    m_tips.clear();
    QToolButton* home = withText(window()->homeWidget(), "User Manager");
    ASSERT_NE(home, nullptr);
    QTest::mouseClick(home, Qt::LeftButton);
    EXPECT_EQ(window()->tabBar()->currentId(), CFuncWidgetManager::UserPage);
    auto* page = qobject_cast<CUserManageWidget*>(window()->pageStack()->currentWidget());
    ASSERT_NE(page, nullptr);
    CUserListWidget* list = page->userList();
    ASSERT_TRUE(list->isVisible());

    ASSERT_EQ(cardNames(page), QStringList{"admin"});
    EXPECT_TRUE(named(card(page, "admin"), "ButtonUserTag")->isVisible());
    EXPECT_FALSE(named(card(page, "admin"), "TabCloseButton")->isVisible());
    // A new card shows from the event loop, as the layout queues it.
    const auto add = [list] {
        QTest::mouseClick(list->addButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
    };
    for (int i = 0; i < 4; ++i)
        add();
    ASSERT_EQ(cardNames(page),
              (QStringList{"admin", "operator", "operator2", "operator3", "operator4"}));
    EXPECT_FALSE(list->addButton()->isVisible());
    QTest::mouseClick(named(card(page, "operator2"), "TabCloseButton"), Qt::LeftButton);
    EXPECT_EQ(cardNames(page), (QStringList{"admin", "operator", "operator3", "operator4"}));
    EXPECT_TRUE(list->addButton()->isVisible());
    add();
    EXPECT_EQ(cardNames(page),
              (QStringList{"admin", "operator", "operator3", "operator4", "operator2"}));

    CUserInfoWidget* op = card(page, "operator");
    ASSERT_NE(op, nullptr);
    QTest::mouseClick(named(op, "UserButton"), Qt::LeftButton);
    CUserAuthorityWidget* rights = op->authorityDialog();
    ASSERT_TRUE(rights->isVisible());
    qobject_cast<QStandardItemModel*>(rights->table()->model())
        ->item(OVK_RIGHT_PLAYBACK, 0)
        ->setCheckState(Qt::Unchecked);
    QTest::mouseClick(rights->okButton(), Qt::LeftButton);
    EXPECT_EQ(storedUser("operator").Right, 0x3FD);
    QTest::mouseClick(named(op, "EditDeviceButton"), Qt::LeftButton);
    const QList<QLineEdit*> fields = op->findChildren<QLineEdit*>();
    fields.at(1)->setText("night");
    fields.at(2)->setText("night");
    QTest::mouseClick(withText(op, "OK"), Qt::LeftButton);
    EXPECT_STREQ(storedUser("operator").Password, "night");
    EXPECT_TRUE(m_tips.isEmpty()) << m_tips.join('|').toStdString();
    endRun();

    startAs(m_operatorRun, "operator", "night");
    window()->onSelectedFuction(CFuncWidgetManager::PlaybackPage);
    EXPECT_EQ(m_tips, QStringList{"No Power!"});
    EXPECT_EQ(window()->tabBar()->tab(CFuncWidgetManager::PlaybackPage), nullptr);

    // A right the operator kept still opens its page.
    m_tips.clear();
    window()->onSelectedFuction(CFuncWidgetManager::LogPage);
    EXPECT_TRUE(m_tips.isEmpty()) << m_tips.join('|').toStdString();
    EXPECT_NE(window()->tabBar()->tab(CFuncWidgetManager::LogPage), nullptr);
}

// The administrator exports the device list; an operator with live view, playback and PTZ
// rights, who may not open the device manager, imports it through Backup and has the devices in
// their own tree after the restart the import asks for.
TEST_F(UserRoad, AnOperatorWithFewRightsGetsDevicesThroughBackup)
{
    startAs(m_adminRun, "admin", "watch");
    ASSERT_GT(CGlobalLogic::instance()->addDevice(0, false, "127.0.0.5", 34567, QString(), "admin",
                                                  "", "gate", OVK_VENDOR_NATIVE),
              0);
    const int fewRights =
        1 << OVK_RIGHT_MONITOR_PROJ | 1 << OVK_RIGHT_PLAYBACK | 1 << OVK_RIGHT_PTZ;
    ASSERT_GT(CGlobalLogic::instance()->addUser("watcher", "night", fewRights), 0);
    ASSERT_EQ(pressHome("Backup"), QStringList());
    auto* backup = qobject_cast<CBackupWidget*>(window()->pageStack()->currentWidget());
    ASSERT_NE(backup, nullptr);
    QTest::mouseClick(withText(backup, "Export"), Qt::LeftButton);
    EXPECT_EQ(m_tips, QStringList{"Export devices database succeed"});
    endRun();

    startAs(m_operatorRun, "watcher", "night");
    // The models outlive a run in this process: the admin's device leaves them when the
    // watcher's reload tells it gone.
    EXPECT_TRUE(QTest::qWaitFor([] { return treeDevices().isEmpty(); }, 20000))
        << treeDevices().join(", ").toStdString();
    EXPECT_EQ(pressHome("Device Manager"), QStringList{"No Power!"});
    ASSERT_EQ(pressHome("Backup"), QStringList());
    EXPECT_EQ(window()->tabBar()->currentId(), CFuncWidgetManager::BackupPage);
    backup = qobject_cast<CBackupWidget*>(window()->pageStack()->currentWidget());
    ASSERT_NE(backup, nullptr);
    QString question;
    QTimer::singleShot(0, [&] {
        answer(
            [&] {
                QTest::mouseClick(withText(backup, "Import"), Qt::LeftButton);
                return 0;
            },
            [&](CMessageBox* box) {
                question = textLabel(box)->text();
                buttons(box).at(0)->click();
            });
        // An import that asked nothing ends nothing: the loop is left here.
        if (question.isEmpty())
            QCoreApplication::exit(0);
    });
    const int exitCode = QApplication::exec();
    EXPECT_EQ(question, "Devices imported: 1, already in the list: 0, failed: 0\n"
                        "Added: \"gate\"\n"
                        "Do you want to restart this application immediately?");
    EXPECT_EQ(exitCode, 799);
    endRun();

    startAs(m_restartedRun, "watcher", "night");
    EXPECT_TRUE(QTest::qWaitFor([] { return treeDevices() == QStringList{"gate"}; }, 20000))
        << treeDevices().join(", ").toStdString();
}

} // namespace
