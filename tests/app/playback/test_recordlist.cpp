// The record list's rows: texts, the record kept in each row, messages, playing, sorting.
#include "boxanswer.h"
#include "citemprocessbardelegate.h"
#include "recordlistfixture.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// Reads the parts as local time, as the rows show them, so the expected texts hold in whatever
// time zone the tests run.
qint64 at(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second)).toSecsSinceEpoch();
}

} // namespace

using RecordList = RecordListFixture;

TEST(RecordListTexts, LengthAndSize)
{
    // The largest unit that fits is used and the rest is cut, not rounded: 3599 / 60 gives 59
    // minutes and 9000 / 3600 = 2.5 gives 2 hours. The last value needs more than 32 bits.
    const std::pair<qint64, const char*> lengths[] = {
        {0, "0Seconds"},
        {59, "59Seconds"},
        {60, "1Minutes"},
        {3599, "59Minutes"},
        {3600, "1Hours"},
        {9000, "2Hours"},
        {5000000000, "1388888Hours"},
    };
    for (const auto& [seconds, text] : lengths)
        EXPECT_EQ(CPlaybackRecordList::lengthText(seconds), text) << seconds;
    // A size moves to the next unit only above 1024, not at it: 1024 stays in KB, while 1025 /
    // 1024 gives 1.0 MB. In the same way 1048576 KB is still 1024.0 MB, and one KB more turns to
    // GB.
    const std::pair<qint64, const char*> sizes[] = {
        {0, "0KB"},         {1024, "1024KB"},      {1025, "1.0MB"},
        {1536, "1.5MB"},    {1048576, "1024.0MB"}, {1048577, "1.0GB"},
        {1572864, "1.5GB"},
    };
    for (const auto& [kb, text] : sizes)
        EXPECT_EQ(CPlaybackRecordList::sizeText(kb), text) << kb;
}

TEST(RecordListTexts, ProgressPercentage)
{
    // Progress comes in thousandths and is cut to whole percents: 455 gives 45%. Up to 10 no
    // percentage is shown, so 11 is the first value that adds one, and values above 1000 stay at
    // 100%.
    const std::pair<int, const char*> cases[] = {
        {0, "2Hours,1.5GB"},        {10, "2Hours,1.5GB"},         {11, "2Hours,1.5GB(1%)"},
        {455, "2Hours,1.5GB(45%)"}, {1000, "2Hours,1.5GB(100%)"}, {1500, "2Hours,1.5GB(100%)"},
    };
    for (const auto& [perMille, text] : cases)
        EXPECT_EQ(CItemProcessbarDelegate::cellText("2Hours,1.5GB", perMille), text) << perMille;
}

TEST_F(RecordList, TableLayout)
{
    const QStringList headers{"Device Name", "Channel Name",  "Record Type", "Begin Time",
                              "End Time",    "Record Length", "Operation"};
    ASSERT_EQ(model()->columnCount(), headers.size());
    // Least widths for the first six columns only. The Operation column has no entry, so the loop
    // must not read widths[6].
    const int widths[] = {120, 120, 120, 150, 150, 160};
    QTableView* table = m_list->table();
    for (int c = 0; c < headers.size(); ++c) {
        EXPECT_EQ(model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
        if (c == CPlaybackRecordList::DeviceColumn) {
            // The device's name gives way, down to its header, where the table is too narrow
            // for the least widths of all: the row's button stays in view.
            EXPECT_GE(table->columnWidth(c),
                      std::min(widths[c], table->horizontalHeader()->sectionSizeHint(c)));
        } else if (c < 6) {
            // At least: a header or cell text may need more.
            EXPECT_GE(table->columnWidth(c), widths[c]) << c;
        }
    }
    EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(table->verticalHeader()->isVisible());
    EXPECT_TRUE(table->horizontalHeader()->isSortIndicatorShown());
    EXPECT_EQ(table->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(table->selectionMode(), QAbstractItemView::SingleSelection);
    // The percentage is added to the text of the length column, so the delegate that makes it has
    // to sit on that column.
    EXPECT_NE(dynamic_cast<CItemProcessbarDelegate*>(
                  table->itemDelegateForColumn(CPlaybackRecordList::LengthColumn)),
              nullptr);
}

// Shown wider than its columns need, the list gives the room to the device's name; the column of
// a row's button keeps to what its header and button need.
TEST_F(RecordList, TheDeviceNameTakesTheRoomNotTheButtons)
{
    // A row is needed for its button: the width of the Operation column is checked against what
    // header and button ask for.
    m_list->onRecordSearched(9, 2, record(9, 2, "ch03_0001.h264", 1000, 9000, 1572864), 0);
    m_list->resize(1400, 300);
    m_list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_list.get()));
    QTableView* table = m_list->table();
    QHeaderView* header = table->horizontalHeader();
    // A stretched last section would give the spare room to the button's column instead of the
    // device's name.
    EXPECT_FALSE(header->stretchLastSection());
    // The column widths may settle only after some events. They have to fill the viewport exactly,
    // with neither a gap nor a need to scroll.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        int total = 0;
        for (int c = 0; c < header->count(); ++c)
            total += header->sectionSize(c);
        return total == table->viewport()->width();
    }));
    const int operation = CPlaybackRecordList::OperationColumn;
    EXPECT_LT(header->sectionSize(operation), 100);
    EXPECT_GE(header->sectionSize(operation), header->sectionSizeHint(operation));
    // The five columns between take at least 120 + 120 + 150 + 150 + 160 = 700 and the button's
    // column under 100, so of 1400 about 600 is left. The limit of 400 allows for texts that need
    // more.
    EXPECT_GT(header->sectionSize(CPlaybackRecordList::DeviceColumn), 400);
}

TEST_F(RecordList, RowTextsAndRecord)
{
    m_list->onGetRecordSource(1);
    // The type and the device flag are left to the helper's defaults, which read back below as 3
    // and 1.
    OVK_RecordInfo r = record(9, 2, "ch03_0001.h264", at(2026, 3, 4, 5, 6, 7), 9000, 1572864);
    r.window = 257;
    r.provider = 3;
    m_list->onRecordSearched(9, 2, r, 0);
    // Beyond 2038: times stay whole.
    OVK_RecordInfo late = record(9, 0, "late.h264", 5000000000, 59, 1024, 1, 0);
    m_list->onGetRecordSource(0);
    m_list->onRecordSearched(9, 0, late, 0);
    ASSERT_EQ(model()->rowCount(), 2);

    // Device 9 is not in the list, so its name is empty. Channels count from 0 in the record and
    // from 1 in the text, and the end is 05:06:07 plus 9000 seconds, which is 07:36:07.
    const QStringList texts{
        "", "Channel3", "Regular", "2026-03-04,05:06:07", "2026-03-04,07:36:07", "2Hours,1.5GB"};
    for (int c = 0; c < texts.size(); ++c) {
        EXPECT_EQ(text(0, c), texts[c]) << c;
        EXPECT_EQ(model()->item(0, c)->textAlignment(), Qt::AlignCenter) << c;
    }
    EXPECT_FALSE(model()->item(0, 5)->isEditable());
    EXPECT_EQ(m_list->table()->rowHeight(0), 20);
    // The row keeps its record as item data under these numbers. Other tests here read 59, 65 and
    // 68 by number too, so a renumbering has to be made in all of them.
    const std::pair<int, QVariant> roles[] = {
        {52, 257},
        {53, 9},
        {54, 2},
        {55, 3},
        {56, at(2026, 3, 4, 5, 6, 7)},
        {57, at(2026, 3, 4, 7, 36, 7)},
        {58, 1572864},
        {59, 1},
        {65, "ch03_0001.h264"},
        {71, 3},
        {32, 0},
        {68, 0},
    };
    // Compared as text, so the integer type a role is stored in does not matter.
    for (const auto& [number, value] : roles)
        EXPECT_EQ(role(0, number).toString(), value.toString()) << number;
    // Neither time fits in 32 bits, so a narrower type anywhere on the way into the row would show
    // here.
    EXPECT_EQ(role(1, 56).toLongLong(), 5000000000);
    EXPECT_EQ(role(1, 57).toLongLong(), 5000000059);
    EXPECT_EQ(role(1, 59).toInt(), 0);
    EXPECT_EQ(text(1, 2), "IOAlarm");
    EXPECT_EQ(text(1, 5), "59Seconds,1024KB");

    QToolButton* button = m_list->operationButton(0);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->objectName(), "EditDeviceButton");
    EXPECT_EQ(button->size(), QSize(22, 22));
    EXPECT_EQ(button->iconSize(), QSize(22, 22));
    EXPECT_FALSE(button->icon().isNull());
    // The first record carries the device flag 1 and is offered for download; the second carries 0
    // and already has a file to go to.
    EXPECT_EQ(tooltip(0), "Download");
    EXPECT_EQ(tooltip(1), "Go to File");

    OVK_RecordInfo back;
    ASSERT_TRUE(m_list->recordOfRow(0, &back));
    EXPECT_EQ(back.deviceId, 9);
    EXPECT_EQ(back.channel, 2);
    EXPECT_EQ(back.window, 257);
    EXPECT_EQ(back.isDeviceFile, 1);
    EXPECT_EQ(back.recordType, 3);
    EXPECT_EQ(back.sizeKB, 1572864);
    EXPECT_EQ(back.provider, 3);
    EXPECT_EQ(back.startTime, r.startTime);
    EXPECT_EQ(back.endTime, r.endTime);
    EXPECT_STREQ(back.path, "ch03_0001.h264");
    // The same variable is filled again, so the values of row 0, such as its device flag 1, must
    // all be overwritten.
    ASSERT_TRUE(m_list->recordOfRow(1, &back));
    EXPECT_EQ(back.startTime, 5000000000);
    EXPECT_EQ(back.endTime, 5000000059);
    EXPECT_EQ(back.isDeviceFile, 0);

    m_list->onClearRecordList();
    EXPECT_EQ(model()->rowCount(), 0);
    // A row that does not exist has no button, and the caller gets null.
    EXPECT_EQ(m_list->operationButton(0), nullptr);
}

TEST_F(RecordList, ARecordKeepsWhereItCameFromWhateverTheTab)
{
    // Device answers arrive after the operator turned to "Local", and local ones after "Device".
    m_list->onGetRecordSource(0);
    m_list->onRecordSearched(4, 1, record(4, 1, "dev.h264", 1000, 60, 100, 3, 1), 0);
    // The source is now the opposite of the next record's flag, as it was for the first one. Only
    // the flag in the record may decide what the row keeps.
    m_list->onGetRecordSource(1);
    m_list->onRecordSearched(4, 1, record(4, 1, "/rec/local.h264", 2000, 60, 100, 3, 0), 0);
    const int flags[] = {1, 0};
    const char* tooltips[] = {"Download", "Go to File"};
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(role(row, 59).toInt(), flags[row]) << row;
        EXPECT_EQ(tooltip(row), tooltips[row]) << row;
        OVK_RecordInfo back;
        ASSERT_TRUE(m_list->recordOfRow(row, &back));
        EXPECT_EQ(back.isDeviceFile, flags[row]) << row;
    }
    // The local row's button shows its file; the device row's is no file to show.
    m_list->onOpenFile(1);
    EXPECT_EQ(m_shower.shown, QStringList({"/rec/local.h264"}));
}

// No session bus and an xdg-open that finds nothing to open folders with, as on a bare desktop.
TEST_F(RecordList, GoToFileSaysWhereTheFileIsWithoutAFileManager)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    QFile opener(bin.filePath("xdg-open"));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\nexit 3\n");
    // Closing writes the script out, and Linux refuses to run a file that is still open for
    // writing.
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    // The environment belongs to the whole process, so both values are put back at the end for
    // later tests. Between the change and that point only EXPECT checks are used: a failing ASSERT
    // would return and skip the restoring.
    const QByteArray path = qgetenv("PATH");
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // The search path holds nothing but the script, so no real opener of the machine can be found.
    // The script itself names its shell by full path and still runs.
    qputenv("PATH", bin.path().toLocal8Bit());
    // No socket exists at this address, so a new connection to the session bus fails instead of
    // reaching the one of the desktop the test runs on.
    qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + bin.filePath("no-bus")).toLocal8Bit());

    m_list->setFileShower(nullptr);
    m_list->onGetRecordSource(1);
    m_list->onRecordSearched(4, 1, record(4, 1, "/rec/local.h264", 2000, 60, 100, 3, 0), 0);
    // Made before the call, so that a message box opened during it already finds something to
    // press OK.
    BoxAnswer answer([](CMessageBox* box) { press(box, "OK"); });
    m_list->onOpenFile(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !answer.texts.isEmpty(); }, 20000));
    EXPECT_TRUE(
        answer.texts.contains(QStringLiteral("No file manager shows the file. It is here:\n%1")
                                  .arg(QDir::toNativeSeparators("/rec/local.h264"))))
        << qPrintable(answer.texts.join(" | "));

    qputenv("PATH", path);
    // qgetenv() gives an empty value for an unset variable. Setting that back would leave the
    // variable defined, so it is removed instead.
    if (bus.isEmpty())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
}

TEST_F(RecordList, RecordTypeNames)
{
    const char* names[] = {"All", "IOAlarm", "MotionAlarm", "Regular", "Manual", "7"};
    // The last type, 7, has no name, and its number is shown in place of one.
    const int types[] = {0, 1, 2, 3, 4, 7};
    for (int i = 0; i < 6; ++i) {
        m_list->onRecordSearched(1, 0, record(1, 0, "f", 0, 1, 1, types[i]), 0);
        EXPECT_EQ(text(i, 2), names[i]);
    }
}

TEST_F(RecordList, NegativeStatusesAddNoRow)
{
    loginAdmin();
    // The device has to be in the list, as the messages below start with its name.
    const int id = m_gateway->addDevice(0, false, "127.0.0.1", 1, QString(), "admin", "pw", "NVR1",
                                        OVK_VENDOR_NATIVE);
    ASSERT_GT(id, 0);
    m_list->onRecordSearched(id, 0, OVK_RecordInfo(), -1);
    m_list->onRecordSearched(id, 0, OVK_RecordInfo(), -25);
    m_list->onRecordSearched(id, 0, OVK_RecordInfo(), -3);
    // Every failure is told with its reason; none reads as "no record file".
    EXPECT_TRUE(settle([&] { return m_tips.size() >= 3; }));
    // Channel 0 reads as channel 1 in the messages. Status -25 gives a text without device and
    // channel, while -1 and -3 name both.
    EXPECT_EQ(m_tips, QStringList({"NVR1channel:1no record file", "Function does not support",
                                   "NVR1channel:1: Offline"}));
    EXPECT_EQ(model()->rowCount(), 0);

    // The same device with status 0 does add a row. It is row 0, as the refused answers left
    // nothing behind.
    m_list->onRecordSearched(id, 1, record(id, 1, "x", 0, 1, 1), 0);
    EXPECT_EQ(text(0, 0), "NVR1");
}

TEST_F(RecordList, PlayingTheSelectedRow)
{
    QSignalSpy played(m_list.get(), &CPlaybackRecordList::playRecords);
    QSignalSpy stopped(m_list.get(), &CPlaybackRecordList::playbackStoped);
    QSignalSpy paused(m_list.get(), &CPlaybackRecordList::playbackPaused);
    m_list->onRecordSearched(1, 0, record(1, 0, "a.h264", 100, 10, 1), 0);
    m_list->onRecordSearched(1, 1, record(1, 1, "b.h264", 200, 10, 1), 0);

    m_list->onPlayRecord(0);
    EXPECT_TRUE(settle([&] { return m_tips.contains("Please select a record file!"); }));
    EXPECT_EQ(played.size(), 0);
    // With no row selected there is nothing to play. Instead of playRecords with an empty list,
    // the stop and pause signals each come once, with true.
    ASSERT_EQ(stopped.size(), 1);
    EXPECT_TRUE(stopped.at(0).at(0).toBool());
    ASSERT_EQ(paused.size(), 1);
    EXPECT_TRUE(paused.at(0).at(0).toBool());

    m_list->table()->selectRow(1);
    // The argument does not choose the row: there is no row 3, and the selected row 1 is played.
    m_list->onPlayRecord(3);
    ASSERT_EQ(played.size(), 1);
    auto records = played.at(0).at(0).value<QList<OVK_RecordInfo>>();
    ASSERT_EQ(records.size(), 1);
    EXPECT_STREQ(records[0].path, "b.h264");

    // A double click plays the row it hits, although row 1 is still the selected one. The invalid
    // index after it is ignored, so the count goes to 2 and not 3.
    m_list->onDoubleClickedRow(model()->index(0, 3));
    m_list->onDoubleClickedRow(QModelIndex());
    ASSERT_EQ(played.size(), 2);
    records = played.at(1).at(0).value<QList<OVK_RecordInfo>>();
    EXPECT_STREQ(records[0].path, "a.h264");
}

TEST_F(RecordList, APathThatNoLongerFitsIsRefusedNotCut)
{
    m_list->onGetRecordSource(1);
    QSignalSpy played(m_list.get(), &CPlaybackRecordList::playRecords);
    const std::string fits(111, 'p');
    m_list->onRecordSearched(1, 0, record(1, 0, fits.c_str(), 0, 1, 1), 0);
    // Bytes that are no text come back as three bytes each.
    const std::string widens(111, '\xff');
    // The byte 0xff is not valid UTF-8 and turns into the replacement character, which takes three
    // bytes: 111 bytes become 333 on the way back.
    m_list->onRecordSearched(1, 0, record(1, 0, widens.c_str(), 0, 1, 1), 0);

    m_list->onDoubleClickedRow(model()->index(0, 0));
    ASSERT_EQ(played.size(), 1);
    EXPECT_EQ(std::string(played.at(0).at(0).value<QList<OVK_RecordInfo>>()[0].path), fits);

    // Both ways to use the record, playing and downloading, must refuse it, which gives the same
    // message twice.
    m_list->onDoubleClickedRow(model()->index(1, 0));
    m_list->operationButton(1)->click();
    EXPECT_EQ(played.size(), 1);
    EXPECT_TRUE(settle(
        [&] { return m_tips.count("Open file failed, the record file path was too long") == 2; }));
    EXPECT_EQ(tooltip(1), "Download");
    // A fresh row has 0 here as well, so the refused download has left no trace in the row.
    EXPECT_EQ(role(1, 68).toInt(), 0);
}

TEST_F(RecordList, ButtonsFollowTheirRowsWhenSorted)
{
    m_list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_list.get()));
    const char* paths[] = {"/rec/b.h264", "/rec/c.h264", "/rec/a.h264"};
    // The records arrive as b, c, a, but their times run in the order of their letters. A list
    // sorted by begin time can thus be told from an unsorted one by its paths.
    const qint64 begins[] = {at(2026, 1, 2, 0, 0, 0), at(2026, 1, 3, 0, 0, 0),
                             at(2026, 1, 1, 0, 0, 0)};
    for (int i = 0; i < 3; ++i)
        m_list->onRecordSearched(1, 0, record(1, 0, paths[i], begins[i], 60, 1, 3, 0), 0);

    QHeaderView* header = m_list->table()->horizontalHeader();
    // The point lies 20 pixels inside the Begin Time section, away from its edge, where a press
    // would resize the column instead of sorting.
    const QPoint beginHeader(header->sectionViewportPosition(3) + 20, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, beginHeader);
    const QStringList ascending{"/rec/a.h264", "/rec/b.h264", "/rec/c.h264"};
    const QStringList descending{"/rec/c.h264", "/rec/b.h264", "/rec/a.h264"};
    QStringList rows;
    for (int r = 0; r < 3; ++r)
        rows << role(r, 65).toString();
    // Which direction the first click gives is left open, but the order of arrival, b, c, a,
    // passes as neither.
    ASSERT_TRUE(rows == ascending || rows == descending) << rows.join(' ').toStdString();

    // The records are local, so each button shows its row's file. A button left behind at its old
    // place would show another path than the row it stands in.
    for (int r = 0; r < 3; ++r)
        m_list->operationButton(r)->click();
    EXPECT_EQ(m_shower.shown, rows);

    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, beginHeader);
    QStringList flipped;
    for (int r = 0; r < 3; ++r)
        flipped << role(r, 65).toString();
    EXPECT_EQ(flipped, rows == ascending ? descending : ascending);
    // Forgets the three earlier clicks, so that the check sees only what the button of the newly
    // sorted row 0 shows.
    m_shower.shown.clear();
    m_list->operationButton(0)->click();
    EXPECT_EQ(m_shower.shown, QStringList{flipped[0]});
}
