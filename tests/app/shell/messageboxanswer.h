// Answers the program's modal message box from inside the call that runs it.
#pragma once

#include "cmessagebox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QTimer>
#include <functional>

inline QLabel* textLabel(CMessageBox* box)
{
    return box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
}

inline QWidget* panel(CMessageBox* box)
{
    return textLabel(box)->window();
}

inline QList<QAbstractButton*> buttons(CMessageBox* box)
{
    return box->findChild<QDialogButtonBox*>(QStringLiteral("msgbox_buttonbox"))->buttons();
}

// The box that is up, once its panel shows.
inline CMessageBox* openBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<CMessageBox*>(widget);
        if (box && textLabel(box) && panel(box)->isVisible())
            return box;
    }
    return nullptr;
}

// Opens a box with `open` and lets `act` answer it once it shows; returns what `open` returns.
inline int answer(const std::function<int()>& open, const std::function<void(CMessageBox*)>& act)
{
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (CMessageBox* box = openBox()) {
            poll.stop();
            act(box);
        }
    });
    poll.start();
    return open();
}
