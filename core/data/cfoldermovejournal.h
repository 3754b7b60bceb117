// The journal of an account change that moves user folders: written, and flushed to the disk,
// before a move takes its first step and removed once the change is settled, so that a change cut
// short (a crash, a power cut) is finished or undone when the user store is next loaded. Whether
// the change stands is decided by users.db: it stands when the account's name is held there, or
// no longer held, as the change meant it to be. One account change runs at a time.
#pragma once

#include "cfoldermove.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <mutex>

class CFolderMoveJournal
{
public:
    static constexpr const char* kFileName = "foldermoves.journal";

    // name: the account whose row decides; held: whether the change leaves it held in users.db.
    CFolderMoveJournal(QByteArray name, bool held);
    // The journal goes, unless a move could not be undone whole.
    ~CFolderMoveJournal();
    CFolderMoveJournal(const CFolderMoveJournal&) = delete;
    CFolderMoveJournal& operator=(const CFolderMoveJournal&) = delete;

    // Adds a move about to start; false, with the journal as it was, when it cannot be written.
    bool record(const CFolderMove::Plan& plan);
    // The account's row was written: the change stands from now on.
    void rowWritten();
    // Leaves the journal for the next load to settle.
    void keep() { m_kept = true; }

    // Settles a journal left by a change cut short: its moves are finished when the account's row
    // is as the change meant it, else undone. holds: whether users.db holds a name. Nothing is
    // done while a change of this process is running.
    static void settle(const std::function<bool(const QByteArray&)>& holds);

    // Test seam: called at each step of a change, with the step's name.
    static void setStepHook(std::function<void(const char*)> hook);
    static void step(const char* name);

    // The journal's file; empty without a home.
    static QString file();

private:
    bool write() const;

    std::unique_lock<std::mutex> m_running;
    const QByteArray m_name;
    const bool m_held;
    QList<CFolderMove::Plan> m_plans;
    bool m_written = false;
    bool m_kept = false;
};
