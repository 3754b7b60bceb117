/*
 * Builds the mode row of a schedule page and returns its three radios for the caller to check and
 * connect; the page owns them as their parent.
 */
#include "scheduleformrows.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>

ScheduleModeRadios addModeRow(QWidget* page, QBoxLayout* layout, const QString& mode,
                              const QString& autoMode, const QString& manual, const QString& close)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(mode, page));
    const ScheduleModeRadios radios{named(new QRadioButton(autoMode, page), "radioButtonAuto"),
                                    named(new QRadioButton(manual, page), "radioButtonManual"),
                                    named(new QRadioButton(close, page), "radioButtonClosed")};
    // A button group is exclusive by default and limits that to these three, whatever other radios
    // the page has.
    auto* group = new QButtonGroup(page);
    for (QRadioButton* radio : {radios.autoMode, radios.manual, radios.closed}) {
        group->addButton(radio);
        row->addWidget(radio);
    }
    row->addStretch();
    layout->addLayout(row);
    return radios;
}
