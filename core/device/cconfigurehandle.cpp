/*
 * Turns configuration calls into messages for the configuration module and the module's
 * notifications into program events; the LAN search, the raw reads and writes and the address
 * change without login call the vendor connectors directly on the caller's thread. An asynchronous
 * request fills a ProcessMessage and leaves through postConfigure; onNotify later receives its
 * results. Records passed in by the caller are held in m_copies from keepCopy until the
 * notification marked as last, with m_copyMutex guarding the map between the two sides. Buffers to
 * be filled travel as plain pointers and must outlive the request.
 */
#include "cconfigurehandle.h"

#include "capptthread.h"
#include "cclientcontext.h"
#include "cconfiguremdl.h"
#include "cdatacenter.h"
#include "clogindevicemdl.h"
#include "fixedtext.h"
#include "isocketinterface.h"
#include "messagecodes.h"
#include "morrow.h"

#include <QNetworkInterface>
#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// A copied record is never larger than the largest device record the wire carries.
constexpr size_t kMaxRecordCopy = 4u * 1024u * 1024u;
constexpr int kWifiListBytes = 4484;
constexpr int kWifiCode = 20;
// Six pairs of hex digits and five separators: 6 * 2 + 5 = 17.
constexpr int kMacTextLength = 17;
// The largest capacity a search uses: the native connector's half of it is then its 500 answers
// at most; a larger count would only size the working array from the caller's word.
constexpr int kMaxSearchCapacity = 1000;

CConfigureHandle* g_configureHandle = nullptr;

std::optional<OVK_DeviceInfo> deviceAtPosition(int position)
{
    return CDataCenter::instance()->deviceAt(position);
}

void postConfigure(ProcessMessage& m)
{
    m.kind = MSG_REQUEST;
    CAppThread::post(m);
}

} // namespace

CConfigureHandle* CConfigureHandle::instance()
{
    if (!g_configureHandle)
        g_configureHandle = new CConfigureHandle();
    return g_configureHandle;
}

// Asks the vendors one after another, each with a fixed share of the slots and of the time: a half
// for the native connector, a sixth for each of the other two. With a capacity of 1000 that is 500
// + 166 + 166 = 832 entries, so the shares cannot overrun the working array. The answers are then
// filed by key, sorted by address and copied out.
void CConfigureHandle::searchDevice(OVK_LanDeviceInfo* out, int* count, bool keepKnown, bool store,
                                    int timeoutMs)
{
    if (!out || !count)
        return;
    const int capacity = std::min(*count, kMaxSearchCapacity);
    if (capacity < 1) {
        *count = 0;
        return;
    }
    std::vector<OVK_LanDeviceInfo> found(static_cast<size_t>(capacity));
    int total = 0;
    if (ISocketInterFace* native = CLoginDeviceMdl::connectorFor(0, OVK_VENDOR_NATIVE)) {
        int n = capacity / 2;
        // The count the connector reports is clamped to its share, so the next vendor's entries
        // start inside the array.
        if (native->searchLanDevicesByCallback(found.data(), capacity / 2, &n, timeoutMs / 2))
            total += std::clamp(n, 0, capacity / 2);
    }
    const int nativeCount = total;
    if (ISocketInterFace* onvif = CLoginDeviceMdl::connectorFor(0, OVK_VENDOR_ONVIF)) {
        int n = capacity / 6;
        if (onvif->searchLanDevices(found.data() + total, capacity / 6, &n, timeoutMs / 6)) {
            n = std::clamp(n, 0, capacity / 6);
            // A device that answers both ways is kept as a native device.
            for (int i = total; i < total + n; ++i) {
                for (int j = 0; j < nativeCount; ++j) {
                    if (fixedtext::bytes(found[size_t(i)].IP) ==
                        fixedtext::bytes(found[size_t(j)].IP)) {
                        // Without serial and MAC the entry has no key to be filed under below,
                        // which drops it from the result.
                        fixedtext::write(found[size_t(i)].SerialNO, "");
                        fixedtext::write(found[size_t(i)].MAC, "");
                    }
                }
            }
            total += n;
        }
    }
    if (ISocketInterFace* dahua = CLoginDeviceMdl::connectorFor(0, OVK_VENDOR_DAHUA)) {
        int n = capacity / 6;
        if (dahua->searchLanDevices(found.data() + total, capacity / 6, &n, timeoutMs / 6))
            total += std::clamp(n, 0, capacity / 6);
    }

    // One entry per MAC (or serial when the MAC is not a whole one); a later answer replaces.
    std::map<QByteArray, std::pair<int, OVK_LanDeviceInfo>> filed;
    // The index kept with each entry records the order of arrival, native answers first; the sort
    // needs it because the map is ordered by key.
    for (int i = 0; i < total; ++i) {
        const OVK_LanDeviceInfo& entry = found[size_t(i)];
        const QByteArray mac = fixedtext::bytes(entry.MAC);
        const QByteArray serial = fixedtext::bytes(entry.SerialNO);
        if (mac.size() == kMacTextLength)
            filed[mac] = {i, entry};
        else if (!serial.isEmpty())
            filed[serial] = {i, entry};
    }
    std::vector<std::pair<int, OVK_LanDeviceInfo>> ordered;
    for (const auto& [key, entry] : filed)
        ordered.push_back(entry);
    // By address; of equal addresses the one filed later first.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        // The addresses compare as text, not as numbers: within one subnet an address ending in
        // .10 comes before one ending in .9.
        const int c = std::strncmp(a.second.IP, b.second.IP, sizeof a.second.IP);
        return c != 0 ? c < 0 : a.first > b.first;
    });
    int written = 0;
    CDataCenter* center = CDataCenter::instance();
    for (const auto& [index, entry] : ordered) {
        const QByteArray key = CDataCenter::lanKeyOf(entry);
        // Storing does not depend on the filter below: with keepKnown false, a device the data
        // center already finds is still updated in the LAN list, though left out of the caller's
        // array.
        if (store)
            center->updateLanDevice(key, entry);
        if (keepKnown || !center->findDeviceByID(key.constData()))
            out[written++] = entry;
    }
    *count = written;
}

// The connector is looked up before the login handle is checked, so a device with no connector
// gives 0 even when it is offline. What the connector reports in returned is not passed on; the
// caller sees just the result.
int CConfigureHandle::devGetConfig(int position, int command, void* buffer, int size)
{
    if (!buffer)
        return OVK_ERR_INVALID_ARG;
    const auto device = deviceAtPosition(position);
    if (!device)
        return OVK_ERR_NOT_EXIST;
    ISocketInterFace* connector = CLoginDeviceMdl::connectorFor(2, device->Vendor);
    if (!connector)
        return 0;
    if (device->loginHandle <= 0)
        return OVK_ERR_OFFLINE;
    int returned = 0;
    return connector->getDevConfig(device->loginHandle, 0, command, 0, buffer, size, &returned);
}

int CConfigureHandle::devSetConfig(int position, int command, const void* buffer, int size)
{
    if (!buffer)
        return OVK_ERR_INVALID_ARG;
    const auto device = deviceAtPosition(position);
    if (!device)
        return OVK_ERR_NOT_EXIST;
    ISocketInterFace* connector = CLoginDeviceMdl::connectorFor(2, device->Vendor);
    if (!connector)
        return 0;
    if (device->loginHandle <= 0)
        return OVK_ERR_OFFLINE;
    return connector->setDevConfig(device->loginHandle, 0, command, 0, buffer, size);
}

// Works on a copy of the stored LAN entry and writes it back just when the connector gives a
// positive result, so a refused change leaves the list as it was. A lookup result of 0 or below is
// returned unchanged, before anything is sent.
int CConfigureHandle::modifyIpWithoutLogin(const char* key, const char* address, int port,
                                           const char* netmask, const char* gateway,
                                           const char* user, const char* password)
{
    if (!key)
        return 0;
    const QByteArray lanKey(key);
    OVK_LanDeviceInfo entry;
    const int found = CDataCenter::instance()->findLanDevice(lanKey, &entry);
    if (found <= 0)
        return found;
    fixedtext::write(entry.IP, address);
    fixedtext::write(entry.Netmask, netmask);
    fixedtext::write(entry.Gateway, gateway);
    entry.Port = port;
    NetChangeRequest request;
    request.lan = entry;
    fixedtext::write(request.userName, user);
    fixedtext::write(request.password, password);
    for (const QNetworkInterface& face : QNetworkInterface::allInterfaces()) {
        if (face.flags().testFlag(QNetworkInterface::IsUp)) {
            fixedtext::write(request.pcMac,
                             face.hardwareAddress().toLocal8Bit().left(31).constData());
            break;
        }
    }
    request.flag = 1;
    const int result = modifyIpWithoutLogin(&request);
    if (result > 0)
        CDataCenter::instance()->updateLanDevice(lanKey, entry);
    return result;
}

int CConfigureHandle::modifyIpWithoutLogin(NetChangeRequest* request)
{
    ISocketInterFace* native = CLoginDeviceMdl::connectorFor(0, OVK_VENDOR_NATIVE);
    return native ? native->modifyNetWithoutLogin(request) : 0;
}

// The key is counted up before use, so the first one is 1 and a kArgCopy of 0 can mean a request
// without a copy. Map nodes do not move, so the returned pointer stays good while other requests
// add or erase copies, until onNotify erases this one.
uint8_t* CConfigureHandle::keepCopy(ProcessMessage& request, const void* source, size_t size,
                                    intptr_t callerBuffer)
{
    std::lock_guard lock(m_copyMutex);
    const intptr_t key = ++m_nextCopy;
    Copy& copy = m_copies[key];
    // Never empty, so the request carries a buffer even for a size of 0.
    copy.bytes.assign(std::max<size_t>(size, 1), 0);
    std::memcpy(copy.bytes.data(), source, size);
    copy.callerBuffer = callerBuffer;
    request.args[CConfigureMdl::kArgCopy] = key;
    return copy.bytes.data();
}

// The module writes straight into buffer later, so the caller must keep it alive and at least size
// bytes long until the read event arrives. For an encode read it must last until both stream
// bit-rate lists have followed, since they are worked out from the same buffer after that event is
// sent.
void CConfigureHandle::getDeviceConfig(int deviceId, int channel, int code, void* buffer, int size,
                                       int extra)
{
    ProcessMessage m;
    m.code = Msg::Configure::kGetConfig;
    m.args[kArgDevice] = deviceId;
    m.args[0] = channel;
    m.args[1] = code;
    m.args[4] = reinterpret_cast<intptr_t>(buffer);
    m.args[2] = size;
    m.args[3] = extra;
    postConfigure(m);
}

// A refused record leaves args[4] without a pointer and makes no copy; the module's setConfig then
// gives -1 and sends no write event.
void CConfigureHandle::setDeviceConfig(int deviceId, int channel, int code, const void* buffer,
                                       int size)
{
    ProcessMessage m;
    m.code = Msg::Configure::kSetConfig;
    m.args[kArgDevice] = deviceId;
    m.args[0] = channel;
    m.args[1] = code;
    m.args[2] = size;
    // A size the caller cannot mean is refused like a missing buffer.
    if (buffer && size >= 0 && size_t(size) <= kMaxRecordCopy)
        m.args[4] = reinterpret_cast<intptr_t>(
            keepCopy(m, buffer, size_t(size), reinterpret_cast<intptr_t>(buffer)));
    postConfigure(m);
}

// args[2] carries the stream here, not a size as in getDeviceConfig; the module takes the record's
// size from sizeof(ENCODE_CONFIG_INFO).
void CConfigureHandle::getEncodeBitRateValue(int deviceId, const ENCODE_CONFIG_INFO* record,
                                             int channel, int stream)
{
    ProcessMessage m;
    m.code = Msg::Configure::kBitRates;
    m.args[kArgDevice] = deviceId;
    m.args[0] = channel;
    m.args[1] = OVK_CFG_BITRATE_LIST;
    m.args[2] = stream;
    if (record)
        m.args[4] = reinterpret_cast<intptr_t>(
            keepCopy(m, record, sizeof(ENCODE_CONFIG_INFO), reinterpret_cast<intptr_t>(record)));
    postConfigure(m);
}

// Both pointers lead into one stored copy under one key, so record and format are released
// together. Without a format args[5] is left unset, and without a record the format is not sent
// either.
void CConfigureHandle::getEncodeBitRateValueByFrameChanged(int deviceId,
                                                           const ENCODE_CONFIG_INFO* record,
                                                           int channel,
                                                           const SDK_VIDEO_FORMAT* format,
                                                           int stream)
{
    ProcessMessage m;
    m.code = Msg::Configure::kBitRatesFrameChanged;
    m.args[kArgDevice] = deviceId;
    m.args[0] = channel;
    m.args[1] = OVK_CFG_BITRATE_FRAME_CHANGE;
    m.args[2] = stream;
    if (record) {
        // The record and the format travel in one copy: the format right after the record.
        std::vector<uint8_t> both(sizeof(ENCODE_CONFIG_INFO) + sizeof(SDK_VIDEO_FORMAT), 0);
        std::memcpy(both.data(), record, sizeof(ENCODE_CONFIG_INFO));
        if (format)
            std::memcpy(both.data() + sizeof(ENCODE_CONFIG_INFO), format, sizeof(SDK_VIDEO_FORMAT));
        uint8_t* copy = keepCopy(m, both.data(), both.size(), reinterpret_cast<intptr_t>(record));
        m.args[4] = reinterpret_cast<intptr_t>(copy);
        if (format)
            m.args[5] = reinterpret_cast<intptr_t>(copy + sizeof(ENCODE_CONFIG_INFO));
    }
    postConfigure(m);
}

// An ordinary configuration read with a fixed code and size, so the caller's buffer must have room
// for kWifiListBytes.
void CConfigureHandle::searchWifiDevices(int deviceId, int channel, SDK_NetWifiDeviceAll* buffer)
{
    getDeviceConfig(deviceId, channel, kWifiCode, buffer, kWifiListBytes, 0);
}

void CConfigureHandle::getChannelName(int deviceId, SDK_ChannelNameConfigAll* buffer)
{
    ProcessMessage m;
    m.code = Msg::Configure::kChannelNames;
    m.args[kArgDevice] = deviceId;
    m.args[4] = reinterpret_cast<intptr_t>(buffer);
    postConfigure(m);
}

// The bounds go as 32-bit seconds since the epoch, which the module splits into local calendar
// fields. Log type and bounds matter for a new search; a step to the next or previous page works
// from the stored query or the cached pages.
void CConfigureHandle::queryDeviceLogInfo(int deviceId, int channel, int logType, int64_t begin,
                                          int64_t end, int direction)
{
    ProcessMessage m;
    m.code = Msg::Configure::kDeviceLog;
    m.args[kArgDevice] = deviceId;
    m.args[0] = channel;
    m.args[1] = logType;
    m.args[7] = int32_t(begin);
    m.args[8] = int32_t(end);
    m.args[2] = direction;
    postConfigure(m);
}

void CConfigureHandle::onNotify(const ProcessMessage& m)
{
    const CClientContext& context = CClientContext::instance();
    const intptr_t device = m.args[kArgDevice];
    const intptr_t channel = m.args[0];
    const auto list = reinterpret_cast<intptr_t>(m.text1);
    const intptr_t copyKey = m.args[CConfigureMdl::kArgCopy];
    intptr_t buffer = m.args[4];
    if (copyKey != 0) {
        // The program is handed back its own buffer, never the library's copy of it. The copy
        // of a request's last notification goes before the program hears of it.
        std::lock_guard lock(m_copyMutex);
        // args[4] of a copied request points into the stored bytes, so the caller's pointer has to
        // be read before the entry is erased. The lock ends with this block; held any longer, it
        // would deadlock a program that posts a new record from inside its event handler.
        if (const auto it = m_copies.find(copyKey); it != m_copies.end()) {
            buffer = it->second.callerBuffer;
            if (m.args[CConfigureMdl::kArgLast] != 0)
                m_copies.erase(it);
        }
    }
    switch (m.code) {
    case Msg::App::kConfigRead:
        context.notifyGui(OVK_MSG_CONFIG, Row::Config::kRead, device, channel, m.args[1], buffer,
                          m.args[2], m.args[3]);
        break;
    case Msg::App::kConfigWritten:
        context.notifyGui(OVK_MSG_CONFIG, Row::Config::kWritten, device, channel, m.args[1],
                          m.args[2], 0, 0);
        break;
    // The list pointer leads into the text of m itself, so it is good just as long as this message
    // lives.
    case Msg::App::kStreamBitRates:
        context.notifyGui(OVK_MSG_CONFIG, Row::Config::kStreamBitRates, device, channel, m.args[1],
                          list, 0, m.args[2]);
        break;
    // Here args[0] is the module's result and not a channel, so the channel is given as 0.
    case Msg::App::kChannelNames:
        context.notifyGui(OVK_MSG_CONFIG, Row::Config::kChannelNames, device, 0, m.args[0],
                          m.args[4], 0, 0);
        break;
    case Msg::App::kBitRates:
        context.notifyGui(OVK_MSG_CONFIG, Row::Config::kBitRates, device, channel, m.args[1], list,
                          0, m.args[2]);
        break;
    default:
        break;
    }
}

size_t CConfigureHandle::copiesInFlight()
{
    std::lock_guard lock(m_copyMutex);
    return m_copies.size();
}
