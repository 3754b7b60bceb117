// The first window of a run: the operator's user name, password and account type, logged in
// through the gateway; a successful typed login is remembered in the global settings.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

class CLoginDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CLoginDlg(QWidget* parent = nullptr);
    // The same with the account types of this capability mask instead of the library's.
    CLoginDlg(QWidget* parent, int platformCap);

    // The window that holds the form.
    QFrame* frameWindow() const { return m_frame; }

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

    QFrame* m_frame;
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
