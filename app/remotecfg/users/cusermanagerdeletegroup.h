// Deletes device groups (code 57), one per OK, without a question; stays open for more.
#pragma once

#include "caccountdialog.h"

#include <QList>

class QComboBox;
class QLineEdit;

class CUserManagerDeleteGroup : public CAccountDialog
{
    Q_OBJECT

public:
    explicit CUserManagerDeleteGroup(QWidget* parent = nullptr);

    // Prepares an opening; 0, changing nothing, without a record.
    int loadUserManageInfo(long device, int channel, int code, const _USER_MANAGE_INFO* info);

public slots:
    void onGroupNameChanged(int index);
    void onbtnOK();
    void onbtnCancel();
    void onUpdateDeleteGroupResult(int result);

private:
    // Name and memo of the listed group, or empty fields when the index names none.
    void showGroup(int index);

    _USER_GROUP_INFO m_request{};
    // The groups the box lists, in its order; a deleted one leaves both.
    QList<_USER_GROUP_INFO> m_groups;
    QComboBox* m_group;
    QLineEdit* m_groupName;
    QLineEdit* m_describe;
};
