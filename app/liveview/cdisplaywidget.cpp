#include "cdisplaywidget.h"

#include "cgloballogic.h"
#include "cmessagebox.h"
#include "crenderwindow.h"
#include "cuserpower.h"
#include "cvideoframe.h"
#include "cvideownd.h"
#include "fancymessagebox.h"
#include "qsubwidget.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPlatformSurfaceEvent>
#include <QScreen>
#include <QThread>
#include <QWindow>

namespace {

// The live windows' tool strip lies over the top of the surface, above the picture.
constexpr int STRIP_HEIGHT = 20;
// A zoom region is given in 1/8192 of the picture's width and height.
constexpr int PICTURE_SCALE = 8192;
// The container's window limit and its cells' tool-strip style.
constexpr int WINDOW_LIMIT = 64;
constexpr int STRIP_STYLE = 6;
constexpr int PAGE_RECORD_SETTINGS = 8;

CGlobalLogic* gateway()
{
    return CGlobalLogic::instance();
}

// A rectangle from a to b in the library's coordinates, right and bottom inclusive.
struct Region
{
    int left, top, right, bottom;
};

// A selection s in a picture area r mapped onto the picture, inside the region p already shown
// (null: the whole picture).
Region mapSelection(const QRect& s, const QRect& r, const QRect& p)
{
    Region m{};
    if (p.width() != 0 && p.height() != 0) {
        m.left = p.left() + int(qint64(s.left()) * p.width() / r.width());
        m.right = m.left + int(qint64(p.width()) * s.width() / r.width());
        m.top = p.top() + int(qint64(s.top()) * p.height() / r.height());
        m.bottom = m.top + int(qint64(p.height()) * s.height() / r.height());
    } else {
        m.left = int(qint64(s.left()) * PICTURE_SCALE / r.width());
        m.right = int(qint64(s.right()) * PICTURE_SCALE / r.width());
        m.top = int(qint64(s.top()) * PICTURE_SCALE / r.height());
        m.bottom = int(qint64(s.bottom()) * PICTURE_SCALE / r.height());
    }
    if (m.left >= m.right || m.top >= m.bottom)
        return {0, 0, PICTURE_SCALE, PICTURE_SCALE};
    return m;
}

} // namespace

CDisplayWidget::CDisplayWidget(QWidget* parent, int kind, int base, int count)
    : QWidget(parent), m_layout(new QHBoxLayout(this)), m_wnd(new CVideoWnd(this)), m_base(base),
      m_kind(kind)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_wnd);
    m_wnd->initWindows(kind, WINDOW_LIMIT, STRIP_STYLE);
    m_wnd->installEventFilter(this);

    m_wnd->SetShowWndNum(count);
    m_wnd->SetActiveWnd(0);
    m_wnd->setKeepAspect(true);
    m_wnd->setPanelColor(64, 64, 64, 64);
    registerWindows(count);

    connect(this, &CDisplayWidget::changeWindowMode, this, &CDisplayWidget::setWindowMode);
    connect(m_wnd, &CVideoWnd::activeWnd, this, &CDisplayWidget::activeWnd);
    connect(m_wnd, &CVideoWnd::activeWnd, this, &CDisplayWidget::onActiveWnd);
    connect(m_wnd, &CVideoWnd::wndBtnClicked, this, &CDisplayWidget::onVideoOpration);
    connect(m_wnd, &CVideoWnd::ptzContral, this, &CDisplayWidget::ptzControl);
    connect(this, &CDisplayWidget::changeRealResolution, this,
            [this](int window, int width, int height) {
                if (handleOf(window))
                    m_wnd->onRealResolutionChanged(window - m_base, width, height);
            });
    connect(m_wnd, &CVideoWnd::colorChanged, this, &CDisplayWidget::onColorChanged);
    connect(m_wnd, &CVideoWnd::soundWndChanged, this, &CDisplayWidget::onSoundWndChanged);
    connect(m_wnd, &CVideoWnd::sig_OnRightMouseClick, this, &CDisplayWidget::onMouseRightClicked);
    connect(m_wnd, &CVideoWnd::sig_RectanglePoint, this, &CDisplayWidget::slot_RectanglePoint);
    connect(m_wnd, &CVideoWnd::sig_SelectRegion, this, &CDisplayWidget::slot_SelectRegion);
    connect(m_wnd, &CVideoWnd::sig_onPtzClicked, this, &CDisplayWidget::slot_PtzClicked);
    connect(this, &CDisplayWidget::showPtzWidget, m_wnd, &CVideoWnd::showPtzWidget);
    if (isLive()) {
        CGlobalLogic* logic = gateway();
        connect(logic, &CGlobalLogic::liveSoundFailed, this, &CDisplayWidget::onSoundFailed);
        // Every notice that a live channel opened, closed or went elsewhere, and every removed
        // device, may have left a window without its video.
        connect(logic, &CGlobalLogic::showVideoRsp, this, &CDisplayWidget::settleSoon);
        connect(logic, &CGlobalLogic::closeVideoRsp, this, &CDisplayWidget::settleSoon);
        connect(logic, &CGlobalLogic::liveVideoLeft, this, [this](int window, long device) {
            if (handleOf(window))
                m_leftDevice.insert(window, int(device));
        });
        connect(logic, &CGlobalLogic::updateRealPlayStatus, this, &CDisplayWidget::settleSoon);
        connect(logic, &CGlobalLogic::closeVideoByDeviceDisConnect, this,
                &CDisplayWidget::settleSoon);
        connect(logic, &CGlobalLogic::deviceRemoved, this, &CDisplayWidget::settleSoon);
        // A device added again may be the one a window names.
        connect(logic, &CGlobalLogic::deviceAdded, this, &CDisplayWidget::settleSoon);
    }
}

CDisplayWidget::~CDisplayWidget()
{
    // The native windows go with the cells: the library must not draw into them afterwards.
    for (int index = 0; index < m_registered; ++index)
        detachWindow(m_base + index);
}

int CDisplayWidget::boundValue(int index) const
{
    return m_wnd->wndBinding(m_wnd->windowAt(index));
}

void CDisplayWidget::setRecordButton(int index, bool on)
{
    m_wnd->setWndBtnCheck(m_wnd->windowAt(index), Btn_Record, on);
}

void CDisplayWidget::activateNext()
{
    m_wnd->ActiveNext();
}

void CDisplayWidget::showRecording(int index)
{
    setRecordButton(index, gateway()->isRecording(m_base + index));
}

void CDisplayWidget::registerWindows(int count)
{
    for (; m_registered < count; ++m_registered) {
        void* handle = m_wnd->windowAt(m_registered);
        // Only windows the container made: a count it refused names none.
        if (!handle)
            return;
        const int window = m_base + m_registered;
        gateway()->createPlayWindow(window, CRenderWindow::playerHandle(handle), playKind());
        if (isLive()) {
            // The word on a window that stays empty shows over the idle picture.
            m_wnd->widgetOf(handle)->surface()->setTextOverIdlePicture(true);
            tellUnlisted(m_registered);
        }
        QWindow* native = m_wnd->widgetOf(handle)->surface()->renderTarget()->windowHandle();
        if (native) {
            m_nativeWindows.insert(native, window);
            native->installEventFilter(this);
        }
        const int binding = libraryBinding(window);
        if (binding == 0)
            continue;
        onOpenVideo(window, binding);
        // A window that grew into the grid missed the notice of its recording's start.
        showRecording(m_registered);
    }
}

int CDisplayWidget::libraryBinding(int window) const
{
    int device = 0;
    int channel = 0;
    OVK_DeviceInfo info;
    if (gateway()->getWndChannelInfo(window, &device, &channel) <= 0 ||
        gateway()->getDeviceInfo(device, &info) <= 0)
        return 0;
    return int(uint32_t(channel) << 24 | uint32_t(device));
}

int CDisplayWidget::unlistedDevice(int window) const
{
    int device = 0;
    int channel = 0;
    if (gateway()->getWndChannelInfo(window, &device, &channel) <= 0)
        device = m_leftDevice.value(window);
    OVK_DeviceInfo info;
    return device > 0 && gateway()->getDeviceInfo(device, &info) <= 0 ? device : 0;
}

void CDisplayWidget::tellUnlisted(int index)
{
    void* handle = m_wnd->windowAt(index);
    const QString text =
        unlistedDevice(m_base + index) != 0 ? tr("Device No Longer Listed") : QString();
    if (m_wnd->widgetOf(handle)->surface()->text() == text)
        return;
    m_wnd->setWndText(handle, text);
    m_wnd->repaintWnd(handle);
}

void CDisplayWidget::settleSoon()
{
    if (m_settling)
        return;
    m_settling = true;
    QMetaObject::invokeMethod(this, &CDisplayWidget::settleWindows, Qt::QueuedConnection);
}

void CDisplayWidget::settleWindows()
{
    m_settling = false;
    for (int index = 0; index < m_registered; ++index) {
        void* handle = m_wnd->windowAt(index);
        if (!m_wnd->widgetOf(handle)->surface()->isPlaying())
            continue;
        const int bound = m_wnd->wndBinding(handle);
        if (bound == 0 || libraryBinding(m_base + index) != bound)
            showIdle(handle);
    }
    for (int index = 0; index < m_registered; ++index)
        tellUnlisted(index);
}

void CDisplayWidget::showIdle(void* handle)
{
    m_wnd->setWndPlaying(handle, false);
    m_wnd->repaintWnd(handle);
    m_wnd->setWndTitle(handle, QString());
    m_wnd->resetWnd(handle);
    m_wnd->setWndBinding(handle, 0);
    m_wnd->setWndSound(handle, false);
}

void* CDisplayWidget::handleOf(int window) const
{
    const int index = window - m_base;
    return index >= 0 && index < WINDOW_LIMIT ? m_wnd->windowAt(index) : nullptr;
}

void CDisplayWidget::detachWindow(int window)
{
    gateway()->createPlayWindow(window, 0, playKind());
}

void CDisplayWidget::setWindowMode(int count)
{
    m_wnd->SetShowWndNum(count);
    if (count > m_registered)
        registerWindows(count);
    // A tour changes the split once its next view's windows are asked for.
    if (isLive())
        settleWindows();
}

int CDisplayWidget::getWindowMode()
{
    return m_wnd->windowCount(0);
}

// The container is never a top-level window itself: a window manager that framed its native
// window would let it go on its own time after the return to the page and could take it in
// again as a stray window, together with the render targets the library draws into.
void CDisplayWidget::showFullScreen(bool on)
{
    if (on == isGridFullScreen())
        return;
    if (on) {
        m_fullScreen = new QWidget(this, Qt::Window);
        m_fullScreen->installEventFilter(this);
        auto* layout = new QHBoxLayout(m_fullScreen);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_wnd);
        // Where no window manager takes the full-screen state the window sizes itself.
        m_fullScreen->setGeometry(screen()->geometry());
        m_fullScreen->showFullScreen();
        m_fullScreen->raise();
        // Escape must reach the filter on the container.
        m_fullScreen->activateWindow();
        m_wnd->setFocus();
        FancyMessageBox::showMessage(tr("Press the key 'ESC' to exit the full screen"));
    } else {
        m_layout->addWidget(m_wnd);
        m_wnd->show();
        m_fullScreen->hide();
        // Its key or close event may still be on the way.
        m_fullScreen->deleteLater();
        m_fullScreen = nullptr;
    }
}

void CDisplayWidget::onOpenVideo(int window, long binding)
{
    void* handle = handleOf(window);
    if (!handle)
        return;
    m_wnd->setWndPlaying(handle, true);
    m_wnd->resetWnd(handle);
    m_wnd->setWndBinding(handle, int(binding));
}

void CDisplayWidget::onCloseVideo(int window)
{
    // The library answers from its own threads; give its player a moment to let go.
    QThread::msleep(1);
    if (void* handle = handleOf(window))
        showIdle(handle);
    m_wnd->setPanelColor(64, 64, 64, 64);
}

void CDisplayWidget::onVideoOpration(void* handle, Btn_Type_EX button)
{
    const int index = m_wnd->indexOfWindow(handle);
    if (index < 0)
        return;
    const int window = m_base + index;
    switch (button) {
    case Btn_Stop:
        emit stopVideo(window);
        break;
    case Btn_Record: {
        // Recording is the Record right's; without it the window keeps what it does.
        if (!CUserPower::demand(OVK_RIGHT_RECORD)) {
            showRecording(index);
            break;
        }
        OVK_RecordSettings settings;
        gateway()->getRecordSettings(&settings);
        if (settings.Disks.empty())
            askForDisks();
        gateway()->togglePlanRecord(window);
        // The button flipped on the click; it shows a recording only once the library has one,
        // and its start notice turns it on.
        showRecording(index);
        break;
    }
    case Btn_Capture:
        gateway()->captureByWnd(window, 0);
        break;
    case Btn_Audio:
        gateway()->toggleSound(window);
        break;
    }
}

void CDisplayWidget::askForDisks()
{
    // Escape or closing answers "No".
    const int answer = CMessageBox::question(QApplication::activeWindow(), tr("Prompt"),
                                             tr("No disk has been set yet, go to set?"), tr("Yes"),
                                             tr("No"), QString(), 0, -1);
    if (answer == 0)
        emit gotoFunctionWidget(PAGE_RECORD_SETTINGS);
}

void CDisplayWidget::onColorChanged(int brightness, int contrast, int saturation, int hue)
{
    const int index = m_wnd->activeIndex();
    if (index < 0)
        return;
    const int values[] = {brightness, contrast, saturation, hue};
    gateway()->setColorInfo(m_base + index, values);
}

void CDisplayWidget::onActiveWnd(int index)
{
    const int window = m_base + index;
    int values[] = {64, 64, 64, 64};
    gateway()->getColorInfo(window, values);
    m_wnd->setPanelColor(values[0], values[1], values[2], values[3]);
    showRecording(index);
    m_wnd->SetActiveWnd(index);
}

void CDisplayWidget::onSoundWndChanged(void* previous, void* next)
{
    if (m_wnd->wndSound(previous))
        gateway()->closeSound(m_base + m_wnd->indexOfWindow(previous));
    if (m_wnd->wndSound(next))
        gateway()->openSound(m_base + m_wnd->indexOfWindow(next));
}

// The windows of the channel that were to sound show their sound off, and the operator hears why
// from the host that had one of them.
void CDisplayWidget::onSoundFailed(long device, int channel, int result)
{
    const int binding = int(uint32_t(channel) << 24 | uint32_t(device));
    bool turnedOff = false;
    for (int index = 0; index < m_registered; ++index) {
        void* handle = m_wnd->windowAt(index);
        if (m_wnd->wndBinding(handle) != binding || !m_wnd->wndSound(handle))
            continue;
        m_wnd->setWndSound(handle, false);
        m_wnd->setWndBtnCheck(handle, Btn_Audio, false);
        turnedOff = true;
    }
    if (turnedOff)
        FancyMessageBox::showMessage(CGlobalLogic::errorText(result));
}

void CDisplayWidget::onMouseRightClicked(void* handle)
{
    const CVideoWidget* cell = m_wnd->widgetOf(handle);
    if (!cell)
        return;
    QMenu menu(this);
    cell->fillContextMenu(&menu, m_base == 256);
    // An idle live window has nothing to offer: no empty box pops up.
    if (menu.isEmpty())
        return;
    connect(&menu, &QMenu::triggered, this, &CDisplayWidget::onMenuTriggered);
    menu.exec(QCursor::pos());
}

void CDisplayWidget::onMenuTriggered(QAction* action)
{
    void* handle = m_wnd->activeWindow();
    const int window = m_base + m_wnd->activeIndex();
    CVideoWidget* cell = m_wnd->widgetOf(handle);
    if (!action || !cell)
        return;
    const bool on = action->isChecked();
    switch (action->data().toInt()) {
    case 2:
        m_wnd->setWndZoomMode(handle, on ? QSubWidget::ZoomSelection : QSubWidget::NoMouseMode);
        if (!on) {
            gateway()->displayRegion(window, 0, 0, 0, 0, 0, 0, false);
            cell->surface()->setPictureRegion(QRect());
        }
        break;
    case 3:
        m_wnd->setWndSound(handle, on);
        if (on)
            gateway()->openSound(window);
        else
            gateway()->closeSound(window);
        break;
    default:
        break;
    }
}

void CDisplayWidget::slot_RectanglePoint(void* handle, QPoint start, QPoint end)
{
    if (isLive()) {
        start.ry() -= STRIP_HEIGHT;
        end.ry() -= STRIP_HEIGHT;
    }
    CRenderWindow::drawBand(handle, start, end);
}

void CDisplayWidget::slot_SelectRegion(void* handle, QPoint start, QPoint end, int width,
                                       int height)
{
    CVideoWidget* cell = m_wnd->widgetOf(handle);
    if (!cell)
        return;
    const int window = m_base + m_wnd->indexOfWindow(handle);
    QRect area(0, 0, cell->width(), cell->height());
    if (isLive()) {
        start.ry() -= STRIP_HEIGHT;
        end.ry() -= STRIP_HEIGHT;
        area.setTop(STRIP_HEIGHT);
    }
    // No picture area, nothing to select in.
    if (area.width() <= 0 || area.height() <= 0)
        return;
    QSubWidget* surface = cell->surface();
    // The band's corners in either order; QRect::normalized() would shrink a reversed band.
    const QRect band(QPoint(qMin(start.x(), end.x()), qMin(start.y(), end.y())),
                     QPoint(qMax(start.x(), end.x()), qMax(start.y(), end.y())));
    const Region r = mapSelection(band, area, surface->pictureRegion());
    if (gateway()->displayRegion(window, r.left, r.top, r.right, r.bottom, width, height, true) < 0)
        return;
    surface->setPictureRegion(QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)));
}

void CDisplayWidget::slot_PtzClicked()
{
    if (CUserPower::demand(OVK_RIGHT_PTZ))
        emit showPtzWidget(true);
}

bool CDisplayWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_wnd && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && isGridFullScreen()) {
        showFullScreen(false);
        emit setWndModeNum();
    } else if (watched == m_fullScreen && event->type() == QEvent::Close) {
        // The full-screen window closed by other means, or with the program, gives the grid
        // back first.
        showFullScreen(false);
        emit setWndModeNum();
    } else if (event->type() == QEvent::PlatformSurface &&
               static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                   QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
        // Qt takes native windows down on quit, before the widgets go.
        const auto it = m_nativeWindows.constFind(watched);
        if (it != m_nativeWindows.constEnd())
            detachWindow(it.value());
    }
    return QWidget::eventFilter(watched, event);
}
