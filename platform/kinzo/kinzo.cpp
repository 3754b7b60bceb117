// Kinzo's calls over our player engine.
#include "kinzo.h"

#include "playerengine.h"

using playerengine::PlayerEngine;

namespace {

// Exposes a PlayerEngine to C callers, with one instance serving every port. Calls forward to the
// engine and answer 1 or 0, while getters such as the position, volume and played time return the
// value itself. Arguments the engine should not see are turned away here through reject, which
// takes the port and an error code. Microphone capture, audio devices and cleanup take no port and
// concern the player as a whole.
PlayerEngine& engine()
{
    // Created at first use, with the once-only initialisation C++ guarantees for local statics;
    // this file's calls all share it.
    static PlayerEngine instance;
    return instance;
}

int result(bool ok)
{
    return ok ? 1 : 0;
}

} // namespace

int KINZO_PLAY_OpenStream(int port, const unsigned char* header, int headerLength, int bufferSize)
{
    // The header is only checked for consistency, a length without a pointer being refused, and
    // then ignored. A zero or negative bufferSize must not reach the cast, which would turn -1
    // into a huge size.
    if (headerLength < 0 || (headerLength > 0 && !header) || bufferSize <= 0)
        return result(engine().reject(port, playerengine::ERR_PARAMETER));
    return result(engine().openStream(port, static_cast<size_t>(bufferSize)));
}

int KINZO_PLAY_SetStreamOpenMode(int port, int mode)
{
    return result(engine().setStreamMode(port, mode));
}

int KINZO_PLAY_CloseStream(int port)
{
    return result(engine().closeStream(port));
}

int KINZO_PLAY_InputData(int port, const unsigned char* data, int length)
{
    // Checked before the cast to size_t, where a negative length would become a huge one. Zero
    // passes on to the engine.
    if (length < 0)
        return result(engine().reject(port, playerengine::ERR_PARAMETER));
    return result(engine().inputData(port, data, static_cast<size_t>(length)));
}

int KINZO_PLAY_SetStartFrames(int port, int frames)
{
    return result(engine().setStartFrames(port, frames));
}

int KINZO_PLAY_SetFileRefCallBack(int port, KINZO_FileRefDoneCallback callback, void* user)
{
    PlayerEngine::IndexCallback call;
    // The engine's flag for success or failure of the index is dropped, because the callback type
    // has no place for it: the caller learns that indexing is over, not how it went.
    if (callback)
        call = [callback, user](int p, bool) { callback(p, user); };
    return result(engine().setIndexCallback(port, std::move(call)));
}

int KINZO_PLAY_OpenFile(int port, const char* path)
{
    return result(engine().openFile(port, path));
}

int KINZO_PLAY_CloseFile(int port)
{
    return result(engine().closeFile(port));
}

int KINZO_PLAY_Play(int port, unsigned long window)
{
    return result(engine().play(port, window));
}

int KINZO_PLAY_Stop(int port)
{
    return result(engine().stop(port));
}

int KINZO_PLAY_Pause(int port, int pause)
{
    // Any nonzero pause counts as true.
    return result(engine().pause(port, pause != 0));
}

int KINZO_PLAY_Fast(int port)
{
    return result(engine().fast(port));
}

int KINZO_PLAY_Slow(int port)
{
    return result(engine().slow(port));
}

int KINZO_PLAY_SetPlayPos(int port, float position)
{
    return result(engine().setPosition(port, position));
}

float KINZO_PLAY_GetPlayPos(int port)
{
    return engine().position(port);
}

long long KINZO_PLAY_GetPlayedAbsTime(int port)
{
    const int64_t ms = engine().playedTimeMs(port);
    // Whole seconds, rounded down: 5999 ms gives 5. The engine's negative answer becomes 0, so 0
    // means either no time or a time within the first second.
    return ms < 0 ? 0 : ms / 1000;
}

int KINZO_PLAY_OneByOne(int port)
{
    return result(engine().nextFrame(port));
}

int KINZO_PLAY_OneByOneBack(int port)
{
    return result(engine().prevFrame(port));
}

int KINZO_PLAY_RefreshPlay(int port)
{
    return result(engine().refresh(port));
}

int KINZO_PLAY_ResetBuffer(int port, int kind)
{
    return result(engine().resetBuffer(port, kind));
}

int KINZO_PLAY_SetDisplayRegion(int port, int regionNum, const KINZO_RECT* rect,
                                unsigned long destWindow, int enable)
{
    // A rectangle is required only for enabling, which guarantees that rect is not null where its
    // fields are read below.
    if (regionNum != 0 || (enable && !rect))
        return result(engine().reject(port, playerengine::ERR_PARAMETER));
    // Disabling passes no region at all, so whatever rect holds is ignored.
    if (!enable)
        return result(engine().setDisplayRegion(port, nullptr, false));
    const playerengine::Region region{rect->left, rect->top, rect->right, rect->bottom};
    return result(engine().setDisplayRegion(port, &region, true));
}

int KINZO_PLAY_SetColor(int port, int regionNum, int brightness, int contrast, int saturation,
                        int hue)
{
    // There is just region 0; brightness, contrast, saturation and hue are left to the engine to
    // judge.
    if (regionNum != 0)
        return result(engine().reject(port, playerengine::ERR_PARAMETER));
    return result(engine().setColor(port, {brightness, contrast, saturation, hue}));
}

int KINZO_PLAY_GetColor(int port, int regionNum, int* brightness, int* contrast, int* saturation,
                        int* hue)
{
    playerengine::Color color;
    // All four outputs are required, even if the caller wants one value.
    if (regionNum != 0 || !brightness || !contrast || !saturation || !hue)
        return result(engine().reject(port, playerengine::ERR_PARAMETER));
    // Leaves the outputs as they were when the engine has no colour to give.
    if (!engine().color(port, &color))
        return 0;
    *brightness = color.brightness;
    *contrast = color.contrast;
    *saturation = color.saturation;
    *hue = color.hue;
    return 1;
}

int KINZO_PLAY_GetPictureSize(int port, int* width, int* height)
{
    return result(engine().pictureSize(port, width, height));
}

int KINZO_PLAY_Snapshot(int port, const char* path, int format)
{
    // Format 0 is the only one taken; the engine's snapshot has no format parameter.
    if (format != 0)
        return result(engine().reject(port, playerengine::ERR_PARAMETER));
    return result(engine().snapshot(port, path));
}

int KINZO_PLAY_StartDataRecord(int port, const char* path, int)
{
    return result(engine().startDataRecord(port, path));
}

int KINZO_PLAY_StopDataRecord(int port)
{
    return result(engine().stopDataRecord(port));
}

int KINZO_PLAY_SetFileEndCallback(int port, KINZO_FileEndCallback callback, void* user)
{
    // Empty when callback is null. Otherwise both pointers are copied into the lambda, so user
    // must stay valid for as long as the callback is set.
    PlayerEngine::EndCallback call;
    if (callback)
        call = [callback, user](int p) { callback(p, user); };
    return result(engine().setEndCallback(port, std::move(call)));
}

int KINZO_PLAY_PlaySound(int port)
{
    return result(engine().playSound(port));
}

int KINZO_PLAY_StopSound(void)
{
    return result(engine().stopSound());
}

int KINZO_PLAY_SetVolume(int port, unsigned short volume)
{
    return result(engine().setVolume(port, volume));
}

unsigned short KINZO_PLAY_GetVolume(int port)
{
    return static_cast<unsigned short>(engine().volume(port));
}

int KINZO_PLAY_StartMicCapture(KINZO_MicDataCallback callback, int bitsPerSample, int sampleRate,
                               int frameBytes, void* user)
{
    // Answers 0 without going through reject, which needs a port to record the error on, and
    // capture has none.
    if (!callback)
        return 0;
    return result(engine().startMicCapture(
        [callback, user](const uint8_t* data, size_t size) {
            // The size is narrowed to int for the C signature. The sample format and frame size
            // are not checked here but passed to the engine as given.
            callback(data, static_cast<int>(size), user);
        },
        bitsPerSample, sampleRate, frameBytes));
}

int KINZO_PLAY_StopMicCapture(void)
{
    return result(engine().stopMicCapture());
}

int KINZO_PLAY_SetAudioDevice(const char* playback, const char* capture)
{
    // Set on the class, not on the instance, so it can be called before any port is used. The
    // answer is 1 whatever the names are, so a wrong name does not show here.
    PlayerEngine::setAudioDevices(playback, capture);
    return 1;
}

int KINZO_PLAY_Cleanup(void)
{
    // Also a static member: cleaning up does not create an engine that was never used.
    PlayerEngine::stopCallbackThread();
    return 1;
}

int KINZO_PLAY_GetLastError(int port)
{
    return engine().lastError(port);
}
