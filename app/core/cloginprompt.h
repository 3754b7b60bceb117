// A plain login prompt for a local user, used at start until the shell's login dialog exists:
// accepted once the library logged the user in.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

class CLoginPrompt : public QDialog
{
    Q_OBJECT

public:
    explicit CLoginPrompt(QWidget* parent = nullptr);

private:
    void onLogin();

    QLineEdit* m_user;
    QLineEdit* m_password;
    QLabel* m_error;
};
