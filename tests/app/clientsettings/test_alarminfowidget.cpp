// The alarm list page over the item models: its table and buttons, the count of unprocessed
// alarms, marking alarms processed by double click or all at once, and clearing the list.
#include "alarmpagesfixture.h"
#include "mouse.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>

namespace {

using CM = CModelManager;

// Alarms are fed straight into the model manager with onAlarmInfo(), with no device behind them,
// and each test then compares two views of the result: the items of the alarm list model and the
// page's count text, which reads unprocessed/all. The helpers reach the page through listPage(),
// so the first use of table() or count() matters when rows already exist: the page's first count
// is worked out differently from the later ones. Mouse events are sent to the table's viewport,
// and the model is read back directly, so a test sees both what the operator sees and what is
// stored.
class AlarmInfoPage : public AlarmPagesFixture
{
protected:
    QStandardItemModel* list() const { return model(CM::AlarmList); }
    QTableView* table() { return listPage()->table(); }
    QString count() { return listPage()->countButton()->text(); }
    QString status(int row) const { return list()->item(row, 1)->text(); }

    // The records are identical in type and state, yet the list does not merge them: three calls
    // give three rows, and each new row counts as unprocessed.
    void raise(int count)
    {
        for (int i = 0; i < count; ++i)
            m_manager->onAlarmInfo(alarmRecord(OVK_ALARM_MOTION, 0));
    }

    // A view takes a double click only on the cell its press fell on: press first.
    void doubleClick(int row, int column)
    {
        // visualRect() answers in viewport coordinates, which is why the events go to the viewport
        // and not to the table around it.
        const QPoint at = table()->visualRect(list()->index(row, column)).center();
        QWidget* viewport = table()->viewport();
        sendMouse(viewport, QEvent::MouseButtonPress, at);
        sendMouse(viewport, QEvent::MouseButtonRelease, at);
        sendMouse(viewport, QEvent::MouseButtonDblClick, at);
        sendMouse(viewport, QEvent::MouseButtonRelease, at);
    }
};

TEST_F(AlarmInfoPage, ShowsTheAlarmListWithItsCountAndButtons)
{
    CAlarmInfoWidget* page = listPage();
    EXPECT_EQ(table()->model(), list());
    EXPECT_TRUE(table()->verticalHeader()->isHidden());
    EXPECT_EQ(table()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(table()->selectionMode(), QAbstractItemView::NoSelection);
    // Where the view has room to spare, the device names take it; the other columns keep theirs.
    const int widths[] = {40, 300, 180, 180, 180, 180};
    constexpr int kDeviceColumn = 4;
    for (int column = 0; column < 6; ++column) {
        if (column == kDeviceColumn)
            EXPECT_GE(table()->columnWidth(column), widths[column]);
        else
            EXPECT_EQ(table()->columnWidth(column), widths[column]) << column;
    }
    // A maximum of 0 means there is nothing to scroll to sideways: all the columns fit the page's
    // width.
    EXPECT_EQ(table()->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(table()->model()->headerData(1, Qt::Horizontal).toString(), "Processing Status");

    const QList<QLabel*> labels = page->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), "Untreated/All");
    EXPECT_EQ(count(), "0/0");
    EXPECT_EQ(page->clearButton()->text(), "Clear List");
    EXPECT_EQ(page->countButton()->objectName(), "CommonToolButton");
    EXPECT_EQ(page->clearButton()->objectName(), "CommonToolButton");
    EXPECT_EQ(page->layout()->contentsMargins(), QMargins(35, 30, 35, 30));
    // The three controls stand at the left, in the order label, count, clear.
    EXPECT_LT(labels[0]->geometry().right(), page->countButton()->geometry().left());
    EXPECT_LT(page->countButton()->geometry().right(), page->clearButton()->geometry().left());
    EXPECT_LT(page->clearButton()->geometry().right(), page->width() / 2);
}

TEST_F(AlarmInfoPage, AtConstructionTheCountIsTheRowCountTwiceThenTheModelsCounts)
{
    // The alarms, one of them processed, are in the model before the page is first asked for. Its
    // first text is the row count twice, 3/3, although only two are unprocessed. The next alarm
    // brings in the real counts: four rows less the one processed give 3/4.
    raise(3);
    m_manager->onProcessSatusChanged(0, true);
    EXPECT_EQ(count(), "3/3");
    raise(1);
    EXPECT_EQ(count(), "3/4");
}

TEST_F(AlarmInfoPage, ADoubleClickTogglesTheStatusCellOnly)
{
    raise(2);
    listPage();
    struct Step
    {
        int row;
        int column;
        const char* first;
        const char* second;
        const char* count;
    };
    // The steps share the same two rows, so each starts from what the one before left, and their
    // order matters. Row 0 goes on and off again, 1/2 then 2/2; row 1 goes on, 1/2; the clicks in
    // columns 0, 2, 3, 4 and 5 must change nothing; the last click sets row 1 back, 2/2.
    const Step steps[] = {
        {0, 1, "Processed", "Unprocess", "1/2"}, {0, 1, "Unprocess", "Unprocess", "2/2"},
        {1, 1, "Unprocess", "Processed", "1/2"}, {0, 0, "Unprocess", "Processed", "1/2"},
        {0, 2, "Unprocess", "Processed", "1/2"}, {0, 3, "Unprocess", "Processed", "1/2"},
        {1, 4, "Unprocess", "Processed", "1/2"}, {1, 5, "Unprocess", "Processed", "1/2"},
        {1, 1, "Unprocess", "Unprocess", "2/2"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.row << "," << step.column);
        doubleClick(step.row, step.column);
        EXPECT_EQ(status(0), step.first);
        EXPECT_EQ(status(1), step.second);
        // The status is kept twice, as text and as a flag under ProcessedRole. Both have to change
        // together.
        EXPECT_EQ(list()->item(0, 1)->data(CM::ProcessedRole).toBool(),
                  QString(step.first) == "Processed");
        EXPECT_EQ(count(), step.count);
    }
}

TEST_F(AlarmInfoPage, ClicksSelectNothingAndOpenNoEditor)
{
    raise(1);
    for (int column = 0; column < 6; ++column) {
        const QPoint at = table()->visualRect(list()->index(0, column)).center();
        sendMouse(table()->viewport(), QEvent::MouseButtonPress, at);
        sendMouse(table()->viewport(), QEvent::MouseButtonRelease, at);
        // F2 is the key with which Qt's item views start editing. An open editor would be a child
        // of the viewport, so that is where a QLineEdit is looked for.
        QTest::keyClick(table()->viewport(), Qt::Key_F2);
        EXPECT_FALSE(table()->selectionModel()->hasSelection()) << column;
        EXPECT_TRUE(table()->viewport()->findChildren<QLineEdit*>().isEmpty()) << column;
    }
    // Single clicks on each column, the status column included, must also leave the alarm
    // unprocessed.
    EXPECT_EQ(rowTexts(list(), 0).mid(0, 3),
              QStringList({"1", "Unprocess", "Motion Detect Happen "}));
}

TEST_F(AlarmInfoPage, TheCountButtonProcessesEveryAlarmAndClearListEmptiesTheList)
{
    CAlarmInfoWidget* page = listPage();
    // An empty list stays at 0/0 whichever button is pressed.
    QTest::mouseClick(page->countButton(), Qt::LeftButton);
    EXPECT_EQ(count(), "0/0");
    QTest::mouseClick(page->clearButton(), Qt::LeftButton);
    EXPECT_EQ(count(), "0/0");

    raise(3);
    EXPECT_EQ(count(), "3/3");
    QTest::mouseClick(page->countButton(), Qt::LeftButton);
    EXPECT_EQ(count(), "0/3");
    // Once more, with every alarm processed: the texts are written again, the counts stay.
    list()->item(1, 1)->setText("stale");
    QTest::mouseClick(page->countButton(), Qt::LeftButton);
    EXPECT_EQ(count(), "0/3");
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(status(row), "Processed") << row;
    // Marking all processed does not lock the rows: a double click takes one back, so 0/3 becomes
    // 1/3.
    doubleClick(2, 1);
    EXPECT_EQ(count(), "1/3");

    QTest::mouseClick(page->clearButton(), Qt::LeftButton);
    EXPECT_EQ(list()->rowCount(), 0);
    EXPECT_EQ(count(), "0/0");
    // The number in the first column starts again at 1 after a clear; it does not go on from the
    // rows removed.
    raise(1);
    EXPECT_EQ(list()->item(0, 0)->text(), "1");
    EXPECT_EQ(count(), "1/1");
}

} // namespace
