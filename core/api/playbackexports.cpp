// The playback and download exports.
#include "cclientcontext.h"
#include "cplaybackhandle.h"
#include "cwndstate.h"
#include "ovkclient.h"

namespace {

// Size in bytes of the folder buffer that the download export fills through
// OVK_Client_GetDownloadPath; sizeof passes the same number along, so one change here covers both.
constexpr int kDownloadPathSize = 170;

// Gives null for a window without playback state, so each caller tests the pointer before reading
// it.
CWndState* playbackState(int window)
{
    return CClientContext::instance().playbackWindow(window);
}

} // namespace

OVK_API int32_t OVK_CALL OVK_Client_PlaybackByFile(int32_t window, const OVK_RecordInfo* records,
                                                   int32_t count, int64_t startTime,
                                                   OVK_PlaybackPosCallback callback, void* user)
{
    return CPlaybackHandle::instance()->playbackByFile(window, records, count, startTime, callback,
                                                       user);
}

OVK_API int32_t OVK_CALL OVK_Client_StopPlayback(int32_t window)
{
    CPlaybackHandle::instance()->stopPlayback(window);
    return 1;
}

// A window without state and one whose play state is 0 both answer OVK_ERR_NOTHING_OPEN, and
// *state is then left unwritten. Otherwise the return value is the open word, while the play state
// goes out through the pointer, which may be null.
OVK_API int32_t OVK_CALL OVK_Client_GetPlayStatus(int32_t window, int32_t* state)
{
    CWndState* s = playbackState(window);
    if (!s || s->playState() == 0)
        return OVK_ERR_NOTHING_OPEN;
    if (state)
        *state = s->playState();
    return s->openWord();
}

// A speed is told in the state kPlayLocal alone; any other play state answers as if nothing were
// open.
OVK_API int32_t OVK_CALL OVK_Client_GetPlaySpeed(int32_t window)
{
    CWndState* s = playbackState(window);
    if (!s || s->playState() != CPlaybackHandle::kPlayLocal)
        return OVK_ERR_NOTHING_OPEN;
    return s->speed();
}

OVK_API int32_t OVK_CALL OVK_Client_PasuePlayback(int32_t window)
{
    CPlaybackHandle::instance()->pause(window);
    return 1;
}

// Passes on the handle's own answer, as the slow export does, where pause, seek and the frame
// steps answer 1 whatever happens.
OVK_API int32_t OVK_CALL OVK_Client_FastPlayback(int32_t window)
{
    return CPlaybackHandle::instance()->fast(window);
}

OVK_API int32_t OVK_CALL OVK_Client_SlowPlayback(int32_t window)
{
    return CPlaybackHandle::instance()->slow(window);
}

OVK_API int32_t OVK_CALL OVK_Client_SeekPlayback(int32_t window, int32_t position)
{
    CPlaybackHandle::instance()->seek(window, position);
    return 1;
}

// Unlike OVK_Client_GetPlayStatus, this does not look at the play state: it gives the bare open
// word, or 0 for a window without state.
OVK_API int32_t OVK_CALL OVK_Client_GetPlaybackStatus(int32_t window)
{
    CWndState* s = playbackState(window);
    return s ? s->openWord() : 0;
}

OVK_API int32_t OVK_CALL OVK_Client_PlaybackNextFrame(int32_t window)
{
    CPlaybackHandle::instance()->nextFrame(window);
    return 1;
}

OVK_API int32_t OVK_CALL OVK_Client_PlaybackPreFrame(int32_t window)
{
    CPlaybackHandle::instance()->prevFrame(window);
    return 1;
}

// The answer is 1 even for a null record, so it does not tell whether a download began.
OVK_API int32_t OVK_CALL OVK_Client_StartDownloadRecordFile(const OVK_RecordInfo* record,
                                                            OVK_PlaybackPosCallback callback,
                                                            void* user)
{
    if (!record)
        return 1;
    CPlaybackRequest request = CPlaybackRequest::fromRecords(record, 1);
    request.callback = callback;
    request.user = user;
    // Zeroed first, so the folder reads as an empty string should the path call write nothing.
    char folder[kDownloadPathSize] = {};
    OVK_Client_GetDownloadPath(folder, sizeof folder);
    CPlaybackHandle::instance()->startDownload(request, folder);
    return 1;
}

OVK_API int32_t OVK_CALL OVK_Client_StopDownloadRecordFile(int32_t playbackId)
{
    CPlaybackHandle::instance()->stopDownload(playbackId);
    return 1;
}
