// The names a shared library's dynamic table offers for binding, read with nm.
#pragma once

#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>

// Every defined global name of library; error gets nm's complaint when it cannot be read.
inline QSet<QString> dynamicExports(const QString& library, QString* error)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {"-D", "--defined-only", "--format=posix", library});
    if (!nm.waitForFinished(30000) || nm.exitCode() != 0) {
        *error = QString::fromLocal8Bit(nm.readAllStandardError());
        return {};
    }
    QSet<QString> exported;
    const QStringList lines = QString::fromLocal8Bit(nm.readAllStandardOutput()).split('\n');
    for (const QString& line : lines) {
        const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
        // Lower-case types are local (the linker may list one a linked layer exports too), but
        // for u, a unique global others bind to; A marks the version nodes.
        if (fields.size() >= 2 && fields[1] != "A" &&
            (fields[1] == fields[1].toUpper() || fields[1] == "u"))
            exported.insert(fields[0]);
    }
    return exported;
}
