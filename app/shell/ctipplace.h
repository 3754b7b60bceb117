// Where a tip about a field stands: beside the field, never over it, and where the screen has
// room, over no other control of the field's window, so that the rest of the form stays in
// sight while the tip shows.
#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

class CTipPlace
{
public:
    // The top left corner of a tip of that size about the field, never over it: of the places
    // on the screen that cover no other control the nearest, below it, right of it, above it or
    // left of it first, then those slid along its sides and those past the rest of its row;
    // where there is none, below it where the screen has room there, above it where not, moved
    // wholly onto the screen.
    static QPoint beside(const QSize& tip, const QWidget* field);
};
