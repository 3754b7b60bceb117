// The live-view exports: live video in windows, tours, capture, manual recording, sound, colour,
// zoom, picture size and the PTZ hand-off. Windows from 256 on belong to playback.
#include "cclientcontext.h"
#include "cframeparts.h"
#include "clogicmdl.h"
#include "cpreviewhandle.h"
#include "cwndstate.h"
#include "ovkclient.h"

namespace {

// The first playback window: 255 is still a live window, 256 is not. The loops over all live
// windows stop below it, and sound, region and video size pick their side by it. A negative number
// also falls on the live side of that test.
constexpr int kLiveWindows = 256;

CWndState* exportedLiveWindow(int window)
{
    return CClientContext::instance().previewWindow(window);
}

// Exports that merely read window state call this too and drop the result, so that the handle's
// instance() has run before the state is looked at.
CPreviewHandle* preview()
{
    return CPreviewHandle::instance();
}

// Switches the sound of one window: live windows through the preview handle, playback windows
// through the playback side.
void switchSound(int window, bool on)
{
    // A live window's request is only posted here, so its flag is set on trust and taken back if
    // posting fails. A playback window's hook answers at once, and its flag follows that answer.
    if (window < kLiveWindows) {
        CWndState* state = exportedLiveWindow(window);
        if (!state || state->sound() == on)
            return;
        // Set before the request goes: the word that the sound could not open may come first.
        state->setSound(on);
        // A request that could not be posted brings no later word, so the flag goes back to its
        // old value, which is !on because equal values returned above.
        const bool posted = on ? preview()->openSound(window) : preview()->closeSound(window);
        if (!posted)
            state->setSound(!on);
        return;
    }
    // An empty playbackSound hook, like a missing window, leaves the flag as it was.
    CWndState* state = CClientContext::instance().playbackWindow(window);
    const auto& playbackSound = CFrameParts::instance().playbackSound;
    if (!state || state->sound() == on || !playbackSound)
        return;
    const bool result = playbackSound(window, on);
    // The hook's true means the switch worked. Turning on with true gives on and with false gives
    // off; turning off with true gives off, and with false the sound still counts as on.
    state->setSound(on ? result : !result);
}

// Covers windows 0 to 255; playback windows keep their sound. Windows without state, or already as
// asked, are passed over inside switchSound().
void switchAllSound(bool on)
{
    for (int i = 0; i < kLiveWindows; ++i)
        switchSound(i, on);
}

} // namespace

// The handle takes the channel before the window, the reverse of this export's order; keep the
// swap when editing. OVK_SUCCESS says that the request was handed over, not that video is running.
OVK_API int32_t OVK_CALL OVK_Client_StartPreview(int32_t deviceId, int32_t window, int32_t channel,
                                                 int32_t stream)
{
    preview()->startPreview(deviceId, channel, window, stream, 1);
    return OVK_SUCCESS;
}

OVK_API int32_t OVK_CALL OVK_Client_StopPreviewByWnd(int32_t window)
{
    preview()->stopPreviewByWnd(window);
    return OVK_SUCCESS;
}

OVK_API int32_t OVK_CALL OVK_Client_StopPreview(int32_t deviceId, int32_t channel)
{
    preview()->stopPreview(deviceId, channel);
    return OVK_SUCCESS;
}

OVK_API int32_t OVK_CALL OVK_Client_StartPreviewAll(int32_t stream)
{
    preview()->startPreviewAll(stream);
    return OVK_SUCCESS;
}

// A window still opening counts as playing, even while its play state is 0.
OVK_API bool OVK_CALL OVK_Client_IsWindowPlaying(int32_t window)
{
    preview();
    const CWndState* state = exportedLiveWindow(window);
    return state && (state->playState() != 0 || state->opening() != 0);
}

// Playback windows go through a hook that may be empty; the answer is then 0, the same as for a
// hook that returns false.
OVK_API int32_t OVK_CALL OVK_Client_DisplayRegion(int32_t window, int32_t x1, int32_t y1,
                                                  int32_t x2, int32_t y2, int32_t w, int32_t h,
                                                  uint8_t enable)
{
    if (window < kLiveWindows)
        return preview()->displayRegion(window, x1, y1, x2, y2, w, h, enable != 0);
    const auto& region = CFrameParts::instance().playbackDisplayRegion;
    return region && region(window, x1, y1, x2, y2, w, h, enable != 0);
}

// Both pointers are needed, and without them neither side is asked.
OVK_API bool OVK_CALL OVK_Client_GetVideoSize(int32_t window, int32_t* width, int32_t* height)
{
    if (!width || !height)
        return false;
    if (window < kLiveWindows)
        return preview()->getVideoSize(window, width, height);
    const auto& videoSize = CFrameParts::instance().playbackVideoSize;
    return videoSize && videoSize(window, width, height);
}

// The ids are written for any window that has state, even when nothing is open in it; the answer 1
// or 0 tells whether its open word is set. Both errors leave the outputs unwritten.
OVK_API int32_t OVK_CALL OVK_Client_GetWndChannelInfo(int32_t window, int32_t* deviceId,
                                                      int32_t* channel)
{
    preview();
    if (!deviceId || !channel)
        return OVK_ERR_INVALID_ARG;
    const CWndState* state = exportedLiveWindow(window);
    if (!state)
        return OVK_ERR_NO_WINDOW;
    *deviceId = state->deviceId();
    *channel = state->channel();
    return state->openWord() != 0 ? 1 : 0;
}

OVK_API int32_t OVK_CALL OVK_Client_StartTour(int32_t firstWindow)
{
    preview()->startTour(firstWindow);
    return OVK_SUCCESS;
}

OVK_API int32_t OVK_CALL OVK_Client_StopTour()
{
    preview()->stopTour();
    return OVK_SUCCESS;
}

// Exactly 1 counts as touring; any other value of touring() gives 0.
OVK_API int32_t OVK_CALL OVK_Client_IsTouring()
{
    preview();
    return CClientContext::instance().touring() == 1 ? 1 : 0;
}

OVK_API bool OVK_CALL OVK_Client_CaptureByWnd(int32_t window, int32_t, const char* path)
{
    return preview()->captureByWnd(window, path);
}

OVK_API int32_t OVK_CALL OVK_Client_CaptureByChannel(int32_t deviceId, int32_t channel, int32_t,
                                                     const char* path)
{
    return preview()->captureByChannel(deviceId, channel, path);
}

// A window number from 0 up starts that window, and one without state is passed over with
// OVK_SUCCESS. A negative number starts every live window whose open word is 1, in rising order,
// and ends at the first one that is already recording or does not start; those started before it
// go on recording.
OVK_API int32_t OVK_CALL OVK_Client_StartManualRecord(int32_t window, int32_t, const char* folder)
{
    CPreviewHandle* handle = preview();
    if (window >= 0) {
        CWndState* state = exportedLiveWindow(window);
        if (!state)
            return OVK_SUCCESS;
        if (state->manualRecording())
            return OVK_ERR_INVALID_ARG;
        return handle->startManualRecord(state, folder);
    }
    for (int i = 0; i < kLiveWindows; ++i) {
        CWndState* state = exportedLiveWindow(i);
        if (!state || state->openWord() != 1)
            continue;
        if (state->manualRecording())
            return OVK_ERR_INVALID_ARG;
        const int result = handle->startManualRecord(state, folder);
        if (result != OVK_SUCCESS)
            return result;
    }
    return OVK_SUCCESS;
}

// Safe to repeat: a window that is not recording by hand is left alone and still answers
// OVK_SUCCESS. A negative number goes through all live windows, whether or not their video is
// open.
OVK_API int32_t OVK_CALL OVK_Client_StopManualRecord(int32_t window)
{
    CPreviewHandle* handle = preview();
    if (window >= 0) {
        CWndState* state = exportedLiveWindow(window);
        if (state && state->manualRecording())
            handle->stopManualRecord(state);
        return OVK_SUCCESS;
    }
    for (int i = 0; i < kLiveWindows; ++i)
        if (CWndState* state = exportedLiveWindow(i); state && state->manualRecording())
            handle->stopManualRecord(state);
    return OVK_SUCCESS;
}

// Asks by device and channel, not by the window's manual-recording flag, so two windows showing
// the same channel get the same answer.
OVK_API bool OVK_CALL OVK_Client_isRecording(int32_t window)
{
    preview();
    const CWndState* state = exportedLiveWindow(window);
    if (!state)
        return false;
    return CClientContext::instance().logic()->isRecording(state->deviceId(), state->channel());
}

// A negative number means all live windows; a playback window has to be named by its own number.
OVK_API int32_t OVK_CALL OVK_Client_OpenSound(int32_t window)
{
    preview();
    if (window < 0)
        switchAllSound(true);
    else
        switchSound(window, true);
    return OVK_SUCCESS;
}

OVK_API int32_t OVK_CALL OVK_Client_CloseSound(int32_t window)
{
    preview();
    if (window < 0)
        switchAllSound(false);
    else
        switchSound(window, false);
    return OVK_SUCCESS;
}

OVK_API bool OVK_CALL OVK_Client_isSounding(int32_t window)
{
    preview();
    const CWndState* state = exportedLiveWindow(window);
    return state && state->sound();
}

// The array must have room for four values, written in the same order in which
// OVK_Client_SetColorInfo reads them. Null is passed over, and the answer is 0 either way.
OVK_API int32_t OVK_CALL OVK_Client_GetColorInfo(int32_t window, int32_t* values)
{
    if (values)
        preview()->getColorInfo(window, &values[0], &values[1], &values[2], &values[3]);
    return 0;
}

OVK_API int32_t OVK_CALL OVK_Client_SetColorInfo(int32_t window, const int32_t* values)
{
    if (values)
        preview()->setColorInfo(window, values[0], values[1], values[2], values[3]);
    return 0;
}

OVK_API int32_t OVK_CALL OVK_Client_SendPTZCommand(int32_t window, int32_t command, int32_t value,
                                                   int32_t value2)
{
    preview()->sendPtzCommand(window, command, value, value2);
    return OVK_SUCCESS;
}
