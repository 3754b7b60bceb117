// The user management page, its cards and the rights dialog over the real library's user store.
#include "cappsettings.h"
#include "cfuncwidgetmanager.h"
#include "tipplaces.h"
#include "userpagesfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>
#include <functional>

namespace {

using UserPage = UserPagesFixture;

// The texts of the program's message boxes that come up while step runs, each closed by its last
// button.
QStringList boxesOf(const std::function<void()>& step)
{
    QStringList texts;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* label = modal ? modal->findChild<QLabel*>("qt_msgbox_label") : nullptr;
        if (!label || !modal->isVisible())
            return;
        texts << label->text();
        QTest::mouseClick(modal->findChild<QDialogButtonBox*>("msgbox_buttonbox")->buttons().last(),
                          Qt::LeftButton);
    });
    poll.start();
    step();
    return texts;
}

TEST_F(UserPage, AddFillsTheLowestFreeNumberAndHidesAtFiveCards)
{
    ASSERT_EQ(cardNames(), QStringList{"admin"});
    CUserInfoWidget* admin = cards().first();
    EXPECT_TRUE(named(admin, "ButtonUserTag")->isVisible());
    EXPECT_FALSE(named(admin, "TabCloseButton")->isVisible());
    EXPECT_TRUE(list()->addButton()->isVisible());

    for (int i = 0; i < 4; ++i)
        add();
    const QStringList five{"admin", "operator", "operator2", "operator3", "operator4"};
    EXPECT_EQ(cardNames(), five);
    EXPECT_EQ(storedNames(), five);
    EXPECT_FALSE(list()->addButton()->isVisible());
    EXPECT_EQ(list()->cardCount(), 5);
    EXPECT_EQ(storedUser("operator3").Right, 0xFFFF);
    EXPECT_TRUE(named(card("operator3"), "TabCloseButton")->isVisible());
    EXPECT_FALSE(named(card("operator3"), "ButtonUserTag")->isVisible());

    QTest::mouseClick(named(card("operator2"), "TabCloseButton"), Qt::LeftButton);
    EXPECT_EQ(cardNames(), (QStringList{"admin", "operator", "operator3", "operator4"}));
    EXPECT_EQ(storedNames(), cardNames());
    EXPECT_TRUE(list()->addButton()->isVisible());

    add();
    EXPECT_EQ(storedNames(),
              (QStringList{"admin", "operator", "operator3", "operator4", "operator2"}));
    EXPECT_EQ(cardNames(), storedNames());
    EXPECT_FALSE(list()->addButton()->isVisible());
}

TEST_F(UserPage, AStoreOfMoreThanFiveShowsThemAllWithoutAdd)
{
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        ASSERT_GT(m_gateway->addUser(name, "", 3), 0);
    EXPECT_EQ(cardNames(), (QStringList{"admin", "a", "b", "c", "d", "e", "f"}));
    EXPECT_FALSE(list()->addButton()->isVisible());
}

TEST_F(UserPage, ARemovalTheLibraryRefusesKeepsTheCard)
{
    add();
    add();
    ASSERT_EQ(cardNames(), (QStringList{"admin", "operator", "operator2"}));
    // Gone from the store behind the page's back: the library answers -8.
    ASSERT_EQ(OVK_Client_RemoveUser("operator"), 1);

    QTest::mouseClick(named(card("operator"), "TabCloseButton"), Qt::LeftButton);
    EXPECT_EQ(cardNames(), (QStringList{"admin", "operator", "operator2"}));
    EXPECT_EQ(list()->cardCount(), 3);
    EXPECT_TRUE(tips().isEmpty());
}

TEST_F(UserPage, TheMatchMarkAndOkFollowTheTwoPasswords)
{
    add();
    CUserInfoWidget* c = card("operator");
    EXPECT_FALSE(inEditMode(c));
    EXPECT_FALSE(name(c)->isEnabled());
    QTest::mouseClick(named(c, "EditDeviceButton"), Qt::LeftButton);
    ASSERT_TRUE(inEditMode(c));
    // An empty password matches the empty confirmation at once.
    EXPECT_TRUE(matchMark(c)->isVisible());
    EXPECT_TRUE(textButton(c, "OK")->isEnabled());
    QTest::keyClicks(password(c), "pw");
    EXPECT_FALSE(matchMark(c)->isVisible());
    EXPECT_FALSE(textButton(c, "OK")->isEnabled());
    QTest::keyClicks(confirm(c), "pw");
    EXPECT_TRUE(matchMark(c)->isVisible());
    QTest::mouseClick(textButton(c, "OK"), Qt::LeftButton);
    EXPECT_FALSE(inEditMode(c));
    EXPECT_STREQ(storedUser("operator").Password, "pw");
    EXPECT_EQ(storedUser("operator").Right, 0xFFFF);

    // With a password, OK waits for the same text in the confirmation.
    QTest::mouseClick(named(c, "EditDeviceButton"), Qt::LeftButton);
    EXPECT_TRUE(confirm(c)->text().isEmpty());
    EXPECT_FALSE(textButton(c, "OK")->isEnabled());
    QTest::keyClicks(name(c), "x");
    QTest::mouseClick(textButton(c, "Cancel"), Qt::LeftButton);
    EXPECT_EQ(name(c)->text(), "operator");
    EXPECT_FALSE(inEditMode(c));
}

// OK waits for the same password in both fields; the check behind it tells by the confirmation.
TEST_F(UserPage, PasswordsThatDifferAreToldByTheConfirmation)
{
    add();
    CUserInfoWidget* c = card("operator");
    QTest::mouseClick(named(c, "EditDeviceButton"), Qt::LeftButton);
    password(c)->setText("pw");
    confirm(c)->setText("wp");
    m_tips.clear();
    TipPlaces places;
    c->onOK();
    EXPECT_EQ(tips(), QStringList{"Two input password inconsistency!"});
    EXPECT_TRUE(places.standsBy("Two input password inconsistency!", confirm(c)));
    EXPECT_TRUE(inEditMode(c));
    EXPECT_TRUE(QString(storedUser("operator").Password).isEmpty());
}

// Edit opens a card for typing: the first keys go to its first field left to fill, the password
// of an account without one, else the emptied confirmation.
TEST_F(UserPage, EditSendsTheFirstKeysToTheFirstFieldToFill)
{
    add();
    CUserInfoWidget* account = card("operator");
    m_page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_page.get()));
    const struct
    {
        const char* account;
        std::function<QLineEdit*(CUserInfoWidget*)> field;
    } cases[] = {
        {"without a password", password},
        {"with a password", confirm},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        QTest::mouseClick(named(account, "EditDeviceButton"), Qt::LeftButton);
        QLineEdit* field = c.field(account);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }));
        QTest::keyClicks(nullptr, "pw");
        EXPECT_EQ(field->text(), "pw");
        // Typed into both, the password is saved for the next case.
        confirm(account)->setText(password(account)->text());
        QTest::mouseClick(textButton(account, "OK"), Qt::LeftButton);
        ASSERT_FALSE(inEditMode(account));
        EXPECT_STREQ(storedUser("operator").Password, "pw");
    }
}

TEST_F(UserPage, AnEmptyNameIsRefusedBeforeTheStore)
{
    add();
    CUserInfoWidget* c = card("operator");
    TipPlaces places;
    save(c, "", "");
    EXPECT_EQ(tips(), QStringList{"Input username please!"});
    EXPECT_TRUE(places.standsBy("Input username please!", name(c)));
    EXPECT_TRUE(inEditMode(c));
    EXPECT_EQ(storedNames(), (QStringList{"admin", "operator"}));
}

// Login takes a name as typed and shows no blanks: a name of blanks, or one starting or ending
// with them, could not be told from another there. The typed name stays for the correction.
TEST_F(UserPage, ANameThatLoginCannotTellApartIsRefusedBeforeTheStore)
{
    add();
    CUserInfoWidget* c = card("operator");
    const struct
    {
        const char* name;
        const char* tip;
    } cases[] = {
        {"   ", "Input username please!"},
        {" \t", "Input username please!"},
        {" admin", "User name cannot begin or end with a blank!"},
        {"operator2 ", "User name cannot begin or end with a blank!"},
        {"\tnight", "User name cannot begin or end with a blank!"},
    };
    for (const auto& rename : cases) {
        SCOPED_TRACE(rename.name);
        m_tips.clear();
        TipPlaces places;
        save(c, rename.name, "");
        EXPECT_EQ(tips(), QStringList{rename.tip});
        EXPECT_TRUE(places.standsBy(rename.tip, name(c)));
        EXPECT_TRUE(inEditMode(c));
        EXPECT_EQ(name(c)->text(), rename.name);
        EXPECT_EQ(storedNames(), (QStringList{"admin", "operator"}));
        QTest::mouseClick(textButton(c, "Cancel"), Qt::LeftButton);
    }
    // Blanks inside a name are seen at login.
    m_tips.clear();
    save(c, "night shift", "");
    EXPECT_TRUE(tips().isEmpty()) << tips().join('|').toStdString();
    EXPECT_EQ(storedNames(), (QStringList{"admin", "night shift"}));
}

struct RenameCase
{
    const char* to;
    const char* tip; // null: accepted
    bool staysInEditMode;
};

TEST_F(UserPage, RenamesAreStoredOrRefusedWithTheirMessage)
{
    add();
    add();
    const RenameCase cases[] = {
        {"admin", "the user was exist", true},
        {"../x", "User name cannot contain / or \\ and cannot be . or ..!", true},
        {"a\\b", "User name cannot contain / or \\ and cannot be . or ..!", true},
        {"..", "User name cannot contain / or \\ and cannot be . or ..!", true},
        {"operator2", "the user was exist", true},
        {"ops", nullptr, false},
    };
    for (const RenameCase& rename : cases) {
        SCOPED_TRACE(rename.to);
        CUserInfoWidget* c = cards().at(1);
        const QString before = QString::fromLocal8Bit(c->userInfo().Name);
        m_tips.clear();
        TipPlaces places;
        save(c, rename.to, "pw");
        if (!rename.tip) {
            EXPECT_TRUE(tips().isEmpty()) << tips().join('|').toStdString();
            EXPECT_EQ(name(c)->text(), rename.to);
            EXPECT_EQ(storedNames(), (QStringList{"admin", rename.to, "operator2"}));
            EXPECT_EQ(storedUser(rename.to).Right, 0xFFFF);
            EXPECT_FALSE(inEditMode(c));
            continue;
        }
        EXPECT_EQ(tips(), QStringList{rename.tip});
        // A name taken stands by the name.
        if (rename.staysInEditMode)
            EXPECT_TRUE(places.standsBy(rename.tip, name(c)));
        // What the operator typed stays to be mended, the name marked until it is edited.
        EXPECT_EQ(name(c)->text(), rename.to);
        EXPECT_EQ(password(c)->text(), "pw");
        EXPECT_EQ(confirm(c)->text(), "pw");
        EXPECT_TRUE(name(c)->property("refused").toBool());
        EXPECT_EQ(inEditMode(c), rename.staysInEditMode);
        EXPECT_EQ(storedNames(), (QStringList{"admin", before, "operator2"}));
        EXPECT_TRUE(QString(storedUser(before).Password).isEmpty());
        QTest::keyClick(name(c), Qt::Key_X);
        EXPECT_FALSE(name(c)->property("refused").toBool());
        QTest::mouseClick(textButton(c, "Cancel"), Qt::LeftButton);
        EXPECT_EQ(name(c)->text(), before);
        EXPECT_FALSE(name(c)->property("refused").toBool());
    }
}

// The folder goes with the name, and every setting naming a place inside it follows; places the
// administrator chose outside it stay, and so do the e-map's pictures.
TEST_F(UserPage, ARenameTakesTheAccountsFolderAndThePathsInsideIt)
{
    for (int i = 0; i < 3; ++i)
        add();
    const QString old = CAppSettings::userDirectory("operator3");
    const QString moved = CAppSettings::userDirectory("ops");
    const QString outside = QDir(old).absoluteFilePath("../../elsewhere");
    ASSERT_TRUE(QDir().mkpath(old + "/maps"));
    const struct
    {
        const char* key;
        QString before;
        QString after;
    } paths[] = {
        {"Path/CapturePath", old + "/pictures", moved + "/pictures"},
        {"Path/DownloadPath", old + "/downloads", moved + "/downloads"},
        {"Path/RecordPath", outside + "/records", outside + "/records"},
        {"System/LogSavingdays", "60", "60"},
    };
    {
        QSettings settings(old + "/config.ini", QSettings::IniFormat);
        for (const auto& path : paths)
            settings.setValue(path.key, path.before);
    }

    save(card("operator3"), "ops", "");
    EXPECT_TRUE(tips().isEmpty()) << tips().join('|').toStdString();
    EXPECT_EQ(storedNames(), (QStringList{"admin", "operator", "operator2", "ops"}));
    // The e-map's pictures stay where the map file names them.
    EXPECT_EQ(QDir(old).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"maps"});
    EXPECT_FALSE(QFileInfo::exists(moved + "/maps"));
    const QSettings settings(moved + "/config.ini", QSettings::IniFormat);
    for (const auto& path : paths)
        EXPECT_EQ(settings.value(path.key).toString(), path.after) << path.key;
}

TEST_F(UserPage, TheLoggedInAccountKeepsItsNameAndChangesItsPassword)
{
    m_tips.clear();
    save(card("admin"), "root", "");
    const QString tip = "The user logged in now cannot be renamed!";
    EXPECT_EQ(tips(), QStringList{tip});
    EXPECT_EQ(name(card("admin"))->text(), "root");
    EXPECT_TRUE(name(card("admin"))->property("refused").toBool());
    EXPECT_TRUE(inEditMode(card("admin")));
    EXPECT_EQ(storedNames(), QStringList{"admin"});
    EXPECT_TRUE(QFileInfo(CAppSettings::userDirectory("admin")).isDir());
    QTest::mouseClick(textButton(card("admin"), "Cancel"), Qt::LeftButton);
    save(card("admin"), "admin", "new");
    EXPECT_STREQ(storedUser("admin").Password, "new");
}

// The removed account's name goes to a new account ("+", then renamed to it) that starts clean:
// none of the removed account's devices, logs or settings. What it captured and its log are kept
// under data/removedusers, without its device list; so is a folder an older removal left behind.
TEST_F(UserPage, ARemovedAccountsNameGoesToANewAccountThatStartsClean)
{
    const QString removed =
        QDir::cleanPath(CAppSettings::userDirectory("admin") + "/../../removedusers");
    const auto keptOf = [&](const QString& account) {
        return QDir(removed).entryList({account + " *"}, QDir::Dirs | QDir::NoDotAndDotDot);
    };
    const auto fill = [](const QString& folder) {
        for (const char* file : {"devices.db", "logs.db", "pictures/p.jpg"}) {
            const QString path = folder + "/" + file;
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            QFile made(path);
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
            made.write(file);
        }
        QSettings(folder + "/config.ini", QSettings::IniFormat)
            .setValue("Path/CapturePath", folder + "/pictures");
    };
    add();
    save(card("operator"), "rPtz", "pw");
    fill(CAppSettings::userDirectory("rPtz"));
    // Left by a removal of an older version: a folder and no account.
    fill(CAppSettings::userDirectory("ghost"));
    // The administrator is told where the files went, and that the device list did not stay.
    const QStringList told =
        boxesOf([&] { QTest::mouseClick(named(card("rPtz"), "TabCloseButton"), Qt::LeftButton); });
    ASSERT_EQ(storedNames(), QStringList{"admin"});
    ASSERT_EQ(keptOf("rPtz").size(), 1);
    EXPECT_EQ(told, QStringList{"The user \"rPtz\" is removed. Their recordings, pictures, "
                                "downloads, logs and settings are kept in this folder:\n" +
                                QDir::toNativeSeparators(removed + "/" + keptOf("rPtz")[0]) +
                                "\nTheir device list with the device passwords is not kept."});

    for (const char* account : {"rPtz", "ghost"}) {
        SCOPED_TRACE(account);
        m_tips.clear();
        add();
        save(card("operator"), account, "");
        EXPECT_TRUE(tips().isEmpty()) << tips().join('|').toStdString();
        EXPECT_EQ(storedNames(), (QStringList{"admin", account}));
        EXPECT_EQ(cardNames(), storedNames());
        const QString folder = CAppSettings::userDirectory(account);
        for (const char* file : {"devices.db", "logs.db", "config.ini", "pictures"})
            EXPECT_FALSE(QFileInfo::exists(folder + "/" + file)) << file;

        const QStringList kept = keptOf(account);
        ASSERT_EQ(kept.size(), 1);
        const QString keptFolder = removed + "/" + kept[0];
        EXPECT_TRUE(QFileInfo(keptFolder + "/pictures/p.jpg").isFile());
        EXPECT_TRUE(QFileInfo(keptFolder + "/logs.db").isFile());
        EXPECT_FALSE(QFileInfo::exists(keptFolder + "/devices.db"));
        EXPECT_EQ(QSettings(keptFolder + "/config.ini", QSettings::IniFormat)
                      .value("Path/CapturePath")
                      .toString()
                      .toStdString(),
                  (keptFolder + "/pictures").toStdString());
        // A fresh account's folder holds nothing to keep, and nothing is told.
        EXPECT_EQ(boxesOf([&] {
                      QTest::mouseClick(named(card(account), "TabCloseButton"), Qt::LeftButton);
                  }),
                  QStringList());
    }
}

TEST_F(UserPage, ALongNameIsCutWholeCharactersToItsField)
{
    add();
    // 32 two-byte characters: 64 bytes, one more than the field holds with its terminator.
    const QString longName(32, QChar(0x0436));
    save(card("operator"), longName, longName);
    const QString kept(31, QChar(0x0436));
    EXPECT_EQ(storedNames(), (QStringList{"admin", kept}));
    CUserInfoWidget* c = cards().at(1);
    EXPECT_EQ(QString::fromLocal8Bit(c->userInfo().Name), kept);
    EXPECT_EQ(name(c)->text(), kept);
    EXPECT_EQ(QString::fromLocal8Bit(storedUser(kept).Password), kept);
    // The card's record names the stored account: its rights reach it.
    c->onSetUserInfo(c->userInfo());
    QTest::mouseClick(named(c, "TabCloseButton"), Qt::LeftButton);
    EXPECT_EQ(storedNames(), QStringList{"admin"});
}

// The rights dialog of a card, opened by its picture.
CUserAuthorityWidget* openRights(CUserInfoWidget* c)
{
    QTest::mouseClick(c->findChild<QToolButton*>("UserButton"), Qt::LeftButton);
    return c->authorityDialog();
}

QStandardItemModel* rightRows(CUserAuthorityWidget* dialog)
{
    return qobject_cast<QStandardItemModel*>(dialog->table()->model());
}

int checkedBits(CUserAuthorityWidget* dialog)
{
    int bits = 0;
    for (int row = 0; row < rightRows(dialog)->rowCount(); ++row)
        if (rightRows(dialog)->item(row, 0)->checkState() == Qt::Checked)
            bits |= 1 << row;
    return bits;
}

TEST_F(UserPage, RightsAreShownAndStoredBitByBit)
{
    add();
    CUserInfoWidget* c = card("operator");
    CUserAuthorityWidget* dialog = openRights(c);
    ASSERT_TRUE(dialog->isVisible());
    ASSERT_EQ(rightRows(dialog)->rowCount(), 10);
    EXPECT_EQ(rightRows(dialog)->item(1, 1)->text(), "Playback");
    EXPECT_EQ(rightRows(dialog)->item(9, 0)->text(), "10");
    EXPECT_EQ(checkedBits(dialog), 0x3FF);

    rightRows(dialog)->item(1, 0)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(storedUser("operator").Right, 0x3FD);
    EXPECT_EQ(c->userInfo().Right, 0x3FD);

    // From none: Select All and OK give every shown right; unchecking it clears hand checks.
    ASSERT_EQ(m_gateway->editUser("operator", "operator", "", 0), 1);
    OVK_UserInfo none = c->userInfo();
    none.Right = 0;
    c->setUser(none);
    openRights(c);
    EXPECT_EQ(checkedBits(dialog), 0);
    dialog->selectAll()->setChecked(true);
    EXPECT_EQ(checkedBits(dialog), 0x3FF);
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_EQ(storedUser("operator").Right, 0x3FF);

    openRights(c);
    EXPECT_TRUE(dialog->selectAll()->isChecked());
    dialog->selectAll()->setChecked(false);
    EXPECT_EQ(checkedBits(dialog), 0);
    rightRows(dialog)->item(3, 0)->setCheckState(Qt::Checked);
    dialog->selectAll()->setChecked(true);
    dialog->selectAll()->setChecked(false);
    EXPECT_EQ(checkedBits(dialog), 0);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(storedUser("operator").Right, 0x3FF);
}

// Select All shows whether every right is ticked, as an account's rights fill the rows and as
// rows are ticked by hand; ticking or unticking it still ticks or clears every row.
TEST_F(UserPage, SelectAllIsTickedWhileEveryRightIs)
{
    add();
    CUserInfoWidget* c = card("operator");
    CUserAuthorityWidget* dialog = openRights(c);
    QCheckBox* all = dialog->selectAll();
    ASSERT_EQ(checkedBits(dialog), 0x3FF);
    EXPECT_TRUE(all->isChecked());

    rightRows(dialog)->item(4, 0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(all->isChecked());
    EXPECT_EQ(checkedBits(dialog), 0x3EF);
    rightRows(dialog)->item(4, 0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(all->isChecked());

    all->click();
    EXPECT_EQ(checkedBits(dialog), 0);
    EXPECT_FALSE(all->isChecked());
    rightRows(dialog)->item(2, 0)->setCheckState(Qt::Checked);
    all->click();
    EXPECT_EQ(checkedBits(dialog), 0x3FF);
    EXPECT_TRUE(all->isChecked());
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);

    // Another account's own rights decide, whatever the box showed for the last one.
    OVK_UserInfo some = c->userInfo();
    some.Right = 0x005;
    c->setUser(some);
    openRights(c);
    EXPECT_EQ(checkedBits(dialog), 0x005);
    EXPECT_FALSE(all->isChecked());
}

TEST_F(UserPage, ThePictureLeavesEditModeAndRightsGoUnderTheStoredName)
{
    add();
    CUserInfoWidget* c = card("operator");
    QTest::mouseClick(named(c, "EditDeviceButton"), Qt::LeftButton);
    name(c)->setText("typed");
    CUserAuthorityWidget* dialog = openRights(c);
    EXPECT_FALSE(inEditMode(c));
    EXPECT_EQ(name(c)->text(), "typed");
    rightRows(dialog)->item(0, 0)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_EQ(storedNames(), (QStringList{"admin", "operator"}));
    EXPECT_EQ(storedUser("operator").Right, 0x3FE);
}

// A card's picture, mark and cross show no text, and its fields are named by their labels.
TEST_F(UserPage, AssistiveToolsFindACardsControlsByName)
{
    add();
    CUserInfoWidget* c = card("operator");
    const auto accessibleName = [](QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };
    EXPECT_EQ(accessibleName(named(c, "UserButton")), "User Rights");
    EXPECT_EQ(accessibleName(named(c, "TabCloseButton")), "Delete User");
    EXPECT_EQ(accessibleName(named(card("admin"), "ButtonUserTag")), "Current User");
    EXPECT_EQ(accessibleName(name(c)), "Name:");
    EXPECT_EQ(accessibleName(password(c)), "Password:");
    EXPECT_EQ(accessibleName(confirm(c)), "Confirm:");
}

TEST_F(UserPage, TheAdministratorsRightsCanOnlyBeLookedAt)
{
    CUserAuthorityWidget* dialog = openRights(card("admin"));
    EXPECT_EQ(checkedBits(dialog), 0x3FF);
    EXPECT_FALSE(dialog->table()->isEnabled());
    EXPECT_FALSE(dialog->selectAll()->isEnabled());
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    EXPECT_TRUE(dialog->cancelButton()->isEnabled());
    const QPoint placed = dialog->pos();
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(storedUser("admin").Right, 0xFFFF);
    // A dialog dragged away reopens where it was left.
    dialog->move(placed + QPoint(37, 23));
    openRights(card("admin"));
    EXPECT_EQ(dialog->pos(), placed + QPoint(37, 23));
}

TEST_F(UserPage, AnOperatorLogsInWithTheRightsAndPasswordItsCardStored)
{
    add();
    CUserInfoWidget* c = card("operator");
    CUserAuthorityWidget* dialog = openRights(c);
    rightRows(dialog)->item(OVK_RIGHT_PLAYBACK, 0)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    ASSERT_EQ(storedUser("operator").Right, 0x3FD);
    save(c, "operator", "night");
    ASSERT_STREQ(storedUser("operator").Password, "night");

    EXPECT_LE(m_gateway->userLogin("operator", "", OVK_PLATFORM_LOCAL, nullptr), 0);
    ASSERT_GT(m_gateway->userLogin("operator", "night", OVK_PLATFORM_LOCAL, nullptr), 0);
    CFuncWidgetManager* pages = CFuncWidgetManager::instance();
    EXPECT_FALSE(pages->hasPower(CFuncWidgetManager::PlaybackPage));
    EXPECT_TRUE(pages->hasPower(CFuncWidgetManager::LogPage));
    CFuncWidgetManager::destroyInstance();
}

} // namespace
