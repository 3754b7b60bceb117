// Keeps what the program puts on the screen wholly on it: a tip, a message or a window comes
// onto the free area of its screen by the shortest move, whatever stands at the screen's edge
// (a window reaching past it, a field beside it).
#pragma once

#include <QRect>

class CScreenPlace
{
public:
    // The free area of the screen that shows most of the rectangle, else of the one nearest to
    // it; empty without a screen.
    static QRect room(const QRect& rect);
    // The rectangle moved the shortest way into the room; one larger than the room keeps its
    // top-left corner in it. An empty room leaves it where it is.
    static QRect inside(QRect rect, const QRect& room);
    // The rectangle moved into the room of its screen.
    static QRect onScreen(const QRect& rect);
};
