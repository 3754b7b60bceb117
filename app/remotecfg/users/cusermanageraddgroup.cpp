/*
 * One dialog serves both adding and modifying a group, and the operation code given to
 * loadUserManageInfo decides which. Loading copies the account set, fills the group list and the
 * rights table, and shows the first group or a blank form. OK packs the fields into the request
 * for that mode and sends it while the dialog stays open. The device's answer comes later through
 * the two update slots, and a success closes the dialog.
 */
#include "cusermanageraddgroup.h"

#include "accountfields.h"
#include "cfieldnames.h"
#include "crightseditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QTableView>
#include <QToolButton>

CUserManagerAddGroup::CUserManagerAddGroup(QWidget* parent) : CAccountDialog(parent)
{
    setObjectName(QStringLiteral("CUserManagerAddGroup"));
    setWindowTitle(tr("CUserManagerAddGroup"));
    resize(726, 709);
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("widget"));
    form->setGeometry(70, 60, 461, 521);
    auto* outer = new QGridLayout(form);
    outer->setObjectName(QStringLiteral("gridLayout_2"));
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);
    auto* fields = new QGridLayout;
    fields->setObjectName(QStringLiteral("gridLayout"));
    fields->setSpacing(6);
    m_groupNameLabel = new QLabel(tr("GroupName"), form);
    m_groupNameLabel->setObjectName(QStringLiteral("labelGroupName"));
    m_groupName = new QComboBox(form);
    m_groupName->setObjectName(QStringLiteral("comboBoxGroupName"));
    auto* groupLabel = new QLabel(tr("Group"), form);
    groupLabel->setObjectName(QStringLiteral("labelGroup"));
    m_group = new QLineEdit(form);
    m_group->setObjectName(QStringLiteral("lineEditGroup"));
    auto* describeLabel = new QLabel(tr("Memo"), form);
    describeLabel->setObjectName(QStringLiteral("labelDescribe"));
    m_describe = new QLineEdit(form);
    m_describe->setObjectName(QStringLiteral("lineEditDescribe"));
    auto* selectAll = new QCheckBox(tr("SelectAll"), form);
    selectAll->setObjectName(QStringLiteral("checkBoxSelectAll"));
    fields->addWidget(m_groupNameLabel, 0, 0);
    fields->addWidget(m_groupName, 0, 1);
    fields->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding), 0, 2, 1, 2);
    fields->addWidget(groupLabel, 1, 0);
    fields->addWidget(m_group, 1, 1, 1, 2);
    fields->addWidget(describeLabel, 2, 0);
    fields->addWidget(m_describe, 2, 1, 1, 3);
    fields->addWidget(selectAll, 3, 0);
    outer->addLayout(fields, 0, 0);
    outer->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding), 0, 1);
    m_rightsView = new QTableView(form);
    m_rightsView->setObjectName(QStringLiteral("tableViewRight"));
    outer->addWidget(m_rightsView, 1, 0, 1, 2);
    // The editor belongs to the view it fills, so it is not deleted here.
    m_rights = new CRightsEditor(m_rightsView, selectAll, {tr("No."), tr("Authority")});
    AccountFields::limitToField(m_group, groupLabel->text());
    AccountFields::limitToField(m_describe, describeLabel->text());

    QToolButton* ok = commandButton(this, tr("OK"), QRect(180, 610, 91, 31));
    QToolButton* cancel = commandButton(this, tr("Cancel"), QRect(330, 610, 91, 31));
    CFieldNames::byLabels(this);
    // Has to follow the resize above, since centring uses the dialog's current size.
    placeAtScreenCentre();
    connect(ok, &QToolButton::clicked, this, &CUserManagerAddGroup::onbtnOK);
    connect(cancel, &QToolButton::clicked, this, &CUserManagerAddGroup::onbtnCancel);
    connect(m_groupName, &QComboBox::currentIndexChanged, this,
            &CUserManagerAddGroup::onGroupNameChanged);
}

// Reads the code kept by takeAccountSet, so the answer is right for an opening only after that
// call.
bool CUserManagerAddGroup::modifying() const
{
    return code() == OVK_CFG_MODIFY_GROUP;
}

// Returns 0 and leaves the dialog as it was when there is no account set; otherwise returns 1.
int CUserManagerAddGroup::loadUserManageInfo(long device, int channel, int code,
                                             const _USER_MANAGE_INFO* info,
                                             const RightNameTable* table)
{
    if (!info)
        return 0;
    // Comes first because modifying() and accounts() below read what it stores.
    takeAccountSet(device, channel, code, *info);
    // The dialog is reused between openings, so both requests are reset and no field of an earlier
    // one can be sent again.
    m_addRequest = {};
    m_modifyRequest = {};
    // A missing table becomes an empty one, so setRows gets a table in either case.
    m_names = table ? *table : RightNameTable{};
    m_groupName->clear();
    const bool modify = modifying();
    m_groupNameLabel->setVisible(modify);
    m_groupName->setVisible(modify);
    if (modify) {
        const _USER_MANAGE_INFO& set = accounts();
        for (int i = 0; i < AccountFields::groupCount(set); ++i) {
            // The name is stored as item data too, and onbtnOK reads it from there as the group's
            // present name. Items are added in record order, so a combo index is also an index
            // into the set's groups.
            const QString name = AccountFields::text(set.groups[i].name);
            m_groupName->addItem(name, name);
        }
        m_groupName->setCurrentIndex(0);
    }
    // Filling the combo can already have run showGroupInfo through its index signal, against the
    // previous rows. The new rows start unchecked, so the group is shown once more after them; in
    // the other order its checks would be lost.
    m_rights->setRows(rightNames(accounts().rightCount, accounts().rightNames), &m_names);
    showGroupInfo(0);
    return 1;
}

// An index that names no group (the combo being refilled, a device without groups) shows an
// empty entry.
void CUserManagerAddGroup::showGroupInfo(int index)
{
    if (!modifying()) {
        m_group->clear();
        m_describe->clear();
        // A new group starts with every right checked, and the operator clears those it should not
        // have.
        m_rights->checkRows([](const QByteArray&) { return true; });
        return;
    }
    const _USER_MANAGE_INFO& set = accounts();
    // Clearing the combo reports index -1, which ends here.
    if (index < 0 || index >= AccountFields::groupCount(set)) {
        m_group->clear();
        m_describe->clear();
        m_rights->checkRows([](const QByteArray&) { return false; });
        return;
    }
    const _USER_GROUP_INFO& group = set.groups[index];
    m_group->setText(AccountFields::text(group.name));
    m_describe->setText(AccountFields::text(group.memo));
    // Rights are matched by their raw bytes, not by the translated text, so the display language
    // has no effect on which rows are checked.
    const QList<QByteArray> held = rightNames(group.rightCount, group.rights);
    m_rights->checkRows([&](const QByteArray& name) { return held.contains(name); });
}

int CUserManagerAddGroup::rightKeyIndex(const QString& name) const
{
    return m_names.indexOf(name);
}

void CUserManagerAddGroup::onbtnOK()
{
    if (modifying()) {
        // The request carries two names: groupName tells the device which group to change and
        // group.name is what it shall be called. Picking "A" and typing "B" sends "A" in the first
        // and "B" in the second; without a rename both are the same.
        AccountFields::setText(m_modifyRequest.groupName, m_groupName->currentData().toString());
        AccountFields::setText(m_modifyRequest.group.memo, m_describe->text());
        AccountFields::setText(m_modifyRequest.group.name, m_group->text());
        m_rights->readBack(m_modifyRequest.group.rightCount, m_modifyRequest.group.rights);
        // The record is sent as raw bytes of the full structure. It is a member, so it still
        // exists after this method returns.
        sendOperation(reinterpret_cast<char*>(&m_modifyRequest), int(sizeof m_modifyRequest));
        return;
    }
    AccountFields::setText(m_addRequest.memo, m_describe->text());
    AccountFields::setText(m_addRequest.name, m_group->text());
    // Sets the count along with the list, so the two agree whatever the request held before.
    m_rights->readBack(m_addRequest.rightCount, m_addRequest.rights);
    sendOperation(reinterpret_cast<char*>(&m_addRequest), int(sizeof m_addRequest));
}

void CUserManagerAddGroup::onbtnCancel()
{
    // Closing a visible dialog ends in done, which drops the account copy; nothing is sent.
    close();
}

void CUserManagerAddGroup::onGroupNameChanged(int index)
{
    showGroupInfo(index);
}

void CUserManagerAddGroup::onUpdateAddGroupResult(int result)
{
    // The operation is named by the slot and not taken from code(), so the message fits the answer
    // that arrived.
    answer(OVK_CFG_ADD_GROUP, result);
}

void CUserManagerAddGroup::onUpdateModifyGroupResult(int result)
{
    answer(OVK_CFG_MODIFY_GROUP, result);
}

void CUserManagerAddGroup::answer(int operation, int result)
{
    // After a refusal the dialog stays open with the entries as typed, so they can be corrected
    // and sent again.
    if (showResult(operation, result))
        accept();
}
