// The video area of a page: one grid container for a range of the program's window numbers,
// each shown window registered with the library as a play window, and what the operator does
// in the grid (window buttons, menu, zoom, PTZ, full screen) turned into library calls.
#pragma once

#include "cvideowidget.h"

#include <QHash>
#include <QPoint>
#include <QWidget>

class CVideoWnd;
class QAction;
class QHBoxLayout;

class CDisplayWidget : public QWidget
{
    Q_OBJECT

public:
    // kind 0 live, 2 playback (4 as 0); base is the first window number; count windows shown.
    CDisplayWidget(QWidget* parent, int kind, int base, int count);
    ~CDisplayWidget() override;

    CVideoWnd* videoWnd() const { return m_wnd; }
    int base() const { return m_base; }
    int kind() const { return m_kind; }
    // Play windows registered with the library so far; the number only grows.
    int registeredWindows() const { return m_registered; }

    // Channel << 24 | device of the window at a grid index, 0 when idle or no such window.
    int boundValue(int index) const;
    void setRecordButton(int index, bool on);
    void activateNext();
    // Channel << 24 | device that the library shows in the window with that number, 0 when it
    // shows nothing or a device that is no longer listed, whose video never comes.
    int libraryBinding(int window) const;

signals:
    void changeWindowMode(int count);
    void activeWnd(int index);
    void stopVideo(int window);
    void ptzControl(int command, int state);
    void changeRealResolution(int window, int width, int height);
    void gotoFunctionWidget(int page);
    void showPtzWidget(bool show);
    void setWndModeNum();

public slots:
    void setWindowMode(int count);
    // Settles once the library's notices that have already arrived are handled.
    void settleSoon();
    int getWindowMode();
    // Shadows QWidget::showFullScreen(): the container goes full screen, not the host.
    void showFullScreen(bool on);
    void onOpenVideo(int window, long binding);
    void onCloseVideo(int window);
    void onVideoOpration(void* handle, Btn_Type_EX button);
    void onColorChanged(int brightness, int contrast, int saturation, int hue);
    void onActiveWnd(int index);
    void onSoundWndChanged(void* previous, void* next);
    void onSoundFailed(long device, int channel, int result);
    void onMouseRightClicked(void* handle);
    void onMenuTriggered(QAction* action);
    void slot_RectanglePoint(void* handle, QPoint start, QPoint end);
    void slot_SelectRegion(void* handle, QPoint start, QPoint end, int width, int height);
    void slot_PtzClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Registers the windows up to grid index count - 1 that are not yet registered; a window the
    // library still plays is marked playing, with its Record button showing whether it records.
    void registerWindows(int count);
    // The Record button of the window at the grid index shows what the library records there.
    void showRecording(int index);
    // Windows shown playing whose video the library no longer shows in them go idle: their
    // render target leaves the screen and the idle picture shows, not what was there before.
    // The library tells a window's close, but not every way a window loses its video: a tour
    // slot that names a removed device takes the window over without a word.
    void settleWindows();
    // The device of the video the window shows or lost last, when that device is no longer
    // listed; 0 otherwise.
    int unlistedDevice(int window) const;
    // The window at the grid index says whether it stays empty for a device no longer listed.
    void tellUnlisted(int index);
    void showIdle(void* handle);
    // The handle of the window with that number, null outside this host.
    void* handleOf(int window) const;
    void detachWindow(int window);
    // Record without a disk: offers the record settings.
    void askForDisks();
    bool isLive() const { return m_base < 256; }
    bool isGridFullScreen() const { return m_fullScreen != nullptr; }
    int playKind() const { return m_kind == 2 ? 1 : 0; }

    QHBoxLayout* m_layout;
    CVideoWnd* m_wnd;
    // The top-level window that holds the container while it is full screen.
    QWidget* m_fullScreen = nullptr;
    int m_registered = 0;
    bool m_settling = false;
    int m_base;
    int m_kind;
    // The device whose video each window lost last, by window number: a window left empty
    // because its device is no longer listed says so.
    QHash<int, int> m_leftDevice;
    // The render targets' native windows, to the window numbers drawn into them.
    QHash<QObject*, int> m_nativeWindows;
};
