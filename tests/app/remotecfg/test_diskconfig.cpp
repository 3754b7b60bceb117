// The disk page through the page harness: the rows a disk record gives, their texts, the sums,
// counts beyond the record's room, and that nothing on the page is ever sent.
#include "cdiskconfig.h"
#include "configpageharness.h"
#include "morrow.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Looked up by object name on each call; the result is used unchecked by the helpers below.
QTableView* table(CDiskConfig& page)
{
    return page.findChild<QTableView*>(QStringLiteral("tableViewDisk"));
}

// The displayed text of a cell. A row or column outside the model gives an empty string and no
// error, so tests check the row count first.
QString cell(CDiskConfig& page, int row, int column)
{
    return table(page)->model()->index(row, column).data().toString();
}

// All seven columns of a row, so that one comparison covers the whole line.
QStringList rowTexts(CDiskConfig& page, int row)
{
    QStringList texts;
    for (int column = 0; column < 7; ++column)
        texts << cell(page, row, column);
    return texts;
}

// Sizes are in megabytes. Start and end times stay zero unless a test sets them.
SDK_StoragePartition partition(int32_t type, int32_t total, int32_t free, int32_t status = 0)
{
    SDK_StoragePartition p{};
    p.type = type;
    p.totalSizeMb = total;
    p.freeSizeMb = free;
    p.status = status;
    return p;
}

// One disk with one partition of these sizes.
SDK_StorageDeviceInformationAll onePartition(SDK_StoragePartition p)
{
    SDK_StorageDeviceInformationAll r{};
    r.diskCount = 1;
    r.disks[0].partitionCount = 1;
    r.disks[0].partitions[0] = p;
    return r;
}

// A page opened for device 5, channel -1, and already answered with the given record. The harness
// is declared first, so it is built before the page and destroyed after it.
struct Opened
{
    ConfigPageHarness harness{5, -1};
    CDiskConfig page;

    // At a size with room for every column; the columns are fitted once the rows are in.
    explicit Opened(const SDK_StorageDeviceInformationAll& record)
    {
        page.resize(1000, 500);
        EXPECT_TRUE(harness.open(&page));
        // The answer only makes sense if the page asked for the disk record, so the request is
        // checked before it is given.
        EXPECT_EQ(harness.requestedCode(), OVK_CFG_DISK_INFO);
        harness.answer(record);
        // Runs the work queued by the answer, so the columns have their final widths when a test
        // measures them.
        QCoreApplication::processEvents();
    }
};

} // namespace

// One row of sums comes first, then a row for each partition in record order.
TEST(DiskPage, RowsPerPartitionUnderTheSums)
{
    SDK_StorageDeviceInformationAll r{};
    r.diskCount = 2;
    r.disks[0].diskNumber = 0;
    r.disks[0].partitionCount = 2;
    r.disks[0].partitions[0] = partition(0, 600, 100);
    // The fourth and the last value, both 9 here, appear nowhere in the expected text: the page
    // shows just the date and the time to the second.
    r.disks[0].partitions[0].startTime = {2024, 1, 3, 9, 8, 5, 7, 9};
    r.disks[0].partitions[0].endTime = {2024, 12, 31, 0, 23, 59, 59, 0};
    r.disks[0].partitions[1] = partition(4, 700, 200, 7);
    // Differs from the disk's place in the array, 1, to show that the label "5-1" is made from the
    // disk number plus one.
    r.disks[1].diskNumber = 4;
    r.disks[1].partitionCount = 1;
    r.disks[1].partitions[0] = partition(1, 0, 0);
    Opened opened(r);
    CDiskConfig& page = opened.page;
    EXPECT_TRUE(page.isEnabled());
    // The sums plus 2 + 1 partitions.
    ASSERT_EQ(table(page)->model()->rowCount(), 4);
    // Total 600 + 700 + 0 = 1300 MB, and 1300 / 1024 gives 1.27GB; free 100 + 200 + 0 = 300 stays
    // below 1024 and is shown in MB.
    EXPECT_EQ(rowTexts(page, 0), QStringList({"All", "--", "", "1.27GB", "300MB", "", ""}));
    EXPECT_EQ(rowTexts(page, 1), QStringList({"1-1", "Read/Wirte", "Normal", "600MB", "100MB",
                                              "2024-01-03 08:05:07", "2024-12-31 23:59:59"}));
    EXPECT_EQ(rowTexts(page, 2).mid(0, 5),
              QStringList({"1-2", "Snapshot", "Error", "700MB", "200MB"}));
    EXPECT_EQ(rowTexts(page, 3).mid(0, 3), QStringList({"5-1", "Read Only", "Normal"}));
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(table(page)->model()->index(row, 0).data(Qt::TextAlignmentRole).toInt(),
                  int(Qt::AlignCenter));
    }
    const QStringList titles = {
        "No.", "Type", "Status", "Total Size", "Free Size", "Record StartTime", "Record EndTime"};
    // Lower bounds in pixels, not exact widths, since the width of a text depends on the font.
    const int widths[] = {60, 80, 80, 70, 70, 130, 130};
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(table(page)->model()->headerData(column, Qt::Horizontal).toString(),
                  titles[column]);
        // Wider where a text needs it.
        EXPECT_GE(table(page)->columnWidth(column), widths[column]);
    }
    QHeaderView* header = table(page)->horizontalHeader();
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    // The header shows the indicator, but the view does not sort, so the sums stay in the top row.
    EXPECT_FALSE(table(page)->isSortingEnabled());
}

// From 1024 MB on, sizes are divided by 1024 and shown with two decimals, so 2047 rounds to
// 2.00GB. Smaller values, negative ones included, stay in MB.
TEST(DiskPage, SizeTexts)
{
    const struct
    {
        int32_t megabytes;
        const char* text;
    } cases[] = {
        {0, "0MB"},       {1023, "1023MB"},       {1024, "1.00GB"}, {1536, "1.50GB"},
        {2047, "2.00GB"}, {2097152, "2048.00GB"}, {-1, "-1MB"},     {-5000, "-5000MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.megabytes);
        // The same number as total and as free size checks both columns at once; with one
        // partition the sum above it must read the same.
        Opened opened(onePartition(partition(0, c.megabytes, c.megabytes)));
        EXPECT_EQ(cell(opened.page, 1, 3), c.text);
        EXPECT_EQ(cell(opened.page, 1, 4), c.text);
        EXPECT_EQ(cell(opened.page, 0, 3), c.text);
    }
}

// The sums of many large partitions do not wrap around.
TEST(DiskPage, SumsOfLargePartitionsStayPositive)
{
    SDK_StorageDeviceInformationAll r{};
    r.diskCount = 1;
    r.disks[0].partitionCount = 2;
    // Two of these make 4294967294, which would wrap to -2 in 32 bits. Divided by 1024 and rounded
    // it reads 4194304.00GB; the free sum, 2147483647 + 1, is exactly 2097152.00GB.
    constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
    r.disks[0].partitions[0] = partition(0, kLargest, kLargest);
    r.disks[0].partitions[1] = partition(0, kLargest, 1);
    Opened opened(r);
    EXPECT_EQ(cell(opened.page, 0, 3), "4194304.00GB");
    EXPECT_EQ(cell(opened.page, 0, 4), "2097152.00GB");
    // The column takes the width of its longest text.
    const int needed = table(opened.page)->fontMetrics().horizontalAdvance("4194304.00GB");
    // Strictly wider than the bare text, so the cell keeps some room around it.
    EXPECT_GT(table(opened.page)->columnWidth(3), needed);
}

// Type 2 and values outside 0 to 4 share one fallback text. Status 0 alone is normal: 1, 7 and -1
// all read as an error.
TEST(DiskPage, TypeAndStatusTexts)
{
    const struct
    {
        int32_t type;
        int32_t status;
        const char* typeText;
        const char* statusText;
    } cases[] = {
        {0, 0, "Read/Wirte", "Normal"}, {1, 1, "Read Only", "Error"}, {2, -1, "Unknow", "Error"},
        {3, 0, "Redundant", "Normal"},  {4, 7, "Snapshot", "Error"},  {5, 0, "Unknow", "Normal"},
        {-1, 0, "Unknow", "Normal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Opened opened(onePartition(partition(c.type, 1, 1, c.status)));
        EXPECT_EQ(cell(opened.page, 1, 1), c.typeText);
        EXPECT_EQ(cell(opened.page, 1, 2), c.statusText);
    }
}

// Counts beyond the record's room show the eight disks of four partitions it holds.
TEST(DiskPage, CountsOutsideTheRecordsRoom)
{
    // Counts are held to 0 to 8 disks and 0 to 4 partitions: 9 disks of 5 give 1 + 8 * 4 = 33
    // rows, while a count of 0 or less leaves only the sums.
    const struct
    {
        int32_t disks;
        int32_t partitions;
        int rows;
    } cases[] = {{0, 4, 1},
                 {-1, 4, 1},
                 {9, 5, 1 + 8 * 4},
                 {std::numeric_limits<int32_t>::max(), -3, 1},
                 {2, std::numeric_limits<int32_t>::max(), 1 + 2 * 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.disks << " disks of " << c.partitions);
        SDK_StorageDeviceInformationAll r{};
        r.diskCount = c.disks;
        // All eight disks and their partitions are filled whatever the count says, so the number
        // of rows depends on the counts alone.
        for (int i = 0; i < 8; ++i) {
            SDK_StorageDisk& disk = r.disks[i];
            disk.diskNumber = i;
            disk.partitionCount = c.partitions;
            for (SDK_StoragePartition& p : disk.partitions)
                p = partition(0, 10, 5);
        }
        Opened opened(r);
        ASSERT_EQ(table(opened.page)->model()->rowCount(), c.rows);
        // Each row under the sums adds 10 MB total and 5 MB free: 33 rows give 320MB and 160MB, a
        // lone sums row gives 0MB.
        EXPECT_EQ(rowTexts(opened.page, 0),
                  QStringList({"All", "--", "", QStringLiteral("%1MB").arg(10 * (c.rows - 1)),
                               QStringLiteral("%1MB").arg(5 * (c.rows - 1)), "", ""}));
        if (c.rows == 33) {
            // The last row is the fourth partition of the eighth disk, so the limits cut at the
            // end and not at the start.
            EXPECT_EQ(cell(opened.page, 32, 0), "8-4");
        }
    }
}

TEST(DiskPage, ANewRecordReplacesEveryRowAnotherChannelsChangesNothing)
{
    SDK_StorageDeviceInformationAll r{};
    r.diskCount = 1;
    r.disks[0].partitionCount = 3;
    Opened opened(r);
    ASSERT_EQ(table(opened.page)->model()->rowCount(), 4);
    // First the same device with another channel, then another device with the same channel: both
    // must match the page's own for a notice to count.
    emit opened.harness.updateConfig(OVK_CFG_DISK_INFO, 5, 2);
    emit opened.harness.updateConfig(OVK_CFG_DISK_INFO, 6, -1);
    ASSERT_EQ(table(opened.page)->model()->rowCount(), 4);
    // The next show asks again.
    opened.page.hide();
    ASSERT_TRUE(opened.harness.open(&opened.page));
    opened.harness.answer(onePartition(partition(3, 2048, 1024)));
    // The sums and one partition; none of the three earlier partition rows is left.
    ASSERT_EQ(table(opened.page)->model()->rowCount(), 2);
    EXPECT_EQ(rowTexts(opened.page, 1).mid(0, 5),
              QStringList({"1-1", "Redundant", "Normal", "2.00GB", "1.00GB"}));
}

// The page is for viewing only: saving just returns to the main panel, and the one usable button
// leaves the page.
TEST(DiskPage, NothingIsEverSentAndOnlyCancelIsEnabled)
{
    Opened opened(onePartition(partition(0, 1, 1)));
    CDiskConfig& page = opened.page;
    QSignalSpy returned(&page, &CDiskConfig::returnToMainPanel);
    // Called directly, because the buttons that would save are disabled and cannot be clicked.
    page.onSaveConfig();
    EXPECT_EQ(returned.count(), 1);
    EXPECT_EQ(opened.harness.takeSent(), std::nullopt);

    const QList<QToolButton*> buttons = page.findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 8);
    int greyed = 0;
    for (QToolButton* button : buttons) {
        if (button->text() == "Cancel") {
            EXPECT_EQ(button->objectName(), "CommonToolButton");
            EXPECT_TRUE(button->isEnabled());
            button->click();
        } else {
            EXPECT_EQ(button->objectName(), "EnableToolButton");
            EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
            ++greyed;
        }
    }
    EXPECT_EQ(greyed, 7);
    // One return from the save above and one from the click on Cancel.
    EXPECT_EQ(returned.count(), 2);
    EXPECT_FALSE(table(page)->isEnabled());
    EXPECT_EQ(opened.harness.takeSent(), std::nullopt);
}
