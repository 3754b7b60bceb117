// Where the removal of an account put the files it kept, for the administrator to be told: held
// for the life of the process, the newest removal of each name.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class CRemovedAccounts
{
public:
    // folder: where the account's files went; empty when there was nothing to keep.
    static void note(const QByteArray& name, const QString& folder);
    // None when no account of that name was removed.
    static std::optional<QString> folderOf(const QByteArray& name);
};
