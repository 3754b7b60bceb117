/*
 * Asks for a user name and password and passes them to the gateway's login. The dialog closes as
 * accepted only when the library answers with a positive value; on any other answer it stays open
 * and shows the error text above the buttons, so the user can try again.
 */
#include "cloginprompt.h"

#include "cappsettings.h"
#include "cgloballogic.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CLoginPrompt::CLoginPrompt(QWidget* parent)
    : QDialog(parent), m_user(new QLineEdit(CAppSettings::loginInfo().username, this)),
      m_password(new QLineEdit(this)), m_error(new QLabel(this))
{
    setWindowTitle(tr("Login"));
    m_password->setEchoMode(QLineEdit::Password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Login"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CLoginPrompt::onLogin);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(tr("User Name"), m_user);
    form->addRow(tr("Password"), m_password);
    form->addRow(m_error);
    form->addRow(buttons);
    // The user name is already filled in from the settings, so typing can start at the password.
    m_password->setFocus();
}

void CLoginPrompt::onLogin()
{
    const int result =
        CGlobalLogic::instance()->userLogin(m_user->text(), m_password->text(), 0, "");
    if (result > 0) {
        accept();
        return;
    }
    m_error->setText(CGlobalLogic::errorText(result));
}
