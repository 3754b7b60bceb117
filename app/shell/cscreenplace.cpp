/*
 * The screen is chosen by its whole geometry, but the room returned leaves out reserved areas such
 * as panels.
 */
#include "cscreenplace.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace {

// How far apart two rectangles lie: 0 when they meet.
int distance(const QRect& one, const QRect& other)
{
    // QRect's right() is the last column inside, so a rectangle ending at 99 and one starting at
    // 100 are 1 apart.
    const int dx = std::max({0, other.left() - one.right(), one.left() - other.right()});
    const int dy = std::max({0, other.top() - one.bottom(), one.top() - other.bottom()});
    return dx + dy;
}

} // namespace

QRect CScreenPlace::room(const QRect& rect)
{
    const QScreen* best = nullptr;
    qint64 mostShown = 0;
    int nearest = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shown = screen->geometry() & rect;
        const qint64 area = qint64(shown.width()) * shown.height();
        const int away = distance(screen->geometry(), rect);
        // The first screen is taken in any case, and a tie keeps the earlier one. Distance counts
        // only while no screen shows any of the rectangle.
        if (!best || area > mostShown || (mostShown == 0 && area == 0 && away < nearest)) {
            best = screen;
            mostShown = area;
            nearest = away;
        }
    }
    return best ? best->availableGeometry() : QRect();
}

QRect CScreenPlace::inside(QRect rect, const QRect& room)
{
    if (room.isEmpty())
        return rect;
    // With a room from 0 to 1919, a width of 300 at 1800 moves to 1920 - 300 = 1620. The outer max
    // lets the left edge win when the rectangle is too wide.
    rect.moveLeft(std::max(room.left(), std::min(rect.left(), room.right() + 1 - rect.width())));
    rect.moveTop(std::max(room.top(), std::min(rect.top(), room.bottom() + 1 - rect.height())));
    return rect;
}

QRect CScreenPlace::onScreen(const QRect& rect)
{
    return inside(rect, room(rect));
}
