/*
 * Watches a window through an event filter and, on a show the program itself causes, moves it
 * where CScreenPlace puts its frame.
 */
#include "cscreenfit.h"

#include "cscreenplace.h"

#include <QEvent>
#include <QWidget>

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
    const QRect fitted = CScreenPlace::onScreen(frame);
    // move() places the frame's corner, so the frame's rectangle is compared.
    if (fitted.topLeft() != frame.topLeft())
        m_window->move(fitted.topLeft());
}
