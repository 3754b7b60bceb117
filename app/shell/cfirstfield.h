// The field an operator fills first in a dialog or card that opens for typing: the first empty
// text field in the tab order, or the first one when each holds text already.
#pragma once

class QWidget;

class CFirstField
{
public:
    // The field, or null when the widget holds no text field that takes typing now.
    static QWidget* of(QWidget* within);
    // Gives the field the keyboard focus, its text selected so that typing replaces a default.
    static void focus(QWidget* within);
};
