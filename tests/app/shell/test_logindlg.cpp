// The login dialog against the real library (and devsim's cloud service for cloud accounts):
// its form, typed logins and what they leave in the settings, refusals, the account types the
// capability mask offers, and the field limits.
#include "cipher.h"
#include "clogindlg.h"
#include "cloudservice.h"
#include "cwindow.h"
#include "gatewayfixture.h"
#include "skin.h"
#include "tipplaces.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Finds a button by its caption, because "OK" and "Cancel" share one object name. Returns null if
// no button has the text.
QToolButton* buttonOf(const CLoginDlg& dialog, const QString& text)
{
    for (QToolButton* button : dialog.findChildren<QToolButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Returns null when no line edit has the name, so a renamed field shows up in the callers as a
// null pointer.
QLineEdit* fieldOf(const CLoginDlg& dialog, const char* name)
{
    return dialog.findChild<QLineEdit*>(QLatin1String(name));
}

QComboBox* typesOf(const CLoginDlg& dialog)
{
    return dialog.findChild<QComboBox*>(QStringLiteral("comboBoxAccountType"));
}

QLabel* labelOf(const CLoginDlg& dialog, const char* name)
{
    return dialog.findChild<QLabel*>(QLatin1String(name));
}

// Asks for no name: it returns the first check box found, which is enough while the form has only
// one.
QCheckBox* rememberBoxOf(const CLoginDlg& dialog)
{
    return dialog.findChild<QCheckBox*>();
}

// Writes each row as its text and its data, such as "Cloud=1". The data is the account type and
// need not equal the row: in a list without "Local" the cloud type 1 stands in row 0.
QStringList entriesOf(const QComboBox* types)
{
    QStringList entries;
    for (int i = 0; i < types->count(); ++i)
        entries << QStringLiteral("%1=%2").arg(types->itemText(i)).arg(types->itemData(i).toInt());
    return entries;
}

// Clears the field and types the text into it key by key.
void type(QLineEdit* field, const QString& text)
{
    // The field may hold a remembered login, and typed keys would be added to it.
    field->clear();
    QTest::keyClicks(field, text);
}

// Types the user and the password and presses "OK".
void submit(const CLoginDlg& dialog, const QString& user, const QString& password)
{
    type(fieldOf(dialog, "UserName"), user);
    type(fieldOf(dialog, "Password"), password);
    QTest::mouseClick(buttonOf(dialog, "OK"), Qt::LeftButton);
}

// Clears the field and types characters that have no key, as an input method hands them over.
void typeWide(QLineEdit* field, const QString& text)
{
    field->clear();
    for (const QChar c : text) {
        // QLineEdit inserts the text an event carries, whatever the key code is. With one event
        // for each character the field's limit is applied as in typing.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &release);
    }
}

// Adds to the gateway fixture what the dialog needs: the skin, a settings file that a test can
// fill before it opens a dialog, and a cloud service that runs only in tests calling startCloud().
// A test first writes the settings, then builds the dialog, because the form is filled from them
// on construction.
class LoginDialog : public GatewayFixture
{
protected:
    void SetUp() override
    {
        GatewayFixture::SetUp();
        loadSkin();
    }

    // Writes global settings as an earlier run left them.
    void remember(const QVariantMap& values)
    {
        {
            // The inner block ends this object before the reset below; its destructor writes the
            // values to the file, so the settings start over from the new contents.
            QSettings settings = globalFile();
            for (auto it = values.begin(); it != values.end(); ++it)
                settings.setValue(it.key(), it.value());
        }
        CAppSettings::resetForTest();
    }

    // Each call opens the file anew, so a test sees what is stored at that moment. QSettings
    // cannot be copied; returning it like this works because the object is built directly in the
    // caller.
    QSettings globalFile() const
    {
        return QSettings(m_home.filePath("config.ini"), QSettings::IniFormat);
    }

    // The name comes from the library, not from the dialog, so it proves that the login really
    // took place. It is empty while nobody is logged in.
    QString loggedInUser() const
    {
        OVK_UserInfo user;
        m_gateway->getLoginedUser(&user);
        return QString::fromLocal8Bit(user.Name);
    }

    // Starts the cloud service with one account and points the cloud setting at it.
    void startCloud()
    {
        // The account is there before the service takes its first request. The port is known only
        // after start(), so the address can be written to the settings only then.
        m_cloud.addAccount("alice", "secret");
        const int port = m_cloud.start();
        ASSERT_GT(port, 0);
        remember({{"Cloud/Url", QStringLiteral("127.0.0.1:%1").arg(port)}});
    }

    // Undoes the set-up in reverse order, the service before the gateway. It also runs after tests
    // that never started the service.
    void TearDown() override
    {
        m_cloud.stop();
        GatewayFixture::TearDown();
    }

    // GoogleTest builds a new fixture object for each test, so accounts and recorded requests do
    // not carry over from one test to the next.
    CloudService m_cloud;
};

// Gives the text as the settings file holds it. The check is an EXPECT because an ASSERT cannot be
// used in a function that returns a value.
QString enciphered(const QByteArray& plain)
{
    char text[256] = {};
    EXPECT_TRUE(encryptPassword(plain.constData(), text, sizeof text));
    return QString::fromLatin1(text);
}

// The reverse of enciphered(), used to read back what a login has stored.
QByteArray deciphered(const QString& text)
{
    char plain[256] = {};
    EXPECT_TRUE(decryptPassword(text.toLatin1().constData(), plain, sizeof plain));
    return plain;
}

// The dialog is two windows: the dialog itself is only a half transparent backdrop, and the frame
// window in front of it holds the form. That is why the grid and its layouts are looked up in the
// frame.
TEST_F(LoginDialog, TheFormHasItsCellsLimitsAndTexts)
{
    CLoginDlg dialog;
    CWindow* frame = dialog.frameWindow();
    EXPECT_EQ(frame->objectName(), "CLoginDlg");
    // Equal minimum and maximum sizes keep the operator from resizing the form.
    EXPECT_EQ(frame->minimumSize(), QSize(500, 300));
    EXPECT_EQ(frame->maximumSize(), QSize(500, 300));
    EXPECT_EQ(frame->size(), QSize(500, 300));
    EXPECT_TRUE(frame->isWindow());
    EXPECT_EQ(dialog.objectName(), "LoginDlg");
    EXPECT_EQ(dialog.styleSheet(), "#LoginDlg{background-color:rgb(219,221,225);}");

    auto* grid = frame->findChild<QGridLayout*>(QStringLiteral("gridLayout"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->spacing(), 6);
    EXPECT_EQ(grid->contentsMargins(), QMargins(10, 30, 10, 30));
    const struct
    {
        QWidget* widget;
        int row, column, rowSpan, columnSpan;
        // Compared only for labels; the rows of the line edits leave it empty.
        QString text;
    } cells[] = {
        {labelOf(dialog, "label"), 4, 1, 1, 1, "UserName:"},
        {fieldOf(dialog, "UserName"), 4, 2, 1, 2, ""},
        {labelOf(dialog, "label_2"), 5, 1, 1, 1, "Password:"},
        {fieldOf(dialog, "Password"), 5, 2, 1, 2, ""},
        {labelOf(dialog, "Licence"), 15, 4, 1, 1, ""},
    };
    for (const auto& cell : cells) {
        ASSERT_NE(cell.widget, nullptr);
        SCOPED_TRACE(qPrintable(cell.widget->objectName()));
        // getItemPosition() leaves these untouched for an item that is not in the grid, so a
        // misplaced widget shows up as -1 in the comparison instead of as a random number.
        int row = -1, column = -1, rowSpan = -1, columnSpan = -1;
        grid->getItemPosition(grid->indexOf(cell.widget), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(QList<int>({row, column, rowSpan, columnSpan}),
                  QList<int>({cell.row, cell.column, cell.rowSpan, cell.columnSpan}));
        if (auto* label = qobject_cast<QLabel*>(cell.widget)) {
            EXPECT_EQ(label->text(), cell.text);
        }
    }
    // The rows held in their own layouts.
    const struct
    {
        const char* layout;
        // The last row shows how the cells share the space: starting at row 14, column 1 and
        // spanning 2 by 3, it covers rows 14 and 15 in columns 1 to 3, which leaves row 15, column
        // 4 to the licence label.
        int row, column, rowSpan, columnSpan;
    } rows[] = {{"horizontalLayout_4", 2, 0, 1, 5},
                {"horizontalLayout_2", 6, 1, 1, 4},
                {"horizontalLayout_3", 13, 1, 1, 4},
                {"horizontalLayout", 14, 1, 2, 3}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.layout);
        auto* layout = frame->findChild<QHBoxLayout*>(QLatin1String(r.layout));
        ASSERT_NE(layout, nullptr);
        int row = -1, column = -1, rowSpan = -1, columnSpan = -1;
        // A layout nested in the grid is an item of it just like a widget, so its position is
        // found the same way.
        grid->getItemPosition(grid->indexOf(layout), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(QList<int>({row, column, rowSpan, columnSpan}),
                  QList<int>({r.row, r.column, r.rowSpan, r.columnSpan}));
    }

    for (const char* name : {"UserName", "Password"}) {
        SCOPED_TRACE(name);
        QLineEdit* field = fieldOf(dialog, name);
        // Of the 40 characters typed, the last 8 find the field full and are dropped.
        QTest::keyClicks(field, QString(40, QLatin1Char('a')));
        EXPECT_EQ(field->text().size(), 32);
        field->clear();
        EXPECT_EQ(field->minimumHeight(), 30);
        EXPECT_EQ(field->contextMenuPolicy(), Qt::NoContextMenu);
    }
    EXPECT_EQ(fieldOf(dialog, "UserName")->minimumWidth(), 160);
    EXPECT_EQ(fieldOf(dialog, "Password")->echoMode(), QLineEdit::Password);

    QComboBox* types = typesOf(dialog);
    EXPECT_EQ(types->minimumWidth(), 80);
    EXPECT_EQ(types->maximumWidth(), 100);
    EXPECT_EQ(labelOf(dialog, "labelAccountType")->text(), "Account Type:");
    EXPECT_EQ(rememberBoxOf(dialog)->objectName(), "CommonCheckButton");
    EXPECT_EQ(rememberBoxOf(dialog)->text(), "Remember Password");
    EXPECT_EQ(labelOf(dialog, "labelNoAccount")->text(), "Don't have an account?");
    EXPECT_FALSE(labelOf(dialog, "labelNoAccount")->isEnabled());
    QLabel* link = labelOf(dialog, "labelRegister");
    EXPECT_EQ(link->text(),
              QStringLiteral("<a href=\"%1\">Register").arg(CAppSettings::registerUrl()));
    // With this set, a click on the link opens the address without any handler in the dialog.
    EXPECT_TRUE(link->openExternalLinks());
    for (const QString& text : {QStringLiteral("OK"), QStringLiteral("Cancel")}) {
        SCOPED_TRACE(qPrintable(text));
        QToolButton* button = buttonOf(dialog, text);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->objectName(), "CommonToolButton");
        EXPECT_EQ(button->minimumSize(), QSize(85, 33));
    }

    // The backdrop keeps its own size and lies wholly behind the frame window.
    dialog.show();
    // Smaller than the 500 by 300 frame window, which can therefore hide it completely.
    EXPECT_EQ(dialog.size(), QSize(400, 300));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->geometry().contains(dialog.geometry()))
        << frame->geometry().x() << "," << frame->geometry().y() << " over "
        << dialog.geometry().x() << "," << dialog.geometry().y();

    // The fade runs from the construction on, up to half opacity.
    EXPECT_LT(dialog.windowOpacity(), 0.5);
    // Compared with a tolerance, because a widget keeps its opacity in steps of 1/255 and 0.5
    // reads back slightly lower. The long limit only matters on a slow machine; the wait ends as
    // soon as the value is reached.
    EXPECT_TRUE(QTest::qWaitFor([&] { return qAbs(dialog.windowOpacity() - 0.5) < 0.01; }, 20000));
}

TEST_F(LoginDialog, TheLicenceTextComesFromTheSettings)
{
    // Written before the dialog is built, since the label is already checked right after
    // construction.
    remember({{"GUI/loginlicence", "Licensed to the night shift"}});
    CLoginDlg dialog;
    EXPECT_EQ(labelOf(dialog, "Licence")->text(), "Licensed to the night shift");
}

// Both rows run on the same settings file, in this order. The second one therefore also proves
// that logging in with the box cleared removes the password which the first one stored.
TEST_F(LoginDialog, ATypedLoginIsRememberedAsTheBoxSays)
{
    const struct
    {
        bool ticked;
        QString restoredPassword;
    } cases[] = {{true, "watch"}, {false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticked);
        {
            CLoginDlg dialog;
            dialog.show();
            // Set explicitly in each round: in the second one the box starts ticked, as the first
            // login left it.
            rememberBoxOf(dialog)->setChecked(c.ticked);
            submit(dialog, "admin", "watch");
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_FALSE(dialog.frameWindow()->isVisible());
        }
        EXPECT_EQ(loggedInUser(), "admin");
        const QSettings stored = globalFile();
        EXPECT_EQ(stored.value("Login/username").toString(), "admin");
        EXPECT_EQ(stored.value("Login/type").toInt(), 0);
        EXPECT_EQ(stored.value("Login/savepassword").toBool(), c.ticked);
        const QString password = stored.value("Login/password").toString();
        if (c.ticked) {
            // The file holds the password enciphered, so it has to be deciphered before it can be
            // compared.
            EXPECT_EQ(deciphered(password), "watch");
        } else {
            EXPECT_EQ(password, "");
        }

        // The next run's dialog starts from what was stored.
        CAppSettings::resetForTest();
        CLoginDlg next;
        EXPECT_EQ(fieldOf(next, "UserName")->text(), "admin");
        // After a login with the box cleared the user name still comes back, but the password has
        // to be typed again.
        EXPECT_EQ(fieldOf(next, "Password")->text(), c.restoredPassword);
        EXPECT_EQ(rememberBoxOf(next)->isChecked(), c.ticked);
    }
}

TEST_F(LoginDialog, EnterInAFieldLogsInAndTheCursorStartsWhereTypingIsNeeded)
{
    const char* fields[] = {"UserName", "Password"};
    for (const char* pressedIn : fields) {
        SCOPED_TRACE(pressedIn);
        // The login of the round before has stored "admin", which would put the cursor into the
        // password field and fail the focus check below.
        remember({{"Login/username", ""}});
        CLoginDlg dialog;
        dialog.show();
        // The frame is asked and not the dialog, because the fields belong to the frame's window.
        EXPECT_EQ(dialog.frameWindow()->focusWidget(), fieldOf(dialog, "UserName"));
        type(fieldOf(dialog, "UserName"), "admin");
        type(fieldOf(dialog, "Password"), "watch");
        QTest::keyClick(fieldOf(dialog, pressedIn), Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(loggedInUser(), "admin");
    }

    // With the user remembered, typing starts in the password field.
    remember({{"Login/username", "admin"}, {"Login/savepassword", false}});
    // Built without being shown: the starting field is already chosen by the constructor.
    CLoginDlg next;
    EXPECT_EQ(next.frameWindow()->focusWidget(), fieldOf(next, "Password"));
}

// Enter that no control of the form keeps logs in as "OK" does, whatever has the focus; on
// "Cancel" it cancels. Enter never ticks or clears "Remember Password".
TEST_F(LoginDialog, EnterLogsInWhereverTheFocusIsAndCancelsOnCancel)
{
    const struct
    {
        // A short name for the control that gets the key, turned into the widget further down.
        const char* focus;
        bool ticked;
        QDialog::DialogCode result;
    } cases[] = {{"UserName", false, QDialog::Accepted},    {"Password", true, QDialog::Accepted},
                 {"Remember", true, QDialog::Accepted},     {"Remember", false, QDialog::Accepted},
                 {"AccountType", false, QDialog::Accepted}, {"OK", true, QDialog::Accepted},
                 {"Cancel", true, QDialog::Rejected}};
    for (const auto& c : cases) {
        // Return is the main key and Enter the one on the number pad; Qt reports them as different
        // keys.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(testing::Message() << c.focus << " ticked " << c.ticked << " key " << key);
            // The file starts with the opposite of what the box will say. After the key, the
            // stored value then tells whether the dialog wrote the settings: it equals the box
            // after a login and stays the opposite after "Cancel".
            remember({{"Login/username", ""}, {"Login/savepassword", !c.ticked}});
            // Two account types, so the list is shown and can have the focus.
            CLoginDlg dialog(nullptr, 3);
            dialog.show();
            type(fieldOf(dialog, "UserName"), "admin");
            type(fieldOf(dialog, "Password"), "watch");
            rememberBoxOf(dialog)->setChecked(c.ticked);
            const QString name = QLatin1String(c.focus);
            // The cast gives the branches a common type, since a line edit and a tool button
            // pointer do not convert to each other.
            QWidget* focus = name == "Remember"      ? rememberBoxOf(dialog)
                             : name == "AccountType" ? typesOf(dialog)
                             : name.startsWith("Pass") || name.startsWith("User")
                                 ? static_cast<QWidget*>(fieldOf(dialog, c.focus))
                                 : buttonOf(dialog, name);
            ASSERT_NE(focus, nullptr);
            // A hidden control could not take the focus, and the case would then prove nothing
            // about it.
            ASSERT_TRUE(focus->isVisible());
            focus->setFocus();
            QTest::keyClick(focus, key);
            EXPECT_EQ(dialog.result(), c.result);
            // Matters most with the focus on the box itself, where a key could have toggled it
            // just before the login.
            EXPECT_EQ(rememberBoxOf(dialog)->isChecked(), c.ticked);
            if (c.result == QDialog::Accepted) {
                EXPECT_EQ(loggedInUser(), "admin");
                EXPECT_EQ(globalFile().value("Login/savepassword").toBool(), c.ticked);
            } else {
                EXPECT_EQ(globalFile().value("Login/savepassword").toBool(), !c.ticked);
            }
        }
    }
}

TEST_F(LoginDialog, ARefusedLoginShowsWhyAndKeepsTheDialog)
{
    // Needed for the last case, in which the service itself has to refuse the password.
    startCloud();
    const struct
    {
        // The row to choose in the account list: 0 is the local account, 1 the cloud account.
        int accountType;
        QString user, password, tip;
        // Whether the attempt gets as far as the service. An empty user name is refused before any
        // request is sent.
        bool reachesCloud;
    } cases[] = {
        {0, "admin", "wrong", "Invalid Password", false},
        {0, "nobody", "watch", "User Not Exist", false},
        {1, "", "secret", "Identification failed: user is empty!", false},
        {1, "alice", "wrong", "Invalid Password", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.user + "/" + c.password));
        m_tips.clear();
        // The list of requests keeps growing over the cases, so each one compares with the count
        // taken before its own login.
        const size_t cloudRequests = m_cloud.requestTargets().size();
        CLoginDlg dialog;
        dialog.show();
        typesOf(dialog)->setCurrentIndex(c.accountType);
        // Has to exist before the login is submitted, to see where its tip appears.
        TipPlaces places;
        submit(dialog, c.user, c.password);

        EXPECT_EQ(tips(), QStringList{c.tip});
        // No name is told by its field; the library's refusals are the login's.
        if (c.user.isEmpty())
            EXPECT_TRUE(places.standsBy(c.tip, fieldOf(dialog, "UserName")));
        EXPECT_EQ(m_cloud.requestTargets().size() > cloudRequests, c.reachesCloud);
        EXPECT_TRUE(dialog.isVisible());
        // 0 is also the value of QDialog::Rejected, so the result alone cannot tell a refused
        // login from a cancelled one; that the dialog is still visible does.
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_EQ(fieldOf(dialog, "UserName")->text(), c.user);
        EXPECT_EQ(fieldOf(dialog, "Password")->text(), c.password);
        EXPECT_EQ(loggedInUser(), "");

        QTest::mouseClick(buttonOf(dialog, "Cancel"), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(dialog.frameWindow()->isVisible());
    }
    // Checked after all the cases: neither a refused login nor "Cancel" has written anything to
    // the settings.
    EXPECT_FALSE(globalFile().contains("Login/username"));
    EXPECT_FALSE(globalFile().contains("Login/savepassword"));
}

// Each bit of the mask offers one type, and the type's number is the position of its bit: 10 is 2
// + 8, bits 1 and 3, and gives "Cloud=1" and "TOVE=3". With a single type there is nothing to
// choose, so the list and its label stay hidden.
TEST_F(LoginDialog, TheCapabilityMaskChoosesTheAccountTypes)
{
    const struct
    {
        int mask;
        // The stored number selects a row of the list. With mask 3 a stored 2 has no row and
        // nothing is selected, shown as -1; with mask 10 a stored 1 selects the second row,
        // "TOVE=3". A list of one entry has that entry selected whatever is stored.
        int rememberedType;
        QStringList entries;
        int current;
        bool choice;
        // Follows the type of the selected row: shown when it is the cloud account, even if that
        // is the only type and the list is hidden, as with mask 2.
        bool registerLink;
    } cases[] = {
        {3, 0, {"Local=0", "Cloud=1"}, 0, true, false},
        {3, 1, {"Local=0", "Cloud=1"}, 1, true, true},
        {3, 2, {"Local=0", "Cloud=1"}, -1, true, false},
        {15, 3, {"Local=0", "Cloud=1", "Platform=2", "TOVE=3"}, 3, true, false},
        {10, 1, {"Cloud=1", "TOVE=3"}, 1, true, false},
        {1, 1, {"Local=0"}, 0, false, false},
        {2, 0, {"Cloud=1"}, 0, false, true},
        {4, 0, {"Platform=2"}, 0, false, false},
        {8, 5, {"TOVE=3"}, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " type " << c.rememberedType);
        remember({{"Login/type", c.rememberedType}});
        CLoginDlg dialog(nullptr, c.mask);
        // isVisible() is false for every control of a window that is not shown, so the dialog has
        // to be open before the checks below mean anything.
        dialog.show();
        QComboBox* types = typesOf(dialog);
        EXPECT_EQ(entriesOf(types), c.entries);
        EXPECT_EQ(types->currentIndex(), c.current);
        EXPECT_EQ(types->isVisible(), c.choice);
        EXPECT_EQ(labelOf(dialog, "labelAccountType")->isVisible(), c.choice);
        EXPECT_EQ(labelOf(dialog, "labelNoAccount")->isVisible(), c.registerLink);
        EXPECT_EQ(labelOf(dialog, "labelRegister")->isVisible(), c.registerLink);
    }
}

// No mask is passed here, so the choice comes from the library. It matches mask 3 in the test
// above.
TEST_F(LoginDialog, TheLibrarysMaskOffersLocalAndCloud)
{
    CLoginDlg dialog;
    EXPECT_EQ(entriesOf(typesOf(dialog)), QStringList({"Local=0", "Cloud=1"}));
}

TEST_F(LoginDialog, ARememberedTypeThatIsNoRowLogsInLocally)
{
    remember({{"Login/type", 7}});
    CLoginDlg dialog;
    dialog.show();
    // Makes sure the case is really the one meant, with no row selected, before the login is
    // tried.
    ASSERT_EQ(typesOf(dialog)->currentIndex(), -1);
    submit(dialog, "admin", "watch");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(loggedInUser(), "admin");
    // The login replaces the unusable 7, so the next dialog finds a row to select.
    EXPECT_EQ(globalFile().value("Login/type").toInt(), 0);
}

TEST_F(LoginDialog, ACloudAccountLogsInThroughTheCloudService)
{
    startCloud();
    CLoginDlg dialog;
    dialog.show();
    QComboBox* types = typesOf(dialog);
    QLabel* noAccount = labelOf(dialog, "labelNoAccount");
    QLabel* link = labelOf(dialog, "labelRegister");
    // Goes to the cloud account, back and there again, so both directions are seen and the cloud
    // account is selected for the login below.
    for (const auto& [row, shown] : {std::pair{1, true}, {0, false}, {1, true}}) {
        types->setCurrentIndex(row);
        EXPECT_EQ(noAccount->isVisible(), shown);
        EXPECT_EQ(link->isVisible(), shown);
    }
    submit(dialog, "alice", "secret");

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Read in full instead of through loggedInUser(), because the cloud flag is wanted as well as
    // the name.
    OVK_UserInfo user;
    m_gateway->getLoginedUser(&user);
    EXPECT_STREQ(user.Name, "alice");
    EXPECT_EQ(user.cloudAccount, 1);
    // Proves that the service was really asked and the login was not answered locally.
    EXPECT_FALSE(m_cloud.requestTargets().empty());
    EXPECT_EQ(globalFile().value("Login/type").toInt(), 1);

    // The next run offers the cloud account again, with its link.
    CAppSettings::resetForTest();
    CLoginDlg next;
    next.show();
    EXPECT_EQ(typesOf(next)->currentText(), "Cloud");
    EXPECT_TRUE(labelOf(next, "labelRegister")->isVisible());
}

TEST_F(LoginDialog, ASingleCloudTypeLogsInAsCloudWithoutAChoice)
{
    startCloud();
    // Mask 2 leaves the cloud account as the only type.
    CLoginDlg dialog(nullptr, 2);
    dialog.show();
    submit(dialog, "alice", "secret");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(loggedInUser(), "alice");
    // The cloud account stands in row 0 here, yet 1 is stored: what is saved is the type of the
    // row and not its position.
    EXPECT_EQ(globalFile().value("Login/type").toInt(), 1);
}

TEST_F(LoginDialog, AFieldTakesThirtyTwoCharactersAtMost)
{
    CLoginDlg dialog;
    dialog.show();
    for (const char* name : {"UserName", "Password"}) {
        SCOPED_TRACE(name);
        QLineEdit* field = fieldOf(dialog, name);
        // One character more than fits, so exactly the last one is lost.
        type(field, QString(33, 'a'));
        EXPECT_EQ(field->text(), QString(32, 'a'));
        // The limit counts characters, not the bytes the library gets.
        typeWide(field, QString(33, QChar(0x5BC6)));
        EXPECT_EQ(field->text(), QString(32, QChar(0x5BC6)));
    }
}

TEST_F(LoginDialog, AFullFieldOfWideCharactersIsRestored)
{
    // 32 characters of three UTF-8 bytes each, the longest password the field takes.
    const QString password(32, QChar(0x5BC6));
    // Makes sure the local encoding is UTF-8, with 32 times 3 bytes. In another encoding the
    // password would be shorter and the test would not reach the longest case.
    ASSERT_EQ(password.toLocal8Bit().size(), 96);
    // Stored directly and not through a login, so only the way from the file into the field is
    // tested.
    remember(
        {{"Login/savepassword", true}, {"Login/password", enciphered(password.toLocal8Bit())}});
    CLoginDlg dialog;
    EXPECT_EQ(fieldOf(dialog, "Password")->text(), password);
    EXPECT_TRUE(rememberBoxOf(dialog)->isChecked());
}

// The box stays ticked and the file unchanged: opening the dialog only reads the settings, and the
// stored text is left alone until a login succeeds.
TEST_F(LoginDialog, ARememberedTextThatDoesNotDecipherLeavesThePasswordEmpty)
{
    for (const QString& text :
         {QStringLiteral("XYZ"), QStringLiteral("0123456789abcdef"), QStringLiteral("ABC")}) {
        SCOPED_TRACE(qPrintable(text));
        remember({{"Login/savepassword", true}, {"Login/password", text}});
        CLoginDlg dialog;
        EXPECT_EQ(fieldOf(dialog, "Password")->text(), "");
        EXPECT_TRUE(rememberBoxOf(dialog)->isChecked());
        EXPECT_EQ(globalFile().value("Login/password").toString(), text);
    }
}

// The dialog is never shown. onAccept() logs in with what the constructor has put into the fields,
// and its return value tells the caller whether that worked.
TEST_F(LoginDialog, TheHiddenDialogLogsInWithoutTouchingTheSettings)
{
    remember({{"Login/username", "admin"},
              {"Login/savepassword", true},
              {"Login/password", enciphered("watch")}});
    CLoginDlg dialog;
    EXPECT_TRUE(dialog.onAccept());
    EXPECT_EQ(loggedInUser(), "admin");
    // The result keeps its starting value, since a hidden dialog is not closed with a result; the
    // caller has to rely on what onAccept() returned.
    EXPECT_EQ(dialog.result(), 0);
    const QSettings stored = globalFile();
    // remember() did not write this key and a login through the visible form would have, so its
    // absence shows that nothing was saved.
    EXPECT_FALSE(stored.contains("Login/type"));
    // Comparing the enciphered texts relies on the same password always giving the same text.
    EXPECT_EQ(stored.value("Login/password").toString(), enciphered("watch"));
}

} // namespace
