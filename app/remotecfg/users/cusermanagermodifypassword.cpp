/*
 * Changes the password of one listed user. loadUserManageInfo fills the user box from the account
 * set and empties the password fields; OK compares the new password with its confirmation and
 * sends user name, old and new password in one request. The old password is not checked here but
 * goes along with the request. The dialog closes itself only on a result that showResult accepts.
 */
#include "cusermanagermodifypassword.h"

#include "accountfields.h"
#include "cfieldnames.h"
#include "fancymessagebox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QToolButton>

namespace {

// The typed characters are masked; the three password fields are all made here so that none is
// shown in plain text.
QLineEdit* passwordEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QLabel* passwordLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

CUserManagerModifyPassword::CUserManagerModifyPassword(QWidget* parent) : CAccountDialog(parent)
{
    setObjectName(QStringLiteral("CUserManagerModifyPassword"));
    setWindowTitle(tr("CUserManagerModifyPassword"));
    resize(585, 406);
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("layoutWidget"));
    form->setGeometry(120, 30, 321, 211);
    auto* grid = new QGridLayout(form);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(0, 0, 0, 0);
    m_userName = new QComboBox(form);
    m_userName->setObjectName(QStringLiteral("comboBoxUserName"));
    m_oldPassword = passwordEdit("lineEditOldPassword", form);
    m_newPassword = passwordEdit("lineEditNewPassword", form);
    m_confirmPassword = passwordEdit("lineEditConfirmPassword", form);
    grid->addWidget(passwordLabel(tr("UserName"), "labelUserName", form), 0, 0);
    grid->addWidget(m_userName, 0, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding), 0, 2);
    grid->addWidget(passwordLabel(tr("Old Password"), "labelOldPassword", form), 1, 0);
    grid->addWidget(m_oldPassword, 1, 1, 1, 2);
    grid->addWidget(passwordLabel(tr("New Password"), "labelNewPassword", form), 2, 0);
    grid->addWidget(m_newPassword, 2, 1, 1, 2);
    grid->addWidget(passwordLabel(tr("Confirm Password"), "labelConfirmPassword", form), 3, 0);
    grid->addWidget(m_confirmPassword, 3, 1, 1, 2);
    AccountFields::limitToField(m_oldPassword, tr("Old Password"));
    AccountFields::limitToField(m_newPassword, tr("New Password"));
    AccountFields::limitToField(m_confirmPassword, tr("Confirm Password"));

    QToolButton* ok = commandButton(this, tr("OK"), QRect(150, 280, 91, 31));
    QToolButton* cancel = commandButton(this, tr("Cancel"), QRect(290, 280, 91, 31));
    // Searches the dialog it is given, so the labels and fields must have been created by now.
    CFieldNames::byLabels(this);
    placeAtScreenCentre();
    connect(ok, &QToolButton::clicked, this, &CUserManagerModifyPassword::onbtnOK);
    connect(cancel, &QToolButton::clicked, this, &CUserManagerModifyPassword::onbtnCancel);
}

int CUserManagerModifyPassword::loadUserManageInfo(long device, int channel, int code,
                                                   const _USER_MANAGE_INFO* info)
{
    // Leaves request, fields and user list as they were. The page shows the dialog only for a
    // result above 0, so -1 keeps it closed.
    if (!info)
        return -1;
    // Drops the user name and passwords of an earlier request before the new set is taken.
    m_request = {};
    takeAccountSet(device, channel, code, *info);
    // The same rule as in the page's table, so the box offers the users listed there: "default"
    // appears only on channel -1.
    m_hideDefault = channel != -1;
    // The dialog object is reused, and passwords typed in an earlier opening must not reappear.
    for (QLineEdit* edit : {m_oldPassword, m_newPassword, m_confirmPassword})
        edit->clear();
    m_userName->clear();
    const _USER_MANAGE_INFO& set = accounts();
    for (int i = 0; i < AccountFields::userCount(set); ++i) {
        const QString name = AccountFields::text(set.users[i].name);
        if (m_hideDefault && name == QLatin1String("default"))
            continue;
        // With "default" left out, a place in the box is not a place in the set, so the item
        // carries the name itself for onbtnOK.
        m_userName->addItem(name, name);
    }
    return 1;
}

void CUserManagerModifyPassword::onbtnOK()
{
    // Only the two entries of the new password are compared; on a mismatch m_request stays
    // untouched and nothing is sent.
    if (m_confirmPassword->text() != m_newPassword->text()) {
        FancyMessageBox::showMessage(
            tr("The New Password is not the same with the Confirm Password !"), m_confirmPassword);
        return;
    }
    // With no user in the box the data is invalid and an empty name is written.
    AccountFields::setText(m_request.userName, m_userName->currentData().toString());
    // In the request, password is the old one and newPassword its replacement; swapping them would
    // still compile.
    AccountFields::setText(m_request.password, m_oldPassword->text());
    AccountFields::setText(m_request.newPassword, m_newPassword->text());
    // Sent from a member, so the buffer remains after the slot has returned.
    sendOperation(reinterpret_cast<char*>(&m_request), int(sizeof m_request));
}

void CUserManagerModifyPassword::onbtnCancel()
{
    close();
}

void CUserManagerModifyPassword::onUpdateModifyPasswordResult(int result)
{
    // A refused result does not close the dialog, so another old password can be tried.
    if (showResult(OVK_CFG_MODIFY_PASSWORD, result))
        accept();
}
