/*
 * Moves a folder's entries to another folder so that an interrupted move can be finished or undone
 * from a recorded plan. start() lists the entries, reads the stores' bytes and records the plan
 * before the first rename, then moves the entries and carries the stores. commit() makes the move
 * final by deleting the dropped entries and the emptied source; destroyed without it, the object
 * moves everything back. finish() and undo() need only a plan and look at what is present on disk,
 * so they also work on a half-done move.
 */
#include "cfoldermove.h"

#include "cfoldermovejournal.h"
#include "cfolderplaces.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString inside(const QString& folder, const QString& entry)
{
    return folder + QLatin1Char('/') + entry;
}

QString parentOf(const QString& path)
{
    return QFileInfo(path).path();
}

// A dangling link is an entry too.
bool present(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool renamed(const QString& from, const QString& to)
{
    if (QDir().rename(from, to))
        return true;
    qWarning() << "could not move" << from << "to" << to;
    return false;
}

// A rename or a removal reaches the disk with its folder.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool writeSynced(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // flush() hands QFile's buffer to the system first; fsync alone would not cover bytes still
    // held in it.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(content) == content.size() && file.flush() &&
                         ::fsync(file.handle()) == 0;
    if (!written)
        qWarning() << "could not put back" << path;
    return written;
}

// The stores as they were, wherever they were carried to.
bool putBackStores(const CFolderMove::Plan& plan)
{
    bool all = true;
    for (auto store = plan.stores.cbegin(); store != plan.stores.cend(); ++store) {
        const QString path = inside(plan.target, store.key());
        // A store the move had not reached is absent here and still lies unchanged in the source.
        // The write stands before "&& all" so that one failure does not keep the remaining stores
        // from being put back.
        if (QFileInfo(path).isFile())
            all = writeSynced(path, store.value()) && all;
    }
    return all;
}

// What carrying a store leaves beside it and the move did not bring: an SQLite journal, a settings
// file's unfinished copy. Left, an SQLite journal would be replayed into the store put back.
void clearCarryLeftovers(const CFolderMove::Plan& plan)
{
    const QStringList found =
        QDir(plan.target)
            .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : found) {
        if (plan.entries.contains(entry) || plan.kept.contains(entry))
            continue;
        const bool leftover =
            CFolderPlaces::isStoreEntry(entry) ||
            std::any_of(plan.stores.keyBegin(), plan.stores.keyEnd(), [&](const QString& store) {
                // The dot keeps the match to side files: for a store a.ini, a.ini.tmp goes while
                // a.ini2 stays.
                return entry.startsWith(store + QLatin1Char('.'));
            });
        if (leftover)
            QFile::remove(inside(plan.target, entry));
    }
}

// The commit's part: the dropped entries go, and the old folder when nothing is left in it.
void closeOut(const CFolderMove::Plan& plan)
{
    for (const QString& entry : plan.dropped) {
        // Only a dropped entry that the move itself brought is deleted.
        if (plan.entries.contains(entry))
            QFile::remove(inside(plan.target, entry));
    }
    syncFolder(plan.target);
    // rmdir takes only an empty folder, so kept entries left in the source hold it in place. After
    // a whole move the rename has already taken the folder away.
    if (!plan.whole && QDir().rmdir(plan.source))
        syncFolder(parentOf(plan.source));
}

bool carryStores(const CFolderMove::Plan& plan)
{
    for (auto store = plan.stores.keyBegin(); store != plan.stores.keyEnd(); ++store) {
        const QString path = inside(plan.target, *store);
        // A store no longer in the target is skipped, so finish() can run again after closeOut()
        // has already deleted a dropped one.
        if (QFileInfo(path).isFile() && !CFolderPlaces::carry(path, plan.source, plan.target))
            return false;
        CFolderMoveJournal::step("carried");
    }
    return true;
}

bool moveEntries(const CFolderMove::Plan& plan)
{
    if (plan.whole) {
        // One rename takes the whole folder, but the target's parent has to exist for it.
        if (!QDir().mkpath(parentOf(plan.target)) || !renamed(plan.source, plan.target))
            return false;
        CFolderMoveJournal::step("moved");
        syncFolder(parentOf(plan.source));
        syncFolder(parentOf(plan.target));
        return true;
    }
    if (!QDir().mkpath(plan.target))
        return false;
    // The new target folder's own entry is synced before anything moves into it.
    syncFolder(parentOf(plan.target));
    for (const QString& entry : plan.entries) {
        if (!renamed(inside(plan.source, entry), inside(plan.target, entry)))
            return false;
        CFolderMoveJournal::step("moved");
    }
    syncFolder(plan.source);
    syncFolder(plan.target);
    return true;
}

} // namespace

CFolderMove::CFolderMove(QString source, QString target, QStringList kept, QStringList dropped)
{
    m_plan.source = std::move(source);
    m_plan.target = std::move(target);
    m_plan.kept = std::move(kept);
    m_plan.dropped = std::move(dropped);
}

CFolderMove::~CFolderMove()
{
    // m_journal is set only while a recorded move stands. If undoing fails, the journal is kept,
    // since its plan still describes what is left to put back.
    if (m_journal && !m_committed && !undo(m_plan))
        m_journal->keep();
}

QStringList CFolderMove::entries(const QString& folder) const
{
    if (folder.isEmpty())
        return {};
    QStringList list = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                              QDir::NoDotAndDotDot);
    for (const QString& entry : m_plan.kept)
        list.removeAll(entry);
    return list;
}

// True also when there is nothing to move; m_journal then stays null and placed() is empty. The
// journal is held by address and must outlive this object.
bool CFolderMove::start(CFolderMoveJournal& journal)
{
    m_plan.entries = entries(m_plan.source);
    if (m_plan.entries.isEmpty())
        return true;
    // Kept entries do not count, but any other entry in the target refuses the move before
    // anything is touched.
    if (!entries(m_plan.target).isEmpty())
        return false;
    m_plan.madeTarget = !present(m_plan.target);
    // Renaming the folder as a whole would take kept entries along, so a source that holds one is
    // moved entry by entry.
    m_plan.whole = m_plan.madeTarget &&
                   std::none_of(m_plan.kept.cbegin(), m_plan.kept.cend(), [&](const QString& kept) {
                       return present(inside(m_plan.source, kept));
                   });
    // Every store and side file is read before any store opens: opening one may replay and
    // delete its journal.
    for (const QString& entry : m_plan.entries) {
        const QString path = inside(m_plan.source, entry);
        if (!CFolderPlaces::isStoreEntry(entry) || !QFileInfo(path).isFile())
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        m_plan.stores.insert(entry, file.readAll());
    }
    // Recorded before the first rename, so that no entry is ever moved without a plan to finish or
    // undo it by.
    if (!journal.record(m_plan))
        return false;
    m_journal = &journal;
    CFolderMoveJournal::step("recorded");
    if (moveEntries(m_plan) && carryStores(m_plan))
        return true;
    if (!undo(m_plan))
        journal.keep();
    m_journal = nullptr;
    return false;
}

void CFolderMove::commit()
{
    // Set before closeOut() deletes anything, so the destructor no longer tries to undo the move.
    m_committed = true;
    if (!m_journal)
        return;
    closeOut(m_plan);
    CFolderMoveJournal::step("committed");
}

QString CFolderMove::placed() const
{
    return m_journal ? m_plan.target : QString();
}

bool CFolderMove::finish(const Plan& plan)
{
    if (plan.entries.isEmpty())
        return true;
    bool moved = true;
    if (plan.whole) {
        if (present(plan.source) && !present(plan.target))
            moved = QDir().mkpath(parentOf(plan.target)) && renamed(plan.source, plan.target);
    } else {
        moved = QDir().mkpath(plan.target);
        for (const QString& entry : plan.entries) {
            const QString from = inside(plan.source, entry);
            const QString to = inside(plan.target, entry);
            // Entries already moved are skipped and nothing in the target is overwritten: with a
            // moved and b not, only b is renamed. After a failed rename the rest stay where they
            // are.
            if (moved && present(from) && !present(to))
                moved = renamed(from, to);
        }
    }
    // Carrying again changes nothing that was carried.
    if (!moved || !carryStores(plan))
        return false;
    closeOut(plan);
    return true;
}

bool CFolderMove::undo(const Plan& plan)
{
    if (plan.entries.isEmpty())
        return true;
    if (plan.whole) {
        // Without a target the rename never happened, and a source that is present is not
        // replaced; either way nothing is moved.
        if (!present(plan.target) || present(plan.source))
            return true;
        // Stores are restored and leftovers removed while still in the target, because the rename
        // would otherwise carry them back into the source.
        bool back = putBackStores(plan);
        clearCarryLeftovers(plan);
        back = renamed(plan.target, plan.source) && back;
        syncFolder(parentOf(plan.source));
        syncFolder(parentOf(plan.target));
        return back;
    }
    bool back = putBackStores(plan);
    clearCarryLeftovers(plan);
    for (auto entry = plan.entries.crbegin(); entry != plan.entries.crend(); ++entry) {
        const QString from = inside(plan.target, *entry);
        const QString to = inside(plan.source, *entry);
        if (present(from) && !present(to))
            back = renamed(from, to) && back;
    }
    syncFolder(plan.source);
    syncFolder(plan.target);
    // A target that existed before the move stays, and one the move made goes only if it is empty.
    if (plan.madeTarget && QDir().rmdir(plan.target))
        syncFolder(parentOf(plan.target));
    return back;
}

// Both operators must list the fields in the same order, or a recorded plan would be read back
// into the wrong ones.
QDataStream& operator<<(QDataStream& out, const CFolderMove::Plan& plan)
{
    return out << plan.source << plan.target << plan.kept << plan.dropped << plan.entries
               << plan.whole << plan.madeTarget << plan.stores;
}

QDataStream& operator>>(QDataStream& in, CFolderMove::Plan& plan)
{
    return in >> plan.source >> plan.target >> plan.kept >> plan.dropped >> plan.entries >>
           plan.whole >> plan.madeTarget >> plan.stores;
}
