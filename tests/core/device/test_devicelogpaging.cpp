// Paging through a native device's log: the module asks the device for a page at a time and
// serves pages it has seen from its cache.
#include "cconfiguremdl.h"
#include "configurefixture.h"
#include "ptzlog.h"

#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace {

class DeviceLogPaging : public ConfigureTest
{
protected:
    // 133 entries of the first device on 2026-03-01 from 08:00, one a minute.
    void SetUp() override
    {
        ConfigureTest::SetUp();
        std::vector<DevSimLogEntry> log;
        for (int i = 0; i < 133; ++i) {
            DevSimLogEntry e;
            e.type = i % 2 ? "EventStop" : "LogIn";
            e.data = i % 2 ? "MotionDetect" + std::to_string(i % 4)
                           : "user" + std::to_string(i) + ",207";
            e.time = {2026, 3, 1, 8 + i / 60, i % 60, 30};
            log.push_back(e);
        }
        m_sim->ptzLog().setLog(0, log);
    }

    void query(int direction)
    {
        tm t{};
        t.tm_year = 126;
        t.tm_mon = 2;
        t.tm_mday = 1;
        t.tm_isdst = -1;
        const time_t begin = mktime(&t);
        OVK_Client_QueryDeviceLogInfo(QStringLiteral("cam0"), 0, 0, begin, begin + 86399,
                                      direction);
    }

    // Waits for the paging rows, then returns the rows and paging states since the last call.
    std::pair<std::vector<OVK_LogInfo>, std::vector<std::pair<int, int>>> take(size_t pagings)
    {
        EXPECT_TRUE(waitFor([&] { return m_events.count(OVK_MSG_DEVICE, 11) == pagings; }));
        std::vector<OVK_LogInfo> rows;
        for (const auto& r : m_events.of(OVK_MSG_DEVICE, 10))
            rows.push_back(r.log);
        std::vector<std::pair<int, int>> paging;
        for (const auto& r : m_events.of(OVK_MSG_DEVICE, 11))
            paging.emplace_back(int(r.m.a4), int(r.m.a5));
        m_events.clear();
        return {rows, paging};
    }
};

TEST_F(DeviceLogPaging, PagesForwardBackAndForwardFromTheCache)
{
    query(CConfigureMdl::LOG_NEW_SEARCH);
    auto [first, firstPaging] = take(1);
    ASSERT_EQ(first.size(), 128u);
    EXPECT_EQ(firstPaging, (std::vector<std::pair<int, int>>{{0, 1}}));
    // A row is classified and carries the entry's time.
    EXPECT_EQ(first[0].SubLogType, 6);
    EXPECT_STREQ(first[0].user, "user0");
    EXPECT_STREQ(first[0].Info, "haslanded!");
    EXPECT_EQ(first[1].SubLogType, 4);
    EXPECT_EQ(first[1].Status, 15);
    EXPECT_STREQ(first[1].Info, "1");
    EXPECT_EQ(first[127].hour, 10);
    EXPECT_EQ(first[127].minute, 7);
    EXPECT_EQ(first[127].second, 30);
    EXPECT_EQ(first[0].DeviceID, m_ids[0]);

    query(CConfigureMdl::LOG_NEXT);
    auto [second, secondPaging] = take(1);
    ASSERT_EQ(second.size(), 5u);
    EXPECT_EQ(secondPaging, (std::vector<std::pair<int, int>>{{1, 0}}));
    EXPECT_STREQ(second[0].user, "user128");

    query(CConfigureMdl::LOG_PREVIOUS);
    auto [back, backPaging] = take(1);
    ASSERT_EQ(back.size(), 128u);
    EXPECT_EQ(backPaging, (std::vector<std::pair<int, int>>{{0, 1}}));
    for (size_t i = 0; i < back.size(); ++i) {
        EXPECT_STREQ(back[i].user, first[i].user) << i;
        EXPECT_EQ(back[i].Status, first[i].Status) << i;
        EXPECT_EQ(back[i].minute, first[i].minute) << i;
    }
    EXPECT_EQ(back[0].rowId, 128); // a replayed row carries its page's size

    query(CConfigureMdl::LOG_NEXT);
    auto [again, againPaging] = take(2);
    ASSERT_EQ(again.size(), 5u);
    EXPECT_EQ(againPaging, (std::vector<std::pair<int, int>>{{1, 1}, {1, 0}}));
    EXPECT_STREQ(again[4].user, "user132");
    // Pages seen before came from the cache: the device was asked twice in all.
    EXPECT_EQ(m_sim->ptzLog().logPages(0), 2);
}

TEST_F(DeviceLogPaging, RequestsWithoutAPageToGoToAreIgnored)
{
    query(CConfigureMdl::LOG_NEXT); // before any search
    query(CConfigureMdl::LOG_NEW_SEARCH);
    take(1);
    query(CConfigureMdl::LOG_PREVIOUS); // at the first page
    query(CConfigureMdl::LOG_NEXT);
    take(1);
    query(CConfigureMdl::LOG_NEXT); // beyond the last page
    // A new search shows the module went on; nothing came in between.
    query(CConfigureMdl::LOG_NEW_SEARCH);
    auto [rows, paging] = take(1);
    EXPECT_EQ(rows.size(), 128u);
    EXPECT_EQ(paging, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(m_sim->ptzLog().logPages(0), 3);
}

TEST_F(DeviceLogPaging, AShortFirstPageEndsWithoutPagingState)
{
    DevSimLogEntry e{"Reboot", "admin", "by hand", {2026, 3, 1, 12, 0, 0}};
    m_sim->ptzLog().setLog(0, {e});
    query(CConfigureMdl::LOG_NEW_SEARCH);
    ASSERT_TRUE(waitFor([&] { return m_events.count(OVK_MSG_DEVICE, 10) == 1; }));
    const auto rows = m_events.of(OVK_MSG_DEVICE, 10);
    EXPECT_EQ(rows[0].m.a5, 1); // rows in the page
    EXPECT_STREQ(rows[0].log.Info, "by hand");
    // A failing search afterwards sends nothing at all.
    m_sim->failNext(66, -10000);
    query(CConfigureMdl::LOG_NEW_SEARCH);
    query(CConfigureMdl::LOG_NEW_SEARCH);
    ASSERT_TRUE(waitFor([&] { return m_events.count(OVK_MSG_DEVICE, 10) == 2; }));
    EXPECT_EQ(m_events.count(OVK_MSG_DEVICE, 11), 0u);
}

TEST_F(DeviceLogPaging, UnknownDeviceNameSendsNothing)
{
    EXPECT_EQ(OVK_Client_QueryDeviceLogInfo(QStringLiteral("nobody"), 0, 0, 0, 1, 0), 0);
    query(CConfigureMdl::LOG_NEW_SEARCH);
    take(1);
    EXPECT_EQ(m_sim->ptzLog().logPages(0), 1);
}

} // namespace
