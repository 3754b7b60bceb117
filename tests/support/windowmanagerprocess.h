// A window manager (openbox) on the X server the tests' DISPLAY names, started and stopped by a
// test. It counts as started once it owns the screen: openbox drops the map requests that reach it
// while it starts, leaving those windows unmapped, so a test shows its windows only once a probe
// gets framed.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <X11/Xlib.h>

class WindowManagerProcess
{
public:
    ~WindowManagerProcess() { stop(); }

    static QString program() { return QStandardPaths::findExecutable(QStringLiteral("openbox")); }

    bool start()
    {
        m_process.start(program(), {QStringLiteral("--sm-disable")});
        return m_process.waitForStarted(10000) && framesAProbe();
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(10000);
    }

    // The manager handles the events that reach it in order, so once a probe mapped now is
    // framed it has dealt with everything the program did before.
    static bool caughtUp() { return framesAProbe(); }

private:
    // The manager redirects the maps on the root once it has taken the screen, so a probe mapped
    // then is framed; one mapped before is framed only by a manager that finds it on the screen.
    static bool framesAProbe()
    {
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        const Window root = DefaultRootWindow(display);
        const Window probe = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
        bool framed = false;
        for (int attempt = 0; attempt < 20 && !framed; ++attempt) {
            XUnmapWindow(display, probe);
            XMapWindow(display, probe);
            XFlush(display);
            framed = QTest::qWaitFor(
                [&] {
                    Window rootOut = 0, parent = 0, *children = nullptr;
                    unsigned count = 0;
                    if (!XQueryTree(display, probe, &rootOut, &parent, &children, &count))
                        return false;
                    if (children)
                        XFree(children);
                    return parent != root;
                },
                1000);
        }
        XDestroyWindow(display, probe);
        XCloseDisplay(display);
        return framed;
    }

    QProcess m_process;
};
