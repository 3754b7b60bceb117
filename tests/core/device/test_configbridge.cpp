// The configuration bridge end to end: a context per device, the configuration library, the
// native connector and layer, and the emulator keeping the records.
#include "cdeviceconfigcontext.h"
#include "cdeviceinfomanager.h"
#include "configstore.h"
#include "connectorfactory.h"
#include "ctiming.h"
#include "devsim.h"
#include "isocketinterface.h"
#include "vantrel.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Both kinds of channel share one encode record, whose channelCount is therefore 4 + 2 = 6.
constexpr int kAnalog = 4;
constexpr int kDigital = 2;
// A write of the general settings returns it as -100; only the restore of code 36 hands it back as
// it stands.
constexpr int32_t kWordRestart = -11400; // the device's "taken, works after a restart"
// It comes back as -10 from a read, as 0 from a general settings write and as -10 from a PTZ
// write.
constexpr int32_t kWordUnknown = -12345; // a word the native library does not know

// Gives the buffer size for a full read of a code. The code table answers when its size is fixed;
// a code that is not in the table, has no size there or depends on the extra protocol is left to
// morrowReadBytes, which also sees extra. Code 61 with extra 3 gives sizeof(SDK_NetDevList) this
// way.
int requestBytes(int code, int extra = -1)
{
    const MorrowCodeInfo* info = morrowCodeInfo(code);
    if (!info || info->has(MORROW_CODE_EXTRA_PROTOCOL) || info->bytes == 0)
        return morrowReadBytes(code, extra);
    return info->bytes;
}

// Copies the smaller of the two sizes, so neither side is overrun. If the bytes are shorter than
// T, the tail keeps what T's default initialisation left there. T must be a plain record that can
// be filled byte by byte.
template <typename T> T recordOf(const Bytes& bytes)
{
    T r;
    memcpy(static_cast<void*>(&r), bytes.data(), std::min(bytes.size(), sizeof r));
    return r;
}

// Takes the whole object, padding included, so the result has exactly the size the bridge expects
// for a record of this type.
template <typename T> Bytes bytesOf(const T& r)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&r);
    return Bytes(p, p + sizeof r);
}

// Checks no bounds: from + count must not exceed b.size().
Bytes slice(const Bytes& b, size_t from, size_t count)
{
    return Bytes(b.begin() + long(from), b.begin() + long(from + count));
}

// Runs each test against its own emulator, with one logged-in device and one context on it. Tests
// go in through read() and write(), which call the context, and check the other end through
// store(), which shows what the emulator keeps and can plant faults in its answers.
class ConfigBridge : public testing::Test
{
protected:
    // The setting is static and is made before any test adds a device to the list.
    static void SetUpTestSuite()
    {
        // The device list lives in memory, as for a cloud account.
        CDeviceInfoManager::setCloudAccount(true);
    }

    // The order matters: the port is known only once the emulator runs, the login needs that port,
    // the device list needs the login handle, and the context needs the ID the list assigns.
    void SetUp() override
    {
        DevSimDevice d;
        d.serial = "SN7001";
        d.analogChannels = kAnalog;
        d.digitalChannels = kDigital;
        d.alarmInputs = 4;
        d.alarmOutputs = 2;
        // The admin entry must match the name and password the login below uses.
        d.users = {{"admin", "secret", false}, {"guest", "guest", false}};
        DevSimConfig config;
        config.devices = {d};
        sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(sim->start(&error)) << error;
        // Taken by the same key, 0 and the native vendor, under which TearDown releases it.
        connector = getConnector(0, OVK_VENDOR_NATIVE);
        VT_SetAnswerTime(2000);
        // A busy machine answers late, not wrong; no read here is meant to run out of time.
        CTiming::instance().nativeConfigMs = 20000;

        OVK_DeviceInfo device;
        strcpy(device.Name, "bridge");
        strcpy(device.Address, "127.0.0.1");
        strcpy(device.UserName, "admin");
        strcpy(device.Password, "secret");
        device.Port = sim->devicePort(0);
        device.Vendor = OVK_VENDOR_NATIVE;
        loginHandle = connector->login(device, &device);
        ASSERT_GT(loginHandle, 0);
        // The context finds the login through the device list, so the handle has to be in the
        // record before it is added.
        device.loginHandle = loginHandle;
        ASSERT_TRUE(CDeviceInfoManager::instance().addDevice(&device));
        // addDevice fills in device.ID, which is why it is passed by pointer and the ID is read
        // only afterwards.
        deviceId = device.ID;
        context = std::make_unique<CDeviceConfigContext>(QString(), deviceId);
    }

    // Undoes SetUp backwards: the context goes before its device, and the emulator stops last,
    // after the connector has been released.
    void TearDown() override
    {
        context.reset();
        CDeviceInfoManager::instance().removeDevice(deviceId);
        releaseConnector(0, OVK_VENDOR_NATIVE);
        sim->stop();
    }

    DevSimConfigStore& store() { return sim->configStore(); }

    // Where the bridge wrote nothing, bytes still holds the 0xEE that read() put there, so a test
    // can tell an untouched buffer from one filled with zeros.
    struct Read
    {
        int result;
        Bytes bytes;
    };

    // Size 0 asks for the code's full record; another size makes a partial or an oversized
    // request. The buffer has exactly the size passed to getConfig.
    Read read(int code, int channel = -1, int extra = -1, int size = 0)
    {
        Read r;
        r.bytes.assign(size_t(size ? size : requestBytes(code, extra)), 0xEE);
        r.result = context->getConfig(code, channel, extra, r.bytes.data(), int(r.bytes.size()));
        return r;
    }

    // The length sent is that of bytes, so a test makes a short, oversized or empty write by
    // choosing the vector. There is no extra here, as setConfig takes none.
    int write(int code, const Bytes& bytes, int channel = -1)
    {
        return context->setConfig(code, channel, bytes.data(), int(bytes.size()));
    }

    // Changes the handle only in the device list; the session at the connector stays open. The
    // context sees the change at its next call, so 0 makes the device look logged out and the
    // saved handle brings it back.
    void setLoginHandle(int handle)
    {
        OVK_DeviceInfo device = *CDeviceInfoManager::instance().findDevice(deviceId);
        device.loginHandle = handle;
        CDeviceInfoManager::instance().updateDevice(&device);
    }

    std::unique_ptr<DevSim> sim;
    // Not owned: it comes from getConnector and goes back through releaseConnector.
    ISocketInterFace* connector = nullptr;
    // Kept apart from the list entry so that a test can restore it after setting the entry to 0.
    int loginHandle = 0;
    int deviceId = 0;
    std::unique_ptr<CDeviceConfigContext> context;
};

// ---- codes whose read and write use the same bytes -------------------------------------------

struct RoundTrip
{
    int code;
    int channel;
    // Goes into the two reads only.
    int extra;
    size_t field; // offset of the 32-bit field changed
};

// Found by GoogleTest through the type's namespace; without it a failing case would be shown as
// raw bytes.
void PrintTo(const RoundTrip& c, std::ostream* os)
{
    *os << "code " << c.code;
}

class ConfigBridgeRoundTrip : public ConfigBridge, public testing::WithParamInterface<RoundTrip>
{};

// Reads a record, changes one 32-bit field, writes it and reads it again. Every byte must match
// what was sent, so a field that the bridge drops, moves or overwrites shows up even if it is not
// the one changed.
TEST_P(ConfigBridgeRoundTrip, WritesTheChangeAndKeepsEveryOtherByte)
{
    const RoundTrip c = GetParam();
    const Read before = read(c.code, c.channel, c.extra);
    ASSERT_EQ(before.result, 1);
    Bytes changed = before.bytes;
    // Guards the two copies below, which touch four bytes from the offset on.
    ASSERT_LE(c.field + 4, changed.size());
    uint32_t value;
    memcpy(&value, &changed[c.field], 4);
    // The result differs from every starting value, even when it wraps: the difference is 2 *
    // value + 7, which is odd and so never 0 modulo 2^32. A seeded 0 becomes 7, a seeded 10
    // becomes 37.
    value = value * 3 + 7;
    memcpy(&changed[c.field], &value, 4);

    EXPECT_EQ(write(c.code, changed, c.channel), 1);
    const Read after = read(c.code, c.channel, c.extra);
    EXPECT_EQ(after.result, 1);
    ASSERT_EQ(after.bytes.size(), changed.size());
    // Compared byte by byte so that a failure names the first offset that differs.
    for (size_t i = 0; i < changed.size(); ++i)
        ASSERT_EQ(after.bytes[i], changed[i]) << "byte " << i;
}

// Each row gives code, channel, extra and field offset. Codes 37 and 39 work on the same encode
// record. Code 46 needs extra 0, because with -1 the device is not asked and the first read would
// return 0 instead of 1.
INSTANTIATE_TEST_SUITE_P(
    SameBytes, ConfigBridgeRoundTrip,
    testing::Values(
        RoundTrip{2, -1, -1, offsetof(NET_CONFIG_INFO, transferPolicy)},
        RoundTrip{3, -1, -1, offsetof(NET_DAS_CONFIG_INFO, serverPort)},
        RoundTrip{4, -1, -1, offsetof(NET_CLOUD_CONFIG_INFO, mtu)},
        RoundTrip{5, -1, -1, offsetof(NET_EMAIL_CONFIG_INFO, smtpPort)},
        RoundTrip{7, -1, -1, offsetof(NET_FTP_CONFIG_INFO, maxFileLength)},
        RoundTrip{9, -1, -1, offsetof(NET_PPPOE_CONFIG_INFO, ipAddress)},
        RoundTrip{10, -1, -1, offsetof(NET_RTSP_CONFIG_INFO, port)}, RoundTrip{11, -1, -1, 256},
        RoundTrip{14, -1, -1, 100}, RoundTrip{15, -1, -1, 1000}, RoundTrip{16, -1, -1, 200},
        RoundTrip{17, -1, -1, 100}, RoundTrip{18, -1, -1, 8}, RoundTrip{19, -1, -1, 400},
        RoundTrip{21, -1, -1, 1376}, RoundTrip{22, -1, -1, 0}, RoundTrip{24, -1, -1, 52},
        RoundTrip{25, -1, -1, 64}, RoundTrip{26, -1, -1, 100}, RoundTrip{27, -1, -1, 136},
        RoundTrip{28, -1, -1, 2100}, RoundTrip{29, -1, -1, 140}, RoundTrip{30, -1, -1, 4000},
        RoundTrip{31, -1, -1, 12},
        RoundTrip{33, 1, -1, offsetof(RECORDSETTING_CONFIG, recordLengthMinutes)},
        RoundTrip{34, 2, -1, offsetof(SDK_SnapshotConfig, preSnapCount)},
        RoundTrip{35, -1, -1, offsetof(GENERAL_CONFIG_INFO, standbyMinutes)},
        RoundTrip{37, 0, -1,
                  offsetof(ENCODE_CONFIG_INFO, encodeChannels[3].mainStream.format.bitRate)},
        RoundTrip{39, 1, -1, offsetof(ENCODE_CONFIG_INFO, encodePower)},
        RoundTrip{40, -1, -1, offsetof(PTZ_CONFIG_INFO, channels[2].baudRate)},
        RoundTrip{41, 3, -1, offsetof(CAMERA_PARAM_INFO, dncThreshold)},
        RoundTrip{42, -1, -1, offsetof(ABNORMAL_ALARM_CONFIG_INFO, storageLow.lowerLimit)},
        RoundTrip{43, 0, -1, offsetof(MOTION_ALARM_CONFIG_INFO, sensitivity)},
        RoundTrip{44, 1, -1, offsetof(SHELTER_ALARM_CONFIG_INFO, handler.interval)},
        RoundTrip{45, 5, -1, offsetof(VIDEO_LOSS_ALARM_CONFIG_INFO, handler.recordDelay)},
        RoundTrip{46, 2, 0, offsetof(ALARM_IN_CONFIG_INFO, elements[32].sensorType)},
        RoundTrip{47, -1, -1, offsetof(ALARM_OUT_CONFIG_INFO, outputs[1].mode)},
        RoundTrip{59, -1, -1, 300000}));

TEST_F(ConfigBridge, ReadsWhatTheDeviceKeeps)
{
    const Read version = read(1, -1, -1, sizeof(SYSTEM_VIRSION_INFO));
    EXPECT_EQ(version.result, 1);
    // Comparing with the emulator's own record proves that the bytes pass through unchanged; the
    // typed checks that follow prove that the layout fits them.
    EXPECT_EQ(version.bytes, store().record(0, MORROW_CMD_SYSTEM_VERSION, -1));
    const auto v = recordOf<SYSTEM_VIRSION_INFO>(version.bytes);
    EXPECT_EQ(v.channelCountA, kAnalog);
    EXPECT_STREQ(v.cloudId, "SN7001");

    const Read functions = read(0);
    EXPECT_EQ(functions.result, 1);
    // The function record is indexed directly by the SDK_FUNC constants, one byte for each
    // function.
    EXPECT_EQ(functions.bytes[SDK_FUNC_PTZ], 1);
    EXPECT_EQ(functions.bytes[SDK_FUNC_DIGITAL_ENCODE], 1);

    const Read users = read(50);
    EXPECT_EQ(users.result, 1);
    const auto u = recordOf<_USER_MANAGE_INFO>(users.bytes);
    ASSERT_GE(u.userCount, 3);
    EXPECT_STREQ(u.users[0].name, "admin");
    EXPECT_STREQ(u.users[0].groupName, "admin");
    // Code 58 delivers the same user record as code 50.
    EXPECT_EQ(read(58).bytes, users.bytes);

    for (int code : {32, 60}) {
        const Read r = read(code);
        EXPECT_EQ(r.result, 1) << code;
    }
    EXPECT_EQ(recordOf<SDK_StorageDeviceInformationAll>(read(32).bytes).diskCount, 2);
    // Code 20 reports the library's own value: 1 for a list found.
    EXPECT_EQ(read(20).result, 1);
    EXPECT_EQ(read(20).bytes, store().record(0, MORROW_CMD_WIFI_SEARCH, -1));
    const Read local = read(61, -1, -1);
    EXPECT_EQ(local.result, 1);
    EXPECT_EQ(local.bytes, store().record(0, MORROW_CMD_LOCAL_DEVICE_LIST, -1));
    // With an extra of 3 the same code goes to another command, the device list by protocol, and
    // the answer has another size than the local list.
    const Read byProtocol = read(61, -1, 3);
    EXPECT_EQ(byProtocol.bytes.size(), sizeof(SDK_NetDevList));
    EXPECT_EQ(byProtocol.bytes, store().record(0, MORROW_CMD_DEVICE_LIST, 3));
}

TEST_F(ConfigBridge, ReadOnlyCodesAreNotWritten)
{
    for (int code : {0, 1, 20, 32, 48, 49, 50, 58, 60, 61}) {
        SCOPED_TRACE(code);
        // Sized by the code itself, so that the refusal comes from the code and not from a wrong
        // length.
        const Bytes record(size_t(requestBytes(code)), 1);
        EXPECT_EQ(write(code, record), -25);
    }
    // The refusal happens before anything is sent: the device saw no write of its user record.
    EXPECT_EQ(store().writeCount(0, MORROW_CMD_USER_MANAGE), 0);
}

// Codes 48 and 49 are worked out from an encode record the caller supplies, so they have functions
// of their own. The rate returned is the smallest in the list that covers the need: 2,560 falls
// short of 2,592, so 3,072 is picked.
TEST_F(ConfigBridge, BitRateListsComeFromTheCallersEncodeRecord)
{
    const Read encode = read(37, 0);
    ASSERT_EQ(encode.result, 1);
    auto record = std::make_unique<ENCODE_CONFIG_INFO>();
    memcpy(static_cast<void*>(record.get()), encode.bytes.data(), sizeof *record);
    BitRateList list;
    // Main stream seeded at 1080P, 25 frames a second, quality 4: 2,592 Kb/s needed.
    EXPECT_EQ(context->bitRateList(record.get(), sizeof *record, 0, 0, &list), 3072);
    // Seven entries are compared to include the 0 that follows the six rates.
    EXPECT_EQ(std::vector<int32_t>(list.rates, list.rates + 7),
              (std::vector<int32_t>{2048, 2560, 3072, 3584, 4096, 5120, 0}));
    // At 12 frames the stream needs 1,244 Kb/s; the previous format ran 4,096 Kb/s at 25 frames,
    // which keeps 1,966 at 12: the list of the new settings, 2,048 picked in it.
    SDK_VIDEO_FORMAT previous = record->encodeChannels[0].mainStream.format;
    // The old format has to be copied before this line, as both rates are scaled from it: 2,592 *
    // 12 / 25 is 1,244 and 4,096 * 12 / 25 is 1,966.
    record->encodeChannels[0].mainStream.format.frameRate = 12;
    EXPECT_EQ(
        context->bitRateListAfterFrameChange(record.get(), sizeof *record, 0, &previous, 0, &list),
        2048);
    // As in the first list, the rate that first covers the need stands third, here 1,280 for
    // 1,244. The returned 2,048 is the first that covers the 1,966 carried over.
    EXPECT_EQ(std::vector<int32_t>(list.rates, list.rates + 7),
              (std::vector<int32_t>{896, 1024, 1280, 1536, 1792, 2048, 0}));
    // Without a previous format there is no rate to scale, so the call is refused, though the
    // record itself is valid.
    EXPECT_EQ(
        context->bitRateListAfterFrameChange(record.get(), sizeof *record, 0, nullptr, 0, &list),
        -1);
    EXPECT_EQ(context->bitRateList(nullptr, sizeof *record, 0, 0, &list), -1);
    // As plain reads they are refused; they are never written.
    EXPECT_EQ(read(48).result, -1);
    EXPECT_EQ(write(49, Bytes(128)), -25);
}

TEST_F(ConfigBridge, BitRateListsReadNoFurtherThanTheCallersRecord)
{
    const Read encode = read(37, 0);
    ASSERT_EQ(encode.result, 1);
    // Exactly the bytes the caller holds, so a read beyond them is seen.
    const size_t mainFormat = offsetof(ENCODE_CONFIG_INFO, encodeChannels);
    // The first channel begins with its main stream's format, and the extra stream follows, so a
    // record cut here holds the main stream whole and nothing of the extra one.
    const size_t mainEnd = mainFormat + offsetof(EncodeChannel, extraStream);
    // A record cut exactly here has no frame rate and needs nothing. One byte more brings in the
    // low byte, which holds all of 25, and the rate is 3,072 again.
    const size_t frameRateAt = mainFormat + offsetof(SDK_VIDEO_FORMAT, frameRate);
    struct Case
    {
        size_t bytes;
        int stream;
        int result;
    };
    // The main stream is seeded at 1080P, 25 frames: 3,072 Kb/s. What the caller does not hold
    // counts as zeros: a stream without frames needs nothing.
    for (const Case& c : {Case{4, 0, 0}, Case{mainEnd, 0, 3072}, Case{mainEnd, 1, 0},
                          Case{frameRateAt + 1, 0, 3072}, Case{frameRateAt, 0, 0}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.bytes);
        // A copy of exactly c.bytes, so that memory beyond the caller's record is not valid data
        // that would hide an overrun.
        const Bytes held = slice(encode.bytes, 0, c.bytes);
        // An empty vector may return a null pointer, which is refused with -1. The zero-size case
        // needs a valid pointer to test the size alone.
        const auto* record = c.bytes ? held.data() : encode.bytes.data();
        BitRateList list;
        EXPECT_EQ(context->bitRateList(record, int(c.bytes), 0, c.stream, &list), c.result);
        // With nothing needed, all 32 rates of the list are 0 as well.
        if (c.result == 0) {
            EXPECT_EQ(std::count(list.rates, list.rates + 32, 0), 32);
        }
        // The previous format ran at the same 25 frames, so its 4,096 Kb/s carries over unscaled
        // and is returned in place of 3,072. A stream without frames still gives 0.
        SDK_VIDEO_FORMAT previous{};
        previous.frameRate = 25;
        previous.bitRate = 4096;
        EXPECT_EQ(context->bitRateListAfterFrameChange(record, int(c.bytes), 0, &previous, c.stream,
                                                       &list),
                  c.result == 0 ? 0 : 4096);
    }
}

// ---- write-only codes ------------------------------------------------------------------------

TEST_F(ConfigBridge, WriteOnlyCodesReachTheDeviceAndAreNotRead)
{
    for (int code : {6, 23, 51, 52, 53, 54, 55, 56, 57, 93}) {
        // A result of 0 with the 0xEE bytes intact means that nothing was read; it is not an error
        // code.
        const Read r = read(code, -1, -1, 64);
        EXPECT_EQ(r.result, 0) << code;
        EXPECT_EQ(r.bytes, Bytes(64, 0xEE)) << code;
    }

    // Code 6 takes the same record as code 5 but reaches the device as service 1006, a test of the
    // mail settings rather than a change to them.
    NET_EMAIL_CONFIG_INFO mail = recordOf<NET_EMAIL_CONFIG_INFO>(read(5).bytes);
    EXPECT_EQ(write(6, bytesOf(mail)), 1);
    EXPECT_EQ(store().lastWrite(0, MORROW_CMD_NET_SERVICE, 1006), bytesOf(mail));
    mail.smtpServer[0] = 0;
    EXPECT_EQ(write(6, bytesOf(mail)), -1); // the device has no server to test
    NET_PUSH_CLEAR_CONFIG_INFO clear{7};
    EXPECT_EQ(write(23, bytesOf(clear)), 1);
    EXPECT_EQ(store().lastWrite(0, MORROW_CMD_NET_SERVICE, 1005), bytesOf(clear));

    // Reads the list from the device at each call, so every check sees the effect of the writes
    // before it.
    auto users = [&] { return recordOf<_USER_MANAGE_INFO>(read(50).bytes); };
    // The steps from here on build on each other: a group, a user in it, changes to both, a new
    // password, then the deletions. Moving one breaks those after it.
    _USER_GROUP_INFO group;
    strcpy(group.name, "night");
    strcpy(group.memo, "night shift");
    EXPECT_EQ(write(52, bytesOf(group)), 1);
    EXPECT_EQ(write(52, bytesOf(group)), MORROW_ERR_GROUP_EXISTS);
    _USER_INFO user;
    strcpy(user.name, "operator");
    strcpy(user.password, "op");
    strcpy(user.groupName, "night");
    EXPECT_EQ(write(51, bytesOf(user)), 1);
    // The device appends new entries, so the one just added is at count - 1.
    auto all = users();
    EXPECT_STREQ(all.users[all.userCount - 1].name, "operator");
    EXPECT_STREQ(all.groups[all.groupCount - 1].name, "night");

    _CONF_MODIFYUSER modify;
    // The outer name picks the entry to change; the inner record holds its new contents.
    strcpy(modify.userName, "operator");
    modify.user = user;
    strcpy(modify.user.memo, "changed");
    EXPECT_EQ(write(53, bytesOf(modify)), 1);
    _CONF_MODIFYGROUP regroup;
    strcpy(regroup.groupName, "night");
    regroup.group = group;
    // Renaming the group carries its members along: the user was written with group night and is
    // read back with late.
    strcpy(regroup.group.name, "late");
    EXPECT_EQ(write(54, bytesOf(regroup)), 1);
    all = users();
    EXPECT_STREQ(all.users[all.userCount - 1].memo, "changed");
    EXPECT_STREQ(all.users[all.userCount - 1].groupName, "late");

    _CONF_MODIFY_PSW password;
    strcpy(password.userName, "operator");
    // The old password has to match before the new one is taken, so the first attempt must leave
    // op in force for the second to work.
    strcpy(password.password, "wrong");
    strcpy(password.newPassword, "new");
    EXPECT_EQ(write(55, bytesOf(password)), MORROW_ERR_WRONG_PASSWORD);
    strcpy(password.password, "op");
    EXPECT_EQ(write(55, bytesOf(password)), 1);
    EXPECT_STREQ(users().users[users().userCount - 1].password, "new");

    // Deletions send only the entry's name; the device refuses a group still in use.
    _USER_GROUP_INFO late;
    strcpy(late.name, "late");
    EXPECT_EQ(write(57, bytesOf(late)), MORROW_ERR_GROUP_IN_USE);
    EXPECT_EQ(write(56, bytesOf(user)), 1);
    // The user's name lies at offset 4164 of the record and takes 32 bytes; nothing else of the
    // record is sent.
    EXPECT_EQ(store().lastWrite(0, MORROW_CMD_USER_DELETE, -1), slice(bytesOf(user), 4164, 32));
    EXPECT_EQ(write(57, bytesOf(late)), 1);
    // all was read before the deletion, so its count still includes the operator.
    EXPECT_EQ(users().userCount, all.userCount - 1);
    EXPECT_EQ(write(56, bytesOf(user)), MORROW_ERR_NO_USER); // gone

    // Code 93 hands the request's own bytes to the connector.
    const Bytes raw{1, 2, 3, 4, 5, 6, 7};
    // Called directly to pass channel 2 along, which the emulator files the bytes under. Seven
    // bytes go through, so no record size is enforced for this code.
    EXPECT_EQ(context->setConfig(93, 2, raw.data(), int(raw.size())), 1);
    EXPECT_EQ(store().lastWrite(0, MORROW_CMD_RAW_DEVICE, 2), raw);
}

// ---- split records, defaults, shared records -------------------------------------------------

TEST_F(ConfigBridge, DdnsReadsTwoServicesAndWritesOnlyTheEntries)
{
    const Read before = read(8);
    ASSERT_EQ(before.result, 1);
    // The record is joined from two services: 324 bytes of type names from 1001, then 1,680 bytes
    // of entries from 2.
    EXPECT_EQ(slice(before.bytes, 0, 324), store().record(0, MORROW_CMD_NET_SERVICE, 1001));
    EXPECT_EQ(slice(before.bytes, 324, 1680), store().record(0, MORROW_CMD_NET_SERVICE, 2));
    const auto ddns = recordOf<NET_DDNS_CONFIG_INFO>(before.bytes);
    EXPECT_EQ(ddns.typeCount, 3);
    EXPECT_STREQ(ddns.typeNames[0], "CN99");

    auto changed = ddns;
    // Changes the half that comes from service 1001. The write sends only bytes 324 to 2003, so
    // this name must be lost while the entry below is kept.
    strcpy(changed.typeNames[0], "NOT-WRITTEN");
    strcpy(changed.entries[1].domain, "second.example.net");
    changed.entries[1].enable = 1;
    EXPECT_EQ(write(8, bytesOf(changed)), 1);
    EXPECT_EQ(store().lastWrite(0, MORROW_CMD_NET_SERVICE, 2), slice(bytesOf(changed), 324, 1680));
    const auto after = recordOf<NET_DDNS_CONFIG_INFO>(read(8).bytes);
    EXPECT_STREQ(after.typeNames[0], "CN99");
    EXPECT_STREQ(after.entries[1].domain, "second.example.net");
}

TEST_F(ConfigBridge, OverlaysCarryTheGeneralSettingsButWriteOnlyTheOverlays)
{
    const Read before = read(38);
    ASSERT_EQ(before.result, 1);
    // Two device records lie end to end: 76,296 bytes of display settings, then 8,812 bytes of
    // general settings, 85,108 in all.
    EXPECT_EQ(slice(before.bytes, 0, 76296), store().record(0, MORROW_CMD_DISPLAY, -1));
    EXPECT_EQ(slice(before.bytes, 76296, 8812), store().record(0, MORROW_CMD_GENERAL, -1));
    auto changed = std::make_unique<OUTPUT_MODE_GENERAL_INFO>();
    memcpy(static_cast<void*>(changed.get()), before.bytes.data(), sizeof *changed);
    changed->outputMode.transparency = 77;
    // Set in the general half, which the write leaves out, so the device must still report its old
    // value.
    changed->general.standbyMinutes = 55;
    EXPECT_EQ(write(38, bytesOf(*changed)), 1);
    const auto after = recordOf<OUTPUT_MODE_GENERAL_INFO>(read(38).bytes);
    EXPECT_EQ(after.outputMode.transparency, 77);
    EXPECT_EQ(after.general.standbyMinutes, 10); // as seeded

    // The device takes channel names of at most 31 characters.
    memset(changed->outputMode.channelNames[1], 'x', 40);
    changed->outputMode.channelNames[1][40] = 0;
    EXPECT_EQ(write(38, bytesOf(*changed)), -40);
    SDK_ChannelNameConfigAll names;
    // Asked of the device again to show that the refused write changed no name: index 1, the
    // second channel, keeps the seeded one.
    EXPECT_EQ(context->channelNames(&names), 1);
    EXPECT_STREQ(names.channelNames[1], "CAM02");
}

TEST_F(ConfigBridge, RestoringDefaultsResetsOnlyTheChosenGroups)
{
    const Read offer = read(36);
    ASSERT_EQ(offer.result, 1);
    EXPECT_EQ(recordOf<RESUME_DEFAULT_INFO>(offer.bytes).offerEncodeConfig, 1);
    auto general = recordOf<GENERAL_CONFIG_INFO>(read(35).bytes);
    // Remembered because the restore has to bring back this value, while the camera's changed one
    // must survive.
    const int seeded = general.standbyMinutes;
    general.standbyMinutes = seeded + 5;
    ASSERT_EQ(write(35, bytesOf(general)), 1);
    auto camera = recordOf<CAMERA_PARAM_INFO>(read(41, 0).bytes);
    camera.agc = 99;
    ASSERT_EQ(write(41, bytesOf(camera), 0), 1);

    RESUME_DEFAULT_INFO restore = recordOf<RESUME_DEFAULT_INFO>(offer.bytes);
    // Only the general group is marked, so the camera setting written above stays at 99.
    restore.restoreDefaultItems[MORROW_RESTORE_GENERAL] = 1;
    EXPECT_EQ(write(36, bytesOf(restore)), 1);
    EXPECT_EQ(store().writeCount(0, MORROW_CMD_RESUME_DEFAULT), 1);
    EXPECT_EQ(recordOf<GENERAL_CONFIG_INFO>(read(35).bytes).standbyMinutes, seeded);
    EXPECT_EQ(recordOf<CAMERA_PARAM_INFO>(read(41, 0).bytes).agc, 99);

    // The restore goes to the native library directly: its own word comes back unmapped.
    store().answerCommand(MORROW_CMD_RESUME_DEFAULT, kWordRestart);
    // A general settings write would turn the same word into -100.
    EXPECT_EQ(write(36, bytesOf(restore)), kWordRestart);
}

TEST_F(ConfigBridge, EncodeCodesShareOneRecord)
{
    auto encode = std::make_unique<ENCODE_CONFIG_INFO>();
    const Read first = read(39, 0);
    memcpy(static_cast<void*>(encode.get()), first.bytes.data(), sizeof *encode);
    EXPECT_EQ(encode->channelCount, kAnalog + kDigital);
    encode->encodeChannels[1].extraStream.format.frameRate = 7;
    // Written through code 39 without a channel and read back through 37 with channel 1: neither
    // the code nor the channel picks a record of its own.
    ASSERT_EQ(write(39, bytesOf(*encode)), 1);
    EXPECT_EQ(read(37, 1).bytes, bytesOf(*encode));

    // The video standard comes from the general settings read first.
    auto general = recordOf<GENERAL_CONFIG_INFO>(read(35).bytes);
    // Written through code 35 and seen in the encode record, though no encode write took place.
    general.videoStandard = 1;
    ASSERT_EQ(write(35, bytesOf(general)), 1);
    EXPECT_EQ(recordOf<ENCODE_CONFIG_INFO>(read(37, 0).bytes).encodeVideoStandard, 1);
}

// ---- results ---------------------------------------------------------------------------------

TEST_F(ConfigBridge, UnservedCodesReadZeroAndWriteNotSupported)
{
    for (int code : {12, 13, 62, 92, 94, -1}) {
        SCOPED_TRACE(code);
        // The size is given outright, as these codes have no record to take one from.
        const Read r = read(code, -1, -1, 16);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.bytes, Bytes(16, 0xEE));
        EXPECT_EQ(write(code, Bytes(16)), -25);
    }
    // Alarm inputs with extra -1 are not asked for at all.
    store().answerCommand(MORROW_CMD_ALARM_IN, -10007);
    // The planted answer would give -2 if the device were asked, as extra 0 shows below. The 0
    // here therefore proves that no request went out.
    const Read r = read(46, 0, -1);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.bytes, Bytes(r.bytes.size(), 0xEE));
    EXPECT_EQ(read(46, 0, 0).result, -2);
}

TEST_F(ConfigBridge, WriteResultsComeBackAsTheDeviceGaveThem)
{
    auto net = recordOf<NET_CONFIG_INFO>(read(2).bytes);
    net.tcpPort += 1; // works only after a restart
    EXPECT_EQ(write(2, bytesOf(net)), -100);
    // The value was stored although the result is negative: -100 reports a pending restart, not a
    // refusal.
    EXPECT_EQ(recordOf<NET_CONFIG_INFO>(read(2).bytes).tcpPort, net.tcpPort);

    // Read before the fault is planted, because a planted answer hits reads of the same command
    // too.
    const Bytes general = read(35).bytes;
    store().answerCommand(MORROW_CMD_GENERAL, kWordRestart);
    EXPECT_EQ(write(35, general), -100);
    store().answerCommand(MORROW_CMD_GENERAL, kWordUnknown);
    EXPECT_EQ(write(35, general), 0);
    store().answerCommand(MORROW_CMD_DISPLAY, -11404);
    EXPECT_EQ(write(38, read(38).bytes), -40);

    // A PTZ write's 0 means done; a failure never reads as done.
    store().clearFaults();
    const Bytes ptz = read(40).bytes;
    EXPECT_EQ(write(40, ptz), 1);
    store().answerCommand(MORROW_CMD_PTZ, kWordUnknown);
    // Other writes pass an unknown word on as 0, but 0 is success for PTZ, so here it has to
    // become -10.
    EXPECT_EQ(write(40, ptz), -10);
    store().answerCommand(MORROW_CMD_PTZ, -10002);
    EXPECT_EQ(write(40, ptz), -1);
}

TEST_F(ConfigBridge, FailedReadsAreNeverReportedAsSuccess)
{
    // Each planted word has its own result: one the library does not know gives -10, while -10002
    // gives -1.
    store().answerCommand(MORROW_CMD_GENERAL, kWordUnknown);
    EXPECT_EQ(read(35).result, -10);
    store().answerCommand(MORROW_CMD_GENERAL, -10002);
    EXPECT_EQ(read(35).result, -1);
    store().clearFaults();

    // Of two reads, the first that fails counts.
    store().answerCommand(MORROW_CMD_DISPLAY, -11302);
    // The display record is read first, and its failure decides the result.
    EXPECT_EQ(read(38).result, -8);
    store().clearFaults();
    // Now the first read succeeds and only the second fails; the general record's error must still
    // reach the caller.
    store().answerCommand(MORROW_CMD_GENERAL, -10002);
    EXPECT_EQ(read(38).result, -1);
    store().clearFaults();

    // A record of another size than the code's is no record.
    for (int delta : {-4, 16}) {
        // Both directions are tried, 4 bytes short and 16 too many, as a mismatch either way must
        // be refused.
        store().resizeCommand(MORROW_CMD_GENERAL, delta);
        EXPECT_EQ(read(35).result, -10) << delta;
    }
    store().clearFaults();
    EXPECT_EQ(read(35).result, 1);
}

TEST_F(ConfigBridge, SizesNeverCopyPastTheRecordOrTheRequest)
{
    // A request larger than the record is refused without asking the device.
    store().answerCommand(MORROW_CMD_NET_COMMON, -10007);
    // The result is -1 and not the -2 that the planted answer would give, so the size is checked
    // before anything is sent.
    Read tooLarge = read(2, -1, -1, 517);
    EXPECT_EQ(tooLarge.result, -1);
    EXPECT_EQ(tooLarge.bytes, Bytes(517, 0xEE));
    EXPECT_EQ(write(2, Bytes(517)), -1);
    EXPECT_EQ(write(2, Bytes()), -1);
    store().clearFaults();

    const Bytes whole = read(2).bytes;
    const Read part = read(2, -1, -1, 100);
    // A request smaller than the record is valid and gets the record's first 100 bytes.
    EXPECT_EQ(part.result, 1);
    EXPECT_EQ(part.bytes, slice(whole, 0, 100));
    // Rows copied whole still copy no more than asked for.
    const Read push = read(22, -1, -1, 10);
    EXPECT_EQ(push.bytes, slice(store().record(0, MORROW_CMD_NET_SERVICE, 29), 0, 10));

    // A short write is the start of the record; the rest goes out as zeros.
    const Bytes ftp = read(7).bytes;
    // The 68 bytes replace the whole record. What was stored behind them is not kept, so a caller
    // that wants to keep it has to send the full record.
    EXPECT_EQ(write(7, slice(ftp, 0, 68)), 1);
    Bytes expected(ftp.size(), 0);
    std::copy(ftp.begin(), ftp.begin() + 68, expected.begin());
    EXPECT_EQ(read(7).bytes, expected);
}

TEST_F(ConfigBridge, DevicesNotHeldOrNotLoggedInAreTold)
{
    // A device in the list without a login gives -3; one that is not in the list gives -2 further
    // down.
    setLoginHandle(0);
    EXPECT_EQ(read(35).result, -3);
    EXPECT_EQ(write(35, Bytes(8812)), -3);
    // The static entry points take the context as an untyped user value, and the login check
    // applies to them as well.
    EXPECT_EQ(CDeviceConfigContext::morrowSetConfig(5, -1, "x", 1, context.get(), 0), -3);
    setLoginHandle(loginHandle);
    EXPECT_EQ(read(35).result, 1);

    CDeviceConfigContext stranger(QStringLiteral("stranger"), deviceId + 1000);
    Bytes buffer(8812);
    EXPECT_EQ(stranger.getConfig(35, -1, -1, buffer.data(), int(buffer.size())), -2);
    EXPECT_EQ(stranger.setConfig(35, -1, buffer.data(), int(buffer.size())), -2);
    // Code 93 does not report the missing device with -2 as code 35 does: it answers as a code
    // that is not supported.
    EXPECT_EQ(stranger.setConfig(93, -1, buffer.data(), 4), -25);
    EXPECT_EQ(CDeviceConfigContext::morrowSetConfig(5, -1, "x", 1, nullptr, 0), -1);
    // Without a context a write gives -1, but a read gives 0, the result for nothing read.
    EXPECT_EQ(CDeviceConfigContext::morrowGetConfig(5, -1, buffer.data(), 1, nullptr, 0), 0);
}

TEST_F(ConfigBridge, NullRecordsNeverReachTheLibrary)
{
    // The size is the right one for code 35, so only the null pointer can cause the refusal.
    EXPECT_EQ(context->getConfig(35, -1, -1, nullptr, 8812), -1);
    EXPECT_EQ(context->setConfig(35, -1, nullptr, 8812), -1);
    EXPECT_EQ(context->readRecord(35, -1, -1, nullptr), -1);
    EXPECT_EQ(context->writeRecord(35, -1, nullptr), -1);
    EXPECT_EQ(context->channelNames(nullptr), -1);
}

TEST_F(ConfigBridge, OneContextPerDevice)
{
    // A second context for the same device neither takes over nor ends the first one's state.
    {
        // Created and destroyed inside the block, so the read below runs after its destructor.
        CDeviceConfigContext second(QStringLiteral("again"), deviceId);
    }
    EXPECT_EQ(read(35).result, 1);
}

} // namespace
