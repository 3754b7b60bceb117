// Moves what a user folder holds into another folder together with every stored text that names
// a place inside it (CFolderPlaces), in a way that can be undone until the caller has made the
// change the move belongs to: a move not committed is undone when it goes. Each move is written
// to the change's journal (CFolderMoveJournal) before its first step, and every step can be
// finished or undone from the journal alone, so a move cut short is settled at the next start.
#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QMap>
#include <QString>
#include <QStringList>

class CFolderMoveJournal;

class CFolderMove
{
public:
    // What a move does, as its journal keeps it.
    struct Plan
    {
        QString source;
        QString target;
        QStringList kept;    // entries that stay where they are
        QStringList dropped; // entries that go along but are deleted at the commit
        QStringList entries; // the entries that go
        bool whole = false;  // the folder goes by one rename
        bool madeTarget = false;
        // The stores and their side files as they were before they were carried.
        QMap<QString, QByteArray> stores;
    };

    // kept: entries that stay where they are; dropped: entries that go along but are deleted at
    // the commit.
    CFolderMove(QString source, QString target, QStringList kept = {}, QStringList dropped = {});
    ~CFolderMove();
    CFolderMove(const CFolderMove&) = delete;
    CFolderMove& operator=(const CFolderMove&) = delete;

    // Records the move in the journal, moves and carries; false, with everything as it was, when
    // the target holds something to be moved already or any step fails.
    bool start(CFolderMoveJournal& journal);
    // The move stands: the dropped entries are deleted, and the old folder too when nothing is
    // left in it.
    void commit();
    // The folder the entries went to; empty when there was nothing to move.
    QString placed() const;

    // A move of a journal cut short at any step: brought to its end (commit included) or undone.
    // False when a step failed; what is left stays as it is.
    static bool finish(const Plan& plan);
    static bool undo(const Plan& plan);

private:
    QStringList entries(const QString& folder) const;

    Plan m_plan;
    CFolderMoveJournal* m_journal = nullptr;
    bool m_committed = false;
};

QDataStream& operator<<(QDataStream& out, const CFolderMove::Plan& plan);
QDataStream& operator>>(QDataStream& in, CFolderMove::Plan& plan);
