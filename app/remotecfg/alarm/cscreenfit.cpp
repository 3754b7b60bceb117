#include "cscreenfit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

CScreenFit::CScreenFit(QWidget* window) : QObject(window), m_window(window) {}

void CScreenFit::install(QWidget* window)
{
    window->installEventFilter(new CScreenFit(window));
}

bool CScreenFit::eventFilter(QObject* watched, QEvent* event)
{
    // Before the window is mapped: it appears in its place at once.
    if (watched == m_window && event->type() == QEvent::Show && !event->spontaneous())
        fit();
    return false;
}

void CScreenFit::fit()
{
    const QRect frame = m_window->frameGeometry();
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = m_window->screen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    // The top-left corner on the screen where the window is larger than it.
    const int x = std::max(free.left(), std::min(frame.left(), free.right() + 1 - frame.width()));
    const int y = std::max(free.top(), std::min(frame.top(), free.bottom() + 1 - frame.height()));
    if (x != frame.left() || y != frame.top())
        m_window->move(x, y);
}
