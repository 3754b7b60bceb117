// Configuration records read and written through the library's exports: the caller's buffers,
// the events that answer them and the copies the library holds meanwhile.
#include "configstore.h"
#include "configurefixture.h"
#include "morrow.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

class ConfigRecords : public ConfigureTest
{
protected:
    // The page's buffer, as large as the program's.
    std::vector<uint8_t> m_buffer = std::vector<uint8_t>(1536000, 0xCD);

    Recorder::Row waitRow(int subType, size_t count = 1)
    {
        EXPECT_TRUE(waitFor([&] { return m_events.count(OVK_MSG_CONFIG, subType) >= count; }));
        const auto rows = m_events.of(OVK_MSG_CONFIG, subType);
        return rows.empty() ? Recorder::Row{} : rows.back();
    }
    // Keeps the module on a slow device-log request, so what is posted next waits behind it.
    void occupyModule()
    {
        m_sim->setAnswerDelay(400);
        OVK_Client_QueryDeviceLogInfo(QStringLiteral("cam0"), 0, 0, 0, 1, 0);
    }
};

TEST_F(ConfigRecords, EncodeAndBitRateEventsComeInTheirOrder)
{
    const int device = m_ids[0];
    OVK_Client_GetDeviceConfig(device, 1, OVK_CFG_ENCODE, m_buffer.data(),
                               sizeof(ENCODE_CONFIG_INFO), 0);
    ASSERT_TRUE(waitFor([&] { return m_events.count(OVK_MSG_CONFIG) == 3; }));
    auto events = m_events.of(OVK_MSG_CONFIG);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].m.subType, 0);
    EXPECT_EQ(events[0].m.a8, 1);
    for (int stream = 0; stream < 2; ++stream) {
        const auto& r = events[size_t(1 + stream)];
        EXPECT_EQ(r.m.subType, 2);
        EXPECT_EQ(r.m.a4, 1);
        EXPECT_EQ(r.m.a5, OVK_CFG_ENCODE);
        EXPECT_EQ(r.m.a8, stream);
        ASSERT_EQ(r.bitRates.size(), size_t(kBitRateInts));
        EXPECT_GT(r.bitRates[0], 0) << stream; // a list the library offers
    }
    const std::vector<int32_t> mainList = events[1].bitRates;
    auto* record = reinterpret_cast<ENCODE_CONFIG_INFO*>(m_buffer.data());
    m_events.clear();

    // Code 48 on the record just read: one 4/3, the list of the asked stream, taken from the
    // record as it was at the call even though the page clears it at once.
    const std::vector<uint8_t> asRead(m_buffer.begin(),
                                      m_buffer.begin() + sizeof(ENCODE_CONFIG_INFO));
    occupyModule();
    OVK_Client_GetDeviceEncodeConfigBitRateValue(device, 0, record, 1, 0, nullptr);
    std::fill(m_buffer.begin(), m_buffer.end(), 0);
    ASSERT_TRUE(waitFor([&] { return m_events.count(OVK_MSG_CONFIG) == 1; }));
    events = m_events.of(OVK_MSG_CONFIG);
    EXPECT_EQ(events[0].m.subType, 3);
    EXPECT_EQ(events[0].m.a5, 0); // the stream asked for
    EXPECT_EQ(events[0].bitRates, mainList);
    m_sim->setAnswerDelay(0);
    m_events.clear();
    std::copy(asRead.begin(), asRead.end(), m_buffer.begin());

    // Code 49: 4/3, then 4/0 with the caller's own record.
    SDK_VIDEO_FORMAT previous{};
    previous.resolution = 1;
    previous.frameRate = 12;
    previous.quality = 3;
    OVK_Client_GetDeviceEncodeConfigBitRateValueByFrameChanged(device, 0, record, 1, &previous, 0,
                                                               nullptr);
    ASSERT_TRUE(waitFor([&] { return m_events.count(OVK_MSG_CONFIG) == 2; }));
    events = m_events.of(OVK_MSG_CONFIG);
    EXPECT_EQ(events[0].m.subType, 3);
    EXPECT_EQ(events[1].m.subType, 0);
    EXPECT_EQ(events[1].m.a5, OVK_CFG_BITRATE_FRAME_CHANGE);
    EXPECT_EQ(events[1].m.a6, reinterpret_cast<intptr_t>(record));
    EXPECT_EQ(events[0].m.a8, events[1].m.a8);
    EXPECT_EQ(CConfigureHandle::instance()->copiesInFlight(), 0u);
}

// The list for a stream's settings is the same whether they were just changed (a frame-rate
// change) or read back after they were saved, and it holds the rate that was saved from it.
TEST_F(ConfigRecords, TheSameSettingsGetTheSameBitRateListAfterAChangeAndAfterAReload)
{
    const int device = m_ids[0];
    auto* record = reinterpret_cast<ENCODE_CONFIG_INFO*>(m_buffer.data());
    // The lists of both streams that a read of the encode record brings.
    const auto reload = [&] {
        m_events.clear();
        OVK_Client_GetDeviceConfig(device, 0, OVK_CFG_ENCODE, m_buffer.data(),
                                   sizeof(ENCODE_CONFIG_INFO), 0);
        EXPECT_TRUE(waitFor([&] { return m_events.count(OVK_MSG_CONFIG, 2) == 2; }));
        std::map<intptr_t, std::vector<int32_t>> lists;
        for (const Recorder::Row& row : m_events.of(OVK_MSG_CONFIG, 2))
            lists[row.m.a8] = row.bitRates;
        return lists;
    };
    // The device offers these for each stream; it starts at 1080P, 25 frames, 4,096 Kb/s
    // (quality 4) and CIF, 15 frames, 512 Kb/s (quality 3).
    const std::map<int, std::vector<int>> resolutions = {{0, {0, 3, 4, 11, 14}}, {1, {0, 1, 3, 4}}};
    for (const auto& [stream, rows] : resolutions) {
        for (int resolution : rows) {
            for (int frameRate : {1, 5, 10, 25}) {
                SCOPED_TRACE(testing::Message() << "stream " << stream << " resolution "
                                                << resolution << " fps " << frameRate);
                reload();
                EncodeChannel& entry = record->encodeChannels[0];
                SDK_VIDEO_FORMAT& format =
                    stream == 0 ? entry.mainStream.format : entry.extraStream.format;
                SDK_VIDEO_FORMAT previous = format;
                format.resolution = resolution;
                format.frameRate = frameRate;
                m_events.clear();
                OVK_Client_GetDeviceEncodeConfigBitRateValueByFrameChanged(
                    device, 0, record, 0, &previous, stream, nullptr);
                const Recorder::Row changed = waitRow(3);
                const std::vector<int32_t> afterChange = changed.bitRates;
                const int32_t picked = int32_t(changed.m.a8);
                ASSERT_NE(std::find(afterChange.begin(), afterChange.begin() + 6, picked),
                          afterChange.begin() + 6)
                    << "the rate the library picks is one it lists";

                format.bitRate = picked;
                m_events.clear();
                OVK_Client_SetDeviceConfig(device, 0, OVK_CFG_ENCODE, m_buffer.data(),
                                           sizeof(ENCODE_CONFIG_INFO));
                waitRow(1);
                EXPECT_EQ(reload()[stream], afterChange);
                EXPECT_EQ(format.frameRate, frameRate);
                EXPECT_EQ(format.bitRate, picked);
            }
        }
    }
}

TEST_F(ConfigRecords, ABitRateReadGoesNoFurtherThanTheCallersSize)
{
    const int device = m_ids[0];
    OVK_Client_GetDeviceConfig(device, 0, OVK_CFG_ENCODE, m_buffer.data(),
                               sizeof(ENCODE_CONFIG_INFO), 0);
    ASSERT_TRUE(waitFor([&] { return m_events.count(OVK_MSG_CONFIG, 2) == 2; }));
    const std::vector<int32_t> extraList = m_events.of(OVK_MSG_CONFIG, 2)[1].bitRates;
    ASSERT_GT(extraList[0], 0);
    // As a plain read, code 48's size is also its stream (any size but 0: the extra stream).
    const size_t firstChannel =
        offsetof(ENCODE_CONFIG_INFO, encodeChannels) + sizeof(EncodeChannel);
    struct Case
    {
        int channel;
        size_t size;
        bool listed; // the channel's extra stream lies within the size
    };
    for (const Case& c :
         {Case{0, 4, false}, Case{0, firstChannel, true}, Case{1, firstChannel, false}}) {
        SCOPED_TRACE(c.size);
        m_events.clear();
        // Exactly the caller's bytes, so a read beyond them is seen.
        std::vector<uint8_t> held(m_buffer.begin(), m_buffer.begin() + long(c.size));
        OVK_Client_GetDeviceConfig(device, c.channel, OVK_CFG_BITRATE_LIST, held.data(),
                                   int(c.size), 0);
        const Recorder::Row row = waitRow(3);
        EXPECT_EQ(row.m.a5, intptr_t(c.size));
        if (c.listed) {
            EXPECT_EQ(row.bitRates, extraList);
            EXPECT_GT(row.m.a8, 0);
        } else {
            EXPECT_EQ(row.bitRates, std::vector<int32_t>(kBitRateInts, 0));
            EXPECT_EQ(row.m.a8, 0); // nothing held: a stream that needs nothing
        }
    }
}

TEST_F(ConfigRecords, AWriteSendsTheRecordAsItWasAtTheCall)
{
    const int device = m_ids[0];
    OVK_Client_GetDeviceConfig(device, 0, OVK_CFG_NET_COMMON, m_buffer.data(),
                               sizeof(NET_CONFIG_INFO), 0);
    waitRow(0);
    auto* net = reinterpret_cast<NET_CONFIG_INFO*>(m_buffer.data());
    net->transferPolicy = (net->transferPolicy + 1) % 4;
    const std::vector<uint8_t> sent(m_buffer.begin(), m_buffer.begin() + sizeof(NET_CONFIG_INFO));
    occupyModule();
    EXPECT_EQ(OVK_Client_SetDeviceConfig(device, 0, OVK_CFG_NET_COMMON, m_buffer.data(),
                                         sizeof(NET_CONFIG_INFO)),
              1);
    // The page edits its buffer at once; the device still gets what was asked for.
    std::fill(m_buffer.begin(), m_buffer.end(), 0xEE);
    const Recorder::Row row = waitRow(1);
    EXPECT_EQ(row.m.a3, device);
    EXPECT_EQ(row.m.a5, OVK_CFG_NET_COMMON);
    EXPECT_EQ(row.m.a6, 1);
    EXPECT_EQ(m_sim->configStore().lastWrite(0, MORROW_CMD_NET_COMMON, -1), sent);
    EXPECT_EQ(m_sim->configStore().record(0, MORROW_CMD_NET_COMMON, -1), sent);
    // The copy of the record is gone by the time the program hears the write's answer.
    EXPECT_EQ(row.copiesHeld, 0u);
    EXPECT_EQ(CConfigureHandle::instance()->copiesInFlight(), 0u);
}

TEST_F(ConfigRecords, NullBuffersEndWithoutEventsAndUnknownCodesAreRefused)
{
    const int device = m_ids[0];
    OVK_Client_GetDeviceConfig(device, 0, OVK_CFG_NET_COMMON, nullptr, 516, 0);
    OVK_Client_SetDeviceConfig(device, 0, OVK_CFG_NET_COMMON, nullptr, 516);
    OVK_Client_GetDeviceConfig(device, 0, 70, m_buffer.data(), 64, 0); // no such code
    OVK_Client_SetDeviceConfig(device, 0, 12, m_buffer.data(), 64);    // no write of it
    ASSERT_TRUE(waitFor([&] { return m_events.count(OVK_MSG_CONFIG) == 2; }));
    const auto events = m_events.of(OVK_MSG_CONFIG);
    // The null buffers end without an event; the unknown read leaves the buffer as it was.
    EXPECT_EQ(events[0].m.subType, 0);
    EXPECT_EQ(events[0].m.a5, 70);
    EXPECT_EQ(events[0].m.a8, 0);
    EXPECT_EQ(m_buffer[0], 0xCD);
    EXPECT_EQ(events[1].m.subType, 1);
    EXPECT_EQ(events[1].m.a6, OVK_ERR_NOT_SUPPORTED);
    EXPECT_EQ(CConfigureHandle::instance()->copiesInFlight(), 0u);
}

TEST_F(ConfigRecords, ADeviceNotLoggedInAnswersThroughTheEvents)
{
    // Nothing listens where it points: it never logs in.
    const int absent = addAbsentDevice();
    ASSERT_GT(absent, 0);
    // The read fills its buffer on the module's thread: the write sends another.
    std::vector<uint8_t> record(516);
    OVK_Client_GetDeviceConfig(absent, 0, OVK_CFG_NET_COMMON, m_buffer.data(), 516, 0);
    OVK_Client_SetDeviceConfig(absent, 0, OVK_CFG_NET_COMMON, record.data(), 516);
    ASSERT_TRUE(waitFor([&] { return m_events.count(OVK_MSG_CONFIG) == 2; }));
    const auto events = m_events.of(OVK_MSG_CONFIG);
    EXPECT_EQ(events[0].m.subType, 0);
    EXPECT_EQ(events[0].m.a8, OVK_ERR_OFFLINE);
    EXPECT_EQ(events[1].m.subType, 1);
    EXPECT_EQ(events[1].m.a6, OVK_ERR_OFFLINE);
}

// A read of a whole record into the caller's buffer: the export called, the event that answers
// it and the record the device holds.
struct WholeRead
{
    const char* name;
    int device; // the emulated device's index
    std::function<int(int id, uint8_t* buffer)> read;
    int subType;                    // of the 4/x event
    std::optional<intptr_t> code;   // a5, where the event names the record
    size_t size;                    // the record's
    std::optional<intptr_t> a7, a8; // where the event reports them
    int command;                    // the device's record
    bool nothingBeyond;             // the byte after the record is checked untouched
};

class ConfigRecordReads : public ConfigRecords, public testing::WithParamInterface<WholeRead>
{};

TEST_P(ConfigRecordReads, ArriveWholeInTheCallerBuffer)
{
    const WholeRead& c = GetParam();
    const int device = m_ids[size_t(c.device)];
    EXPECT_EQ(c.read(device, m_buffer.data()), 1);
    const Recorder::Row row = waitRow(c.subType);
    EXPECT_EQ(row.m.a3, device);
    if (c.code) {
        EXPECT_EQ(row.m.a5, *c.code);
    }
    EXPECT_EQ(row.m.a6, reinterpret_cast<intptr_t>(m_buffer.data()));
    if (c.a7) {
        EXPECT_EQ(row.m.a7, *c.a7);
    }
    if (c.a8) {
        EXPECT_EQ(row.m.a8, *c.a8);
    }
    const std::vector<uint8_t> held = m_sim->configStore().record(c.device, c.command, -1);
    ASSERT_EQ(held.size(), c.size);
    EXPECT_TRUE(std::equal(held.begin(), held.end(), m_buffer.begin()));
    if (c.nothingBeyond) {
        EXPECT_EQ(m_buffer[c.size], 0xCD);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Records, ConfigRecordReads,
    testing::Values(WholeRead{"NetCommon", 0,
                              [](int id, uint8_t* buffer) {
                                  return OVK_Client_GetDeviceConfig(id, 0, OVK_CFG_NET_COMMON,
                                                                    buffer, sizeof(NET_CONFIG_INFO),
                                                                    0);
                              },
                              0, OVK_CFG_NET_COMMON, sizeof(NET_CONFIG_INFO),
                              intptr_t(sizeof(NET_CONFIG_INFO)), 1, MORROW_CMD_NET_COMMON, true},
                    WholeRead{"WifiSearch", 0,
                              [](int id, uint8_t* buffer) {
                                  return OVK_Client_SearchWifiDevices(
                                      id, 0, reinterpret_cast<SDK_NetWifiDeviceAll*>(buffer));
                              },
                              0, OVK_CFG_WIFI_SEARCH, sizeof(SDK_NetWifiDeviceAll),
                              intptr_t(sizeof(SDK_NetWifiDeviceAll)), std::nullopt,
                              MORROW_CMD_WIFI_SEARCH, false},
                    WholeRead{"ChannelNames", 1,
                              [](int id, uint8_t* buffer) {
                                  return OVK_Client_GetChannelName(
                                      id, reinterpret_cast<SDK_ChannelNameConfigAll*>(buffer));
                              },
                              4, std::nullopt, sizeof(SDK_ChannelNameConfigAll), std::nullopt,
                              std::nullopt, MORROW_CMD_CHANNEL_NAME, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigRecords, AShorterSizeCopiesOnlyThatMuch)
{
    const int device = m_ids[0];
    const std::vector<uint8_t> held = m_sim->configStore().record(0, MORROW_CMD_NET_COMMON, -1);
    ASSERT_EQ(held.size(), sizeof(NET_CONFIG_INFO));
    OVK_Client_GetDeviceConfig(device, 0, OVK_CFG_NET_COMMON, m_buffer.data(), 100, 0);
    waitRow(0);
    EXPECT_TRUE(std::equal(held.begin(), held.begin() + 100, m_buffer.begin()));
    EXPECT_EQ(m_buffer[100], 0xCD);
}

TEST_F(ConfigRecords, TheLocalDeviceListReportsItsExtraArgumentWhereTheSizeWouldBe)
{
    OVK_Client_GetDeviceConfig(m_ids[0], 0, OVK_CFG_DEVICE_SEARCH, m_buffer.data(), 72000, -1);
    const Recorder::Row list = waitRow(0);
    EXPECT_EQ(list.m.a5, OVK_CFG_DEVICE_SEARCH);
    EXPECT_EQ(list.m.a7, -1);
}

TEST_F(ConfigRecords, RawConfigurationReachesTheDeviceAtItsPosition)
{
    // Position 1 of the list in id order is the second device.
    NET_CONFIG_INFO net;
    EXPECT_EQ(OVK_Client_DevGetConfig(1, MORROW_CMD_NET_COMMON, &net, sizeof net), OVK_SUCCESS);
    const std::vector<uint8_t> held = m_sim->configStore().record(1, MORROW_CMD_NET_COMMON, -1);
    ASSERT_EQ(held.size(), sizeof net);
    EXPECT_EQ(std::memcmp(held.data(), &net, sizeof net), 0);
    net.transferPolicy = (net.transferPolicy + 1) % 4;
    EXPECT_EQ(OVK_Client_DevSetConfig(1, MORROW_CMD_NET_COMMON, &net, sizeof net), OVK_SUCCESS);
    const std::vector<uint8_t> written =
        m_sim->configStore().lastWrite(1, MORROW_CMD_NET_COMMON, -1);
    ASSERT_EQ(written.size(), sizeof net);
    EXPECT_EQ(std::memcmp(written.data(), &net, sizeof net), 0);
    EXPECT_TRUE(m_sim->configStore().lastWrite(0, MORROW_CMD_NET_COMMON, -1).empty());
}

} // namespace
