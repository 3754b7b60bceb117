// The X server the tests of this binary run the program on: a private Xvfb, started before the
// program's QApplication exists, with Qt pointed at it.
#pragma once

#include "testdisplay.h"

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
