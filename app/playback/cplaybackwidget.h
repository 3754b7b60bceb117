// The playback page: search forms, a grid of playback windows with a position slider and tool
// bar, and the two record panels; it relays searches to the library, plays what a panel picks
// and keeps slider, time cursors and tool bar in step with the library's reports.
#pragma once

#include "cdropwidget.h"
#include "ovkclient.h"

#include <QDateTime>
#include <QList>
#include <QSet>

class CDisplayWidget;
class CPlaybackRecordBase;
class CPlaybackRecordList;
class CPlaybackRecordTime;
class CPlaybackSearchDevice;
class CPlaybackSearchLocal;
class CPlaybackToolBtnPanel;
class CRecordSearchNote;
class CRecordSearchWatch;
class QSlider;
class QTabWidget;
class QToolButton;

class CPlaybackWidget : public CDropWidget
{
    Q_OBJECT

public:
    CPlaybackWidget(QWidget* parent, int windowBase);

    int activeWindow() const { return m_activeWindow; }
    int windowBase() const { return m_windowBase; }
    CPlaybackRecordBase* currentPanel() const { return m_current; }
    CDisplayWidget* display() const { return m_display; }
    QSlider* slider() const { return m_slider; }
    QTabWidget* searchTabs() const { return m_tabs; }
    CPlaybackRecordList* listPanel() const { return m_list; }
    CPlaybackRecordTime* timePanel() const { return m_time; }
    CPlaybackToolBtnPanel* toolBar() const { return m_toolBar; }
    CPlaybackSearchLocal* localForm() const { return m_local; }
    CPlaybackSearchDevice* deviceForm() const { return m_device; }
    QToolButton* sideToggle() const { return m_sideToggle; }
    QToolButton* bottomToggle() const { return m_bottomToggle; }
    CRecordSearchNote* searchNote() const { return m_note; }
    const CRecordSearchWatch* searchWatch() const { return m_watch; }

signals:
    void emitChangeWindowMode(int count);
    void emitclosePlayWnd(int window);
    void emitChangedPausedStyle(bool paused);
    void emitChangedStopedStyle(bool stopped);
    void playbackSlowedSpeed(int speed);
    void playbackFastedSpeed(int speed);

public slots:
    void onActiveWnd(int index);
    void onToggleRecordPannel(bool shown);
    void onToggleSearchPannelSource(int tab);
    void onQueryLocalRecord(long device, int channel, QDateTime begin, QDateTime end, int type);
    void onQueryDeviceRecord(long device, int channel, QDateTime begin, QDateTime end, int type,
                             int serial);
    // An answer of a record search, passed to both panels when it answers the search on screen;
    // search: the serial the search was asked with.
    void onRecordSearched(long device, long channel, OVK_RecordInfo record, int status,
                          int search = -1);
    void onPlaybackRecordsByFile(QList<OVK_RecordInfo> records);
    void onPlaybackRecordsByTime(int row, QList<OVK_RecordInfo> records, QDateTime start);
    void onPlayLocalFile(QString path);
    void onToggleRecordPanelType(int type);
    void onPlayOrPause();
    void onStopBtnClicked();
    void onSlowBtnClicked();
    void onFastBtnClicked();
    void onSeek(int position);
    void onPlayTimeChanged(long window, long position, long playedSeconds);
    // window: the playback window that started or stopped; -1 names none, and the active window
    // takes the report.
    void onStoped(bool stopped, long device, int channel, int window = -1);
    // A playback of the window that did not open, or broke off, and why.
    void onPlaybackFailed(int window, long device, int channel, int reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* makeToggle(const QString& checkedIcon, const QString& uncheckedIcon,
                            const QSize& iconSize);
    void connectPanels();
    void connectForms();
    void connectGateway();
    int activeIndex() const { return m_activeWindow - m_windowBase; }
    void notePlayed(int window, const QList<OVK_RecordInfo>& records);
    void showActiveWindowState();

    QTabWidget* m_tabs;
    CDisplayWidget* m_display;
    QSlider* m_slider;
    CPlaybackRecordList* m_list;
    CPlaybackRecordTime* m_time;
    int m_activeWindow;
    const int m_windowBase;
    CPlaybackRecordBase* m_current;
    CPlaybackToolBtnPanel* m_toolBar;
    CPlaybackSearchLocal* m_local;
    CPlaybackSearchDevice* m_device;
    QToolButton* m_sideToggle;
    QToolButton* m_bottomToggle;
    // Windows last given a recording that plays at one speed.
    QSet<int> m_oneSpeedWindows;
    CRecordSearchWatch* m_watch;
    CRecordSearchNote* m_note;
    // A local search answers inside its query.
    bool m_localQuery = false;
};
