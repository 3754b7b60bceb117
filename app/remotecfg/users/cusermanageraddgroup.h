// Adds a group to the device's accounts (code 52) or changes one (code 54): its name, memo and
// the rights it holds out of the device's right list.
#pragma once

#include "caccountdialog.h"
#include "rightnametable.h"

class CRightsEditor;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

class CUserManagerAddGroup : public CAccountDialog
{
    Q_OBJECT

public:
    explicit CUserManagerAddGroup(QWidget* parent = nullptr);

    // Prepares an opening in the mode of the code; 0, changing nothing, without a record.
    int loadUserManageInfo(long device, int channel, int code, const _USER_MANAGE_INFO* info,
                           const RightNameTable* table);
    // Shows group `index` of the copy (modify) or the empty entry with every right (add).
    void showGroupInfo(int index);
    int rightKeyIndex(const QString& name) const;

public slots:
    void onbtnOK();
    void onbtnCancel();
    void onGroupNameChanged(int index);
    void onUpdateAddGroupResult(int result);
    void onUpdateModifyGroupResult(int result);

private:
    bool modifying() const;
    void answer(int operation, int result);

    _USER_GROUP_INFO m_addRequest{};
    _CONF_MODIFYGROUP m_modifyRequest{};
    RightNameTable m_names;
    QLabel* m_groupNameLabel;
    QComboBox* m_groupName;
    QLineEdit* m_group;
    QLineEdit* m_describe;
    QTableView* m_rightsView;
    CRightsEditor* m_rights;
};
