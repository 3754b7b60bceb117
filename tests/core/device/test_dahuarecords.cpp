// Record search of a Dahua device through the library's exports, with the emulator playing a
// device that sends times no calendar has.
#include "dahuadialect.h"
#include "dhwire.h"
#include "libraryfixture.h"
#include "localtime.h"
#include "recordstore.h"
#include "waitfor.h"

#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// The program's callback: every row, with a copy of the record a search row points to.
struct Rows
{
    struct Row
    {
        OVK_ClientMessage message;
        bool hasRecord = false;
        OVK_RecordInfo record;
    };
    std::mutex mutex;
    std::vector<Row> rows;

    static void OVK_CALL record(int32_t type, int32_t subType, intptr_t a3, intptr_t a4,
                                intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8, intptr_t user)
    {
        auto* self = reinterpret_cast<Rows*>(user);
        Row row;
        row.message = {type, subType, a3, a4, a5, a6, a7, a8, user};
        if (type == OVK_MSG_DEVICE && subType == 12 && a6) {
            row.hasRecord = true;
            std::memcpy(&row.record, reinterpret_cast<const void*>(a6), sizeof row.record);
        }
        std::lock_guard lock(self->mutex);
        self->rows.push_back(row);
    }

    std::vector<Row> of(int type, int subType)
    {
        std::lock_guard lock(mutex);
        std::vector<Row> out;
        for (const Row& r : rows)
            if (r.message.type == type && r.message.subType == subType)
                out.push_back(r);
        return out;
    }
};

class DahuaRecords : public LibraryFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LibraryFixture::SetUp());
        DevSimDevice d;
        d.vendor = DevSimDevice::kDahua;
        d.serial = "DH1";
        d.users = {{"admin", "pw", false}};
        d.analogChannels = 2;
        DevSimConfig config;
        config.devices = {d};
        ASSERT_TRUE(startSim(config, &m_sim));
        m_device = storeDevice("Gate", m_sim->devicePort(0), "pw", OVK_VENDOR_DAHUA);
        init(m_rows);
        ASSERT_NO_FATAL_FAILURE(loginAdmin());
        ASSERT_TRUE(waitFor([&] { return !m_rows.of(OVK_MSG_DEVICE, 3).empty(); }));
        ASSERT_EQ(m_rows.of(OVK_MSG_DEVICE, 3).front().message.a5, 1);
    }

    // Searches a channel and waits for rows rows (records or one failure) of this search.
    std::vector<OVK_RecordInfo> search(int channel, int64_t begin, int64_t end, size_t rows)
    {
        const size_t before = m_rows.of(OVK_MSG_DEVICE, 12).size();
        OVK_Client_QueryDeviceRecord(m_device, channel, begin, end, 0, 1);
        EXPECT_TRUE(waitFor([&] { return m_rows.of(OVK_MSG_DEVICE, 12).size() >= before + rows; }));
        std::vector<OVK_RecordInfo> out;
        const auto all = m_rows.of(OVK_MSG_DEVICE, 12);
        for (size_t i = before; i < all.size(); ++i)
            if (all[i].hasRecord)
                out.push_back(all[i].record);
        return out;
    }

    Rows m_rows;
    DevSim* m_sim = nullptr;
    int m_device = 0;
    const int64_t m_day = localTime(2016, 3, 5, 0);
};

TEST_F(DahuaRecords, SearchLeavesOutAFileWhoseTimeIsOutOfRangeAndReportsTheOthers)
{
    m_sim->records().addFiles(0, 1, m_day + 9 * 3600, 3, 60);
    const auto files = m_sim->records().files(0, 1);
    // What the device says of the second file.
    const struct
    {
        uint32_t field;
        int32_t value;
    } lies[] = {{DHW_FILE_BEGIN, INT32_MIN}, {DHW_FILE_END + 4, INT32_MIN}};
    for (const auto& lie : lies) {
        m_sim->dahua()->editNext(DHW_FIND_REQ, [lie](std::vector<uint8_t>& payload) {
            dhwPutInt(payload.data() + DHW_FIND_ANS_MIN + DHW_FILE_RECORD_SIZE + lie.field,
                      lie.value);
        });
        const auto got = search(1, m_day, m_day + 86399, 2);
        ASSERT_EQ(got.size(), 2u) << lie.field;
        EXPECT_EQ(got[0].startTime, files[0].begin);
        EXPECT_EQ(got[0].endTime, files[0].end);
        EXPECT_EQ(got[1].startTime, files[2].begin);
        EXPECT_EQ(got[1].endTime, files[2].end);
        for (const auto& r : got) {
            EXPECT_EQ(r.deviceId, m_device);
            EXPECT_EQ(r.channel, 1);
        }
    }
}

} // namespace
