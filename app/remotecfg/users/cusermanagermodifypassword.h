// Changes one device user's password (code 55) with the old one.
#pragma once

#include "caccountdialog.h"

class QComboBox;
class QLineEdit;

class CUserManagerModifyPassword : public CAccountDialog
{
    Q_OBJECT

public:
    explicit CUserManagerModifyPassword(QWidget* parent = nullptr);

    // Prepares an opening; -1, changing nothing, without a record.
    int loadUserManageInfo(long device, int channel, int code, const _USER_MANAGE_INFO* info);

public slots:
    void onbtnOK();
    void onbtnCancel();
    void onUpdateModifyPasswordResult(int result);

private:
    _CONF_MODIFY_PSW m_request{};
    bool m_hideDefault = false;
    QComboBox* m_userName;
    QLineEdit* m_oldPassword;
    QLineEdit* m_newPassword;
    QLineEdit* m_confirmPassword;
};
