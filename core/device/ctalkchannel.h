// Talk, reboot and time sync for one device: captures the PC microphone, encodes each block
// with G.711 A-law into a talk audio frame for the device's connector, and plays the device's
// audio on the player's talk port.
#pragma once

#include "ovkclient.h"

#include <QByteArray>
#include <atomic>
#include <cstdint>
#include <memory>

class ISocketInterFace;

class CTalkChannel
{
public:
    static constexpr int kCodecG711a = 2;
    static constexpr int kTalkPort = 499;
    static constexpr int kSendBuffer = 4096;
    static constexpr int kFrameHeader = 8;
    // Microphone blocks: 16-bit samples, 8000 per second, 640 bytes (40 ms).
    static constexpr int kMicBits = 16;
    static constexpr int kMicRate = 8000;
    static constexpr int kMicBlock = 640;

    CTalkChannel(const QByteArray& key, int deviceId);
    ~CTalkChannel();
    CTalkChannel(const CTalkChannel&) = delete;
    CTalkChannel& operator=(const CTalkChannel&) = delete;

    const QByteArray& key() const { return m_key; }
    int deviceId() const { return m_deviceId; }
    int codec() const { return m_codec; }
    void setCodec(int codec) { m_codec = codec; }
    int talkHandle() const { return m_talkHandle; }

    // 0 when talk is on, else why not: OVK_ERR_OFFLINE (device not logged in, without talk or
    // refusing it), OVK_ERR_SOUND_DEVICE (the microphone or the talk port does not open).
    int start();
    // Always true.
    bool stop();
    // True when the reboot was sent and the device took it.
    bool reboot();
    // 1 when the device took the time, else 0.
    int syncTime();

    // The G.711 A-law byte of one 16-bit sample.
    static uint8_t encodeAlaw(int16_t sample);
    // Builds the talk audio frame of length bytes of little-endian 16-bit samples into out
    // (kSendBuffer bytes, cleared first); its size, or 0 when the frame would not fit.
    static int buildFrame(const uint8_t* pcm, int length, uint8_t* out);

    static void onMicrophoneData(const unsigned char* data, int length, void* user);
    static void onDeviceAudio(int talkHandle, const uint8_t* data, int length, void* user);

private:
    // A copy of the data centre's record of the device; false when it is not there.
    bool copyDevice(OVK_DeviceInfo* out) const;

    const QByteArray m_key;
    const int m_deviceId;
    int m_reserved[2] = {-1, -1};
    int m_codec = kCodecG711a;
    std::atomic<int> m_talkHandle{0};
    const int m_talkPort = kTalkPort;
    OVK_DeviceInfo m_device{};
    // What the capture and device-audio threads read while talk is on.
    std::atomic<ISocketInterFace*> m_connector{nullptr};
    std::atomic<int> m_vendor{0};
    std::unique_ptr<uint8_t[]> m_sendBuffer;
};
