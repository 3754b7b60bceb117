// Exports whose work is not built yet: each answers "not supported" until its family lands.
#include "ovkclient.h"

// Bears the same name and signature as the export in previewexports.cpp, as do the others here;
// one library can hold only one definition of each.
OVK_API int32_t OVK_CALL OVK_Client_StartPreview(int32_t, int32_t, int32_t, int32_t)
{
    return OVK_ERR_NOT_SUPPORTED;
}

OVK_API int32_t OVK_CALL OVK_Client_StopPreviewByWnd(int32_t)
{
    return OVK_ERR_NOT_SUPPORTED;
}

OVK_API int32_t OVK_CALL OVK_Client_StopPreview(int32_t, int32_t)
{
    return OVK_ERR_NOT_SUPPORTED;
}

OVK_API int32_t OVK_CALL OVK_Client_StartPreviewAll(int32_t)
{
    return OVK_ERR_NOT_SUPPORTED;
}

// A bool has no room for an error code, so the bool exports here answer false, which reads as "no"
// rather than "not supported".
OVK_API bool OVK_CALL OVK_Client_IsWindowPlaying(int32_t)
{
    return false;
}

OVK_API int32_t OVK_CALL OVK_Client_DisplayRegion(int32_t, int32_t, int32_t, int32_t, int32_t,
                                                  int32_t, int32_t, uint8_t)
{
    return OVK_ERR_NOT_SUPPORTED;
}

// Width and height stay unwritten, so a caller must test the answer before using them.
OVK_API bool OVK_CALL OVK_Client_GetVideoSize(int32_t, int32_t*, int32_t*)
{
    return false;
}

// The device and channel outputs are not touched.
OVK_API int32_t OVK_CALL OVK_Client_GetWndChannelInfo(int32_t, int32_t*, int32_t*)
{
    return OVK_ERR_NOT_SUPPORTED;
}

OVK_API int32_t OVK_CALL OVK_Client_StartTour(int32_t)
{
    return OVK_ERR_NOT_SUPPORTED;
}

OVK_API int32_t OVK_CALL OVK_Client_StopTour()
{
    return OVK_ERR_NOT_SUPPORTED;
}

// Compare this answer with 1 instead of taking it as a flag: here it is an error code, not a yes
// or no.
OVK_API int32_t OVK_CALL OVK_Client_IsTouring()
{
    return OVK_ERR_NOT_SUPPORTED;
}

OVK_API bool OVK_CALL OVK_Client_CaptureByWnd(int32_t, int32_t, const char*)
{
    return false;
}

// Capture by window answers false, while capture by channel can tell the reason.
OVK_API int32_t OVK_CALL OVK_Client_CaptureByChannel(int32_t, int32_t, int32_t, const char*)
{
    return OVK_ERR_NOT_SUPPORTED;
}

OVK_API int32_t OVK_CALL OVK_Client_StartManualRecord(int32_t, int32_t, const char*)
{
    return OVK_ERR_NOT_SUPPORTED;
}

OVK_API int32_t OVK_CALL OVK_Client_StopManualRecord(int32_t)
{
    return OVK_ERR_NOT_SUPPORTED;
}

OVK_API bool OVK_CALL OVK_Client_isRecording(int32_t)
{
    return false;
}

OVK_API int32_t OVK_CALL OVK_Client_OpenSound(int32_t)
{
    return OVK_ERR_NOT_SUPPORTED;
}

OVK_API int32_t OVK_CALL OVK_Client_CloseSound(int32_t)
{
    return OVK_ERR_NOT_SUPPORTED;
}

OVK_API bool OVK_CALL OVK_Client_isSounding(int32_t)
{
    return false;
}

// The values array is left as the caller had it, so it holds no colours after this call.
OVK_API int32_t OVK_CALL OVK_Client_GetColorInfo(int32_t, int32_t*)
{
    return OVK_ERR_NOT_SUPPORTED;
}

OVK_API int32_t OVK_CALL OVK_Client_SetColorInfo(int32_t, const int32_t*)
{
    return OVK_ERR_NOT_SUPPORTED;
}

OVK_API int32_t OVK_CALL OVK_Client_SendPTZCommand(int32_t, int32_t, int32_t, int32_t)
{
    return OVK_ERR_NOT_SUPPORTED;
}

