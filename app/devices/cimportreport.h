// What an import of devices.backup did beyond its counts, as the library told it line by line:
// the entries it refused and why, and those it shows in the default group.
#pragma once

#include "cgloballogic.h"

#include <QCoreApplication>
#include <QStringList>

class CImportReport
{
    Q_DECLARE_TR_FUNCTIONS(CImportReport)

public:
    explicit CImportReport(const CGlobalLogic::ImportCounts& counts);

    // One line per reason, empty when there is nothing to tell beyond the counts.
    QString notes() const;

private:
    const CGlobalLogic::ImportCounts m_counts;
};
