// The X server the tests of this binary run the program on: a private Xvfb, started before the
// program's QApplication exists, with Qt pointed at it.
#pragma once

#include "testdisplay.h"

class CDisplayWidget;
class QPoint;
class QRect;
class QWidget;

// The server and the tests' own connection to it; display() is null when it did not start.
TestDisplay& testDisplay();

// The tests' connection: read what the server shows, never change it.
Display* x();
Window windowOf(void* handle);
Window windowOf(const QWidget* widget);
// The window's place in its parent and whether it is on screen; false when it does not exist.
bool xGeometry(Window w, QRect* place, bool* viewable);
Window xParent(Window w);
// The place Qt gives the top-level window on the screen is where the server has it: input sent
// to a point Qt names lands there. Waits up to 20 s.
bool placed(const QWidget* window);
// The top-level window is framed by the window manager, and the place Qt gives it on the screen
// is where the server has it: input sent to a point Qt names lands there. Waits up to 20 s.
bool framedAndPlaced(const QWidget* window);
// Whether the window manager says the window is in the state (EWMH) name.
bool xInState(Window w, const char* name);
// The child of the root that holds the window: its window manager's frame, or itself.
Window topOf(Window w);
// Whether the server stacks upper's top-level window above lower's.
bool stackedAbove(Window upper, Window lower);
// The child of the root the server shows at a point of the screen, topmost first; 0 for none.
Window topAt(const QPoint& at);

// The render target of the grid host's window at a grid index.
Window renderTarget(const CDisplayWidget* grid, int index);
// The window's render target is on screen and shows one picture, then another, within limitMs.
bool showsMovingPicture(const CDisplayWidget* grid, int index, int limitMs);
// No picture drawn into the window: unbound, its render target off screen under the idle
// picture, within limitMs.
bool showsIdle(const CDisplayWidget* grid, int index, int limitMs);
// The window shows its empty placeholder on the screen: unbound, its render target off screen,
// and what the server shows inside its surface is what Qt paints there, the idle picture, not
// what was on the screen before, within limitMs.
bool showsPlaceholder(const CDisplayWidget* grid, int index, int limitMs);
