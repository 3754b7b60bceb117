// The row of client accounts: one card per stored account in the store's order, then the Add
// button, which makes the next free operator account while fewer than five cards are shown.
#pragma once

#include "ovkclient.h"

#include <QWidget>

class QFrame;
class QHBoxLayout;
class QToolButton;

class CUserListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CUserListWidget(QWidget* parent = nullptr);

    QToolButton* addButton() const { return m_add; }
    int cardCount() const { return m_cards; }

public slots:
    void onUserAdded(OVK_UserInfo user);
    void onAddUser();
    void onUserRemoved(long id);

private:
    void tellKeptFiles(const QString& name);

    QHBoxLayout* m_row;
    QToolButton* m_add;
    QFrame* m_filler;
    int m_cards = 0;
};
