// One client account on the user management page: its picture, name and masked password,
// edited in place; the picture opens the account's rights dialog, and the remove button asks
// the page to remove the account.
#pragma once

#include "ovkclient.h"

#include <QWidget>

class CUserAuthorityWidget;
class QLabel;
class QLineEdit;
class QToolButton;

class CUserInfoWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CUserInfoWidget(QWidget* parent = nullptr);

    void setUser(const OVK_UserInfo& user);
    OVK_UserInfo userInfo() const { return m_user; }
    void setEditMode(bool edit);

    CUserAuthorityWidget* authorityDialog() const { return m_authority; }

signals:
    void showUserAuthority(OVK_UserInfo user);
    void removeUser(long id);

public slots:
    void onEditPassword();
    void onOK();
    void onCancel();
    void onEditUserAuthority();
    void onConfirmPasswordChanged(const QString& text);
    void onPasswordChanged(const QString& text);
    void onRemove();
    void onSetUserInfo(OVK_UserInfo user);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showMatch();
    void showStored();
    // A change the store refused: the stored values back and the cause told.
    void refuse(int result);
    // A name refused: the card stays in edit mode with what the operator typed, the name marked
    // until it is edited, and the cause told by it.
    void refuseName(const QString& cause);
    void markName(bool refused);

    OVK_UserInfo m_user;
    QToolButton* m_picture;
    QLineEdit* m_name;
    QLineEdit* m_password;
    QToolButton* m_edit;
    QLabel* m_confirmLabel;
    QLineEdit* m_confirm;
    QLabel* m_match;
    QToolButton* m_ok;
    QToolButton* m_cancel;
    QToolButton* m_remove;
    QToolButton* m_currentMark;
    CUserAuthorityWidget* m_authority;
};
