// A main window's title bar and tab bar in one: the logo, one tab per opened page, and the
// window buttons of the frameless title bar; the tab buttons form one exclusive group whose ids
// are the page ids.
#pragma once

#include "ctitlebar.h"
#include "stabinfo.h"

#include <QList>
#include <QMap>

class CMainTab;
class QButtonGroup;
class QHBoxLayout;
class QToolButton;

class CMainTabBar : public CTitleBar
{
    Q_OBJECT

public:
    using CTitleBar::onMaxNormal;
    explicit CMainTabBar(QWidget* parent = nullptr);

    // The tab of a page id, or null.
    CMainTab* tab(int id) const { return m_tabs.value(id); }
    // The page ids of the shown tabs, left to right.
    QList<int> tabIds() const;
    // The page id of the checked tab, -1 when none is checked.
    int currentId() const;

signals:
    void dropWidget(sTabInfo info, int mode);
    void selectedFunction(int id);
    void tabIsEmpty();

public slots:
    // Adds a tab for the page id and selects it; an id that has a tab is only selected. A
    // negative id asks the bar for a free one. Returns the tab's id.
    int addTab(const QString& title, const QIcon& icon = QIcon(), bool closable = false,
               QWidget* page = nullptr, int id = -1);
    void setCurrentIndex(int id);
    void closeTab(int id);
    void onClosed(QToolButton* tabButton);
    void onMinimal() override;
    // Toggles between maximised and normal, whatever the button says.
    void onMaxNormal(bool checked) override;
    void onClose() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_layout;
    QButtonGroup* m_buttons;
    QMap<int, CMainTab*> m_tabs;
    // Left to right: Home first, then the closable tabs, newest first.
    QList<CMainTab*> m_visible;
};
