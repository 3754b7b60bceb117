/*
 * Ties the playback page together: it arranges the display grid, slider, tool bar, record panels
 * and search forms, and connects them to one another and to the CGlobalLogic gateway. A search
 * goes from a form to the gateway, and its answers come back through onRecordSearched to both
 * panels. Records picked in a panel are handed to the gateway for a window, and the gateway's
 * reports then update the grid, the slider and the tool bar. Window numbers start at m_windowBase
 * while panels and grid count from 0, so methods convert between the two. The slider and the tool
 * bar describe m_activeWindow.
 */
#include "cplaybackwidget.h"

#include "cdevicetreewidget.h"
#include "cdisplaywidget.h"
#include "cglobaldata.h"
#include "cgloballogic.h"
#include "cplaybackrecordlist.h"
#include "cplaybackrecordtime.h"
#include "cplaybacksearchdevice.h"
#include "cplaybacksearchlocal.h"
#include "cplaybacktoolbtnpanel.h"
#include "crecordsearchnote.h"
#include "crecordsearchwatch.h"
#include "ctipname.h"
#include "fancymessagebox.h"
#include "skin.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <cstring>

namespace {

constexpr int kWindows = CGlobalData::kWindowsPerPage;
// The grid the page starts with, and the one it returns to when the search tab changes.
constexpr int kShownWindows = 4;
constexpr int kToggleThickness = 9;
constexpr int kToggleLength = 192;
constexpr int kToolBarHeight = 52;
// The record panels take a share of the page, never less than their least height, so a larger
// window lists more records.
constexpr int kPanelHeight = 100;
constexpr int kPanelShare = 4;
constexpr int kSearchWidth = 180;
// Speeds are counted against this value, so 512 is half speed and 2048 is double, as in the tool
// bar's tips.
constexpr int kNormalSpeed = 1024;
// The play state of a window playing local record files.
constexpr int kLocalFilePlayback = 3;
// The open word of a window that plays.
constexpr int kOpenPlaying = 1;

} // namespace

// Members are initialised in the order the class declares them. That order matters here: m_list
// must exist before m_current points to it, and m_watch before m_note receives it. The tool bar
// starts on its File item, which matches m_current starting as the list panel.
CPlaybackWidget::CPlaybackWidget(QWidget* parent, int windowBase)
    : CDropWidget(parent), m_tabs(new QTabWidget(this)),
      m_display(new CDisplayWidget(this, 2, windowBase, kWindows)),
      m_slider(new QSlider(Qt::Horizontal, this)),
      m_list(new CPlaybackRecordList(windowBase, this)),
      m_time(new CPlaybackRecordTime(windowBase, this)), m_activeWindow(windowBase),
      m_windowBase(windowBase), m_current(m_list), m_toolBar(new CPlaybackToolBtnPanel(this)),
      m_local(new CPlaybackSearchLocal(this)), m_device(new CPlaybackSearchDevice(this)),
      m_sideToggle(makeToggle("/icons/PanelLeftArrow.png", "/icons/PanelRightArrow.png",
                              QSize(kToggleThickness, kToggleLength))),
      m_bottomToggle(makeToggle("/icons/PanelDownArrow.png", "/icons/PanelUpArrow.png",
                                QSize(kToggleLength, kToggleThickness))),
      m_watch(new CRecordSearchWatch(this)), m_note(new CRecordSearchNote(m_watch, this))
{
    m_tabs->setObjectName("TabSearchRecord");
    m_display->setWindowMode(kShownWindows);
    m_display->setStyleSheet("#CVideoWnd{background-color:rgb(92,101,118);}");
    m_display->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Positions reported by the gateway are put into the slider unchanged and slider values are
    // sent back as seek positions, so this range is the scale for both.
    m_slider->setRange(0, 1000);
    m_slider->setAccessibleName(tr("Playback Position"));
    // The filter turns a mouse release on the slider into a seek; see eventFilter.
    m_slider->installEventFilter(this);
    m_toolBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_toolBar->setFixedHeight(kToolBarHeight);
    m_sideToggle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_sideToggle->setFixedWidth(kToggleThickness);
    m_bottomToggle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_bottomToggle->setFixedHeight(kToggleThickness);
    // Both panels start hidden, and the unchecked bottom toggle agrees with that.
    for (CPlaybackRecordBase* panel :
         {static_cast<CPlaybackRecordBase*>(m_list), static_cast<CPlaybackRecordBase*>(m_time)}) {
        panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        panel->setFixedHeight(kPanelHeight);
        panel->hide();
    }
    m_local->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_device->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_tabs->addTab(m_local, tr("Local"));
    m_tabs->addTab(m_device, tr("Device"));
    m_tabs->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // The tabs' pane frames each form's device tree.
    const int pane =
        2 * m_tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_tabs);
    // The width is never below kSearchWidth, and grows if a device tree needs more. With a pane of
    // 2 and trees of 150 and 160 it is 2 + 178 = 180; with a tree of 200 it is 202.
    m_tabs->setFixedWidth(pane + std::max({kSearchWidth - pane, m_local->deviceTree()->sideWidth(0),
                                           m_device->deviceTree()->sideWidth(0)}));

    // The record panels have a row each, but at most one is shown at a time, and the hidden one
    // takes no space. The search tabs span all rows at the right, while the side toggle ends above
    // the panels.
    auto* layout = new QGridLayout(this);
    layout->setSpacing(0);
    layout->addWidget(m_display, 0, 0);
    layout->addWidget(m_slider, 1, 0);
    layout->addWidget(m_toolBar, 2, 0);
    layout->addWidget(m_sideToggle, 0, 1, 4, 1);
    layout->addWidget(m_bottomToggle, 3, 0);
    layout->addWidget(m_list, 4, 0);
    layout->addWidget(m_time, 5, 0);
    layout->addWidget(m_note, 6, 0);
    layout->addWidget(m_tabs, 0, 2, 7, 1);

    connect(this, &CPlaybackWidget::emitChangeWindowMode, m_display,
            &CDisplayWidget::changeWindowMode);
    connect(this, &CPlaybackWidget::emitclosePlayWnd, m_display, &CDisplayWidget::onCloseVideo);
    connect(this, &CPlaybackWidget::emitChangedPausedStyle, m_toolBar,
            &CPlaybackToolBtnPanel::emitChangedPausedStyle);
    connect(this, &CPlaybackWidget::emitChangedStopedStyle, m_toolBar,
            &CPlaybackToolBtnPanel::emitChangedStopedStyle);
    connect(this, &CPlaybackWidget::playbackSlowedSpeed, m_toolBar,
            &CPlaybackToolBtnPanel::onSlowedSpeed);
    connect(this, &CPlaybackWidget::playbackFastedSpeed, m_toolBar,
            &CPlaybackToolBtnPanel::onFastedSpeed);
    // The two toggles work in opposite senses: checking the side toggle hides the search tabs,
    // while checking the bottom one shows the record panel.
    connect(m_sideToggle, &QToolButton::toggled, m_tabs, &QWidget::setHidden);
    connect(m_bottomToggle, &QToolButton::toggled, this, &CPlaybackWidget::onToggleRecordPannel);
    connect(m_tabs, &QTabWidget::currentChanged, this,
            &CPlaybackWidget::onToggleSearchPannelSource);
    connect(m_tabs, &QTabWidget::currentChanged, m_list, &CPlaybackRecordList::onGetRecordSource);
    // A window can be chosen in the grid or in the time panel. Both ways end in onActiveWnd, and a
    // choice in the grid is also passed to the time panel.
    connect(m_display, &CDisplayWidget::activeWnd, this, &CPlaybackWidget::onActiveWnd);
    connect(m_display, &CDisplayWidget::activeWnd, m_time,
            &CPlaybackRecordTime::onChangeCurrentItem);
    // Lets the window box return to the last split when the display asks for it.
    connect(m_display, &CDisplayWidget::setWndModeNum, m_toolBar,
            &CPlaybackToolBtnPanel::onSetWndModeNum);
    connectPanels();
    connectForms();
    connectGateway();
}

// The first picture is shown while the button is checked, the second while it is not, so the arrow
// turns without further code.
QToolButton* CPlaybackWidget::makeToggle(const QString& checkedIcon, const QString& uncheckedIcon,
                                         const QSize& iconSize)
{
    auto* toggle = new QToolButton(this);
    toggle->setObjectName("ToggleButton");
    toggle->setToolTip(tr("Toggle"));
    CTipName::apply(toggle);
    toggle->setCheckable(true);
    QIcon icon;
    icon.addFile(skinPath() + checkedIcon, iconSize, QIcon::Normal, QIcon::On);
    icon.addFile(skinPath() + uncheckedIcon, iconSize, QIcon::Normal, QIcon::Off);
    toggle->setIcon(icon);
    toggle->setIconSize(iconSize);
    return toggle;
}

// Connects the panels and the tool bar with the page. Commands that need the active window come to
// the page's slots, while window mode, full screen and Sync Play go straight to the widget
// concerned.
void CPlaybackWidget::connectPanels()
{
    connect(m_list, &CPlaybackRecordList::playRecords, this,
            &CPlaybackWidget::onPlaybackRecordsByFile);
    connect(m_time, &CPlaybackRecordTime::playRecords, this,
            &CPlaybackWidget::onPlaybackRecordsByTime);
    connect(m_time, &CPlaybackRecordTime::currentItemChanged, this, &CPlaybackWidget::onActiveWnd);
    connect(m_list, &CPlaybackRecordList::playbackStoped, m_toolBar,
            &CPlaybackToolBtnPanel::emitChangedStopedStyle);
    connect(m_list, &CPlaybackRecordList::playbackPaused, m_toolBar,
            &CPlaybackToolBtnPanel::emitChangedPausedStyle);

    connect(m_toolBar, &CPlaybackToolBtnPanel::emitPlayLocalFile, this,
            &CPlaybackWidget::onPlayLocalFile);
    connect(m_toolBar, &CPlaybackToolBtnPanel::emitChangeRecordPanelType, this,
            &CPlaybackWidget::onToggleRecordPanelType);
    connect(m_toolBar, &CPlaybackToolBtnPanel::playOrPause, this, &CPlaybackWidget::onPlayOrPause);
    connect(m_toolBar, &CPlaybackToolBtnPanel::stop, this, &CPlaybackWidget::onStopBtnClicked);
    connect(m_toolBar, &CPlaybackToolBtnPanel::slow, this, &CPlaybackWidget::onSlowBtnClicked);
    connect(m_toolBar, &CPlaybackToolBtnPanel::fast, this, &CPlaybackWidget::onFastBtnClicked);
    connect(m_toolBar, &CPlaybackToolBtnPanel::changeWindowMode, m_display,
            &CDisplayWidget::changeWindowMode);
    connect(m_toolBar, &CPlaybackToolBtnPanel::changeSynPlayState, m_time,
            &CPlaybackRecordTime::onSynPlayStateChanged);
    connect(m_toolBar, &CPlaybackToolBtnPanel::emitMaximizeWindow, m_display,
            &CDisplayWidget::showFullScreen);
}

// Connects both search forms. Starting a search in either form clears both panels, since answers
// are shown in both. These connections are made before the watch's, so the lists are emptied
// before the watch starts on the new search.
void CPlaybackWidget::connectForms()
{
    connect(m_local, &CPlaybackSearchLocal::queryRecord, this,
            &CPlaybackWidget::onQueryLocalRecord);
    connect(m_device, &CPlaybackSearchDevice::queryRecord, this,
            &CPlaybackWidget::onQueryDeviceRecord);
    for (CRecordSearchForm* form :
         {static_cast<CRecordSearchForm*>(m_local), static_cast<CRecordSearchForm*>(m_device)}) {
        connect(form, &CRecordSearchForm::preSearchRecord, m_list,
                &CPlaybackRecordList::onClearRecordList);
        connect(form, &CRecordSearchForm::preSearchRecord, m_time,
                &CPlaybackRecordTime::onClearRecordList);
        // A search with checked channels opens the record panel.
        connect(form, &CRecordSearchForm::noticeHasSelectedChannels, m_bottomToggle,
                &QToolButton::setChecked);
        connect(m_toolBar, &CPlaybackToolBtnPanel::emitChangeRecordPanelType, form,
                &CRecordSearchForm::onChangeRecordPannelType);
    }
    // Answers that come after the list was cleared for another search are not shown in it.
    connect(m_device, &CRecordSearchForm::preSearchRecord, m_watch, &CRecordSearchWatch::begin);
    // A local search takes its answers without the watch, so the watch only has to drop what it
    // was still waiting for.
    connect(m_local, &CRecordSearchForm::preSearchRecord, m_watch, &CRecordSearchWatch::clear);
    connect(m_watch, &CRecordSearchWatch::gaveUp, this,
            [this](long device, long channel, int status) {
                // A channel that was given up is shown as an answer with an empty record and the
                // watch's status. It goes directly to the panels, not through onRecordSearched,
                // which would ask the watch about it again.
                m_list->onRecordSearched(device, channel, OVK_RecordInfo(), status);
                m_time->onRecordSearched(device, channel, OVK_RecordInfo(), status);
            });
    connect(m_device, &CPlaybackSearchDevice::recordTypeSearch, m_list,
            &CPlaybackRecordList::onRecordTypeSearch);
    connect(m_device, &CPlaybackSearchDevice::recordTypeSearch, m_time,
            &CPlaybackRecordTime::onRecordTypeSearch);
}

// Connects the gateway's reports. Button states, speeds and opened or closed windows go straight
// to the widgets; search answers, positions, stops and failures pass through the page, which has
// to sort them by search or by window.
void CPlaybackWidget::connectGateway()
{
    CGlobalLogic* gateway = CGlobalLogic::instance();
    connect(gateway, &CGlobalLogic::recordSearched, this, &CPlaybackWidget::onRecordSearched);
    connect(gateway, &CGlobalLogic::emitChangedStopedStyle, m_toolBar,
            &CPlaybackToolBtnPanel::emitChangedStopedStyle);
    connect(gateway, &CGlobalLogic::emitChangedPausedStyle, m_toolBar,
            &CPlaybackToolBtnPanel::emitChangedPausedStyle);
    connect(gateway, &CGlobalLogic::playbackSlowedSpeed, m_toolBar,
            &CPlaybackToolBtnPanel::onSlowedSpeed);
    connect(gateway, &CGlobalLogic::playbackFastedSpeed, m_toolBar,
            &CPlaybackToolBtnPanel::onFastedSpeed);
    connect(gateway, &CGlobalLogic::openPlaybackRsp, m_display, &CDisplayWidget::onOpenVideo);
    connect(gateway, &CGlobalLogic::closePlayBackRsp, m_display, &CDisplayWidget::onCloseVideo);
    connect(gateway, &CGlobalLogic::playbackTimePos, this, &CPlaybackWidget::onPlayTimeChanged);
    connect(gateway, &CGlobalLogic::playbackStoped, this, &CPlaybackWidget::onStoped);
    connect(gateway, &CGlobalLogic::playbackFailed, this, &CPlaybackWidget::onPlaybackFailed);
}

void CPlaybackWidget::onActiveWnd(int index)
{
    // The index counts within the page. With a base of 16, index 2 gives window 18, and index -1
    // gives 16 because the result is not allowed below the base.
    m_activeWindow = std::max(m_windowBase + index, m_windowBase);
    CGlobalLogic* gateway = CGlobalLogic::instance();
    int playState = 0;
    const int open = gateway->getPlayStatus(m_activeWindow, &playState);
    // A window in local file mode with nothing open would otherwise keep the slider position of
    // the window shown before. Setting the value does not seek, because seeking is done only from
    // eventFilter.
    if (playState == kLocalFilePlayback && open == 0)
        m_slider->setValue(0);
    showActiveWindowState();
    m_display->onActiveWnd(index);
}

// Called after records were handed to the gateway for a window, to remember whether their pace can
// change. The first record decides for the whole list. Local files, an empty list and a device
// whose details cannot be read leave Slow and Fast available.
void CPlaybackWidget::notePlayed(int window, const QList<OVK_RecordInfo>& records)
{
    // Only the maker's own devices change the pace of the recordings they send.
    OVK_DeviceInfo device;
    const OVK_RecordInfo* first = records.isEmpty() ? nullptr : &records.first();
    const bool oneSpeed = first && first->isDeviceFile &&
                          CGlobalLogic::instance()->getDeviceInfo(first->deviceId, &device) > 0 &&
                          device.Vendor != OVK_VENDOR_NATIVE;
    // The entry is replaced at each playback, so a window that played a one-speed recording before
    // does not keep its mark.
    if (oneSpeed)
        m_oneSpeedWindows.insert(window);
    else
        m_oneSpeedWindows.remove(window);
    // For another window the mark is enough: showActiveWindowState reads it when that window
    // becomes active.
    if (window != m_activeWindow)
        return;
    // A new playback starts at normal speed.
    emit playbackFastedSpeed(kNormalSpeed);
    // The state is shown after the normal speed was sent, so a speed that the gateway does report
    // replaces it.
    emit playbackSlowedSpeed(kNormalSpeed);
    showActiveWindowState();
}

// The tool bar shows the active window: its pace, whether that pace can change, and whether
// it plays or is paused.
void CPlaybackWidget::showActiveWindowState()
{
    CGlobalLogic* gateway = CGlobalLogic::instance();
    // 0 means that nothing is open in the window, kOpenPlaying that it plays; other values count
    // as open but not playing.
    const int open = gateway->getPlaybackStatus(m_activeWindow);
    // The library tells the speed of local files only; a device recording keeps what was shown.
    const int speed = open != 0 ? gateway->getPlaySpeed(m_activeWindow) : kNormalSpeed;
    // An idle window is not treated as one-speed, even if its last recording was.
    m_toolBar->onOneSpeed(open != 0 && m_oneSpeedWindows.contains(m_activeWindow));
    // An idle window yields 1024, which removes the speed endings from the tips. A result of 0 or
    // less leaves the tips as they are.
    if (speed > 0) {
        emit playbackFastedSpeed(speed);
        emit playbackSlowedSpeed(speed);
    }
    // An idle window counts as paused here, so the button offers Play.
    emit emitChangedPausedStyle(open != kOpenPlaying);
}

void CPlaybackWidget::onToggleRecordPannel(bool shown)
{
    m_current->setVisible(shown);
}

void CPlaybackWidget::onToggleSearchPannelSource(int)
{
    emit emitChangeWindowMode(kShownWindows);
}

// The answers arrive while the query call is still running. The flag is set just for that time, so
// that onRecordSearched lets them pass without asking the watch, and it is restored on every way
// out.
void CPlaybackWidget::onQueryLocalRecord(long device, int channel, QDateTime begin, QDateTime end,
                                         int type)
{
    const QScopedValueRollback local(m_localQuery, true);
    CGlobalLogic::instance()->queryLocalRecordByChannel(device, channel, begin, end, type);
}

void CPlaybackWidget::onQueryDeviceRecord(long device, int channel, QDateTime begin, QDateTime end,
                                          int type, int)
{
    // The channel is registered before the query is sent, so that even an answer arriving at once
    // finds it expected.
    m_watch->expect(device, channel);
    // The library hands the serial back with every answer: the watch's number of the search
    // tells its answers from those of an earlier search of the same channels.
    CGlobalLogic::instance()->queryDeviceRecord(device, channel, begin, end, type,
                                                m_watch->search());
}

void CPlaybackWidget::onRecordSearched(long device, long channel, OVK_RecordInfo record, int status,
                                       int search)
{
    // During a local query the watch is not asked at all. Otherwise take() decides, and a refused
    // answer reaches neither panel.
    if (!m_localQuery && !m_watch->take(device, channel, record, status, search))
        return;
    m_list->onRecordSearched(device, channel, record, status);
    m_time->onRecordSearched(device, channel, record, status);
}

// The window number is read once, so starting, the time panel and notePlayed all refer to the same
// window even if the active one changes meanwhile. The time panel and the tool bar are told only
// when the gateway returns a positive result.
void CPlaybackWidget::onPlaybackRecordsByFile(QList<OVK_RecordInfo> records)
{
    const int window = m_activeWindow;
    if (CGlobalLogic::instance()->playbackByFile(window, records, QDateTime()) > 0) {
        m_time->onPlayRecordsDirect(window - m_windowBase, records);
        notePlayed(window, records);
    }
}

// The row is the window's place on the page: with a base of 16, row 2 plays in window 18,
// whichever window is active. The start time is passed on, whereas the file mode passes an empty
// one.
void CPlaybackWidget::onPlaybackRecordsByTime(int row, QList<OVK_RecordInfo> records,
                                              QDateTime start)
{
    CGlobalLogic::instance()->playbackByFile(m_windowBase + row, records, start);
    notePlayed(m_windowBase + row, records);
}

void CPlaybackWidget::onPlayLocalFile(QString path)
{
    // A cut path names another file; the tool bar refuses such paths before they come here.
    if (!CPlaybackToolBtnPanel::pathFits(path))
        return;
    OVK_RecordInfo record;
    const QByteArray local = path.toLocal8Bit();
    // Marks the record as a local file, so notePlayed keeps Slow and Fast available for it.
    record.isDeviceFile = 0;
    record.sizeKB = int(path.size());
    // The copy relies on pathFits, which keeps the byte count below the size of the field.
    std::memcpy(record.path, local.constData(), size_t(local.size()));
    CGlobalLogic::instance()->playbackByFile(m_activeWindow, {record}, QDateTime());
    notePlayed(m_activeWindow, {record});
}

// Changes between the list panel (0) and the time panel (1); other types change nothing. An open
// panel is replaced by the other one, while a closed one stays closed and only m_current changes.
// The slider is shown in list mode only.
void CPlaybackWidget::onToggleRecordPanelType(int type)
{
    // Asks for the panel's own hidden flag, not for isVisible, which would also be false while the
    // whole page is off screen. It has to be read before m_current changes.
    const bool shown = !m_current->isHidden();
    if (type == 0) {
        if (shown) {
            m_time->hide();
            m_list->show();
        }
        m_current = m_list;
        m_slider->show();
    } else if (type == 1) {
        if (shown) {
            m_list->hide();
            m_time->show();
        }
        m_slider->hide();
        m_current = m_time;
    }
}

// With nothing open in the active window the current panel is asked to play its record. Otherwise
// the same button pauses or resumes.
void CPlaybackWidget::onPlayOrPause()
{
    if (CGlobalLogic::instance()->getPlaybackStatus(m_activeWindow) == 0) {
        m_current->onPlayRecord(activeIndex());
        return;
    }
    // Pausing or resuming returns the library to normal speed.
    emit playbackSlowedSpeed(kNormalSpeed);
    emit playbackFastedSpeed(kNormalSpeed);
    m_current->onPlayOrPause(activeIndex());
}

void CPlaybackWidget::onStopBtnClicked()
{
    // StopPlayback is given the window number itself, while the other panel commands get the index
    // within the page: for window 18 and base 16, that is 18 here and 2 there.
    m_current->StopPlayback(m_activeWindow);
}

void CPlaybackWidget::onSlowBtnClicked()
{
    // The tip is not changed here; the gateway's playbackSlowedSpeed signal carries the speed to
    // the tool bar.
    m_current->onPlaybackSlowed(activeIndex());
}

void CPlaybackWidget::onFastBtnClicked()
{
    m_current->onPlaybackFasted(activeIndex());
}

void CPlaybackWidget::onSeek(int position)
{
    CGlobalLogic::instance()->seekPlayback(m_activeWindow, position);
}

void CPlaybackWidget::onPlayTimeChanged(long window, long position, long playedSeconds)
{
    // A position of -1 reports the end of playback, not a place on the slider. The window is
    // closed in the grid whichever one it is.
    if (position == -1) {
        // A device window's end is told again at every pass until it plays again: the tool bar
        // and the slider show the active window, whatever another window's end says.
        emit emitclosePlayWnd(int(window));
        if (window != m_activeWindow)
            return;
        emit emitChangedStopedStyle(true);
        emit emitChangedPausedStyle(true);
        m_slider->setValue(0);
        // Comes last, so that the tool bar ends up with what the gateway says about the window
        // now.
        showActiveWindowState();
        return;
    }
    // The time panel has a cursor for each window, so it is told the time of every reporting
    // window, not just the active one.
    m_time->setItemCurrentTime(int(window) - m_windowBase,
                               QDateTime::fromSecsSinceEpoch(playedSeconds));
    // The slider belongs to the file mode and to the active window.
    if (!m_slider->isHidden() && window == m_activeWindow)
        m_slider->setValue(int(position));
}

// With Sync Play several windows start and stop at once: each report shows on its own window.
void CPlaybackWidget::onStoped(bool stopped, long device, int, int window)
{
    if (window < 0)
        window = m_activeWindow;
    if (stopped)
        m_display->onCloseVideo(window);
    else
        m_display->onOpenVideo(window, device);
    // Runs for other windows too, but reads the state of the active window, so a report about
    // another one does not put that one's state on the tool bar.
    showActiveWindowState();
}

// What never played did not play to its end: the window is idle, the tool bar offers to play
// it, and the operator is told why it did not play.
void CPlaybackWidget::onPlaybackFailed(int window, long device, int channel, int reason)
{
    // Numbers from the base up to base + kWindows - 1 belong to this page. Any other is ignored,
    // so no message appears for it here.
    if (window < m_windowBase || window >= m_windowBase + kWindows)
        return;
    m_display->onCloseVideo(window);
    // The slider and tool bar change only if the failed window is the active one, but the message
    // below is shown for any window of the page. They are updated before the message opens.
    if (window == m_activeWindow) {
        m_slider->setValue(0);
        showActiveWindowState();
    }
    const QString failed =
        tr("Playback failed") + QStringLiteral(": ") + CGlobalLogic::errorText(reason);
    // The device and channel are named only if the device id is positive and its details can be
    // read; otherwise the message gives just the reason.
    OVK_DeviceInfo info;
    if (device > 0 && CGlobalLogic::instance()->getDeviceInfo(device, &info) > 0)
        FancyMessageBox::showMessage(
            CPlaybackRecordList::channelText(QString::fromLocal8Bit(info.Name), channel) +
            QStringLiteral(": ") + failed);
    else
        FancyMessageBox::showMessage(failed);
}

void CPlaybackWidget::resizeEvent(QResizeEvent* event)
{
    // A quarter of the page's new height, but at least 100: a height of 800 gives 200, and 360
    // gives 100 instead of 90.
    const int height = std::max(kPanelHeight, event->size().height() / kPanelShare);
    // The hidden panel is resized as well, so changing the panel type keeps the height.
    for (QWidget* panel : {static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_time)})
        panel->setFixedHeight(height);
    CDropWidget::resizeEvent(event);
}

// Makes a click on the slider jump to that place and seek there. The event is still passed to the
// base class afterwards.
bool CPlaybackWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_slider && event->type() == QEvent::MouseButtonRelease &&
        m_slider->width() > 0) {
        const double x = static_cast<QMouseEvent*>(event)->position().x();
        // Scales the mouse position to the slider's range: x = 125 on a slider 500 wide with the
        // range 0 to 1000 gives 250. The width test above prevents a division by zero.
        const int value = int(x / m_slider->width() * (m_slider->maximum() - m_slider->minimum()) +
                              m_slider->minimum());
        // A release that maps to the present position causes no seek. Position reports also move
        // the slider, but they do not come through here and so never cause a seek.
        if (value != m_slider->sliderPosition()) {
            m_slider->setValue(value);
            onSeek(value);
        }
    }
    return CDropWidget::eventFilter(watched, event);
}
