/*
 * Works out where a local account's data lies and prepares the moves that rename this folder or
 * put it aside. Both moves get their paths through of() and pass through started(), which runs
 * them against the caller's journal. The caller then holds a move that is started but not
 * committed, or null when the start failed.
 */
#include "caccountfolder.h"

#include "capphome.h"
#include "cdatacenter.h"
#include "cuserdatafolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

// Gives base itself when nothing exists there, else the first free one of "base (2)", "base (3)"
// and so on.
QString freeName(const QString& base)
{
    QString candidate = base;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = base + QStringLiteral(" (%1)").arg(n);
    return candidate;
}

// The device list with the side files of its store.
QStringList deviceListFiles()
{
    QStringList files;
    // SQLite can hold rows of the list in these side files, so deleting the main file alone could
    // leave device passwords behind.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        files << QLatin1String(CAccountFolder::kDeviceList) + QLatin1String(suffix);
    return files;
}

std::unique_ptr<CFolderMove> started(std::unique_ptr<CFolderMove> move, CFolderMoveJournal& journal)
{
    return move->start(journal) ? std::move(move) : nullptr;
}

} // namespace

QString CAccountFolder::of(const QByteArray& name)
{
    const QString home = CAppHome::path();
    // The name becomes a component of the path, so it is checked before it is joined.
    if (home.isEmpty() || !CDataCenter::isSafeUserName(name.constData()))
        return {};
    return QDir::cleanPath(home + QStringLiteral("/data/users/") + QString::fromLocal8Bit(name));
}

bool CAccountFolder::inUse(const QByteArray& name)
{
    const QString current = CUserDataFolder::path();
    // Only the last component of the current path is compared, with case; without a current folder
    // the answer is false.
    return !current.isEmpty() && QFileInfo(current).fileName() == QString::fromLocal8Bit(name);
}

std::unique_ptr<CFolderMove> CAccountFolder::rename(const QByteArray& oldName,
                                                    const QByteArray& newName,
                                                    CFolderMoveJournal& journal)
{
    // When either path is empty, the result is an empty move that was not started. It is not null,
    // because null means that the move failed.
    const QString source = of(oldName);
    const QString target = of(newName);
    // Without a home there is no folder to move.
    if (source.isEmpty() || target.isEmpty())
        return std::make_unique<CFolderMove>(QString(), QString());
    return started(
        std::make_unique<CFolderMove>(source, target, QStringList{QLatin1String(kMapPictures)}),
        journal);
}

std::unique_ptr<CFolderMove> CAccountFolder::putAside(const QByteArray& name,
                                                      CFolderMoveJournal& journal)
{
    const QString source = of(name);
    if (source.isEmpty())
        return std::make_unique<CFolderMove>(QString(), QString());
    const QString removed =
        QDir::cleanPath(CAppHome::path() + QLatin1Char('/') + QLatin1String(kRemovedFolder));
    // The time is written with dots because Windows allows no colon in a file name. If one name is
    // removed twice within a second, freeName adds " (2)" to the second folder.
    const QString target =
        freeName(removed + QLatin1Char('/') + QString::fromLocal8Bit(name) + QLatin1Char(' ') +
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss")));
    return started(std::make_unique<CFolderMove>(
                       source, target, QStringList{QLatin1String(kMapPictures)}, deviceListFiles()),
                   journal);
}
