// Record search and download of a Dahua device through the library's exports, with the emulator
// playing a device that sends times no calendar has, or that goes away mid-download.
#include "cplaybackmdl.h"
#include "ctiming.h"
#include "dahuadialect.h"
#include "dhwire.h"
#include "libraryfixture.h"
#include "localtime.h"
#include "messagecodes.h"
#include "recordstore.h"
#include "waitfor.h"

#include <QFileInfo>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// The program's callback: every row, with a copy of the record a search row points to and of
// the texts a download row points to.
struct Rows
{
    // The message keeps the raw pointers, but the tests read the copies beside them, because what
    // a6 and a7 point to need not outlive the callback.
    struct Row
    {
        OVK_ClientMessage message;
        // Must be checked before record is read: a device row of subtype 12 with a null a6 leaves
        // it false, and search() skips such a row.
        bool hasRecord = false;
        OVK_RecordInfo record;
        std::string text;     // a6 of 3/10 and 3/11
        std::string savePath; // a7 of 3/10
    };
    // Guards rows, which the callback appends to while the test thread polls through of().
    std::mutex mutex;
    std::vector<Row> rows;

    // Static, because the library takes a plain function pointer; the object comes back through
    // user, so a Rows must outlive the callbacks that carry its address.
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
        if (type == OVK_MSG_VIDEO && (subType == 10 || subType == 11) && a6)
            row.text = reinterpret_cast<const char*>(a6);
        if (type == OVK_MSG_VIDEO && subType == 10 && a7)
            row.savePath = reinterpret_cast<const char*>(a7);
        // The texts and the record are copied before the lock is taken, so a polling test is held
        // up just for the append.
        std::lock_guard lock(self->mutex);
        self->rows.push_back(row);
    }

    // Returns copies in order of arrival, so the caller can walk them without the lock. Rows are
    // appended and never removed, so an index into one kind's result stays valid in later calls;
    // search() relies on that.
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
        // A fatal assertion returns just from the function it stands in, so without this wrapper a
        // failed base SetUp would let the rest run on a half-built fixture.
        ASSERT_NO_FATAL_FAILURE(LibraryFixture::SetUp());
        DevSimDevice d;
        d.vendor = DevSimDevice::kDahua;
        d.serial = "DH1";
        d.users = {{"admin", "pw", false}};
        d.analogChannels = 2;
        DevSimConfig config;
        config.devices = {d};
        ASSERT_TRUE(startSim(config, &m_sim));
        // The emulator has to be running by now, since its port is part of what is stored.
        m_device = storeDevice("Gate", m_sim->devicePort(0), "pw", OVK_VENDOR_DAHUA);
        init(m_rows);
        ASSERT_NO_FATAL_FAILURE(loginAdmin());
        ASSERT_TRUE(waitFor([&] { return !m_rows.of(OVK_MSG_DEVICE, 3).empty(); }));
        ASSERT_EQ(m_rows.of(OVK_MSG_DEVICE, 3).front().message.a5, 1);
    }

    // Searches a channel and waits for rows rows (records or one failure) of this search.
    std::vector<OVK_RecordInfo> search(int channel, int64_t begin, int64_t end, size_t rows)
    {
        // Rows of earlier searches stay in the list and are skipped by this count. The second
        // search of the first test, for example, starts at 2 and waits for 4.
        const size_t before = m_rows.of(OVK_MSG_DEVICE, 12).size();
        OVK_Client_QueryDeviceRecord(m_device, channel, begin, end, 0, 1);
        // EXPECT, since ASSERT cannot be used in a function that returns a value. After a timeout
        // the records that did come are returned, and the caller's size check fails.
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
    // Local midnight, so m_day + 9 * 3600 is 09:00 and m_day + 86399 is 23:59:59 of the same day.
    const int64_t m_day = localTime(2016, 3, 5, 0);
};

TEST_F(DahuaRecords, SearchLeavesOutAFileWhoseTimeIsOutOfRangeAndReportsTheOthers)
{
    m_sim->records().addFiles(0, 1, m_day + 9 * 3600, 3, 60);
    const auto files = m_sim->records().files(0, 1);
    // What the device says of the second file.
    const struct
    {
        // Byte offset of a 32-bit integer inside one file record. The two entries spoil the begin
        // time and the end time in separate searches, so neither check can hide behind the other.
        uint32_t field;
        int32_t value;
    } lies[] = {{DHW_FILE_BEGIN, INT32_MIN}, {DHW_FILE_END + 4, INT32_MIN}};
    for (const auto& lie : lies) {
        // Set before the search, whose answer it changes, and again in each pass. The offset skips
        // the fixed part of the answer and one whole record, which lands in the second file. The
        // lambda takes lie by value because it runs later.
        m_sim->dahua()->editNext(DHW_FIND_REQ, [lie](std::vector<uint8_t>& payload) {
            dhwPutInt(payload.data() + DHW_FIND_ANS_MIN + DHW_FILE_RECORD_SIZE + lie.field,
                      lie.value);
        });
        const auto got = search(1, m_day, m_day + 86399, 2);
        ASSERT_EQ(got.size(), 2u) << lie.field;
        EXPECT_EQ(got[0].startTime, files[0].begin);
        EXPECT_EQ(got[0].endTime, files[0].end);
        // The second row must already be the third file: had the spoiled one been reported in its
        // place, this comparison would fail even though the wait ended at two rows.
        EXPECT_EQ(got[1].startTime, files[2].begin);
        EXPECT_EQ(got[1].endTime, files[2].end);
        for (const auto& r : got) {
            EXPECT_EQ(r.deviceId, m_device);
            EXPECT_EQ(r.channel, 1);
        }
    }
}

TEST_F(DahuaRecords, DownloadWhoseDeviceIsLostFailsAndLeavesNoFile)
{
    // Only the lost device may end the download here, not the stall rule.
    CTiming::instance().playbackStallMs = 600000;
    ASSERT_TRUE(
        waitFor([&] { return !m_rows.of(OVK_MSG_VIDEO, Row::Video::kUserDataLoaded).empty(); }));
    ASSERT_EQ(OVK_Client_SetDownloadPath(qPrintable(m_home.filePath("downloads"))), OVK_SUCCESS);
    m_sim->records().addFiles(0, 1, m_day + 9 * 3600, 1, 60);
    // Holds the transfer part way, so the device is lost in the middle of a file and not after its
    // end.
    m_sim->records().stallAt(0, 300);
    const auto got = search(1, m_day, m_day + 86399, 1);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(OVK_Client_StartDownloadRecordFile(&got[0], nullptr, nullptr), 1);
    ASSERT_TRUE(waitFor([&] { return !m_rows.of(OVK_MSG_VIDEO, 10).empty(); }));
    const Rows::Row progress = m_rows.of(OVK_MSG_VIDEO, 10).back();
    ASSERT_LT(progress.message.a8, 1000);
    const QString partial = QString::fromStdString(progress.savePath);
    // Without data on disk at this point, the last check would also pass for a file that was never
    // written.
    ASSERT_GT(QFileInfo(partial).size(), 0);

    m_sim->stop();
    ASSERT_TRUE(waitFor([&] { return !m_rows.of(OVK_MSG_VIDEO, 11).empty(); }));
    const auto failed = m_rows.of(OVK_MSG_VIDEO, 11);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].message.a3, m_device);
    EXPECT_EQ(failed[0].message.a4, 1);
    EXPECT_EQ(failed[0].message.a5, CPlayBackMdl::kDownloadFailed);
    EXPECT_EQ(failed[0].text, got[0].path);
    // Checked without waiting, so the library has to remove the partial file before it sends the
    // failure row.
    EXPECT_FALSE(QFileInfo::exists(partial));
}

} // namespace
