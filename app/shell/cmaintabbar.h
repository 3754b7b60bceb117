// A main window's title bar and tab bar in one: the logo, one tab per opened page, the menu of
// the tabs that do not fit, the update, skin and about buttons, and the window buttons of the
// frameless title bar. The tab buttons form one exclusive group whose ids are the page ids.
#pragma once

#include "ctitlebar.h"
#include "stabinfo.h"

#include <QList>
#include <QMap>

class CMainTab;
class QButtonGroup;
class QHBoxLayout;
class QSignalMapper;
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
    // The page ids of the tabs that did not fit, in the order they were hidden.
    QList<int> hiddenTabIds() const;
    // The page id of the checked tab, -1 when none is checked.
    int currentId() const;
    // The width the shown tabs are counted at: 100 px each.
    int usedWidth() const;
    // The stretch between the tabs and the bar's buttons, which holds no control.
    QWidget* freeStretch() const { return m_freeStretch; }
    // Keeps this much of the stretch clear for what sits there (the docked alarm tip): a tab
    // that would reach into it waits in the menu. 0 gives the room back.
    void keepInStretch(int width);

    // Records for each live-view page whether it is open and, when open, its window count, for
    // the live-window file the shutdown writes. keepClosed leaves what an earlier snapshot
    // recorded for a page that is not open now.
    static void recordLivePages(bool keepClosed = false);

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
    void onShowHidenTab();
    void onSkin();
    void onSelectSkin(const QString& name);
    void onUpdate();
    void onAbout();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The tabs added while the window was being built are fitted to the width it shows with.
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The room the shown tabs are counted in: the bar's width less 620 px.
    int tabRoom() const;
    // What the bar's own width leaves its tabs without: margins, other items, the kept room.
    int takenBesideTabs(bool withMenu) const;
    // How many tabs of the order, from its start, the bar shows.
    qsizetype fittingTabs(const QList<CMainTab*>& order) const;
    // Hides and brings back tabs to fit the bar's width.
    void fitTabs();
    void hideLastVisible();
    void updateHiddenButton();
    QToolButton* addBarButton(const char* name, const char* picture, QSize size, QSize iconSize);
    // The button and the flag follow the window, however it became maximised or normal.
    void followWindowState(bool maximized);

    QHBoxLayout* m_layout;
    QButtonGroup* m_buttons;
    QSignalMapper* m_mapper;
    QWidget* m_freeStretch;
    int m_keptInStretch = 0;
    QToolButton* m_hiddenButton = nullptr;
    QToolButton* m_updateButton = nullptr;
    QToolButton* m_skinButton = nullptr;
    QToolButton* m_aboutButton = nullptr;
    QMap<int, CMainTab*> m_tabs;
    // Left to right: Home first, then the closable tabs, newest first.
    QList<CMainTab*> m_visible;
    // The last one hidden comes back first.
    QList<CMainTab*> m_hidden;
};
