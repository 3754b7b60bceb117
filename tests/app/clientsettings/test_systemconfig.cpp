// The system settings page over the real library with the administrator logged in, in a
// temporary home and a temporary XDG config folder: what each control loads and Apply writes,
// the login check box rules, Default, both folder dialogs, the language list and the restart
// question, failed writes, and the page's right.
#include "boxanswer.h"
#include "cappexitcodes.h"
#include "capphome.h"
#include "capptiming.h"
#include "capptranslations.h"
#include "cautostartentry.h"
#include "cfuncwidgetmanager.h"
#include "cipher.h"
#include "csysbaseconfig.h"
#include "csystemconfigwidget.h"
#include "culpmainwidget.h"
#include "gatewayfixture.h"
#include "tipplaces.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <map>

namespace {

// Acts on the next modal widget once it shows.
class ModalAnswer : public QObject
{
public:
    // Construct it before the call that opens the dialog: that call blocks in the dialog's own
    // event loop, and the timer fires inside that loop.
    explicit ModalAnswer(std::function<void(QWidget*)> act) : m_act(std::move(act))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // A modal widget can be active before it is on screen, so the poll goes on until it is
            // also visible.
            if (modal && modal->isVisible()) {
                // Stopped before acting, because the action may run events of its own and a second
                // timeout would then call it again for the same widget.
                m_poll.stop();
                m_act(modal);
            }
        });
        m_poll.start(5);
    }

private:
    QTimer m_poll;
    std::function<void(QWidget*)> m_act;
};

// Reads a whole file; empty when there is none.
QByteArray contents(const QString& path)
{
    // A missing file and an empty one both give an empty array, so comparing two results cannot
    // tell those cases apart.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fixture for the page on its own, without the main window. SetUp() moves the XDG folder and the
// application name, then starts the gateway and logs the administrator in. Tests write the stores
// directly, open or reopen the page, work its controls and read the stores back without going
// through the page. TearDown() undoes these steps in the reverse order.
class SystemConfig : public GatewayFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_xdg.isValid());
        m_previousXdg = qgetenv("XDG_CONFIG_HOME");
        // Kept apart from the value, since qgetenv() gives an empty array both for an unset
        // variable and for one set to nothing. TearDown() has to unset the first and restore the
        // second.
        m_hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        // Set before the base SetUp(), so that whatever it starts already sees the temporary
        // folder and not the real user's autostart entries.
        setenv("XDG_CONFIG_HOME", qPrintable(m_xdg.path()), 1);
        m_previousName = QCoreApplication::applicationName();
        // autostartFile() expects an entry named ULP.desktop, so the test program runs under that
        // name.
        QCoreApplication::setApplicationName(QStringLiteral("ULP"));
        GatewayFixture::SetUp();
        // An ASSERT in the base SetUp() returns only from that function. Without this check the
        // login would be tried on a gateway that did not start.
        if (HasFatalFailure())
            return;
        loginAdmin();
        // The login row follows the loading of the user's stores and the library's folders.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rowsOf(0, 1).isEmpty(); }, 20000));
        // The store's language matches no item until a language is chosen.
        CAppSettings::setLanguage("English");
        // Tests write the per-user file, or put a folder in its place, before the page has saved
        // anything, so its parent folder has to exist by then.
        QDir().mkpath(QFileInfo(userFile()).path());
    }

    void TearDown() override
    {
        // The page goes first, while what the base fixture set up still stands.
        m_page.reset();
        GatewayFixture::TearDown();
        QCoreApplication::setApplicationName(m_previousName);
        if (m_hadXdg)
            setenv("XDG_CONFIG_HOME", m_previousXdg.constData(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }

    QString userFile() const { return CAppSettings::userSettingsFile(QStringLiteral("admin")); }
    QString autostartFile() const { return m_xdg.filePath("autostart/ULP.desktop"); }

    // The assignment builds the new page before it destroys the old one. A test that must not have
    // two pages at once resets m_page first.
    CSysBaseConfig* openPage()
    {
        m_page = std::make_unique<CSystemConfigWidget>();
        m_page->resize(1100, 700);
        m_page->show();
        // EXPECT and not ASSERT here and in the other helpers that return a value: ASSERT needs a
        // function returning void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_page.get()));
        return form();
    }

    // Hides the page and shows it again, as leaving the page and coming back does.
    void reopen()
    {
        m_page->hide();
        m_page->show();
    }

    CSysBaseConfig* form() const { return m_page->findChild<CSysBaseConfig*>("BasicConfig"); }

    // Finds a control by type and object name, so the names in the accessors below must match
    // those in the form. A control that is not found is reported by its name and comes back as
    // null.
    template <class W> W* widget(const char* name) const
    {
        W* found = m_page->findChild<W*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QComboBox* days() const { return widget<QComboBox>("comboBoxLogRetentionTime"); }
    QComboBox* language() const { return widget<QComboBox>("comboBoxLanguage"); }
    QLineEdit* picturePath() const { return widget<QLineEdit>("lineEditPicturePath"); }
    QLineEdit* downloadPath() const { return widget<QLineEdit>("lineEditDownloadPath"); }
    QCheckBox* box(const char* name) const { return widget<QCheckBox>(name); }
    QCheckBox* remember() const { return box("checkBoxRememberPassword"); }
    QCheckBox* autoLogin() const { return box("checkBoxAutoLogin"); }
    QCheckBox* autoStart() const { return box("checkBoxAutoStartApp"); }
    QCheckBox* autoStream() const { return box("checkBoxAutoSelectStream"); }
    QCheckBox* resume() const { return box("checkBoxResumeLastPreviewStatus"); }
    QCheckBox* wizard() const { return box("checkBoxShowWizard"); }

    // `which` counts only the buttons with this text, in findChildren() order, because seen++ is
    // evaluated only after the text matched. For button("Browse", 1) the first Browse compares 0
    // with 1 and is passed over, and the second compares 1 with 1 and is returned.
    QToolButton* button(const QString& text, int which = 0) const
    {
        int seen = 0;
        for (QToolButton* b : m_page->findChildren<QToolButton*>())
            if (b->text() == text && seen++ == which)
                return b;
        ADD_FAILURE() << qPrintable(text);
        return nullptr;
    }

    // The tips shown while `step` ran.
    QStringList tipsOf(const std::function<void()>& step)
    {
        // tips() keeps growing during a test, so its size before the step marks where the new ones
        // begin. With four earlier tips and a step that shows one, mid(4) holds that tip and the
        // "<end>" marker, and removeLast() drops the marker. A step that shows nothing thus gives
        // an empty list.
        const qsizetype before = tips().size();
        step();
        FancyMessageBox::showMessage(QStringLiteral("<end>"));
        QStringList shown = tips().mid(before);
        shown.removeLast();
        return shown;
    }

    // Returns the tips the click caused. If Apply asks a question, the click does not return until
    // the box is closed, so a BoxAnswer has to stand ready before the call.
    QStringList apply()
    {
        return tipsOf([&] { QTest::mouseClick(button("Apply"), Qt::LeftButton); });
    }

    // QSettings objects on the same file in one process see each other's changes, so a fresh one
    // for each read gives the current value. A missing key gives an invalid QVariant, which
    // toInt() turns into 0 and toBool() into false.
    QVariant userValue(const char* key) const
    {
        return QSettings(userFile(), QSettings::IniFormat).value(QLatin1String(key));
    }
    // The temporary QSettings is destroyed at the end of the statement, which writes the change to
    // the file before the next step of the test.
    void setUserValue(const char* key, const QVariant& value) const
    {
        QSettings(userFile(), QSettings::IniFormat).setValue(QLatin1String(key), value);
    }
    // Reads the file shared by all users, which holds the login, language and wizard keys;
    // userValue() reads the file of the administrator alone.
    QVariant globalValue(const char* key) const
    {
        return QSettings(CAppHome::globalSettingsFile(), QSettings::IniFormat)
            .value(QLatin1String(key));
    }

    // Picks `folder` in the directory dialog opened by the Browse button `which`, or cancels
    // it when the folder is empty.
    void browse(int which, const QString& folder)
    {
        // Filled in while the dialog is open and compared after the click returns. It stays empty
        // if no dialog came up, so the comparison below fails in that case too.
        QString title;
        // Has to exist before the click, which returns only once this action has closed the
        // dialog.
        const ModalAnswer act([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            if (folder.isEmpty()) {
                dialog->reject();
                return;
            }
            // QFileDialog declares accept() protected while QDialog has it public, so the call
            // goes through the base class. Being virtual, it still runs the file dialog's version.
            dialog->setDirectory(folder);
            // The dialog's own accept() takes the folder it shows.
            static_cast<QDialog*>(dialog)->accept();
        });
        QTest::mouseClick(button("Browse", which), Qt::LeftButton);
        EXPECT_EQ(title, "Open Directory");
    }

    // A folder made under the test's folder whose path is exactly `length` characters long.
    QString folderOfLength(int length)
    {
        // The slash counts towards the length and the rest is filled with one folder name. With a
        // base of 21 characters, a length of 80 gives a name of 59. The length must be greater
        // than that of the base, and the name must stay within the file system's limit for one
        // name.
        const QString base = m_folders.path() + QStringLiteral("/");
        QString path = base + QString(length - base.size(), QLatin1Char('d'));
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    // googletest makes a new fixture object for each test, so both folders start empty, and they
    // are deleted with the object after TearDown().
    QTemporaryDir m_xdg;
    QTemporaryDir m_folders;
    QByteArray m_previousXdg;
    bool m_hadXdg = false;
    QString m_previousName;
    std::unique_ptr<CSystemConfigWidget> m_page;
};

TEST_F(SystemConfig, ThePageHoldsTheBasicConfigTab)
{
    openPage();
    EXPECT_EQ(m_page->objectName(), "SystemConfigWidget");
    auto* tabs = m_page->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), "Basic Config");
    EXPECT_FALSE(tabs->tabIcon(0).isNull());
    EXPECT_EQ(tabs->widget(0), form());
    // This local list hides the accessor of the same name, hence this->days() in the loop.
    QStringList days;
    for (int i = 0; i < this->days()->count(); ++i)
        days << this->days()->itemText(i);
    EXPECT_EQ(days, QStringList({"30days", "60days", "90days"}));
    // The path fields are disabled, so a path changes only through Browse, Default or a reload.
    EXPECT_FALSE(picturePath()->isEnabled());
    EXPECT_FALSE(downloadPath()->isEnabled());
    for (const char* text : {"Apply", "Default"})
        EXPECT_EQ(button(text)->objectName(), "CommonToolButton");
}

// Every Show reads the stores again: edits that were not applied are dropped.
TEST_F(SystemConfig, EachControlLoadsFromItsStoreOnEveryShow)
{
    openPage();
    EXPECT_EQ(language()->currentData().toString(), "English");
    EXPECT_EQ(days()->currentIndex(), 0);
    for (QCheckBox* b : {remember(), autoLogin(), autoStart(), autoStream(), resume()})
        EXPECT_FALSE(b->isChecked()) << qPrintable(b->objectName());
    EXPECT_TRUE(wizard()->isChecked());

    // The stores change while the page is already open, so the new values can only come from the
    // load that reopen() sets off. Each value differs from what the page showed before.
    setUserValue("System/LogSavingdays", 90);
    setUserValue("Monitor/AutoStream", true);
    setUserValue("Monitor/ResumePreview", true);
    ASSERT_TRUE(CAutoStartEntry::set(CAutoStartEntry::programCommand()));
    CAppSettings::setShowWizard(false);
    // Both login settings are needed for the auto start box to load checked; with either one off,
    // loading unchecks it in spite of the entry set above.
    CAppSettings::setAutoLogin(true);
    CAppSettings::setSavePassword(true);
    CAppSettings::setLanguage("Russian");
    const QString pictures = m_folders.filePath("pictures");
    const QString downloads = m_folders.filePath("downloads");
    // Neither folder is created: the form shows the stored path whether or not it exists.
    m_gateway->setCapturePath(pictures);
    m_gateway->setDownloadPath(downloads);
    reopen();

    EXPECT_EQ(language()->currentData().toString(), "Russian");
    EXPECT_EQ(days()->currentIndex(), 2);
    EXPECT_EQ(picturePath()->text(), pictures);
    EXPECT_EQ(downloadPath()->text(), downloads);
    for (QCheckBox* b : {remember(), autoLogin(), autoStart(), autoStream(), resume()})
        EXPECT_TRUE(b->isChecked()) << qPrintable(b->objectName());
    EXPECT_FALSE(wizard()->isChecked());

    // Two edits without Apply. After the second show the form must be back at item 2 and a checked
    // box, as stored.
    days()->setCurrentIndex(0);
    resume()->setChecked(false);
    reopen();
    EXPECT_EQ(days()->currentIndex(), 2);
    EXPECT_TRUE(resume()->isChecked());
}

// Any stored number but 30, 60 and 90 shows 30 days, and Apply then stores 30.
TEST_F(SystemConfig, LogDaysLoadAsOneOfThreeItems)
{
    const struct
    {
        // An invalid QVariant stands for a missing key, and "many" for a value that is not a
        // number. Both fall back to the first item, as 45 does.
        QVariant stored;
        int item;
    } cases[] = {{30, 0}, {60, 1}, {90, 2}, {45, 0}, {QVariant(), 0}, {"many", 0}};
    openPage();
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.stored.toString()));
        QSettings file(userFile(), QSettings::IniFormat);
        if (c.stored.isValid())
            file.setValue("System/LogSavingdays", c.stored);
        else
            file.remove("System/LogSavingdays");
        // Writes the value out before reopen() makes the page read it. The object lives until the
        // end of the pass, so its destructor would come too late.
        file.sync();
        // Puts the list on an item other than the expected one, so that a show that loads nothing
        // is noticed: items 0 and 2 give 1, and item 1 gives 0.
        days()->setCurrentIndex(1 - c.item % 2);
        reopen();
        EXPECT_EQ(days()->currentIndex(), c.item);
        EXPECT_EQ(apply(), QStringList{"Success!"});
        // Item 0 stands for 30 days, 1 for 60 and 2 for 90. A stored 45 loads as item 0, so Apply
        // replaces it with 30.
        EXPECT_EQ(userValue("System/LogSavingdays").toInt(), (c.item + 1) * 30);
        // Apply also hands the number to the running log manager, so it holds without a restart.
        EXPECT_EQ(CSqlLogManager::instance()->savingDays(), (c.item + 1) * 30);
    }
}

// Only the exact quoted program path counts as this program's entry.
TEST_F(SystemConfig, TheAutostartBoxShowsOnlyAnEntryRunningThisProgram)
{
    const QString quoted = CAutoStartEntry::programCommand();
    // Pins the quotes, since the cases below differ from this string only in the path, the quotes
    // or the case of the letters.
    ASSERT_EQ(quoted, '"' + QCoreApplication::applicationFilePath() + '"');
    const struct
    {
        // The Exec command of the entry; an empty string means that there is no entry at all.
        QString exec;
        bool checked;
    } cases[] = {{quoted, true},
                 {"\"/opt/other/ULP\"", false},
                 {QCoreApplication::applicationFilePath(), false},
                 {quoted.toUpper(), false},
                 {QString(), false}};
    // Loading unchecks the box again when the login is not kept and automatic.
    CAppSettings::setAutoLogin(true);
    CAppSettings::setSavePassword(true);
    openPage();
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.exec));
        if (c.exec.isEmpty())
            ASSERT_TRUE(CAutoStartEntry::remove());
        else
            ASSERT_TRUE(CAutoStartEntry::set(c.exec));
        reopen();
        EXPECT_EQ(autoStart()->isChecked(), c.checked);
    }
    // Apply with the box unchecked removes any entry.
    ASSERT_TRUE(CAutoStartEntry::set("\"/opt/other/ULP\""));
    // The other program's entry loads as an unchecked box, so this Apply removes an entry that the
    // form never showed as set.
    reopen();
    EXPECT_EQ(apply(), QStringList{"Success!"});
    EXPECT_FALSE(QFileInfo::exists(autostartFile()));
}

TEST_F(SystemConfig, ApplyWritesEveryStore)
{
    openPage();
    days()->setCurrentIndex(1);
    // By the form's rules this also checks auto login and remember password. That is why the test
    // expects both to be stored as true further down without touching their boxes.
    autoStart()->setChecked(true);
    autoStream()->setChecked(true);
    resume()->setChecked(true);
    wizard()->setChecked(false);
    browse(0, m_folders.path());
    // A length well under the limit of 170 characters, so the folder is taken without a tip.
    browse(1, folderOfLength(80));
    const QString downloads = downloadPath()->text();
    EXPECT_EQ(apply(), QStringList{"Success!"});

    EXPECT_EQ(userValue("System/LogSavingdays").toInt(), 60);
    EXPECT_EQ(CSqlLogManager::instance()->savingDays(), 60);
    EXPECT_TRUE(userValue("Monitor/ResumePreview").toBool());
    EXPECT_TRUE(userValue("Monitor/AutoStream").toBool());
    EXPECT_EQ(CAutoStartEntry::read(), CAutoStartEntry::programCommand());
    // The file is also read as raw text, because read() alone could not show that the entry has
    // the form a desktop session expects.
    const QByteArray entry = contents(autostartFile());
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n")) << entry.constData();
    EXPECT_TRUE(entry.contains("\nType=Application\n")) << entry.constData();
    EXPECT_TRUE(
        entry.contains("\nExec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\"\n"))
        << entry.constData();
    EXPECT_EQ(m_gateway->getCapturePath(), m_folders.path());
    EXPECT_EQ(m_gateway->getDownloadPath(), downloads);
    EXPECT_EQ(globalValue("GUI/showwizard").toBool(), false);
    EXPECT_EQ(globalValue("Login/autologin").toBool(), true);
    EXPECT_EQ(globalValue("Login/savepassword").toBool(), true);
    // The stored password is compared with a fresh encipherment of the one used at login, which
    // works only as long as encryptPassword() gives the same text for the same input.
    char enciphered[256] = {};
    ASSERT_TRUE(encryptPassword("watch", enciphered, sizeof enciphered));
    EXPECT_EQ(globalValue("Login/username").toString(), "admin");
    EXPECT_EQ(globalValue("Login/password").toString(), QString::fromLatin1(enciphered));
    EXPECT_EQ(globalValue("Login/type").toInt(), 0);
    // The library's own keys in the same file survive the page's writes.
    QSettings file(userFile(), QSettings::IniFormat);
    EXPECT_FALSE(file.childGroups().filter("Path").isEmpty())
        << qPrintable(file.allKeys().join(' '));
}

TEST_F(SystemConfig, BackslashesReachTheLibraryAsSlashes)
{
    const QString folder = m_folders.path() + QStringLiteral("\\shots\\day");
    m_gateway->setCapturePath(folder);
    m_gateway->setDownloadPath(folder);
    openPage();
    // The field shows the path just as the library holds it. The slashes appear only in what Apply
    // hands over, so the change belongs to the writing and not to the loading.
    EXPECT_EQ(picturePath()->text(), folder);
    EXPECT_EQ(apply(), QStringList{"Success!"});
    EXPECT_EQ(m_gateway->getCapturePath(), m_folders.path() + "/shots/day");
    EXPECT_EQ(m_gateway->getDownloadPath(), m_folders.path() + "/shots/day");
}

TEST_F(SystemConfig, AnUncheckedRememberBoxLeavesTheRememberedLogin)
{
    // A login that differs from the current one in name, password and type, so that any write by
    // Apply would show in at least one of the three keys.
    CAppSettings::setLoginInfo("someone", "ABCD", 1);
    openPage();
    ASSERT_FALSE(remember()->isChecked());
    EXPECT_EQ(apply(), QStringList{"Success!"});
    EXPECT_EQ(globalValue("Login/username").toString(), "someone");
    EXPECT_EQ(globalValue("Login/password").toString(), "ABCD");
    EXPECT_EQ(globalValue("Login/type").toInt(), 1);
}

// The login boxes, as remember / auto login / auto start, before and after one change.
TEST_F(SystemConfig, TheLoginBoxRules)
{
    // The values index the arrays `before`, `after` and `boxes`, so all of them must keep this
    // order.
    enum Box
    {
        Remember,
        AutoLogin,
        AutoStart
    };
    const struct
    {
        const char* what;
        bool before[3];
        Box changed;
        bool to;
        bool after[3];
    } cases[] = {
        {"auto start checked checks both", {false, false, false}, AutoStart, true, {1, 1, 1}},
        {"remember unchecked unchecks both", {true, true, true}, Remember, false, {0, 0, 0}},
        {"auto login unchecked unchecks start", {true, true, true}, AutoLogin, false, {1, 0, 0}},
        {"auto login checked alone", {false, false, false}, AutoLogin, true, {0, 1, 0}},
        {"remember checked alone", {false, false, false}, Remember, true, {1, 0, 0}},
        {"auto start unchecked alone", {true, true, true}, AutoStart, false, {1, 1, 0}},
    };
    openPage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QCheckBox* boxes[] = {remember(), autoLogin(), autoStart()};
        // Set from the last box back, so that no rule undoes a state set before.
        for (int i = 2; i >= 0; --i)
            boxes[i]->setChecked(c.before[i]);
        // setChecked() sets off the rules as well, so the starting state is verified before the
        // one change under test.
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(boxes[i]->isChecked(), c.before[i]) << i;
        // click() toggles the box as a user would, so `to` must be the opposite of the box's state
        // in `before`; the next line checks that.
        boxes[c.changed]->click();
        ASSERT_EQ(boxes[c.changed]->isChecked(), c.to);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(boxes[i]->isChecked(), c.after[i]) << i;
    }
}

// Default fills the form only; leaving the page drops it and the stores keep what they held.
TEST_F(SystemConfig, DefaultThenLeavingStoresNothing)
{
    // Every value stored here differs from what Default puts in the form, except the download
    // path, which Default leaves alone. A Default that wrote to a store would therefore change the
    // bytes compared below.
    setUserValue("System/LogSavingdays", 60);
    setUserValue("Monitor/ResumePreview", true);
    CAppSettings::setShowWizard(false);
    CAppSettings::setAutoLogin(true);
    CAppSettings::setSavePassword(true);
    ASSERT_TRUE(CAutoStartEntry::set(CAutoStartEntry::programCommand()));
    const QString downloads = m_folders.filePath("downloads");
    m_gateway->setDownloadPath(downloads);
    openPage();
    ASSERT_TRUE(autoStart()->isChecked());
    // Taken after the page has opened, so that only Default and the second show lie between the
    // two readings.
    const QByteArray userBefore = contents(userFile());
    const QByteArray globalBefore = contents(CAppHome::globalSettingsFile());
    const QByteArray entryBefore = contents(autostartFile());

    const QStringList shown = tipsOf([&] { QTest::mouseClick(button("Default"), Qt::LeftButton); });
    EXPECT_TRUE(shown.isEmpty()) << qPrintable(shown.join('|'));
    EXPECT_EQ(days()->currentIndex(), 0);
    EXPECT_EQ(picturePath()->text(), CAppSettings::userDirectory("admin") + "/pictures");
    EXPECT_EQ(downloadPath()->text(), downloads);
    EXPECT_EQ(language()->currentData().toString(), "SimpChinese");
    for (QCheckBox* b : {autoStart(), resume(), autoLogin(), remember()})
        EXPECT_FALSE(b->isChecked()) << qPrintable(b->objectName());
    // Default checks this box, although it loads unchecked right after a fresh login.
    EXPECT_TRUE(autoStream()->isChecked());
    EXPECT_TRUE(wizard()->isChecked());

    reopen();
    EXPECT_EQ(contents(userFile()), userBefore);
    EXPECT_EQ(contents(CAppHome::globalSettingsFile()), globalBefore);
    EXPECT_EQ(contents(autostartFile()), entryBefore);
    EXPECT_EQ(CAppSettings::language(), "English");
    EXPECT_EQ(days()->currentIndex(), 1);
    EXPECT_TRUE(autoStart()->isChecked());
    EXPECT_FALSE(wizard()->isChecked());
}

TEST_F(SystemConfig, BrowsePicksAFolderAndADownloadFolderUpTo170Characters)
{
    const QString pictures = m_folders.filePath("pictures");
    ASSERT_TRUE(QDir().mkpath(pictures));
    openPage();
    const QString loaded = downloadPath()->text();
    // An empty name cancels the dialog, which must leave the field at the loaded path.
    browse(0, "");
    EXPECT_EQ(picturePath()->text(), m_gateway->getCapturePath());
    browse(0, pictures);
    EXPECT_EQ(picturePath()->text(), pictures);

    EXPECT_EQ(tipsOf([&] { browse(1, ""); }), QStringList());
    EXPECT_EQ(downloadPath()->text(), loaded);
    // The limit is inclusive: 170 characters are taken without a tip, while 171 bring the tip.
    const QString longest = folderOfLength(170);
    EXPECT_EQ(tipsOf([&] { browse(1, longest); }), QStringList());
    EXPECT_EQ(downloadPath()->text(), longest);
    const QString tooLong =
        QStringLiteral("Download path is too long, please reset the download path");
    // Made before the browse that shows the tip it is asked about.
    TipPlaces places;
    EXPECT_EQ(tipsOf([&] { browse(1, folderOfLength(171)); }), QStringList{tooLong});
    EXPECT_TRUE(places.standsBy(tooLong, downloadPath()));
    // The refused folder leaves the last accepted path in the field, not an empty one.
    EXPECT_EQ(downloadPath()->text(), longest);
}

// The built catalogues, each language once, in the folder's listing order, then English.
TEST_F(SystemConfig, TheLanguageListComesFromTheTranslationsFolder)
{
    const QString folder = m_home.filePath("translations");
    // QFile::remove() deletes a file or a link but no directory, so this needs the entry in the
    // home to be one of those. The real folder made next holds only what the test puts in it.
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* name : {"SimpChinese.qm", "SimpChinese_Qt.qm", "Russian.qm", "notes.txt"}) {
        QFile file(folder + "/" + name);
        // Opening for writing creates an empty file, which is enough because the list is made from
        // the file names.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A folder with the ending of a catalogue, which must not become a language.
    ASSERT_TRUE(QDir().mkpath(folder + "/Dutch.qm"));
    QStringList expected;
    // The order of an unsorted listing depends on the file system, so the expected order is read
    // from the same folder instead of being written down.
    for (const QString& file : QDir(folder).entryList(QDir::Files, QDir::Unsorted))
        if (file == "SimpChinese.qm" || file == "Russian.qm")
            expected << file.chopped(3);
    // English comes last and needs no catalogue file.
    expected << "English";

    openPage();
    QStringList items;
    for (int i = 0; i < language()->count(); ++i) {
        items << language()->itemData(i).toString();
        EXPECT_EQ(language()->itemText(i), items.last());
    }
    EXPECT_EQ(items, expected);
}

TEST_F(SystemConfig, TheBuiltLanguagesShowTheirTranslatedNames)
{
    // Lives until the end of the test, so the page is both built and read with the Russian texts
    // in place.
    const CAppTranslations russian("Russian");
    openPage();
    // QMap sorts its keys, so the comparison below does not depend on the listing order. The place
    // of English is then checked on the list itself.
    QMap<QString, QString> items;
    for (int i = 0; i < language()->count(); ++i)
        items.insert(language()->itemData(i).toString(), language()->itemText(i));
    EXPECT_EQ(items.keys(), QStringList({"English", "Russian", "SimpChinese", "TradChinese"}));
    EXPECT_EQ(language()->itemData(language()->count() - 1).toString(), "English");
    for (auto it = items.cbegin(); it != items.cend(); ++it)
        EXPECT_NE(it.value(), it.key()) << qPrintable(it.key());
}

TEST_F(SystemConfig, ACloudLoginHidesTheWizardBox)
{
    CAppSettings::setLoginInfo("cloudy", "", 1);
    openPage();
    // isHidden() tells whether this box itself was hidden, whatever the state of its parents.
    EXPECT_TRUE(wizard()->isHidden());
    CAppSettings::setLoginInfo("admin", "", 0);
    // Destroys the first page, so the second is built only after the login type has changed.
    m_page.reset();
    openPage();
    EXPECT_FALSE(wizard()->isHidden());
}

// A new language is stored before the question; only a pressed "Yes" ends the event loop with
// the restart code, after every earlier write.
TEST_F(SystemConfig, ANewLanguageAsksForTheRestart)
{
    enum class Answer
    {
        No,
        Escape,
        Yes
    };
    openPage();
    for (Answer answer : {Answer::No, Answer::Escape, Answer::Yes}) {
        SCOPED_TRACE(int(answer));
        // The pass before has left Russian, 90 days and an autostart entry behind. Putting them
        // back makes the checks at the end depend on this pass alone.
        CAppSettings::setLanguage("English");
        ASSERT_TRUE(CAutoStartEntry::remove());
        setUserValue("System/LogSavingdays", 30);
        reopen();
        // Looked up by the stored name, since the text shown may be translated.
        language()->setCurrentIndex(language()->findData("Russian"));
        days()->setCurrentIndex(2);
        autoStart()->setChecked(true);

        BoxAnswer act([&](CMessageBox* box) {
            if (answer == Answer::Escape)
                pressEscape(box);
            else
                press(box, answer == Answer::Yes ? "Yes" : "No");
        });
        bool stillRunning = false;
        QStringList shown;
        // Runs only once QApplication::exec() below has started. Without a running loop, the exit
        // that "Yes" asks for would have nothing to end.
        QTimer::singleShot(0, [&] {
            shown = apply();
            // An event loop started now returns at once when the program was told to end.
            QEventLoop probe;
            QTimer::singleShot(0, &probe, [&] { probe.exit(7); });
            // A probe that really ran returns 7. One started after the program was told to end
            // returns another code at once, so stillRunning becomes false.
            stillRunning = probe.exec() == 7;
            // After "No" or Escape nothing else ends the main loop. After "Yes" this call is left
            // out, so that it cannot replace the restart code.
            if (stillRunning)
                QCoreApplication::exit(0);
        });
        const int code = QApplication::exec();
        EXPECT_TRUE(act.texts.contains("Do you want to restart this application immediately?"))
            << qPrintable(act.texts.join('|'));
        EXPECT_TRUE(act.texts.contains("Prompt")) << qPrintable(act.texts.join('|'));
        EXPECT_EQ(stillRunning, answer != Answer::Yes);
        EXPECT_EQ(code, answer == Answer::Yes ? kRestartExitCode : 0);
        // "Success!" is not shown for any of the three answers, so the question takes its place.
        EXPECT_FALSE(shown.contains("Success!")) << qPrintable(shown.join('|'));
        EXPECT_EQ(CAppSettings::language(), "Russian");
        EXPECT_EQ(globalValue("Local/language").toString(), "Russian");
        EXPECT_EQ(userValue("System/LogSavingdays").toInt(), 90);
        EXPECT_EQ(CAutoStartEntry::read(), CAutoStartEntry::programCommand());
    }
}

// Without a catalogue of the stored name the program runs in English (the first run stores the
// system locale's name): the list shows English, and an untouched Apply keeps the stored name
// and asks nothing.
TEST_F(SystemConfig, AStoredLanguageWithoutACatalogueShowsEnglishAndApplyKeepsIt)
{
    openPage();
    for (const char* stored : {"C", "en_US", "Klingon", ""}) {
        SCOPED_TRACE(stored);
        CAppSettings::setLanguage(stored);
        // English is the last item, so item 0 is another language as long as one catalogue is
        // there. The check after it makes sure, so that English after reopen() can only come from
        // the load.
        language()->setCurrentIndex(0);
        ASSERT_NE(language()->currentData().toString(), "English");
        reopen();
        EXPECT_EQ(language()->currentData().toString(), "English");
        // No question is expected. Should one come up, this closes it, so the test fails on the
        // recorded texts and does not hang.
        BoxAnswer act([](CMessageBox* box) { press(box, "No"); });
        EXPECT_EQ(apply(), QStringList{"Success!"});
        EXPECT_TRUE(act.texts.isEmpty()) << qPrintable(act.texts.join('|'));
        EXPECT_EQ(CAppSettings::language(), stored);
        EXPECT_EQ(globalValue("Local/language").toString(), stored);
    }
}

// A write that fails is reported in place of "Success!", and the other stores are still written.
TEST_F(SystemConfig, AFailedWriteIsNotReportedAsSuccess)
{
    const QString settings = userFile();
    const QString autostart = m_xdg.filePath("autostart");
    const struct
    {
        const char* what;
        // A folder where a file is written, or a file where a folder is made.
        QString spoiled;
        bool asFolder;
    } cases[] = {{"per-user file", settings, true}, {"autostart folder", autostart, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openPage();
        // What stands at the path may be a folder, a file or nothing. One call clears the first
        // and the other the second, and the call that does not fit has no effect. This comes after
        // openPage(), so the page has loaded from intact stores.
        QDir(c.spoiled).removeRecursively();
        QFile::remove(c.spoiled);
        if (c.asFolder) {
            ASSERT_TRUE(QDir().mkpath(c.spoiled));
        } else {
            QFile file(c.spoiled);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // Makes Apply create an entry, which it cannot do in the second case while a plain file
        // stands where the folder should be.
        autoStart()->setChecked(true);
        wizard()->setChecked(false);
        EXPECT_EQ(apply(), QStringList{"Some settings could not be saved!"});
        // The stores after the failed one are written all the same.
        EXPECT_FALSE(CAppSettings::showWizard());
        // Puts the wizard setting back, so that the next case again shows whether Apply wrote it.
        CAppSettings::setShowWizard(true);
        // As above, one of the two calls fits what was put there; rmdir() is enough because the
        // folder is empty.
        QDir().rmdir(c.spoiled);
        QFile::remove(c.spoiled);
    }
}

// Opens the page through the main window, where the user's rights are checked, and not directly as
// the base fixture does. m_page stays empty in these tests.
class SystemConfigRight : public SystemConfig
{
protected:
    void TearDown() override
    {
        // The window goes first, then the widget manager it used, and only then the login and the
        // gateway beneath them.
        m_window.reset();
        CFuncWidgetManager::destroyInstance();
        SystemConfig::TearDown();
        // The timing object is shared by the whole program, so the value is put back from a
        // freshly made one, which holds the default.
        CAppTiming::instance().lanSearchMs = CAppTiming().lanSearchMs;
    }

    // Adds a local user with exactly these rights, logs in as that user and selects the settings
    // page in a new main window. Returns the tips this brought up: none when the page opens.
    QStringList openAs(int rights)
    {
        CAppTiming::instance().lanSearchMs = 100;
        // A name of its own for each rights word: the library may still hold earlier users.
        const QString name = QStringLiteral("keeper%1").arg(rights);
        EXPECT_GT(m_gateway->addUser(name, "secret", rights), 0);
        EXPECT_EQ(m_gateway->userLogin(name, "secret", OVK_PLATFORM_LOCAL, nullptr), 1);
        m_window = std::make_unique<CULPMainWidget>();
        return tipsOf([&] { m_window->onSelectedFuction(CFuncWidgetManager::SystemSettingsPage); });
    }

    std::unique_ptr<CULPMainWidget> m_window;
};

// The page takes the client configuration right (bit 8), not the client log's (bit 5).
TEST_F(SystemConfigRight, WithoutTheClientConfigRightNoPower)
{
    // All ten low bits but bit 8: 0x3ff without 0x100 is 0x2ff, so the user is named keeper767.
    // Every other right is there, which leaves the missing one as the reason for the refusal.
    EXPECT_EQ(openAs(0x3ff & ~(1 << 8)), QStringList{"No Power!"});
    // The page is not even created, rather than created and kept hidden.
    EXPECT_EQ(m_window->findChild<CSystemConfigWidget*>(), nullptr);
}

TEST_F(SystemConfigRight, WithItThePageOpens)
{
    // Bit 8 alone, 256, is enough: the page asks for no other right.
    EXPECT_EQ(openAs(1 << 8), QStringList());
    EXPECT_NE(m_window->findChild<CSystemConfigWidget*>(), nullptr);
}

} // namespace
