// The pointer of the tests' X server driven through XTest, as an operator's mouse would, for
// drags that run Qt's own drag loop.
#pragma once

#include "xdisplay.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QTest>
#include <QTimer>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <functional>

inline void pointerTo(QPoint at)
{
    XTestFakeMotionEvent(x(), -1, at.x(), at.y(), CurrentTime);
    XFlush(x());
}

inline void button(bool press)
{
    XTestFakeButtonEvent(x(), 1, press ? True : False, CurrentTime);
    XFlush(x());
}

// Runs the steps one a tick from a timer: a drag runs its own event loop inside the mouse
// handling. A step that waits returns false until it may go on; true once every step ran and
// done() holds.
inline bool runPointerSteps(QList<std::function<bool()>> steps, const std::function<bool()>& done)
{
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (!steps.isEmpty() && steps.first()())
            steps.removeFirst();
    });
    ticks.start(40);
    return QTest::qWaitFor([&] { return steps.isEmpty() && done(); }, 30000);
}

// count clicks of the X button at `at` (global) as a hand gives them: the button held 40 ms,
// the clicks 90 ms apart. The clicks go in one request with their delays, which the server
// keeps: neither a late tick of a busy test's timer nor the test's thread waiting for a core
// can stretch a double click past its interval.
inline QList<std::function<bool()>> clickSteps(QPoint at, unsigned xButton, int count)
{
    return {[at] {
                pointerTo(at);
                return true;
            },
            [xButton, count] {
                for (int i = 0; i < count; ++i) {
                    XTestFakeButtonEvent(x(), xButton, True, i > 0 ? 50 : CurrentTime);
                    XTestFakeButtonEvent(x(), xButton, False, 40);
                }
                XFlush(x());
                return true;
            }};
}

// A press at `from`, a glide in eight steps to `to` (global points) and a release there.
inline QList<std::function<bool()>> glideSteps(QPoint from, QPoint to)
{
    QList<std::function<bool()>> steps{[from] {
                                           pointerTo(from);
                                           return true;
                                       },
                                       [] {
                                           button(true);
                                           return true;
                                       }};
    for (int i = 1; i <= 8; ++i)
        steps << [=] {
            pointerTo(from + (to - from) * i / 8);
            return true;
        };
    steps << [] {
        button(false);
        return true;
    };
    return steps;
}

// Presses at from, moves past the drag distance, waits until dragging() holds, glides to `to`
// (global points), a few moves over it for its drag-move handling, and lets go there; true once
// the drag has ended.
inline bool xtestDrag(QPoint from, QPoint to, const std::function<bool()>& dragging)
{
    const auto step = [](std::function<void()> act) {
        return std::function<bool()>([act] {
            act();
            return true;
        });
    };
    QList<std::function<bool()>> steps;
    steps << step([=] { pointerTo(from); }) << step([] { button(true); });
    for (int dx : {2, 6, 12, 20, 30})
        steps << step([=] { pointerTo(from + QPoint(dx, 0)); });
    steps << dragging;
    const QPoint start = from + QPoint(30, 0);
    for (int i = 1; i <= 10; ++i)
        steps << step([=] { pointerTo(start + (to - start) * i / 10); });
    for (int i = 2; i >= 0; --i)
        steps << step([=] { pointerTo(to + QPoint(i, 0)); });
    steps << step([] { button(false); });
    return runPointerSteps(steps, [dragging] { return !dragging(); });
}
