// Owner of the decode channels: one per window index, the hidden snapshot channel on port 490,
// and the talk-audio port and microphone capture of the talk module.
#pragma once

#include "cdecodechannel.h"

#include <cstdint>

class CDecodeChannelManager
{
public:
    static constexpr int kMaxChannels = 320;
    static constexpr int kHiddenPort = 490;

    using MicFrameCallback = void (*)(const unsigned char* data, int length, void* user);

    static CDecodeChannelManager* instance();

    bool createChannels(int n);
    CDecodeChannel* channel(int index);

    bool openTalkPort(int port, int playerType);
    bool closeTalkPort(int port, int playerType);
    bool inputTalkData(int port, int playerType, const uint8_t* data, int length);
    bool startMicCapture(MicFrameCallback callback, int bitsPerSample, int sampleRate,
                         int frameBytes, int, void* user, int vendor);
    bool stopMicCapture(int vendor);

private:
    CDecodeChannelManager() = default;

    CDecodeChannel* m_channels[kMaxChannels] = {};
    CDecodeChannel* m_hidden = nullptr;
    int m_count = 0;
};
