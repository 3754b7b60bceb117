#include "calarmtipdock.h"

#include "cappsettings.h"
#include "cmaintabbar.h"
#include "cscreenplace.h"
#include "culpmainwidget.h"

#include <QEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

CAlarmTipDock::CAlarmTipDock(QWidget* tip, CULPMainWidget* window)
    : QObject(tip), m_tip(tip), m_window(window), m_stretch(window->tabBar()->freeStretch())
{
    m_tip->installEventFilter(this);
    m_window->installEventFilter(this);
    m_stretch->installEventFilter(this);
}

void CAlarmTipDock::install(QWidget* tip, CULPMainWidget* window)
{
    auto* dock = new CAlarmTipDock(tip, window);
    // A tip the operator put into the stretch goes back there wherever the window now stands:
    // its old screen point may lie beside the window.
    const std::optional<QPoint> place = CAppSettings::alarmTipPlace();
    const std::optional<int> offset = CAppSettings::alarmTipDockOffset();
    if (place && !offset) {
        dock->settle(*place);
    } else {
        dock->m_offset = offset.value_or(kGap);
        dock->dock();
    }
    dock->keepRoom();
}

bool CAlarmTipDock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tip) {
        // A longer count widens the tip.
        if (event->type() == QEvent::Resize && m_docked)
            dock();
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
            event->type() == QEvent::Hide)
            keepRoom();
        watchTip(event);
        return false;
    }
    // The stretch's own events come after its layout placed it, the window's after it moved.
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::WindowStateChange:
        // A tip beside the window that the window now reaches goes into the stretch.
        if (m_docked)
            dock();
        else if (onWindow(m_tip->geometry()))
            settle(m_tip->pos());
        break;
    default:
        break;
    }
    return false;
}

QRect CAlarmTipDock::stretchRect() const
{
    return QRect(m_stretch->mapToGlobal(QPoint(0, 0)), m_stretch->size());
}

// Right-aligned by default, where new tabs, which come from the left, reach last; on the part of
// the stretch its screen shows when the window reaches past the screen.
void CAlarmTipDock::dock()
{
    if (!m_window || !m_stretch)
        return;
    const QRect stretch = stretchRect();
    QRect room = stretch;
    if (const QScreen* screen = m_stretch->screen()) {
        const QRect seen = stretch & screen->availableGeometry();
        if (seen.width() >= m_tip->width() + 2 * kGap)
            room = seen;
    }
    const int lowest = room.left() + kGap;
    const int highest = room.left() + room.width() - kGap - m_tip->width();
    const int wanted = stretch.left() + stretch.width() - m_offset - m_tip->width();
    const int x = highest < lowest ? highest : std::clamp(wanted, lowest, highest);
    const QWidget* bar = m_stretch->parentWidget();
    const QPoint barTop = bar->mapToGlobal(QPoint(0, 0));
    // Where the screen shows too little of the stretch, the tip stays wholly on the screen.
    const QRect place(x, barTop.y() + (bar->height() - m_tip->height()) / 2, m_tip->width(),
                      m_tip->height());
    m_tip->move(CScreenPlace::inside(place, CScreenPlace::room(stretch)).topLeft());
}

// No tab goes under a shown docked tip.
void CAlarmTipDock::keepRoom()
{
    if (m_window)
        m_window->tabBar()->keepInStretch(m_docked && m_tip->isVisible() ? m_tip->width() + 2 * kGap
                                                                         : 0);
}

bool CAlarmTipDock::onWindow(const QRect& tip) const
{
    return m_window && m_window->isVisible() && !m_window->isMinimized() &&
           m_window->frameGeometry().intersects(tip);
}

void CAlarmTipDock::settle(QPoint place)
{
    const QRect shown = CScreenPlace::onScreen(QRect(place, m_tip->size()));
    m_docked = onWindow(shown) && m_stretch;
    keepRoom();
    if (!m_docked) {
        m_tip->move(shown.topLeft());
        return;
    }
    const QRect stretch = stretchRect();
    m_offset = stretch.left() + stretch.width() - (shown.left() + shown.width());
    dock();
}

// The tip moves itself while the left button drags it; the drop is settled and remembered.
void CAlarmTipDock::watchTip(QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return;
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return;
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressed = true;
        m_pressPlace = m_tip->pos();
        return;
    }
    if (!m_pressed)
        return;
    m_pressed = false;
    if (m_tip->pos() == m_pressPlace)
        return;
    settle(m_tip->pos());
    CAppSettings::setAlarmTipPlace(m_tip->pos(),
                                   m_docked ? std::optional<int>(m_offset) : std::nullopt);
}
