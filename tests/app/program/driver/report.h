// The driver's findings, a line each with tab-separated fields, written as they are made so
// that a run cut short still tells how far it came.
#pragma once

#include <QFile>
#include <QStringList>

class Report
{
public:
    explicit Report(const QString& path);

    void line(const QStringList& fields);

private:
    QFile m_file;
};
