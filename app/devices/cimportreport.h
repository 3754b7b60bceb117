// What an import of devices.backup did, as the library's report gives it line by line: how many
// devices went in, were listed already or failed, which went in, and which lines were left out
// and why.
#pragma once

#include "cgloballogic.h"

#include <QCoreApplication>
#include <QStringList>

class CImportReport
{
    Q_DECLARE_TR_FUNCTIONS(CImportReport)

public:
    explicit CImportReport(const CGlobalLogic::ImportCounts& counts);

    // The counts: devices added, already listed and failed.
    QString counts() const;
    // The devices added, then each line left out with its number, its entry's name and why;
    // empty when the library told of no line.
    QString notes() const;
    // Why a line was left out (OVK_ImportLineOutcome).
    static QString reason(int outcome);

private:
    const CGlobalLogic::ImportCounts m_counts;
};
