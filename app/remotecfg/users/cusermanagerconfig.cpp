/*
 * Lists the device's users and routes the account operations between the buttons, the dialogs and
 * the device. A button hands its dialog the current record(), and the dialog sends its own
 * request. A failed result goes to the dialog at once. A success first reads the account set
 * again, with m_succeeded holding the operation's code meanwhile, and the dialog hears of it only
 * when the new set is in record() and in the table. Apart from load, that refresh is what brings
 * the page up to date.
 */
#include "cusermanagerconfig.h"

#include "accountfields.h"
#include "accountmessages.h"
#include "ccolumnfit.h"
#include "cconfigpagehost.h"
#include "cconfigpageregistry.h"
#include "cconfigrequests.h"
#include "cleastwidth.h"
#include "cmessagebox.h"
#include "cusermanageraddgroup.h"
#include "cusermanageradduser.h"
#include "cusermanagerdeletegroup.h"
#include "cusermanagermodifypassword.h"
#include "cusermanagermodifyuser.h"
#include "fancymessagebox.h"
#include "userspages.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
#include <cstring>

namespace {

// The container is known here only as a QWidget, so the connections go by signature text. They are
// matched at run time: a changed parameter list in a signal or slot still compiles but no longer
// connects. The page is a child of the container and is deleted with it.
QWidget* buildUserPage(QWidget* tools)
{
    auto* page = new CUserManagerConfig(tools);
    // The container passes on what the window relays of the account operations.
    QObject::connect(tools, SIGNAL(updateUserManagerResult(long, int, int, int)), page,
                     SLOT(onUpdateUserManagerResult(long, int, int, int)));
    QObject::connect(tools, SIGNAL(updateUserManagerInfo(long, int, int, char*, int)), page,
                     SLOT(onUpdateUserManagerInfo(long, int, int, char*, int)));
    return page;
}

// The user name a row stands for, kept apart from what its cells show.
constexpr int kUserNameRole = Qt::UserRole + 1;
constexpr int kButtonX = 541;
constexpr int kButtonWidth = 91;
constexpr int kButtonHeight = 31;

// One command button of the page. The text is only marked for translation here and looked up when
// the button is built.
struct PageButton
{
    const char* name;
    const char* text;
    int y;
    // Takes no argument, so the connection drops the bool that clicked carries.
    void (CUserManagerConfig::*slot)();
};

// The buttons stand 49 apart, from 66 to 409; the hidden Cancel takes the next place, 409 + 49 =
// 458.
const PageButton BUTTONS[] = {
    {"toolButtonModUser", QT_TRANSLATE_NOOP("CUserManagerConfig", "ModUser"), 66,
     &CUserManagerConfig::onModifyUser},
    {"toolButtonModGroup", QT_TRANSLATE_NOOP("CUserManagerConfig", "ModGroup"), 115,
     &CUserManagerConfig::onModifyGroup},
    {"toolButtonModPassword", QT_TRANSLATE_NOOP("CUserManagerConfig", "ModPassword"), 164,
     &CUserManagerConfig::onModifyPassword},
    {"toolButtonAddUser", QT_TRANSLATE_NOOP("CUserManagerConfig", "AddUser"), 213,
     &CUserManagerConfig::onAddUser},
    {"toolButtonAddGroup", QT_TRANSLATE_NOOP("CUserManagerConfig", "AddGroup"), 262,
     &CUserManagerConfig::onAddGroup},
    {"toolButtonDeleteUser", QT_TRANSLATE_NOOP("CUserManagerConfig", "DeleteUser"), 311,
     &CUserManagerConfig::onDeleteUser},
    {"toolButtonDeleteGroup", QT_TRANSLATE_NOOP("CUserManagerConfig", "DeleteGroup"), 360,
     &CUserManagerConfig::onDeleteGroup},
    {"toolButtonRefrush", QT_TRANSLATE_NOOP("CUserManagerConfig", "Refresh"), 409,
     &CUserManagerConfig::onRefrush},
};

} // namespace

// The dialogs are children of the page and live as long as it does, reused at each opening. The
// refresh buffer has room for exactly one account set and comes from CConfigRequests, so it goes
// back there and is not deleted here.
CUserManagerConfig::CUserManagerConfig(QWidget* parent)
    : CRecordPage(OVK_CFG_USER_MANAGE, parent), m_addGroup(new CUserManagerAddGroup(this)),
      m_addUser(new CUserManagerAddUser(this)), m_deleteGroup(new CUserManagerDeleteGroup(this)),
      m_modifyPassword(new CUserManagerModifyPassword(this)),
      m_modifyUser(new CUserManagerModifyUser(this)), m_rightNames(RightNameTable::translated()),
      m_model(new QStandardItemModel(0, 3, this)), m_table(new QTableView(this)),
      m_refresh(CConfigRequests::instance().allocate(int(sizeof(_USER_MANAGE_INFO))))
{
    setObjectName(QStringLiteral("CUserManagerConfig"));
    setWindowTitle(QStringLiteral("CUserManagerConfig"));
    resize(904, 675);
    m_table->setObjectName(QStringLiteral("tableViewUser"));
    m_table->setGeometry(60, 50, 451, 461);
    m_model->setHorizontalHeaderLabels({tr("No."), tr("User Name"), tr("Group")});
    // The view has no columns until it has its model, so this comes before the widths are set.
    m_table->setModel(m_model);
    m_table->verticalHeader()->hide();
    // The accounts' and groups' names shorten, whole in their tip, rather than scroll.
    CColumnFit::apply(m_table, {40, 200, 200}, {1, 2});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);

    for (QDialog* dialog : dialogs())
        dialog->hide();
    for (const PageButton& entry : BUTTONS) {
        auto* button = new QToolButton(this);
        button->setText(tr(entry.text));
        button->setGeometry(kButtonX, entry.y, kButtonWidth, kButtonHeight);
        // A longer translation widens the button to the right.
        CLeastWidth::apply(button, kButtonWidth);
        // The skin styles command buttons by this name.
        button->setObjectName(QStringLiteral("CommonToolButton"));
        connect(button, &QToolButton::clicked, this, entry.slot);
    }
    // Kept from the form; the container's own Cancel leaves the function.
    auto* cancel = new QToolButton(this);
    cancel->setObjectName(QStringLiteral("toolButtonCancel"));
    cancel->setText(tr("Cancel"));
    cancel->setGeometry(kButtonX, 458, kButtonWidth, kButtonHeight);
    cancel->hide();

    connect(this, &CUserManagerConfig::updateDeleteGroupResult, m_deleteGroup,
            &CUserManagerDeleteGroup::onUpdateDeleteGroupResult);
    connect(this, &CUserManagerConfig::updateAddUserResult, m_addUser,
            &CUserManagerAddUser::onUpdateAddUserResult);
    // This dialog serves both adding and changing a group, so it listens to two signals.
    connect(this, &CUserManagerConfig::updateAddGroupResult, m_addGroup,
            &CUserManagerAddGroup::onUpdateAddGroupResult);
    connect(this, &CUserManagerConfig::updateModifyGroupResult, m_addGroup,
            &CUserManagerAddGroup::onUpdateModifyGroupResult);
    connect(this, &CUserManagerConfig::updateModifyUserResult, m_modifyUser,
            &CUserManagerModifyUser::onUpdateModifyUserResult);
    connect(this, &CUserManagerConfig::updateModifyPasswordResult, m_modifyPassword,
            &CUserManagerModifyPassword::onUpdateModifyPasswordResult);
}

// A refresh still out keeps its buffer in the keeper until the library has answered.
CUserManagerConfig::~CUserManagerConfig()
{
    CConfigRequests::instance().release(m_refresh);
}

// Both the constructor and mayOpen go through this list; a dialog missing from it would not keep
// another from opening.
QList<QDialog*> CUserManagerConfig::dialogs() const
{
    return {m_addGroup, m_addUser, m_deleteGroup, m_modifyPassword, m_modifyUser};
}

// The argument is not used: refillTable reads record(), which must therefore hold the new set
// before this is called. The device and channel are kept for the dialogs opened later.
void CUserManagerConfig::load(const _USER_MANAGE_INFO&)
{
    m_device = BoundDevice.deviceId;
    m_channel = BoundDevice.channel;
    // On channel -1 the user named "default" is listed; on another channel, such as 0, it is left
    // out.
    m_hideDefault = m_channel != -1;
    m_loaded = true;
    refillTable();
}

void CUserManagerConfig::onSaveConfig() {}

void CUserManagerConfig::refillTable()
{
    // Removes the rows only; clearing the whole model would drop the column headings too.
    m_model->removeRows(0, m_model->rowCount());
    const _USER_MANAGE_INFO& set = record();
    for (int i = 0; i < AccountFields::userCount(set); ++i) {
        const QString name = AccountFields::text(set.users[i].name);
        if (m_hideDefault && name == QLatin1String("default"))
            continue;
        const QString group = AccountFields::text(set.users[i].groupName);
        // Numbered by rows, not by place in the set, so a user left out makes no gap. With admin,
        // default and guest, and default hidden, guest is entry 2 of the set but stands in row 1
        // with number 2.
        auto* number = new QStandardItem(QString::number(m_model->rowCount() + 1));
        // The tip shows the name as typed, whatever markup it looks like; the row keeps the
        // name itself for deleting.
        number->setToolTip(Qt::convertFromPlainText(name));
        number->setData(name, kUserNameRole);
        number->setStatusTip(group);
        auto* nameItem = new QStandardItem(name);
        auto* groupItem = new QStandardItem(group);
        for (QStandardItem* item : {number, nameItem, groupItem})
            item->setTextAlignment(Qt::AlignCenter);
        // The model takes ownership of the items.
        m_model->appendRow({number, nameItem, groupItem});
    }
}

// A result above 0 is a success and leads to a refresh; 0 or less goes straight to the dialog of
// that code, without reading the set again.
void CUserManagerConfig::onUpdateUserManagerResult(long, int, int code, int result)
{
    if (result > 0) {
        // Deleting a user has no dialog of its own, so its message is shown from here, for success
        // and failure alike.
        if (code == OVK_CFG_DELETE_USER)
            FancyMessageBox::showMessage(AccountMessages::resultText(code, result));
        // Set before the refresh is asked for, so the code is in place whenever the answer comes.
        m_succeeded = code;
        onRefrush();
        return;
    }
    switch (code) {
    case OVK_CFG_ADD_USER:
        emit updateAddUserResult(result);
        break;
    case OVK_CFG_ADD_GROUP:
        emit updateAddGroupResult(result);
        break;
    case OVK_CFG_MODIFY_USER:
        emit updateModifyUserResult(result);
        break;
    case OVK_CFG_MODIFY_GROUP:
        emit updateModifyGroupResult(result);
        break;
    case OVK_CFG_MODIFY_PASSWORD:
        emit updateModifyPasswordResult(result);
        break;
    case OVK_CFG_DELETE_USER:
        FancyMessageBox::showMessage(AccountMessages::resultText(code, result));
        break;
    case OVK_CFG_DELETE_GROUP:
        emit updateDeleteGroupResult(result);
        break;
    default:
        break;
    }
}

void CUserManagerConfig::onRefrush()
{
    // Before the first load there is no set to replace, so nothing is requested.
    if (!m_loaded)
        return;
    if (CConfigPageHost* host = CConfigPageHost::current())
        host->onGetDeviceConfig(OVK_CFG_USER_MANAGE_REFRESH, m_refresh,
                                int(sizeof(_USER_MANAGE_INFO)));
}

// Only the success the refresh followed reaches its dialog: a refresh of the button's tells no
// open dialog that its operation went through.
void CUserManagerConfig::onUpdateUserManagerInfo(long, int, int, char* data, int length)
{
    // The buffer's address tells the answer to this page's refresh from other data passed through
    // the same signal.
    if (data != m_refresh)
        return;
    // Until this copy the old set stays in use. It comes before the refill and the signals, so
    // whoever reads record() from there on finds the new accounts.
    std::memcpy(&record(), m_refresh, sizeof(_USER_MANAGE_INFO));
    refillTable();
    // Taken and cleared before a signal goes out, so a further answer finds nothing pending, even
    // if it arrives while a dialog is still handling this one.
    const int succeeded = m_succeeded;
    m_succeeded = 0;
    // The dialogs get the length of the answer as their result, not the value the operation
    // returned. A dialog closed in the meantime is told nothing.
    switch (succeeded) {
    case OVK_CFG_DELETE_GROUP:
        if (m_deleteGroup->isVisible())
            emit updateDeleteGroupResult(length);
        break;
    case OVK_CFG_ADD_USER:
        if (m_addUser->isVisible())
            emit updateAddUserResult(length);
        break;
    case OVK_CFG_ADD_GROUP:
        // Being visible is not enough here: the same dialog may be open for changing a group, so
        // its code must match as well.
        if (m_addGroup->isVisible() && m_addGroup->code() == OVK_CFG_ADD_GROUP)
            emit updateAddGroupResult(length);
        break;
    case OVK_CFG_MODIFY_GROUP:
        if (m_addGroup->isVisible() && m_addGroup->code() == OVK_CFG_MODIFY_GROUP)
            emit updateModifyGroupResult(length);
        break;
    case OVK_CFG_MODIFY_USER:
        if (m_modifyUser->isVisible())
            emit updateModifyUserResult(length);
        break;
    case OVK_CFG_MODIFY_PASSWORD:
        if (m_modifyPassword->isVisible())
            emit updateModifyPasswordResult(length);
        break;
    default:
        break;
    }
}

bool CUserManagerConfig::mayOpen() const
{
    if (!m_loaded || !isVisible())
        return false;
    // show() returns at once, so an open dialog is recognised by its visibility.
    for (QDialog* dialog : dialogs()) {
        if (dialog->isVisible())
            return false;
    }
    return true;
}

void CUserManagerConfig::onAddUser()
{
    // Tested before mayOpen, so at the limit the message appears even while another dialog is
    // open.
    if (record().userCount >= MORROW_MAX_USERS) {
        FancyMessageBox::showMessage(tr("The number of users isn't more than 60 !"));
        return;
    }
    if (!mayOpen())
        return;
    m_addUser->setWindowTitle(tr("Add User Dlg"));
    m_addUser->show();
    // The result needs no test: loading returns 0 only for a null record, and the address of
    // record() is never null.
    m_addUser->loadUserManageInfo(m_device, m_channel, OVK_CFG_ADD_USER, &record(), &m_rightNames);
}

void CUserManagerConfig::onAddGroup()
{
    // Same order as for users: the limit is reported first, then mayOpen decides.
    if (record().groupCount >= MORROW_MAX_GROUPS) {
        FancyMessageBox::showMessage(tr("The number of groups isn't more than 50 !"));
        return;
    }
    if (!mayOpen())
        return;
    // The code passed here puts the shared dialog into its adding mode. Loading comes before
    // show(), so the window appears with its fields already prepared.
    if (m_addGroup->loadUserManageInfo(m_device, m_channel, OVK_CFG_ADD_GROUP, &record(),
                                       &m_rightNames) > 0) {
        m_addGroup->setWindowTitle(tr("Add Group Dlg"));
        m_addGroup->show();
    }
}

void CUserManagerConfig::onModifyUser()
{
    if (!mayOpen())
        return;
    m_modifyUser->setWindowTitle(tr("Modify User Dlg"));
    // The dialog is shown only after a result above 0.
    if (m_modifyUser->loadUserManageInfo(m_device, m_channel, OVK_CFG_MODIFY_USER, &record(),
                                         &m_rightNames) > 0)
        m_modifyUser->show();
}

void CUserManagerConfig::onModifyGroup()
{
    if (!mayOpen())
        return;
    // The same dialog object as for adding, now in its changing mode, hence the new title at each
    // opening. No limit is tested, since the number of groups stays the same.
    if (m_addGroup->loadUserManageInfo(m_device, m_channel, OVK_CFG_MODIFY_GROUP, &record(),
                                       &m_rightNames) > 0) {
        m_addGroup->setWindowTitle(tr("Modify Group Dlg"));
        m_addGroup->show();
    }
}

void CUserManagerConfig::onModifyPassword()
{
    if (!mayOpen())
        return;
    // No right names are passed, as this request carries none. Testing for more than 0 also covers
    // the -1 this dialog returns without a record, where the group deletion returns 0.
    if (m_modifyPassword->loadUserManageInfo(m_device, m_channel, OVK_CFG_MODIFY_PASSWORD,
                                             &record()) > 0) {
        m_modifyPassword->setWindowTitle(tr("Modify Password Dlg"));
        m_modifyPassword->show();
    }
}

void CUserManagerConfig::onDeleteGroup()
{
    if (!mayOpen())
        return;
    // The dialog builds its own list from this set and shortens it as groups go, without changing
    // record().
    if (m_deleteGroup->loadUserManageInfo(m_device, m_channel, OVK_CFG_DELETE_GROUP, &record()) >
        0) {
        m_deleteGroup->setWindowTitle(tr("Delete Group Dlg"));
        m_deleteGroup->show();
    }
}

// A row whose name the page's set no longer holds sends nothing.
void CUserManagerConfig::onDeleteUser()
{
    if (!m_loaded)
        return;
    const QModelIndex selected = m_table->currentIndex();
    // The current index can stay valid while no row is selected, so both are tested.
    if (!selected.isValid() || !m_table->selectionModel()->hasSelection()) {
        FancyMessageBox::showMessage(tr("Please Select One User!"));
        return;
    }
    // Read from column 0 whichever cell was clicked, because only the number item carries the name
    // under this role.
    const QString name = m_model->item(selected.row(), 0)->data(kUserNameRole).toString();
    const _USER_MANAGE_INFO& set = record();
    int entry = -1;
    // Searched by name, since the row number differs from the place in the set once a user is
    // hidden. The loop ends at the first match.
    for (int i = 0; i < AccountFields::userCount(set) && entry < 0; ++i) {
        if (AccountFields::text(set.users[i].name) == name)
            entry = i;
    }
    if (entry < 0)
        return;
    const int answer =
        CMessageBox::question(nullptr, tr("Delete User"), tr("Are you sure to delete this User?"),
                              tr("Yes"), tr("No"), QString(), 0, 1);
    // 0 is the first button, Yes; with another answer nothing is sent.
    if (answer != 0)
        return;
    // The whole entry is sent, not just the name. It is copied into a member so that the buffer
    // outlives this slot and does not change when a refresh overwrites record().
    m_deleteRequest = set.users[entry];
    if (CConfigPageHost* host = CConfigPageHost::current())
        host->onSendOperation(OVK_CFG_DELETE_USER, reinterpret_cast<char*>(&m_deleteRequest),
                              int(sizeof m_deleteRequest));
}

// The title is a function, so it is translated when the tab asks for it and not when the
// registration is made.
ConfigToolTabRegistration userManagerToolTab()
{
    return {[] { return CUserManagerConfig::tr("User Manager"); }, &buildUserPage};
}
