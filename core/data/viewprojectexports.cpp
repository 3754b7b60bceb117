// The view project exports: a project made from the live windows of a range, listed, read and
// removed.
#include "cclientcontext.h"
#include "cviewprojectinfomanager.h"
#include "cwndstate.h"
#include "ovkclient.h"

#include <cstring>

namespace {

// Windows of a range that can be stored: a project has 64 slots.
constexpr int64_t kLastWindowEnd = 499;

// Leaves out as it was when there is no project, and returns the code the caller chose for that
// case.
int32_t copyViewProjectOut(const std::optional<OVK_ViewProjectInfo>& project,
                           OVK_ViewProjectInfo* out, int32_t none)
{
    if (!project)
        return none;
    *out = *project;
    return OVK_SUCCESS;
}

} // namespace

// Checks the range, then the name, then collects the open windows. The sum is taken in 64 bits so
// that a large first cannot overflow: first 480 with count 19 ends at 499 and passes, with count
// 20 it is refused.
OVK_API int32_t OVK_CALL OVK_Client_CreateViewProject(const char* name, int32_t first,
                                                      int32_t count)
{
    // A range wider than the project's slots would lose windows: it is refused.
    if (!name || first < 0 || count < 0 || int64_t(first) + count > kLastWindowEnd ||
        count > OVK_PROJECT_WINDOWS)
        return OVK_ERR_INVALID_ARG;
    OVK_ViewProjectInfo project;
    // Zeroed first, so that skipped slots stay invalid and the name, copied to at most one byte
    // less than its field, keeps a closing NUL.
    std::memset(static_cast<void*>(&project), 0, sizeof project);
    std::memcpy(project.Name, name, strnlen(name, sizeof project.Name - 1));
    CViewProjectInfoManager& store = CViewProjectInfoManager::instance();
    // Looks up the name as stored, after any cut, so two long names that differ only past the
    // field count as the same.
    if (store.findByName(project.Name))
        return OVK_ERR_VIEW_NAME_USED;
    // The size of the range, closed windows included, not the number of open ones.
    project.WindowMode = count;
    int open = 0;
    for (int slot = 0; slot < count; ++slot) {
        const CWndState* state = CClientContext::instance().previewWindow(first + slot);
        if (!state || state->openWord() != 1)
            continue;
        ++open;
        // A window keeps its place in the range: with first 4, window 6 fills slot 2 even if
        // windows 4 and 5 are closed.
        OVK_ProjectWindow& w = project.Windows[slot];
        w.isValid = 1;
        w.DeviceID = state->deviceId();
        w.Channel = state->channel();
        w.Stream = state->stream();
    }
    // An empty range ends here too, since the loop never ran.
    if (open == 0)
        return OVK_ERR_NOTHING_OPEN;
    // The store's own result goes back unchanged, not mapped to OVK_SUCCESS.
    return store.append(project);
}

OVK_API int32_t OVK_CALL OVK_Client_GetFirstViewProject(OVK_ViewProjectInfo* project)
{
    if (!project)
        return OVK_ERR_INVALID_ARG;
    return copyViewProjectOut(CViewProjectInfoManager::instance().first(), project,
                              OVK_ERR_NOT_EXIST);
}

OVK_API int32_t OVK_CALL OVK_Client_GetNextViewProject(OVK_ViewProjectInfo* project)
{
    if (!project)
        return OVK_ERR_INVALID_ARG;
    return copyViewProjectOut(CViewProjectInfoManager::instance().next(), project,
                              OVK_ERR_NOT_EXIST);
}

OVK_API int32_t OVK_CALL OVK_Client_GetViewProject(int32_t projectId, OVK_ViewProjectInfo* project)
{
    if (!project)
        return OVK_ERR_INVALID_ARG;
    return copyViewProjectOut(CViewProjectInfoManager::instance().project(projectId), project,
                              OVK_NOTHING);
}

OVK_API int32_t OVK_CALL OVK_Client_RemoveViewProject(int32_t projectId)
{
    return CViewProjectInfoManager::instance().remove(projectId) ? OVK_SUCCESS : OVK_NOTHING;
}
