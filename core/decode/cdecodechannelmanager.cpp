/*
 * Hands out the decode channels by index and drives the Kinzo player directly for talk audio and
 * the microphone. createChannels has to run before channel() can return anything. Nothing here
 * deletes a channel, so a pointer handed out stays good when the library is started again with
 * another count. The talk and microphone calls bypass the channels and use the port or callback
 * they are given.
 */
#include "cdecodechannelmanager.h"

#include "cdecodesoftchannel.h"
#include "kinzo.h"
#include "ovkclient.h"

namespace {

constexpr int kTalkStreamBuffer = 1024000;
// Whole audio frames the talk port holds before it starts to sound.
constexpr int kTalkStartFrames = 6;

bool talkType(int playerType)
{
    return playerType == OVK_VENDOR_NATIVE || playerType == OVK_VENDOR_ONVIF;
}

} // namespace

CDecodeChannelManager* CDecodeChannelManager::instance()
{
    static CDecodeChannelManager* manager = new CDecodeChannelManager; // lives to process end
    return manager;
}

bool CDecodeChannelManager::createChannels(int n)
{
    if (n < 0 || n > kMaxChannels)
        return false;
    // The count limits what channel() hands out, not what exists: after 16 and then 4, index 10
    // gives null, but its channel is kept and returns once the count grows again.
    m_count = n;
    for (int i = 0; i < n; ++i)
        if (!m_channels[i]) {
            m_channels[i] = new CDecodeSoftChannel(i);
            m_channels[i]->setEventCallback(0, 0, 0, 0);
        }
    // Made once: a library started again keeps the channel callers may still hold.
    if (!m_hidden) {
        m_hidden = new CDecodeSoftChannel(kHiddenPort);
        m_hidden->setEventCallback(0, 0, 0, 0);
    }
    return true;
}

CDecodeChannel* CDecodeChannelManager::channel(int index)
{
    // Tested before the range, because 490 lies above any count createChannels accepts.
    if (index == kHiddenPort)
        return m_hidden;
    if (index < 0 || index >= m_count)
        return nullptr;
    return m_channels[index];
}

bool CDecodeChannelManager::openTalkPort(int port, int playerType)
{
    if (!talkType(playerType))
        return false;
    // Each step that fails undoes the ones before it, so a false result leaves no stream open on
    // the port.
    if (KINZO_PLAY_OpenStream(port, nullptr, 0, kTalkStreamBuffer) != 1)
        return false;
    if (KINZO_PLAY_SetStreamOpenMode(port, KINZO_STREAM_REALTIME) != 1 ||
        KINZO_PLAY_SetStartFrames(port, kTalkStartFrames) != 1 || KINZO_PLAY_Play(port, 0) != 1) {
        KINZO_PLAY_CloseStream(port);
        return false;
    }
    if (KINZO_PLAY_PlaySound(port) != 1) {
        KINZO_PLAY_Stop(port);
        KINZO_PLAY_CloseStream(port);
        return false;
    }
    return true;
}

bool CDecodeChannelManager::closeTalkPort(int port, int playerType)
{
    if (!talkType(playerType))
        return false;
    // All three calls run before their results are joined, so one failure does not keep the port
    // from being closed.
    const bool soundOff = KINZO_PLAY_StopSound() == 1;
    const bool stopped = KINZO_PLAY_Stop(port) == 1;
    const bool closed = KINZO_PLAY_CloseStream(port) == 1;
    return soundOff && stopped && closed;
}

bool CDecodeChannelManager::inputTalkData(int port, int playerType, const uint8_t* data, int length)
{
    if (!talkType(playerType))
        return false;
    return KINZO_PLAY_InputData(port, data, length) == 1;
}

bool CDecodeChannelManager::startMicCapture(MicFrameCallback callback, int bitsPerSample,
                                            int sampleRate, int frameBytes, int, void* user,
                                            int vendor)
{
    // Narrower than the talk port: the microphone is served for the native vendor only, not for
    // ONVIF.
    if (vendor != OVK_VENDOR_NATIVE)
        return false;
    return KINZO_PLAY_StartMicCapture(callback, bitsPerSample, sampleRate, frameBytes, user) == 1;
}

bool CDecodeChannelManager::stopMicCapture(int vendor)
{
    if (vendor != OVK_VENDOR_NATIVE)
        return false;
    return KINZO_PLAY_StopMicCapture() == 1;
}
