// The X server the tests of this binary run the program on: a private Xvfb, started before the
// program's QApplication exists, with Qt pointed at it.
#pragma once

#include "testdisplay.h"

// The server and the tests' own connection to it; display() is null when it did not start.
TestDisplay& testDisplay();
