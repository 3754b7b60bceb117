// The storage functions over the library and an emulated recorder: the disks it reports, its
// record schedule edited day by day and saved, and its snapshot count.
#include "cdiskconfig.h"
#include "configfixture.h"
#include "crecordconfig.h"
#include "csnapconfig.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <cstring>

// Runs the storage pages in the real window against an emulated recorder, and checks both what the
// pages show and what the recorder holds afterwards. Setup starts the recorder and opens the
// window; a test then binds a device and channel, and open() clicks the function's button and
// waits for the page to load. Saves travel on their own time, so a test waits with waitForWrites()
// before it reads the stored record through held(). The emulator's store is the shared state: it
// supplies the records, takes the writes and counts them.
class StoragePages : public ConfigFixture
{
protected:
    // The base setup runs first, as the recorder and the window are built on it. The id kept here
    // is what each test passes to bind().
    void SetUp() override
    {
        ConfigFixture::SetUp();
        m_id = startDevice(recorder());
        openWindow();
    }

    // Opens a function from the panel; its page once its record came.
    template <class Page> Page* open(const QString& function)
    {
        QToolButton* button = functionButton(function);
        EXPECT_NE(button, nullptr);
        if (!button)
            return nullptr;
        // A click from code also works on a hidden button, so its visibility is checked
        // separately.
        EXPECT_FALSE(button->isHidden());
        button->click();
        // The cast gives null if the click opened a page of another type.
        auto* page = qobject_cast<Page*>(m_window->currentPage());
        EXPECT_NE(page, nullptr);
        if (page) {
            // The page stays disabled until its record has come, so being enabled means loaded.
            // The wait runs the event loop, which lets the answer arrive, and gives up after 10
            // seconds.
            EXPECT_TRUE(QTest::qWaitFor([&] { return page->isEnabled(); }, 10000));
        }
        return page;
    }

    // Reads the record as the recorder holds it, not as the page does. After a save, wait for the
    // write first, or this may still return the old bytes.
    template <class Record> Record held(int32_t command, int32_t channel)
    {
        const std::vector<uint8_t> bytes = m_sim->configStore().record(0, command, channel);
        Record r{};
        EXPECT_EQ(bytes.size(), sizeof r);
        // Copies no more than the smaller of the two sizes; a mismatch has already been recorded
        // as a failure.
        std::memcpy(&r, bytes.data(), std::min(bytes.size(), sizeof r));
        return r;
    }

    // Waits for the device to have taken this many writes of the command.
    bool waitForWrites(int32_t command, int count)
    {
        // Events are handled at each check, so the window's work goes on during the wait. The
        // count runs from the start of the test, so a second save has to wait for 2.
        return waitFor([&] {
            QCoreApplication::processEvents();
            return m_sim->configStore().writeCount(0, command) >= count;
        });
    }

    template <class W> static W* child(QWidget* page, const char* name)
    {
        W* widget = page->findChild<W*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    int m_id = 0;
};

TEST_F(StoragePages, DiskManagerShowsTheDevicesDisks)
{
    bind(m_id, -1);
    CDiskConfig* page = open<CDiskConfig>("Disk Manager");
    ASSERT_NE(page, nullptr);
    auto* table = child<QTableView>(page, "tableViewDisk");
    // One "All" row for the totals, then four disks.
    ASSERT_EQ(table->model()->rowCount(), 5);
    const auto text = [&](int row, int column) {
        return table->model()->index(row, column).data().toString();
    };
    EXPECT_EQ(text(0, 0), "All");
    EXPECT_EQ(text(0, 3), "1818.36GB");
    EXPECT_EQ(text(1, 0), "1-1");
    EXPECT_EQ(text(1, 1), "Read/Wirte");
    EXPECT_EQ(text(1, 3), "878.91GB");
    EXPECT_EQ(text(1, 5), "2024-01-03 08:00:00");
    EXPECT_EQ(text(1, 6), "2024-05-20 10:29:59");
    EXPECT_EQ(text(4, 0), "2-2");
    EXPECT_EQ(text(4, 1), "Snapshot");
    childButton(page, "Cancel")->click();
    // Cancel leads back to the function panel.
    EXPECT_EQ(m_window->currentPage(), m_window->panel());
}

TEST_F(StoragePages, RecordScheduleEditedDayByDayReachesTheDevice)
{
    bind(m_id, 1);
    // Kept from before the page opens, as the base for the expected bytes.
    const RECORDSETTING_CONFIG before = held<RECORDSETTING_CONFIG>(MORROW_CMD_RECORD, 1);
    CRecordConfig* page = open<CRecordConfig>("Record Config");
    ASSERT_NE(page, nullptr);
    auto* week = child<QComboBox>(page, "comboBoxWeek");
    // The device's days are all alike.
    EXPECT_EQ(week->currentIndex(), 7);
    auto* start = child<QTimeEdit>(page, "timeEditBeginTime1");
    auto* end = child<QTimeEdit>(page, "timeEditEndTime1");
    // The recorder's day ends at 24:00, which QTime cannot hold, so the box shows 23:59.
    EXPECT_EQ(end->time(), QTime(23, 59));
    week->setCurrentIndex(1);
    start->setTime(QTime(6, 30));
    end->setTime(QTime(18, 0));
    // Leaving Monday stores its rows, and Tuesday still starts at 00:00. Going back then shows
    // 06:30 again, so the edits were kept per day without a save.
    week->setCurrentIndex(2);
    EXPECT_EQ(start->time(), QTime(0, 0));
    week->setCurrentIndex(1);
    EXPECT_EQ(start->time(), QTime(6, 30));

    // No record length: nothing is sent.
    auto* length = child<QLineEdit>(page, "lineEditRecordLen");
    // An empty length and a length of 0 are refused with the same tip.
    for (const char* refused : {"", "0"}) {
        length->setText(refused);
        childButton(page, "Apply")->click();
        EXPECT_TRUE(waitForTip("record length can't empty"));
    }
    length->setText("30");
    child<QRadioButton>(page, "radioButtonManual")->click();
    childButton(page, "Apply")->click();
    ASSERT_TRUE(waitForWrites(MORROW_CMD_RECORD, 1));
    EXPECT_TRUE(waitForTip(" Save Config Success"));
    // Exactly one write, so neither of the two refused saves reached the recorder.
    EXPECT_EQ(m_sim->configStore().writeCount(0, MORROW_CMD_RECORD), 1);
    // Starts from the old record, so that any byte changed beyond those set below fails the
    // comparison.
    RECORDSETTING_CONFIG expected = before;
    expected.recordLengthMinutes = 30;
    expected.recordMode = 1;
    // Leaving "All days" put the rows, 23:59 as shown, into every day; Monday then took its
    // edits.
    for (int d = 0; d < MORROW_WEEK_DAYS; ++d) {
        expected.schedule.days[d][0].endHour = 23;
        expected.schedule.days[d][0].endMinute = 59;
    }
    // Monday's first section runs from 06:30:00 to 18:00:00, and its enable word stays as the
    // device had it.
    expected.schedule.days[1][0] = {before.schedule.days[1][0].enable, 6, 30, 0, 18, 0, 0};
    const RECORDSETTING_CONFIG after = held<RECORDSETTING_CONFIG>(MORROW_CMD_RECORD, 1);
    EXPECT_EQ(std::memcmp(&after, &expected, sizeof after), 0);

    // "All days" writes Sunday's rows into every day, ending the day at 24:00.
    week->setCurrentIndex(7);
    childButton(page, "OK")->click();
    EXPECT_EQ(m_window->currentPage(), m_window->panel());
    // The panel is already back while the write may still be on its way, so wait for the second
    // one before reading.
    ASSERT_TRUE(waitForWrites(MORROW_CMD_RECORD, 2));
    const RECORDSETTING_CONFIG allDays = held<RECORDSETTING_CONFIG>(MORROW_CMD_RECORD, 1);
    for (int d = 0; d < MORROW_WEEK_DAYS; ++d) {
        // Monday's 06:30 start is gone, replaced by Sunday's 00:00.
        EXPECT_EQ(allDays.schedule.days[d][0].startHour, 0) << d;
        EXPECT_EQ(allDays.schedule.days[d][0].endHour, 24) << d;
        EXPECT_EQ(allDays.schedule.days[d][0].endMinute, 0) << d;
        EXPECT_EQ(allDays.sectionTypes[d][0], before.sectionTypes[0][0]) << d;
    }
    // Another channel's record is not touched.
    EXPECT_EQ(m_sim->configStore().lastWrite(0, MORROW_CMD_RECORD, 0), std::vector<uint8_t>());
}

TEST_F(StoragePages, SnapshotCountKeptWithinOneToThree)
{
    // The stored record is changed before the page opens, because the page reads it on opening.
    std::vector<uint8_t> record = m_sim->configStore().record(0, MORROW_CMD_SNAPSHOT, 0);
    ASSERT_EQ(record.size(), sizeof(SDK_SnapshotConfig));
    SDK_SnapshotConfig seeded{};
    std::memcpy(&seeded, record.data(), sizeof seeded);
    // Above the range on purpose: the page has to show 3 for it.
    seeded.preSnapCount = 5;
    std::memcpy(record.data(), &seeded, sizeof seeded);
    // Goes into the store directly. The first save is still awaited as write 1 below, so this does
    // not count as a write.
    ASSERT_TRUE(m_sim->configStore().setRecord(0, MORROW_CMD_SNAPSHOT, 0, record));
    bind(m_id, 0);
    CSnapConfig* page = open<CSnapConfig>("Snap Config");
    ASSERT_NE(page, nullptr);
    auto* count = child<QLineEdit>(page, "lineEditPreRecord");
    EXPECT_EQ(count->text(), "3");
    // A typed count out of the range turns into its end at the keystroke; the save sends it.
    count->selectAll();
    // The 2 is accepted, then the 5 makes 25, which turns into 3.
    QTest::keyClicks(count, "25");
    EXPECT_EQ(count->text(), "3");
    child<QRadioButton>(page, "radioButtonClosed")->click();
    childButton(page, "Apply")->click();
    ASSERT_TRUE(waitForWrites(MORROW_CMD_SNAPSHOT, 1));
    // Based on the seeded record, so the count and the mode are the two values allowed to differ.
    SDK_SnapshotConfig expected = seeded;
    expected.preSnapCount = 3;
    // The closed button stands for mode 0.
    expected.snapshotMode = 0;
    const SDK_SnapshotConfig after = held<SDK_SnapshotConfig>(MORROW_CMD_SNAPSHOT, 0);
    EXPECT_EQ(std::memcmp(&after, &expected, sizeof after), 0);
}
