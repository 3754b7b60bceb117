#include "scheduleformrows.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

ScheduleModeRadios addModeRow(QWidget* page, QBoxLayout* layout, const QString& mode,
                              const QString& autoMode, const QString& manual, const QString& close)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(mode, page));
    const ScheduleModeRadios radios{named(new QRadioButton(autoMode, page), "radioButtonAuto"),
                                    named(new QRadioButton(manual, page), "radioButtonManual"),
                                    named(new QRadioButton(close, page), "radioButtonClosed")};
    auto* group = new QButtonGroup(page);
    for (QRadioButton* radio : {radios.autoMode, radios.manual, radios.closed}) {
        group->addButton(radio);
        row->addWidget(radio);
    }
    row->addStretch();
    layout->addLayout(row);
    return radios;
}

CommandButtons addCommandRow(QWidget* page, QBoxLayout* layout, const QString& apply,
                             const QString& ok, const QString& cancel)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    const CommandButtons buttons{new QToolButton(page), new QToolButton(page),
                                 new QToolButton(page)};
    buttons.apply->setText(apply);
    buttons.ok->setText(ok);
    buttons.cancel->setText(cancel);
    for (QToolButton* button : {buttons.apply, buttons.ok, buttons.cancel}) {
        button->setObjectName(QStringLiteral("CommonToolButton"));
        row->addWidget(button);
    }
    layout->addLayout(row);
    return buttons;
}
