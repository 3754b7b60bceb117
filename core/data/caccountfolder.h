// The data folder of a local account, data/users/<name> under the program's home: it follows the
// account's renames with every stored text that names a place inside it, and a removed account's
// folder is put aside, so that no later account of that name finds its devices, device passwords,
// logs or settings. Its "maps" folder never moves: the one map file of every user names those
// pictures by their full path.
#pragma once

#include "cfoldermove.h"
#include "cfoldermovejournal.h"

#include <QByteArray>
#include <QString>
#include <memory>

class CAccountFolder
{
public:
    // Where removed accounts' folders are kept, under the home: "<name> <yyyy-MM-dd hh.mm.ss>".
    static constexpr const char* kRemovedFolder = "data/removedusers";
    // The removed account's device list: it holds the device passwords and is not kept.
    static constexpr const char* kDeviceList = "devices.db";
    static constexpr const char* kMapPictures = "maps";

    // The account's folder; empty when there is no home or the name is not one folder name.
    static QString of(const QByteArray& name);

    // Whether the logged-in user's stores keep their files in a folder of that name (a cloud
    // account's program settings lie in data/users too).
    static bool inUse(const QByteArray& name);

    // Moves what the old name's folder holds, when there is anything, to the new name's, with
    // every stored text naming a place inside it; null, with nothing changed, when it cannot (the
    // new name's folder holds more than map pictures, a move failed or a store could not be
    // carried). The move is undone unless it is committed; the journal keeps it until then.
    static std::unique_ptr<CFolderMove> rename(const QByteArray& oldName, const QByteArray& newName,
                                               CFolderMoveJournal& journal);
    // Puts what the account's folder holds, when there is anything, under the removed accounts'
    // folder the same way; its device list is deleted at the commit.
    static std::unique_ptr<CFolderMove> putAside(const QByteArray& name,
                                                 CFolderMoveJournal& journal);
};
