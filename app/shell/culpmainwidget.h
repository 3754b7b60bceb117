// The program's top-level window: a tab bar with one tab per opened function page over a stack
// that shows the selected page; pages come from the one page factory and sit in one window at a
// time. Dragging a tab out builds a further window, which this one owns.
#pragma once

#include "cglobaldata.h"
#include "stabinfo.h"

#include <QList>
#include <QMap>
#include <QWidget>

class CBottomWidget;
class CHomeWidget;
class CMainTabBar;
class QLabel;
class QStackedLayout;

class CULPMainWidget : public QWidget, public IPreviewPages
{
    Q_OBJECT

public:
    explicit CULPMainWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CULPMainWidget() override;

    // Registers a page; for id 0 the page is the home page. With the tab added now the page
    // also enters the stack. Returns the page's id.
    int addFunction(int id, const QString& title, const QIcon& icon, bool addTabNow, bool closable);
    // The same for a page that already exists, as when it arrives from another window.
    int addFunctionWidget(QWidget* page, const QString& title, const QIcon& icon, bool addTabNow,
                          bool closable, int id);

    CMainTabBar* tabBar() const { return m_tabBar; }
    QStackedLayout* pageStack() const { return m_stack; }
    CHomeWidget* homeWidget() const { return m_home; }
    QLabel* licenceLabel() const { return m_licence; }
    bool hasFunction(int id) const { return m_functions.contains(id); }
    // The windows built by dragging tabs out of this one.
    const QList<CULPMainWidget*>& furtherWindows() const { return m_windows; }

    // The live pages of the last run come back here.
    void openPage(int pageId) override;
    void setWindowMode(int pageId, int count) override;

public slots:
    void onSelectedFuction(int id);
    // Mode 0: a tab of this window was dropped outside every tab bar; 1: a tab of another
    // window was dropped on this window's tab bar.
    void onDropWidget(sTabInfo info, int mode);
    void onWidgetRemoved(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void registerFunctions();
    int registerFunction(sTabInfo info, bool addTabNow);
    // Connects a live-view page's requests to open other pages to this window alone.
    void takePageRequests(QWidget* page);
    void writeLogout();

    QMap<int, sTabInfo> m_functions;
    QList<CULPMainWidget*> m_windows;
    // Stack index -> page id shown there, -1 once its tab was closed.
    QMap<int, int> m_stackPages;
    CMainTabBar* m_tabBar;
    QStackedLayout* m_stack;
    CBottomWidget* m_bottom;
    QLabel* m_licence;
    CHomeWidget* m_home;
};
