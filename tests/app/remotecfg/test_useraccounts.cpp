// The device's accounts byte for byte through the page harness: the right-name table, the
// result messages, the user list page, its five dialogs and the records they send.
#include "accountmessages.h"
#include "configpageharness.h"
#include "cusermanageraddgroup.h"
#include "cusermanageradduser.h"
#include "cusermanagerconfig.h"
#include "cusermanagerdeletegroup.h"
#include "cusermanagermodifypassword.h"
#include "cusermanagermodifyuser.h"
#include "dialogedge.h"
#include "fancymessagebox.h"
#include "morrow.h"
#include "rightnametable.h"
#include "tipplaces.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Zeroes all 32 bytes before copying at most 31, so a longer text is cut, the field stays
// NUL-terminated, and the bytes after the text are known when a test compares whole records.
void put(char (&field)[32], const char* text)
{
    std::memset(field, 0, sizeof field);
    std::strncpy(field, text, sizeof field - 1);
}

// Appends rather than replaces: count is both the next free slot and the number of rights. A
// second call extends the list, so a user holding "Monitor_01" who is given "Talk_01" ends with a
// count of 2. The count must be valid before the first call, and nothing here checks the array's
// end.
void addRights(int32_t& count, char (*rights)[32], std::initializer_list<const char*> names)
{
    for (const char* name : names)
        put(rights[count++], name);
}

// A device with the rights "Account", "Monitor_01", "Replay_16", "Talk_01"; the groups "admin"
// (all four) and "user" ("Monitor_01", "Extra_99", "Replay_16"); the users "default" (user),
// "admin" (admin) and "guest" (user, "Monitor_01" only, flag byte 3, password "pw").
std::unique_ptr<_USER_MANAGE_INFO> accounts()
{
    // make_unique value-initialises the record, which gives addRights the zero counts it starts
    // from.
    auto set = std::make_unique<_USER_MANAGE_INFO>();
    addRights(set->rightCount, set->rightNames, {"Account", "Monitor_01", "Replay_16", "Talk_01"});
    set->groupCount = 2;
    put(set->groups[0].name, "admin");
    put(set->groups[0].memo, "administrators");
    addRights(set->groups[0].rightCount, set->groups[0].rights,
              {"Account", "Monitor_01", "Replay_16", "Talk_01"});
    put(set->groups[1].name, "user");
    put(set->groups[1].memo, "operators");
    // "Extra_99" is deliberately not among the device's own rights, so the dialogs must cope with
    // a group that names a right the device does not offer.
    addRights(set->groups[1].rightCount, set->groups[1].rights,
              {"Monitor_01", "Extra_99", "Replay_16"});
    set->userCount = 3;
    const char* names[] = {"default", "admin", "guest"};
    const char* groups[] = {"user", "admin", "user"};
    for (int i = 0; i < 3; ++i) {
        put(set->users[i].name, names[i]);
        put(set->users[i].groupName, groups[i]);
        put(set->users[i].password, "pw");
    }
    put(set->users[2].memo, "visitor");
    addRights(set->users[2].rightCount, set->users[2].rights, {"Monitor_01"});
    set->users[2].reserved = 3;
    return set;
}

QByteArray bytesOf(const void* data, size_t size)
{
    return QByteArray(static_cast<const char*>(data), qsizetype(size));
}

// Copies the sent bytes into a typed record. A size mismatch fails the test but does not end it;
// the copy then takes the smaller of the two sizes, so a short payload leaves zeros and a long one
// is not written past the record.
template <class Record> Record recordOf(const QByteArray& sent)
{
    Record record{};
    EXPECT_EQ(size_t(sent.size()), sizeof record);
    std::memcpy(&record, sent.constData(), std::min(sizeof record, size_t(sent.size())));
    return record;
}

// Searches all descendants, so a widget inside a nested layout or container is found too. A
// missing name is recorded as a failure and null is returned.
template <class Widget> Widget* child(QWidget* parent, const char* name)
{
    auto* widget = parent->findChild<Widget*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Finds a button by its exact visible text. Several dialogs under the page have an "OK", and the
// first match wins, so callers pass the dialog itself to get the right one.
QToolButton* button(QWidget* parent, const QString& text)
{
    for (QToolButton* candidate : parent->findChildren<QToolButton*>())
        if (candidate->text() == text)
            return candidate;
    ADD_FAILURE() << text.toStdString();
    return nullptr;
}

// The model belongs to the view of one page. After the fixture's open() has built a new page, a
// pointer obtained earlier must be fetched again.
QStandardItemModel* modelOf(QWidget* parent, const char* view)
{
    return qobject_cast<QStandardItemModel*>(child<QTableView>(parent, view)->model());
}

QStringList column(QStandardItemModel* model, int column)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->item(row, column)->text();
    return texts;
}

// Ticks through the model, whose itemChanged signal lets the dialog notice the change as it would
// a tick made by hand.
void setRowChecked(QStandardItemModel* model, int row, bool checked)
{
    model->item(row, 0)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// A partially checked row counts as not checked.
QList<bool> checks(QStandardItemModel* model)
{
    QList<bool> states;
    for (int row = 0; row < model->rowCount(); ++row)
        states << (model->item(row, 0)->checkState() == Qt::Checked);
    return states;
}

// Reads only the first count entries, so leftovers behind the count do not show up here and need a
// check of their own.
QStringList rightList(int32_t count, const char (*rights)[32])
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QString::fromLatin1(rights[i]);
    return names;
}

// What a tool tip shows: Qt draws a tip that looks like markup as rich text.
QString shownTip(const QStandardItem* item)
{
    // Imitates the tip window: a tip that Qt takes for markup goes through the HTML parser. A name
    // "<b>ann</b>" put in unescaped would come back as "ann", which makes a missing escape
    // visible.
    QTextDocument shown;
    if (Qt::mightBeRichText(item->toolTip()))
        shown.setHtml(item->toolTip());
    else
        shown.setPlainText(item->toolTip());
    return shown.toPlainText();
}

// The user page shown in the harness with the account set loaded.
class UserPage : public ::testing::Test
{
protected:
    // Channel -1 stands for the whole device, 0 and up for a single channel. Some tests call this
    // repeatedly, so the old page goes before the old harness, and both before the new pair is
    // built. A failing ASSERT here leaves only this helper, not the calling test.
    void open(const _USER_MANAGE_INFO& set, int channel = -1)
    {
        m_page.reset();
        m_harness.reset();
        // The same 7 is the first argument of the result and info calls made on the page
        // throughout the tests.
        m_harness = std::make_unique<ConfigPageHarness>(7, channel);
        m_page = std::make_unique<CUserManagerConfig>();
        m_page->resize(904, 675);
        ASSERT_TRUE(m_harness->open(m_page.get()));
        EXPECT_EQ(m_harness->requestedCode(), OVK_CFG_USER_MANAGE);
        m_harness->answer(set);
        EXPECT_TRUE(m_page->isEnabled());
        // The message box is a shared instance, so the spy is made anew with each open and only
        // after loading. tips() therefore starts empty for the page just opened.
        m_tips =
            std::make_unique<QSignalSpy>(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
    }

    // The device carried the operation out; the page reads the set again, which arrives.
    void succeed(int code, const _USER_MANAGE_INFO& refreshed)
    {
        // Exactly one further request must follow a success. Counting from before the call tells a
        // new request from one that was already made.
        const int before = m_harness->requests();
        m_page->onUpdateUserManagerResult(7, m_harness->boundChannel(), code, 1);
        ASSERT_EQ(m_harness->requests(), before + 1);
        answerRefresh(refreshed);
    }

    // A result above 0 delivers the answer and then hands the filled buffer to the page. With 0 or
    // less the page gets no info call from here, which is how a failed refresh is played.
    void answerRefresh(const _USER_MANAGE_INFO& refreshed, int result = 1)
    {
        ASSERT_EQ(m_harness->requestedCode(), OVK_CFG_USER_MANAGE_REFRESH);
        m_harness->answer(refreshed, result);
        if (result > 0)
            m_page->onUpdateUserManagerInfo(7, m_harness->boundChannel(),
                                            OVK_CFG_USER_MANAGE_REFRESH,
                                            m_harness->requestedBuffer(), int(sizeof refreshed));
    }

    // Lists the first signal argument, the tip's text, in the order shown. The list grows through
    // the test, so last() is the newest tip and needs at least one to exist.
    QStringList tips() const
    {
        QStringList texts;
        for (const QList<QVariant>& call : *m_tips)
            texts << call.at(0).toString();
        return texts;
    }

    // The dialogs exist as children of the page even while closed or refused, so tests ask
    // isVisible() rather than whether the pointer is null.
    template <class Dialog> Dialog* dialog() const { return m_page->findChild<Dialog*>(); }

    // Members are destroyed in reverse order: the spy, then the page, then the harness the page
    // was opened in. open() keeps the same order for page and harness.
    std::unique_ptr<ConfigPageHarness> m_harness;
    std::unique_ptr<CUserManagerConfig> m_page;
    std::unique_ptr<QSignalSpy> m_tips;
};

} // namespace

TEST(RightNameTable, KeepsItsOrderAndShowsUnknownRightsAsNamed)
{
    const RightNameTable table = RightNameTable::translated();
    ASSERT_EQ(table.keys.size(), 100);
    EXPECT_EQ(table.texts.size(), 100);
    EXPECT_EQ(table.keys.first(), "Account");
    EXPECT_EQ(table.indexOf("Monitor_32"), 45);
    // The order does not follow the number in the name: "Replay_20" is at 72, "Replay_16" at 73
    // and "Replay_21" at 74. An index must be looked up, not worked out from the number or from a
    // sorted list.
    EXPECT_EQ(table.indexOf("Replay_20"), 72);
    EXPECT_EQ(table.indexOf("Replay_16"), 73);
    EXPECT_EQ(table.indexOf("Replay_21"), 74);
    EXPECT_EQ(table.indexOf("Talk_01"), 90);
    EXPECT_EQ(table.keys.last(), "ImExport");
    // The lookup is case-sensitive and answers -1 for a key it does not have.
    EXPECT_EQ(table.indexOf("replay_16"), -1);

    // Keys and texts are parallel lists, so a text is found through its key's index. Distinct
    // texts at the neighbours 72 and 73 would expose a lookup that assumed numeric order, and
    // "Extra_99", which has no index, comes back as its own name.
    RightNameTable shown = table;
    shown.texts[73] = "Playback 16";
    shown.texts[72] = "Playback 20";
    EXPECT_EQ(shown.text("Replay_16"), "Playback 16");
    EXPECT_EQ(shown.text("Extra_99"), "Extra_99");
}

TEST(AccountMessages, EachOperationAndResultHasItsText)
{
    struct Case
    {
        int code;
        int result;
        const char* text;
    };
    // A result above 0 is a success whatever its size, hence 466228. The meaning of a negative
    // result depends on the operation: -1010 is "Modify User Failed!" for a user change but "This
    // Group is not existing!" for a group deletion, and the failures listed for deleting a user
    // share one text.
    const Case cases[] = {
        {OVK_CFG_ADD_USER, 1, "Add User Success!"},
        {OVK_CFG_ADD_USER, 466228, "Add User Success!"},
        {OVK_CFG_ADD_USER, -1, "Unknown Error!"},
        {OVK_CFG_ADD_USER, -1006, "The User is Existing!"},
        {OVK_CFG_ADD_GROUP, -1007, "This Group is Existing!"},
        {OVK_CFG_MODIFY_USER, -1008, "The User is not Existing!"},
        {OVK_CFG_MODIFY_PASSWORD, -1009, "The Password is Error!"},
        {OVK_CFG_MODIFY_USER, -1010, "Modify User Failed!"},
        {OVK_CFG_MODIFY_GROUP, -1011, "The User is Reserved!"},
        {OVK_CFG_MODIFY_GROUP, -1013, "Modify Group Failed!"},
        {OVK_CFG_ADD_GROUP, 0, "Add Group Failed!"},
        {OVK_CFG_MODIFY_PASSWORD, -8, "Modify Password Failed!"},
        {OVK_CFG_MODIFY_GROUP, 1, "Modify Group Success!"},
        {OVK_CFG_MODIFY_PASSWORD, 1, "Modify Password Success!"},
        {OVK_CFG_DELETE_USER, 1, "Delete User Success!"},
        {OVK_CFG_DELETE_USER, -1, "Delete User Failed!"},
        {OVK_CFG_DELETE_USER, -1006, "Delete User Failed!"},
        {OVK_CFG_DELETE_USER, -1013, "Delete User Failed!"},
        {OVK_CFG_DELETE_GROUP, 1, "Delete Group Success!"},
        {OVK_CFG_DELETE_GROUP, -1, "Delete Group Failed!"},
        {OVK_CFG_DELETE_GROUP, -1008, "Delete Group Failed!"},
        {OVK_CFG_DELETE_GROUP, -1010, "This Group is not existing!"},
        {OVK_CFG_DELETE_GROUP, -1013, "It exists Users in this Group!"},
        {OVK_CFG_DELETE_GROUP, 0, "Delete Group Failed!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AccountMessages::resultText(c.code, c.result), c.text)
            << c.code << " " << c.result;
}

TEST_F(UserPage, ListsTheUsersWithDefaultOnlyForTheWholeDevice)
{
    const auto set = accounts();
    open(*set, -1);
    QStandardItemModel* users = modelOf(m_page.get(), "tableViewUser");
    EXPECT_EQ(column(users, 0), QStringList({"1", "2", "3"}));
    EXPECT_EQ(column(users, 1), QStringList({"default", "admin", "guest"}));
    EXPECT_EQ(column(users, 2), QStringList({"user", "admin", "user"}));
    // The first column's item carries more than its number: the user's name as tool tip and the
    // group as status tip.
    EXPECT_EQ(shownTip(users->item(2, 0)), "guest");
    EXPECT_EQ(users->item(2, 0)->statusTip(), "user");
    EXPECT_TRUE(child<QToolButton>(m_page.get(), "toolButtonCancel")->isHidden());

    open(*set, 3);
    users = modelOf(m_page.get(), "tableViewUser");
    // With "default" left out the numbering closes up: "admin", second in the device's array, is
    // row 1 here. A row number is therefore not an index into the set.
    EXPECT_EQ(column(users, 0), QStringList({"1", "2"}));
    EXPECT_EQ(column(users, 1), QStringList({"admin", "guest"}));

    // Saving the page sends nothing, since account changes go out as records of their own from the
    // dialogs and the delete button.
    m_page->onSaveConfig();
    EXPECT_FALSE(m_harness->takeSent());
}

TEST_F(UserPage, ANameThatLooksLikeMarkupShowsAsTyped)
{
    auto set = accounts();
    // Holds a tag, an entity and two spaces in a row. Parsed as HTML it would read "ann & x", so
    // the tip must escape the name and keep its spacing as well.
    put(set->users[2].name, "<b>ann</b> &amp;  x");
    open(*set);
    QStandardItemModel* users = modelOf(m_page.get(), "tableViewUser");
    EXPECT_EQ(users->item(2, 1)->text(), "<b>ann</b> &amp;  x");
    EXPECT_EQ(shownTip(users->item(2, 0)), "<b>ann</b> &amp;  x");
}

TEST_F(UserPage, FullListsRefuseTheirDialogs)
{
    struct Case
    {
        int users;
        int groups;
        bool addUserOpens;
        bool addGroupOpens;
    };
    // Both sides of each limit: with 59 users and 49 groups there is room for one more, with 60
    // and 50 there is none.
    for (const Case c : {Case{59, 49, true, true}, Case{60, 50, false, false}}) {
        auto set = accounts();
        // Only the counts are raised; the entries beyond those accounts() filled in stay blank.
        set->userCount = c.users;
        set->groupCount = c.groups;
        open(*set);
        m_page->onAddUser();
        EXPECT_EQ(dialog<CUserManagerAddUser>()->isVisible(), c.addUserOpens) << c.users;
        EXPECT_EQ(tips().contains("The number of users isn't more than 60 !"), !c.addUserOpens);
        // The page opens one dialog at a time, so this one has to be closed before the group
        // dialog can be tried.
        dialog<CUserManagerAddUser>()->close();
        m_page->onAddGroup();
        EXPECT_EQ(dialog<CUserManagerAddGroup>()->isVisible(), c.addGroupOpens) << c.groups;
        EXPECT_EQ(tips().contains("The number of groups isn't more than 50 !"), !c.addGroupOpens);
        dialog<CUserManagerAddGroup>()->close();
    }
}

TEST_F(UserPage, OneDialogAtATimeAndNoneBeforeTheSetIsLoaded)
{
    const auto set = accounts();
    open(*set);
    // A page whose set has not come yet opens nothing.
    CUserManagerConfig waiting;
    // This page is opened but never answered, so it has no account set, while m_page keeps the one
    // loaded above.
    ASSERT_TRUE(m_harness->open(&waiting));
    waiting.onModifyPassword();
    EXPECT_FALSE(waiting.findChild<CUserManagerModifyPassword*>()->isVisible());

    m_page->onModifyPassword();
    EXPECT_TRUE(dialog<CUserManagerModifyPassword>()->isVisible());
    // A second opener is ignored while a dialog is up, and the first one stays as it was.
    m_page->onDeleteGroup();
    EXPECT_FALSE(dialog<CUserManagerDeleteGroup>()->isVisible());
    EXPECT_EQ(dialog<CUserManagerModifyPassword>()->windowTitle(), "Modify Password Dlg");
}

TEST_F(UserPage, AddGroupSendsTheCheckedRightsInDeviceOrder)
{
    const auto set = accounts();
    open(*set);
    m_page->onAddGroup();
    auto* group = dialog<CUserManagerAddGroup>();
    ASSERT_TRUE(group->isVisible());
    EXPECT_EQ(group->windowTitle(), "Add Group Dlg");
    // One dialog class serves both adding and modifying a group. The group chooser only makes
    // sense for modifying, so it is hidden here.
    EXPECT_TRUE(child<QComboBox>(group, "comboBoxGroupName")->isHidden());
    // Every right is checked, and "SelectAll" shows it.
    EXPECT_TRUE(child<QCheckBox>(group, "checkBoxSelectAll")->isChecked());
    QStandardItemModel* rights = modelOf(group, "tableViewRight");
    EXPECT_EQ(column(rights, 0), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(column(rights, 1), QStringList({"Account", "Monitor_01", "Replay_16", "Talk_01"}));
    EXPECT_EQ(checks(rights), QList<bool>({true, true, true, true}));

    child<QLineEdit>(group, "lineEditGroup")->setText("ops");
    child<QLineEdit>(group, "lineEditDescribe")->setText("night shift");
    auto* all = child<QCheckBox>(group, "checkBoxSelectAll");
    // The box is already ticked, so this changes nothing; the next line makes the real change.
    // Setting the state from code emits toggled but not clicked, and the rows must be cleared all
    // the same.
    all->setChecked(true);
    all->setChecked(false);
    EXPECT_EQ(checks(rights), QList<bool>({false, false, false, false}));
    // Ticked in reverse, the fourth row before the second, so that the record below proves the
    // rights go out in row order and not in the order of ticking.
    setRowChecked(rights, 3, true);
    setRowChecked(rights, 1, true);
    button(group, "OK")->click();
    EXPECT_EQ(m_harness->sentCode(), OVK_CFG_ADD_GROUP);
    const auto sent = recordOf<_USER_GROUP_INFO>(*m_harness->takeSent());
    EXPECT_STREQ(sent.name, "ops");
    EXPECT_STREQ(sent.memo, "night shift");
    EXPECT_EQ(rightList(sent.rightCount, sent.rights), QStringList({"Monitor_01", "Talk_01"}));
    // The slot after the last right must be empty, so that no cleared right lingers behind the
    // count of 2.
    EXPECT_EQ(sent.rights[2][0], 0);

    // A refusal leaves the dialog open; the success comes with the refreshed set.
    m_page->onUpdateUserManagerResult(7, -1, OVK_CFG_ADD_GROUP, -1007);
    EXPECT_TRUE(group->isVisible());
    EXPECT_EQ(tips().last(), "This Group is Existing!");
    // The success alone neither closes the dialog nor shows the message. Both wait for the
    // refreshed set, so the operator returns to a list that is up to date.
    m_page->onUpdateUserManagerResult(7, -1, OVK_CFG_ADD_GROUP, 1);
    EXPECT_TRUE(group->isVisible());
    answerRefresh(*set);
    EXPECT_FALSE(group->isVisible());
    EXPECT_EQ(tips().last(), "Add Group Success!");
}

// In each dialog with a rights table "SelectAll" is ticked exactly while every right is, as the
// dialog fills the rows and as rows are ticked by hand; its click still ticks or clears them all.
TEST_F(UserPage, SelectAllFollowsTheRightsOfEveryAccountDialog)
{
    const auto set = accounts();
    // The starting states differ on purpose. Adding a group ticks all four rights, and the first
    // group "admin" holds all four. The second group "user" covers only two of the four rows, and
    // the first user "default" holds no rights of its own.
    const struct
    {
        const char* name;
        // The openers read m_page when called, not when the table is built, because the loop
        // replaces the page for each case.
        std::function<QWidget*()> open;
        bool allTicked;
    } cases[] = {
        {"add group",
         [this]() -> QWidget* {
             m_page->onAddGroup();
             return dialog<CUserManagerAddGroup>();
         },
         true},
        {"modify group, second group",
         [this]() -> QWidget* {
             m_page->onModifyGroup();
             auto* group = dialog<CUserManagerAddGroup>();
             child<QComboBox>(group, "comboBoxGroupName")->setCurrentIndex(1);
             return group;
         },
         false},
        {"add user, first group",
         [this]() -> QWidget* {
             m_page->onAddUser();
             return dialog<CUserManagerAddUser>();
         },
         true},
        {"modify user",
         [this]() -> QWidget* {
             m_page->onModifyUser();
             return dialog<CUserManagerModifyUser>();
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(*set);
        QWidget* shown = c.open();
        ASSERT_TRUE(shown->isVisible());
        QStandardItemModel* rights = modelOf(shown, "tableViewRight");
        auto* all = child<QCheckBox>(shown, "checkBoxSelectAll");
        const int rows = rights->rowCount();
        // With a single row, clearing one and clearing all would look the same, and the check for
        // rows - 1 below would prove little.
        ASSERT_GT(rows, 1);
        EXPECT_EQ(checks(rights).count(true) == rows, c.allTicked);
        EXPECT_EQ(all->isChecked(), c.allTicked);

        for (int row = 0; row < rows; ++row)
            setRowChecked(rights, row, true);
        EXPECT_TRUE(all->isChecked());
        // Clearing one row must untick "SelectAll" without that change coming back as an order to
        // clear the rest. If it did, the count would be 0 instead of rows - 1.
        setRowChecked(rights, 0, false);
        EXPECT_FALSE(all->isChecked());
        EXPECT_EQ(checks(rights).count(true), rows - 1);

        // From a partly ticked table the first click ticks all rows and the second clears them.
        all->click();
        EXPECT_EQ(checks(rights).count(true), rows);
        EXPECT_TRUE(all->isChecked());
        all->click();
        EXPECT_EQ(checks(rights).count(true), 0);
        EXPECT_FALSE(all->isChecked());
    }
}

TEST_F(UserPage, ModifyGroupNamesTheGroupAsTheDeviceHasIt)
{
    const auto set = accounts();
    open(*set);
    m_page->onModifyGroup();
    auto* group = dialog<CUserManagerAddGroup>();
    ASSERT_TRUE(group->isVisible());
    EXPECT_EQ(group->windowTitle(), "Modify Group Dlg");
    auto* groups = child<QComboBox>(group, "comboBoxGroupName");
    EXPECT_FALSE(groups->isHidden());
    EXPECT_EQ(groups->count(), 2);
    QStandardItemModel* rights = modelOf(group, "tableViewRight");
    EXPECT_EQ(checks(rights), QList<bool>({true, true, true, true}));
    groups->setCurrentIndex(1);
    EXPECT_EQ(child<QLineEdit>(group, "lineEditGroup")->text(), "user");
    EXPECT_EQ(child<QLineEdit>(group, "lineEditDescribe")->text(), "operators");
    // The rows are the device's four rights, and the group's are matched to them by name. "user"
    // holds "Monitor_01" and "Replay_16", so rows 1 and 2 are ticked; its "Extra_99" has no row.
    EXPECT_EQ(checks(rights), QList<bool>({false, true, true, false}));

    child<QLineEdit>(group, "lineEditGroup")->setText("staff");
    button(group, "OK")->click();
    EXPECT_EQ(m_harness->sentCode(), OVK_CFG_MODIFY_GROUP);
    const auto sent = recordOf<_CONF_MODIFYGROUP>(*m_harness->takeSent());
    // The record carries two names: the one the device knows the group by, and inside the group
    // record the new one. Sending "staff" in both places would leave the device no way to find the
    // group.
    EXPECT_STREQ(sent.groupName, "user");
    EXPECT_STREQ(sent.group.name, "staff");
    EXPECT_STREQ(sent.group.memo, "operators");
    // "Extra_99" had no row to be ticked, so it is missing from what is sent and the group's three
    // rights become two.
    EXPECT_EQ(rightList(sent.group.rightCount, sent.group.rights),
              QStringList({"Monitor_01", "Replay_16"}));
}

TEST_F(UserPage, AddUserTakesTheGroupsRightsAndRefusesDifferingPasswords)
{
    const auto set = accounts();
    open(*set);
    m_page->onAddUser();
    auto* user = dialog<CUserManagerAddUser>();
    ASSERT_TRUE(user->isVisible());
    EXPECT_TRUE(child<QCheckBox>(user, "checkBoxSharable")->isChecked());
    child<QComboBox>(user, "comboBoxGroup")->setCurrentIndex(1);
    QStandardItemModel* rights = modelOf(user, "tableViewRight");
    // Unlike the group dialog, the rows here are the chosen group's rights in the group's order,
    // including one the device does not offer.
    EXPECT_EQ(column(rights, 1), QStringList({"Monitor_01", "Extra_99", "Replay_16"}));
    // A right the device does not offer starts unchecked.
    EXPECT_EQ(checks(rights), QList<bool>({true, false, true}));

    child<QLineEdit>(user, "lineEditUserName")->setText("ann");
    // The two entries differ only in the case of the first letter, so a comparison that ignored
    // case would let them through.
    child<QLineEdit>(user, "lineEditUserPassword")->setText("Secret");
    child<QLineEdit>(user, "lineEditConfirmPassword")->setText("secret");
    // Made before the click, because the tip whose place is asked about below is raised by that
    // click.
    TipPlaces places;
    button(user, "OK")->click();
    EXPECT_FALSE(m_harness->takeSent());
    EXPECT_EQ(tips().last(), "The Password is not the same with the Confirm Password !");
    EXPECT_TRUE(places.standsBy(tips().last(), child<QLineEdit>(user, "lineEditConfirmPassword")));

    child<QLineEdit>(user, "lineEditConfirmPassword")->setText("Secret");
    child<QLineEdit>(user, "lineEditDescribe")->setText("day");
    child<QCheckBox>(user, "checkBoxSharable")->setChecked(false);
    setRowChecked(rights, 0, false);
    // A right that starts unticked can still be granted by hand: "Extra_99" goes out with the
    // record below, while the cleared "Monitor_01" does not.
    setRowChecked(rights, 1, true);
    button(user, "OK")->click();
    EXPECT_EQ(m_harness->sentCode(), OVK_CFG_ADD_USER);
    const auto sent = recordOf<_USER_INFO>(*m_harness->takeSent());
    EXPECT_STREQ(sent.name, "ann");
    EXPECT_STREQ(sent.password, "Secret");
    EXPECT_STREQ(sent.memo, "day");
    EXPECT_STREQ(sent.groupName, "user");
    EXPECT_EQ(sent.sharable, 0);
    EXPECT_EQ(sent.reserved, 0);
    EXPECT_EQ(rightList(sent.rightCount, sent.rights), QStringList({"Extra_99", "Replay_16"}));
}

TEST_F(UserPage, RefreshWithADialogOpenTellsItNoSuccess)
{
    const auto set = accounts();
    open(*set);
    m_page->onAddUser();
    auto* user = dialog<CUserManagerAddUser>();
    ASSERT_TRUE(user->isVisible());
    // This refresh was asked for by the operator and follows no result. The page has to tell it
    // from the refresh after a success, or the open dialog would close and claim a user had been
    // added.
    button(m_page.get(), "Refresh")->click();
    answerRefresh(*set);
    EXPECT_TRUE(user->isVisible());
    EXPECT_FALSE(tips().contains("Add User Success!"));
}

TEST_F(UserPage, AFailedRefreshKeepsTheTableAndTheSetTheDialogsGet)
{
    const auto set = accounts();
    open(*set);
    // The success makes the page ask for the set again, and it is that second answer which fails.
    m_page->onUpdateUserManagerResult(7, -1, OVK_CFG_DELETE_USER, 1);
    // The library writes its zeroed answer buffer before it reports the failure.
    answerRefresh(_USER_MANAGE_INFO{}, -1);
    // The names survive only if the page keeps its loaded set apart from the buffer the answer is
    // written into, and takes the buffer over on success alone.
    EXPECT_EQ(column(modelOf(m_page.get(), "tableViewUser"), 1),
              QStringList({"default", "admin", "guest"}));
    m_page->onModifyPassword();
    EXPECT_EQ(child<QComboBox>(dialog<CUserManagerModifyPassword>(), "comboBoxUserName")->count(),
              3);
}

TEST_F(UserPage, CountsBeyondTheArraysAreClamped)
{
    auto set = accounts();
    // Each count exceeds its array: 70 users are cut to 60, 55 groups to 50 and 200 rights to 128.
    // A loop trusting the device's count would read past the end.
    set->userCount = 70;
    set->groupCount = 55;
    set->rightCount = 200;
    set->groups[1].rightCount = 200;
    set->users[2].rightCount = 200;
    open(*set);
    EXPECT_EQ(modelOf(m_page.get(), "tableViewUser")->rowCount(), 60);
    m_page->onModifyUser();
    auto* modify = dialog<CUserManagerModifyUser>();
    ASSERT_TRUE(modify->isVisible());
    EXPECT_EQ(child<QComboBox>(modify, "comboBoxGroup")->count(), 50);
    child<QComboBox>(modify, "comboBoxUserName")->setCurrentIndex(2);
    // The rows come from the group of the third user, "user", whose own count of 200 is cut to
    // 128. The group dialog below lists the device's rights instead, so a different count is
    // clamped there.
    EXPECT_EQ(modelOf(modify, "tableViewRight")->rowCount(), 128);
    modify->close();
    m_page->onModifyGroup();
    EXPECT_EQ(modelOf(dialog<CUserManagerAddGroup>(), "tableViewRight")->rowCount(), 128);
}

TEST_F(UserPage, ModifyUserSendsTheChosenEntryWithoutItsPassword)
{
    const auto set = accounts();
    open(*set, 2);
    m_page->onModifyUser();
    auto* modify = dialog<CUserManagerModifyUser>();
    ASSERT_TRUE(modify->isVisible());
    auto* users = child<QComboBox>(modify, "comboBoxUserName");
    // On a channel "default" is not offered, so entry 1 of the chooser is "guest", which is entry
    // 2 in the set. The dialog has to map one to the other.
    EXPECT_EQ(users->count(), 2);
    users->setCurrentIndex(1);
    EXPECT_EQ(child<QLineEdit>(modify, "lineEditUser")->text(), "guest");
    EXPECT_EQ(child<QLineEdit>(modify, "lineEditDescribe")->text(), "visitor");
    EXPECT_EQ(child<QComboBox>(modify, "comboBoxGroup")->currentText(), "user");
    QStandardItemModel* rights = modelOf(modify, "tableViewRight");
    // The rows are the group's three rights; the ticks are those the user holds, here only
    // "Monitor_01".
    EXPECT_EQ(checks(rights), QList<bool>({true, false, false}));

    // Another group lists its rights as the device names them.
    child<QComboBox>(modify, "comboBoxGroup")->setCurrentIndex(0);
    EXPECT_EQ(column(rights, 1), QStringList({"Account", "Monitor_01", "Replay_16", "Talk_01"}));
    // The ticks follow the right's name, not its row: "Monitor_01" moves from row 0 to row 1 and
    // stays ticked, and the new group's other rights are not granted by the switch.
    EXPECT_EQ(checks(rights), QList<bool>({false, true, false, false}));
    setRowChecked(rights, 3, true);
    child<QLineEdit>(modify, "lineEditUser")->setText("visitor1");
    button(modify, "Modify")->click();
    EXPECT_EQ(m_harness->sentCode(), OVK_CFG_MODIFY_USER);
    const auto sent = recordOf<_CONF_MODIFYUSER>(*m_harness->takeSent());
    // The old name tells the device which user is meant; the new one travels inside the user
    // record.
    EXPECT_STREQ(sent.userName, "guest");
    EXPECT_STREQ(sent.user.name, "visitor1");
    EXPECT_STREQ(sent.user.groupName, "admin");
    // The dialog has no say in this byte, so it must come back with the value 3 the device gave
    // it. Rebuilding the record from the fields alone would lose it.
    EXPECT_EQ(sent.user.reserved, 3);
    EXPECT_EQ(sent.user.sharable, 1);
    // Compares all 32 bytes, since a string comparison would stop at the first zero and miss
    // remains of the stored "pw" behind it.
    EXPECT_EQ(QByteArray(sent.user.password, 32), QByteArray(32, '\0'));
    EXPECT_EQ(rightList(sent.user.rightCount, sent.user.rights),
              QStringList({"Monitor_01", "Talk_01"}));

    // Each click sends again; a refusal keeps the dialog.
    button(modify, "Modify")->click();
    EXPECT_TRUE(m_harness->takeSent());
    m_page->onUpdateUserManagerResult(7, 2, OVK_CFG_MODIFY_USER, -1008);
    EXPECT_TRUE(modify->isVisible());
    EXPECT_EQ(tips().last(), "The User is not Existing!");
}

// A user whose group the device does not list keeps it, and the rights it holds, until the
// operator picks a group.
TEST_F(UserPage, ModifyUserKeepsAGroupTheDeviceDoesNotList)
{
    auto set = accounts();
    put(set->users[2].groupName, "gone");
    // Appended to the "Monitor_01" already there, so the user now holds two rights.
    addRights(set->users[2].rightCount, set->users[2].rights, {"Talk_01"});
    open(*set);
    m_page->onModifyUser();
    auto* modify = dialog<CUserManagerModifyUser>();
    ASSERT_TRUE(modify->isVisible());
    child<QComboBox>(modify, "comboBoxUserName")->setCurrentIndex(2);
    auto* groups = child<QComboBox>(modify, "comboBoxGroup");
    // No entry is selected. Falling back to the first group would silently move the user into
    // "admin" on the next "Modify".
    EXPECT_EQ(groups->currentIndex(), -1);
    QStandardItemModel* rights = modelOf(modify, "tableViewRight");
    // Without a listed group the rows come from the user's own rights, and all of them are ticked.
    EXPECT_EQ(column(rights, 1), QStringList({"Monitor_01", "Talk_01"}));
    EXPECT_EQ(checks(rights), QList<bool>({true, true}));
    button(modify, "Modify")->click();
    auto sent = recordOf<_CONF_MODIFYUSER>(*m_harness->takeSent());
    EXPECT_EQ(bytesOf(sent.user.groupName, 32), bytesOf(set->users[2].groupName, 32));
    EXPECT_EQ(rightList(sent.user.rightCount, sent.user.rights),
              QStringList({"Monitor_01", "Talk_01"}));

    groups->setCurrentIndex(1);
    EXPECT_EQ(column(rights, 1), QStringList({"Monitor_01", "Extra_99", "Replay_16"}));
    // Once a group is chosen its rights make up the rows. "Talk_01" is not among them and so drops
    // out of the next record, while "Monitor_01" stays ticked because the user held it.
    EXPECT_EQ(checks(rights), QList<bool>({true, false, false}));
    button(modify, "Modify")->click();
    sent = recordOf<_CONF_MODIFYUSER>(*m_harness->takeSent());
    EXPECT_STREQ(sent.user.groupName, "user");
    EXPECT_EQ(rightList(sent.user.rightCount, sent.user.rights), QStringList({"Monitor_01"}));
}

TEST_F(UserPage, ModifyPasswordChecksTheConfirmationAndSendsOldAndNew)
{
    const auto set = accounts();
    open(*set, 0);
    m_page->onModifyPassword();
    auto* password = dialog<CUserManagerModifyPassword>();
    ASSERT_TRUE(password->isVisible());
    auto* users = child<QComboBox>(password, "comboBoxUserName");
    // Channel 0 is a real channel and not the whole device, so "default" is left out here too.
    EXPECT_EQ(users->count(), 2);
    users->setCurrentIndex(1);
    child<QLineEdit>(password, "lineEditOldPassword")->setText("pw");
    child<QLineEdit>(password, "lineEditNewPassword")->setText("new");
    child<QLineEdit>(password, "lineEditConfirmPassword")->setText("New");
    TipPlaces places;
    button(password, "OK")->click();
    EXPECT_FALSE(m_harness->takeSent());
    EXPECT_EQ(tips().last(), "The New Password is not the same with the Confirm Password !");
    EXPECT_TRUE(
        places.standsBy(tips().last(), child<QLineEdit>(password, "lineEditConfirmPassword")));

    child<QLineEdit>(password, "lineEditConfirmPassword")->setText("new");
    button(password, "OK")->click();
    EXPECT_EQ(m_harness->sentCode(), OVK_CFG_MODIFY_PASSWORD);
    const auto sent = recordOf<_CONF_MODIFY_PSW>(*m_harness->takeSent());
    EXPECT_STREQ(sent.userName, "guest");
    // The old password is sent as typed. Whether it is right is for the device to say, as the
    // -1009 below does.
    EXPECT_STREQ(sent.password, "pw");
    EXPECT_STREQ(sent.newPassword, "new");
    m_page->onUpdateUserManagerResult(7, 0, OVK_CFG_MODIFY_PASSWORD, -1009);
    EXPECT_EQ(tips().last(), "The Password is Error!");
    EXPECT_TRUE(password->isVisible());
    succeed(OVK_CFG_MODIFY_PASSWORD, *set);
    EXPECT_FALSE(password->isVisible());
    EXPECT_EQ(tips().last(), "Modify Password Success!");
}

TEST_F(UserPage, DeleteGroupStaysOpenAndDropsTheDeletedGroup)
{
    const auto set = accounts();
    open(*set);
    m_page->onDeleteGroup();
    auto* deleting = dialog<CUserManagerDeleteGroup>();
    ASSERT_TRUE(deleting->isVisible());
    auto* groups = child<QComboBox>(deleting, "comboBoxGroup");
    groups->setCurrentIndex(1);
    EXPECT_EQ(child<QLineEdit>(deleting, "lineEditDescribe")->text(), "operators");
    button(deleting, "OK")->click();
    EXPECT_EQ(m_harness->sentCode(), OVK_CFG_DELETE_GROUP);
    // The whole group record goes out exactly as it was loaded, description and rights included,
    // not just the name.
    EXPECT_EQ(*m_harness->takeSent(), bytesOf(&set->groups[1], sizeof set->groups[1]));

    m_page->onUpdateUserManagerResult(7, -1, OVK_CFG_DELETE_GROUP, -1013);
    EXPECT_EQ(tips().last(), "It exists Users in this Group!");
    EXPECT_EQ(groups->count(), 2);
    // The refreshed set still holds both groups, yet the chooser goes from 2 to 1. The dialog thus
    // removes the deleted entry itself instead of refilling from the new set.
    succeed(OVK_CFG_DELETE_GROUP, *set);
    EXPECT_EQ(tips().last(), "Delete Group Success!");
    EXPECT_TRUE(deleting->isVisible());
    ASSERT_EQ(groups->count(), 1);
    EXPECT_EQ(groups->currentText(), "admin");
    EXPECT_EQ(child<QLineEdit>(deleting, "lineEditGroupName")->text(), "admin");

    // The last group gone, OK has nothing to send.
    button(deleting, "OK")->click();
    // Taking the record also empties the harness, so the false after the last click means that
    // nothing new was sent.
    EXPECT_TRUE(m_harness->takeSent());
    succeed(OVK_CFG_DELETE_GROUP, *set);
    EXPECT_EQ(groups->count(), 0);
    button(deleting, "OK")->click();
    EXPECT_FALSE(m_harness->takeSent());
}

TEST_F(UserPage, DeleteUserNeedsASelection)
{
    const auto set = accounts();
    open(*set);
    button(m_page.get(), "DeleteUser")->click();
    EXPECT_EQ(tips().last(), "Please Select One User!");
    EXPECT_FALSE(m_harness->takeSent());
    // The group operations and others word -1011 differently, but deleting a user uses its general
    // text. A refusal asks for no new set, so the table keeps its three rows.
    m_page->onUpdateUserManagerResult(7, -1, OVK_CFG_DELETE_USER, -1011);
    EXPECT_EQ(tips().last(), "Delete User Failed!");
    EXPECT_EQ(modelOf(m_page.get(), "tableViewUser")->rowCount(), 3);
}

TEST_F(UserPage, TextFieldsTakeNoMoreThanTheirRecordFieldHolds)
{
    const auto set = accounts();
    open(*set);
    m_page->onAddUser();
    auto* user = dialog<CUserManagerAddUser>();
    auto* name = child<QLineEdit>(user, "lineEditUserName");
    // Of the 40 keys typed, 31 are kept, which leaves the last byte of the 32-byte field for the
    // terminating zero.
    QTest::keyClicks(name, QString(40, QLatin1Char('a')));
    EXPECT_EQ(name->text(), QString(31, QLatin1Char('a')));
    const QString longest(31, QLatin1Char('p'));
    child<QLineEdit>(user, "lineEditUserPassword")->setText(longest);
    child<QLineEdit>(user, "lineEditConfirmPassword")->setText(longest);
    button(user, "OK")->click();
    const auto sent = recordOf<_USER_INFO>(*m_harness->takeSent());
    // All 32 bytes are compared, so both the 31st character and the zero after it are checked.
    EXPECT_EQ(QByteArray(sent.name, 32), QByteArray(31, 'a') + '\0');
    EXPECT_EQ(QByteArray(sent.password, 32), QByteArray(31, 'p') + '\0');
}

// The name refuses its 32nd character and a paste too long for it with a tip that names it and
// tells its limit; the paste leaves the field as it was, never cut.
TEST_F(UserPage, AddUserTellsTheNameLimitOnAKeyOrPaste)
{
    const auto set = accounts();
    open(*set);
    m_page->onAddUser();
    auto* user = dialog<CUserManagerAddUser>();
    auto* name = child<QLineEdit>(user, "lineEditUserName");
    const QString limit = "\"UserName\" takes at most 31 bytes";
    EXPECT_TRUE(name->toolTip().startsWith("At most 31 bytes"));
    const qsizetype before = tips().size();
    // Exactly the limit must pass without a tip; only the key after it is refused.
    QTest::keyClicks(name, QString(31, QLatin1Char('a')));
    EXPECT_EQ(tips().size(), before);
    QTest::keyClick(name, Qt::Key_B);
    EXPECT_EQ(name->text(), QString(31, QLatin1Char('a')));
    ASSERT_EQ(tips().size(), before + 1);
    EXPECT_EQ(tips().last(), limit);

    // The long paste is tried on an empty field and on one holding "ann". Cutting it to fit would
    // leave 31 characters, but the field must stay exactly as it was.
    for (const QString& field : {QString(), QStringLiteral("ann")}) {
        SCOPED_TRACE(field.toStdString());
        name->setText(field);
        // Moves to the end without selecting, so the insert adds to the text instead of replacing
        // it.
        name->end(false);
        const qsizetype told = tips().size();
        name->insert(QString(40, QLatin1Char('c')));
        EXPECT_EQ(name->text(), field);
        ASSERT_EQ(tips().size(), told + 1);
        EXPECT_EQ(tips().last(), limit);
    }
}

// Frameless, the account dialogs draw their own edge: without it they melt into the page.
TEST_F(UserPage, AccountDialogsStandOutFromThePage)
{
    const auto set = accounts();
    open(*set);
    // The edge is measured against the page's own window colour, since that is what surrounds the
    // dialog on screen.
    const QColor ground = m_page->palette().color(QPalette::Window);
    const struct
    {
        const char* what;
        void (CUserManagerConfig::*opener)();
        // Each case brings its own lookup because findChild needs the dialog's type at compile
        // time; the result is then handled as a plain QDialog.
        QDialog* (*shown)(const CUserManagerConfig&);
    } cases[] = {
        {"modify password", &CUserManagerConfig::onModifyPassword,
         [](const CUserManagerConfig& page) -> QDialog* {
             return page.findChild<CUserManagerModifyPassword*>();
         }},
        {"modify user", &CUserManagerConfig::onModifyUser,
         [](const CUserManagerConfig& page) -> QDialog* {
             return page.findChild<CUserManagerModifyUser*>();
         }},
        {"delete group", &CUserManagerConfig::onDeleteGroup,
         [](const CUserManagerConfig& page) -> QDialog* {
             return page.findChild<CUserManagerDeleteGroup*>();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        (m_page.get()->*c.opener)();
        QDialog* shown = c.shown(*m_page);
        ASSERT_TRUE(shown->isVisible());
        // Takes the weakest point of the edge, so one faint side is enough to fail.
        EXPECT_GE(lowestEdgeContrast(shown, ground), kVisibleEdgeContrast);
        // Closes the dialog, without which the page would refuse to open the next case's.
        shown->reject();
    }
}
