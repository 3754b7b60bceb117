// The device log of a device of another vendor that answers what no device should: times out
// of range, numbers beyond an int, positions that cannot be followed.
#include "cconfiguremdl.h"
#include "configurefixture.h"

#include <array>
#include <climits>
#include <vector>

namespace {

// A device of another vendor whose log pages are given: each search answers the next page.
class LogPages : public FakeConnector
{
public:
    explicit LogPages(std::vector<std::vector<DeviceLogEntry>> pages) : m_pages(std::move(pages))
    {
        loginResult = 7;
    }
    int findDeviceLog(int, const void* query, void* result, int, int) override
    {
        std::lock_guard lock(m_mutex);
        m_positions.push_back(static_cast<const DeviceLogQuery*>(query)->position);
        auto* page = static_cast<DeviceLogResult*>(result);
        // The position just recorded makes the list's size the number of this search, so the first
        // search takes page 0. Searches past the last page given repeat that page, so the list of
        // pages must not be empty.
        const size_t next = m_positions.size() - 1;
        const auto& entries = next < m_pages.size() ? m_pages[next] : m_pages.back();
        page->count = int32_t(entries.size());
        // Copied without a bound, so a page given by a test must fit the result's entries.
        std::copy(entries.begin(), entries.end(), page->entries);
        return 1;
    }
    std::vector<int32_t> positions()
    {
        std::lock_guard lock(m_mutex);
        return m_positions;
    }

private:
    std::mutex m_mutex;
    std::vector<std::vector<DeviceLogEntry>> m_pages;
    // One entry per search, in order of arrival; its length also picks the page to answer. Guarded
    // by the mutex, as are the reads in positions().
    std::vector<int32_t> m_positions;
};

// The time is given as year, month, day, hour, minute, second; the fourth and the last of the
// entry's eight time fields stay 0.
DeviceLogEntry logEntry(const char* type, const char* data, std::array<int32_t, 6> time,
                        int32_t position)
{
    DeviceLogEntry e{};
    // The entry starts zeroed and the last byte is never written, so an overlong text is cut but
    // still terminated.
    std::strncpy(e.type, type, sizeof e.type - 1);
    std::strncpy(e.data, data, sizeof e.data - 1);
    const int32_t fields[8] = {time[0], time[1], time[2], 0, time[3], time[4], time[5], 0};
    std::copy(fields, fields + 8, e.time);
    e.position = position;
    return e;
}

// A full page of Reboot entries at positions from..from+127, one a minute from 2026-03-01 08:00.
std::vector<DeviceLogEntry> fullPage(int32_t from)
{
    std::vector<DeviceLogEntry> page;
    for (int i = 0; i < DeviceLogResult::kPageEntries; ++i)
        page.push_back(
            logEntry("Reboot", "by hand", {2026, 3, 1, 8 + i / 60, i % 60, 0}, from + i));
    return page;
}

class HostileDeviceLog : public ConfigureTest
{
protected:
    // The device "hostile" answering the pages; an earlier one is renamed out of its way.
    LogPages* device(std::vector<std::vector<DeviceLogEntry>> pages)
    {
        auto connector = std::make_unique<LogPages>(std::move(pages));
        LogPages* raw = connector.get();
        // Ownership goes to the fixture and the raw pointer stays valid for the test. A connector
        // replaced by a later call is kept too.
        m_ownedConnectors.push_back(std::move(connector));
        m_extraConnectors[OVK_VENDOR_DAHUA] = raw;
        // query() asks by name, so the device of an earlier call goes before another "hostile" is
        // added.
        if (m_hostile > 0)
            OVK_Client_RemoveDevice(m_hostile);
        m_hostile = OVK_Client_AddDeviceByIP("127.0.0.1", 37777, "admin", "pw", OVK_VENDOR_DAHUA,
                                             "hostile", 0);
        EXPECT_GT(m_hostile, 0);
        EXPECT_TRUE(
            waitFor([&] { return CDataCenter::instance()->deviceLoginState(m_hostile) == 2; }));
        return raw;
    }

    static void query(int direction)
    {
        OVK_Client_QueryDeviceLogInfo(QStringLiteral("hostile"), 0, 0, 0, 1, direction);
    }

    int m_hostile = 0;

    std::vector<OVK_LogInfo> rows(size_t count)
    {
        // The count is the total since the events were last cleared, not the size of one page: 128
        // rows and then a page of one are waited for as 129. One row too many also fails the wait.
        EXPECT_TRUE(waitFor([&] { return m_events.count(OVK_MSG_DEVICE, 10) == count; }));
        std::vector<OVK_LogInfo> out;
        for (const auto& r : m_events.of(OVK_MSG_DEVICE, 10))
            out.push_back(r.log);
        return out;
    }
};

TEST_F(HostileDeviceLog, TimesOutOfRangeAreDroppedAndTheRestOfTheRowKept)
{
    std::vector<DeviceLogEntry> first = fullPage(0);
    // Four kinds of bad time: both ends of the int range, month 13, and hour 24 with second -1.
    first[0] = logEntry("LogOut", "eve,x", {INT32_MIN, INT32_MIN, INT32_MIN, 0, 0, 0}, 0);
    first[1] = logEntry("LogOut", "eve,x", {INT32_MAX, 1, 1, 0, 0, 0}, 1);
    first[2] = logEntry("LogOut", "eve,x", {2026, 13, 1, 0, 0, 0}, 2);
    first[3] = logEntry("LogOut", "eve,x", {2026, 3, 1, 24, 0, -1}, 3);
    LogPages* hostile = device({first, {logEntry("Reboot", "late", {2026, 3, 2, 9, 0, 0}, 128)}});
    query(CConfigureMdl::LOG_NEW_SEARCH);
    const std::vector<OVK_LogInfo> shown = rows(128);
    query(CConfigureMdl::LOG_NEXT);
    rows(129);
    // Cleared so that the next wait counts the replayed rows alone.
    m_events.clear();
    query(CConfigureMdl::LOG_PREVIOUS); // from the cache
    const std::vector<OVK_LogInfo> replayed = rows(128);
    // The second search starts one past the last position, 127 + 1. A third entry would mean that
    // going back had asked the device again.
    EXPECT_EQ(hostile->positions(), (std::vector<int32_t>{0, 128}));
    for (const auto& page : {shown, replayed}) {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_STREQ(page[size_t(i)].user, "eve");
            EXPECT_STREQ(page[size_t(i)].Info, "LogOut");
            EXPECT_EQ(page[size_t(i)].SubLogType, 6);
            const OVK_LogInfo& r = page[size_t(i)];
            // A time with one bad field is dropped whole: month 13 also loses the valid year 2026.
            EXPECT_EQ(std::vector<int32_t>({r.year, r.month, r.day, r.hour, r.minute, r.second}),
                      std::vector<int32_t>(6, 0));
        }
        // Entry 127 is 127 minutes after 08:00: 8 + 127 / 60 = 10 and 127 % 60 = 7.
        const OVK_LogInfo& kept = page[127];
        EXPECT_EQ(std::vector<int32_t>({kept.year, kept.month, kept.day, kept.hour, kept.minute}),
                  (std::vector<int32_t>{2026, 3, 1, 10, 7}));
    }
}

TEST_F(HostileDeviceLog, ANumberBeyondAnIntIsNoLoginCode)
{
    // 5 * 2^32 + 207 would wrap onto 207 in an int.
    device({{logEntry("LogIn", "eve,21474836687", {2026, 3, 1, 8, 0, 0}, 0),
             logEntry("LogIn", "eve,207", {2026, 3, 1, 8, 1, 0}, 1)}});
    query(CConfigureMdl::LOG_NEW_SEARCH);
    const std::vector<OVK_LogInfo> shown = rows(2);
    EXPECT_STREQ(shown[0].user, "eve");
    // The user before the comma is kept though the number after it is refused; the second row
    // shows the text a real 207 gives.
    EXPECT_STREQ(shown[0].Info, "");
    EXPECT_STREQ(shown[1].Info, "haslanded!");
}

TEST_F(HostileDeviceLog, APageWhoseLastPositionCannotBeFollowedIsTheLast)
{
    // One past INT32_MAX does not fit the position, and one past -1 is 0, the start of the log
    // again.
    for (const int32_t last : {INT32_MAX, -1}) {
        SCOPED_TRACE(last);
        // The highest start that does not overflow: the last entry lands exactly on INT32_MAX.
        std::vector<DeviceLogEntry> page = fullPage(INT32_MAX - 127);
        page.back().position = last;
        LogPages* hostile = device({page});
        query(CConfigureMdl::LOG_NEW_SEARCH);
        const std::vector<OVK_LogInfo> shown = rows(128);
        EXPECT_STREQ(shown[127].Info, "by hand");
        query(CConfigureMdl::LOG_NEXT); // no page after it: the device is not asked
        query(CConfigureMdl::LOG_NEW_SEARCH);
        // The refused step shows no rows to wait for, so a new search follows it: its repeated
        // page brings 128 + 128 rows.
        rows(256);
        EXPECT_EQ(hostile->positions(), (std::vector<int32_t>{0, 0}));
        EXPECT_EQ(m_events.count(OVK_MSG_DEVICE, 11), 0u); // no paging state
        m_events.clear();
    }
}

} // namespace
