// A grab of the X server for the scope of a test, released on every way out of it: a failed
// assertion returns from the test with the server still grabbed otherwise, and every other
// client, the player's drawing among them, waits for it for good.
#pragma once

struct _XDisplay;
using Display = _XDisplay;

class ServerGrab
{
public:
    // Grabs and waits until the server has done so.
    explicit ServerGrab(Display* display);
    ~ServerGrab();
    ServerGrab(const ServerGrab&) = delete;
    ServerGrab& operator=(const ServerGrab&) = delete;

    // Releases the grab before the scope ends.
    void release();

private:
    Display* m_display;
};
