// The cloud client end to end against devsim's cloud service on loopback.
#include "cloudservice.h"
#include "mapclouderror.h"
#include "ovkclient.h"
#include "rqcloud.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kTimeoutMs = 10000; // only ever waited out by a broken service
// Used with an answer delay of 60000 ms, so the client gives up long before the service would
// answer.
constexpr int kShortTimeoutMs = 300;

// Turns a fixed-width text into a string without needing a terminator: strnlen stops at N, so a
// 20-character serial that fills its array comes back as 20 characters and nothing behind it is
// read.
template <size_t N> std::string field(const char (&f)[N])
{
    return std::string(f, strnlen(f, N));
}

// Clears the whole array before copying, so a shorter text is followed by zero bytes and two
// structs built from the same texts compare equal. A text of N characters or more fills the array
// with no terminator, and what lies beyond N is dropped silently.
template <size_t N> void put(char (&f)[N], const std::string& text)
{
    std::memset(f, 0, N);
    std::memcpy(f, text.data(), std::min(text.size(), N));
}

// Serial and name are what the add tests vary. The other values are fixed, and
// AddsADeviceToTheAccount compares the service's record with these same literals, so change both
// together.
CloudDeviceAddInfo addInfo(const std::string& serial, const std::string& name)
{
    CloudDeviceAddInfo info{};
    put(info.CloudID, serial);
    put(info.Name, name);
    put(info.Address, "10.254.254.254");
    put(info.Port, "34567");
    put(info.UserName, "admin");
    put(info.Password, "devpass");
    return info;
}

// Builds the argument for the change calls. The braces zero the struct first, which leaves the
// members not set here, such as the reserved bytes, at zero.
CloudDeviceEntry entry(const std::string& serial, const std::string& name, const std::string& user,
                       const std::string& password)
{
    CloudDeviceEntry e{};
    put(e.CloudID, serial);
    put(e.Name, name);
    put(e.UserName, user);
    put(e.Password, password);
    return e;
}

// Gives a test its own service and points the client at it. The client calls take no handle, so
// the target set by the last successful Init is what the later calls use, from whatever thread.
class RqCloud : public testing::Test
{
protected:
    void SetUp() override
    {
        service.addAccount("alice", "secret");
        service.addAccount("bob", "hunter2");
        // Three devices for alice and none for bob: tests rely on this order, on the count of 3
        // and on bob's list being empty. SN003 has an empty password, which must be listed as an
        // empty text and not refused.
        service.addDevice("alice", {"SN001", "Gate", "admin", "p1", "", ""});
        service.addDevice("alice", {"SN002", "Yard", "viewer", "p2", "", ""});
        service.addDevice("alice", {"SN003", "Hall", "admin", "", "", ""});
        port = service.start();
        // The service chooses its port when it starts, so Init can run only after this. Init
        // itself contacts the service and returns 1 on success.
        ASSERT_GT(port, 0);
        ASSERT_EQ(RQCloudClient_Init("127.0.0.1", port, kTimeoutMs), 1);
    }

    // The call is given no buffer size, so the buffer must have room for RQCLOUD_MAX_DEVICES
    // entries whatever the account holds. The entries start as zeros; result receives the number
    // of devices or an error code.
    std::vector<CloudDeviceEntry> list(int& result, const char* user = "alice",
                                       const char* password = "secret")
    {
        std::vector<CloudDeviceEntry> entries(RQCLOUD_MAX_DEVICES);
        result = RQCloudClient_GetDeviceByUserName(entries.data(), user, password);
        return entries;
    }

    CloudService service;
    int port = 0;
};

TEST_F(RqCloud, ListsTheAccountsDevicesInOrder)
{
    int result = 0;
    const auto entries = list(result);
    ASSERT_EQ(result, 3);
    EXPECT_EQ(field(entries[0].CloudID), "SN001");
    EXPECT_EQ(field(entries[0].Name), "Gate");
    EXPECT_EQ(field(entries[0].UserName), "admin");
    EXPECT_EQ(field(entries[0].Password), "p1");
    EXPECT_EQ(field(entries[1].CloudID), "SN002");
    EXPECT_EQ(field(entries[1].UserName), "viewer");
    EXPECT_EQ(field(entries[2].Name), "Hall");
    EXPECT_EQ(field(entries[2].Password), "");
    // The buffer was zero before the call, so a fourth entry that is still zero shows that nothing
    // was written past the three reported.
    const CloudDeviceEntry zero{};
    EXPECT_EQ(std::memcmp(&entries[3], &zero, sizeof zero), 0);

    // An account without devices is a success with count 0, distinct from the error codes.
    EXPECT_EQ(list(result, "bob", "hunter2")[0].CloudID[0], 0);
    EXPECT_EQ(result, 0);
}

TEST_F(RqCloud, PasswordsTravelOnlyInTheBody)
{
    int result = 0;
    list(result);
    ASSERT_EQ(result, 3);
    // A second kind of request, so that the check of the targets covers a deletion as well as a
    // list.
    ASSERT_EQ(RQCloudClient_DeleteDevice("SN001", "alice", "secret"), 1);
    for (const std::string& target : service.requestTargets())
        EXPECT_EQ(target.find("secret"), std::string::npos) << target;
    const auto bodies = service.requestBodies();
    ASSERT_FALSE(bodies.empty());
    // The deletion came last, so its body is at the back. Searching with the quotes included
    // matches the password as a complete JSON string and not as part of a longer one.
    EXPECT_NE(bodies.back().find("\"secret\""), std::string::npos);
}

// A refusal or failure of the device list, the code the layer gives and what the library
// makes of it.
struct ListFailure
{
    const char* what; // also the case's test name
    const char* user;
    const char* password;
    int rawStatus; // 0: the service answers normally
    // Read only when rawStatus is not 0; the other rows pass an empty text.
    const char* rawBody;
    int code;
    int mapped;
};

// Inherits the accounts and the working Init. A raw answer is set in the test body, after that
// Init, because it would spoil the Init as well.
class RqCloudListFailure : public RqCloud, public testing::WithParamInterface<ListFailure>
{};

TEST_P(RqCloudListFailure, FailsWithTheMappedCodeAndLeavesTheListUntouched)
{
    const ListFailure& c = GetParam();
    if (c.rawStatus != 0)
        service.setRawAnswer(c.rawStatus, c.rawBody);
    std::vector<CloudDeviceEntry> entries(RQCLOUD_MAX_DEVICES);
    // A pattern other than zero, so that a client which merely clears the list on failure is
    // caught too. The comparison covers all bytes of all entries, not just the texts.
    std::memset(entries.data(), 0x5a, entries.size() * sizeof(CloudDeviceEntry));
    const std::vector<CloudDeviceEntry> before = entries;

    const int result = RQCloudClient_GetDeviceByUserName(entries.data(), c.user, c.password);
    EXPECT_EQ(result, c.code) << c.what;
    EXPECT_EQ(mapCloudError(result), c.mapped) << c.what;
    EXPECT_EQ(std::memcmp(entries.data(), before.data(), entries.size() * sizeof entries[0]), 0)
        << c.what;
}

// One character more than an argument may have. These three strings live at namespace scope
// because the case rows keep bare c_str() pointers, which are read while the tests run.
const std::string kLongUser(RQCLOUD_MAX_ARG_TEXT + 1, 'u');
// 2 << 20 is 2097152 characters, which makes the body below larger than two mebibytes while it
// stays well-formed JSON.
const std::string kHugeName(2 << 20, 'x');
const std::string kHugeBody =
    R"({"devices":[{"serial":"S","name":")" + kHugeName + R"(","user":"","password":""}]})";

INSTANTIATE_TEST_SUITE_P(
    Answers, RqCloudListFailure,
    testing::Values(
        ListFailure{"WrongPassword", "alice", "Secret", 0, "", RQCLOUD_ERR_WRONG_PASSWORD,
                    OVK_ERR_INVALID_PASSWORD},
        ListFailure{"UnknownUser", "carol", "secret", 0, "", RQCLOUD_ERR_NO_SUCH_USER,
                    OVK_ERR_USER_NOT_EXIST},
        ListFailure{"NullPassword", "alice", nullptr, 0, "", RQCLOUD_ERR_INVALID_ARGUMENT,
                    OVK_ERR_INVALID_ARG},
        ListFailure{"OverLongUser", kLongUser.c_str(), "secret", 0, "",
                    RQCLOUD_ERR_INVALID_ARGUMENT, OVK_ERR_INVALID_ARG},
        ListFailure{"UserNotUtf8", "al\xff", "secret", 0, "", RQCLOUD_ERR_INVALID_ARGUMENT,
                    OVK_ERR_INVALID_ARG},
        ListFailure{"Busy", "alice", "secret", 503, R"({"error":"busy"})", RQCLOUD_ERR_BUSY,
                    OVK_ERR_SERVER_UNREACHABLE},
        ListFailure{"ServerError", "alice", "secret", 500, "oops", RQCLOUD_ERR_HTTP_STATUS,
                    OVK_ERR_SERVER_UNREACHABLE},
        ListFailure{"NotJson", "alice", "secret", 200, "{\"devices\":[", RQCLOUD_ERR_BAD_ANSWER,
                    OVK_ERR_SERVER_UNREACHABLE},
        ListFailure{"NotAnObject", "alice", "secret", 200, "[]", RQCLOUD_ERR_BAD_ANSWER,
                    OVK_ERR_SERVER_UNREACHABLE},
        ListFailure{"NoList", "alice", "secret", 200, "{}", RQCLOUD_ERR_BAD_ANSWER,
                    OVK_ERR_SERVER_UNREACHABLE},
        ListFailure{"ListNotAnArray", "alice", "secret", 200, R"({"devices":{}})",
                    RQCLOUD_ERR_BAD_ANSWER, OVK_ERR_SERVER_UNREACHABLE},
        ListFailure{"EntryWithoutSerial", "alice", "secret", 200,
                    R"({"devices":[{"name":"a","user":"b","password":"c"}]})",
                    RQCLOUD_ERR_BAD_ANSWER, OVK_ERR_SERVER_UNREACHABLE},
        ListFailure{"EmptySerial", "alice", "secret", 200,
                    R"({"devices":[{"serial":"","name":"a","user":"b","password":"c"}]})",
                    RQCLOUD_ERR_BAD_ANSWER, OVK_ERR_SERVER_UNREACHABLE},
        ListFailure{"SerialWiderThanItsField", "alice", "secret", 200,
                    R"({"devices":[{"serial":"123456789012345678901","name":"a","user":"b",)"
                    R"("password":"c"}]})",
                    RQCLOUD_ERR_BAD_ANSWER, OVK_ERR_SERVER_UNREACHABLE},
        ListFailure{"UserWiderThanItsField", "alice", "secret", 200,
                    R"({"devices":[{"serial":"S","name":"a","user":"12345678901234567",)"
                    R"("password":"c"}]})",
                    RQCLOUD_ERR_BAD_ANSWER, OVK_ERR_SERVER_UNREACHABLE},
        ListFailure{"NumberForAText", "alice", "secret", 200,
                    R"({"devices":[{"serial":"S","name":7,"user":"b","password":"c"}]})",
                    RQCLOUD_ERR_BAD_ANSWER, OVK_ERR_SERVER_UNREACHABLE},
        ListFailure{"ZeroByteInAText", "alice", "secret", 200,
                    R"({"devices":[{"serial":"S\u0000X","name":"a","user":"b","password":"c"}]})",
                    RQCLOUD_ERR_BAD_ANSWER, OVK_ERR_SERVER_UNREACHABLE},
        ListFailure{"AnswerTooLarge", "alice", "secret", 200, kHugeBody.c_str(),
                    RQCLOUD_ERR_BAD_ANSWER, OVK_ERR_SERVER_UNREACHABLE}),
    [](const testing::TestParamInfo<ListFailure>& info) { return std::string(info.param.what); });

TEST_F(RqCloud, ReportsAtMostTheListCapacity)
{
    service.addAccount("many", "pw");
    // Serials count from S0, so the last entry that fits, at index RQCLOUD_MAX_DEVICES - 1, is
    // S99: the capacity is 100. The loop registers 105 devices and S100 to S104 are left out of
    // the list.
    for (int i = 0; i < RQCLOUD_MAX_DEVICES + 5; ++i)
        ASSERT_TRUE(service.addDevice("many", {"S" + std::to_string(i), "n", "u", "p", "", ""}));
    int result = 0;
    const auto entries = list(result, "many", "pw");
    // The result is the number of entries delivered, not the number registered, and the surplus is
    // no error.
    ASSERT_EQ(result, RQCLOUD_MAX_DEVICES);
    EXPECT_EQ(field(entries[RQCLOUD_MAX_DEVICES - 1].CloudID), "S99");
}

TEST_F(RqCloud, TextsMayFillTheirWholeField)
{
    // The widest texts a list entry takes: 20, 64, 16 and 16 characters. One more in the serial or
    // the user is refused by the failure cases above.
    const std::string serial(20, 'S'), name(64, 'N'), user(16, 'U'), password(16, 'P');
    service.addAccount("full", "pw");
    service.addDevice("full", {serial, name, user, password, "", ""});
    int result = 0;
    const auto entries = list(result, "full", "pw");
    ASSERT_EQ(result, 1);
    EXPECT_EQ(field(entries[0].CloudID), serial);
    EXPECT_EQ(field(entries[0].Name), name);
    EXPECT_EQ(field(entries[0].UserName), user);
    EXPECT_EQ(field(entries[0].Password), password);
    // Full-width texts must not spill into the reserved bytes.
    EXPECT_EQ(entries[0].reserved[0], 0);
}

TEST_F(RqCloud, SlowServiceTimesOut)
{
    // Init must come before the delay is set, because it waits for an answer from the service and
    // would time out itself. It replaces the ten-second limit from SetUp with 300 ms.
    ASSERT_EQ(RQCloudClient_Init("127.0.0.1", port, kShortTimeoutMs), 1);
    service.setAnswerDelay(60000);
    int result = 0;
    list(result);
    service.setAnswerDelay(0);
    EXPECT_EQ(result, RQCLOUD_ERR_TIMEOUT);
    EXPECT_EQ(mapCloudError(result), OVK_ERR_TIMEOUT);
}

TEST_F(RqCloud, StoppedServiceIsUnreachable)
{
    service.stop();
    int result = 0;
    list(result);
    EXPECT_EQ(result, RQCLOUD_ERR_CONNECT);
    EXPECT_EQ(mapCloudError(result), OVK_ERR_SERVER_UNREACHABLE);
    // Init reports a dead service at once instead of just storing the address for later calls.
    EXPECT_EQ(RQCloudClient_Init("127.0.0.1", port, kTimeoutMs), RQCLOUD_ERR_CONNECT);
}

TEST_F(RqCloud, ServesCallsFromManyThreadsAtOnce)
{
    // Worker threads count their successes and the main thread checks the sum: 8 threads with 5
    // calls give 40. The calls share the client's target, but each has its own entry buffer, so
    // the counter is the one test variable they all write, hence atomic.
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 5; ++i) {
                std::vector<CloudDeviceEntry> entries(RQCLOUD_MAX_DEVICES);
                if (RQCloudClient_GetDeviceByUserName(entries.data(), "alice", "secret") == 3)
                    ++good;
            }
        });
    }
    // The threads hold references to good, so they must be joined before it is read and before it
    // goes out of scope.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(good.load(), 40);
}

TEST_F(RqCloud, AddsADeviceToTheAccount)
{
    ASSERT_EQ(RQCloudClient_AddDevice(addInfo("SN100", "Door"), "alice", "secret"), 1);
    // Reads the service's own record, which shows what arrived, not what the client believes it
    // sent. The new device is appended, so it is the fourth and last.
    const auto devices = service.devices("alice");
    ASSERT_EQ(devices.size(), 4u);
    EXPECT_EQ(devices.back().serial, "SN100");
    EXPECT_EQ(devices.back().name, "Door");
    EXPECT_EQ(devices.back().address, "10.254.254.254");
    EXPECT_EQ(devices.back().port, "34567");
    EXPECT_EQ(devices.back().user, "admin");
    EXPECT_EQ(devices.back().password, "devpass");
}

// After each refusal alice must still have her three devices, so a call that returns an error but
// registers the device anyway fails too.
TEST_F(RqCloud, AddRefusals)
{
    struct Case
    {
        const char* what;
        CloudDeviceAddInfo info;
        const char* user;
        const char* password;
        int code;
    };
    // A serial belongs to one account at a time: bob cannot register SN001 while alice has it. The
    // serial of 21 characters fits the 32-byte field of the add struct but not the 20 characters
    // of a list entry, so accepting it would leave a device that cannot be listed.
    const Case cases[] = {
        {"registered already", addInfo("SN002", "Again"), "alice", "secret",
         RQCLOUD_ERR_DEVICE_EXISTS},
        {"on another account", addInfo("SN001", "Theirs"), "bob", "hunter2",
         RQCLOUD_ERR_DEVICE_EXISTS},
        {"wrong password", addInfo("SN200", "X"), "alice", "nope", RQCLOUD_ERR_WRONG_PASSWORD},
        {"unknown user", addInfo("SN200", "X"), "nobody", "secret", RQCLOUD_ERR_NO_SUCH_USER},
        {"no serial", addInfo("", "X"), "alice", "secret", RQCLOUD_ERR_INVALID_ARGUMENT},
        {"serial the list cannot carry", addInfo(std::string(21, 'L'), "X"), "alice", "secret",
         RQCLOUD_ERR_INVALID_ARGUMENT},
        {"null user", addInfo("SN200", "X"), nullptr, "secret", RQCLOUD_ERR_INVALID_ARGUMENT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RQCloudClient_AddDevice(c.info, c.user, c.password), c.code) << c.what;
        EXPECT_EQ(service.devices("alice").size(), 3u) << c.what;
    }
}

TEST_F(RqCloud, AddTakesAFullWidthSerialUpToTheListsWidth)
{
    CloudDeviceAddInfo info = addInfo("", "Full");
    // addInfo zeroed the field, so the 20 letters are followed by zeros and the serial ends there.
    // With all 32 bytes set below, the field's width is the only end the client can find.
    std::memset(info.CloudID, 'A', 20);
    ASSERT_EQ(RQCloudClient_AddDevice(info, "alice", "secret"), 1);
    EXPECT_EQ(service.devices("alice").back().serial, std::string(20, 'A'));
    std::memset(info.CloudID, 'B', sizeof info.CloudID); // 32 bytes, no terminator
    EXPECT_EQ(RQCloudClient_AddDevice(info, "alice", "secret"), RQCLOUD_ERR_INVALID_ARGUMENT);
}

TEST_F(RqCloud, ChangesADevicesNameAndLogin)
{
    // The serial selects the device; name, user and password are replaced together. Position in
    // the list is kept, so SN002 is still at index 1, and its neighbour SN001 stays as it was.
    const CloudDeviceEntry change = entry("SN002", "Back yard", "admin", "newpass");
    ASSERT_EQ(RQCloudClient_ChangeDevInfo(&change, "alice", "secret"), 1);
    const auto devices = service.devices("alice");
    EXPECT_EQ(devices[1].name, "Back yard");
    EXPECT_EQ(devices[1].user, "admin");
    EXPECT_EQ(devices[1].password, "newpass");
    EXPECT_EQ(devices[0].name, "Gate");
}

TEST_F(RqCloud, ChangeRefusals)
{
    const CloudDeviceEntry unknown = entry("SN999", "X", "u", "p");
    EXPECT_EQ(RQCloudClient_ChangeDevInfo(&unknown, "alice", "secret"), RQCLOUD_ERR_NO_SUCH_DEVICE);
    // This code maps to OVK_NOTHING, not to an unreachable server: the service did answer.
    EXPECT_EQ(mapCloudError(RQCLOUD_ERR_NO_SUCH_DEVICE), OVK_NOTHING);
    const CloudDeviceEntry others = entry("SN001", "X", "u", "p");
    // To bob, alice's device looks the same as a serial that does not exist.
    EXPECT_EQ(RQCloudClient_ChangeDevInfo(&others, "bob", "hunter2"), RQCLOUD_ERR_NO_SUCH_DEVICE);
    EXPECT_EQ(RQCloudClient_ChangeDevInfo(&others, "alice", "x"), RQCLOUD_ERR_WRONG_PASSWORD);
    EXPECT_EQ(RQCloudClient_ChangeDevInfo(nullptr, "alice", "secret"),
              RQCLOUD_ERR_INVALID_ARGUMENT);
    // Two refused changes carried the name "X" for SN001, so the old name shows that neither took
    // effect.
    EXPECT_EQ(service.devices("alice")[0].name, "Gate");
}

TEST_F(RqCloud, DeletesADevice)
{
    ASSERT_EQ(RQCloudClient_DeleteDevice("SN002", "alice", "secret"), 1);
    const auto devices = service.devices("alice");
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].serial, "SN001");
    EXPECT_EQ(devices[1].serial, "SN003");
    // Gone already: still removed as far as the caller is concerned.
    EXPECT_EQ(RQCloudClient_DeleteDevice("SN002", "alice", "secret"), 1);
}

TEST_F(RqCloud, DeleteRefusals)
{
    // Although deleting an absent device counts as success, the account is still checked: a wrong
    // password and an unknown user keep their own codes.
    EXPECT_EQ(RQCloudClient_DeleteDevice("SN001", "alice", "bad"), RQCLOUD_ERR_WRONG_PASSWORD);
    EXPECT_EQ(RQCloudClient_DeleteDevice("SN001", "zed", "secret"), RQCLOUD_ERR_NO_SUCH_USER);
    EXPECT_EQ(RQCloudClient_DeleteDevice("", "alice", "secret"), RQCLOUD_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(RQCloudClient_DeleteDevice(nullptr, "alice", "secret"), RQCLOUD_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(service.devices("alice").size(), 3u);
}

// Adds an update offer for product "1" to the running service. The base SetUp must come first, as
// it starts the service and connects the client.
class RqCloudUpdate : public RqCloud
{
protected:
    void SetUp() override
    {
        RqCloud::SetUp();
        request = std::make_unique<CloudUpdateRequest>();
        put(request->Product, "1");
        put(request->Build, "2015-06-23-15");
        service.setUpdateOffer("1", {"1.20.4.0", "updates/ulp-1.20.4.0", "Faster login."});
    }

    // The Version member works both ways: it carries the caller's version in and, when there is an
    // offer, the offered version out. onlyNewer 1 asks for builds above that version, 0 for the
    // latest build regardless.
    CloudUpdateAnswer ask(const char* version, int onlyNewer, int& result)
    {
        CloudUpdateAnswer answer{};
        put(answer.Version, version);
        result = RQCloudClient_TestUpdate(&answer, request.get(), onlyNewer);
        return answer;
    }

    std::unique_ptr<CloudUpdateRequest> request;
};

TEST_F(RqCloudUpdate, OffersANewerBuild)
{
    int result = 0;
    const CloudUpdateAnswer answer = ask("1.20.3.7", 1, result);
    // Two separate values: the return value 1 says the call worked, answer.Result says whether a
    // build is on offer.
    ASSERT_EQ(result, 1);
    EXPECT_EQ(answer.Result, 1);
    EXPECT_EQ(field(answer.Version), "1.20.4.0");
    EXPECT_EQ(field(answer.UpdateText), "updates/ulp-1.20.4.0");
    EXPECT_EQ(field(answer.Description), "Faster login.");
}

TEST_F(RqCloudUpdate, OffersNothingToTheSameOrANewerVersion)
{
    for (const char* version : {"1.20.4.0", "1.20.4", "1.21.0.0", "2.0.0.0"}) {
        int result = 0;
        const CloudUpdateAnswer answer = ask(version, 1, result);
        ASSERT_EQ(result, 1) << version;
        EXPECT_EQ(answer.Result, 0) << version;
        EXPECT_EQ(answer.UpdateText[0], 0) << version;
    }
    int result = 0;
    EXPECT_EQ(ask("2.0.0.0", 0, result).Result, 1) << "the latest build whatever the version";
}

TEST_F(RqCloudUpdate, OffersNothingForAnotherProduct)
{
    // The offer is registered for product "1", so "7" has none. That is a successful call with
    // Result 0, not an error.
    put(request->Product, "7");
    int result = 0;
    EXPECT_EQ(ask("1.0.0.0", 1, result).Result, 0);
    EXPECT_EQ(result, 1);
}

TEST_F(RqCloudUpdate, FullWidthDescriptionArrivesWhole)
{
    const std::string description(1024, 'd');
    // Both texts are as wide as their fields, 128 and 1024 characters, so they may arrive without
    // a terminator and are read through field().
    service.setUpdateOffer("1", {"9.0.0.0", std::string(128, 't'), description});
    int result = 0;
    const CloudUpdateAnswer answer = ask("1.0.0.0", 1, result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(field(answer.UpdateText), std::string(128, 't'));
    EXPECT_EQ(field(answer.Description), description);
}

TEST_F(RqCloudUpdate, FailuresLeaveTheAnswerUntouched)
{
    struct Case
    {
        const char* what;
        int status;
        std::string body;
        int code;
    };
    // The wide texts are one character over their limits: 33 for a version and 1025 for a
    // description. Status 400 is reported as an invalid argument, unlike the 500 in the list
    // cases, which gives RQCLOUD_ERR_HTTP_STATUS.
    const Case cases[] = {
        {"not JSON", 200, "offered", RQCLOUD_ERR_BAD_ANSWER},
        {"no offered flag", 200, R"({"version":"","updateText":"","description":""})",
         RQCLOUD_ERR_BAD_ANSWER},
        {"version too wide", 200,
         R"({"offered":true,"version":")" + std::string(33, '9') +
             R"(","updateText":"","description":""})",
         RQCLOUD_ERR_BAD_ANSWER},
        {"description too wide", 200,
         R"({"offered":true,"version":"9","updateText":"","description":")" +
             std::string(1025, 'd') + R"("})",
         RQCLOUD_ERR_BAD_ANSWER},
        {"refused", 400, R"({"error":"bad-request"})", RQCLOUD_ERR_INVALID_ARGUMENT},
    };
    for (const Case& c : cases) {
        service.setRawAnswer(c.status, c.body);
        CloudUpdateAnswer answer{};
        put(answer.Version, "1.20.3.7");
        // The copy is taken after the version is set, so the comparison also proves that the
        // caller's version survives a failure.
        const CloudUpdateAnswer before = answer;
        EXPECT_EQ(RQCloudClient_TestUpdate(&answer, request.get(), 1), c.code) << c.what;
        EXPECT_EQ(std::memcmp(&answer, &before, sizeof answer), 0) << c.what;
    }
}

TEST_F(RqCloudUpdate, RefusesBadArguments)
{
    CloudUpdateAnswer answer{};
    EXPECT_EQ(RQCloudClient_TestUpdate(nullptr, request.get(), 1), RQCLOUD_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(RQCloudClient_TestUpdate(&answer, nullptr, 1), RQCLOUD_ERR_INVALID_ARGUMENT);
    // onlyNewer takes 0 or 1; another value is refused, not read as true.
    EXPECT_EQ(RQCloudClient_TestUpdate(&answer, request.get(), 2), RQCLOUD_ERR_INVALID_ARGUMENT);
    put(answer.Version, "one.two");
    EXPECT_EQ(RQCloudClient_TestUpdate(&answer, request.get(), 1), RQCLOUD_ERR_INVALID_ARGUMENT)
        << "the service refuses a version that is not numbers";
}

// Init against a running service, with the server text in its accepted forms.
TEST_F(RqCloud, InitAcceptsSchemeAndOwnPort)
{
    const std::string withScheme = "http://127.0.0.1";
    // The text names no port here, so the port argument is used. In the two calls below the text
    // carries its own port, which wins over the argument 1; a lone trailing slash is accepted.
    EXPECT_EQ(RQCloudClient_Init(withScheme.c_str(), port, kTimeoutMs), 1);
    const std::string withPort = "http://127.0.0.1:" + std::to_string(port) + "/";
    EXPECT_EQ(RQCloudClient_Init(withPort.c_str(), 1, kTimeoutMs), 1);
    const std::string bareWithPort = "127.0.0.1:" + std::to_string(port);
    EXPECT_EQ(RQCloudClient_Init(bareWithPort.c_str(), 1, kTimeoutMs), 1);
    int result = 0;
    // Proves that the target stored by the last form, without scheme and with its own port, works
    // for a real call.
    list(result);
    EXPECT_EQ(result, 3);
}

TEST_F(RqCloud, InitRefusesUnusableArgumentsAndForgetsTheTarget)
{
    struct Case
    {
        const char* what;
        const char* server;
        int port;
        int timeoutMs;
        int code;
    };
    const std::string tooLong(RQCLOUD_MAX_SERVER_TEXT + 1, 'h');
    // Null and out-of-range numbers give the argument code, an unusable text the address code.
    // 65536 is one above the highest TCP port. A server text may hold a scheme, a host and a port,
    // but no path, query, user or space.
    const Case cases[] = {
        {"null", nullptr, 15010, 1000, RQCLOUD_ERR_INVALID_ARGUMENT},
        {"port 0", "127.0.0.1", 0, 1000, RQCLOUD_ERR_INVALID_ARGUMENT},
        {"port too high", "127.0.0.1", 65536, 1000, RQCLOUD_ERR_INVALID_ARGUMENT},
        {"no time-out", "127.0.0.1", 15010, 0, RQCLOUD_ERR_INVALID_ARGUMENT},
        {"empty", "", 15010, 1000, RQCLOUD_ERR_BAD_ADDRESS},
        {"too long", tooLong.c_str(), 15010, 1000, RQCLOUD_ERR_BAD_ADDRESS},
        {"other scheme", "ftp://127.0.0.1", 15010, 1000, RQCLOUD_ERR_BAD_ADDRESS},
        {"path", "http://127.0.0.1/api", 15010, 1000, RQCLOUD_ERR_BAD_ADDRESS},
        {"query", "127.0.0.1?a=b", 15010, 1000, RQCLOUD_ERR_BAD_ADDRESS},
        {"credentials", "http://u:p@127.0.0.1", 15010, 1000, RQCLOUD_ERR_BAD_ADDRESS},
        {"space", "127.0.0 .1", 15010, 1000, RQCLOUD_ERR_BAD_ADDRESS},
    };
    for (const Case& c : cases) {
        // A good target is set before each case, so the "not initialised" result below can only
        // come from the refused Init having dropped it.
        ASSERT_EQ(RQCloudClient_Init("127.0.0.1", port, kTimeoutMs), 1);
        EXPECT_EQ(RQCloudClient_Init(c.server, c.port, c.timeoutMs), c.code) << c.what;
        int result = 0;
        list(result);
        EXPECT_EQ(result, RQCLOUD_ERR_NOT_INITIALISED) << c.what;
        EXPECT_EQ(mapCloudError(result), OVK_ERR_SERVER_UNREACHABLE) << c.what;
    }
}

TEST_F(RqCloud, InitRefusesAnotherProtocolVersion)
{
    // Set after the fixture's own Init, which needs the matching version. The service is reachable
    // here and is refused for its version alone.
    service.setProtocolVersion(2);
    EXPECT_EQ(RQCloudClient_Init("127.0.0.1", port, kTimeoutMs), RQCLOUD_ERR_PROTOCOL_VERSION);
    EXPECT_EQ(mapCloudError(RQCLOUD_ERR_PROTOCOL_VERSION), OVK_ERR_SERVER_UNREACHABLE);
}

TEST_F(RqCloud, InitOfAServiceThatDoesNotSpeakTheProtocolFails)
{
    service.setRawAnswer(200, "<html></html>");
    EXPECT_EQ(RQCloudClient_Init("127.0.0.1", port, kTimeoutMs), RQCLOUD_ERR_BAD_ANSWER);
    // The status is reported ahead of the body: an empty body under 404 gives the status error,
    // while a page that is not JSON under 200 gives the bad-answer error.
    service.setRawAnswer(404, "");
    EXPECT_EQ(RQCloudClient_Init("127.0.0.1", port, kTimeoutMs), RQCLOUD_ERR_HTTP_STATUS);
}

} // namespace
