// The grid container: makes up to 64 video windows of one kind, lays a chosen number of them out
// in a split layout, keeps which one is active, and passes the windows' signals on with the
// render handle each window is known by. It also relays the program's one colour panel and one
// PTZ panel.
#pragma once

#include "cvideowidget.h"

#include <QFrame>
#include <QList>
#include <QMap>

class CVideoWindow;
class QStackedWidget;

class CVideoWnd : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kMaxWindows = 64;

    explicit CVideoWnd(QWidget* parent = nullptr);

    // Kind 0 or 4 makes live windows, 2 playback windows, 5 tour windows; at most limit
    // windows; style is the tool strip's style of new windows. One window is shown after.
    void initWindows(int kind, int limit, int style);

    void* activeWindow() const { return m_active; }
    int activeIndex() const;
    // The grid index, -1 for a handle that is not one of the windows.
    int indexOfWindow(void* handle) const;
    void* windowAt(int index) const;
    // Windows shown on that page, 0 for a page that does not exist.
    int windowCount(int page) const;
    CVideoWidget* widgetOf(void* handle) const { return m_registry.value(handle); }
    // The page the windows are laid out on, null before initWindows.
    CVideoWindow* currentPage() const;

    void setWndText(void* handle, const QString& text);
    void setWndTitle(void* handle, const QString& text);
    void setWndPlaying(void* handle, bool playing);
    void repaintWnd(void* handle);
    void resetWnd(void* handle);
    void setWndBinding(void* handle, int binding);
    int wndBinding(void* handle) const;
    // Only the Record and Audio buttons have a checked state.
    void setWndBtnCheck(void* handle, int button, bool checked);
    void setWndSound(void* handle, bool on);
    bool wndSound(void* handle) const;
    void setWndZoomMode(void* handle, int mode);
    void setWndRatio(void* handle, double ratio);
    void setWndFollowStream(void* handle, bool on);
    void setWndStreamRatio(int index, double ratio);
    // For every window, also those made later.
    void setKeepAspect(bool on);
    // Shows the values in the shared colour panel without sending them.
    void setPanelColor(int brightness, int contrast, int saturation, int hue);

signals:
    void sig_activeWnd(void* handle);
    void activeWnd(int index);
    void soundWndChanged(void* previous, void* next);
    void wndBtnClicked(void* handle, Btn_Type_EX button);
    void sig_OnRightMouseClick(void* handle);
    void sig_RectanglePoint(void* handle, QPoint start, QPoint end);
    void sig_SelectRegion(void* handle, QPoint start, QPoint end, int width, int height);
    void sig_onPtzClicked();
    void showPtzWidget(bool show);
    void colorChanged(int brightness, int contrast, int saturation, int hue);
    void defaultColor();
    void colorDefault(int brightness, int contrast, int saturation, int hue);
    void ptzContral(int command, int state);

public slots:
    // Windows shown, 0 to 64; fewer windows are hidden, never deleted.
    void SetShowWndNum(int n);
    // The bool only completes the slot's signature.
    void ActiveNext(bool = false);
    // Activates the window; with signals the host hears of it. The sound change is always sent.
    void SetActiveWnd(void* handle, bool emitSignals = false);
    // Activates the window at a grid index, without signals.
    void SetActiveWnd(int index);
    void slot_setActiveWnd(void* handle);
    void slot_OnWndBtnClicked(void* handle, Btn_Type_EX button);
    void slot_OnRightMouseClick(void* handle);
    void slot_dbWndClick(void* handle);
    // Mode 0 fills the window, 1 follows the stream's ratio, 2 keeps 4:3, 3 keeps 16:9.
    void slot_OnChangeProtortion(void* handle, int mode);
    void onRealResolutionChanged(int index, int width, int height);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void addPage();
    CVideoWidget* createWindow();

    QStackedWidget* m_stack;
    QList<CVideoWindow*> m_pages;
    int m_currentPage = 0;
    QMap<void*, CVideoWidget*> m_registry;
    QList<CVideoWidget*> m_order;
    int m_shown = 0;
    void* m_active = nullptr;
    int m_kind = 0;
    int m_limit = kMaxWindows;
    int m_style = 6;
    bool m_keepAspect = false;
};
