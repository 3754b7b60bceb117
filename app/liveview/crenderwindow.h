// What the program does to a render window outside Qt: the handle the library's player is given,
// and the zoom band drawn as plain X lines, which the player's next picture covers. Where the
// platform has no X windows (off screen) the player gets 0 and nothing is drawn.
#pragma once

#include <QPoint>
#include <cstdint>

namespace CRenderWindow {

// The render windows are X windows the player can draw into.
bool hasXWindows();
// The handle for the library: the X window, or 0 (decode without drawing) without X windows.
intptr_t playerHandle(void* handle);
// The outline of the rectangle with corners p1 and p2, one pixel wide, in red.
void drawBand(void* handle, const QPoint& p1, const QPoint& p2);

} // namespace CRenderWindow
