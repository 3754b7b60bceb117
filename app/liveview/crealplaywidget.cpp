/*
 * Turns what the operator does on one live page into CGlobalLogic calls and brings the answers
 * back to the grid. Tree, tool strip and grid report through signals wired in the constructor, and
 * the slots add the page's first window to get window numbers that hold across pages. The active
 * window is shared by most of them: it decides where a channel opens, which stream it gets and
 * which camera a PTZ press moves. A tour belongs to the page recorded in tourWidget, and stopping
 * it first turns the view it left into window bindings and then reopens the bound windows.
 */
#include "crealplaywidget.h"

#include "caddviewprojectdlg.h"
#include "cappsettings.h"
#include "cdevicetreewidget.h"
#include "cdisplaywidget.h"
#include "cglobaldata.h"
#include "cgloballogic.h"
#include "cmessagebox.h"
#include "ctipname.h"
#include "cvtoolbtnpanel.h"
#include "fancymessagebox.h"
#include "skin.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kLiveKind = 0;
constexpr int kStartWindows = 4;
constexpr int kTreeLive = 0;
constexpr int kWindows = CGlobalData::kWindowsPerPage;
// A bound value holds the channel above 24 bits of device id: channel 2 of device 5 is 2 *
// 16777216 + 5 = 33554437. This mask gets the 5 back and a shift by 24 gets the 2.
constexpr int kDeviceBits = 0xffffff;
// The iris pair is 12 and 13, the top of the move range, so once larger codes are dropped a test
// for 12 or more picks out just these two.
constexpr int kIrisOpenCode = 12;
constexpr int kLastMoveCode = 13;
// Lies above the move range, so onPTZControl must handle it before its range check, which would
// drop it.
constexpr int kSpeedCode = 23;
constexpr int kNoVideo = -23;
constexpr int kNameExists = -33;
constexpr int kTourSettingsPage = 10;

enum Function
{
    FullScreen = 0,
    SaveView = 1,
    Tour = 2
};

} // namespace

CRealPlayWidget::CRealPlayWidget(QWidget* parent, int firstWindow)
    : CDropWidget(parent), m_firstWindow(firstWindow), m_activeWindow(firstWindow)
{
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    auto* videoColumn = new QVBoxLayout;
    videoColumn->setContentsMargins(0, 0, 0, 0);
    videoColumn->setSpacing(0);
    auto* treeColumn = new QHBoxLayout;
    treeColumn->setContentsMargins(0, 0, 0, 0);
    treeColumn->setSpacing(0);
    layout->addLayout(videoColumn);
    layout->addLayout(treeColumn);

    m_display = new CDisplayWidget(this, kLiveKind, firstWindow, kStartWindows);
    m_display->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_display->setStyleSheet(QStringLiteral("#CVideoWnd{background-color:rgb(92,101,118);}"));
    m_display->setWindowMode(kStartWindows);
    videoColumn->addWidget(m_display);

    m_toolPanel = new CVToolBtnPanel(this, false);
    m_toolPanel->setObjectName(QStringLiteral("VToolBtnPanel"));
    m_toolPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_toolPanel->setMaximumSize(65535, 50);
    videoColumn->addWidget(m_toolPanel);

    auto* toggle = new QToolButton(this);
    toggle->setObjectName(QStringLiteral("ToggleButton"));
    toggle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    toggle->setFixedWidth(9);
    toggle->setCheckable(true);
    toggle->setToolTip(tr("Toggle"));
    CTipName::apply(toggle);
    // On is the checked state: the left arrow shows while the button is down, the right arrow
    // while it is up.
    QIcon arrows;
    arrows.addFile(skinPath() + QStringLiteral("/icons/PanelLeftArrow.png"), {}, QIcon::Normal,
                   QIcon::On);
    arrows.addFile(skinPath() + QStringLiteral("/icons/PanelRightArrow.png"), {}, QIcon::Normal,
                   QIcon::Off);
    toggle->setIcon(arrows);
    toggle->setIconSize({9, 192});
    connect(toggle, &QToolButton::clicked, this, &CRealPlayWidget::onToggleDeviceTree);
    treeColumn->addWidget(toggle);

    m_deviceTree = new CDeviceTreeWidget(this, kTreeLive);
    const int treeWidth = m_deviceTree->sideWidth(180);
    m_deviceTree->setMinimumSize(treeWidth, 200);
    m_deviceTree->setMaximumSize(treeWidth, 65535);
    m_deviceTree->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    treeColumn->addWidget(m_deviceTree);

    connect(this, &CRealPlayWidget::emitChangeWindowMode, m_display,
            &CDisplayWidget::changeWindowMode);
    connect(this, &CRealPlayWidget::emitMaximizeWindow, m_display, &CDisplayWidget::showFullScreen);
    connect(this, &CRealPlayWidget::emitUpdateTourStatus, m_toolPanel,
            &CVToolBtnPanel::updateTourStatus);
    connect(this, &CRealPlayWidget::emitSelectDeviceChannel, m_deviceTree,
            &CDeviceTreeWidget::onSelectDeviceChannel);
    connect(m_display, &CDisplayWidget::gotoFunctionWidget, this,
            &CRealPlayWidget::emitGotoFunctionWidget);

    connect(m_toolPanel, &CVToolBtnPanel::triggerFunction, this,
            &CRealPlayWidget::onTriggerFunction);
    connect(m_toolPanel, &CVToolBtnPanel::changeWindowMode, this,
            &CRealPlayWidget::emitChangeWindowMode);

    connect(m_deviceTree, &CDeviceTreeWidget::realPlay, this, &CRealPlayWidget::onRealPlay);
    connect(m_deviceTree, &CDeviceTreeWidget::stopRealPlay, this, &CRealPlayWidget::onStopRealPlay);
    connect(m_deviceTree, &CDeviceTreeWidget::playDevice, this, &CRealPlayWidget::onPlayDevice);
    connect(m_deviceTree, &CDeviceTreeWidget::stopDevice, this, &CRealPlayWidget::onStopDevice);
    connect(m_deviceTree, &CDeviceTreeWidget::rebootDevice, this, &CRealPlayWidget::onRebootDevice);
    connect(m_deviceTree, &CDeviceTreeWidget::synDeviceTime, this,
            &CRealPlayWidget::onSynDeviceTime);
    connect(m_deviceTree, &CDeviceTreeWidget::talk, this, &CRealPlayWidget::onTalk);
    connect(m_deviceTree, &CDeviceTreeWidget::removeGroup, this, &CRealPlayWidget::onRemoveGroup);
    connect(m_deviceTree, &CDeviceTreeWidget::doubleClickedView, this,
            &CRealPlayWidget::onPlayView);

    connect(m_display, &CDisplayWidget::activeWnd, this, &CRealPlayWidget::onActiveWnd);
    connect(m_display, &CDisplayWidget::stopVideo, this, &CRealPlayWidget::onStopVideo);
    connect(m_display, &CDisplayWidget::ptzControl, this, &CRealPlayWidget::onPTZControl);

    // The logic object is shared, so its signals also tell of other pages' windows. Qt drops these
    // connections when the receiving page or grid is deleted.
    CGlobalLogic* logic = CGlobalLogic::instance();
    connect(logic, &CGlobalLogic::updateRecordStatus, this, &CRealPlayWidget::onUpdateRecordStatus);
    connect(logic, &CGlobalLogic::talkStartResult, this, &CRealPlayWidget::onTalkStartResult);
    connect(logic, &CGlobalLogic::showVideoRsp, m_display, &CDisplayWidget::onOpenVideo);
    connect(logic, &CGlobalLogic::closeVideoRsp, m_display, &CDisplayWidget::onCloseVideo);
    connect(logic, &CGlobalLogic::resolutionChanged, m_display,
            &CDisplayWidget::changeRealResolution);
}

// A page that goes while its tour runs leaves no page recorded for the tour.
CRealPlayWidget::~CRealPlayWidget()
{
    // The exchange clears the record only if it still names this page, so another page's tour
    // stays recorded. On a mismatch it overwrites its first argument, hence the local variable.
    QObject* self = this;
    CGlobalLogic::instance()->tourWidget.compare_exchange_strong(self, nullptr);
}

int CRealPlayWidget::windowMode() const
{
    return m_display->getWindowMode();
}

void CRealPlayWidget::setWindowMode(int count)
{
    m_display->setWindowMode(count);
}

// Numbers below the page are raised to its first window: on a page that starts at 64, window 3
// becomes 64. The active window minus the first is therefore never negative, which the grid index
// in onPTZControl relies on.
void CRealPlayWidget::setActiveWindow(int window)
{
    m_activeWindow = qMax(window, m_firstWindow);
}

// With AutoStream off, or no settings file or key, the request comes back unchanged. Otherwise up
// to 4 windows get main and 9 or more get sub. In between only the first window is main: with 6
// windows from 64 on, window 64 gets 0 and 65 gets 1. It reads the active window, so call it
// before that moves.
int CRealPlayWidget::selectStream(int requested)
{
    OVK_UserInfo user;
    CGlobalLogic::instance()->getLoginedUser(&user);
    const QString file = CAppSettings::userSettingsFile(QString::fromLocal8Bit(user.Name));
    if (file.isEmpty() ||
        !QSettings(file, QSettings::IniFormat).value(QStringLiteral("Monitor/AutoStream")).toBool())
        return requested;
    const int count = m_display->getWindowMode();
    if (count <= 4)
        return 0;
    if (count >= 9)
        return 1;
    return m_activeWindow == m_firstWindow ? 0 : 1;
}

// Goes by the tree's state and not by the button's. isHidden looks at the tree alone, so a page
// that is itself out of sight does not make the tree count as hidden.
void CRealPlayWidget::onToggleDeviceTree()
{
    m_deviceTree->setVisible(m_deviceTree->isHidden());
}

void CRealPlayWidget::onTriggerFunction(int id)
{
    switch (id) {
    case FullScreen:
        emit emitMaximizeWindow(true);
        break;
    case SaveView: {
        CAddViewProjectDlg dialog;
        connect(&dialog, &CAddViewProjectDlg::viewSaved, this, &CRealPlayWidget::onViewSaved);
        dialog.exec();
        break;
    }
    case Tour:
        toggleTour();
        break;
    default:
        break;
    }
}

// The stream is chosen first because it depends on the active window. A channel already open is
// stopped before it is opened again. Only a start that worked moves the active window on, so a
// failed one can be tried again in the same place.
void CRealPlayWidget::onRealPlay(long device, int channel, int stream)
{
    const int chosen = selectStream(stream);
    CGlobalLogic* logic = CGlobalLogic::instance();
    logic->stopPreview(device, channel);
    if (logic->startPreview(device, channel, m_activeWindow, chosen) > 0)
        m_display->activateNext();
}

void CRealPlayWidget::onStopRealPlay(long device, int channel)
{
    CGlobalLogic::instance()->stopPreview(device, channel);
}

// Unlike onRealPlay, passes the requested stream on without selectStream and leaves the active
// window where it is. What the device already plays is stopped before it is opened anew.
void CRealPlayWidget::onPlayDevice(long device, int stream)
{
    CGlobalLogic* logic = CGlobalLogic::instance();
    logic->stopDevicePreview(device);
    logic->startDevicePreview(device, m_activeWindow, stream);
}

void CRealPlayWidget::onStopDevice(long device)
{
    CGlobalLogic::instance()->stopDevicePreview(device);
}

// A device whose details cannot be read is neither asked about nor rebooted. After the question
// only answer 0, the first button, goes on; every other answer leaves the device alone.
void CRealPlayWidget::onRebootDevice(long device)
{
    CGlobalLogic* logic = CGlobalLogic::instance();
    OVK_DeviceInfo info;
    if (logic->getDeviceInfo(device, &info) <= 0)
        return;
    const QString text = tr("Are you sure to restart device:") + QString::fromLocal8Bit(info.Name) +
                         QStringLiteral(" ?");
    if (CMessageBox::question(QApplication::activeWindow(), tr("Prompt"), text, tr("Yes"), tr("No"),
                              QString(), 0, -1) != 0)
        return;
    if (const int result = logic->rebootDevice(device); result < 0)
        FancyMessageBox::showMessage(CGlobalLogic::errorText(result));
}

void CRealPlayWidget::onSynDeviceTime(long device)
{
    if (const int result = CGlobalLogic::instance()->syncDeviceTime(device); result < 0)
        FancyMessageBox::showMessage(CGlobalLogic::errorText(result));
}

// One device talks at a time: the one talking stops first, and asking it again only stops it.
void CRealPlayWidget::onTalk(long device)
{
    CGlobalData* data = CGlobalData::instance();
    CGlobalLogic* logic = CGlobalLogic::instance();
    const int talking = data->talkingDevice();
    if (data->deviceTalkState(talking)) {
        logic->stopTalk(talking);
        data->setDeviceTalking(talking, false);
        if (device == talking) {
            data->setTalkingDevice(-1);
            return;
        }
    }
    if (!data->deviceTalkState(int(device)))
        return;
    logic->startTalk(device);
    data->setDeviceTalking(int(device), true);
    data->setTalkingDevice(int(device));
}

// Talk is marked on when asked for; the library tells later whether it started. One that did not
// is marked off again and says why, once, on whichever live page hears it first.
void CRealPlayWidget::onTalkStartResult(long device, int result)
{
    CGlobalData* data = CGlobalData::instance();
    const DeviceTalkState* state = data->deviceTalkState(int(device));
    // A talk the operator ended before the answer came is no longer marked, so its late failure
    // stops here without a message.
    if (result == 0 || !state || !state->talking)
        return;
    data->setDeviceTalking(int(device), false);
    // Another device may be the talking one by now, and its number must stay, so the record is
    // emptied only if it still holds this device.
    if (data->talkingDevice() == device)
        data->setTalkingDevice(-1);
    FancyMessageBox::showMessage(CGlobalLogic::errorText(result));
}

void CRealPlayWidget::onRemoveGroup(long group)
{
    CGlobalLogic::instance()->removeGroup(group);
}

// All the page's windows are stopped, not just the visible ones, so nothing of the old layout
// plays on behind the new. Slot i goes to the first window plus i: from 64 on, slot 3 opens in 67.
// The saved stream is used without selectStream.
void CRealPlayWidget::onPlayView(int view)
{
    CGlobalLogic* logic = CGlobalLogic::instance();
    OVK_ViewProjectInfo project;
    if (logic->getViewProject(view, &project) <= 0) {
        FancyMessageBox::showMessage(tr("Read view info error"));
        return;
    }
    for (int i = 0; i < kWindows; ++i)
        logic->stopPreviewByWnd(m_firstWindow + i);
    emit emitChangeWindowMode(project.WindowMode);
    for (int i = 0; i < kWindows; ++i) {
        const OVK_ProjectWindow& slot = project.Windows[i];
        if (slot.isValid)
            logic->startPreview(slot.DeviceID, slot.Channel, m_firstWindow + i, slot.Stream);
    }
    // A slot of a device no longer listed opens nothing, and the library tells nothing of it.
    m_display->settleSoon();
}

void CRealPlayWidget::onViewSaved(QString name)
{
    const int result = CGlobalLogic::instance()->createViewProject(
        name.toLocal8Bit().constData(), m_firstWindow, m_display->getWindowMode());
    if (result > 0)
        FancyMessageBox::showMessage(tr("View is added success"));
    else if (result == kNoVideo)
        FancyMessageBox::showMessage(tr("Edd view error,no video"));
    else if (result == kNameExists)
        FancyMessageBox::showMessage(tr("Edd view error,name is exist"));
}

// The grid counts from 0 within the page: index 2 on a page starting at 64 makes window 66 active.
// The tree then selects the window's channel, while an empty window leaves the selection as it
// was.
void CRealPlayWidget::onActiveWnd(int index)
{
    setActiveWindow(m_firstWindow + index);
    const int bound = m_display->boundValue(index);
    if (bound > 0)
        emit emitSelectDeviceChannel(bound & kDeviceBits, bound >> 24);
}

// The number already counts across pages, unlike the index in onActiveWnd. The window becomes
// active first, so the next channel opens in the place just freed.
void CRealPlayWidget::onStopVideo(int window)
{
    setActiveWindow(window);
    CGlobalLogic::instance()->stopPreviewByWnd(m_activeWindow);
}

// A speed change is only stored and goes out with later moves. In a move the library's last
// argument is the reverse of state: press (4, 1) sends code 4 with 0, release (4, 0) sends it with
// 1. Codes 14 to 22, those above 23 and negative ones are dropped. The video check looks at
// presses alone, so a release still goes out and can end a move.
void CRealPlayWidget::onPTZControl(int code, int state)
{
    if (code == kSpeedCode) {
        setPtzSpeed(state);
        return;
    }
    if (code < 0 || code > kLastMoveCode)
        return;
    // The library ignores a move for a window without live video; opening a channel moves the
    // active window on, so the operator is told where the press went instead of nothing.
    if (state == 1 && isVisible() && m_display->boundValue(m_activeWindow - m_firstWindow) <= 0) {
        FancyMessageBox::showMessage(
            tr("The selected window shows no live video: click the camera's window, then use "
               "PTZ"));
        return;
    }
    // ONVIF cameras are driven with pan, tilt, zoom and focus only: an iris press would vanish.
    CGlobalLogic* logic = CGlobalLogic::instance();
    // Both halves of an iris click end here for such a camera, but only the press shows the
    // message, so one click does not show it twice.
    if (const long device = m_display->boundValue(m_activeWindow - m_firstWindow) & kDeviceBits;
        code >= kIrisOpenCode && logic->deviceVendor(device) == OVK_VENDOR_ONVIF) {
        if (state == 1)
            FancyMessageBox::showMessage(logic->notSupportedText(device));
        return;
    }
    logic->sendPTZCommand(m_activeWindow, code, m_ptzSpeed, state == 0 ? 1 : 0);
}

void CRealPlayWidget::onUpdateRecordStatus(long, int, int window, bool recording)
{
    m_display->setRecordButton(window - m_firstWindow, recording);
}

// The tour runs for one page of the program; the page that runs it sets the window count.
void CRealPlayWidget::toggleTour()
{
    CGlobalLogic* logic = CGlobalLogic::instance();
    if (!logic->isTouring()) {
        // Starting closes every live window; without a project nothing would show in them.
        if (logic->getTourProjectsCount() <= 0) {
            offerTourSettings();
            return;
        }
        const int result = logic->startTour(m_firstWindow);
        // The old page must be detached while tourWidget still names it, and before the new
        // connect: a page connected twice would take each mode change twice.
        detachTour();
        logic->tourWidget = this;
        connect(logic, &CGlobalLogic::tourChangeWindowMode, this,
                &CRealPlayWidget::emitChangeWindowMode);
        emit emitUpdateTourStatus(result > 0);
        return;
    }
    stopTour();
}

void CRealPlayWidget::stopTour()
{
    CGlobalLogic* logic = CGlobalLogic::instance();
    const int result = logic->stopTour();
    // The page is read before the record is cleared, and detachTour needs the record too.
    // keepTourView must rewrite the bindings before reopenBoundWindows reads them, or the channels
    // this page had before the tour would open over the view it left.
    auto* tourPage = qobject_cast<CRealPlayWidget*>(logic->tourWidget.load());
    detachTour();
    logic->tourWidget = nullptr;
    if (tourPage)
        tourPage->keepTourView();
    reopenBoundWindows();
    emit emitUpdateTourStatus(result <= 0);
}

void CRealPlayWidget::offerTourSettings()
{
    // Escape or closing answers "No".
    const int answer = CMessageBox::question(QApplication::activeWindow(), tr("Prompt"),
                                             tr("No tour has been set yet, go to set?"), tr("Yes"),
                                             tr("No"), QString(), 0, -1);
    if (answer == 0)
        emit emitGotoFunctionWidget(kTourSettingsPage);
}

// The stopped tour left the view it showed playing on this page: its windows become the page's
// own, and a channel of it no longer belongs to the window the operator had it in.
void CRealPlayWidget::keepTourView()
{
    CGlobalLogic* logic = CGlobalLogic::instance();
    CGlobalData* data = CGlobalData::instance();
    QList<WindowBinding> kept;
    for (int window = m_firstWindow; window < m_firstWindow + kWindows; ++window) {
        // A slot of a device no longer listed opened nothing: there is nothing to keep.
        const int bound = m_display->libraryBinding(window);
        if (bound == 0 || !logic->isWindowPlaying(window))
            continue;
        const int device = bound & kDeviceBits;
        const int channel = bound >> 24;
        kept.append({device, channel, window, logic->liveStream(device, channel)});
    }
    // A binding gives way if it is on this page or shows a channel the view now has. If the tour
    // left channel 2 of device 5 in window 64 and the operator had it in window 3, the binding of
    // 3 goes and is not reopened.
    const auto replaced = [&](const WindowBinding& bound) {
        if (bound.window >= m_firstWindow && bound.window < m_firstWindow + kWindows)
            return true;
        return std::any_of(kept.cbegin(), kept.cend(), [&](const WindowBinding& view) {
            return view.device == bound.device && view.channel == bound.channel;
        });
    };
    for (const WindowBinding& bound : data->windowBindings())
        if (replaced(bound))
            data->removeWindowBinding(bound.window);
    // Added only after the removal, since the test above matches each window of this page and
    // would throw the new bindings out again.
    for (const WindowBinding& view : std::as_const(kept))
        data->addWindowBinding(view.device, view.channel, view.window, view.stream, false, false);
}

// The tour closed every live window but its view's, the library's side only: the windows the
// operator opened on the other pages are still bound, and show their channels again.
void CRealPlayWidget::reopenBoundWindows()
{
    CGlobalLogic* logic = CGlobalLogic::instance();
    for (const WindowBinding& bound : CGlobalData::instance()->windowBindings())
        logic->startPreview(bound.device, bound.channel, bound.window, bound.stream);
}

// Does nothing when no page is recorded, as qobject_cast gives null for null, so it may be called
// before the first tour.
void CRealPlayWidget::detachTour()
{
    CGlobalLogic* logic = CGlobalLogic::instance();
    if (auto* page = qobject_cast<CRealPlayWidget*>(logic->tourWidget.load()))
        disconnect(logic, &CGlobalLogic::tourChangeWindowMode, page,
                   &CRealPlayWidget::emitChangeWindowMode);
}
