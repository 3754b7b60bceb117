// The names a shared library's dynamic table offers for binding, read with nm.
#pragma once

#include "spawnedprocess.h"

#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>

// Every defined global name of library; error gets nm's complaint when it cannot be read. nm runs
// through posix_spawn, not QProcess: a QProcess child would leave ThreadSanitizer blind to this
// thread's locks for the rest of the test binary.
inline QSet<QString> dynamicExports(const QString& library, QString* error)
{
    const QTemporaryDir scratch;
    const QString errors = scratch.filePath(QStringLiteral("nm-errors"));
    SpawnedProcess nm;
    std::string output;
    const bool read =
        nm.start({"nm", "-D", "--defined-only", "--format=posix", library.toStdString()},
                 SpawnedProcess::Pipe::Output, {}, errors.toStdString()) &&
        waitFor(
            [&] {
                // Ended before the read: the pipe holds all that is left, so nothing more read
                // is its end.
                const bool ended = !nm.running();
                const size_t before = output.size();
                nm.read(&output, 50);
                return ended && output.size() == before;
            },
            30000) &&
        nm.waitForSuccess(0);
    if (!read) {
        QFile complaint(errors);
        complaint.open(QIODevice::ReadOnly);
        *error = QStringLiteral("nm failed on %1: %2")
                     .arg(library, QString::fromLocal8Bit(complaint.readAll()));
        return {};
    }
    QSet<QString> exported;
    const QStringList lines = QString::fromLocal8Bit(QByteArray::fromStdString(output)).split('\n');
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
