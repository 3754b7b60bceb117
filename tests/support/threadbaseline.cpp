/*
 * Tells which threads have started since a noted moment by comparing two listings of
 * /proc/self/task. The constructor stores the first listing; newSince takes a fresh one and
 * subtracts the note, and both the count and the timed wait rest on it.
 */
#include "threadbaseline.h"

#include "waitfor.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <iterator>
#include <thread>

namespace {

QByteArray taskFile(int tid, const char* name)
{
    QFile file(QStringLiteral("/proc/self/task/%1/%2").arg(tid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

ThreadBaseline::ThreadBaseline()
{
    std::thread([] {}).join();
    m_noted = running();
}

std::set<ThreadBaseline::ThreadId> ThreadBaseline::running()
{
    // The start time is field 22 of the stat line and the state is field 3, hence 22 - 3 = 19.
    constexpr int kStartTimeField = 19; // counted from the state, the first field after the name
    std::set<ThreadId> out;
    const QStringList tasks =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        const int tid = task.toInt();
        const QByteArray stat = taskFile(tid, "stat");
        // The name in parentheses may hold spaces and parentheses of its own.
        const qsizetype nameEnd = stat.lastIndexOf(')');
        if (nameEnd < 0)
            continue; // ended while the list was read
        // Skips the parenthesis and the space after it, so that fields[0] is the state.
        const QList<QByteArray> fields = stat.mid(nameEnd + 2).split(' ');
        if (fields.size() <= kStartTimeField)
            continue;
        out.emplace(tid, fields[kStartTimeField].toULongLong());
    }
    return out;
}

std::set<ThreadBaseline::ThreadId> ThreadBaseline::newSince() const
{
    const std::set<ThreadId> now = running();
    std::set<ThreadId> added;
    // Both sets are sorted by number, then start time; a reused number has another start time and
    // so counts as new.
    std::set_difference(now.begin(), now.end(), m_noted.begin(), m_noted.end(),
                        std::inserter(added, added.end()));
    return added;
}

int ThreadBaseline::started() const
{
    return int(newSince().size());
}

testing::AssertionResult ThreadBaseline::ended() const
{
    if (waitFor([&] { return newSince().empty(); }))
        return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << "threads started since the note still run:";
    for (const auto& [tid, start] : newSince())
        failure << ' ' << tid << " (" << taskFile(tid, "comm").trimmed().constData() << ')';
    return failure;
}
