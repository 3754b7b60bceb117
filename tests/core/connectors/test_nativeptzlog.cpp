// PTZ commands and device-log pages through the native connector, end to end against the emulator.
#include "connectorfactory.h"
#include "devicelogrecords.h"
#include "devsim.h"
#include "isocketinterface.h"
#include "ptzlog.h"
#include "vantrel.h"
#include "vtwire.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Sends PTZ commands and device-log queries through a logged-in native connector and compares the
// results with what the emulator recorded or was given to hold. The fixture logs in once per test,
// and the handle is shared by the test body. For logs, setLog fills the emulator with entries
// whose time, kind and text follow from their index, and query builds a search over the whole of
// that day, so each expected result can be worked out from the index alone.
class NativePtzLog : public testing::Test
{
protected:
    void SetUp() override
    {
        DevSimDevice d;
        d.serial = "SN0100";
        d.users = {{"admin", "pw", false}};
        d.analogChannels = 4;
        DevSimConfig config;
        config.devices = {d};
        sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(sim->start(&error)) << error;
        connector = getConnector(0, OVK_VENDOR_NATIVE);
        OVK_DeviceInfo device;
        strcpy(device.Address, "127.0.0.1");
        device.Port = sim->devicePort(0);
        strcpy(device.Password, "pw");
        handle = connector->login(device, &device);
        ASSERT_GT(handle, 0);
    }

    // The connector goes first, while the device it is logged in to can still be reached.
    void TearDown() override
    {
        releaseConnector(0, OVK_VENDOR_NATIVE);
        sim->stop();
    }

    // A log of n entries, one a minute from 2026-03-01 10:00:00, kind 1 for even, 2 for odd.
    void setLog(int n)
    {
        std::vector<DevSimLogEntry> log;
        for (int i = 0; i < n; ++i) {
            DevSimLogEntry e;
            e.type = "Reboot";
            e.user = "admin";
            e.data = "entry " + std::to_string(i);
            // The index is split into hours and minutes: entry 90 is at 11:30 and entry 299 at
            // 14:59. The hour stays valid for up to 840 entries.
            e.time = {2026, 3, 1, 10 + i / 60, i % 60, 0};
            e.kind = 1 + i % 2;
            log.push_back(e);
        }
        sim->ptzLog().setLog(0, log);
    }

    // Asks for one type, with 0 matching any, from the given position in the log. The span is the
    // whole day that setLog uses, unless a test narrows it.
    static DeviceLogQuery query(int type, int position)
    {
        DeviceLogQuery q;
        q.type = type;
        q.position = position;
        // The hour, minute and second are at indexes 4 to 6, and index 3 is left at 0, so code
        // that sets a time must skip that slot.
        const int32_t begin[8] = {2026, 3, 1, 0, 0, 0, 0, 0};
        const int32_t end[8] = {2026, 3, 1, 0, 23, 59, 59, 0};
        std::copy(begin, begin + 8, q.begin);
        std::copy(end, end + 8, q.end);
        return q;
    }

    std::unique_ptr<DevSim> sim;
    ISocketInterFace* connector = nullptr;
    int handle = 0;
};

// A command with its parameters, and the record the emulator must have made of it: form, channel,
// command, three values and flag.
struct PtzCase
{
    int command;
    PtzParams params;
    DevSimPtzCommand expected;
};

TEST_F(NativePtzLog, PtzCommandsTakeTheirFormByNumber)
{
    // The parameters are chosen so that a lost or added value shows. Command 12 is given 9 as its
    // second int, and the device must see 0 there, since the basic form carries just the first.
    // The special form has no command number, which the emulator records as -1.
    const PtzCase cases[] = {
        // 0-13: basic form with the flag byte as stop flag and the first int as speed.
        {3, {5, 5, 0, 0}, {DevSimPtzCommand::Basic, 2, 3, 5, 0, 0, 0}},
        {0, {7, 7, 0, 1}, {DevSimPtzCommand::Basic, 2, 0, 7, 0, 0, 1}},
        {12, {0, 9, 0, 1}, {DevSimPtzCommand::Basic, 2, 12, 0, 0, 0, 1}},
        // 31: the special form takes the whole record.
        {31, {1, 2, 3, 1}, {DevSimPtzCommand::Special, 2, -1, 1, 2, 3, 1}},
        // Any other: the extended form.
        {28, {0, 0, 0, 0}, {DevSimPtzCommand::Extended, 2, 28, 0, 0, 0, 0}},
        {40, {4, 5, 6, 1}, {DevSimPtzCommand::Extended, 2, 40, 4, 5, 6, 1}},
    };
    for (const PtzCase& c : cases)
        EXPECT_TRUE(connector->ptzControl(handle, c.command, 2, c.params, nullptr, 0, 0))
            << c.command;
    const auto seen = sim->ptzLog().ptzCommands(0);
    // Has to hold before the loop, which uses the position in the emulator's list to pick the
    // expected case.
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < seen.size(); ++i) {
        const DevSimPtzCommand& e = cases[i].expected;
        EXPECT_EQ(seen[i].form, e.form) << i;
        EXPECT_EQ(seen[i].channel, e.channel) << i;
        EXPECT_EQ(seen[i].command, e.command) << i;
        EXPECT_EQ(seen[i].p0, e.p0) << i;
        EXPECT_EQ(seen[i].p1, e.p1) << i;
        EXPECT_EQ(seen[i].p2, e.p2) << i;
        EXPECT_EQ(seen[i].flag, e.flag) << i;
    }
}

// The device has 4 channels, so channel 9 is refused, as are a negative command and an unknown
// login. None of the three may show up in the emulator's list of commands.
TEST_F(NativePtzLog, PtzCommandsTheDeviceRefusesAnswerFalse)
{
    EXPECT_FALSE(connector->ptzControl(handle, 1, 9, PtzParams{}, nullptr, 0, 0)); // no channel 9
    EXPECT_FALSE(connector->ptzControl(handle, -3, 0, PtzParams{}, nullptr, 0, 0));
    EXPECT_FALSE(connector->ptzControl(handle + 100, 1, 0, PtzParams{}, nullptr, 0, 0));
    EXPECT_TRUE(sim->ptzLog().ptzCommands(0).empty());
    // An error word in the answer is a refusal too.
    sim->failNext(VTW_PTZ_BASIC_REQ, -10000);
    EXPECT_FALSE(connector->ptzControl(handle, 1, 0, PtzParams{}, nullptr, 0, 0));
}

TEST_F(NativePtzLog, DeviceLogComesInPagesFromThePosition)
{
    setLog(300);
    // On the heap, because the result holds room for a full page of 128 entries.
    auto result = std::make_unique<DeviceLogResult>();
    struct Page
    {
        int position;
        int count;
    };
    // 300 entries make pages of 128, 128 and 44. Asking at position 300, just past the end, is a
    // success with no entries and not an error.
    for (const Page& page : {Page{0, 128}, Page{128, 128}, Page{256, 44}, Page{300, 0}}) {
        const DeviceLogQuery q = query(0, page.position);
        // Overwrites the previous page, so a field the connector fails to write cannot pass with
        // an old value.
        memset(result.get(), 0xEE, sizeof *result);
        ASSERT_EQ(connector->findDeviceLog(handle, &q, result.get(), 0, 0), 1);
        ASSERT_EQ(result->count, page.count) << page.position;
        for (int i = 0; i < page.count; ++i) {
            const DeviceLogEntry& e = result->entries[i];
            const int index = page.position + i;
            // The position counts through the whole log and not within the page, so the last one
            // plus 1 is where the next page starts.
            EXPECT_EQ(e.position, index);
            EXPECT_STREQ(e.type, "Reboot");
            EXPECT_EQ(std::string(e.data), "entry " + std::to_string(index));
            EXPECT_EQ(e.time[0], 2026);
            EXPECT_EQ(e.time[4], 10 + index / 60);
            EXPECT_EQ(e.time[5], index % 60);
        }
    }
    // Each call makes exactly one request to the device, the empty page included.
    EXPECT_EQ(sim->ptzLog().logPages(0), 4);
}

TEST_F(NativePtzLog, DeviceLogKeepsToTheTypeAndTheTimeSpan)
{
    setLog(100);
    auto result = std::make_unique<DeviceLogResult>();
    // The minutes from 30 to 39 hold five odd entries: 31, 33, 35, 37 and 39. The end keeps its 59
    // seconds from query, so entry 39 at 10:39:00 is inside the span.
    DeviceLogQuery q = query(2, 0); // odd entries only
    q.begin[4] = 10;
    q.begin[5] = 30; // from 10:30
    q.end[4] = 10;
    q.end[5] = 39; // to 10:39
    ASSERT_EQ(connector->findDeviceLog(handle, &q, result.get(), 0, 0), 1);
    ASSERT_EQ(result->count, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(result->entries[i].position, 31 + 2 * i);
}

TEST_F(NativePtzLog, DeviceLogFailuresAreMapped)
{
    setLog(10);
    auto result = std::make_unique<DeviceLogResult>();
    const DeviceLogQuery q = query(0, 0);
    sim->failNext(VTW_LOG_FIND_REQ, -10000);
    EXPECT_EQ(connector->findDeviceLog(handle, &q, result.get(), 0, 0), OVK_ERR_NOT_SUPPORTED);
    // Comes after the refused request because a bad header can end the connection. The two checks
    // that follow need no answer from the device: an unknown handle and a null query have their
    // own codes.
    sim->garbleNext(VTW_LOG_FIND_REQ, DevSim::Garbage::BadHeader);
    EXPECT_EQ(connector->findDeviceLog(handle, &q, result.get(), 0, 0), OVK_ERR_DEVICE_LIB_10);
    EXPECT_EQ(connector->findDeviceLog(handle + 100, &q, result.get(), 0, 0), OVK_ERR_NOT_EXIST);
    EXPECT_EQ(connector->findDeviceLog(handle, nullptr, result.get(), 0, 0), OVK_ERR_INVALID_ARG);
}

} // namespace
