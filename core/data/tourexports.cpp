// The tour project exports: the projects listed, read, added, changed and removed.
#include "ctourinfomanager.h"
#include "ovkclient.h"

namespace {

// The caller passes the code for a missing project, because the walk and the lookup by index
// report it differently. out must already be checked for null, and it stays untouched when there
// is no project.
int32_t copyTourOut(const std::optional<OVK_ProjectInfo>& project, OVK_ProjectInfo* out,
                    int32_t none)
{
    if (!project)
        return none;
    *out = *project;
    return OVK_SUCCESS;
}

} // namespace

OVK_API int32_t OVK_CALL OVK_Client_GetTourProjectsCount()
{
    return CTourInfoManager::instance().count();
}

OVK_API int32_t OVK_CALL OVK_Client_GetFirstTourProject(OVK_ProjectInfo* project)
{
    if (!project)
        return OVK_ERR_INVALID_ARG;
    return copyTourOut(CTourInfoManager::instance().first(), project, OVK_ERR_NOT_EXIST);
}

// The walk takes no position from the caller: the shared manager alone decides what follows, so a
// loop starts with OVK_Client_GetFirstTourProject and ends at OVK_ERR_NOT_EXIST.
OVK_API int32_t OVK_CALL OVK_Client_GetNextTourProject(OVK_ProjectInfo* project)
{
    if (!project)
        return OVK_ERR_INVALID_ARG;
    return copyTourOut(CTourInfoManager::instance().next(), project, OVK_ERR_NOT_EXIST);
}

OVK_API int32_t OVK_CALL OVK_Client_GetTourProject(int32_t tourIndex, OVK_ProjectInfo* project)
{
    if (!project)
        return OVK_ERR_INVALID_ARG;
    // An index without a project gives OVK_NOTHING here, not the OVK_ERR_NOT_EXIST that ends a
    // walk.
    return copyTourOut(CTourInfoManager::instance().project(tourIndex), project, OVK_NOTHING);
}

OVK_API int32_t OVK_CALL OVK_Client_AppendTourProject(OVK_ProjectInfo* project)
{
    if (!project)
        return OVK_ERR_INVALID_ARG;
    return CTourInfoManager::instance().append(*project) ? OVK_SUCCESS : OVK_NOTHING;
}

OVK_API int32_t OVK_CALL OVK_Client_EditTourProject(int32_t tourIndex,
                                                    const OVK_ProjectInfo* project)
{
    if (!project)
        return OVK_ERR_INVALID_ARG;
    // The whole struct is handed over, so a caller that changes one field should read the project
    // first and pass the rest back.
    return CTourInfoManager::instance().edit(tourIndex, *project) ? OVK_SUCCESS : OVK_NOTHING;
}

OVK_API int32_t OVK_CALL OVK_Client_RemoveTourProject(int32_t tourIndex)
{
    return CTourInfoManager::instance().remove(tourIndex) ? OVK_SUCCESS : OVK_NOTHING;
}
