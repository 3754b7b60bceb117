// The device's accounts and alarm outputs over the library and an emulated recorder: the "User
// Manager" tab of "Tool Manager" lists the device's users, the dialogs' operations reach the
// device and the list, and "Alarm Output" writes its modes back.
#include "calarmoutputconfig.h"
#include "cconfigrequests.h"
#include "configfixture.h"
#include "ctoolmanagerconfig.h"
#include "cusermanageraddgroup.h"
#include "cusermanageradduser.h"
#include "cusermanagerconfig.h"
#include "cusermanagerdeletegroup.h"
#include "cusermanagermodifypassword.h"
#include "cusermanagermodifyuser.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <cstdio>
#include <cstring>
#include <memory>

// Clicks through the real pages and dialogs, then compares up to three views of the outcome: what
// the page lists, the tips shown to the operator, and the record in the simulator's store. SetUp
// starts the recorder and opens the window; openUsers goes on from there to the account tab with
// its read finished. Seeding writes straight into the store, behind the page's back: done before
// openUsers it is what the page reads, done after a dialog has opened it leaves that dialog with
// an outdated copy. Commands are answered asynchronously, so a test waits for the list or the tip
// before it trusts the stored record.
class UserAccountRoad : public ConfigFixture
{
protected:
    void SetUp() override
    {
        ConfigFixture::SetUp();
        m_id = startDevice(recorder());
        openWindow();
    }

    // Binds the device or a channel and opens the "User Manager" tab once its set came.
    CUserManagerConfig* openUsers(int channel)
    {
        // A channel of -1 binds the whole device and 0 its first channel; the list differs between
        // the two. The checks below are EXPECT with an early return because a fatal ASSERT cannot
        // be used in a function that returns a value, so callers must test the result for null.
        bind(m_id, channel);
        functionButton("Tool Manager")->click();
        auto* tools = qobject_cast<CToolManagerConfig*>(m_window->currentPage());
        EXPECT_NE(tools, nullptr);
        if (!tools)
            return nullptr;
        // The tab is fetched by its fixed position 1, so its title is checked first: a reordered
        // container then fails here with a readable message rather than only at the cast.
        EXPECT_EQ(tools->tabs()->tabText(1), "User Manager");
        auto* page = qobject_cast<CUserManagerConfig*>(tools->tabs()->widget(1));
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        tools->tabs()->setCurrentIndex(1);
        // The page stays disabled until its read is answered. Without this wait a test could look
        // at an empty table or click a button that does nothing.
        EXPECT_TRUE(QTest::qWaitFor([&] { return page->isEnabled(); }, 10000));
        return page;
    }

    // Reads one column of the table's model from top to bottom. Column 0 holds the row number and
    // column 1 the user name. Each row must have an item in the asked column, as its text is read
    // without a null check.
    static QStringList listed(CUserManagerConfig* page, int column)
    {
        auto* model = qobject_cast<QStandardItemModel*>(
            page->findChild<QTableView*>(QStringLiteral("tableViewUser"))->model());
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->item(row, column)->text();
        return texts;
    }

    // The device's account set as devsim holds it.
    _USER_MANAGE_INFO deviceAccounts()
    {
        // The set starts zeroed and at most its own size is copied, so a shorter record leaves the
        // tail at zero and a longer one is cut off. The result is a snapshot: later changes on the
        // device do not reach it.
        _USER_MANAGE_INFO set{};
        const std::vector<uint8_t> bytes =
            m_sim->configStore().record(0, MORROW_CMD_USER_MANAGE, -1);
        std::memcpy(&set, bytes.data(), std::min(bytes.size(), sizeof set));
        return set;
    }

    // Changes the device's account set before the page reads it.
    void seedAccounts(const std::function<void(_USER_MANAGE_INFO&)>& change)
    {
        // Takes the set as it is now, lets the callback edit it in place and stores the whole of
        // it again, so whatever the callback leaves alone is kept. A failed ASSERT here, or inside
        // a callback, leaves only that function; the calling test runs on with the failure
        // recorded.
        auto set = std::make_unique<_USER_MANAGE_INFO>(deviceAccounts());
        change(*set);
        const auto* bytes = reinterpret_cast<const uint8_t*>(set.get());
        ASSERT_TRUE(m_sim->configStore().setRecord(
            0, MORROW_CMD_USER_MANAGE, -1, std::vector<uint8_t>(bytes, bytes + sizeof *set)));
    }

    // Finds a user by exact name and gives null when there is none. The result points into the set
    // passed in, so that set has to outlive it; a temporary from deviceAccounts() lasts just to
    // the end of the full expression. The loop is also capped at the array's size, since the count
    // comes from the device's bytes.
    static const _USER_INFO* heldUser(const _USER_MANAGE_INFO& set, const char* name)
    {
        for (int i = 0; i < set.userCount && i < MORROW_MAX_USERS; ++i)
            if (std::strcmp(set.users[i].name, name) == 0)
                return &set.users[i];
        return nullptr;
    }

    // Works as heldUser does, with the same null result and the same lifetime rule for the
    // pointer.
    static const _USER_GROUP_INFO* heldGroup(const _USER_MANAGE_INFO& set, const char* name)
    {
        for (int i = 0; i < set.groupCount && i < MORROW_MAX_GROUPS; ++i)
            if (std::strcmp(set.groups[i].name, name) == 0)
                return &set.groups[i];
        return nullptr;
    }

    // The id startDevice gave, which every bind in these tests needs.
    int m_id = 0;
};

// The same device is opened twice with different bindings. For the whole device both "admin" and
// "default" are listed; for channel 0 "admin" is the only row and is numbered 1.
TEST_F(UserAccountRoad, ListsTheUsersAndDefaultOnlyForTheWholeDevice)
{
    CUserManagerConfig* page = openUsers(-1);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(listed(page, 1).contains("admin"));
    EXPECT_TRUE(listed(page, 1).contains("default"));

    // The container's own Cancel leaves the tool manager, so that openUsers can enter it again
    // through the function button. The page pointer from the first visit is not used after this.
    childButton(m_window->currentPage(), "Cancel")->click();
    page = openUsers(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(listed(page, 1), QStringList({"admin"}));
    EXPECT_EQ(listed(page, 0), QStringList({"1"}));
}

// Follows one new user from the dialog's fields to the device's record. The list, the closing
// dialog and the tip each have their own wait, because they follow the device's answer and not the
// click.
TEST_F(UserAccountRoad, AUserAddedThroughTheDialogIsListed)
{
    CUserManagerConfig* page = openUsers(-1);
    ASSERT_NE(page, nullptr);
    childButton(page, "AddUser")->click();
    auto* dialog = page->findChild<CUserManagerAddUser*>();
    ASSERT_TRUE(dialog->isVisible());
    auto* groups = dialog->findChild<QComboBox*>(QStringLiteral("comboBoxGroup"));
    ASSERT_GT(groups->count(), 0);
    // findText gives -1 for a missing entry, which would clear the selection; the group name
    // compared at the end would show that.
    groups->setCurrentIndex(groups->findText("user"));
    dialog->findChild<QLineEdit*>(QStringLiteral("lineEditUserName"))->setText("ann");
    dialog->findChild<QLineEdit*>(QStringLiteral("lineEditUserPassword"))->setText("s3cret");
    dialog->findChild<QLineEdit*>(QStringLiteral("lineEditConfirmPassword"))->setText("s3cret");
    childButton(dialog, "OK")->click();

    ASSERT_TRUE(QTest::qWaitFor([&] { return listed(page, 1).contains("ann"); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 10000));
    EXPECT_TRUE(waitForTip("Add User Success!"));
    const _USER_MANAGE_INFO held = deviceAccounts();
    const _USER_INFO* added = nullptr;
    for (int i = 0; i < held.userCount && i < MORROW_MAX_USERS; ++i)
        if (std::strcmp(held.users[i].name, "ann") == 0)
            added = &held.users[i];
    ASSERT_NE(added, nullptr);
    EXPECT_STREQ(added->password, "s3cret");
    EXPECT_STREQ(added->groupName, "user");
    // Neither of these two fields was touched in the dialog, so the values checked are the ones
    // the dialog sends by itself.
    EXPECT_EQ(added->sharable, 1);
    EXPECT_EQ(added->reserved, 0);
}

// Only the name is typed and no password is given. The combo box picks the existing user, the line
// edit holds the new name, and the device must end up with the new name beside the old password.
TEST_F(UserAccountRoad, ModifyUserRenamesAndTheDeviceKeepsThePassword)
{
    CUserManagerConfig* page = openUsers(-1);
    ASSERT_NE(page, nullptr);
    childButton(page, "ModUser")->click();
    auto* dialog = page->findChild<CUserManagerModifyUser*>();
    ASSERT_TRUE(dialog->isVisible());
    auto* users = dialog->findChild<QComboBox*>(QStringLiteral("comboBoxUserName"));
    users->setCurrentIndex(users->findText("admin"));
    dialog->findChild<QLineEdit*>(QStringLiteral("lineEditUser"))->setText("chief");
    childButton(dialog, "Modify")->click();

    ASSERT_TRUE(QTest::qWaitFor([&] { return listed(page, 1).contains("chief"); }, 10000));
    EXPECT_TRUE(waitForTip("Modify User Success!"));
    const _USER_MANAGE_INFO held = deviceAccounts();
    const _USER_INFO* renamed = nullptr;
    for (int i = 0; i < held.userCount && i < MORROW_MAX_USERS; ++i)
        if (std::strcmp(held.users[i].name, "chief") == 0)
            renamed = &held.users[i];
    ASSERT_NE(renamed, nullptr);
    // This is the password the account had before the rename. Had the dialog's lack of one been
    // stored, the string would be empty here.
    EXPECT_STREQ(renamed->password, "pw");
}

TEST_F(UserAccountRoad, DeleteUserAsksAndOnlyYesRemovesTheRow)
{
    _USER_MANAGE_INFO seeded = deviceAccounts();
    ASSERT_LT(seeded.userCount, MORROW_MAX_USERS);
    _USER_INFO& ann = seeded.users[seeded.userCount++];
    // Copying the first user gives the new entry a complete set of fields, so that only the name
    // has to differ.
    ann = seeded.users[0];
    // The name looks like markup on purpose: the table has to give it back character for
    // character, or the lookup of the row below finds nothing.
    std::strcpy(ann.name, "<b>ann</b>");
    // Users copied from the first entry in these tests have this field set to 0 and do not inherit
    // its value.
    ann.reserved = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&seeded);
    ASSERT_TRUE(m_sim->configStore().setRecord(0, MORROW_CMD_USER_MANAGE, -1,
                                               std::vector<uint8_t>(bytes, bytes + sizeof seeded)));
    CUserManagerConfig* page = openUsers(-1);
    ASSERT_NE(page, nullptr);
    auto* table = page->findChild<QTableView*>(QStringLiteral("tableViewUser"));
    // The row is looked up by name and not assumed to be the last one. indexOf gives -1 when the
    // name is missing, which the next check catches before selectRow is called.
    const int row = int(listed(page, 1).indexOf("<b>ann</b>"));
    ASSERT_GE(row, 0);
    table->selectRow(row);
    struct Answer
    {
        const char* what;
        std::function<void(CMessageBox*)> act;
    };
    // Two ways to decline: the button, and closing the box from the keyboard. Both must count as a
    // refusal.
    const Answer refusals[] = {
        {"No", [](CMessageBox* b) { QuestionAnswerer::press(b, "No"); }},
        {"Escape", [](CMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }},
    };
    for (const Answer& a : refusals) {
        SCOPED_TRACE(a.what);
        // The answerer has to exist before the click, because the question is asked and answered
        // while the click is still running; that is why its text can be compared on the next line
        // without a wait. A new one is made for each refusal, so no text is carried over from the
        // one before.
        QuestionAnswerer answerer(a.act);
        childButton(page, "DeleteUser")->click();
        EXPECT_EQ(answerer.text, "Are you sure to delete this User?");
    }
    // Counted before the Yes below, whose delete would raise it. The count covers both refusals
    // together.
    EXPECT_EQ(m_sim->configStore().writeCount(0, MORROW_CMD_USER_DELETE), 0);
    QuestionAnswerer yes([](CMessageBox* b) { QuestionAnswerer::press(b, "Yes"); });
    childButton(page, "DeleteUser")->click();
    EXPECT_TRUE(waitForTip("Delete User Success!"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !listed(page, 1).contains("<b>ann</b>"); }, 10000));
    // The other user is still there, so the delete took the selected row and not the whole list.
    EXPECT_TRUE(listed(page, 1).contains("admin"));
}

// Compares the complete record sent, not just the changed output, so a page that lost or reordered
// other bytes would fail as well.
TEST_F(UserAccountRoad, AlarmOutputsApplyWritesTheModesWithStatusZero)
{
    bind(m_id, -1);
    emit m_window->panel()->functionSelected(AlarmOutputFunction);
    auto* page = qobject_cast<CAlarmOutputConfig*>(m_window->currentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->isEnabled(); }, 10000));
    // Taken before Apply, as the expected record is built from what the device held at that time.
    const std::vector<uint8_t> before = m_sim->configStore().record(0, MORROW_CMD_ALARM_OUT, -1);
    ALARM_OUT_CONFIG_INFO held{};
    std::memcpy(&held, before.data(), std::min(before.size(), sizeof held));
    ASSERT_GE(held.outputCount, 1);
    // The range keeps the loop that builds the expected outputs within bounds, and the lower limit
    // makes sure there is an output 0 whose button can be clicked.
    ASSERT_LE(held.outputCount, 8);
    page->findChild<QRadioButton*>(QStringLiteral("radioButton0_2"))->click();
    childButton(page, "Apply")->click();

    // lastWrite is empty until the device has taken a first write of this command, so a non-empty
    // result means that Apply arrived.
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return !m_sim->configStore().lastWrite(0, MORROW_CMD_ALARM_OUT, -1).empty();
    }));
    // Starts from the record as read and sets each counted output to {1, 0}. With an outputCount
    // of 2, entries 0 and 1 are replaced, while the entries after them and the count itself must
    // come back unchanged.
    ALARM_OUT_CONFIG_INFO expected = held;
    for (int n = 0; n < held.outputCount; ++n)
        expected.outputs[n] = {1, 0};
    const auto* bytes = reinterpret_cast<const uint8_t*>(&expected);
    EXPECT_EQ(m_sim->configStore().lastWrite(0, MORROW_CMD_ALARM_OUT, -1),
              std::vector<uint8_t>(bytes, bytes + sizeof expected));
}

// The expected list is the device's own list of rights less the unticked ones, so the test holds
// for whatever rights the emulator offers. It relies on the dialog opening with all of them
// ticked.
TEST_F(UserAccountRoad, AddGroupKeepsTheTickedRightsInDeviceOrder)
{
    CUserManagerConfig* page = openUsers(-1);
    ASSERT_NE(page, nullptr);
    childButton(page, "AddGroup")->click();
    auto* dialog = page->findChild<CUserManagerAddGroup*>();
    ASSERT_TRUE(dialog->isVisible());
    dialog->findChild<QLineEdit*>(QStringLiteral("lineEditGroup"))->setText("ops");
    dialog->findChild<QLineEdit*>(QStringLiteral("lineEditDescribe"))->setText("night shift");
    auto* rights = qobject_cast<QStandardItemModel*>(
        dialog->findChild<QTableView*>(QStringLiteral("tableViewRight"))->model());
    const _USER_MANAGE_INFO before = deviceAccounts();
    // One row for each right, in the device's order, is what lets a row number below serve as an
    // index into rightNames.
    ASSERT_EQ(rights->rowCount(), before.rightCount);
    ASSERT_GE(rights->rowCount(), 3);
    // Unticking rows 0 and 2 leaves a gap, so the dialog must close up the rest and not merely
    // shorten the list. With rights a, b, c, d the group must hold b, d.
    for (int row : {0, 2})
        rights->item(row, 0)->setCheckState(Qt::Unchecked);
    childButton(dialog, "OK")->click();

    EXPECT_TRUE(waitForTip("Add Group Success!"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 10000));
    const _USER_MANAGE_INFO held = deviceAccounts();
    const _USER_GROUP_INFO* ops = heldGroup(held, "ops");
    ASSERT_NE(ops, nullptr);
    EXPECT_STREQ(ops->memo, "night shift");
    QStringList expected;
    for (int i = 0; i < before.rightCount; ++i)
        if (i != 0 && i != 2)
            expected << QString::fromLatin1(before.rightNames[i]);
    QStringList kept;
    for (int i = 0; i < ops->rightCount && i < MORROW_MAX_RIGHTS; ++i)
        kept << QString::fromLatin1(ops->rights[i]);
    EXPECT_EQ(kept, expected);
}

// The device refuses a wrong old password with its reason and changes nothing; the dialog stays
// for another try, and the right one changes the device's password.
TEST_F(UserAccountRoad, ModifyPasswordRefusedForAWrongOldPassword)
{
    CUserManagerConfig* page = openUsers(-1);
    ASSERT_NE(page, nullptr);
    childButton(page, "ModPassword")->click();
    auto* dialog = page->findChild<CUserManagerModifyPassword*>();
    ASSERT_TRUE(dialog->isVisible());
    auto* users = dialog->findChild<QComboBox*>(QStringLiteral("comboBoxUserName"));
    users->setCurrentIndex(users->findText("admin"));
    // Fills in all three fields and sends, so the second attempt does not depend on what the
    // dialog kept after the refusal. The new password is the same both times; only the old one
    // varies.
    const auto type = [&](const char* old) {
        dialog->findChild<QLineEdit*>(QStringLiteral("lineEditOldPassword"))->setText(old);
        dialog->findChild<QLineEdit*>(QStringLiteral("lineEditNewPassword"))->setText("n3w");
        dialog->findChild<QLineEdit*>(QStringLiteral("lineEditConfirmPassword"))->setText("n3w");
        childButton(dialog, "OK")->click();
    };
    type("wrong");

    ASSERT_TRUE(waitForTip("The Password is Error!")) << tips().join('|').toStdString();
    // The success tip begins with these words, so an empty filter result means that the refusal
    // was not followed by a report of success.
    EXPECT_TRUE(tips().filter("Modify Password").isEmpty()) << tips().join('|').toStdString();
    EXPECT_TRUE(dialog->isVisible());
    // Read again from the device after the refusal: the old password must still be the stored one.
    EXPECT_STREQ(heldUser(deviceAccounts(), "admin")->password, "pw");

    type("pw");
    EXPECT_TRUE(waitForTip("Modify Password Success!"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 10000));
    EXPECT_STREQ(heldUser(deviceAccounts(), "admin")->password, "n3w");
}

// A group still in use stays, with the device's reason; an empty one goes, and the dialog stays
// open on group 0.
TEST_F(UserAccountRoad, DeleteGroupRefusesAGroupInUseAndRemovesAnEmptyOne)
{
    // Seeded before the page opens, so that the dialog's list includes the extra group. Users
    // refer to their group by name, so a copy of group 0 under a new name has no users of its own,
    // whatever group 0 has.
    seedAccounts([](_USER_MANAGE_INFO& set) {
        ASSERT_LT(set.groupCount, MORROW_MAX_GROUPS);
        _USER_GROUP_INFO& spare = set.groups[set.groupCount++];
        spare = set.groups[0];
        std::strcpy(spare.name, "spare");
    });
    CUserManagerConfig* page = openUsers(-1);
    ASSERT_NE(page, nullptr);
    childButton(page, "DeleteGroup")->click();
    auto* dialog = page->findChild<CUserManagerDeleteGroup*>();
    ASSERT_TRUE(dialog->isVisible());
    auto* groups = dialog->findChild<QComboBox*>(QStringLiteral("comboBoxGroup"));
    // This count already includes the spare group, which is why one less is expected at the end.
    const int groupsBefore = deviceAccounts().groupCount;

    groups->setCurrentIndex(groups->findText("admin"));
    childButton(dialog, "OK")->click();
    ASSERT_TRUE(waitForTip("It exists Users in this Group!")) << tips().join('|').toStdString();
    // A refusal must give only the device's reason; the success tip, which begins with these
    // words, must not appear.
    EXPECT_TRUE(tips().filter("Delete Group").isEmpty()) << tips().join('|').toStdString();
    EXPECT_NE(heldGroup(deviceAccounts(), "admin"), nullptr);
    EXPECT_NE(groups->findText("admin"), -1);

    groups->setCurrentIndex(groups->findText("spare"));
    childButton(dialog, "OK")->click();
    EXPECT_TRUE(waitForTip("Delete Group Success!"));
    // The entry leaves the combo box only after the device has answered, hence the wait. The
    // checks that follow look at the selection the dialog falls back to, and at the name field,
    // which must follow it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return groups->findText("spare") == -1; }, 10000));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(groups->currentIndex(), 0);
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("lineEditGroupName"))->text(),
              groups->itemText(0));
    const _USER_MANAGE_INFO held = deviceAccounts();
    EXPECT_EQ(heldGroup(held, "spare"), nullptr);
    EXPECT_EQ(held.groupCount, groupsBefore - 1);
}

// Each refusal of the device reaches the dialog as its own message: names already taken, and
// users and groups gone from the device after the dialog took its copy of the set. The dialog
// stays open and the device keeps its accounts.
TEST_F(UserAccountRoad, EachRefusalShowsTheDevicesReason)
{
    // Closes the gap by moving the later users down one place, then lowers the count and clears
    // the slot left over at the end. With 3 users and the second one removed, slot 2 moves to slot
    // 1, the count becomes 2 and slot 2 is emptied. The forward copy is allowed to overlap because
    // it moves towards the front. An unknown name fails the test, so a case cannot pass with
    // nothing removed.
    const auto removeUser = [](_USER_MANAGE_INFO& set, const char* name) {
        for (int i = 0; i < set.userCount; ++i)
            if (std::strcmp(set.users[i].name, name) == 0) {
                std::copy(set.users + i + 1, set.users + set.userCount, set.users + i);
                set.users[--set.userCount] = _USER_INFO{};
                return;
            }
        ADD_FAILURE() << "no user " << name;
    };
    // Does the same for groups. Users are left as they are, even if they name the removed group.
    const auto removeGroup = [](_USER_MANAGE_INFO& set, const char* name) {
        for (int i = 0; i < set.groupCount; ++i)
            if (std::strcmp(set.groups[i].name, name) == 0) {
                std::copy(set.groups + i + 1, set.groups + set.groupCount, set.groups + i);
                set.groups[--set.groupCount] = _USER_GROUP_INFO{};
                return;
            }
        ADD_FAILURE() << "no group " << name;
    };
    // The check ends only this helper, not the test: with an entry missing, the dialog goes on
    // with the selection it had, and the failure names the combo box and the text.
    const auto pick = [](QWidget* dialog, const char* combo, const char* text) {
        auto* box = dialog->findChild<QComboBox*>(QString::fromLatin1(combo));
        ASSERT_NE(box->findText(text), -1) << combo << " " << text;
        box->setCurrentIndex(box->findText(text));
    };
    const auto type = [](QWidget* dialog, const char* edit, const char* text) {
        dialog->findChild<QLineEdit*>(QString::fromLatin1(edit))->setText(text);
    };
    // One refusal: the page button that opens the dialog, the way it is filled in, what disappears
    // from the device meanwhile, the button that sends, and the single message expected. A null in
    // gone means that the device keeps everything.
    struct Case
    {
        const char* what;
        const char* button;
        std::function<QDialog*(CUserManagerConfig*)> fill; // the open dialog, filled in
        const char* gone; // a user ("u:") or group ("g:") the device drops after the dialog opened
        const char* send;
        const char* message;
    };
    // The fill functions hold references to the local helpers pick and type, so they may be called
    // only within this test.
    const Case cases[] = {
        {"add an existing user", "AddUser",
         [&](CUserManagerConfig* page) -> QDialog* {
             auto* d = page->findChild<CUserManagerAddUser*>();
             pick(d, "comboBoxGroup", "user");
             type(d, "lineEditUserName", "admin");
             type(d, "lineEditUserPassword", "x");
             type(d, "lineEditConfirmPassword", "x");
             return d;
         },
         nullptr, "OK", "The User is Existing!"},
        {"add a user to a group gone", "AddUser",
         [&](CUserManagerConfig* page) -> QDialog* {
             auto* d = page->findChild<CUserManagerAddUser*>();
             pick(d, "comboBoxGroup", "spare");
             type(d, "lineEditUserName", "bob");
             return d;
         },
         "g:spare", "OK", "Add User Failed!"},
        {"add an existing group", "AddGroup",
         [&](CUserManagerConfig* page) -> QDialog* {
             auto* d = page->findChild<CUserManagerAddGroup*>();
             type(d, "lineEditGroup", "user");
             return d;
         },
         nullptr, "OK", "This Group is Existing!"},
        {"rename a user to a taken name", "ModUser",
         [&](CUserManagerConfig* page) -> QDialog* {
             auto* d = page->findChild<CUserManagerModifyUser*>();
             pick(d, "comboBoxUserName", "ann");
             type(d, "lineEditUser", "admin");
             return d;
         },
         nullptr, "Modify", "The User is Existing!"},
        {"modify a user gone", "ModUser",
         [&](CUserManagerConfig* page) -> QDialog* {
             auto* d = page->findChild<CUserManagerModifyUser*>();
             pick(d, "comboBoxUserName", "ann");
             return d;
         },
         "u:ann", "Modify", "The User is not Existing!"},
        {"rename a group to a taken name", "ModGroup",
         [&](CUserManagerConfig* page) -> QDialog* {
             // Modifying a group uses the same dialog class as adding one, so the class does not
             // tell the two apart; the visibility check in the loop below confirms that the dialog
             // found is the one just opened.
             auto* d = page->findChild<CUserManagerAddGroup*>();
             pick(d, "comboBoxGroupName", "spare");
             type(d, "lineEditGroup", "admin");
             return d;
         },
         nullptr, "OK", "This Group is Existing!"},
        {"modify a group gone", "ModGroup",
         [&](CUserManagerConfig* page) -> QDialog* {
             auto* d = page->findChild<CUserManagerAddGroup*>();
             pick(d, "comboBoxGroupName", "spare");
             return d;
         },
         "g:spare", "OK", "Modify Group Failed!"},
        {"password of a user gone", "ModPassword",
         [&](CUserManagerConfig* page) -> QDialog* {
             auto* d = page->findChild<CUserManagerModifyPassword*>();
             pick(d, "comboBoxUserName", "ann");
             type(d, "lineEditOldPassword", "pw");
             type(d, "lineEditNewPassword", "n3w");
             type(d, "lineEditConfirmPassword", "n3w");
             return d;
         },
         "u:ann", "OK", "The User is not Existing!"},
        {"delete a group gone", "DeleteGroup",
         [&](CUserManagerConfig* page) -> QDialog* {
             auto* d = page->findChild<CUserManagerDeleteGroup*>();
             pick(d, "comboBoxGroup", "spare");
             return d;
         },
         "g:spare", "OK", "This Group is not existing!"},
    };
    // Each case starts again from this copy, so what an earlier case dropped or added does not
    // carry over to the next.
    const auto original = std::make_unique<_USER_MANAGE_INFO>(deviceAccounts());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seedAccounts([&](_USER_MANAGE_INFO& set) {
            set = *original;
            // Adds a user and a group that the cases may rename, modify or lose without touching
            // the accounts the device came with. Nobody is put into the spare group, so dropping
            // it leaves no user behind.
            _USER_INFO& ann = set.users[set.userCount++];
            ann = set.users[0];
            std::strcpy(ann.name, "ann");
            std::strcpy(ann.groupName, "user");
            ann.reserved = 0;
            _USER_GROUP_INFO& spare = set.groups[set.groupCount++];
            spare = set.groups[1];
            std::strcpy(spare.name, "spare");
        });
        // Leaves the previous case's page first. openUsers then goes in afresh and reads the set
        // seeded just above.
        m_window->onReturnMainPanel();
        CUserManagerConfig* page = openUsers(-1);
        ASSERT_NE(page, nullptr);
        childButton(page, c.button)->click();
        QDialog* dialog = c.fill(page);
        ASSERT_TRUE(dialog->isVisible());
        if (c.gone) {
            // Runs after the dialog was filled in. The dialog still offers the dropped name and
            // sends it, so the refusal has to come from the device.
            seedAccounts([&](_USER_MANAGE_INFO& set) {
                // The first letter selects the kind and the name starts after the two-character
                // prefix: "u:ann" removes the user "ann", "g:spare" the group "spare".
                if (c.gone[0] == 'u')
                    removeUser(set, c.gone + 2);
                else
                    removeGroup(set, c.gone + 2);
            });
        }
        // Taken after the drop, so the comparison below shows only what the refused command itself
        // did.
        const auto before = std::make_unique<_USER_MANAGE_INFO>(deviceAccounts());
        // Tips pile up over the cases. Remembering how many there were lets the check below look
        // at the new ones alone, and demand exactly one.
        const int tipsBefore = int(tips().size());
        childButton(dialog, c.send)->click();

        ASSERT_TRUE(waitFor([&] {
            QCoreApplication::processEvents();
            return tips().size() > tipsBefore;
        })) << "no message";
        EXPECT_EQ(tips().mid(tipsBefore), QStringList{c.message});
        EXPECT_TRUE(dialog->isVisible());
        const auto after = std::make_unique<_USER_MANAGE_INFO>(deviceAccounts());
        // Compares the whole set byte by byte, so a change in any field or unused slot counts, not
        // only in the names involved.
        EXPECT_EQ(std::memcmp(before.get(), after.get(), sizeof *before), 0);
        dialog->close();
    }
}

// The device's counts as read decide: a full list refuses with its message, one short opens.
TEST_F(UserAccountRoad, FullAccountListsRefuseToAdd)
{
    // users selects which list is filled and which dialog is expected, count is the size it is
    // filled to, and a null refusal means that the dialog must open.
    struct Case
    {
        const char* button;
        bool users;
        int count;
        const char* refusal;
    };
    // Each list is tried exactly at its limit and one entry below it, so a comparison that is off
    // by one fails in one of the two cases.
    const Case cases[] = {
        {"AddUser", true, MORROW_MAX_USERS, "The number of users isn't more than 60 !"},
        {"AddUser", true, MORROW_MAX_USERS - 1, nullptr},
        {"AddGroup", false, MORROW_MAX_GROUPS, "The number of groups isn't more than 50 !"},
        {"AddGroup", false, MORROW_MAX_GROUPS - 1, nullptr},
    };
    const auto seeded = std::make_unique<_USER_MANAGE_INFO>(deviceAccounts());
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.button).arg(c.count).toStdString());
        seedAccounts([&](_USER_MANAGE_INFO& set) {
            set = *seeded;
            if (c.users) {
                // Fills the slots after the existing users with copies of the first, named by slot
                // so that no two fillers are alike: starting from 2 users, the new ones are u2, u3
                // and so on. The count is raised only after the loop.
                for (int i = set.userCount; i < c.count; ++i) {
                    set.users[i] = set.users[0];
                    set.users[i].reserved = 0;
                    std::snprintf(set.users[i].name, sizeof set.users[i].name, "u%d", i);
                }
                set.userCount = c.count;
            } else {
                for (int i = set.groupCount; i < c.count; ++i) {
                    set.groups[i] = set.groups[0];
                    std::snprintf(set.groups[i].name, sizeof set.groups[i].name, "g%d", i);
                }
                set.groupCount = c.count;
            }
        });
        m_window->onReturnMainPanel();
        CUserManagerConfig* page = openUsers(-1);
        ASSERT_NE(page, nullptr);
        if (c.users) {
            // The number of rows shows that the page has really read the filled set before the
            // button is tried. Groups have no such row count in this table.
            ASSERT_EQ(listed(page, 1).size(), c.count);
        }
        const int tipsBefore = int(tips().size());
        childButton(page, c.button)->click();
        // The cast gives both branches the common type QDialog*; two different dialog pointers
        // would not combine in one expression. The dialog has to be found even when it was
        // refused, since its visibility is then checked.
        QDialog* dialog = c.users ? static_cast<QDialog*>(page->findChild<CUserManagerAddUser*>())
                                  : page->findChild<CUserManagerAddGroup*>();
        EXPECT_EQ(dialog->isVisible(), c.refusal == nullptr);
        // Read straight after the click with no wait: the page decides from the counts it already
        // holds and does not ask the device.
        const QStringList shown = tips().mid(tipsBefore);
        EXPECT_EQ(shown, c.refusal ? QStringList{c.refusal} : QStringList{});
        dialog->close();
    }
}

// A refresh still out when the page is rebuilt answers into the kept buffer, freed after the
// answer; the new page lists the set.
TEST_F(UserAccountRoad, ToolManagerShownAgainDuringARefresh)
{
    CUserManagerConfig* page = openUsers(-1);
    ASSERT_NE(page, nullptr);
    auto* tools = qobject_cast<CToolManagerConfig*>(m_window->currentPage());
    // Waits until all tabs have finished their first reads and no buffer is kept, so the kept
    // buffer found later can only come from the refresh started below.
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        for (int i = 0; i < tools->tabs()->count(); ++i)
            if (!tools->tabs()->widget(i)->isEnabled())
                return false;
        return CConfigRequests::instance().keptCount() == 0;
    }));
    // Every piece of the set's answer waits a little, so the refresh is still being written
    // when the page goes, yet every read stays within the library's time-out.
    m_sim->setAnswerDelay(3);
    childButton(page, "Refresh")->click();
    m_window->onReturnMainPanel();
    emit m_window->panel()->functionSelected(ToolManagerFunction);
    // Checked at once, without waiting, while the slowed answer is still on its way. A zero here
    // would mean that the refresh had finished and the rebuild during a read was not tested at
    // all.
    EXPECT_GT(CConfigRequests::instance().keptCount(), 0);

    // The container is fetched again because the page was rebuilt; the earlier pointers belong to
    // the page that was left.
    tools = qobject_cast<CToolManagerConfig*>(m_window->currentPage());
    ASSERT_NE(tools, nullptr);
    auto* again = qobject_cast<CUserManagerConfig*>(tools->tabs()->widget(1));
    ASSERT_NE(again, nullptr);
    tools->tabs()->setCurrentIndex(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return again->isEnabled(); }, 10000));
    // The count returning to zero shows that the kept buffer was released once the late answer had
    // arrived, rather than held for good.
    EXPECT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return CConfigRequests::instance().keptCount() == 0;
    }));
    m_sim->setAnswerDelay(0);
    EXPECT_TRUE(listed(again, 1).contains("admin"));
    // A refresh only reads, so neither the page that was left nor the new one may report a
    // success.
    EXPECT_TRUE(tips().filter("Success").isEmpty());
}
