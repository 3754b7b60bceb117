// Moves what a user folder holds into another folder together with every stored text that names
// a place inside it (CFolderPlaces), in a way that can be undone until the caller has made the
// change the move belongs to: a move not committed is undone when it goes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>

class CFolderMove
{
public:
    // kept: entries that stay where they are; dropped: entries that go along but are deleted at
    // the commit.
    CFolderMove(QString source, QString target, QStringList kept = {}, QStringList dropped = {});
    ~CFolderMove();
    CFolderMove(const CFolderMove&) = delete;
    CFolderMove& operator=(const CFolderMove&) = delete;

    // Moves and carries; false, with everything as it was, when the target holds something to
    // be moved already or any step fails.
    bool start();
    // The move stands: the dropped entries are deleted, and the old folder too when nothing is
    // left in it.
    void commit();
    // The folder the entries went to; empty when there was nothing to move.
    QString placed() const;

private:
    QStringList entries(const QString& folder) const;
    bool carryStores();
    void undo();

    const QString m_source;
    const QString m_target;
    const QStringList m_kept;
    const QStringList m_dropped;
    bool m_madeTarget = false;
    bool m_committed = false;
    QStringList m_moved;
    // The stores and their side files as they were before they were carried.
    std::map<QString, QByteArray> m_storesBefore;
};
