// Reads what tests/app/core/argrecorder wrote: the arguments a started program was given.
#pragma once

#include <QFile>
#include <QStringList>
#include <QTest>

// Waits up to 20 s for the record (the recorder runs detached) and returns its arguments.
inline QStringList recordedArguments(const QString& path)
{
    if (!QTest::qWaitFor([&] { return QFile::exists(path); }, 20000))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList arguments;
    for (const QByteArray& argument : file.readAll().split('\0'))
        arguments << QString::fromLocal8Bit(argument);
    arguments.removeLast(); // after the last terminator
    return arguments;
}
