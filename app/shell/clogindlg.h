// The first window of a run: the operator's user name, password and account type, logged in
// through the gateway; a successful typed login is remembered in the global settings.
#pragma once

#include "cfancydialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

class CLoginDlg : public CFancyDialog
{
    Q_OBJECT

public:
    explicit CLoginDlg(QWidget* parent = nullptr);
    // The same with the account types of this capability mask instead of the library's.
    CLoginDlg(QWidget* parent, int platformCap);

    // The frame window that holds the form.
    CWindow* frameWindow() const { return frame(); }

public slots:
    // Logs in with the fields' values; true once the library accepted the user.
    bool onAccept();
    void onCancel();
    void onAccountTypeChanged(int index);

private:
    void buildForm();
    void addLogo();
    void restoreLogin();
    void fillAccountTypes(int platformCap);
    void rememberLogin(const QString& user, const QString& password, int type);

    QLabel* m_accountTypeLabel = nullptr;
    QComboBox* m_accountType = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QCheckBox* m_savePassword = nullptr;
    QLabel* m_noAccount = nullptr;
    QLabel* m_register = nullptr;
    QToolButton* m_accept = nullptr;
    QToolButton* m_cancel = nullptr;
    QLabel* m_licence = nullptr;
};
