/*
 * Pairs an X server grab with one ungrab, each carried through by XSync.
 */
#include "servergrab.h"

#include <X11/Xlib.h>

ServerGrab::ServerGrab(Display* display) : m_display(display)
{
    XGrabServer(m_display);
    XSync(m_display, False);
}

ServerGrab::~ServerGrab()
{
    release();
}

void ServerGrab::release()
{
    if (!m_display)
        return;
    XUngrabServer(m_display);
    XSync(m_display, False);
    // Makes the destructor's later call do nothing.
    m_display = nullptr;
}
