// Changes one of the device's users (code 53): name, memo, group, "Sharable" and the rights it
// holds out of its group's. Passwords change only through their own dialog.
#pragma once

#include "caccountdialog.h"
#include "rightnametable.h"

class CRightsEditor;
class QCheckBox;
class QComboBox;
class QLineEdit;

class CUserManagerModifyUser : public CAccountDialog
{
    Q_OBJECT

public:
    explicit CUserManagerModifyUser(QWidget* parent = nullptr);

    // Prepares an opening; 0, changing nothing, without a record.
    int loadUserManageInfo(long device, int channel, int code, const _USER_MANAGE_INFO* info,
                           const RightNameTable* table);

public slots:
    void onUserNameChanged(int index);
    void onGroupNameChanged(int index);
    void onbtnOK();
    void onbtnCancel();
    void onUpdateModifyUserResult(int result);

private:
    // The entry of the user chosen in the list; 0 while none is.
    int chosenUser() const;
    // Lists the group's rights (the user's own for no group), through the right-name table or
    // as the device names them, and checks those the user holds.
    void showRights(int group, int user, bool named);

    _CONF_MODIFYUSER m_request{};
    RightNameTable m_names;
    bool m_forChannel = false;
    QComboBox* m_userName;
    QLineEdit* m_user;
    QCheckBox* m_sharable;
    QLineEdit* m_describe;
    QComboBox* m_group;
    CRightsEditor* m_rights;
};
