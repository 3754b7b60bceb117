/*
 * Carries a talk both ways between the player's sound side and a device's connector, and sends
 * single reboot and time commands. start() opens the microphone capture, the talk port and the
 * device's talk in that order and stores m_talkHandle last; stop() takes the handle back first.
 * That atomic handle gates both static callbacks: while it is 0, blocks from either side are
 * dropped. The two commands look the device up afresh and need its login, but no talk.
 */
#include "ctalkchannel.h"

#include "cdatacenter.h"
#include "cdecodechannelmanager.h"
#include "connectorfactory.h"
#include "isocketinterface.h"

#include <array>
#include <cstring>

namespace {

constexpr int kTalkLoggedIn = 2;

// One A-law byte per 13-bit magnitude step: the encoder's low three bits never matter.
std::array<uint8_t, 8192> makeAlawTable()
{
    static const int segmentEnd[8] = {0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF};
    std::array<uint8_t, 8192> table{};
    for (int i = 0; i < 8192; ++i) {
        int value = i - 4096; // the sample shifted right by three
        int mask = 0xD5;
        if (value < 0) {
            mask = 0x55;
            // The one's complement folds the negative half onto 0..4095: -1 becomes 0 and -4096
            // becomes 4095, so no value lies beyond the last segment end.
            value = -value - 1;
        }
        int segment = 0;
        while (segment < 8 && value > segmentEnd[segment])
            ++segment;
        // The segment goes above four bits of step. Segments 0 and 1 share a step of 2, each later
        // one doubles it. Sample 1000 gives 1000 >> 3 = 125, segment 2, 125 >> 2 = 31, low four
        // bits 15, code 0x2F, and 0x2F ^ 0xD5 = 0xFA.
        int code;
        if (segment >= 8)
            code = 0x7F;
        else
            code = (segment << 4) | ((segment < 2 ? value >> 1 : value >> segment) & 0x0F);
        table[size_t(i)] = uint8_t(code ^ mask);
    }
    return table;
}

const std::array<uint8_t, 8192>& alawTable()
{
    static const std::array<uint8_t, 8192> table = makeAlawTable();
    return table;
}

} // namespace

CTalkChannel::CTalkChannel(const QByteArray& key, int deviceId) : m_key(key), m_deviceId(deviceId)
{}

CTalkChannel::~CTalkChannel() = default;

uint8_t CTalkChannel::encodeAlaw(int16_t sample)
{
    // The shifted sample lies in -4096..4095, so the offset makes it 0..8191, inside the table for
    // every input.
    return alawTable()[size_t((sample >> 3) + 4096)];
}

int CTalkChannel::buildFrame(const uint8_t* pcm, int length, uint8_t* out)
{
    // An odd last byte is ignored. A 640-byte block gives 320 samples and a 328-byte frame; more
    // than 4088 samples are refused before out is touched.
    const int samples = length / 2;
    if (!pcm || samples <= 0 || samples + kFrameHeader > kSendBuffer)
        return 0;
    std::memset(out, 0, kSendBuffer);
    const auto& table = alawTable();
    for (int i = 0; i < samples; ++i) {
        const auto sample = int16_t(uint16_t(pcm[2 * i] | (pcm[2 * i + 1] << 8)));
        out[kFrameHeader + i] = table[size_t((sample >> 3) + 4096)];
    }
    out[0] = 0x00;
    out[1] = 0x00;
    out[2] = 0x01;
    out[3] = 0xFA;
    out[4] = 0x0E; // the A-law codec number of the frame
    out[5] = 0x02;
    // The sample count without the header, low byte first: 320 is 0x140, so 0x40 and then 0x01.
    out[6] = uint8_t(samples);
    out[7] = uint8_t(samples >> 8);
    return samples + kFrameHeader;
}

bool CTalkChannel::copyDevice(OVK_DeviceInfo* out) const
{
    const std::optional<OVK_DeviceInfo> device = CDataCenter::instance()->findDevice(m_deviceId);
    if (!device)
        return false;
    *out = *device;
    return true;
}

int CTalkChannel::start()
{
    // A talk already on is ended first, so its device session is not left running.
    if (m_talkHandle != 0)
        stop();
    if (!copyDevice(&m_device))
        return OVK_ERR_OFFLINE;
    ISocketInterFace* connector = getConnector(m_device.DeviceType, m_device.Vendor);
    if (!connector || CDataCenter::instance()->deviceLoginState(m_deviceId) != kTalkLoggedIn)
        return OVK_ERR_OFFLINE;
    const int vendor = m_device.Vendor;
    // Only the native player captures the microphone; the sound device is not to blame.
    if (vendor != OVK_VENDOR_NATIVE)
        return OVK_ERR_OFFLINE;
    CDecodeChannelManager* decode = CDecodeChannelManager::instance();
    // Stored before capture starts, because the microphone callback reads the connector on another
    // thread. Until the handle is set below, it drops its blocks.
    m_connector = connector;
    m_vendor = vendor;
    if (!decode->startMicCapture(&CTalkChannel::onMicrophoneData, kMicBits, kMicRate, kMicBlock, 0,
                                 this, vendor))
        return OVK_ERR_SOUND_DEVICE;
    if (!decode->openTalkPort(m_talkPort, vendor)) {
        decode->stopMicCapture(vendor);
        return OVK_ERR_SOUND_DEVICE;
    }
    const int handle =
        connector->startTalk(m_device.loginHandle, 0, &CTalkChannel::onDeviceAudio, this);
    // Undoes the two opened parts in reverse. The handle is still 0, so a later stop() leaves the
    // shared microphone and port alone.
    if (handle <= 0) {
        decode->closeTalkPort(m_talkPort, vendor);
        decode->stopMicCapture(vendor);
        return OVK_ERR_OFFLINE;
    }
    m_talkHandle = handle;
    return 0;
}

bool CTalkChannel::stop()
{
    // Only a talk of this channel is ended: the microphone and the talk port are shared by all.
    const int handle = m_talkHandle.exchange(0);
    // The exchange hands the handle to one caller only, so two stops at once cannot close the
    // shared parts twice.
    if (handle != 0) {
        CDecodeChannelManager* decode = CDecodeChannelManager::instance();
        decode->stopMicCapture(m_vendor);
        decode->closeTalkPort(m_talkPort, m_vendor);
        if (ISocketInterFace* connector = m_connector.exchange(nullptr))
            connector->stopTalk(handle, 0);
    }
    m_device = OVK_DeviceInfo{};
    return true;
}

bool CTalkChannel::reboot()
{
    // A local copy, since m_device is filled only by start() and emptied by stop().
    OVK_DeviceInfo device{};
    if (!copyDevice(&device) || device.loginHandle < 1)
        return false;
    ISocketInterFace* connector = getConnector(device.DeviceType, device.Vendor);
    return connector && connector->reboot(device.loginHandle) > 0;
}

int CTalkChannel::syncTime()
{
    OVK_DeviceInfo device{};
    if (!copyDevice(&device) || device.loginHandle <= 0)
        return 0;
    ISocketInterFace* connector = getConnector(device.DeviceType, device.Vendor);
    if (!connector)
        return 0;
    return connector->syncTime(device.loginHandle) > 0 ? 1 : 0;
}

void CTalkChannel::onMicrophoneData(const unsigned char* data, int length, void* user)
{
    auto* self = static_cast<CTalkChannel*>(user);
    // Handle and connector are each read once, so the values checked are the values used even when
    // stop() clears the members meanwhile.
    const int handle = self->m_talkHandle;
    ISocketInterFace* connector = self->m_connector;
    if (handle == 0 || !connector)
        return;
    if (!self->m_sendBuffer)
        self->m_sendBuffer = std::make_unique<uint8_t[]>(kSendBuffer);
    const int size = buildFrame(data, length, self->m_sendBuffer.get());
    // A block that does not fit or does not go out is dropped; talk goes on.
    if (size > 0)
        connector->sendTalkData(handle, self->m_sendBuffer.get(), size);
}

void CTalkChannel::onDeviceAudio(int talkHandle, const uint8_t* data, int length, void* user)
{
    auto* self = static_cast<CTalkChannel*>(user);
    // Also drops audio that arrives before start() has stored the handle, or that belongs to an
    // earlier talk.
    if (talkHandle == 0 || talkHandle != self->m_talkHandle)
        return;
    CDecodeChannelManager::instance()->inputTalkData(self->m_talkPort, self->m_vendor, data,
                                                     length);
}
