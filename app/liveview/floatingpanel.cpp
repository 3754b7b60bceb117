#include "floatingpanel.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace FloatingPanel {

void makeToolWindow(QWidget* panel)
{
    panel->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    panel->resize(200, 100);
}

void centreOnScreen(QWidget* panel)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const int x = (area.width() - panel->width()) / 2;
    const int y = (area.height() - panel->height()) / 2;
    panel->move(std::max(x, area.left()), std::max(y, area.top()));
}

} // namespace FloatingPanel
