// The rights dialog of one client account: ten check rows, one per right bit, and Select All,
// which is ticked while every row is; OK hands the account back with the rights word the rows
// make. The administrator's rights can only be looked at.
#pragma once

#include "ovkclient.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QStandardItemModel;
class QTableView;
class QToolButton;

class CUserAuthorityWidget : public QDialog
{
    Q_OBJECT

public:
    explicit CUserAuthorityWidget(QWidget* parent = nullptr);

    QTableView* table() const { return m_table; }
    QCheckBox* selectAll() const { return m_selectAll; }
    QToolButton* okButton() const { return m_ok; }
    QToolButton* cancelButton() const { return m_cancel; }

signals:
    void setUserInfo(OVK_UserInfo user);

public slots:
    void onShowUserAuthority(OVK_UserInfo user);
    void onStateChangded(int state);
    void onBtnOk();
    void onBtnCancel();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillRows();
    void checkAll(bool checked);

    OVK_UserInfo m_user;
    QStringList m_rightNames;
    QStandardItemModel* m_model;
    QTableView* m_table;
    QCheckBox* m_selectAll;
    QToolButton* m_ok;
    QToolButton* m_cancel;
};
