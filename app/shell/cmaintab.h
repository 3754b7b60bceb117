// One tab of a main window's tab bar: a checkable button with the page's icon and title, and a
// close button that shows while the mouse is over a closable tab.
#pragma once

#include "stabinfo.h"

#include <QWidget>

class QToolButton;

class CMainTab : public QWidget
{
    Q_OBJECT

public:
    explicit CMainTab(QWidget* parent = nullptr);

    // Takes the record: the button shows its title and icon.
    void setInfo(const sTabInfo& info);
    const sTabInfo& info() const { return m_info; }
    QToolButton* tabButton() const { return m_button; }
    QToolButton* closeButton() const { return m_close; }

signals:
    void closed(QToolButton* tabButton);
    void dropWidget(sTabInfo info, int mode);

public slots:
    void onClosed();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* m_button;
    QToolButton* m_close;
    sTabInfo m_info;
};
