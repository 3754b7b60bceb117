#include "cfoldermove.h"

#include "cfolderplaces.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString inside(const QString& folder, const QString& entry)
{
    return folder + QLatin1Char('/') + entry;
}

} // namespace

CFolderMove::CFolderMove(QString source, QString target, QStringList kept, QStringList dropped)
    : m_source(std::move(source)), m_target(std::move(target)), m_kept(std::move(kept)),
      m_dropped(std::move(dropped))
{}

CFolderMove::~CFolderMove()
{
    if (!m_committed)
        undo();
}

QStringList CFolderMove::entries(const QString& folder) const
{
    if (folder.isEmpty())
        return {};
    QStringList list = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                              QDir::NoDotAndDotDot);
    for (const QString& entry : m_kept)
        list.removeAll(entry);
    return list;
}

bool CFolderMove::start()
{
    const QStringList moving = entries(m_source);
    if (moving.isEmpty())
        return true;
    if (!entries(m_target).isEmpty())
        return false;
    m_madeTarget = !QFileInfo::exists(m_target);
    if (!QDir().mkpath(m_target)) {
        m_madeTarget = false;
        return false;
    }
    for (const QString& entry : moving) {
        if (!QDir().rename(inside(m_source, entry), inside(m_target, entry))) {
            undo();
            return false;
        }
        m_moved << entry;
    }
    if (!carryStores()) {
        undo();
        return false;
    }
    return true;
}

// Every store and side file is read before any store opens: opening one may replay and delete its
// journal.
bool CFolderMove::carryStores()
{
    QStringList stores;
    for (const QString& entry : m_moved) {
        const QString path = inside(m_target, entry);
        if (!CFolderPlaces::isStoreEntry(entry) || !QFileInfo(path).isFile())
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        m_storesBefore[entry] = file.readAll();
        stores << entry;
    }
    for (const QString& entry : stores) {
        if (!CFolderPlaces::carry(inside(m_target, entry), m_source, m_target))
            return false;
    }
    return true;
}

void CFolderMove::commit()
{
    m_committed = true;
    m_storesBefore.clear();
    for (const QString& entry : m_dropped) {
        if (m_moved.contains(entry))
            QFile::remove(inside(m_target, entry));
    }
    // An emptied folder goes; one that keeps what stays stays.
    if (!m_moved.isEmpty())
        QDir().rmdir(m_source);
}

QString CFolderMove::placed() const
{
    return m_moved.isEmpty() ? QString() : m_target;
}

void CFolderMove::undo()
{
    for (const auto& [entry, content] : m_storesBefore) {
        QFile file(inside(m_target, entry));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(content) != content.size())
            qWarning() << "could not put back" << file.fileName();
    }
    m_storesBefore.clear();
    for (auto entry = m_moved.crbegin(); entry != m_moved.crend(); ++entry) {
        if (!QDir().rename(inside(m_target, *entry), inside(m_source, *entry)))
            qWarning() << "could not move back" << inside(m_target, *entry);
    }
    m_moved.clear();
    if (m_madeTarget)
        QDir().rmdir(m_target);
    m_madeTarget = false;
}
