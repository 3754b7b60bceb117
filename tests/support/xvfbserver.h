// A private X server for tests that draw into real windows: Xvfb on a free display number,
// DISPLAY pointed at it while it runs.
#pragma once

#include <string>
#include <sys/types.h>

class XvfbServer
{
public:
    // screen: width x height x depth of screen 0.
    explicit XvfbServer(const std::string& screen = "1280x1024x24");
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool running() const { return !m_display.empty(); }
    const std::string& display() const { return m_display; }
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};
