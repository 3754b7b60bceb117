// The "User Manager" tab of the "Tool Manager" function: the device's users in a table, the
// five account dialogs opened from it, deleting a user, and the account set read again after
// every operation the device carried out.
#pragma once

#include "crecordpage.h"
#include "morrow.h"
#include "rightnametable.h"

class CUserManagerAddGroup;
class CUserManagerAddUser;
class CUserManagerDeleteGroup;
class CUserManagerModifyPassword;
class CUserManagerModifyUser;
class QDialog;
class QStandardItemModel;
class QTableView;

class CUserManagerConfig : public CRecordPage<_USER_MANAGE_INFO>
{
    Q_OBJECT

public:
    explicit CUserManagerConfig(QWidget* parent = nullptr);
    ~CUserManagerConfig() override;

    const RightNameTable& rightNames() const { return m_rightNames; }

signals:
    void updateDeleteGroupResult(int result);
    void updateAddUserResult(int result);
    void updateAddGroupResult(int result);
    void updateModifyGroupResult(int result);
    void updateModifyUserResult(int result);
    void updateModifyPasswordResult(int result);

public slots:
    // Nothing of this page goes out through the container's Apply and OK.
    void onSaveConfig() override;
    void onUpdateUserManagerResult(long device, int channel, int code, int result);
    void onUpdateUserManagerInfo(long device, int channel, int code, char* data, int length);
    void onRefrush();
    void onAddUser();
    void onAddGroup();
    void onModifyUser();
    void onModifyGroup();
    void onModifyPassword();
    void onDeleteGroup();
    void onDeleteUser();

protected:
    void load(const _USER_MANAGE_INFO& record) override;

private:
    void refillTable();
    // Whether a dialog may open now: the page shown with a loaded set and no dialog open.
    bool mayOpen() const;
    QList<QDialog*> dialogs() const;

    long m_device = 0;
    int m_channel = -1;
    bool m_hideDefault = false;
    bool m_loaded = false;
    // The operation whose success waits for the refreshed set; 0 for none.
    int m_succeeded = 0;
    CUserManagerAddGroup* m_addGroup;
    CUserManagerAddUser* m_addUser;
    CUserManagerDeleteGroup* m_deleteGroup;
    CUserManagerModifyPassword* m_modifyPassword;
    CUserManagerModifyUser* m_modifyUser;
    RightNameTable m_rightNames;
    QStandardItemModel* m_model;
    QTableView* m_table;
    // A refresh is read here and taken only when it succeeded: a failed read leaves zeros.
    char* m_refresh;
    _USER_INFO m_deleteRequest{};
};
