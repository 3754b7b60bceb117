/*
 * Gathers one new account from the form and sends it to the device as a single _USER_INFO.
 * loadUserManageInfo must run first: it takes the account set that the group box and the rights
 * table are filled from. Choosing a group then rebuilds the rights rows, and OK copies the widgets
 * into m_request. OK does not close the dialog itself; that waits for a result that showResult
 * accepts.
 */
#include "cusermanageradduser.h"

#include "accountfields.h"
#include "cfieldnames.h"
#include "crightseditor.h"
#include "fancymessagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QTableView>
#include <QToolButton>

namespace {

QLabel* fieldLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QLineEdit* fieldEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

} // namespace

CUserManagerAddUser::CUserManagerAddUser(QWidget* parent) : CAccountDialog(parent)
{
    setObjectName(QStringLiteral("CUserManagerAddUser"));
    setWindowTitle(tr("CUserManagerAddUser"));
    resize(660, 681);
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("layoutWidget"));
    form->setGeometry(40, 50, 461, 521);
    auto* outer = new QGridLayout(form);
    outer->setObjectName(QStringLiteral("gridLayout_2"));
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);
    auto* fields = new QGridLayout;
    fields->setObjectName(QStringLiteral("gridLayout"));
    fields->setSpacing(6);
    m_userName = fieldEdit("lineEditUserName", form);
    m_sharable = new QCheckBox(tr("Sharable"), form);
    m_sharable->setObjectName(QStringLiteral("checkBoxSharable"));
    m_password = fieldEdit("lineEditUserPassword", form);
    m_password->setEchoMode(QLineEdit::Password);
    m_confirm = fieldEdit("lineEditConfirmPassword", form);
    m_confirm->setEchoMode(QLineEdit::Password);
    m_describe = fieldEdit("lineEditDescribe", form);
    m_group = new QComboBox(form);
    m_group->setObjectName(QStringLiteral("comboBoxGroup"));
    auto* selectAll = new QCheckBox(tr("SelectAll"), form);
    selectAll->setObjectName(QStringLiteral("checkBoxSelectAll"));
    fields->addWidget(fieldLabel(tr("UserName"), "labelUserName", form), 0, 0);
    fields->addWidget(m_userName, 0, 1);
    fields->addWidget(m_sharable, 0, 2);
    fields->addWidget(fieldLabel(tr("UserPassword"), "labelUserPassword", form), 1, 0);
    fields->addWidget(m_password, 1, 1);
    fields->addWidget(fieldLabel(tr("ConfirmPassword"), "labelConfirmPassword", form), 1, 2);
    fields->addWidget(m_confirm, 1, 3);
    fields->addWidget(fieldLabel(tr("Memo"), "labelDescribe", form), 2, 0);
    fields->addWidget(m_describe, 2, 1, 1, 3);
    fields->addWidget(fieldLabel(tr("Group"), "labelGroup", form), 3, 0);
    fields->addWidget(m_group, 3, 1);
    fields->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding), 3, 2, 1, 2);
    fields->addWidget(selectAll, 4, 0);
    outer->addLayout(fields, 0, 0);
    outer->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding), 0, 1);
    auto* rightsView = new QTableView(form);
    rightsView->setObjectName(QStringLiteral("tableViewRight"));
    outer->addWidget(rightsView, 1, 0, 1, 2);
    // The view and the Select All box stay local: after this line the class reaches the rights
    // only through the editor.
    m_rights = new CRightsEditor(rightsView, selectAll, {tr("No."), tr("Authority")});
    AccountFields::limitToField(m_userName, tr("UserName"));
    AccountFields::limitToField(m_password, tr("UserPassword"));
    AccountFields::limitToField(m_confirm, tr("ConfirmPassword"));
    AccountFields::limitToField(m_describe, tr("Memo"));

    QToolButton* ok = commandButton(this, tr("OK"), QRect(170, 590, 101, 31));
    QToolButton* cancel = commandButton(this, tr("Cancel"), QRect(290, 590, 101, 31));
    // Gets nothing but the dialog to search, so it runs once the labels and fields are in place.
    CFieldNames::byLabels(this);
    placeAtScreenCentre();
    m_sharable->setChecked(true);
    connect(ok, &QToolButton::clicked, this, &CUserManagerAddUser::onbtnOK);
    connect(cancel, &QToolButton::clicked, this, &CUserManagerAddUser::onbtnCancel);
    // From here on, filling or clearing the box also rebuilds the rights rows, so m_rights has to
    // exist before this connection.
    connect(m_group, &QComboBox::currentIndexChanged, this,
            &CUserManagerAddUser::onGroupNameChanged);
}

int CUserManagerAddUser::loadUserManageInfo(long device, int channel, int code,
                                            const _USER_MANAGE_INFO* info,
                                            const RightNameTable* table)
{
    if (!info)
        return 0;
    // Nothing of an earlier user, such as its password or rights, may remain in the request.
    m_request = {};
    takeAccountSet(device, channel, code, *info);
    m_sharable->setChecked(true);
    // Kept as a copy, because the rights rows are given the address of m_names. Without a table
    // the names are empty, not those of the last opening.
    m_names = table ? *table : RightNameTable{};
    // Comes last: it lists the groups of accounts() and passes m_names on, so both must already
    // belong to this opening.
    resetForm();
    return 1;
}

void CUserManagerAddUser::resetForm()
{
    for (QLineEdit* edit : {m_userName, m_password, m_confirm, m_describe})
        edit->clear();
    // Filling the box chooses its first group, which lists that group's rights.
    m_group->clear();
    const _USER_MANAGE_INFO& set = accounts();
    for (int i = 0; i < AccountFields::groupCount(set); ++i) {
        const QString name = AccountFields::text(set.groups[i].name);
        // The name is stored as item data as well, and that is what onbtnOK sends.
        m_group->addItem(name, name);
    }
    m_group->setCurrentIndex(0);
    // Called directly because setCurrentIndex(0) signals nothing when 0 is already current, as it
    // is once the first item went in. With no groups the index is -1 and the call empties the
    // rows.
    onGroupNameChanged(m_group->currentIndex());
}

int CUserManagerAddUser::rightKeyIndex(const QString& name) const
{
    return m_names.indexOf(name);
}

// A device without groups, or the box while it is refilled: no rows.
void CUserManagerAddUser::onGroupNameChanged(int index)
{
    const _USER_MANAGE_INFO& set = accounts();
    if (index < 0 || index >= AccountFields::groupCount(set)) {
        m_rights->setRows({}, &m_names);
        return;
    }
    const _USER_GROUP_INFO& group = set.groups[index];
    // The rows are the group's rights; the ticks then go to those the device's own list also
    // holds. If the group has A and B and the device lists B and C, the rows are A and B and the
    // test holds for B alone.
    m_rights->setRows(rightNames(group.rightCount, group.rights), &m_names);
    const QList<QByteArray> offered = rightNames(set.rightCount, set.rightNames);
    // The test refers to a local list, so it may not be kept beyond this call.
    m_rights->checkRows([&](const QByteArray& name) { return offered.contains(name); });
}

void CUserManagerAddUser::onbtnOK()
{
    // Compared before m_request is touched, so a mismatch neither changes the request nor sends
    // it.
    if (m_password->text() != m_confirm->text()) {
        FancyMessageBox::showMessage(tr("The Password is not the same with the Confirm Password !"),
                                     m_confirm);
        return;
    }
    AccountFields::setText(m_request.memo, m_describe->text());
    AccountFields::setText(m_request.name, m_userName->text());
    AccountFields::setText(m_request.password, m_password->text());
    // With no group chosen the data is an invalid variant, which gives an empty group name.
    AccountFields::setText(m_request.groupName, m_group->currentData().toString());
    m_request.sharable = m_sharable->isChecked() ? 1 : 0;
    m_rights->readBack(m_request.rightCount, m_request.rights);
    // The request is a member, so the buffer outlives this slot.
    sendOperation(reinterpret_cast<char*>(&m_request), int(sizeof m_request));
}

void CUserManagerAddUser::onbtnCancel()
{
    close();
}

void CUserManagerAddUser::onUpdateAddUserResult(int result)
{
    // After a refused result accept() is not called, so the user can correct the entries and press
    // OK again.
    if (showResult(OVK_CFG_ADD_USER, result))
        accept();
}
