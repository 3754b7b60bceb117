// The login exports: a local user or a cloud account logs in, the logged-in user and rights.
#include "ccloudclient.h"
#include "cdatacenter.h"
#include "ovkclient.h"

// The server matters to a cloud login alone; a local one uses just name and password.
OVK_API int32_t OVK_CALL OVK_Client_UserLogin(const char* name, const char* password,
                                              int32_t accountType, const char* server)
{
    switch (accountType) {
    case OVK_PLATFORM_LOCAL:
        return CDataCenter::instance()->loginLocal(name, password);
    case OVK_PLATFORM_CLOUD:
        return CDataCenter::instance()->loginCloud(name, password, server);
    // A known account type without a login answers differently from an unknown one, so the caller
    // can tell them apart.
    case OVK_PLATFORM_PLATFORM:
        return OVK_ERR_NOT_SUPPORTED;
    default:
        return OVK_NOTHING;
    }
}

// The caller gets its own copy of the user record; on a null pointer the data center is not asked.
OVK_API int32_t OVK_CALL OVK_Client_GetLoginedUser(OVK_UserInfo* out)
{
    if (!out)
        return OVK_ERR_INVALID_ARG;
    *out = CDataCenter::instance()->loggedInUser();
    return OVK_SUCCESS;
}

OVK_API int32_t OVK_CALL OVK_Client_GetUserPower(int32_t bit)
{
    return CDataCenter::instance()->userRight(bit);
}

OVK_API int32_t OVK_CALL OVK_Client_CheckAppUpdate(char* buffer)
{
    return CCloudClient::checkUpdate(buffer);
}
