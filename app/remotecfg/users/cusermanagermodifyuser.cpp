/*
 * Builds a form around one account set and sends back a single changed user record. Loading must
 * come first: it stores the set, fills the user list and shows the first user, and the other
 * methods read the set through accounts(). Picking a user refills the edits, the group list and
 * the rights rows; picking a group refills only the rows. OK gathers the widgets into m_request
 * and sends it, and the dialog closes when the device's answer is reported as a success.
 */
#include "cusermanagermodifyuser.h"

#include "accountfields.h"
#include "cfieldnames.h"
#include "crecordbindings.h"
#include "crightseditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QTableView>
#include <QToolButton>
#include <cstring>

namespace {

QLabel* userLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

CUserManagerModifyUser::CUserManagerModifyUser(QWidget* parent) : CAccountDialog(parent)
{
    setObjectName(QStringLiteral("CUserManagerModifyUser"));
    setWindowTitle(tr("CUserManagerModifyUser"));
    resize(590, 677);
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("layoutWidget"));
    form->setGeometry(60, 60, 431, 491);
    auto* outer = new QGridLayout(form);
    outer->setObjectName(QStringLiteral("gridLayout_2"));
    outer->setContentsMargins(0, 0, 0, 0);
    auto* fields = new QGridLayout;
    fields->setObjectName(QStringLiteral("gridLayout"));
    fields->setSpacing(6);
    m_userName = new QComboBox(form);
    m_userName->setObjectName(QStringLiteral("comboBoxUserName"));
    m_user = new QLineEdit(form);
    m_user->setObjectName(QStringLiteral("lineEditUser"));
    m_sharable = new QCheckBox(tr("Sharable"), form);
    m_sharable->setObjectName(QStringLiteral("checkBoxSharable"));
    m_describe = new QLineEdit(form);
    m_describe->setObjectName(QStringLiteral("lineEditDescribe"));
    m_group = new QComboBox(form);
    m_group->setObjectName(QStringLiteral("comboBoxGroup"));
    auto* selectAll = new QCheckBox(tr("SelectAll"), form);
    selectAll->setObjectName(QStringLiteral("checkBoxSelectAll"));
    fields->addWidget(userLabel(tr("UserName"), "labelUserName", form), 0, 0);
    fields->addWidget(m_userName, 0, 1, 1, 2);
    fields->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding), 0, 3, 1, 2);
    fields->addWidget(userLabel(tr("User"), "labelUser", form), 1, 0);
    fields->addWidget(m_user, 1, 1, 1, 3);
    fields->addWidget(m_sharable, 1, 4);
    fields->addWidget(userLabel(tr("Memo"), "labelDescribe", form), 2, 0);
    fields->addWidget(m_describe, 2, 1, 1, 4);
    AccountFields::limitToField(m_user, tr("User"));
    AccountFields::limitToField(m_describe, tr("Memo"));
    fields->addWidget(userLabel(tr("Group"), "labelGroup", form), 3, 0);
    fields->addWidget(m_group, 3, 1, 2, 2);
    fields->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding), 3, 3, 2, 2);
    // Row 5, because the group box spans rows 3 and 4.
    fields->addWidget(selectAll, 5, 0);
    outer->addLayout(fields, 0, 0);
    auto* rightsView = new QTableView(form);
    rightsView->setObjectName(QStringLiteral("tableViewRight"));
    outer->addWidget(rightsView, 1, 0);
    m_rights = new CRightsEditor(rightsView, selectAll, {tr("No."), tr("Authority")});

    QToolButton* modify = commandButton(this, tr("Modify"), QRect(190, 580, 81, 31));
    QToolButton* cancel = commandButton(this, tr("Cancel"), QRect(290, 580, 81, 31));
    m_sharable->setChecked(true);
    CFieldNames::byLabels(this);
    placeAtScreenCentre();
    connect(modify, &QToolButton::clicked, this, &CUserManagerModifyUser::onbtnOK);
    connect(cancel, &QToolButton::clicked, this, &CUserManagerModifyUser::onbtnCancel);
    connect(m_userName, &QComboBox::currentIndexChanged, this,
            &CUserManagerModifyUser::onUserNameChanged);
    connect(m_group, &QComboBox::currentIndexChanged, this,
            &CUserManagerModifyUser::onGroupNameChanged);
}

// The set is stored before the lists are filled, since everything below reads it back through
// accounts(). The request is zeroed so that no value of an earlier opening stays in it.
int CUserManagerModifyUser::loadUserManageInfo(long device, int channel, int code,
                                               const _USER_MANAGE_INFO* info,
                                               const RightNameTable* table)
{
    if (!info)
        return 0;
    takeAccountSet(device, channel, code, *info);
    m_request = {};
    // Channel -1 lists every user; another channel leaves the user "default" out of the list.
    m_forChannel = channel != -1;
    m_sharable->setChecked(true);
    // A copy, so the caller's table need not outlive the call. Without one, the empty table makes
    // text() return each right name unchanged.
    m_names = table ? *table : RightNameTable{};
    {
        // The list is complete before a user is shown.
        const QSignalBlocker quiet(m_userName);
        m_userName->clear();
        const _USER_MANAGE_INFO& set = accounts();
        for (int i = 0; i < AccountFields::userCount(set); ++i) {
            const QString name = AccountFields::text(set.users[i].name);
            if (m_forChannel && name == QLatin1String("default"))
                continue;
            // The item carries the user's index in the record, because a skipped "default" shifts
            // the rows: with admin, default and guest on a channel, row 1 is guest and holds 2.
            m_userName->addItem(name, i);
        }
        m_userName->setCurrentIndex(0);
    }
    // The blocker kept the box silent while it was filled, so the first user has to be shown by
    // hand.
    onUserNameChanged(0);
    return 1;
}

// Reads the record index kept in the item's data, not the row number. An empty list has no data,
// so the conversion fails and 0 comes back; callers use the result as an index without checking
// it.
int CUserManagerModifyUser::chosenUser() const
{
    bool known = false;
    const int entry = m_userName->currentData().toInt(&known);
    return known && entry >= 0 && entry < AccountFields::userCount(accounts()) ? entry : 0;
}

// The argument is ignored, as a row number need not match the record's index. The group box is not
// blocked here: clearing and refilling it can run onGroupNameChanged, which lists the rights under
// their device names. The closing showRights call must therefore stay last, to put the translated
// rows in place.
void CUserManagerModifyUser::onUserNameChanged(int)
{
    const _USER_MANAGE_INFO& set = accounts();
    const int u = chosenUser();
    const _USER_INFO& user = set.users[u];
    m_user->setText(AccountFields::text(user.name));
    m_describe->setText(AccountFields::text(user.memo));
    const QByteArray groupName = AccountFields::bytes(user.groupName);
    int group = -1;
    m_group->clear();
    for (int g = 0; g < AccountFields::groupCount(set); ++g) {
        const QString name = AccountFields::text(set.groups[g].name);
        // Every group is added in record order, so a row of this box is also the group's index,
        // which onGroupNameChanged relies on.
        m_group->addItem(name, name);
        if (AccountFields::bytes(set.groups[g].name) == groupName) {
            m_group->setCurrentIndex(g);
            group = g;
        }
    }
    // A group the device does not list shows as none: the user keeps it until the operator
    // picks one.
    CRecordBindings::showIndex(m_group, group);
    showRights(group, u, true);
}

// The operator's change of group lists the rights as the device names them.
void CUserManagerModifyUser::onGroupNameChanged(int index)
{
    showRights(index, chosenUser(), false);
}

// Without a group, the rows are the user's own rights.
void CUserManagerModifyUser::showRights(int group, int user, bool named)
{
    const _USER_MANAGE_INFO& set = accounts();
    const QList<QByteArray> held = rightNames(set.users[user].rightCount, set.users[user].rights);
    const bool known = group >= 0 && group < AccountFields::groupCount(set);
    const QList<QByteArray> rows =
        known ? rightNames(set.groups[group].rightCount, set.groups[group].rights) : held;
    // Rows come from the group and checks from the user: for a group with Account and Backup and a
    // user holding Backup and Record, the rows are Account and Backup, with only Backup checked.
    m_rights->setRows(rows, named ? &m_names : nullptr);
    m_rights->checkRows([&](const QByteArray& name) { return held.contains(name); });
}

void CUserManagerModifyUser::onbtnOK()
{
    _USER_INFO& values = m_request.user;
    AccountFields::setText(values.name, m_user->text());
    AccountFields::setText(values.memo, m_describe->text());
    // The name as listed says which user to change, while values.name holds the edited one:
    // renaming guest to visitor sends guest here and visitor there.
    AccountFields::setText(m_request.userName, m_userName->currentText());
    const _USER_INFO& shown = accounts().users[chosenUser()];
    if (CRecordBindings::pickedIndex(m_group))
        AccountFields::setText(values.groupName, m_group->currentData().toString());
    else
        std::memcpy(values.groupName, shown.groupName, sizeof values.groupName);
    // The form does not show this field, so it goes back as it was received.
    values.reserved = shown.reserved;
    values.sharable = m_sharable->isChecked() ? 1 : 0;
    m_rights->readBack(values.rightCount, values.rights);
    // The request is a member, so the buffer outlives this method.
    sendOperation(reinterpret_cast<char*>(&m_request), int(sizeof m_request));
}

void CUserManagerModifyUser::onbtnCancel()
{
    close();
}

// On a failure the dialog stays open with the operator's entries, ready for another try.
void CUserManagerModifyUser::onUpdateModifyUserResult(int result)
{
    if (showResult(OVK_CFG_MODIFY_USER, result))
        accept();
}
