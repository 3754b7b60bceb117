#include "calarmtipdock.h"

#include "cappsettings.h"
#include "cmaintabbar.h"
#include "culpmainwidget.h"

#include <QEvent>
#include <QGuiApplication>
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
    if (const std::optional<QPoint> place = CAppSettings::alarmTipPlace()) {
        dock->m_docked = false;
        dock->moveToRememberedPlace(*place);
    } else {
        dock->dock();
    }
}

bool CAlarmTipDock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tip) {
        // A longer count widens the tip.
        if (event->type() == QEvent::Resize && m_docked)
            dock();
        watchTip(event);
        return false;
    }
    // The stretch's own events come after its layout placed it, the window's after it moved.
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        if (m_docked)
            dock();
        break;
    default:
        break;
    }
    return false;
}

// Right-aligned in the stretch, where new tabs, which come from the left, reach last.
void CAlarmTipDock::dock()
{
    if (!m_window || !m_stretch)
        return;
    const QWidget* bar = m_stretch->parentWidget();
    const QPoint stretchRight = m_stretch->mapToGlobal(QPoint(m_stretch->width(), 0));
    const QPoint barTop = bar->mapToGlobal(QPoint(0, 0));
    m_tip->move(stretchRight.x() - kGap - m_tip->width(),
                barTop.y() + (bar->height() - m_tip->height()) / 2);
}

void CAlarmTipDock::moveToRememberedPlace(QPoint place)
{
    QScreen* screen = QGuiApplication::screenAt(place);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect free = screen->availableGeometry();
        place.setX(std::clamp(place.x(), free.left(),
                              std::max(free.left(), free.right() + 1 - m_tip->width())));
        place.setY(std::clamp(place.y(), free.top(),
                              std::max(free.top(), free.bottom() + 1 - m_tip->height())));
    }
    m_tip->move(place);
}

// The tip moves itself while the left button drags it; a drop somewhere else ends the docking.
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
    m_docked = false;
    CAppSettings::setAlarmTipPlace(m_tip->pos());
}
