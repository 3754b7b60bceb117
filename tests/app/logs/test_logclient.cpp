// The client log tab over the real client log store: the form as it opens, the rows and their
// texts, what operations and alarms of the program leave in it, and paging 128 rows a page.
#include "logpagefixture.h"
#include "recordstore.h"

#include <QSignalSpy>
#include <ostream>

namespace {

// A day before today: the store keeps rows of a span of days, and today's login row is not in it.
const QDateTime kDay(QDate::currentDate().addDays(-3), QTime(0, 0));

// Builds a row with the fixed time 2026-02-03 04:05:06, so a case names only what changes its
// cells. The user is not set here, yet the cases below expect "admin" in that column.
OVK_LogInfo clientRow(int logType, int subType, int device, int channel, const char* info,
                      int status)
{
    OVK_LogInfo row;
    row.LogType = logType;
    row.SubLogType = subType;
    CSqlLogManager::setRowTime(row, QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6)));
    row.DeviceID = device;
    row.ChannelID = channel;
    // A text longer than Info is cut to one byte less than the array, and the last byte keeps what
    // the row's construction put there.
    std::strncpy(row.Info, info, sizeof row.Info - 1);
    row.Status = status;
    return row;
}

} // namespace

class ClientLogTab : public LogPageFixture
{};

// Checks the tab before anything is searched, then switches the log type there and back to see
// that the list of kinds follows it.
TEST_F(ClientLogTab, OpensOnTodaysOperationLogWithNothingToPage)
{
    CLogInfoClient* tab = client();
    EXPECT_EQ(page()->tabs()->currentIndex(), 0);
    EXPECT_EQ(page()->tabs()->tabText(0), "Client");
    EXPECT_EQ(page()->tabs()->tabText(1), "Device");
    EXPECT_EQ(itemTexts(tab->typeList()), QStringList({"Operation Log", "Alarm Log"}));
    EXPECT_EQ(
        itemTexts(tab->subtypeList()),
        QStringList({"All", "Login", "Logout", "Start Preview", "Stop Preview", "Start Record",
                     "Stop Record", "Start Playback", "Stop Playback", "Download Record",
                     "Open Sound", "Close Sound", "Start Talk", "Stop Talk", "PTZ Control",
                     "Change Video Color", "Save View", "Remove View", "Call View"}));
    const QDate today = QDate::currentDate();
    EXPECT_EQ(tab->beginEdit()->dateTime(), QDateTime(today, QTime(0, 0, 0)));
    EXPECT_EQ(tab->endEdit()->dateTime(), QDateTime(today, QTime(23, 59, 59)));
    // Opening the tab runs no search; the table stays empty until the button is pressed.
    EXPECT_EQ(tab->model()->rowCount(), 0);
    EXPECT_EQ(pageButtons(tab->previousButton(), tab->nextButton()), std::make_pair(false, false));
    EXPECT_EQ(tab->searchButton()->objectName(), "CommonToolButton");
    EXPECT_EQ(tab->previousButton()->objectName(), "EnableToolButton");
    EXPECT_EQ(tab->nextButton()->objectName(), "EnableToolButton");

    tab->typeList()->setCurrentIndex(1);
    // Alarm kinds sit one place after their number because "All" comes first and the kinds count
    // from 0: Camera Masking is 4 in a row and 5 in this list. Operation kinds count from 1, so
    // there the index equals the number, as with 3 for Start Preview.
    EXPECT_EQ(itemTexts(tab->subtypeList()),
              QStringList({"All", "Video Loss", "External", "Motion Detect", "Video Analyse",
                           "Camera Masking", "Disk Full", "Disk Error"}));
    EXPECT_EQ(tab->subtypeList()->currentIndex(), 0);
    // A kind other than "All" is chosen first, so the index of 0 found after the switch back can
    // only come from the list being reset.
    tab->subtypeList()->setCurrentIndex(3);
    tab->typeList()->setCurrentIndex(0);
    EXPECT_EQ(tab->subtypeList()->count(), 19);
    EXPECT_EQ(tab->subtypeList()->currentIndex(), 0);
}

// One row as the store hands it over, and the seven cells it shows.
struct RowCase
{
    const char* what;
    OVK_LogInfo row;
    const char* type;
    const char* device; // "*" the name of the test's device
    // The row's channel counts from 0 and the cell from 1, so 3 shows as "4"; -1 leaves the cell
    // empty.
    const char* channel;
    // An operation shows its info text here; an alarm shows "Start" or "Stop", worked out from its
    // status.
    const char* remark;
};

void PrintTo(const RowCase& c, std::ostream* out)
{
    *out << c.what;
}

// Hands rows straight to the tab's result slot without storing them, so kinds and log types
// outside the tables can be tried too. Those leave the type cell empty but still fill the others.
TEST_F(ClientLogTab, ShowsEachRowsTextsAsTheStoreHandsItOver)
{
    // The device need not log in: the row carries only its id, and the tab has to turn that into
    // the name "gate".
    const int id = m_gateway->addDevice(0, false, "127.0.0.1", 9, QString(), "admin", "pw", "gate",
                                        OVK_VENDOR_NATIVE);
    ASSERT_GT(id, 0);
    // Status 0 means an alarm started and other values, 1 and -3 here, that it stopped. External
    // is the exception, with 1 for start and 0 for stop. Device ids 0 and -1 give an empty name,
    // while a positive id that is not known, such as id + 50, gives "Device Not Exist".
    const RowCase cases[] = {
        {"login", clientRow(0, 1, -1, -1, "", 0), "Login", "", "", ""},
        {"last filter kind", clientRow(0, 18, id, 0, "View Name : v", 0), "Call View", "*", "1",
         "View Name : v"},
        {"tour kinds have texts", clientRow(0, 20, 0, 3, "t", 0), "Remove Tour Node", "", "4", "t"},
        {"call tour", clientRow(0, 21, 0, -1, "", 0), "Call Tour", "", "", ""},
        {"operation past the table", clientRow(0, 22, 0, -1, "x", 0), "", "", "", "x"},
        {"operation 0", clientRow(0, 0, 0, -1, "x", 0), "", "", "", "x"},
        {"alarm start whatever its info", clientRow(1, 4, id, 2, "Stop", 0), "Camera Masking", "*",
         "3", "Start"},
        {"alarm stop", clientRow(1, 0, id, 0, "", 1), "Video Loss", "*", "1", "Stop"},
        {"alarm of another state", clientRow(1, 6, 0, -1, "", -3), "Disk Error", "", "", "Stop"},
        {"external input happens at 1", clientRow(1, 1, id, 1, "", 1), "External", "*", "2",
         "Start"},
        {"external input ends at 0", clientRow(1, 1, id, 1, "", 0), "External", "*", "2", "Stop"},
        {"alarm past the table", clientRow(1, 7, 0, -1, "", 0), "", "", "", "Start"},
        {"another log type", clientRow(2, 1, 0, -1, "y", 0), "", "", "", "y"},
        {"device gone", clientRow(0, 3, id + 50, 1, "", 0), "Start Preview", "Device Not Exist",
         "2", ""},
    };
    CLogInfoClient* tab = client();
    for (const RowCase& c : cases) {
        // Rows are appended and numbered by their place in the table, so without clearing, the
        // second case would show "2" instead of "1".
        tab->onClearLogInfo();
        tab->onQueryLogInfoResult(c.row);
        ASSERT_EQ(tab->model()->rowCount(), 1) << c.what;
        const QString device =
            std::strcmp(c.device, "*") == 0 ? QStringLiteral("gate") : QString::fromUtf8(c.device);
        EXPECT_EQ(rowTexts(tab->model(), 0), QStringList({"1", "2026-02-03 04:05:06", "admin",
                                                          c.type, device, c.channel, c.remark}))
            << c.what;
        const Qt::Alignment centred = Qt::AlignCenter;
        for (int column = 0; column < 7; ++column)
            EXPECT_EQ(tab->model()->item(0, column)->textAlignment(), centred) << c.what;
    }
    // No clearing this time: the row joins the last case's row and takes the next number.
    tab->onQueryLogInfoResult(cases[1].row);
    EXPECT_EQ(tab->model()->item(1, 0)->text(), "2");
}

// The page buttons from the store's page numbers, under the filter the query had.
struct ButtonCase
{
    const char* what;
    int subtype;
    // The page counts from 0, count is the number of rows reported for it, and first and last are
    // the row ids at its ends.
    int page, count, first, last;
    bool previous, next;
};

TEST_F(ClientLogTab, SetsThePageButtonsFromThePageNumbers)
{
    // Under "All" the ids decide and not the count: 1 to 40 gives no next page although the count
    // says 128, while 385 to 512 spans exactly 128 and does. Under one kind the ids have gaps, so
    // 5 to 900 says nothing and a count of 128 means there may be more. Either way page 127 is the
    // last that can be reached, so Next is off there and still on at 126.
    const ButtonCase cases[] = {
        {"all: full first page", 0, 0, 128, 1, 128, false, true},
        {"all: short first page", 0, 0, 128, 1, 40, false, false},
        {"all: empty first page", 0, 0, 128, 0, 0, false, false},
        {"all: full later page", 0, 3, 128, 385, 512, true, true},
        {"all: short later page", 0, 3, 128, 385, 400, true, false},
        {"all: ids wider than the page", 0, 1, 128, 1, 300, false, false},
        {"all: full 128th page", 0, 127, 128, 16257, 16384, true, false},
        {"all: full 127th page", 0, 126, 128, 16129, 16256, true, true},
        {"kind: full first page", 3, 0, 128, 5, 900, false, true},
        {"kind: short first page", 3, 0, 12, 5, 900, false, false},
        {"kind: full later page", 3, 2, 128, 5, 900, true, true},
        {"kind: short later page", 3, 2, 44, 5, 900, true, false},
        {"kind: full 128th page", 3, 127, 128, 5, 90000, true, false},
    };
    CLogInfoClient* tab = client();
    for (const ButtonCase& c : cases) {
        // The slot judges the numbers by the filter chosen at that moment, so the kind has to be
        // set before the call.
        tab->subtypeList()->setCurrentIndex(c.subtype);
        // Each case starts from the other state, so a button left alone shows.
        tab->previousButton()->setEnabled(!c.previous);
        tab->nextButton()->setEnabled(!c.next);
        tab->ongetQueryLogInfoNumResult(c.page, c.count, c.first, c.last);
        EXPECT_EQ(pageButtons(tab->previousButton(), tab->nextButton()),
                  std::make_pair(c.previous, c.next))
            << c.what;
    }
}

// 300 Start Preview rows of one day through the store, paged with and without the filter.
class ClientLogPaging : public ClientLogTab, public testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        ClientLogTab::SetUp();
        // A failed assertion in the base SetUp returns only from that function, so this one has to
        // stop by itself.
        if (HasFatalFailure())
            return;
        // A page of "All" is judged by the span of its row ids: rows the login still has the
        // program write go in before the day's rows, not between them.
        waitForLibraryToCatchUp();
        ASSERT_TRUE(waitForStored("operateLogInfo", 1));
        CSqlLogManager* store = CSqlLogManager::instance();
        // Rows a minute apart from midnight end at 04:59, so all 300 fall within the one day that
        // is searched.
        for (int i = 0; i < 300; ++i) {
            OVK_LogInfo row;
            row.LogType = 0;
            row.SubLogType = 3;
            CSqlLogManager::setRowTime(row, kDay.addSecs(60 * i));
            row.DeviceID = -1;
            row.ChannelID = -1;
            ASSERT_EQ(store->addLog(row), 1);
        }
        // A return of 1 from addLog does not mean the row can be read yet, so the searches wait
        // until the table holds all of them.
        ASSERT_TRUE(waitForStored("operateLogInfo", 301)); // the login row first
        client()->beginEdit()->setDateTime(kDay);
        client()->endEdit()->setDateTime(kDay.addSecs(86399));
        // The parameter is an index in the list of kinds: 0 is "All", 3 is Start Preview. Both
        // find the same 300 rows but have their page buttons judged by different rules.
        client()->subtypeList()->setCurrentIndex(GetParam());
    }

    QStringList times() const { return columnTexts(m_page->clientTab()->model(), 1); }

    // The time cell expected for the i-th stored row, counting from 0: row 128, the first of the
    // second page, is at 02:08:00.
    static QString timeOf(int i) { return kDay.addSecs(60 * i).toString("yyyy-MM-dd hh:mm:ss"); }
};

TEST_P(ClientLogPaging, WalksThreePagesForwardAndOneBack)
{
    CLogInfoClient* tab = client();
    QStringList numbers;
    for (int i = 1; i <= 128; ++i)
        numbers << QString::number(i);
    // Here first is the index of the page's first row among the 300: 0, 128 and 256, which leaves
    // 300 - 256 = 44 rows for the last page.
    const struct
    {
        QToolButton* button;
        int first, rows;
        bool previous, next;
    } steps[] = {
        {tab->searchButton(), 0, 128, false, true},
        {tab->nextButton(), 128, 128, true, true},
        {tab->nextButton(), 256, 44, true, false},
        {tab->previousButton(), 128, 128, true, true},
    };
    for (const auto& s : steps) {
        // Clicking a disabled button does nothing, and the old page would then be compared as if
        // it were the new one.
        ASSERT_TRUE(s.button->isEnabled()) << s.first;
        s.button->click();
        ASSERT_EQ(tab->model()->rowCount(), s.rows) << s.first;
        // Row numbers start again at 1 on each page; only the times tell the pages apart.
        EXPECT_EQ(columnTexts(tab->model(), 0), numbers.mid(0, s.rows)) << s.first;
        EXPECT_EQ(times().front(), timeOf(s.first)) << s.first;
        EXPECT_EQ(times().back(), timeOf(s.first + s.rows - 1)) << s.first;
        EXPECT_EQ(columnTexts(tab->model(), 3), QStringList(s.rows, "Start Preview"));
        EXPECT_EQ(pageButtons(tab->previousButton(), tab->nextButton()),
                  std::make_pair(s.previous, s.next))
            << s.first;
    }
}

INSTANTIATE_TEST_SUITE_P(AllAndOneKind, ClientLogPaging, testing::Values(0, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             // The name becomes part of the test's name, where googletest allows
                             // no spaces.
                             return info.param == 0 ? std::string("All")
                                                    : std::string("StartPreview");
                         });

// What the program itself leaves in the client log, read back through the tab.
class ClientLogOperations : public ClientLogTab
{
protected:
    void SetUp() override
    {
        ClientLogTab::SetUp();
        if (HasFatalFailure())
            return;
        startSim({4});
        if (HasFatalFailure())
            return;
        // The spy has to be listening before the device is added, or a quick connection could go
        // unrecorded.
        QueuedSpy connected(m_gateway, &CGlobalLogic::deviceConnected);
        m_device = addDevice(0, "cam0", "pw");
        ASSERT_GT(m_device, 0);
        ASSERT_TRUE(connected.waitFor(1));
    }

    int m_device = 0;
};

TEST_F(ClientLogOperations, ADownloadLeavesItsTimeSpan)
{
    const qint64 day = QDateTime(QDate::currentDate(), QTime(0, 0)).toSecsSinceEpoch();
    m_sim->records().addFiles(0, 2, day + 600, 1, 30);
    QueuedSpy found(m_gateway, &CGlobalLogic::recordSearched);
    m_gateway->queryDeviceRecord(m_device, 2, QDateTime::fromSecsSinceEpoch(day),
                                 QDateTime::fromSecsSinceEpoch(day + 86399), 0, 1);
    ASSERT_TRUE(found.waitFor(1));
    // The record is copied out of the signal's arguments because the download takes a pointer to
    // it and the expected text is built from it later.
    auto record = found.at(0).at(2).value<OVK_RecordInfo>();
    ASSERT_EQ(found.at(0).at(3).toInt(), 0);
    m_gateway->setDownloadPath(m_home.filePath("downloads"));
    QueuedSpy progress(m_gateway, &CGlobalLogic::updateDownloadFilesPos);
    ASSERT_EQ(m_gateway->startDownloadRecordFile(&record), 1);

    CLogInfoClient* tab = client();
    // Index 9 is Download Record, which keeps the login's row out of the result.
    tab->subtypeList()->setCurrentIndex(9);
    ASSERT_TRUE(searchClientFor(1));
    ASSERT_EQ(tab->model()->rowCount(), 1);
    // The end is written without its date, so the remark reads as date, start time, a hyphen and
    // end time. The channel asked for was 2, shown as "3".
    const QString span =
        QDateTime::fromSecsSinceEpoch(record.startTime).toString("yyyy-MM-dd hh:mm:ss") + "-" +
        QDateTime::fromSecsSinceEpoch(record.endTime).toString("hh:mm:ss");
    EXPECT_EQ(rowTexts(tab->model(), 0).mid(2),
              QStringList({"admin", "Download Record", "cam0", "3", span}));
    // The download runs to its end before the library goes.
    EXPECT_TRUE(settle([&] {
        // The size is checked first because at(-1) on a spy that has heard nothing would be out of
        // range.
        return progress.size() > 0 && progress.at(progress.size() - 1).at(5).toLongLong() >= 1000;
    }));
}

TEST_F(ClientLogOperations, AlarmsShowStartAndStopAndFilterByKind)
{
    // An alarm raised before the program listens for alarms would not reach the log.
    ASSERT_TRUE(waitFor([&] { return m_sim->state(0).alarmListeners == 1; }));
    // The last argument is the alarm's state, 0 for start and 1 for stop. The device's kind
    // numbers are not those of the log: its 6 is stored as the log's Camera Masking.
    m_sim->raiseAlarm(0, 1, 6, 0); // camera masking
    m_sim->raiseAlarm(0, 1, 5, 0); // video loss
    m_sim->raiseAlarm(0, 1, 6, 1);
    CLogInfoClient* tab = client();
    tab->typeList()->setCurrentIndex(1);
    ASSERT_TRUE(searchClientFor(3));
    EXPECT_EQ(columnTexts(tab->model(), 3),
              QStringList({"Camera Masking", "Video Loss", "Camera Masking"}));
    EXPECT_EQ(columnTexts(tab->model(), 6), QStringList({"Start", "Start", "Stop"}));
    EXPECT_EQ(columnTexts(tab->model(), 4), QStringList(3, "cam0"));
    EXPECT_EQ(columnTexts(tab->model(), 5), QStringList(3, "2"));

    tab->subtypeList()->setCurrentIndex(5);
    EXPECT_EQ(tab->subtypeList()->currentText(), "Camera Masking");
    // One click is enough here, as the search above has already shown all three rows to be stored.
    tab->searchButton()->click();
    EXPECT_EQ(columnTexts(tab->model(), 3), QStringList(2, "Camera Masking"));
    EXPECT_EQ(columnTexts(tab->model(), 6), QStringList({"Start", "Stop"}));
}
