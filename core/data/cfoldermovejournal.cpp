/*
 * Keeps a file that lists the folder moves of one account change for as long as the outcome is
 * open. A journal object holds the process-wide lock for its lifetime; record() rewrites the whole
 * file before a move starts, and the destructor deletes it unless keep() was called. settle()
 * reads a file left behind, asks its caller whether the account's name is held, and finishes or
 * undoes the listed moves by the answer.
 */
#include "cfoldermovejournal.h"

#include "capphome.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr quint32 kMagic = 0x4f564b4a; // "OVKJ"
constexpr quint32 kVersion = 1;

std::mutex& changeMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<void(const char*)>& stepHook()
{
    static std::function<void(const char*)> hook;
    return hook;
}

void syncFolderOf(const QString& file)
{
    // On POSIX a rename or removal lasts through a power cut only once the folder itself is
    // flushed, so flushing the file alone is not enough.
    const int fd =
        ::open(QFile::encodeName(QFileInfo(file).path()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

void removeJournal(const QString& path)
{
    if (QFile::remove(path))
        syncFolderOf(path);
}

} // namespace

CFolderMoveJournal::CFolderMoveJournal(QByteArray name, bool held)
    : m_running(changeMutex()), m_name(std::move(name)), m_held(held)
{}

CFolderMoveJournal::~CFolderMoveJournal()
{
    if (m_written && !m_kept)
        removeJournal(file());
}

QString CFolderMoveJournal::file()
{
    const QString home = CAppHome::path();
    if (home.isEmpty())
        return {};
    return QDir::cleanPath(home + QStringLiteral("/data/users/") + QLatin1String(kFileName));
}

// Written whole or not at all: a copy is flushed and then takes the journal's name.
bool CFolderMoveJournal::write() const
{
    const QString path = file();
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).path()))
        return false;
    QByteArray content;
    QDataStream out(&content, QIODevice::WriteOnly);
    out << kMagic << kVersion << m_name << m_held << m_plans;
    const QString copy = path + QStringLiteral(".new");
    QFile file(copy);
    // flush() hands Qt's buffer to the system before fsync() forces it to the disk; the other way
    // round, buffered bytes would be missed.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(content) == content.size() && file.flush() &&
                         ::fsync(file.handle()) == 0;
    file.close();
    if (!written ||
        ::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(copy);
        return false;
    }
    syncFolderOf(path);
    return true;
}

bool CFolderMoveJournal::record(const CFolderMove::Plan& plan)
{
    // write() stores m_plans as a whole, so the plan goes in first and comes out again on failure;
    // otherwise a later record() would list a move that never started.
    m_plans << plan;
    if (write()) {
        m_written = true;
        return true;
    }
    m_plans.removeLast();
    return false;
}

void CFolderMoveJournal::rowWritten()
{
    if (m_written)
        step("row written");
}

void CFolderMoveJournal::settle(const std::function<bool(const QByteArray&)>& holds)
{
    // A taken lock means the file belongs to a change still running here, whose moves must not be
    // settled under it.
    std::unique_lock running(changeMutex(), std::try_to_lock);
    if (!running)
        return;
    const QString path = file();
    if (path.isEmpty())
        return;
    // A copy that never took the journal's name belongs to a record() that did not return true, so
    // its newest move had not begun.
    QFile::remove(path + QStringLiteral(".new"));
    QFile journal(path);
    if (!journal.open(QIODevice::ReadOnly))
        return;
    QDataStream in(&journal);
    quint32 magic = 0;
    quint32 version = 0;
    QByteArray name;
    bool held = false;
    QList<CFolderMove::Plan> plans;
    in >> magic >> version >> name >> held >> plans;
    journal.close();
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion) {
        qWarning() << "unreadable folder move journal left as it is:" << path;
        return;
    }
    bool settled = true;
    // Example: a change that deletes an account is written with held = false. If the name is gone,
    // false == false and the moves are finished; if it is still there, they are undone.
    if (holds(name) == held) {
        for (const CFolderMove::Plan& plan : plans)
            settled = CFolderMove::finish(plan) && settled;
    } else {
        // Newest first, because a later move may start from what an earlier one left. A failure
        // does not stop the others, but it keeps the journal.
        for (auto plan = plans.crbegin(); plan != plans.crend(); ++plan)
            settled = CFolderMove::undo(*plan) && settled;
    }
    if (settled)
        removeJournal(path);
    else
        qWarning() << "folder moves not settled, journal kept:" << path;
}

void CFolderMoveJournal::setStepHook(std::function<void(const char*)> hook)
{
    stepHook() = std::move(hook);
}

void CFolderMoveJournal::step(const char* name)
{
    if (stepHook())
        stepHook()(name);
}
