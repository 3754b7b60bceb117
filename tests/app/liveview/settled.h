// Showing a widget in a test and letting it settle.
#pragma once

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

// Shows a top-level widget; true once it is exposed and its pending events are handled.
inline bool showSettled(QWidget& widget)
{
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget))
        return false;
    QCoreApplication::processEvents();
    return true;
}
