// The data folder of a client account (data/users/<name>/) follows the account's renames, so
// its settings, client log, maps and stores stay the account's.
#pragma once

#include <QString>

namespace CUserFolder {

// Whether an account may be renamed from `oldName` to `newName` without touching another
// account's data: the new name is one plain folder name and no folder of that name exists.
bool canTake(const QString& oldName, const QString& newName);
// Moves the old name's folder, when there is one, to the new name.
void move(const QString& oldName, const QString& newName);

} // namespace CUserFolder
