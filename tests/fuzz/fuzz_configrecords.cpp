// Configuration records from a device: the configuration module's reads, writes, bit-rate lists
// and channel names, through the configuration bridge and library, against a stand-in connector
// that answers what the input says a device sends. The caller's buffer holds exactly the size
// the input picks, so any access beyond it is seen.
#include "../core/device/fakeconnector.h"
#include "cconfiguremdl.h"
#include "cdeviceinfomanager.h"
#include "clogindevicemdl.h"
#include "configstore.h"
#include "fuzztarget.h"
#include "messagecodes.h"
#include "morrow.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The input's head; the device's record bytes follow it.
struct Head
{
    uint8_t op;   // see Op
    uint8_t code; // position in the code table; beyond it a code not served
    int8_t channel;
    int8_t extra;
    uint8_t sizeMode;  // see callerSize
    uint8_t totalMode; // 0: the device answers the size asked for, else head.total
    uint16_t delta;
    int32_t word;  // the connector's result of reads and writes
    int32_t total; // the record size the device reports
};
static_assert(sizeof(Head) == 16);

enum Op : uint8_t
{
    OP_READ,
    OP_WRITE,
    OP_BIT_RATES,
    OP_BIT_RATES_FRAME_CHANGED,
    OP_CHANNEL_NAMES,
    OP_COUNT,
};

constexpr int kUnservedCodes[] = {12, 70};
constexpr size_t kSeedRecordBytes = 16384;

// A device that answers every raw read with the input's record and every write with its word.
class RecordDevice : public FakeConnector
{
public:
    Head head{};
    const uint8_t* record = nullptr;
    size_t recordSize = 0;
    uint32_t seen = 0; // keeps the written bytes read

    int getDevConfig(int, int, int, int, void* buffer, int size, int* returned) override
    {
        const int32_t total = head.totalMode == 0 ? size : head.total;
        *returned = total;
        // An honest connector fills no more than it was given and the device sent.
        const size_t filled = size_t(std::clamp(std::min(total, size), 0, size));
        auto* out = static_cast<uint8_t*>(buffer);
        const size_t copied = std::min(filled, recordSize);
        std::memcpy(out, record, copied);
        std::memset(out + copied, 0, filled - copied);
        return head.word;
    }

    int setDevConfig(int, int, int, int, const void* buffer, int size) override
    {
        const auto* in = static_cast<const uint8_t*>(buffer);
        for (int i = 0; i < size; ++i)
            seen += in[i];
        return head.word;
    }
};

RecordDevice* gDevice = nullptr;
int gDeviceId = 0;

int32_t codeOf(uint8_t index)
{
    const size_t served = std::size(kMorrowCodeTable);
    const size_t i = index % (served + std::size(kUnservedCodes));
    return i < served ? kMorrowCodeTable[i].code : kUnservedCodes[i - served];
}

int recordBytesOf(const Head& h, int32_t code)
{
    if (h.op == OP_READ)
        return morrowReadBytes(code, h.extra);
    const MorrowCodeInfo* info = morrowCodeInfo(code);
    return info ? info->recordBytes : 0;
}

// The size the caller gives; the bit-rate requests carry the configuration handle's copy of a
// whole encode record.
int callerSize(const Head& h, int recordBytes)
{
    if (h.op == OP_BIT_RATES || h.op == OP_BIT_RATES_FRAME_CHANGED)
        return int(sizeof(ENCODE_CONFIG_INFO));
    switch (h.sizeMode % 5) {
    case 0:
        return recordBytes;
    case 1:
        return recordBytes - h.delta;
    case 2:
        return recordBytes + h.delta;
    case 3:
        return h.delta;
    default:
        return -int(h.delta);
    }
}

std::string seed(Op op, int32_t code, int8_t channel, int8_t extra, std::vector<uint8_t> record)
{
    Head h{};
    h.op = op;
    h.code = uint8_t(morrowCodeIndex(code));
    h.channel = channel;
    h.extra = extra;
    h.word = 1;
    // The target fills in zeros beyond what the input holds; the records' heads are enough.
    record.resize(std::min(record.size(), kSeedRecordBytes));
    while (!record.empty() && record.back() == 0)
        record.pop_back();
    std::string out(reinterpret_cast<const char*>(&h), sizeof h);
    return out + std::string(record.begin(), record.end());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CDeviceInfoManager::setCloudAccount(true);
    gDevice = new RecordDevice();
    CLoginDeviceMdl::setConnectorSource([](int, int) -> ISocketInterFace* { return gDevice; });
    OVK_DeviceInfo device;
    std::strcpy(device.Name, "records");
    std::strcpy(device.Address, "127.0.0.1");
    device.Vendor = OVK_VENDOR_ONVIF;
    device.loginHandle = 1;
    CDeviceInfoManager::instance().addDevice(&device);
    gDeviceId = device.ID;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < sizeof(Head))
        return 0;
    Head h;
    std::memcpy(&h, data, sizeof h);
    h.op %= OP_COUNT;
    gDevice->head = h;
    gDevice->record = data + sizeof h;
    gDevice->recordSize = size - sizeof h;

    const int32_t code = codeOf(h.code);
    const int bytes = callerSize(h, recordBytesOf(h, code));
    // The caller holds exactly what it says; a size it cannot mean comes with one byte.
    std::vector<uint8_t> buffer(size_t(std::max(bytes, 1)));
    std::memcpy(buffer.data(), gDevice->record, std::min(buffer.size(), gDevice->recordSize));
    SDK_VIDEO_FORMAT previous{};
    std::memcpy(&previous, gDevice->record, std::min(sizeof previous, gDevice->recordSize));

    ProcessMessage m;
    m.kind = MSG_REQUEST;
    m.args[kArgDevice] = gDeviceId;
    m.args[0] = h.channel;
    m.args[1] = code;
    m.args[2] = bytes;
    m.args[3] = h.extra;
    m.args[4] = reinterpret_cast<intptr_t>(buffer.data());
    switch (h.op) {
    case OP_READ:
        m.code = Msg::Configure::kGetConfig;
        break;
    case OP_WRITE:
        m.code = Msg::Configure::kSetConfig;
        break;
    case OP_BIT_RATES:
        // As the configuration handle sends them: a whole record, the stream in the size's place.
        m.code = Msg::Configure::kBitRates;
        m.args[1] = OVK_CFG_BITRATE_LIST;
        m.args[2] = h.extra;
        break;
    case OP_BIT_RATES_FRAME_CHANGED:
        m.code = Msg::Configure::kBitRatesFrameChanged;
        m.args[1] = OVK_CFG_BITRATE_FRAME_CHANGE;
        m.args[2] = h.extra;
        m.args[5] = h.delta % 2 ? reinterpret_cast<intptr_t>(&previous) : 0;
        break;
    default:
        m.code = Msg::Configure::kChannelNames;
        buffer.assign(sizeof(SDK_ChannelNameConfigAll), 0);
        m.args[4] = reinterpret_cast<intptr_t>(buffer.data());
        break;
    }
    // A module of its own for each input: nothing carries over from the one before.
    CConfigureMdl module(nullptr);
    module.enqueue(m);
    module.processOne();
    return 0;
}

std::vector<std::string> ulpFuzzSeeds()
{
    DevSimDevice d;
    d.serial = "SN0001";
    d.analogChannels = 4;
    d.digitalChannels = 2;
    d.alarmInputs = 4;
    d.alarmOutputs = 2;
    d.users = {{"admin", "pw", false}, {"guest", "guest", false}};
    DevSimConfigStore store({d});
    auto held = [&](int32_t command, int32_t channel) { return store.record(0, command, channel); };
    return {
        seed(OP_READ, OVK_CFG_NET_COMMON, -1, -1, held(MORROW_CMD_NET_COMMON, -1)),
        seed(OP_READ, OVK_CFG_GENERAL, -1, -1, held(MORROW_CMD_GENERAL, -1)),
        seed(OP_READ, OVK_CFG_ENCODE, 0, -1, held(MORROW_CMD_ENCODE, 0)),
        seed(OP_READ, OVK_CFG_BITRATE_LIST, 0, -1, held(MORROW_CMD_ENCODE, 0)),
        seed(OP_READ, OVK_CFG_NET_DDNS, -1, -1, held(MORROW_CMD_NET_SERVICE, 1001)),
        seed(OP_READ, OVK_CFG_USER_MANAGE, -1, -1, held(MORROW_CMD_USER_MANAGE, -1)),
        seed(OP_READ, OVK_CFG_ALARM_IN, 1, 0, held(MORROW_CMD_ALARM_IN, 1)),
        seed(OP_READ, OVK_CFG_DEVICE_SEARCH, -1, 3, held(MORROW_CMD_DEVICE_LIST, 3)),
        seed(OP_READ, OVK_CFG_WIFI_SEARCH, -1, -1, held(MORROW_CMD_WIFI_SEARCH, -1)),
        seed(OP_WRITE, OVK_CFG_RECORD, 1, -1, held(MORROW_CMD_RECORD, 1)),
        seed(OP_WRITE, OVK_CFG_DELETE_USER, -1, -1, held(MORROW_CMD_USER_MANAGE, -1)),
        seed(OP_WRITE, OVK_CFG_RAW_DEVICE, 0, -1, held(MORROW_CMD_NET_COMMON, -1)),
        seed(OP_BIT_RATES, OVK_CFG_BITRATE_LIST, 0, 0, held(MORROW_CMD_ENCODE, 0)),
        seed(OP_BIT_RATES_FRAME_CHANGED, OVK_CFG_BITRATE_FRAME_CHANGE, 1, 1,
             held(MORROW_CMD_ENCODE, 0)),
        seed(OP_CHANNEL_NAMES, OVK_CFG_SYSTEM_FUNCTION, -1, -1, held(MORROW_CMD_CHANNEL_NAME, -1)),
    };
}
