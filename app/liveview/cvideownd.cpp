/*
 * Makes video windows on demand and then finds them in two ways: by render handle in m_registry
 * and by grid index in m_order. initWindows has to come first, as it adds the page and stores the
 * settings that SetShowWndNum and createWindow read. Calls from the host are looked up and go on
 * to the window or its surface; an unknown handle or index does nothing or gives a neutral value.
 * Clicks come back through the slots, which update the grid's state before its own signals go out.
 */
#include "cvideownd.h"

#include "ccolorcontrolwidget.h"
#include "cmonitorwidget.h"
#include "cplayviewwidget.h"
#include "cptzctrlpanel.h"
#include "ctourviewwidget.h"
#include "cvideowindow.h"
#include "qsubwidget.h"
#include "sidebar.h"
#include "skin.h"

#include <QKeyEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Only styles above 5 make the strip translucent, so tour windows avoid that whatever style
// initWindows was given.
constexpr int kTourStyle = 5;

} // namespace

CVideoWnd::CVideoWnd(QWidget* parent) : QFrame(parent), m_stack(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("CVideoWnd"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignTop);
    layout->addWidget(m_stack);
    loadSkin();
}

// createWindow reads the kind and style, and SetShowWndNum checks the limit and needs a page, so
// all are in place before the first window is made. Call it once: each call adds a page and
// connects the shared panels again.
void CVideoWnd::initWindows(int kind, int limit, int style)
{
    m_kind = kind;
    m_limit = limit;
    m_style = style;
    addPage();
    SetShowWndNum(1);
    if (CColorControlWidget* colour = CColorControlWidget::instance()) {
        connect(colour, &CColorControlWidget::colorChanged, this, &CVideoWnd::colorChanged);
        connect(colour, &CColorControlWidget::colorDefault, this, &CVideoWnd::colorDefault);
        connect(colour, &CColorControlWidget::defaultColor, this, &CVideoWnd::defaultColor);
    }
    if (CPtzCtrlPanel* ptz = CPtzCtrlPanel::instance())
        connect(ptz, &CPtzCtrlPanel::ptzContral, this, &CVideoWnd::ptzContral);
}

void CVideoWnd::addPage()
{
    auto* page = new CVideoWindow(this);
    page->hide();
    m_pages.append(page);
    m_stack->addWidget(page);
}

CVideoWindow* CVideoWnd::currentPage() const
{
    return m_pages.value(m_currentPage);
}

CVideoWidget* CVideoWnd::createWindow()
{
    // Taken before the append, so index() equals the position in m_order, which windowAt and
    // ActiveNext rely on: the fifth window made has index 4 and is m_order.at(4).
    const int index = int(m_order.size());
    CVideoWidget* cell = nullptr;
    // The parent passed is the grid, not the page, because the window connects itself to its
    // parent's members of the same names. The page's layout takes the window over later.
    switch (m_kind) {
    case 2:
        cell = new CPlayViewWidget(this, index);
        break;
    case 5:
        cell = new CTourViewWidget(this, index, kTourStyle);
        break;
    default:
        cell = new CMonitorWidget(this, index, m_style);
        break;
    }
    connect(cell, &CVideoWidget::sig_ChangeProtortion, this, &CVideoWnd::slot_OnChangeProtortion);
    if (auto* live = qobject_cast<CMonitorWidget*>(cell)) {
        connect(live, &CMonitorWidget::sig_onPtzClicked, this, &CVideoWnd::sig_onPtzClicked);
        connect(this, &CVideoWnd::showPtzWidget, live, &CMonitorWidget::onShowPtzWidget);
    }
    cell->setSurfaceAcceptDrops(false);
    cell->surface()->setKeepAspect(m_keepAspect);
    // The handle is read once and is the key from here on, so a window must keep its render handle
    // for as long as it lives.
    m_registry.insert(cell->renderHandle(), cell);
    m_order.append(cell);
    return cell;
}

// Grows the page when it has too few windows, otherwise only changes how many are shown. With 4
// made, n = 9 needs 5 more; under a limit of 6 that is refused before anything changes. Going from
// 9 back to 4 makes need -5, and the five extra windows are hidden but keep their indexes and
// handles for the next larger split.
void CVideoWnd::SetShowWndNum(int n)
{
    if (n < 0 || n > kMaxWindows || m_pages.isEmpty())
        return;
    CVideoWindow* page = m_pages.first();
    const int need = n - int(page->cells().size());
    if (need > 0) {
        if (m_order.size() + need > m_limit)
            return;
        for (int i = 0; i < need; ++i)
            page->addCell(createWindow());
    }
    m_shown = n;
    page->setShownCount(n);
    page->updateLayout();
    if (SideBar* bar = SideBar::instance())
        bar->raise();
}

int CVideoWnd::activeIndex() const
{
    return indexOfWindow(m_active);
}

int CVideoWnd::indexOfWindow(void* handle) const
{
    const CVideoWidget* cell = widgetOf(handle);
    return cell ? cell->index() : -1;
}

void* CVideoWnd::windowAt(int index) const
{
    const CVideoWidget* cell = m_order.value(index);
    return cell ? cell->renderHandle() : nullptr;
}

int CVideoWnd::windowCount(int page) const
{
    const CVideoWindow* p = m_pages.value(page);
    return p ? p->shownCount() : 0;
}

void CVideoWnd::setWndText(void* handle, const QString& text)
{
    if (CVideoWidget* cell = widgetOf(handle))
        emit cell->sig_wndMesInfo(WndMes_Text, 0, text);
}

void CVideoWnd::setWndTitle(void* handle, const QString& text)
{
    if (CVideoWidget* cell = widgetOf(handle))
        cell->setTitleText(text);
}

void CVideoWnd::setWndPlaying(void* handle, bool playing)
{
    if (CVideoWidget* cell = widgetOf(handle))
        cell->surface()->setPlaying(playing);
}

void CVideoWnd::repaintWnd(void* handle)
{
    if (CVideoWidget* cell = widgetOf(handle))
        cell->surface()->update();
}

void CVideoWnd::resetWnd(void* handle)
{
    if (CVideoWidget* cell = widgetOf(handle))
        emit cell->sig_resetWnd();
}

void CVideoWnd::setWndBinding(void* handle, int binding)
{
    if (CVideoWidget* cell = widgetOf(handle))
        cell->setBinding(binding);
}

int CVideoWnd::wndBinding(void* handle) const
{
    const CVideoWidget* cell = widgetOf(handle);
    return cell ? cell->binding() : 0;
}

void CVideoWnd::setWndBtnCheck(void* handle, int button, bool checked)
{
    CVideoWidget* cell = widgetOf(handle);
    // Other numbers are dropped before the cast to the enum.
    if (cell && (button == Btn_Record || button == Btn_Audio))
        emit cell->sig_setBtnCheck(Btn_Type_EX(button), checked);
}

void CVideoWnd::setWndSound(void* handle, bool on)
{
    if (CVideoWidget* cell = widgetOf(handle))
        cell->setSoundOn(on);
}

bool CVideoWnd::wndSound(void* handle) const
{
    const CVideoWidget* cell = widgetOf(handle);
    return cell && cell->soundOn();
}

void CVideoWnd::setWndZoomMode(void* handle, int mode)
{
    if (CVideoWidget* cell = widgetOf(handle))
        cell->surface()->setMouseMode(mode);
}

void CVideoWnd::setWndRatio(void* handle, double ratio)
{
    if (CVideoWidget* cell = widgetOf(handle))
        cell->surface()->setRatio(ratio);
}

void CVideoWnd::setWndFollowStream(void* handle, bool on)
{
    if (CVideoWidget* cell = widgetOf(handle))
        cell->surface()->setFollowStream(on);
}

void CVideoWnd::setWndStreamRatio(int index, double ratio)
{
    if (CVideoWidget* cell = m_order.value(index))
        cell->surface()->setStreamRatio(ratio);
}

void CVideoWnd::setKeepAspect(bool on)
{
    if (on == m_keepAspect)
        return;
    // Kept as well as applied, because createWindow reads it for each new window.
    m_keepAspect = on;
    for (CVideoWidget* cell : std::as_const(m_order))
        cell->surface()->setKeepAspect(on);
}

void CVideoWnd::setPanelColor(int brightness, int contrast, int saturation, int hue)
{
    if (CColorControlWidget* panel = CColorControlWidget::instance())
        panel->setColor(brightness, contrast, saturation, hue);
}

void CVideoWnd::ActiveNext(bool)
{
    const CVideoWindow* page = currentPage();
    // The other windows are hidden while one is maximised, so moving on would activate one that
    // cannot be seen.
    if (page && page->showMode() == CVideoWindow::MaximisedMode)
        return;
    const CVideoWidget* from = widgetOf(m_active);
    if (!from) {
        if (m_registry.isEmpty())
            return;
        from = m_registry.first();
    }
    // Wraps at the number shown, not the number made. With 4 shown, window 1 leads to 2 and window
    // 3 to 0; an active window 8 left from a larger split also leads to 0.
    const int next = from->index() + 1 < m_shown ? from->index() + 1 : 0;
    SetActiveWnd(m_order.at(next)->renderHandle(), true);
}

void CVideoWnd::SetActiveWnd(void* handle, bool emitSignals)
{
    CVideoWidget* cell = widgetOf(handle);
    if (handle == m_active || !cell)
        return;
    cell->setActive(true, false);
    if (CVideoWidget* previous = widgetOf(m_active))
        previous->setActive(false, false);
    // The old handle is saved for soundWndChanged and is null on the first activation. m_active
    // changes before the signals, so a receiver that asks activeWindow() gets the new window.
    void* const previous = m_active;
    m_active = handle;
    if (emitSignals) {
        emit sig_activeWnd(handle);
        emit activeWnd(cell->index());
    }
    emit soundWndChanged(previous, handle);
}

void CVideoWnd::SetActiveWnd(int index)
{
    if (index >= 0 && index < m_order.size())
        SetActiveWnd(m_order.at(index)->renderHandle(), false);
}

void CVideoWnd::slot_setActiveWnd(void* handle)
{
    SetActiveWnd(handle, true);
}

void CVideoWnd::slot_OnWndBtnClicked(void* handle, Btn_Type_EX button)
{
    CVideoWidget* cell = widgetOf(handle);
    if (!cell)
        return;
    // Flipped before the signal, so a receiver that calls wndSound gets the state after the click.
    if (button == Btn_Audio)
        cell->setSoundOn(!cell->soundOn());
    emit wndBtnClicked(handle, button);
}

void CVideoWnd::slot_OnRightMouseClick(void* handle)
{
    if (widgetOf(handle))
        emit sig_OnRightMouseClick(handle);
}

void CVideoWnd::slot_dbWndClick(void* handle)
{
    CVideoWindow* page = currentPage();
    // From the grid mode changeShowMode hides each window whose handle differs, so an unknown
    // handle would leave the page blank.
    if (page && widgetOf(handle))
        page->changeShowMode(handle);
}

void CVideoWnd::slot_OnChangeProtortion(void* handle, int mode)
{
    CVideoWidget* cell = widgetOf(handle);
    if (!cell)
        return;
    QSubWidget* surface = cell->surface();
    switch (mode) {
    case 0:
        surface->setFollowStream(false);
        surface->setRatio(0);
        break;
    case 1:
        surface->setFollowStream(true);
        break;
    case 2:
        surface->setFollowStream(false);
        surface->setRatio(4.0 / 3.0);
        break;
    case 3:
        surface->setFollowStream(false);
        surface->setRatio(16.0 / 9.0);
        break;
    default:
        break;
    }
}

void CVideoWnd::onRealResolutionChanged(int index, int width, int height)
{
    // The cast keeps the fraction: 704 by 576 gives about 1.22, where integer division would give
    // 1. A height of 0 leaves the old ratio in place.
    if (height != 0)
        setWndStreamRatio(index, double(width) / height);
}

void CVideoWnd::keyPressEvent(QKeyEvent* event)
{
    // Accepting ends the event here, so a key press that reaches the grid does not go on to its
    // parent.
    event->accept();
}

void CVideoWnd::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
}
