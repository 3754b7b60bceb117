// Adds a user to the device's accounts (code 51): name, password typed twice, group, memo,
// "Sharable" and the rights it gets out of its group's.
#pragma once

#include "caccountdialog.h"
#include "rightnametable.h"

class CRightsEditor;
class QCheckBox;
class QComboBox;
class QLineEdit;

class CUserManagerAddUser : public CAccountDialog
{
    Q_OBJECT

public:
    explicit CUserManagerAddUser(QWidget* parent = nullptr);

    // Prepares an opening; 0, changing nothing, without a record.
    int loadUserManageInfo(long device, int channel, int code, const _USER_MANAGE_INFO* info,
                           const RightNameTable* table);
    // Empties the text fields and lists the copy's groups, the first chosen.
    void resetForm();
    int rightKeyIndex(const QString& name) const;

public slots:
    void onbtnOK();
    void onbtnCancel();
    void onUpdateAddUserResult(int result);
    void onGroupNameChanged(int index);

private:
    _USER_INFO m_request{};
    RightNameTable m_names;
    QLineEdit* m_userName;
    QCheckBox* m_sharable;
    QLineEdit* m_password;
    QLineEdit* m_confirm;
    QLineEdit* m_describe;
    QComboBox* m_group;
    CRightsEditor* m_rights;
};
