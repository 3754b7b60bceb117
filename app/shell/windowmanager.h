// Whether a window manager runs on the display: without one an X server leaves a window where
// and as large as the program made it, whatever state the program asks for.
#pragma once

class QByteArray;
class QRect;
class QWidget;

// Off X11 the platform itself places and sizes windows, which counts as a window manager.
bool windowManagerRuns();

// Minimises the window where a window manager runs to iconify it. On a bare X server nothing
// would: the window stays up, so it is shown as it is rather than taken for minimised, and what
// follows its state (the live page's panels, the docked alarm tip) sees it up.
void minimizeWindow(QWidget* window);

// What a native event tells of the window's parent.
enum class Reparent
{
    None,      // nothing: another event, or another window
    ToRoot,    // put back on the root: a manager let the window go
    IntoFrame, // put into a frame: a manager took the window in
};
Reparent reparentOf(const QWidget* window, const QByteArray& eventType, const void* message);

// Asks for the window's geometry through the X server, where a manager that runs turns it into
// its own: Qt learns it from the server alone, as it learns the manager's own moves. Nothing off
// X11.
void requestGeometry(const QWidget* window, const QRect& geometry);
