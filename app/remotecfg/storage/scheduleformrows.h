// The rows the record and snapshot schedule pages share around their week editor. The texts
// come from the page, so each stays in its own translation context.
#pragma once

#include <QString>

class QBoxLayout;
class QRadioButton;
class QWidget;

template <class Widget> Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

struct ScheduleModeRadios
{
    QRadioButton* autoMode;
    QRadioButton* manual;
    QRadioButton* closed;
};

// "Mode" with its three exclusive radios, named as the tests find them.
ScheduleModeRadios addModeRow(QWidget* page, QBoxLayout* layout, const QString& mode,
                              const QString& autoMode, const QString& manual, const QString& close);
