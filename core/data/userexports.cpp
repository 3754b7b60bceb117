// The user exports: the client users of users.db listed, added, edited and removed.
#include "caccountfolder.h"
#include "cdatacenter.h"
#include "cremovedaccounts.h"
#include "cuserinfomanager.h"
#include "fixedtext.h"
#include "ovkclient.h"

#include <cstring>
#include <memory>

namespace {

// A name the login accepts and the user store keeps whole: a longer one would be cut to the name
// of another account.
bool keepableName(const char* name)
{
    return CDataCenter::isSafeUserName(name) && std::strlen(name) < sizeof(OVK_UserInfo::Name);
}

void commit(const std::unique_ptr<CFolderMove>& move)
{
    if (move)
        move->commit();
}

bool copyUserOut(const std::optional<OVK_UserInfo>& user, OVK_UserInfo* out)
{
    if (!user)
        return false;
    *out = *user;
    return true;
}

} // namespace

OVK_API int32_t OVK_CALL OVK_Client_GetFirstUser(OVK_UserInfo* user)
{
    return user && copyUserOut(CUserInfoManager::instance().firstUser(), user) ? 1 : 0;
}

OVK_API int32_t OVK_CALL OVK_Client_GetNextUser(OVK_UserInfo* user)
{
    return user && copyUserOut(CUserInfoManager::instance().nextUser(), user) ? 1 : 0;
}

OVK_API int32_t OVK_CALL OVK_Client_AddUser(const char* name, const char* password, int32_t rights)
{
    if (!keepableName(name) || !password)
        return OVK_ERR_INVALID_ARG;
    CUserInfoManager& users = CUserInfoManager::instance();
    if (users.findUser(name))
        return OVK_ERR_USER_NAME_USED;
    OVK_UserInfo user;
    fixedtext::write(user.Name, name);
    fixedtext::write(user.Password, password);
    user.Type = 1;
    user.Right = rights;
    // A folder of that name belongs to no account any more: the new account starts clean.
    CFolderMoveJournal journal(name, true);
    std::unique_ptr<CFolderMove> aside;
    if (!CAccountFolder::inUse(name)) {
        aside = CAccountFolder::putAside(name, journal);
        if (!aside)
            return 0;
    }
    const int id = users.addUser(user);
    if (id > 0) {
        journal.rowWritten();
        commit(aside);
    }
    return id;
}

OVK_API int32_t OVK_CALL OVK_Client_RemoveUser(const char* name)
{
    if (!name)
        return OVK_ERR_INVALID_ARG;
    CUserInfoManager& users = CUserInfoManager::instance();
    if (!users.findUser(name))
        return OVK_ERR_USER_NOT_EXIST;
    // What the account recorded and captured is kept aside; its name is free for a new account.
    CFolderMoveJournal journal(name, false);
    std::unique_ptr<CFolderMove> aside;
    if (!CAccountFolder::inUse(name)) {
        aside = CAccountFolder::putAside(name, journal);
        if (!aside)
            return 0;
    }
    if (!users.removeUser(name))
        return 0;
    journal.rowWritten();
    commit(aside);
    CRemovedAccounts::note(name, aside ? aside->placed() : QString());
    return 1;
}

OVK_API int32_t OVK_CALL OVK_Client_GetRemovedUserFolder(const char* name, char* folder,
                                                         int32_t size)
{
    if (!name || !folder || size <= 0)
        return OVK_ERR_INVALID_ARG;
    const std::optional<QString> kept = CRemovedAccounts::folderOf(name);
    if (!kept)
        return OVK_ERR_NOT_EXIST;
    const QByteArray path = kept->toLocal8Bit();
    if (path.size() >= size)
        return OVK_ERR_INVALID_ARG;
    std::memcpy(folder, path.constData(), size_t(path.size()) + 1);
    return int32_t(path.size());
}

OVK_API int32_t OVK_CALL OVK_Client_EditUser(const char* name, const char* newName,
                                             const char* newPassword, int32_t newRights)
{
    if (!name || !keepableName(newName) || !newPassword)
        return OVK_ERR_INVALID_ARG;
    CUserInfoManager& users = CUserInfoManager::instance();
    const std::optional<OVK_UserInfo> current = users.findUser(name);
    if (!current)
        return OVK_ERR_USER_NOT_EXIST;
    OVK_UserInfo edited = *current;
    fixedtext::write(edited.Name, newName);
    fixedtext::write(edited.Password, newPassword);
    edited.Right = newRights;
    const QByteArray from = fixedtext::bytes(current->Name);
    const QByteArray to = fixedtext::bytes(edited.Name);
    // The same name, or one another account holds (which the store refuses), moves no folder.
    if (from == to || users.findUser(to.constData()))
        return users.editUser(current->ID, edited);
    // The account's folder goes with its name; the logged-in account's folder is in use.
    if (CAccountFolder::inUse(from))
        return OVK_ERR_INVALID_ARG;
    // Declared first, so that it goes once both moves are settled.
    CFolderMoveJournal journal(to, true);
    std::unique_ptr<CFolderMove> aside;
    if (!CAccountFolder::inUse(to)) {
        aside = CAccountFolder::putAside(to, journal);
        if (!aside)
            return OVK_ERR_INVALID_ARG;
    }
    // Declared after the put-aside, so that an undo puts the new name's old folder back last.
    const std::unique_ptr<CFolderMove> move = CAccountFolder::rename(from, to, journal);
    if (!move)
        return OVK_ERR_INVALID_ARG;
    const int result = users.editUser(current->ID, edited);
    if (result > 0) {
        journal.rowWritten();
        move->commit();
        commit(aside);
    }
    return result;
}

OVK_API int32_t OVK_CALL OVK_Client_CheckUserExist(const char* name)
{
    return name && CUserInfoManager::instance().findUser(name) ? 1 : 0;
}
