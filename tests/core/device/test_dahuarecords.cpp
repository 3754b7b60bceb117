// Record search of a Dahua device through the library's exports, with the emulator playing a
// device that sends times no calendar has.
#include "cdeviceinfomanager.h"
#include "cdeviceprobe.h"
#include "cstorethread.h"
#include "ctiming.h"
#include "cuserdatafolder.h"
#include "cuserinfomanager.h"
#include "dahuadialect.h"
#include "devsim.h"
#include "dhwire.h"
#include "recordstore.h"
#include "waitfor.h"

#include <QDir>
#include <QTemporaryDir>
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

int64_t localTime(int year, int month, int day, int hour)
{
    tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_isdst = -1;
    return int64_t(mktime(&t));
}

class DahuaRecords : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        setenv("ULP_HOME", qPrintable(m_home.path()), 1);
        CTiming& t = CTiming::instance();
        t.loginPassMs = 5;
        t.reloadPingMs = 50;
        t.addPingMs = 50;
        CDeviceProbe::setProbe(
            [](const char* host, int) { return std::strncmp(host, "127.", 4) == 0; });
        DevSimDevice d;
        d.vendor = DevSimDevice::kDahua;
        d.serial = "DH1";
        d.users = {{"admin", "pw", false}};
        d.analogChannels = 2;
        DevSimConfig config;
        config.devices = {d};
        m_sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;

        const QString folder = m_home.filePath("data/users/admin");
        QDir().mkpath(folder);
        CUserDataFolder::set(folder);
        OVK_DeviceInfo device;
        std::strcpy(device.Name, "Gate");
        std::strcpy(device.Address, "127.0.0.1");
        std::strcpy(device.UserName, "admin");
        std::strcpy(device.Password, "pw");
        device.Port = m_sim->devicePort(0);
        device.Vendor = OVK_VENDOR_DAHUA;
        ASSERT_TRUE(CDeviceInfoManager::instance().addDevice(&device));
        m_device = device.ID;

        OVK_Client_Init(0, &Rows::record, reinterpret_cast<intptr_t>(&m_rows));
        CUserDataFolder::set(QString());
        CStoreThread::instance().stop();
        ASSERT_EQ(OVK_Client_UserLogin("admin", CUserInfoManager::ADMIN_PASSWORD_DEFAULT,
                                       OVK_PLATFORM_LOCAL, nullptr),
                  OVK_SUCCESS);
        ASSERT_TRUE(waitFor([&] { return !m_rows.of(OVK_MSG_DEVICE, 3).empty(); }));
        ASSERT_EQ(m_rows.of(OVK_MSG_DEVICE, 3).front().message.a5, 1);
    }

    void TearDown() override
    {
        OVK_Client_UnInit();
        m_sim->stop();
        CDeviceProbe::setProbe({});
        CStoreThread::instance().stop();
        CUserDataFolder::set(QString());
        CTiming& t = CTiming::instance();
        t.loginPassMs = 100;
        t.reloadPingMs = 200;
        t.addPingMs = 100;
        unsetenv("ULP_HOME");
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

    QTemporaryDir m_home;
    Rows m_rows;
    std::unique_ptr<DevSim> m_sim;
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
