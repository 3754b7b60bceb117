// The program's start-up and shutdown, driven in-process against the real library: defaults
// in an empty home, the single-instance lock, the restart on exit code 799, and the restore of
// the last live windows.
#include "apphome.h"
#include "cappexitcodes.h"
#include "capplifecycle.h"
#include "cappname.h"
#include "cappresources.h"
#include "cappsettings.h"
#include "capptiming.h"
#include "ccrashhandler.h"
#include "cdesktopinfotipwidget.h"
#include "cfuncwidgetmanager.h"
#include "cglobaldata.h"
#include "cgloballogic.h"
#include "cipher.h"
#include "clogindlg.h"
#include "cloudservice.h"
#include "cmaintabbar.h"
#include "cmodelmanager.h"
#include "crealplaywidget.h"
#include "csqllogmanager.h"
#include "culpmainwidget.h"
#include "cwizarddlg.h"
#include "devicerecordfile.h"
#include "devsim.h"
#include "fancymessagebox.h"
#include "ilivepage.h"
#include "logfile.h"
#include "ovkclient.h"
#include "queuedspy.h"
#include "recordstore.h"
#include "skin.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStandardItemModel>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

// OVK_Client_EnableAutoModDeviceIP answers 0 while the library is not initialised.
bool libraryInitialised()
{
    // The call is a setter used as a probe: its answer tells whether the library is up, and the
    // value passed does not matter to the tests here.
    return OVK_Client_EnableAutoModDeviceIP(false) != 0;
}

// Login step for tests that are not about the dialog. It logs the local user in directly, platform
// 0 and no server, and turns the gateway's positive result into the bool that the lifecycle
// expects.
bool adminLogin()
{
    return CGlobalLogic::instance()->userLogin(QStringLiteral("admin"), QStringLiteral("watch"), 0,
                                               "") > 0;
}

// Gives each test a home of its own, a lifecycle that logs in without a dialog, and a helper
// process able to hold the instance lock. Settings, timing, log store and shared data are
// singletons of the test process, so SetUp and TearDown bring them back to a known state by hand.
class LifecycleTest : public testing::Test
{
protected:
    // The order matters: the settings file is written first, then the settings singleton is reset,
    // so that the next start-up reads the values from this test's home and not ones cached by an
    // earlier test.
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // Each main window searches the LAN: briefly, and on loopback where nobody answers.
        CAppTiming::instance().lanSearchMs = 100;
        {
            // The block ends the QSettings object, which writes its values to the file before the
            // reset below.
            QSettings settings = globalSettings();
            for (const char* layer : {"Native", "Dahua", "Discovery"}) {
                settings.setValue(QString("Search/%1Address").arg(layer), "127.0.0.1");
                settings.setValue(QString("Search/%1Port").arg(layer), 9);
            }
        }
        CAppSettings::resetForTest();
        CGlobalData::instance()->resetForTest();
        // No sound server is spawned for these tests.
        qputenv("PULSE_SERVER", "unix:/nonexistent");
        // Without this, start-up would run the modal login dialog and wait for input. Tests that
        // need another outcome replace the step before they call startUp().
        m_life.setLoginStep(&adminLogin);
    }

    void TearDown() override
    {
        // A test that has already killed its holder skips this. Otherwise the wait makes sure the
        // process is gone before the next test begins.
        if (m_holder.state() != QProcess::NotRunning) {
            m_holder.kill();
            m_holder.waitForFinished();
        }
        // Each run's store stopped at its shutdown; the next test opens its own.
        CSqlLogManager::resetForTest();
        CAppSettings::resetForTest();
        // The timing object is shared by the whole test process, so the default is taken from a
        // freshly built one and put back.
        CAppTiming::instance().lanSearchMs = CAppTiming().lanSearchMs;
    }

    // Starts a second process that takes the instance lock, and returns once that process has
    // printed "locked". Waiting for the line matters: a process that has merely started may not
    // hold the lock yet, and a start-up in the test could win it.
    void startLockHolder()
    {
        m_holder.start(QStringLiteral(LOCK_HOLDER), {CAppLifecycle::instanceLockPath()});
        ASSERT_TRUE(m_holder.waitForStarted());
        ASSERT_TRUE(m_holder.waitForReadyRead(20000));
        ASSERT_EQ(m_holder.readLine().trimmed(), "locked");
    }

    // Opens the program-wide settings file anew on each call. Used as a temporary, the object
    // writes its change when the statement ends, so a setValue() on it has reached the file before
    // the next line runs.
    QSettings globalSettings() const
    {
        return QSettings(m_home.filePath("config.ini"), QSettings::IniFormat);
    }

    // Members are destroyed in reverse order, so the home outlives the lifecycle that works in it.
    AppHome m_home;
    CAppLifecycle m_life;
    QProcess m_holder;
};

// Covers a whole run without stored settings: the window's default look after start-up, then what
// shutdown leaves in the settings file.
TEST_F(LifecycleTest, StartUpInAnEmptyHomeUsesTheDefaults)
{
    ASSERT_EQ(m_life.startUp(), CAppLifecycle::Start::Running);
    CULPMainWidget* window = m_life.mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), QSize(1080, 720));
    // The default size is also the smallest one allowed, so the first window cannot be made
    // smaller.
    EXPECT_EQ(window->minimumSize(), QSize(1080, 720));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window->windowTitle(), QCoreApplication::applicationName());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(libraryInitialised());

    m_life.shutDown(0);
    EXPECT_FALSE(libraryInitialised());
    // Opened after shutDown(), because the width and the alarm switches are expected in the file
    // by then.
    const QSettings saved = globalSettings();
    EXPECT_EQ(saved.value("GUI/width").toInt(), 1080);
    EXPECT_TRUE(saved.contains("AlarmGlobal/MotionDetect"));
    // The login came from adminLogin and not from the dialog, so no user name may have been
    // remembered.
    EXPECT_FALSE(saved.contains("Login/username"));
}

// From start-up on, an item view shows a name it shortens whole as its tip, as the pointer rests
// on it.
TEST_F(LifecycleTest, StartUpGivesShortenedItemsTheirWholeTextAsTip)
{
    ASSERT_EQ(m_life.startUp(), CAppLifecycle::Start::Running);
    const QString name = QStringLiteral("Parking entrance, north gate 1");
    QStandardItemModel model;
    model.appendRow(new QStandardItem(name));
    QTableView table;
    table.setModel(&model);
    // 60 pixels are too few for the 30 characters of the name, so the view has to shorten it.
    table.setColumnWidth(0, 60);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    const QPoint at = table.visualRect(model.index(0, 0)).center();
    // Sending the help event directly spares the test the hover delay. It goes to the viewport,
    // whose coordinates visualRect() uses; the global position is where the tip is placed.
    QHelpEvent event(QEvent::ToolTip, at, table.viewport()->mapToGlobal(at));
    QApplication::sendEvent(table.viewport(), &event);
    EXPECT_TRUE(QToolTip::isVisible());
    // The tip may be rich text, so it is parsed and compared as plain text. A direct comparison
    // would fail on markup around the name.
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    EXPECT_EQ(shown.toPlainText(), name);
    m_life.shutDown(0);
}

TEST_F(LifecycleTest, WindowStatusChoosesHowTheMainWindowOpens)
{
    // Of the three stored numbers, 2 opens the window maximised; 5 and 0 both give a normal
    // window.
    const struct
    {
        int status;
        Qt::WindowState state;
    } cases[] = {{2, Qt::WindowMaximized}, {5, Qt::WindowNoState}, {0, Qt::WindowNoState}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // The file is changed first and the cached settings dropped after, so the start-up below
        // reads this case's value. Each case then runs a lifecycle of its own in place of m_life.
        globalSettings().setValue("GUI/windowstatus", c.status);
        CAppSettings::resetForTest();
        CAppLifecycle life;
        life.setLoginStep(&adminLogin);
        ASSERT_EQ(life.startUp(), CAppLifecycle::Start::Running);
        // Both sides are masked to the maximised bit, because a window's state can also carry
        // others, such as the one for the active window. For status 5 both sides come to 0.
        EXPECT_EQ(life.mainWindow()->windowState() & Qt::WindowMaximized,
                  c.state & Qt::WindowMaximized);
        // The maximise button knows: its first click brings a maximised window back.
        const auto* maximise = life.mainWindow()->tabBar()->findChild<QToolButton*>("SysMax");
        ASSERT_NE(maximise, nullptr);
        // The button's checked state has to match the window from the start, or its first click
        // would ask for the state the window is already in.
        EXPECT_EQ(maximise->isChecked(), c.state == Qt::WindowMaximized);
        life.shutDown(0);
    }
}

TEST_F(LifecycleTest, TheMainWindowsLogoutRowReachesTheLogAtShutdown)
{
    ASSERT_EQ(m_life.startUp(), CAppLifecycle::Start::Running);
    const LogFile file(m_home.filePath("data/users/admin/logs.db"));
    // The login row does not have to be in the file when startUp() returns, so the test polls for
    // up to 20 seconds. With it written, the rows counted below are the login and the logout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !file.rows("operateLogInfo").isEmpty(); }, 20000));
    // The main window hands its logout row over as it is destroyed.
    m_life.shutDown(0);
    // Read without any wait: the logout row must be on disk by the time shutDown() returns.
    const QList<StoredRow> rows = file.rows("operateLogInfo");
    ASSERT_EQ(rows.size(), 2);
    // Sub-type 1 is the login row and 2 the logout row. The logout belongs to no device, hence the
    // -1.
    EXPECT_EQ(rows[0].subType, 1);
    EXPECT_EQ(rows[1].subType, 2);
    EXPECT_EQ(rows[1].device, -1);
}

// Answers every message box that opens while it lives, keeping its title and text.
class BoxAnswerer
{
public:
    // A modal box blocks the code that opened it but runs an event loop of its own, in which this
    // timer keeps firing. Every 10 ms it looks for an active message box, notes its words and
    // accepts it, so the blocked call returns. Other modal widgets are left alone.
    BoxAnswerer()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                titles << box->windowTitle();
                texts << box->text();
                box->accept();
            }
        });
        m_timer.start(10);
    }

    // Title and text are appended together, so the same index in both lists belongs to the same
    // box.
    QStringList titles;
    QStringList texts;

private:
    QTimer m_timer;
};

TEST_F(LifecycleTest, ASecondCopyShowsWhoRunsAndStartsNothing)
{
    // The other process must own the lock before startUp() is called, or this copy would be the
    // one that gets it.
    startLockHolder();
    BoxAnswerer boxes;
    bool loginTried = false;
    // The assignment is also the return value: a step that did run would leave its mark and report
    // a successful login.
    m_life.setLoginStep([&] { return loginTried = true; });

    // The box opens inside startUp(), which returns after the answerer has accepted it.
    EXPECT_EQ(m_life.startUp(), CAppLifecycle::Start::OtherCopy);
    EXPECT_EQ(boxes.titles, QStringList{QString()});
    EXPECT_EQ(boxes.texts,
              QStringList{QCoreApplication::applicationName() + QStringLiteral(" is runnig")});
    EXPECT_FALSE(loginTried);
    EXPECT_FALSE(libraryInitialised());
    // run() meets the same lock again, so it shows a second box and returns 0 without a login.
    // That makes two texts in total.
    EXPECT_EQ(m_life.run(), 0);
    EXPECT_EQ(boxes.texts.size(), 2);
    EXPECT_FALSE(loginTried);
}

// A fresh home finds the program's files beside the executable; files found nowhere are named
// once, in a box and on stderr, and the start goes on.
TEST_F(LifecycleTest, MissingProgramFilesAreNamedOnce)
{
    QTemporaryDir emptyProgram;
    ASSERT_TRUE(emptyProgram.isValid());
    // The first case starts with the home as AppHome made it, the second without the three entries
    // but with the executable's folder to find them in, and the third with neither, as its program
    // folder is empty. The third expects the message to name the executable's folder, not the
    // empty one set for the case.
    const struct
    {
        const char* what;
        bool freshHome;
        QString programFolder; // empty: the executable's
        QStringList boxes;
    } cases[] = {
        {"home with the files", false, QString(), {}},
        {"fresh home", true, QString(), {}},
        {"files nowhere",
         true,
         emptyProgram.path(),
         {QStringLiteral("The program's files skin, sound, translations are missing "
                         "from ") +
          QCoreApplication::applicationDirPath() +
          QStringLiteral(": pictures, sounds or translations will be missing.")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case must come before the others, since the entries are taken out of the
        // shared home here. They are removed again for each fresh case, so what an earlier start
        // put there cannot help a later one.
        if (c.freshHome) {
            for (const char* linked : {"skin", "sound", "translations"})
                QFile::remove(m_home.filePath(linked));
        }
        // Has to be set before startUp(), which looks for the files. An empty string selects the
        // executable's own folder again.
        CAppResources::setProgramFolder(c.programFolder);
        BoxAnswerer boxes;
        CAppLifecycle life;
        // A refused login ends the start early. The files are looked for before that point, so the
        // case still sees the box without opening a main window.
        life.setLoginStep([] { return false; });
        EXPECT_EQ(life.startUp(), CAppLifecycle::Start::NotLoggedIn);
        // When no complaint is expected, one known picture must really be reachable through the
        // skin path; a missing box alone would not prove that.
        if (c.boxes.isEmpty()) {
            EXPECT_TRUE(QFile::exists(skinPath() + QStringLiteral("/icons/ulp.png")));
        }
        life.shutDown(0);
        // The folder setting is shared by the process, so it is put back before the checks and the
        // next case.
        CAppResources::setProgramFolder(QString());
        // Compared after the shutdown, so a second box at any point of the run would make the list
        // too long and fail the case.
        EXPECT_EQ(boxes.texts, c.boxes);
        // This pass's log store stopped at its shutdown; dropping it and the cached settings lets
        // the next pass open its own.
        CSqlLogManager::resetForTest();
        CAppSettings::resetForTest();
    }
}

TEST_F(LifecycleTest, AKilledCopysLockDoesNotBlock)
{
    startLockHolder();
    // A killed process gets no chance to release its lock, so the lock file stays behind with a
    // dead owner. The wait makes sure the owner is really gone before start-up looks at it.
    m_holder.kill();
    ASSERT_TRUE(m_holder.waitForFinished());
    m_life.setLoginStep([] { return false; });

    // NotLoggedIn, and not OtherCopy, shows that start-up got past the lock and as far as the
    // login step.
    EXPECT_EQ(m_life.startUp(), CAppLifecycle::Start::NotLoggedIn);
    m_life.shutDown(0);
}

TEST_F(LifecycleTest, ExitCode799StartsTheProgramAgainAfterShutdown)
{
    // What the starter saw at the moment it was called. The three flags default to the opposite of
    // what the test expects, so a value left unset cannot pass.
    struct Start
    {
        QString program;
        QStringList arguments;
        bool libraryUp = true;
        bool settingsSaved = false;
        bool lockFree = false;
    };
    std::vector<Start> starts;
    // Stands in for launching a process. It samples the state during the call, which is what
    // proves the order: settings saved, library down and lock free before the new copy is started.
    m_life.setStarter([&](const QString& program, const QStringList& arguments) {
        // A new copy would have to take this very lock. Trying with a zero timeout tells at once
        // whether it could, and the local object releases it again when the starter returns.
        QLockFile lock(CAppLifecycle::instanceLockPath());
        const bool free = lock.tryLock(0);
        starts.push_back({program, arguments, libraryInitialised(),
                          globalSettings().contains("GUI/width"), free});
        return true;
    });
    // Queued before run(), so the exit request arrives once the program is handling events.
    QTimer::singleShot(0, [] { QCoreApplication::exit(kRestartExitCode); });

    // The restart code is used up inside run(), which returns 0 and not 799.
    EXPECT_EQ(m_life.run(), 0);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, QCoreApplication::applicationFilePath());
    EXPECT_TRUE(starts[0].arguments.isEmpty());
    EXPECT_FALSE(starts[0].libraryUp);
    EXPECT_TRUE(starts[0].settingsSaved);
    EXPECT_TRUE(starts[0].lockFree);
}

TEST_F(LifecycleTest, AnotherExitCodeStartsNothing)
{
    int starts = 0;
    // Counts the call and answers true, as a successful start would.
    m_life.setStarter([&](const QString&, const QStringList&) { return ++starts > 0; });
    // An exit code other than 799 must not reach the starter; run() returns 0 here as well, not 3.
    QTimer::singleShot(0, [] { QCoreApplication::exit(3); });

    EXPECT_EQ(m_life.run(), 0);
    EXPECT_EQ(starts, 0);
}

// Acts once on the login dialog when it runs modally, keeping what its fields held then and
// the tips shown before it.
class LoginDialogAnswerer
{
public:
    // Takes the action to perform on the dialog. Like BoxAnswerer it polls from a timer, because
    // the dialog blocks the test's own code while it runs modally.
    explicit LoginDialogAnswerer(std::function<void(CLoginDlg*)> answer)
        : m_answer(std::move(answer))
    {
        // The message box singleton outlives this object. Naming the timer as context ends the
        // connection together with the answerer, so no later tip is written into a destroyed list.
        QObject::connect(FancyMessageBox::instance(), &FancyMessageBox::tipShown, &m_timer,
                         [this](const QString& text) { tips << text; });
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<CLoginDlg*>(QApplication::activeModalWidget());
            if (!dialog || shown)
                return;
            // Set before the answer runs, because the key presses and clicks it sends can process
            // events and let the timer fire again while the dialog is still open.
            shown = true;
            // Tips may still arrive after this moment. The copy keeps apart those that came before
            // the dialog, such as the reason why an automatic login failed.
            tipsBeforeDialog = tips;
            // The fields are read before the answer types into them, so they hold what the dialog
            // itself filled in.
            user = dialog->findChild<QLineEdit*>("UserName")->text();
            password = dialog->findChild<QLineEdit*>("Password")->text();
            m_answer(dialog);
        });
        m_timer.start(10);
    }

    // Serves both as the guard against a second answer and as the result that tests check.
    bool shown = false;
    QStringList tips;
    QStringList tipsBeforeDialog;
    QString user;
    QString password;

private:
    std::function<void(CLoginDlg*)> m_answer;
    QTimer m_timer;
};

// Finds the button by its visible text, since the tests know the dialog's buttons by their
// captions. If no button carries the text nothing is clicked and the dialog stays open.
void press(CLoginDlg* dialog, const QString& text)
{
    for (QToolButton* button : dialog->findChildren<QToolButton*>())
        if (button->text() == text)
            QTest::mouseClick(button, Qt::LeftButton);
}

// Turns a plain password into the form kept in the settings file. A failure is recorded with
// EXPECT, as a function that returns a value cannot use ASSERT.
QString enciphered(const char* plain)
{
    char text[256] = {};
    EXPECT_TRUE(encryptPassword(plain, text, sizeof text));
    return QString::fromLatin1(text);
}

// Runs the program with its real login step. m_program never gets a replacement step, so the
// dialog and the automatic login are the ones under test; the inherited m_life stays idle.
class LoginStepTest : public LifecycleTest
{
protected:
    // Settings of an earlier run; a remembered password is stored enciphered.
    void remember(bool autoLogin, const char* password)
    {
        {
            // A null password means "not remembered": savepassword becomes false and the stored
            // password is empty. The inner block writes the file before the cached settings are
            // dropped.
            QSettings settings = globalSettings();
            settings.setValue("Login/autologin", autoLogin);
            settings.setValue("Login/username", "admin");
            settings.setValue("Login/savepassword", password != nullptr);
            settings.setValue("Login/password", password ? enciphered(password) : QString());
        }
        CAppSettings::resetForTest();
        // The snapshot is taken from the file, so later comparisons see exactly what a run has
        // added, changed or removed.
        m_remembered = loginKeys();
    }

    // Reads the whole Login group into a map whose keys lack the "Login/" prefix. Comparing two
    // such maps also catches keys that appear or vanish, not just changed values.
    QVariantMap loginKeys() const
    {
        QSettings settings = globalSettings();
        settings.beginGroup("Login");
        QVariantMap keys;
        for (const QString& key : settings.childKeys())
            keys.insert(key, settings.value(key));
        return keys;
    }

    // The name is empty while nobody is logged in, which the cancelled login relies on.
    static QString loggedInUser()
    {
        OVK_UserInfo user;
        CGlobalLogic::instance()->getLoginedUser(&user);
        return QString::fromLocal8Bit(user.Name);
    }

    QVariantMap m_remembered;
    // The program's own login step, the login dialog.
    CAppLifecycle m_program;
};

TEST_F(LoginStepTest, AnAutomaticLoginNeedsNoDialogAndWritesNothing)
{
    remember(true, "watch");
    // No dialog is expected. Should one open, Cancel ends it, so the test fails on its checks and
    // does not hang.
    LoginDialogAnswerer answerer([](CLoginDlg* dialog) { press(dialog, "Cancel"); });

    ASSERT_EQ(m_program.startUp(), CAppLifecycle::Start::Running);
    EXPECT_FALSE(answerer.shown);
    EXPECT_EQ(loggedInUser(), "admin");
    // Checked twice, after start-up and after shutdown, since either could rewrite the login keys.
    EXPECT_EQ(loginKeys(), m_remembered);
    m_program.shutDown(0);
    EXPECT_EQ(loginKeys(), m_remembered);
}

TEST_F(LoginStepTest, AFailedAutomaticLoginShowsWhyThenTheDialogFilledIn)
{
    // Without a remembered password the automatic login sends an empty one.
    remember(true, nullptr);
    // Just the password is typed. The user name must come from the settings, or the login with OK
    // would not succeed.
    LoginDialogAnswerer answerer([](CLoginDlg* dialog) {
        auto* password = dialog->findChild<QLineEdit*>("Password");
        QTest::keyClicks(password, "watch");
        press(dialog, "OK");
    });

    ASSERT_EQ(m_program.startUp(), CAppLifecycle::Start::Running);
    EXPECT_TRUE(answerer.shown);
    // Exactly one tip, and it came before the dialog: the failed attempt is explained first, then
    // the dialog opens.
    EXPECT_EQ(answerer.tipsBeforeDialog, QStringList{"Invalid Password"});
    EXPECT_EQ(answerer.user, "admin");
    EXPECT_EQ(answerer.password, "");
    EXPECT_EQ(loggedInUser(), "admin");
    // The typed login is remembered.
    const QVariantMap stored = loginKeys();
    EXPECT_EQ(stored.value("username").toString(), "admin");
    EXPECT_EQ(stored.value("type").toInt(), 0);
    EXPECT_FALSE(stored.value("savepassword").toBool());
    m_program.shutDown(0);
}

TEST_F(LoginStepTest, WithoutAutomaticLoginTheDialogRunsAndCancelEndsTheRun)
{
    remember(false, "watch");
    LoginDialogAnswerer answerer([](CLoginDlg* dialog) { press(dialog, "Cancel"); });

    ASSERT_EQ(m_program.startUp(), CAppLifecycle::Start::NotLoggedIn);
    EXPECT_TRUE(answerer.shown);
    EXPECT_TRUE(answerer.tipsBeforeDialog.isEmpty());
    EXPECT_EQ(answerer.user, "admin");
    // The file holds the enciphered form, so seeing the plain word in the field shows that the
    // dialog deciphers it.
    EXPECT_EQ(answerer.password, "watch");
    EXPECT_EQ(loggedInUser(), "");
    // A cancelled login ends the start before a main window exists. shutDown() is still called,
    // and must leave the login keys as they were.
    EXPECT_EQ(m_program.mainWindow(), nullptr);
    m_program.shutDown(0);
    EXPECT_EQ(loginKeys(), m_remembered);
}

TEST_F(LifecycleTest, TheTraysQuitClosesEveryWindowAndEndsTheRun)
{
    QStringList quitMenu;
    bool shownBeforeQuit = false;
    // Runs inside run(), the one place where tray icon and main window exist together. It collects
    // what it sees in locals, which are checked after run() has returned.
    QTimer::singleShot(0, [&] {
        QSystemTrayIcon* tray = m_life.trayIcon();
        ASSERT_NE(tray, nullptr);
        // Equal cache keys mean the tray shares the application's icon and does not just show a
        // similar one.
        EXPECT_EQ(tray->icon().cacheKey(), QApplication::windowIcon().cacheKey());
        for (const QAction* action : tray->contextMenu()->actions())
            quitMenu << action->text();
        shownBeforeQuit = m_life.mainWindow()->isVisible();
        // Triggering the action does what a click in the tray menu does. Everything to be observed
        // beforehand has been noted by now, as the windows close from here on.
        tray->contextMenu()->actions().first()->trigger();
    });

    EXPECT_EQ(m_life.run(), 0);
    EXPECT_EQ(quitMenu, QStringList{"Quit"});
    EXPECT_TRUE(shownBeforeQuit);
    // run() includes the shutdown, so both accessors must answer null afterwards and not point to
    // destroyed objects.
    EXPECT_EQ(m_life.mainWindow(), nullptr);
    EXPECT_EQ(m_life.trayIcon(), nullptr);
}

TEST_F(LifecycleTest, TheAlarmTipShowsTheCountAndGoesBeforeTheMainWindow)
{
    ASSERT_EQ(m_life.startUp(), CAppLifecycle::Start::Running);
    auto* tip = qobject_cast<CDesktopInfoTipWidget*>(m_life.alarmTip());
    ASSERT_NE(tip, nullptr);
    // The tip is also registered with the widget manager under function 33, and both ways must
    // lead to the same object.
    EXPECT_EQ(tip, CFuncWidgetManager::instance()->getFuncWidget(33));
    EXPECT_TRUE(tip->isVisible());
    // In the main window's tab bar, where nothing lies between the tabs and the bar's buttons.
    const QWidget* stretch = m_life.mainWindow()->tabBar()->freeStretch();
    EXPECT_TRUE(
        QRect(stretch->mapToGlobal(QPoint(0, 0)), stretch->size()).contains(tip->geometry()));

    // The two numbers differ on purpose: the tip must show the second one, 2, and not 5.
    emit CModelManager::instance()->updateUnprocessedAlarmNum(5, 2);
    EXPECT_EQ(tip->countLabel()->text(), "2");
    // The alarm list is not built here; a plain page stands in for it.
    CFuncWidgetManager::instance()->setPageConstructor(12, &CFuncWidgetManager::construct<QWidget>);
    emit tip->showFunction(12);
    EXPECT_NE(m_life.mainWindow()->tabBar()->tab(12), nullptr);

    // The guarded pointer turns null when the tip is destroyed. Looking at it as the main window
    // is destroyed shows which of the two went first. The flag starts false, so the test also
    // fails if the signal never comes.
    QPointer<QWidget> watched = tip;
    bool tipGoneFirst = false;
    QObject::connect(m_life.mainWindow(), &QObject::destroyed,
                     [&] { tipGoneFirst = watched.isNull(); });
    m_life.shutDown(0);
    EXPECT_TRUE(tipGoneFirst);
    EXPECT_EQ(m_life.alarmTip(), nullptr);
}

TEST_F(LifecycleTest, TheAlarmTipStartsNearWhereTheOperatorLastDroppedIt)
{
    // The remembered drop point, in screen coordinates, is written before the reset so that
    // start-up finds it.
    globalSettings().setValue("GUI/alarmtipx", 130);
    globalSettings().setValue("GUI/alarmtipy", 240);
    CAppSettings::resetForTest();
    ASSERT_EQ(m_life.startUp(), CAppLifecycle::Start::Running);
    const QWidget* tip = m_life.alarmTip();
    ASSERT_NE(tip, nullptr);
    // The remembered place lies on the main window: the tip goes into the tab bar's free stretch,
    // at its left end, near the drop, not at the right end where it sits without a place.
    const QWidget* stretch = m_life.mainWindow()->tabBar()->freeStretch();
    const QRect room(stretch->mapToGlobal(QPoint(0, 0)), stretch->size());
    // The case depends on the drop point being on the main window; if the window opened elsewhere,
    // the checks below would say nothing about it.
    ASSERT_TRUE(m_life.mainWindow()->frameGeometry().contains(QPoint(130, 240)));
    EXPECT_TRUE(room.contains(tip->geometry()));
    // Comparing the centres is enough to tell the left half of the stretch from the right, without
    // fixing the exact pixel.
    EXPECT_LT(tip->geometry().center().x(), room.center().x());
    m_life.shutDown(0);
}

TEST_F(LifecycleTest, TheWizardOpensForALocalUserWhoAsksForItOnly)
{
    CloudService cloud;
    cloud.addAccount("alice", "secret");
    const int port = cloud.start();
    ASSERT_GT(port, 0);
    // Lives outside the loop because the cloud login step passes its raw data pointer, which must
    // stay valid until the step has run.
    const QByteArray server = QByteArray("127.0.0.1:") + QByteArray::number(port);
    // The wizard needs both conditions: the setting is on and the account is local. The last two
    // cases each break one of them.
    const struct
    {
        const char* name;
        bool showWizard;
        bool cloudAccount;
        bool shown;
    } cases[] = {{"local, asked", true, false, true},
                 {"local, not asked", false, false, false},
                 {"cloud account", true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        globalSettings().setValue("GUI/showwizard", c.showWizard);
        CAppSettings::resetForTest();
        CAppLifecycle life;
        // The login step runs inside startUp(), within the same pass, so it may hold references to
        // the loop's variables.
        if (c.cloudAccount)
            life.setLoginStep([&] {
                return CGlobalLogic::instance()->userLogin("alice", "secret", OVK_PLATFORM_CLOUD,
                                                           server.constData()) > 0;
            });
        else
            life.setLoginStep(&adminLogin);
        ASSERT_EQ(life.startUp(), CAppLifecycle::Start::Running);
        // Looked up as a child of the main window, so a null result means that this run opened
        // none.
        auto* wizard = life.mainWindow()->findChild<CWizardDlg*>();
        EXPECT_EQ(wizard != nullptr, c.shown);
        if (wizard) {
            EXPECT_TRUE(wizard->isVisible());
            // The wizard must leave the main window usable, as its actions open pages there.
            EXPECT_FALSE(wizard->isModal());
            // A plain widget takes the place of page 6, so the signal can open a tab without the
            // real page being built.
            CFuncWidgetManager::instance()->setPageConstructor(
                6, &CFuncWidgetManager::construct<QWidget>);
            emit wizard->sig_action(6);
            EXPECT_NE(life.mainWindow()->tabBar()->tab(6), nullptr);
        }
        life.shutDown(0);
        // This run's log store stopped at its shutdown, so the next case needs a fresh one.
        CSqlLogManager::resetForTest();
    }
    cloud.stop();
}

// A live-view page as the live-window file sees it: its grid's window count.
class LiveTestPage : public QWidget, public ILivePage
{
public:
    // The unnamed number is part of the signature that constructWithWindows calls; this page has
    // no use for it.
    LiveTestPage(QWidget* parent, int) : QWidget(parent) {}
    int windowMode() const override { return m_windows; }
    void setWindowMode(int count) override { m_windows = count; }

private:
    // The count a new page starts with, and therefore the WndCount the test looks for in
    // preview.xml.
    int m_windows = 9;
};

// However the run ends, the live pages still open are in preview.xml; a page the operator
// closed is not, and the pages a close button recorded stay when it was the last window.
TEST_F(LifecycleTest, TheLivePagesAreRecordedHoweverTheRunEnds)
{
    enum class End
    {
        Quit,        // the tray, a restart or the frame's close: no close button
        CloseButton, // the tab bar's close button ends the run
        PageClosed   // the operator closed the page's tab first
    };
    // Each case closes the page or the program in another way, and the table says whether the page
    // must be in the file afterwards.
    const struct
    {
        End end;
        bool recorded;
    } cases[] = {{End::Quit, true}, {End::CloseButton, true}, {End::PageClosed, false}};
    const QString user = m_home.filePath("data/users/admin");
    // No run has created the user's folder yet, and the setting must be in the user's own
    // config.ini before the first start. That file is not the program-wide one SetUp writes.
    ASSERT_TRUE(QDir().mkpath(user));
    QSettings(user + "/config.ini", QSettings::IniFormat).setValue("Monitor/ResumePreview", true);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.end));
        // Removes the record of the case before, so that whatever is read below was written by
        // this run.
        QFile::remove(user + "/preview.xml");
        CGlobalData::instance()->resetForTest();
        CAppLifecycle life;
        life.setLoginStep(&adminLogin);
        ASSERT_EQ(life.startUp(), CAppLifecycle::Start::Running);
        // Set before page 3 is opened, so the tab holds the small test page and not the real live
        // view.
        CFuncWidgetManager::instance()->setPageConstructor(
            3, &CFuncWidgetManager::constructWithWindows<LiveTestPage>);
        life.mainWindow()->onSelectedFuction(3);
        ASSERT_EQ(life.mainWindow()->tabBar()->currentId(), 3);
        // Quit needs no action here: the page is simply still open when shutDown() is called.
        if (c.end == End::CloseButton)
            life.mainWindow()->tabBar()->onClose();
        else if (c.end == End::PageClosed)
            life.mainWindow()->tabBar()->closeTab(3);
        life.shutDown(0);

        QFile file(user + "/preview.xml");
        // The file is required in every case. With the page closed beforehand it exists too, but
        // without that page.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        // Function 3 is the second live page, so it is recorded as page number 1; function 2 would
        // be number 0.
        EXPECT_EQ(written.contains("<page PageNo=\"1\" WndCount=\"9\""), c.recorded)
            << written.constData();
    }
}

TEST(ApplicationName, IsTheExecutablesBaseNameWithoutExe)
{
    // One trailing ".exe" in lower case is removed, once: "a.exe.exe" becomes "a.exe" and
    // "CLIENT.EXE" stays. A folder with the suffix does not count, and a path without a folder
    // works as well.
    const struct
    {
        const char* path;
        const char* name;
    } cases[] = {
        {"/opt/ulp/ULP", "ULP"},
        {"/opt/ulp/Client.exe", "Client"},
        {"/opt/ulp/CLIENT.EXE", "CLIENT.EXE"},
        {"/opt/ulp.exe/viewer", "viewer"},
        {"/opt/ulp/a.exe.exe", "a.exe"},
        {"ULP", "ULP"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAppName::fromFilePath(QString::fromLatin1(c.path)), QString::fromLatin1(c.name))
            << c.path;
}

// A run with a devsim device stored by an earlier run.
class DeviceLifecycleTest : public LifecycleTest
{
protected:
    // Starts the simulated device, then runs the program once to store it. The tests' own
    // lifecycle m_life therefore finds a known device, as a later run would. The simulator goes
    // first because its port is needed to add the device.
    void SetUp() override
    {
        LifecycleTest::SetUp();
        DevSimConfig config;
        DevSimDevice device;
        device.users = {{"admin", "pw", false}};
        config.devices = {device};
        m_sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;

        // A first run stores the device.
        CAppLifecycle first;
        first.setLoginStep(&adminLogin);
        ASSERT_EQ(first.startUp(), CAppLifecycle::Start::Running);
        // The positive result is the device's number, which later identifies it in signals, log
        // rows and the session file.
        m_device = CGlobalLogic::instance()->addDevice(
            0, false, QStringLiteral("127.0.0.1"), m_sim->devicePort(0), QString(),
            QStringLiteral("admin"), QStringLiteral("pw"), QStringLiteral("gate"), 0);
        // Zero or less means that the device was not added, and no test of this class could say
        // anything then.
        ASSERT_GT(m_device, 0);
        first.shutDown(0);
        m_userDirectory = m_home.filePath("data/users/admin");
    }

    // The device stops before the base class clears up the shared state.
    void TearDown() override
    {
        m_sim->stop();
        LifecycleTest::TearDown();
    }

    // Leaves what an earlier run would have left: the user's choice whether to resume, and a
    // session of one page with 4 windows in which window 2 shows channel 1 of the stored device.
    // Must be called before startUp().
    void writeSession(bool resume)
    {
        QSettings(m_userDirectory + "/config.ini", QSettings::IniFormat)
            .setValue("Monitor/ResumePreview", resume);
        QFile file(m_userDirectory + "/preview.xml");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                                  "<preview><page PageNo=\"0\" WndCount=\"4\" Detach=\"0\" "
                                  "Actived=\"0\"><Monitor WndNo=\"2\" DeviceID=\"%1\" "
                                  "Channel=\"1\" Stream=\"0\" Record=\"0\" Audio=\"0\" />"
                                  "</page></preview>\n")
                       .arg(m_device)
                       .toUtf8());
    }

    // A file that cannot be opened gives an empty array, so searches in it fail without a separate
    // check.
    QByteArray session() const
    {
        QFile file(m_userDirectory + "/preview.xml");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<DevSim> m_sim;
    int m_device = 0;
    QString m_userDirectory;
};

TEST_F(DeviceLifecycleTest, TheStartUpShowsTheMainWindowAndLogsTheDeviceIn)
{
    // Attached before startUp(), because the device may log in while start-up is still running and
    // the signal would be missed.
    QueuedSpy connected(CGlobalLogic::instance(), &CGlobalLogic::deviceConnected);
    ASSERT_EQ(m_life.startUp(), CAppLifecycle::Start::Running);
    CULPMainWidget* window = m_life.mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // A run without a session to resume opens with tab 0 alone.
    EXPECT_EQ(window->tabBar()->tabIds(), QList<int>{0});
    ASSERT_TRUE(connected.waitFor(1));
    EXPECT_EQ(connected.first().at(0).value<long>(), m_device);
    m_life.shutDown(0);
}

TEST_F(DeviceLifecycleTest, TheLastWindowsReopenWhenTheirDeviceLogsIn)
{
    writeSession(true);
    QueuedSpy shown(CGlobalLogic::instance(), &CGlobalLogic::showVideoRsp);
    ASSERT_EQ(m_life.startUp(), CAppLifecycle::Start::Running);
    ASSERT_TRUE(shown.waitFor(1));
    EXPECT_EQ(shown.first().at(0).toInt(), 2);
    // The value carries the device number in its low 24 bits and a 1 above them: for device 1 it
    // is 16777216 + 1 = 16777217. The window, checked in the line before, is the WndNo that
    // writeSession() put into the file.
    EXPECT_EQ(shown.first().at(1).value<long>(), (1L << 24) | m_device);
    m_life.shutDown(0);
}

// Two live pages of a run with windows playing come back after a restart: the same pages with
// their window counts, and the same windows playing once the device logs in.
TEST_F(DeviceLifecycleTest, TheLivePagesOfTheLastRunComeBackWithTheirWindowsPlaying)
{
    QSettings(m_userDirectory + "/config.ini", QSettings::IniFormat)
        .setValue("Monitor/ResumePreview", true);
    // Fetches a live page by function number. It is null if the widget is not of the real live
    // type, so callers assert before use.
    auto livePage = [](CAppLifecycle& life, int id) {
        EXPECT_TRUE(life.mainWindow()->tabBar()->tabIds().contains(id)) << id;
        return qobject_cast<CRealPlayWidget*>(CFuncWidgetManager::instance()->getFuncWidget(id));
    };
    // Gives the channel playing in a window, or -1 if there is none or it belongs to another
    // device. Channel 0 is valid, so 0 could not mean "nothing".
    auto channelIn = [&](int window) {
        int device = 0;
        int channel = -1;
        return CGlobalLogic::instance()->getWndChannelInfo(window, &device, &channel) > 0 &&
                       device == m_device
                   ? channel
                   : -1;
    };
    // The stream is not among the values getWndChannelInfo gives, so it is looked up in the shared
    // window bindings.
    auto streamIn = [](int window) {
        for (const WindowBinding& binding : CGlobalData::instance()->windowBindings()) {
            if (binding.window == window)
                return binding.stream;
        }
        return -1;
    };
    // window, channel, stream
    const std::array<std::array<int, 3>, 3> played = {{{0, 1, 0}, {5, 2, 1}, {74, 3, 0}}};
    {
        QueuedSpy connected(CGlobalLogic::instance(), &CGlobalLogic::deviceConnected);
        QueuedSpy shown(CGlobalLogic::instance(), &CGlobalLogic::showVideoRsp);
        ASSERT_EQ(m_life.startUp(), CAppLifecycle::Start::Running);
        ASSERT_TRUE(connected.waitFor(1));
        m_life.mainWindow()->onSelectedFuction(2);
        m_life.mainWindow()->onSelectedFuction(3);
        CRealPlayWidget* first = livePage(m_life, 2);
        CRealPlayWidget* second = livePage(m_life, 3);
        ASSERT_TRUE(first && second);
        first->setWindowMode(9);
        second->setWindowMode(16);
        for (const auto& [window, channel, stream] : played) {
            CRealPlayWidget* page = window < 64 ? first : second;
            // onRealPlay() is not told a window, so the target has to be made active first.
            page->setActiveWindow(window);
            page->onRealPlay(m_device, channel, stream);
        }
        // One answer for each window, so all three are set up before the program closes and
        // records them.
        ASSERT_TRUE(shown.waitFor(qsizetype(played.size())));
        m_life.shutDown(0);
    }
    EXPECT_TRUE(session().contains("<page PageNo=\"0\" WndCount=\"9\"")) << session().constData();
    EXPECT_TRUE(session().contains("<page PageNo=\"1\" WndCount=\"16\"")) << session().constData();

    // A new process starts from a clean shared state.
    CGlobalData::instance()->resetForTest();
    CAppLifecycle next;
    next.setLoginStep(&adminLogin);
    ASSERT_EQ(next.startUp(), CAppLifecycle::Start::Running);
    // Nothing has opened these pages in the second run; finding them here shows that start-up
    // brought them back.
    CRealPlayWidget* first = livePage(next, 2);
    CRealPlayWidget* second = livePage(next, 3);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->windowMode(), 9);
    EXPECT_EQ(second->windowMode(), 16);
    CGlobalLogic* logic = CGlobalLogic::instance();
    for (const auto& [window, channel, stream] : played) {
        SCOPED_TRACE(window);
        // Playing has to wait for the device to log in, which happens some time after startUp()
        // has returned.
        EXPECT_TRUE(QTest::qWaitFor([&] { return logic->isWindowPlaying(window); }, 20000));
        EXPECT_EQ(channelIn(window), channel);
        EXPECT_EQ(streamIn(window), stream);
    }
    // Two windows that were empty before, one on each page, must stay empty. Window 64 is the
    // first of the second page.
    EXPECT_FALSE(logic->isWindowPlaying(1));
    EXPECT_FALSE(logic->isWindowPlaying(64));
    next.shutDown(0);
}

// A tour shows a view of 9 windows on the first live page; the run ends with the tour stopped
// on it or still running, by the tab bar's close button or by the tray's Quit. With "Resume the
// last preview status" on, the next start brings back what was closed: the page with 9 windows
// and the view's channels playing in them, each with its stream.
TEST_F(DeviceLifecycleTest, AViewOfATourComesBackWithItsSplitAfterAClose)
{
    enum class End
    {
        StoppedThenCloseButton,
        TouringCloseButton,
        TouringQuit
    };
    QSettings(m_userDirectory + "/config.ini", QSettings::IniFormat)
        .setValue("Monitor/ResumePreview", true);
    constexpr int kSplit = 9;
    // window, channel, stream
    const std::array<std::array<int, 3>, 4> view = {{{0, 0, 1}, {1, 1, 1}, {4, 2, 0}, {8, 3, 1}}};
    // Each run has its own gateway.
    const auto logic = [] { return CGlobalLogic::instance(); };
    auto channelIn = [&](int window) {
        int device = 0;
        int channel = -1;
        return logic()->getWndChannelInfo(window, &device, &channel) > 0 && device == m_device
                   ? channel
                   : -1;
    };
    auto livePage = [](CAppLifecycle& life) {
        return qobject_cast<CRealPlayWidget*>(
            CFuncWidgetManager::instance()->getFuncWidget(CFuncWidgetManager::FirstLivePage));
    };
    for (const End end : {End::StoppedThenCloseButton, End::TouringCloseButton, End::TouringQuit}) {
        SCOPED_TRACE(int(end));
        // File and shared bindings are cleared so that neither can carry windows over from the
        // case before.
        QFile::remove(m_userDirectory + "/preview.xml");
        CGlobalData::instance()->resetForTest();
        {
            CAppLifecycle life;
            life.setLoginStep(&adminLogin);
            QueuedSpy connected(logic(), &CGlobalLogic::deviceConnected);
            ASSERT_EQ(life.startUp(), CAppLifecycle::Start::Running);
            ASSERT_TRUE(connected.waitFor(1));
            // The tour project is stored with the user, so the first pass adds it and later passes
            // find it again.
            if (logic()->getTourProjectsCount() == 0) {
                OVK_ProjectInfo project;
                std::strncpy(project.Name, "Hall", sizeof project.Name - 1);
                // A tour of the process waits for the stay the one before began: a short one.
                project.StayTime = 1;
                project.WindowMode = kSplit;
                for (const auto& [window, channel, stream] : view)
                    project.Windows[window] = {1, m_device, channel, stream};
                ASSERT_GT(logic()->appendTourProject(&project), 0);
            }
            life.mainWindow()->onSelectedFuction(CFuncWidgetManager::FirstLivePage);
            CRealPlayWidget* page = livePage(life);
            ASSERT_TRUE(page);
            // The operator stops the tour once the view plays.
            QueuedSpy started(logic(), &CGlobalLogic::realPlayStarted);
            page->onTriggerFunction(2);
            ASSERT_TRUE(logic()->isTouring());
            ASSERT_TRUE(started.waitFor(qsizetype(view.size())));
            // The split and the channels are waited for one by one, because the program must close
            // while the complete view is on screen.
            ASSERT_TRUE(QTest::qWaitFor([&] { return page->windowMode() == kSplit; }, 20000));
            for (const auto& [window, channel, stream] : view)
                ASSERT_TRUE(QTest::qWaitFor([&] { return channelIn(window) == channel; }, 20000));
            // The same function that started the tour stops it. In the other two cases the tour is
            // still running when the program closes.
            if (end == End::StoppedThenCloseButton)
                page->onTriggerFunction(2);
            if (end == End::TouringQuit)
                QApplication::closeAllWindows();
            else
                life.mainWindow()->tabBar()->onClose();
            life.shutDown(0);
        }
        // The page must be recorded with the view's 9 windows, whichever way the run ended.
        EXPECT_TRUE(session().contains("<page PageNo=\"0\" WndCount=\"9\""))
            << session().constData();

        CGlobalData::instance()->resetForTest();
        CAppLifecycle next;
        next.setLoginStep(&adminLogin);
        ASSERT_EQ(next.startUp(), CAppLifecycle::Start::Running);
        CRealPlayWidget* page = livePage(next);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->windowMode(), kSplit);
        // What comes back is the picture, not the tour: the windows play while no tour is running.
        EXPECT_FALSE(logic()->isTouring());
        for (const auto& [window, channel, stream] : view) {
            SCOPED_TRACE(window);
            EXPECT_TRUE(QTest::qWaitFor([&] { return channelIn(window) == channel; }, 20000));
            int bound = -1;
            for (const WindowBinding& binding : CGlobalData::instance()->windowBindings())
                if (binding.window == window)
                    bound = binding.stream;
            // The binding must carry the stream too; -1 would mean that the window has no binding
            // at all.
            EXPECT_EQ(bound, stream);
        }
        next.shutDown(0);
    }
}

TEST_F(DeviceLifecycleTest, TheModelsLiveFromBeforeTheLoginToAfterTheLibrary)
{
    ASSERT_EQ(m_life.startUp(), CAppLifecycle::Start::Running);
    const QPointer<QStandardItemModel> list =
        CModelManager::instance()->model(CModelManager::DeviceList);
    ASSERT_FALSE(list.isNull());
    // The device stored in SetUp is already listed when startUp() returns.
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->item(0, 1)->text(), "gate");
    // Starts true, so the test passes only if the signal came and the library was down at that
    // moment.
    bool libraryUpAtTheModelsEnd = true;
    QObject::connect(CModelManager::instance(), &QObject::destroyed,
                     [&] { libraryUpAtTheModelsEnd = libraryInitialised(); });
    m_life.shutDown(0);
    // The guarded pointer has turned null: the list model went together with its manager during
    // the shutdown.
    EXPECT_TRUE(list.isNull());
    EXPECT_FALSE(libraryUpAtTheModelsEnd);
}

TEST_F(DeviceLifecycleTest, WithoutTheSettingNothingOpensAndTheFileStays)
{
    writeSession(false);
    const QByteArray before = session();
    QueuedSpy connected(CGlobalLogic::instance(), &CGlobalLogic::deviceConnected);
    ASSERT_EQ(m_life.startUp(), CAppLifecycle::Start::Running);
    ASSERT_TRUE(connected.waitFor(1));
    // Lets work queued by the device login run first, so that a window opened by mistake would be
    // seen by the check below.
    QCoreApplication::processEvents();
    EXPECT_FALSE(CGlobalLogic::instance()->isWindowPlaying(2));
    m_life.shutDown(0);
    // The bytes must be unchanged: with resuming off, the shutdown may not replace the stored
    // session by an empty one.
    EXPECT_EQ(session(), before);
}

// A window of the device recording whole days; the library keeps the plan for the process.
void planRecording(int window, bool enable)
{
    // The plan covers seconds 0 to 86399, that is 24 * 3600 - 1, the last second of the day.
    // Because it outlives a run, a test that switches it on has to switch it off again.
    OVK_RecordPlan plan;
    plan.Wnd = window;
    plan.Enable = enable ? 1 : 0;
    plan.Begin = 0;
    plan.End = 86399;
    ASSERT_EQ(OVK_Client_SetRecordPlan(&plan), 1);
}

// Adds up file sizes in the folder and everything below it. Called repeatedly, it shows a
// recording growing.
qint64 bytesUnder(const QString& folder)
{
    qint64 bytes = 0;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        bytes += QFileInfo(it.next()).size();
    return bytes;
}

// A recording that runs when the program closes ends as one stopped by hand: logged before the
// logout, indexed for local playback after a restart, and the window still records by plan.
TEST_F(DeviceLifecycleTest, ARecordingRunningAtTheCloseIsLoggedAndIndexed)
{
    QTemporaryDir disk;
    ASSERT_TRUE(disk.isValid());
    // The first run's log store stopped with it; this run opens its own, as a new process does.
    CSqlLogManager::resetForTest();
    QueuedSpy connected(CGlobalLogic::instance(), &CGlobalLogic::deviceConnected);
    QueuedSpy shown(CGlobalLogic::instance(), &CGlobalLogic::showVideoRsp);
    ASSERT_EQ(m_life.startUp(), CAppLifecycle::Start::Running);
    ASSERT_TRUE(connected.waitFor(1));
    OVK_RecordSettings settings;
    settings.LeaveSpace = 0;
    settings.PackageTime = 30;
    settings.Disks.push_back(disk.path().toStdString() + "/");
    ASSERT_EQ(OVK_Client_SetRecordSettings(&settings), 1);
    // The plan is in place before the preview begins, so window 0 starts recording as soon as it
    // plays.
    planRecording(0, true);
    CGlobalLogic* logic = CGlobalLogic::instance();
    logic->startPreview(m_device, 1, 0, 0);
    ASSERT_TRUE(shown.waitFor(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return logic->isRecording(0); }, 20000));
    // A file of at most 1024 bytes would be dropped, not indexed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bytesUnder(disk.path()) > 4096; }, 20000));

    m_life.shutDown(0);
    const QList<StoredRow> rows = LogFile(m_userDirectory + "/logs.db").rows("operateLogInfo");
    qsizetype stop = -1;
    qsizetype logout = -1;
    // The log also holds the rows of the run made in SetUp. Going through to the end keeps the
    // last match, so logout is the one of the run that has just closed.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].subType == 6 && rows[i].device == m_device && rows[i].channel == 1)
            stop = i;
        if (rows[i].subType == 2)
            logout = i;
    }
    // -1 means that no such row was found. This check has to stand beside the next one, since -1
    // would also count as "before the logout".
    EXPECT_GE(stop, 0);
    EXPECT_LT(stop, logout);

    CAppLifecycle next;
    next.setLoginStep(&adminLogin);
    ASSERT_EQ(next.startUp(), CAppLifecycle::Start::Running);
    OVK_RecordInfo found[4];
    // Passes in the room in the array and comes back as the number of records found.
    int32_t count = 4;
    EXPECT_EQ(OVK_Client_QureyLocalRecordByChannel(m_device, 1, 0, INT32_MAX, 0, found, &count), 1);
    ASSERT_EQ(count, 1);
    EXPECT_TRUE(QString::fromUtf8(found[0].path).startsWith(disk.path())) << found[0].path;
    // The indexed file must be the one that grew above, so it cannot be smaller than the size
    // already waited for.
    EXPECT_GT(QFileInfo(QString::fromUtf8(found[0].path)).size(), 4096);
    OVK_RecordPlan kept;
    ASSERT_EQ(OVK_Client_GetRecordPlan(0, &kept), 1);
    EXPECT_EQ(kept.Enable, 1);

    // Plan and disk settings belong to the library and would reach the tests that follow, so both
    // are taken back while the library is still up.
    planRecording(0, false);
    const OVK_RecordSettings none;
    OVK_Client_SetRecordSettings(&none);
    next.shutDown(0);
}

// Live windows and a playback open when the program closes end as ones closed by hand, logged
// before the logout; the live windows keep their bindings for the live-window file.
TEST_F(DeviceLifecycleTest, WindowsOpenAtTheCloseAreLoggedAsClosedBeforeTheLogout)
{
    CSqlLogManager::resetForTest();
    const int64_t begin = QDateTime(QDate(2026, 3, 5), QTime(8, 0)).toSecsSinceEpoch();
    // Long enough to be still playing at the close.
    m_sim->records().addFiles(0, 0, begin, 1, 600);
    const DevSimRecordFile file = m_sim->records().files(0, 0).front();
    const OVK_RecordInfo record = deviceRecordOf(file, m_device);

    QueuedSpy connected(CGlobalLogic::instance(), &CGlobalLogic::deviceConnected);
    QueuedSpy shown(CGlobalLogic::instance(), &CGlobalLogic::showVideoRsp);
    QueuedSpy positions(CGlobalLogic::instance(), &CGlobalLogic::playbackTimePos);
    ASSERT_EQ(m_life.startUp(), CAppLifecycle::Start::Running);
    ASSERT_TRUE(connected.waitFor(1));
    CGlobalLogic* logic = CGlobalLogic::instance();
    logic->startPreview(m_device, 1, 0, 0);
    logic->startPreview(m_device, 2, 5, 0);
    // Both previews must have answered, so that there are two open windows to close.
    ASSERT_TRUE(shown.waitFor(2));
    // Playback windows have numbers of their own, apart from the live ones, so this window does
    // not touch 0 or 5.
    const int playback = CGlobalData::kPlaybackWindowBase;
    ASSERT_EQ(logic->createPlayWindow(playback, 0, 1), 0);
    ASSERT_EQ(logic->playbackByFile(playback, {record}, QDateTime()), 1);
    // A first position report shows that the playback is really running when the program closes.
    ASSERT_TRUE(positions.waitFor(1));

    m_life.shutDown(0);
    const QList<StoredRow> rows = LogFile(m_userDirectory + "/logs.db").rows("operateLogInfo");
    // As SetUp's run has logged out into the same file, the last matching row is the one that
    // counts.
    qsizetype logout = -1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].subType == 2)
            logout = i;
    }
    ASSERT_GE(logout, 0);
    // Sub-type 4 is the end of a preview and 8 the end of a playback. The two previews are told
    // apart by their channel, as the rows are matched by device and channel and not by window.
    const struct
    {
        const char* what;
        int subType;
        int channel;
    } closed[] = {{"Stop Preview of window 0", 4, 1},
                  {"Stop Preview of window 5", 4, 2},
                  {"Stop Playback", 8, 0}};
    for (const auto& c : closed) {
        SCOPED_TRACE(c.what);
        qsizetype found = -1;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows[i].subType == c.subType && rows[i].device == m_device &&
                rows[i].channel == c.channel)
                found = i;
        }
        EXPECT_GE(found, 0);
        EXPECT_LT(found, logout);
    }
    // The live windows keep their bindings, which the live-window file is written from.
    QList<int> bound;
    for (const WindowBinding& binding : CGlobalData::instance()->windowBindings())
        bound << binding.window;
    // The order of the bindings is not part of what is tested, so the numbers are sorted. The
    // playback window must not be among them.
    std::sort(bound.begin(), bound.end());
    EXPECT_EQ(bound, QList<int>({0, 5}));
}

TEST_F(DeviceLifecycleTest, TheFatalSignalHandlersStayTheProgramsThroughALivePreview)
{
    ASSERT_EQ(installCrashHandler(&onAppCrashed), 1);
    const std::array<int, 5> fatal{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
    std::array<struct sigaction, 5> installed{};
    // With no new action given, sigaction() just reports the current one. The snapshot is taken
    // right after the installation and is what the handlers are compared with later.
    for (size_t i = 0; i < fatal.size(); ++i)
        sigaction(fatal[i], nullptr, &installed[i]);
    QueuedSpy shown(CGlobalLogic::instance(), &CGlobalLogic::showVideoRsp);
    QueuedSpy connected(CGlobalLogic::instance(), &CGlobalLogic::deviceConnected);
    ASSERT_EQ(m_life.startUp(), CAppLifecycle::Start::Running);
    ASSERT_TRUE(connected.waitFor(1));
    CGlobalLogic::instance()->startPreview(m_device, 0, 5, 0);
    // The preview has to be running before the handlers are read again, since anything that
    // replaced them on the way would have done so by then.
    ASSERT_TRUE(shown.waitFor(1));

    for (size_t i = 0; i < fatal.size(); ++i) {
        struct sigaction now = {};
        sigaction(fatal[i], nullptr, &now);
        // The handler address is compared for each signal separately, and a failure prints the
        // number of the signal concerned.
        EXPECT_EQ(now.sa_sigaction, installed[i].sa_sigaction) << fatal[i];
    }
    m_life.shutDown(0);
}

} // namespace
