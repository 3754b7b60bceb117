// The library's calls against a device played by two recording callbacks.
#include "morrow.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The fixture registers its fake device under this id. The id tests elsewhere use 7 and 99, so
// they cannot meet this registration.
constexpr uint32_t kDevice = 41;

// One callback invocation as the fake saw it. Tests compare these entries by position, so the
// order of calls is checked as well as their content.
struct Call
{
    bool write;
    int32_t command;
    int32_t channel;
    int32_t size;
    std::vector<uint8_t> bytes; // what a write sent
};

// Stands in for the device. The callbacks are static and reach their instance through the user
// pointer given to Morrow_init, so an instance must outlive its registration. Tests set the answer
// fields first, make a library call, then look at calls.
struct FakeDevice
{
    std::vector<Call> calls;
    int32_t answer = 1;                 // what the callbacks answer
    uint8_t fill = 0x5A;                // what a read puts into the record
    int32_t videoStandard = -1;         // a general read fills this standard when not -1
    // Lets one library call see a refused write and then a successful read, which a single shared
    // answer could not express.
    std::optional<int32_t> writeAnswer; // what writes answer instead of answer, when set
    int32_t refusal = 0;                // what a read of the account refusal fills

    // Logs the request, fills the whole buffer, then lays the command-specific values over it. The
    // buffer is filled whatever answer is set, so a test of a failing read still finds bytes in
    // its record.
    static int32_t get(int32_t command, int32_t channel, void* buffer, int32_t size, void* user,
                       int32_t reserved)
    {
        auto* d = static_cast<FakeDevice*>(user);
        EXPECT_EQ(reserved, 0);
        d->calls.push_back({false, command, channel, size, {}});
        // The fill has to come before the two patches below, or it would wipe them out.
        memset(buffer, d->fill, size_t(size));
        // With the default of -1 the field keeps the fill bytes like the rest of the record.
        if (command == MORROW_CMD_GENERAL && d->videoStandard >= 0)
            static_cast<GENERAL_CONFIG_INFO*>(buffer)->videoStandard = d->videoStandard;
        // The size check keeps the copy inside the buffer if a request of another length arrives
        // under this command.
        if (command == MORROW_CMD_ACCOUNT_REFUSAL && size == int32_t(sizeof d->refusal))
            memcpy(buffer, &d->refusal, sizeof d->refusal);
        return d->answer;
    }

    // Keeps a copy of the bytes sent, since the library's buffer need not exist any more when the
    // test inspects them.
    static int32_t set(int32_t command, int32_t channel, const void* buffer, int32_t size,
                       void* user, int32_t)
    {
        auto* d = static_cast<FakeDevice*>(user);
        const auto* p = static_cast<const uint8_t*>(buffer);
        d->calls.push_back({true, command, channel, size, std::vector<uint8_t>(p, p + size)});
        // An unset writeAnswer falls back to answer, so simple tests steer both directions with
        // one field.
        return d->writeAnswer.value_or(d->answer);
    }
};

// Gives each test a new fake device with default answers and an empty log, registered for the
// length of that test.
class MorrowCalls : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running against an id without a device.
        // The address of the member stays valid because the fixture is destroyed only after
        // TearDown.
        ASSERT_TRUE(Morrow_init(&FakeDevice::get, &FakeDevice::set, &device, kDevice));
    }
    // Frees the id again. Without this the next SetUp would fail, as a second registration of a
    // live id is refused.
    void TearDown() override { Morrow_UnInit(kDevice); }

    FakeDevice device;
};

// Walks one id through its whole life: refused, registered, refused as a duplicate, released,
// unknown. It uses no fixture because it makes the registrations itself.
TEST(MorrowSetUp, OneStatePerDevice)
{
    FakeDevice d;
    // Both callbacks are required. A refused attempt must leave nothing behind, which the
    // successful registration of the same id 7 below confirms.
    EXPECT_FALSE(Morrow_init(nullptr, &FakeDevice::set, &d, 7));
    EXPECT_FALSE(Morrow_init(&FakeDevice::get, nullptr, &d, 7));
    EXPECT_TRUE(Morrow_init(&FakeDevice::get, &FakeDevice::set, &d, 7));
    // Even identical arguments do not replace or renew a live registration.
    EXPECT_FALSE(Morrow_init(&FakeDevice::get, &FakeDevice::set, &d, 7));
    EXPECT_TRUE(Morrow_UnInit(7));
    // The first release removed the state, so the second finds none and reports false.
    EXPECT_FALSE(Morrow_UnInit(7));
    GENERAL_CONFIG_INFO general;
    // After the release the id is unknown, and the call fails before it reaches a callback. The
    // empty log below covers the registrations too: none of them talks to the device.
    EXPECT_EQ(Morrow_GetGeneralConfigInfo(&general, 7), MORROW_ERR_DEVICE);
    EXPECT_TRUE(d.calls.empty());
}

// One row of the command table: a library call bound to its arguments, and the request it is
// expected to make. The closure runs inside the test body, when the fixture has registered
// kDevice.
struct CommandCase
{
    const char* name;
    std::function<int32_t()> call;
    bool write;
    int32_t command;
    int32_t channel;
    int32_t size;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CommandCase. Without it a failing case would be shown as a dump of its bytes.
void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << c.name;
}

// Records the calls are made with; one set is enough, as the library only passes them on.
struct Records
{
    SDK_SystemFunction function;
    SYSTEM_VIRSION_INFO version;
    NET_CONFIG_INFO net;
    GENERAL_CONFIG_INFO general;
    SDK_StorageDeviceInformationAll disks;
    RECORDSETTING_CONFIG recordSetting;
    SDK_SnapshotConfig snapshot;
    RESUME_DEFAULT_INFO defaults;
    OUTPUT_MODE_CONFIG_INFO display;
    PTZ_CONFIG_INFO ptz;
    CAMERA_PARAM_INFO camera;
    ABNORMAL_ALARM_CONFIG_INFO abnormal;
    MOTION_ALARM_CONFIG_INFO motion;
    SHELTER_ALARM_CONFIG_INFO shelter;
    VIDEO_LOSS_ALARM_CONFIG_INFO loss;
    ALARM_IN_CONFIG_INFO alarmIn;
    ALARM_OUT_CONFIG_INFO alarmOut;
    _USER_MANAGE_INFO users;
    DIGIT_CHANNEL_CONFIG_INFO digital;
    DIGITAL_CHANNAEL_REMOTE_CHANNEL_INFO remote;
    SDK_ChannelNameConfigAll names;
    SDK_NetWifiDeviceAll wifi;
    // The local search fills the whole array with one read, which the table below expects to be
    // 72000 bytes.
    SDK_CONFIG_NET_COMMON localList[MORROW_LOCAL_DEVICE_LIST_SIZE];
    SDK_NetDevList list;
    NET_DDNS_CONFIG_INFO ddns;
    ENCODE_CONFIG_INFO encode;
};

// Created at first use and deliberately not freed, so the pointers held by the table's closures
// stay good until the process ends. The records are shared by the cases and keep what earlier
// reads put in them; the tests using them therefore check sizes and results, not contents.
Records& records()
{
    static auto* r = new Records;
    return *r;
}

// Builds the rows as name, call, direction, command, channel and size in bytes. The numbers are
// written out rather than taken from sizeof or the library's constants, so a changed record layout
// or command number fails here.
std::vector<CommandCase> commandCases()
{
    // The closures capture this reference by reference, which binds them to the Records object
    // itself and not to a local that ends with the function.
    Records& r = records();
    const uint32_t d = kDevice;
    // Calls without a channel argument are expected to send -1. The network service calls send
    // their sub-code in the channel's place, so command 4 has several sizes: 324 for 1001, but
    // 1680 for 2. The alarm inputs turn their kind into the command, 0 giving 18 and 1 giving 19.
    return {
        {"system function", [&r, d] { return Morrow_GetSystemFunction(&r.function, d); }, false, 1,
         -1, 131},
        {"version", [&r, d] { return Morrow_GetSystemVirsionInfo(&r.version, d); }, false, 2, -1,
         632},
        {"net read", [&r, d] { return Morrow_GetNetCommonConfigInfo(&r.net, d); }, false, 3, -1,
         516},
        {"net write", [&r, d] { return Morrow_SaveNetCommonConfigInfo(&r.net, d); }, true, 3, -1,
         516},
        {"ddns types", [&r, d] { return Morrow_GetNetServiceConfigInfo(&r.ddns, 1001, d); }, false,
         4, 1001, 324},
        {"ddns entries", [&r, d] { return Morrow_SaveNetServiceConfigInfo(&r.ddns, 2, d); }, true,
         4, 2, 1680},
        {"keyboard", [&r, d] { return Morrow_GetNetServiceConfigInfo(&r.ddns, -1004, d); }, false,
         4, -1004, 2104},
        {"mail test", [&r, d] { return Morrow_SaveNetServiceConfigInfo(&r.ddns, 1006, d); }, true,
         4, 1006, 716},
        {"general read", [&r, d] { return Morrow_GetGeneralConfigInfo(&r.general, d); }, false, 5,
         -1, 8812},
        {"general write", [&r, d] { return Morrow_SaveGeneralConfigInfo(&r.general, d); }, true, 5,
         -1, 8812},
        {"disks", [&r, d] { return Morrow_GetDiskInfo(&r.disks, d); }, false, 6, -1, 4932},
        {"record read", [&r, d] { return Morrow_GetRecordConfigInfo(&r.recordSetting, 3, d); },
         false, 7, 3, 1372},
        {"record write", [&r, d] { return Morrow_SaveRecordConfigInfo(&r.recordSetting, 3, d); },
         true, 7, 3, 1372},
        {"snapshot read", [&r, d] { return Morrow_GetSnapshotConfigInfo(&r.snapshot, 2, d); },
         false, 8, 2, 1356},
        {"snapshot write", [&r, d] { return Morrow_SaveSnapshotConfigInfo(&r.snapshot, 2, d); },
         true, 8, 2, 1356},
        {"defaults", [&r, d] { return Morrow_GetDefaultSetInfo(&r.defaults, d); }, false, 9, -1,
         13},
        {"restore", [&r, d] { return Morrow_ResumeDefault(&r.defaults, d); }, true, 29, -1, 13},
        {"encode read", [&r, d] { return Morrow_GetEncodeConfigInfo(&r.encode, 5, d); }, false, 10,
         5, 1294196},
        {"encode write", [&r, d] { return Morrow_SaveEncodeConfigInfo(&r.encode, d); }, true, 10,
         -1, 1294196},
        {"display read", [&r, d] { return Morrow_GetDisplayConfigInfo(&r.display, d); }, false, 11,
         -1, 76296},
        {"display write", [&r, d] { return Morrow_SaveDisplayConfigInfo(&r.display, d); }, true, 11,
         -1, 76296},
        {"ptz read", [&r, d] { return Morrow_GetPTZConfigInfo(&r.ptz, d); }, false, 12, -1, 11796},
        {"camera read", [&r, d] { return Morrow_GetCameraParamInfo(&r.camera, 1, d); }, false, 13,
         1, 11188},
        {"camera write", [&r, d] { return Morrow_SaveCameraParamInfo(&r.camera, 1, d); }, true, 13,
         1, 11188},
        {"abnormal read", [&r, d] { return Morrow_GetAbnormalAlarmConfigInfo(&r.abnormal, d); },
         false, 14, -1, 7816},
        {"abnormal write", [&r, d] { return Morrow_SaveAbnormalAlarmConfigInfo(&r.abnormal, d); },
         true, 14, -1, 7816},
        {"motion read", [&r, d] { return Morrow_GetMotionAlarmConfigInfo(&r.motion, 4, d); }, false,
         15, 4, 1720},
        {"motion write", [&r, d] { return Morrow_SaveMotionAlarmConfigInfo(&r.motion, 4, d); },
         true, 15, 4, 1720},
        {"shelter read", [&r, d] { return Morrow_GetShelterAlarmConfigInfo(&r.shelter, 0, d); },
         false, 16, 0, 1580},
        {"shelter write", [&r, d] { return Morrow_SaveShelterAlarmConfigInfo(&r.shelter, 0, d); },
         true, 16, 0, 1580},
        {"loss read", [&r, d] { return Morrow_GetVideoLossAlarmConfigInfo(&r.loss, 6, d); }, false,
         17, 6, 1576},
        {"loss write", [&r, d] { return Morrow_SaveVideoLossAlarmConfigInfo(&r.loss, 6, d); }, true,
         17, 6, 1576},
        {"alarm in local", [&r, d] { return Morrow_GetAlarmInConfigInfo(&r.alarmIn, 0, 3, d); },
         false, 18, 3, 51508},
        {"alarm in digital", [&r, d] { return Morrow_GetAlarmInConfigInfo(&r.alarmIn, 1, 3, d); },
         false, 19, 3, 51508},
        {"alarm in write", [&r, d] { return Morrow_SaveAlarmInConfigInfo(&r.alarmIn, 0, 3, d); },
         true, 18, 3, 51508},
        {"alarm out read", [&r, d] { return Morrow_GetAlarmOutConfigInfo(&r.alarmOut, d); }, false,
         20, -1, 272},
        {"alarm out write", [&r, d] { return Morrow_SaveAlarmOutConfigInfo(&r.alarmOut, d); }, true,
         20, -1, 272},
        {"users", [&r, d] { return Morrow_GetUserManagerConfigInfo(&r.users, d); }, false, 21, -1,
         466228},
        {"add user", [d] { return Morrow_AddUserInfo(_USER_INFO{}, d); }, true, 22, -1, 4232},
        {"add group", [d] { return Morrow_AddGroupInfo(_USER_GROUP_INFO{}, d); }, true, 23, -1,
         4164},
        {"modify user", [d] { return Morrow_ModifyUserInfo(_CONF_MODIFYUSER{}, d); }, true, 24, -1,
         4264},
        {"modify group", [d] { return Morrow_ModifyGroupInfo(_CONF_MODIFYGROUP{}, d); }, true, 25,
         -1, 4196},
        {"password", [d] { return Morrow_ModifyPassword(_CONF_MODIFY_PSW{}, d); }, true, 26, -1,
         96},
        {"delete user", [d] { return Morrow_DeleteUserInfo("guest", d); }, true, 27, -1, 32},
        {"delete group", [d] { return Morrow_DeleteGroupInfo("night", d); }, true, 28, -1, 32},
        {"digital read", [&r, d] { return Morrow_GetDigChannelInfo(&r.digital, d); }, false, 30, -1,
         619560},
        {"digital write", [&r, d] { return Morrow_SaveDigChannelInfo(&r.digital, d); }, true, 30,
         -1, 619560},
        {"remote", [&r, d] { return Morrow_GetDigRemoteChannelInfo(&r.remote, d); }, false, 31, -1,
         216},
        {"local list", [&r, d] { return Morrow_SearchLocalDeviceList(r.localList, -1, d); }, false,
         34, -1, 72000},
        {"list", [&r, d] { return Morrow_SearchDeviceList(&r.list, 2, d); }, false, 35, 2, 61444},
    };
}

// Joins the parameter to the fixture, so each row runs against its own newly registered device.
class MorrowCommands : public MorrowCalls, public testing::WithParamInterface<CommandCase>
{};

// The default answer of 1 counts as success for both directions. That matters for the account
// writes, which would follow certain refusals with a second request and break the count of one.
TEST_P(MorrowCommands, IssueOneCommandOfTheRecordsSize)
{
    const CommandCase c = GetParam();
    const int32_t result = c.call();
    // Must be fatal, because the next line reads the first entry.
    ASSERT_EQ(device.calls.size(), 1u);
    const Call& call = device.calls[0];
    EXPECT_EQ(call.write, c.write);
    EXPECT_EQ(call.command, c.command);
    EXPECT_EQ(call.channel, c.channel);
    EXPECT_EQ(call.size, c.size);
    // Compares with the library's own size lookup as well, which needs the channel because command
    // 4 is sized by its sub-code.
    EXPECT_EQ(call.size, morrowCommandBytes(c.command, c.channel));
    // Reads report 0 for a record read; writes the device's answer as it is.
    EXPECT_EQ(result, c.write ? 1 : 0);
}

// ValuesIn keeps its own copy of the rows, so the temporary vector may go.
INSTANTIATE_TEST_SUITE_P(EveryCall, MorrowCommands, testing::ValuesIn(commandCases()));

// Runs the same calls under success, failure and zero, to show which ones pass the callback's
// answer through and which translate it.
TEST_F(MorrowCalls, ResultsFollowTheCallbacks)
{
    GENERAL_CONFIG_INFO general;
    PTZ_CONFIG_INFO ptz;
    SDK_ChannelNameConfigAll names;
    SDK_NetWifiDeviceAll wifi;
    // These two reads hand back the callback's 1 instead of turning it into 0, so they would not
    // fit the table above, where a read is expected to give 0.
    EXPECT_EQ(Morrow_GetChannelName(&names, kDevice), 1);
    EXPECT_EQ(Morrow_SearchWifiDevices(&wifi, kDevice), 1);
    // The PTZ save is the write that translates success: the callback's 1 becomes MORROW_OK, where
    // the general save returns the 1.
    EXPECT_EQ(Morrow_SavePTZConfigInfo(&ptz, kDevice), MORROW_OK);

    // A negative answer passes unchanged through each kind of call, including those that translate
    // success.
    device.answer = -4;
    EXPECT_EQ(Morrow_GetGeneralConfigInfo(&general, kDevice), -4);
    EXPECT_EQ(Morrow_SaveGeneralConfigInfo(&general, kDevice), -4);
    EXPECT_EQ(Morrow_SavePTZConfigInfo(&ptz, kDevice), -4);
    EXPECT_EQ(Morrow_GetChannelName(&names, kDevice), -4);

    // A callback's 0 is no answer: never a read done, never a PTZ save done.
    device.answer = 0;
    EXPECT_EQ(Morrow_GetGeneralConfigInfo(&general, kDevice), MORROW_ERR_NO_ANSWER);
    EXPECT_EQ(Morrow_SavePTZConfigInfo(&ptz, kDevice), MORROW_ERR_NO_ANSWER);
    // An ordinary save does no translation, so the caller sees the 0 itself.
    EXPECT_EQ(Morrow_SaveGeneralConfigInfo(&general, kDevice), 0);

    device.answer = -100;
    EXPECT_EQ(Morrow_SaveGeneralConfigInfo(&general, kDevice), -100);
}

// Arguments are checked before the device is asked. The empty log at the end is as important as
// the error codes.
TEST_F(MorrowCalls, BadArgumentsAskNothing)
{
    uint8_t buffer[4096] = {};
    EXPECT_EQ(Morrow_GetGeneralConfigInfo(nullptr, kDevice), MORROW_ERR_ARG);
    EXPECT_EQ(Morrow_SaveGeneralConfigInfo(nullptr, kDevice), MORROW_ERR_ARG);
    // 4242 is no known service. The next two sub-codes are known but serve one direction each:
    // 1006 can only be saved and 1001 only read, so the opposite call is refused.
    EXPECT_EQ(Morrow_GetNetServiceConfigInfo(buffer, 4242, kDevice), MORROW_ERR_ARG);
    EXPECT_EQ(Morrow_GetNetServiceConfigInfo(buffer, 1006, kDevice), MORROW_ERR_ARG);
    EXPECT_EQ(Morrow_SaveNetServiceConfigInfo(buffer, 1001, kDevice), MORROW_ERR_ARG);
    // The kind must be 0 or 1; the values just outside, 2 and -1, are refused for reading and
    // saving alike.
    EXPECT_EQ(Morrow_GetAlarmInConfigInfo(&records().alarmIn, 2, 0, kDevice), MORROW_ERR_ARG);
    EXPECT_EQ(Morrow_SaveAlarmInConfigInfo(&records().alarmIn, -1, 0, kDevice), MORROW_ERR_ARG);
    EXPECT_EQ(Morrow_DeleteUserInfo(nullptr, kDevice), MORROW_ERR_ARG);
    EXPECT_TRUE(device.calls.empty());
}

TEST_F(MorrowCalls, DeletionSendsTheNameCutToItsField)
{
    // Fifty letters overrun the 32-byte name field, so the name has to be cut.
    const std::string longName(50, 'n');
    EXPECT_EQ(Morrow_DeleteUserInfo(longName.c_str(), kDevice), 1);
    ASSERT_EQ(device.calls.size(), 1u);
    std::vector<uint8_t> expected(32, 'n');
    // The last byte stays a terminator: 31 letters are sent and then a zero, not 32 letters.
    expected[31] = 0;
    EXPECT_EQ(device.calls[0].bytes, expected);
}

// The encode record's video standard comes from what the library remembered of the last general
// read, not from the bytes of the encode read.
TEST_F(MorrowCalls, EncodeTakesTheVideoStandardOfTheGeneralRead)
{
    // The record takes more than a megabyte, so it is kept off the stack.
    auto encode = std::make_unique<ENCODE_CONFIG_INFO>();
    // Zero fill makes the encode bytes themselves say 0, so a 1 found later can only have been
    // carried over from the general read.
    device.fill = 0;
    ASSERT_EQ(Morrow_GetEncodeConfigInfo(encode.get(), 0, kDevice), MORROW_OK);
    EXPECT_EQ(encode->encodeVideoStandard, 0);
    GENERAL_CONFIG_INFO general;
    // The fake applies this to general reads alone. The second encode read still delivers zeros,
    // and the library has to put the 1 in.
    device.videoStandard = 1;
    ASSERT_EQ(Morrow_GetGeneralConfigInfo(&general, kDevice), MORROW_OK);
    ASSERT_EQ(Morrow_GetEncodeConfigInfo(encode.get(), 0, kDevice), MORROW_OK);
    EXPECT_EQ(encode->encodeVideoStandard, 1);
}

// A refused account change is reported by the reason the device gives when asked right after;
// without a reason, and for any other answer, the write's own answer comes back.
TEST_F(MorrowCalls, RefusedAccountChangesReportTheDevicesReason)
{
    // Each way to change an account, without captures, so one case can be run through all of them.
    const std::function<int32_t()> changes[] = {
        [] { return Morrow_AddUserInfo(_USER_INFO{}, kDevice); },
        [] { return Morrow_AddGroupInfo(_USER_GROUP_INFO{}, kDevice); },
        [] { return Morrow_ModifyUserInfo(_CONF_MODIFYUSER{}, kDevice); },
        [] { return Morrow_ModifyGroupInfo(_CONF_MODIFYGROUP{}, kDevice); },
        [] { return Morrow_ModifyPassword(_CONF_MODIFY_PSW{}, kDevice); },
        [] { return Morrow_DeleteUserInfo("guest", kDevice); },
        [] { return Morrow_DeleteGroupInfo("night", kDevice); },
    };
    // Describes what the device says to the write and to the question after it, and what the
    // caller should get. The field asked tells whether that question is expected at all.
    struct Case
    {
        const char* what;
        int32_t written;    // the write callback's answer
        int32_t readAnswer; // the read callback's answer when asked why
        int32_t refusal;
        int32_t result;
        bool asked;
    };
    // Write answers of -1, -7 and -8 make the library ask for a reason. A known reason replaces
    // the answer, while reason 42 leaves the -8 as it was. The last four rows offer a valid reason
    // that must not be fetched: if it were, -1006 would come back in place of 1, -4, -10 or 0.
    const Case cases[] = {
        {"user exists", -1, 1, MORROW_ACCOUNT_USER_EXISTS, -1006, true},
        {"group exists", -1, 1, MORROW_ACCOUNT_GROUP_EXISTS, -1007, true},
        {"no such user", -8, 1, MORROW_ACCOUNT_NO_USER, -1008, true},
        {"wrong password", -7, 1, MORROW_ACCOUNT_WRONG_PASSWORD, -1009, true},
        {"no such group", -1, 1, MORROW_ACCOUNT_NO_GROUP, -1010, true},
        {"reserved user", -1, 1, MORROW_ACCOUNT_RESERVED_USER, -1011, true},
        {"group in use", -1, 1, MORROW_ACCOUNT_GROUP_IN_USE, -1013, true},
        {"no reason", -1, 1, MORROW_ACCOUNT_NO_REASON, -1, true},
        {"a reason it does not know", -8, 1, 42, -8, true},
        {"a device that cannot say", -7, -25, MORROW_ACCOUNT_WRONG_PASSWORD, -7, true},
        {"nothing came", -1, 0, MORROW_ACCOUNT_USER_EXISTS, -1, true},
        {"taken", 1, 1, MORROW_ACCOUNT_USER_EXISTS, 1, false},
        {"time-out", -4, 1, MORROW_ACCOUNT_USER_EXISTS, -4, false},
        {"connection lost", -10, 1, MORROW_ACCOUNT_USER_EXISTS, -10, false},
        {"an unknown word", 0, 1, MORROW_ACCOUNT_USER_EXISTS, 0, false},
    };
    for (const Case& c : cases) {
        // Fifteen cases times seven changes; the trace names the pair that failed.
        for (size_t i = 0; i < std::size(changes); ++i) {
            SCOPED_TRACE(testing::Message() << c.what << ", change " << i);
            // One fake serves the whole loop, so the log is emptied to make the write entry 0 and
            // the question entry 1.
            device.calls.clear();
            device.writeAnswer = c.written;
            device.answer = c.readAnswer;
            device.refusal = c.refusal;
            EXPECT_EQ(changes[i](), c.result);
            // Fatal, because entry 1 is read below when a question is expected.
            ASSERT_EQ(device.calls.size(), c.asked ? 2u : 1u);
            EXPECT_TRUE(device.calls[0].write);
            if (!c.asked)
                continue;
            const Call& asked = device.calls[1];
            EXPECT_FALSE(asked.write);
            // The question is a plain read without a channel. Its 4 bytes match the size the fake
            // checks before it fills in the reason.
            EXPECT_EQ(asked.command, MORROW_CMD_ACCOUNT_REFUSAL);
            EXPECT_EQ(asked.channel, -1);
            EXPECT_EQ(asked.size, 4);
        }
    }
}

// The same answer of -1 and a waiting reason would give -1006 after an account change. A general
// save returns the -1 and sends nothing more.
TEST_F(MorrowCalls, OtherWritesAskNoReason)
{
    GENERAL_CONFIG_INFO general;
    device.writeAnswer = -1;
    device.refusal = MORROW_ACCOUNT_USER_EXISTS;
    EXPECT_EQ(Morrow_SaveGeneralConfigInfo(&general, kDevice), -1);
    EXPECT_EQ(device.calls.size(), 1u);
}

// Picture settings with the rate the library should recommend and the list it should offer; rates
// holds the entries before the zero padding.
struct RateCase
{
    SDK_VIDEO_FORMAT format;
    int32_t target;
    std::vector<int32_t> rates;
};

TEST_F(MorrowCalls, BitRatesFollowPictureFrameRateAndQuality)
{
    // In these initialisers the second number is the resolution, the fourth the quality, the fifth
    // the frame rate and the sixth the bit rate. The target is the first rate that covers the
    // need: 2,592 passes 2,560 and gives 3,072. Up to two lower and three higher rates surround
    // it. At the bottom the list still has six entries, at the top it ends with the largest rate.
    const RateCase cases[] = {
        // 1080P at 25 frames, quality 4: 2,592 Kb/s.
        {{7, 14, 0, 4, 25, 0, 2}, 3072, {2048, 2560, 3072, 3584, 4096, 5120}},
        // CIF at 25 frames, quality 4: 126 Kb/s.
        {{7, 3, 0, 4, 25, 0, 2}, 128, {80, 96, 128, 160, 192, 224}},
        // QCIF at 1 frame, worst quality: next to nothing, the smallest rates.
        {{7, 4, 0, 1, 1, 0, 2}, 32, {32, 48, 64, 80, 96, 128}},
        // 12M at 30 frames, best quality: beyond the largest rate.
        {{7, 23, 0, 6, 30, 0, 2}, 16384, {10240, 12288, 16384}},
        // No frames or no picture: no rates.
        {{7, 14, 0, 4, 0, 0, 2}, 0, {}},
        {{7, 27, 0, 4, 25, 0, 2}, 0, {}},
    };
    auto encode = std::make_unique<ENCODE_CONFIG_INFO>();
    for (const RateCase& c : cases) {
        // The extra stream of channel 2 is set and then asked for as stream 1, so mixing up
        // channel or stream would read unset settings.
        encode->encodeChannels[2].extraStream.format = c.format;
        int32_t list[32];
        // Filling the list with a pattern first shows whether the library writes all 32 entries,
        // the zeros after the last rate included.
        memset(list, 0x7F, sizeof list);
        EXPECT_EQ(Morrow_GetCodeStreamValue(encode.get(), 2, 1, list, kDevice), c.target);
        std::vector<int32_t> expected = c.rates;
        expected.resize(32, 0);
        EXPECT_EQ(std::vector<int32_t>(list, list + 32), expected);
    }
    int32_t list[32];
    // Channels run from 0 to 31, so 32 and -1 are the nearest values outside.
    EXPECT_EQ(Morrow_GetCodeStreamValue(encode.get(), 32, 0, list, kDevice), MORROW_ERR_ARG);
    EXPECT_EQ(Morrow_GetCodeStreamValue(encode.get(), -1, 0, list, kDevice), MORROW_ERR_ARG);
    EXPECT_EQ(Morrow_GetCodeStreamValue(encode.get(), 0, 0, nullptr, kDevice), MORROW_ERR_ARG);
    // Resolution 32 is an error, unlike 27 above, which is accepted and yields an empty list.
    encode->encodeChannels[0].mainStream.format.resolution = 32;
    EXPECT_EQ(Morrow_GetCodeStreamValue(encode.get(), 0, 0, list, kDevice), MORROW_ERR_ARG);
    // Makes the settings valid again, so the following error can only come from the unregistered
    // device 99.
    encode->encodeChannels[0].mainStream.format.resolution = 3;
    EXPECT_EQ(Morrow_GetCodeStreamValue(encode.get(), 0, 0, list, 99), MORROW_ERR_DEVICE);
    EXPECT_TRUE(device.calls.empty()); // computed here, the device is not asked
}

// After a frame-rate change the list is the one the new settings get by themselves; the rate
// answered in it keeps the bits per frame of the previous format.
TEST_F(MorrowCalls, FrameChangeListsTheNewSettingsAndKeepsTheBitsPerFrame)
{
    auto encode = std::make_unique<ENCODE_CONFIG_INFO>();
    // A reference into the record: assigning to it in the loop changes the settings the library
    // reads.
    SDK_VIDEO_FORMAT& now = encode->encodeChannels[0].mainStream.format;
    struct Case
    {
        SDK_VIDEO_FORMAT now, previous;
        int32_t answered;
    };
    // Trace of the first row: 4,096 times 10 divided by 25 is about 1,638, and the next rate in
    // the list is 1,792. In the fourth, 16,384 at 1 frame would be 163,840 at 10, so the last rate
    // is answered. In the fifth, 32 shrinks to about 13 and the first rate is answered.
    const Case cases[] = {
        // 1080P at 10 frames, quality 4, needs 1,036 Kb/s; 4,096 Kb/s at 25 frames is 1,638 at 10.
        {{7, 14, 0, 4, 10, 0, 2}, {7, 14, 0, 4, 25, 4096, 2}, 1792},
        // Without a previous rate or frame rate the target is answered.
        {{7, 14, 0, 4, 10, 0, 2}, {7, 14, 0, 4, 25, 0, 2}, 1280},
        {{7, 14, 0, 4, 10, 0, 2}, {7, 14, 0, 4, 0, 4096, 2}, 1280},
        // Kept rates beyond the list answer its last or first rate.
        {{7, 14, 0, 4, 10, 0, 2}, {7, 14, 0, 4, 1, 16384, 2}, 2048},
        {{7, 14, 0, 4, 10, 0, 2}, {7, 14, 0, 4, 25, 32, 2}, 896},
        // A stream that needs nothing gets no rates, whatever it had.
        {{7, 14, 0, 4, 0, 0, 2}, {7, 14, 0, 4, 25, 4096, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answered);
        now = c.now;
        int32_t plain[32];
        // Fetched from the plain query with the same settings, to serve as the expected list
        // below.
        Morrow_GetCodeStreamValue(encode.get(), 0, 0, plain, kDevice);
        // At 10 frames the list starts at 896; without frames it is all zeros.
        EXPECT_EQ(plain[0], c.now.frameRate ? 896 : 0);
        int32_t list[32];
        // The list is left uninitialised, so the comparison after this also relies on all 32
        // entries being written.
        EXPECT_EQ(Morrow_FrameChange(encode.get(), 0, c.previous, 0, list, kDevice), c.answered);
        EXPECT_EQ(std::vector<int32_t>(list, list + 32), std::vector<int32_t>(plain, plain + 32));
    }
}

} // namespace
