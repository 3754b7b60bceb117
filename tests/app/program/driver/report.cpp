/*
 * Empties the report file at construction, then turns tabs and newlines inside a field into
 * spaces, so that each call adds exactly one line.
 */
#include "report.h"

Report::Report(const QString& path) : m_file(path)
{
    m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
}

void Report::line(const QStringList& fields)
{
    QStringList clean;
    for (QString field : fields)
        clean << field.replace(QLatin1Char('\t'), QLatin1Char(' '))
                     .replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_file.write(clean.join(QLatin1Char('\t')).toUtf8() + '\n');
    m_file.flush();
}
