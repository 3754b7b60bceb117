// One tab of a main window's tab bar: a checkable button with the page's icon and title, and a
// close button that shows while the mouse is over a closable tab. The current closable tab can
// be dragged out of its window or onto another window's tab bar.
#pragma once

#include "stabinfo.h"

// Complete: closed() carries a tab button through queued connections and signal spies.
#include <QToolButton>
#include <QWidget>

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
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The button covers the tab: its presses and moves start the drag too.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs the drag when the moving mouse asks for one; true when it ran.
    bool dragFrom(QPoint position, Qt::MouseButtons buttons);

    QToolButton* m_button;
    QToolButton* m_close;
    sTabInfo m_info;
    QPoint m_pressPosition;
};
