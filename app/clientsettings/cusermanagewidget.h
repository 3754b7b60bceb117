// The user management page: the administrator's view of the client's own accounts.
#pragma once

#include <QWidget>

class CUserListWidget;

class CUserManageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CUserManageWidget(QWidget* parent = nullptr);

    CUserListWidget* userList() const { return m_list; }

private:
    CUserListWidget* m_list;
};
