// The user exports: the client users of users.db listed, added, edited and removed.
#include "caccountfolder.h"
#include "cdatacenter.h"
#include "cuserinfomanager.h"
#include "fixedtext.h"
#include "ovkclient.h"

#include <cstring>

namespace {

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
    // A user name is the name of the user's data folder: what the login refuses is not stored.
    if (!CDataCenter::isSafeUserName(name) || !password)
        return OVK_ERR_INVALID_ARG;
    CUserInfoManager& users = CUserInfoManager::instance();
    if (users.findUser(name))
        return OVK_ERR_USER_NAME_USED;
    OVK_UserInfo user;
    fixedtext::write(user.Name, name);
    fixedtext::write(user.Password, password);
    // A folder of that name belongs to no account any more: the new account starts clean.
    if (!CAccountFolder::inUse(fixedtext::bytes(user.Name)))
        CAccountFolder::putAside(fixedtext::bytes(user.Name));
    user.Type = 1;
    user.Right = rights;
    return users.addUser(user);
}

OVK_API int32_t OVK_CALL OVK_Client_RemoveUser(const char* name)
{
    if (!name)
        return OVK_ERR_INVALID_ARG;
    CUserInfoManager& users = CUserInfoManager::instance();
    if (!users.findUser(name))
        return OVK_ERR_USER_NOT_EXIST;
    if (!users.removeUser(name))
        return 0;
    // What the account recorded and captured is kept aside; its name is free for a new account.
    if (!CAccountFolder::inUse(name))
        CAccountFolder::putAside(name);
    return 1;
}

OVK_API int32_t OVK_CALL OVK_Client_EditUser(const char* name, const char* newName,
                                             const char* newPassword, int32_t newRights)
{
    if (!name || !CDataCenter::isSafeUserName(newName) || !newPassword)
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
    if (from == to)
        return users.editUser(current->ID, edited);
    // The account's folder goes with its name; the logged-in account's folder is in use.
    if (CAccountFolder::inUse(from))
        return OVK_ERR_INVALID_ARG;
    const std::optional<OVK_UserInfo> holder = users.findUser(to.constData());
    if (!holder && !CAccountFolder::inUse(to))
        CAccountFolder::putAside(to);
    const int result = users.editUser(current->ID, edited);
    if (result > 0)
        CAccountFolder::rename(from, to);
    return result;
}

OVK_API int32_t OVK_CALL OVK_Client_CheckUserExist(const char* name)
{
    return name && CUserInfoManager::instance().findUser(name) ? 1 : 0;
}
