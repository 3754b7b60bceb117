// What an import of devices.backup left out, told by name: the entries whose names the device
// list already holds, and how many lines held no device entry the list would take.
#pragma once

#include <QCoreApplication>
#include <QStringList>

class CImportReport
{
    Q_DECLARE_TR_FUNCTIONS(CImportReport)

public:
    // Reads the entries' names from the dump in folder before it is imported; listed are the
    // names the device list holds.
    CImportReport(const QString& folder, const QStringList& listed);

    // The lines telling why skipped lines did not go in; empty when none was skipped.
    QString reasons(int skipped) const;

    static QStringList listedNames();

private:
    QStringList m_held;
};
