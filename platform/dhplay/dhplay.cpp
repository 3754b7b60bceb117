// dhplay's calls over our player engine.
#include "dhplay.h"

#include "playerengine.h"

#include <cstring>
#include <ctime>

using playerengine::PlayerEngine;

namespace {

// Puts a C interface over one PlayerEngine shared by all calls in the process. Each call checks
// what the engine's types cannot express, such as negative lengths, forwards the port and
// arguments, and turns the engine's bool into 1 or 0. Bad arguments found here go through the
// engine's reject with an error code, so they are reported against the port like the engine's own
// failures. C callbacks with their user pointer are wrapped into the engine's callable types.
PlayerEngine& engine()
{
    // Built on the first call that needs it; C++ makes that initialisation happen once even if
    // several threads arrive together.
    static PlayerEngine instance;
    return instance;
}

int result(bool ok)
{
    return ok ? 1 : 0;
}

} // namespace

int DHPLAY_OpenStream(int port, const unsigned char* header, int headerLength, int bufferSize)
{
    // A null header is fine with length 0, and its bytes are not passed on. bufferSize must be
    // checked before the cast: -1 would turn into an enormous size_t.
    if (headerLength < 0 || (headerLength > 0 && !header) || bufferSize <= 0)
        return result(engine().reject(port, playerengine::ERR_PARAMETER));
    return result(engine().openStream(port, static_cast<size_t>(bufferSize)));
}

int DHPLAY_SetStreamOpenMode(int port, int mode)
{
    return result(engine().setStreamMode(port, mode));
}

int DHPLAY_CloseStream(int port)
{
    return result(engine().closeStream(port));
}

int DHPLAY_InputData(int port, const unsigned char* data, int length)
{
    // A negative length has to stop here, since the cast would make it a huge size.
    if (length < 0)
        return result(engine().reject(port, playerengine::ERR_PARAMETER));
    return result(engine().inputData(port, data, static_cast<size_t>(length)));
}

int DHPLAY_SetFileRefCallBack(int port, DHPLAY_FileRefDoneCallback callback, void* user)
{
    // Stays empty when callback is null, and the engine is handed the empty callable. Otherwise
    // the lambda copies the function and user pointers, so what user points to must live as long
    // as calls can come.
    PlayerEngine::IndexCallback call;
    if (callback)
        call = [callback, user](int p, bool indexed) { callback(p, indexed ? 1 : 0, user); };
    return result(engine().setIndexCallback(port, std::move(call)));
}

int DHPLAY_OpenFile(int port, const char* path)
{
    return result(engine().openFile(port, path));
}

int DHPLAY_CloseFile(int port)
{
    return result(engine().closeFile(port));
}

int DHPLAY_Play(int port, unsigned long window)
{
    return result(engine().play(port, window));
}

int DHPLAY_Stop(int port)
{
    return result(engine().stop(port));
}

int DHPLAY_Pause(int port, int pause)
{
    return result(engine().pause(port, pause != 0));
}

int DHPLAY_Fast(int port)
{
    return result(engine().fast(port));
}

int DHPLAY_Slow(int port)
{
    return result(engine().slow(port));
}

int DHPLAY_SetPlayPos(int port, float position)
{
    return result(engine().setPosition(port, position));
}

float DHPLAY_GetPlayPos(int port)
{
    // The engine's value is returned as it is, not as 1 or 0.
    return engine().position(port);
}

int DHPLAY_OneByOne(int port)
{
    return result(engine().nextFrame(port));
}

int DHPLAY_OneByOneBack(int port)
{
    return result(engine().prevFrame(port));
}

int DHPLAY_RefreshPlay(int port)
{
    return result(engine().refresh(port));
}

int DHPLAY_ResetBuffer(int port, int kind)
{
    return result(engine().resetBuffer(port, kind));
}

int DHPLAY_SetColor(int port, int regionNum, int brightness, int contrast, int saturation, int hue)
{
    // Region 0 is the only one accepted; the four values go to the engine without a range check
    // here.
    if (regionNum != 0)
        return result(engine().reject(port, playerengine::ERR_PARAMETER));
    return result(engine().setColor(port, {brightness, contrast, saturation, hue}));
}

int DHPLAY_GetColor(int port, int regionNum, int* brightness, int* contrast, int* saturation,
                    int* hue)
{
    playerengine::Color color;
    if (regionNum != 0 || !brightness || !contrast || !saturation || !hue)
        return result(engine().reject(port, playerengine::ERR_PARAMETER));
    // The outputs are written only after the engine has delivered, so a failure leaves the
    // caller's values alone.
    if (!engine().color(port, &color))
        return 0;
    *brightness = color.brightness;
    *contrast = color.contrast;
    *saturation = color.saturation;
    *hue = color.hue;
    return 1;
}

int DHPLAY_GetPictureSize(int port, int* width, int* height)
{
    return result(engine().pictureSize(port, width, height));
}

int DHPLAY_Snapshot(int port, const char* path)
{
    return result(engine().snapshot(port, path));
}

int DHPLAY_QueryInfo(int port, int kind, char* buffer, int size, int* length)
{
    // 24 bytes with 4-byte ints.
    constexpr int needed = 6 * sizeof(int);
    if (kind != DHPLAY_QUERY_PLAYED_TIME || !length)
        return result(engine().reject(port, playerengine::ERR_PARAMETER));
    *length = needed;
    // Checked after *length is set, so a call with a null buffer learns the size needed although
    // it answers 0 with ERR_PARAMETER.
    if (!buffer || size < needed)
        return result(engine().reject(port, playerengine::ERR_PARAMETER));
    // A negative time means there is none to report.
    const int64_t ms = engine().playedTimeMs(port);
    if (ms < 0)
        return result(engine().reject(port, playerengine::ERR_NO_PICTURE));
    // Milliseconds are dropped: 5999 ms becomes 5 s.
    const time_t seconds = static_cast<time_t>(ms / 1000);
    tm local{};
    if (!localtime_r(&seconds, &local))
        return result(engine().reject(port, playerengine::ERR_NO_PICTURE));
    // tm counts years from 1900 and months from 0, so tm_year 124 and tm_mon 0 become 2024 and 1.
    const int fields[6] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                           local.tm_hour,        local.tm_min,     local.tm_sec};
    // Copied bytewise because a char buffer need not be aligned for int.
    memcpy(buffer, fields, sizeof fields);
    return 1;
}

int DHPLAY_StartDataRecord(int port, const char* path, int)
{
    return result(engine().startDataRecord(port, path));
}

int DHPLAY_StopDataRecord(int port)
{
    return result(engine().stopDataRecord(port));
}

int DHPLAY_SetFileEndCallback(int port, DHPLAY_FileEndCallback callback, void* user)
{
    // Wrapped as in DHPLAY_SetFileRefCallBack: null gives an empty callable, and user must outlive
    // the calls.
    PlayerEngine::EndCallback call;
    if (callback)
        call = [callback, user](int p) { callback(p, user); };
    return result(engine().setEndCallback(port, std::move(call)));
}

int DHPLAY_PlaySound(int port)
{
    return result(engine().playSound(port));
}

int DHPLAY_StopSound(void)
{
    return result(engine().stopSound());
}

int DHPLAY_SetVolume(int port, unsigned short volume)
{
    return result(engine().setVolume(port, volume));
}

unsigned short DHPLAY_GetVolume(int port)
{
    return static_cast<unsigned short>(engine().volume(port));
}

int DHPLAY_Cleanup(void)
{
    // A static member, so this neither needs nor creates the engine instance; the call answers 1
    // in every case.
    PlayerEngine::stopCallbackThread();
    return 1;
}

int DHPLAY_GetLastError(int port)
{
    return engine().lastError(port);
}
