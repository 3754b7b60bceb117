#include "cwindowmaximizer.h"

#include "windowmanager.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindowStateChangeEvent>

CWindowMaximizer::CWindowMaximizer(QWidget* window) : QObject(window), m_window(window)
{
    m_window->installEventFilter(this);
}

CWindowMaximizer* CWindowMaximizer::of(QWidget* window)
{
    if (auto* existing =
            window->findChild<CWindowMaximizer*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new CWindowMaximizer(window);
}

bool CWindowMaximizer::isMaximized() const
{
    return m_byHand || m_window->isMaximized();
}

void CWindowMaximizer::maximize()
{
    if (isMaximized())
        return;
    if (windowManagerRuns()) {
        m_window->showMaximized();
        return;
    }
    // Qt would keep its maximised state only until the geometry changes, so the state is kept
    // here instead.
    m_normalGeometry = m_window->geometry();
    QScreen* screen = m_window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        m_window->setGeometry(screen->availableGeometry());
    m_window->show();
    m_byHand = true;
    emit maximizedChanged(true);
}

void CWindowMaximizer::restore()
{
    if (!m_byHand) {
        m_window->showNormal();
        return;
    }
    m_byHand = false;
    m_window->setGeometry(m_normalGeometry);
    emit maximizedChanged(false);
}

bool CWindowMaximizer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        const bool was = change->oldState() & Qt::WindowMaximized;
        if (was != isMaximized())
            emit maximizedChanged(isMaximized());
    }
    return false;
}
