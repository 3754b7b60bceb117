// The alarm settings exports: the settings of the device channel a live window shows.
#include "calarmmanager.h"
#include "calarmsettingsstore.h"
#include "cclientcontext.h"
#include "cwndstate.h"
#include "ovkclient.h"

// Saves the settings for the channel the window shows. The window decides the target: whatever
// DevID and Channel the caller left in the record are overwritten, in the caller's own copy too.
OVK_API int32_t OVK_CALL OVK_Client_SetAlarmSettings(int32_t window, OVK_AlarmSettings* settings)
{
    const CWndState* state = CClientContext::instance().previewWindow(window);
    if (!state || !settings)
        return OVK_ERR_INVALID_ARG;
    const int deviceId = state->deviceId();
    const int channel = state->channel();
    settings->DevID = deviceId;
    settings->Channel = channel;
    CAlarmManager::instance().save(deviceId, channel, *settings);
    return OVK_SUCCESS;
}

OVK_API int32_t OVK_CALL OVK_Client_GetAlarmSettings(int32_t window, OVK_AlarmSettings* settings)
{
    // A null record skips the window lookup and so gets the same answer as a window that is not
    // found.
    const CWndState* state = settings ? CClientContext::instance().previewWindow(window) : nullptr;
    if (!state)
        return OVK_ERR_NOT_EXIST;
    settings->DevID = state->deviceId();
    settings->Channel = state->channel();
    const std::optional<OVK_AlarmSettings> stored =
        CAlarmSettingsStore::instance().find(settings->DevID, settings->Channel);
    // With nothing stored for the channel, the record already carries the window's device and
    // channel, but its entries are still the caller's.
    if (!stored)
        return OVK_ERR_INVALID_ARG;
    for (int kind = 0; kind < OVK_ALARM_KIND_COUNT; ++kind)
        settings->Entries[kind] = stored->Entries[kind];
    return OVK_SUCCESS;
}
