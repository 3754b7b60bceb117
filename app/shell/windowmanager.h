// Whether a window manager runs on the display: without one an X server leaves a window where
// and as large as the program made it, whatever state the program asks for.
#pragma once

// Off X11 the platform itself places and sizes windows, which counts as a window manager.
bool windowManagerRuns();
