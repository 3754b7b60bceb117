// The playback page off screen with the real library: its layout and first state, the active
// window, the panel switch, the routing of progress reports and what the slider's release does.
#include "capptiming.h"
#include "crecordsearchnote.h"
#include "crecordsearchwatch.h"
#include "devicesfixture.h"
#include "fancymessagebox.h"
#include "playbackpagefixture.h"

#include <QDateTimeEdit>
#include <QProgressBar>
#include <QToolButton>

namespace {

using PlaybackPage = PlaybackPageFixture;

} // namespace

TEST_F(PlaybackPage, StartsInFileModeWithFourWindowsAndPanelsHidden)
{
    ASSERT_TRUE(showPage());
    EXPECT_EQ(m_page->windowBase(), 256);
    EXPECT_EQ(m_page->activeWindow(), 256);
    EXPECT_EQ(m_page->currentPanel(), m_page->listPanel());
    EXPECT_EQ(m_page->display()->kind(), 2);
    EXPECT_EQ(m_page->display()->base(), 256);
    EXPECT_EQ(m_page->display()->getWindowMode(), 4);
    EXPECT_EQ(m_page->slider()->minimum(), 0);
    EXPECT_EQ(m_page->slider()->maximum(), 1000);
    EXPECT_EQ(m_page->slider()->value(), 0);
    EXPECT_FALSE(m_page->slider()->isHidden());
    EXPECT_TRUE(m_page->listPanel()->isHidden());
    EXPECT_TRUE(m_page->timePanel()->isHidden());
    EXPECT_EQ(m_page->searchTabs()->objectName(), "TabSearchRecord");
    EXPECT_EQ(m_page->searchTabs()->currentIndex(), 0);
    EXPECT_EQ(m_page->searchTabs()->tabText(0), "Local");
    EXPECT_EQ(m_page->searchTabs()->tabText(1), "Device");
    EXPECT_EQ(m_page->searchTabs()->width(), 180);
    for (QToolButton* toggle : {m_page->sideToggle(), m_page->bottomToggle()}) {
        EXPECT_EQ(toggle->objectName(), "ToggleButton");
        EXPECT_EQ(toggle->toolTip(), "Toggle");
        EXPECT_TRUE(toggle->isCheckable());
        EXPECT_FALSE(toggle->isChecked());
    }
    EXPECT_EQ(m_page->sideToggle()->width(), 9);
    EXPECT_EQ(m_page->bottomToggle()->height(), 9);

    m_page->sideToggle()->setChecked(true);
    EXPECT_TRUE(m_page->searchTabs()->isHidden());
    m_page->bottomToggle()->setChecked(true);
    EXPECT_FALSE(m_page->listPanel()->isHidden());
    // A quarter of the 800 px page.
    EXPECT_EQ(m_page->listPanel()->height(), 200);
}

// The record panels take a quarter of the page: at the page size of a 1600 x 900 window the list
// shows many records at once.
TEST_F(PlaybackPage, TheRecordListGrowsWithThePage)
{
    ASSERT_TRUE(showPage());
    m_page->bottomToggle()->setChecked(true);
    for (int i = 0; i < 20; ++i) {
        OVK_RecordInfo record{};
        record.channel = i % 4;
        record.isDeviceFile = 1;
        record.recordType = 3;
        record.sizeKB = 1024 * (i + 1);
        record.startTime = m_begin + 600 * i;
        record.endTime = record.startTime + 600;
        m_page->listPanel()->onRecordSearched(0, record.channel, record, 0);
    }
    ASSERT_EQ(rows(), 20);
    const auto wholeRows = [this] {
        int whole = 0;
        for (int row = 0; row < rows(); ++row)
            whole += table()->viewport()->rect().contains(
                table()->visualRect(table()->model()->index(row, 0)));
        return whole;
    };
    struct Case
    {
        int pageHeight;
        int panelHeight;
        int leastRows;
    };
    const Case cases[] = {{780, 195, 8}, {600, 150, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageHeight);
        m_page->resize(1400, c.pageHeight);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return m_page->listPanel()->height() == c.panelHeight && wholeRows() >= c.leastRows;
        })) << m_page->height()
            << " " << m_page->listPanel()->height() << " " << wholeRows();
    }
}

TEST_F(PlaybackPage, TheActiveWindowIsClampedToThePage)
{
    ASSERT_TRUE(showPage());
    const std::pair<int, int> cases[] = {{5, 261}, {-3, 256}, {0, 256}, {63, 319}};
    for (const auto& [index, window] : cases) {
        m_page->onActiveWnd(index);
        EXPECT_EQ(m_page->activeWindow(), window) << index;
    }
    // A row made current on the time panel activates the window of its index.
    m_page->timePanel()->timePanel()->setCurrentRow(2);
    EXPECT_EQ(m_page->activeWindow(), 258);
}

TEST_F(PlaybackPage, AnotherSearchTabBringsBackFourWindows)
{
    ASSERT_TRUE(showPage());
    m_page->display()->setWindowMode(9);
    m_page->searchTabs()->setCurrentIndex(1);
    EXPECT_EQ(m_page->display()->getWindowMode(), 4);
    m_page->display()->setWindowMode(1);
    m_page->searchTabs()->setCurrentIndex(0);
    EXPECT_EQ(m_page->display()->getWindowMode(), 4);
}

TEST_F(PlaybackPage, FileAndTimeModeSwapPanelAndSlider)
{
    ASSERT_TRUE(showPage());
    // With the record panel closed the switch keeps it closed.
    m_page->onToggleRecordPanelType(1);
    EXPECT_EQ(m_page->currentPanel(), m_page->timePanel());
    EXPECT_TRUE(m_page->timePanel()->isHidden());
    EXPECT_TRUE(m_page->listPanel()->isHidden());
    EXPECT_TRUE(m_page->slider()->isHidden());
    m_page->bottomToggle()->setChecked(true);
    EXPECT_FALSE(m_page->timePanel()->isHidden());

    m_page->onToggleRecordPanelType(0);
    EXPECT_EQ(m_page->currentPanel(), m_page->listPanel());
    EXPECT_FALSE(m_page->listPanel()->isHidden());
    EXPECT_TRUE(m_page->timePanel()->isHidden());
    EXPECT_FALSE(m_page->slider()->isHidden());
    m_page->bottomToggle()->setChecked(false);
    EXPECT_TRUE(m_page->listPanel()->isHidden());
}

TEST_F(PlaybackPage, ProgressMovesTheActiveWindowsSliderAndEachRowsCursor)
{
    ASSERT_TRUE(showPage());
    QList<int> closed;
    QObject::connect(m_page, &CPlaybackWidget::emitclosePlayWnd, m_page,
                     [&](int window) { closed.append(window); });
    const qint64 at = m_begin + 30;
    m_page->onActiveWnd(1);
    m_page->onPlayTimeChanged(257, 400, long(at));
    EXPECT_EQ(m_page->slider()->value(), 400);
    EXPECT_EQ(timeRows()->item(1)->currentTime().toSecsSinceEpoch(), at);

    // Another window moves only its row's cursor.
    m_page->onPlayTimeChanged(258, 900, long(at + 5));
    EXPECT_EQ(m_page->slider()->value(), 400);
    EXPECT_EQ(timeRows()->item(2)->currentTime().toSecsSinceEpoch(), at + 5);

    // Another window's end idles that window alone; the active window's end sets the slider
    // back too.
    m_page->onPlayTimeChanged(259, -1, 0);
    EXPECT_EQ(m_page->slider()->value(), 400);
    EXPECT_EQ(closed, QList<int>({259}));
    m_page->onPlayTimeChanged(257, -1, 0);
    EXPECT_EQ(m_page->slider()->value(), 0);
    EXPECT_EQ(closed, QList<int>({259, 257}));

    // The time mode has no slider to move.
    m_page->onToggleRecordPanelType(1);
    m_page->onPlayTimeChanged(257, 600, long(at + 9));
    EXPECT_EQ(m_page->slider()->value(), 0);
    EXPECT_EQ(timeRows()->item(1)->currentTime().toSecsSinceEpoch(), at + 9);
}

TEST_F(PlaybackPage, TheSliderTakesItsReleasePoint)
{
    ASSERT_TRUE(showPage());
    QSlider* slider = m_page->slider();
    const int width = slider->width();
    ASSERT_GT(width, 0);
    sendMouse(slider, QEvent::MouseButtonRelease, QPoint(width * 3 / 4, slider->height() / 2));
    EXPECT_EQ(slider->value(), int(double(width * 3 / 4) / width * 1000));
    sendMouse(slider, QEvent::MouseButtonRelease, QPoint(0, slider->height() / 2));
    EXPECT_EQ(slider->value(), 0);
}

TEST_F(PlaybackPage, PlayWithNothingOpenAsksThePanelForItsChoice)
{
    ASSERT_TRUE(showPage());
    m_page->onPlayOrPause();
    EXPECT_TRUE(settle([&] { return m_tips.contains("Please select a record file!"); }));
}

TEST_F(PlaybackPage, PlaybackStartAndStopReportsMarkTheActiveWindow)
{
    ASSERT_TRUE(showPage());
    m_page->onActiveWnd(2);
    // The report names no window: the active one takes it.
    emit m_gateway->playbackStoped(false, 7, 1);
    EXPECT_TRUE(settle([&] { return m_page->display()->boundValue(2) == 7; }));
    EXPECT_EQ(m_page->display()->boundValue(0), 0);
    emit m_gateway->playbackStoped(true, 0, 0);
    EXPECT_TRUE(settle([&] { return m_page->display()->boundValue(2) == 0; }));
}

// Sync Play starts and stops several windows at once, whichever is active: a report that names
// its window shows there.
TEST_F(PlaybackPage, AStartOrStopReportShowsOnTheWindowItNames)
{
    ASSERT_TRUE(showPage());
    m_page->onActiveWnd(1);
    emit m_gateway->playbackStoped(false, 7, 0, 256);
    emit m_gateway->playbackStoped(false, 7, 2, 258);
    emit m_gateway->playbackStoped(false, 7, 3, 259);
    EXPECT_TRUE(settle([&] {
        return m_page->display()->boundValue(0) == 7 && m_page->display()->boundValue(2) == 7 &&
               m_page->display()->boundValue(3) == 7;
    }));
    EXPECT_EQ(m_page->display()->boundValue(1), 0);
    emit m_gateway->playbackStoped(true, 7, 2, 258);
    EXPECT_TRUE(settle([&] { return m_page->display()->boundValue(2) == 0; }));
    EXPECT_EQ(m_page->display()->boundValue(0), 7);
    EXPECT_EQ(m_page->display()->boundValue(3), 7);
    // A window beyond the page's is none of its windows.
    emit m_gateway->playbackStoped(true, 7, 0, 256 + 64);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_page->display()->boundValue(0), 7);
}

// A search its device leaves unanswered: the page shows that it searches until it stops
// waiting, then tells the device's channel and that no answer came, never "no record file";
// what the device or the library answer after that is not shown; the next search lists.
TEST_F(PlaybackPage, AnUnansweredSearchIsToldAndWhatComesLateIsNotShown)
{
    const int quiet = CAppTiming::instance().recordSearchMs;
    CAppTiming::instance().recordSearchMs = 300;
    const struct
    {
        const char* name;
        Sim sim;
    } devices[] = {{"hall", Recorder}, {"gate", DahuaRecorder}};
    for (int channel = 0; channel < 2; ++channel)
        m_sim->records().addFiles(DahuaRecorder, channel, m_begin, kFiles, kFileSeconds);
    ASSERT_TRUE(showPage());
    m_page->searchTabs()->setCurrentIndex(1);
    QToolButton* search = buttonWithText(m_page->deviceForm(), "Search");
    ASSERT_NE(search, nullptr);
    CRecordSearchNote* note = m_page->searchNote();
    QStringList tips;
    QObject::connect(FancyMessageBox::instance(), &FancyMessageBox::tipShown, m_page,
                     [&](const QString& text) { tips << text; });
    int previous = 0;
    for (const auto& d : devices) {
        SCOPED_TRACE(d.name);
        const int id = addConnected(0, d.sim, d.name);
        if (previous)
            channel(CM::CheckDeviceTree, previous, 0)->setCheckState(Qt::Unchecked);
        previous = id;
        check(id, 0);
        m_sim->holdAnswers(d.sim, true);
        tips.clear();
        // Answers as the page gets them: queued on its thread after its own slot.
        int found = 0;
        bool failed = false;
        const QMetaObject::Connection counted =
            QObject::connect(m_gateway, &CGlobalLogic::recordSearched, m_page,
                             [&](long, long, OVK_RecordInfo, int status) {
                                 found += status == 0;
                                 failed = failed || status < 0;
                             });
        QTest::mouseClick(search, Qt::LeftButton);
        EXPECT_EQ(rows(), 0);
        EXPECT_TRUE(note->isVisible());
        EXPECT_TRUE(note->busyBar()->isVisible());
        EXPECT_EQ(note->fullText(), "Searching...");

        const QString told = QString::fromLatin1(d.name) + "channel:1: Timeout";
        ASSERT_TRUE(settle([&] { return note->fullText() == told; }))
            << note->fullText().toStdString();
        EXPECT_TRUE(note->isVisible());
        EXPECT_FALSE(note->busyBar()->isVisible());
        EXPECT_TRUE(settle([&] { return tips.contains(told); })) << tips.join('|').toStdString();
        // The device answers at last: its files reach the page too late to be shown (or the
        // library gave up first and drops them), and so does an end of the search that found
        // nothing.
        m_sim->holdAnswers(d.sim, false);
        ASSERT_TRUE(settle([&] { return found >= kFiles || failed; })) << found;
        QObject::disconnect(counted);
        emit m_gateway->recordSearched(id, 0, OVK_RecordInfo(), -1);
        EXPECT_EQ(rows(), 0);
        EXPECT_EQ(note->fullText(), told);
        for (const QString& tip : std::as_const(tips))
            EXPECT_FALSE(tip.contains("no record file")) << tip.toStdString();

        QTest::mouseClick(search, Qt::LeftButton);
        EXPECT_TRUE(settle([&] { return rows() == kFiles && note->isHidden(); }))
            << rows() << " " << note->fullText().toStdString();
    }
    CAppTiming::instance().recordSearchMs = quiet;
}

// Two searches of a channel one after the other while its device holds its answers: when the
// device answers both, the earlier search's answer, files or nothing found, whichever comes
// first, changes nothing of what the newer search lists and tells.
TEST_F(PlaybackPage, ALateAnswerOfAnEarlierSearchLeavesTheNewSearchAlone)
{
    for (int channel = 0; channel < 2; ++channel)
        m_sim->records().addFiles(DahuaRecorder, channel, m_begin, kFiles, kFileSeconds);
    ASSERT_TRUE(showPage());
    m_page->searchTabs()->setCurrentIndex(1);
    QToolButton* search = buttonWithText(m_page->deviceForm(), "Search");
    ASSERT_NE(search, nullptr);
    CRecordSearchNote* note = m_page->searchNote();
    const QDate today = QDateTime::fromSecsSinceEpoch(m_begin).date();
    const auto searchDay = [&](const QDate& day) {
        m_page->deviceForm()->beginEdit()->setDateTime(day.startOfDay());
        m_page->deviceForm()->endEdit()->setDateTime(QDateTime(day, QTime(23, 59, 59)));
        QTest::mouseClick(search, Qt::LeftButton);
    };
    const struct
    {
        const char* name;
        Sim sim;
    } devices[] = {{"hall", Recorder}, {"gate", DahuaRecorder}};
    int previous = 0;
    for (const auto& d : devices) {
        const int id = addConnected(0, d.sim, d.name);
        if (previous)
            channel(CM::CheckDeviceTree, previous, 0)->setCheckState(Qt::Unchecked);
        previous = id;
        check(id, 0);
        for (const bool newerFinds : {true, false}) {
            SCOPED_TRACE(std::string(d.name) + (newerFinds ? ", the newer search finds files"
                                                           : ", the earlier search finds files"));
            // Answers as the page gets them: queued on its thread after its own slot.
            int found = 0;
            int ended = 0;
            const QMetaObject::Connection counted =
                QObject::connect(m_gateway, &CGlobalLogic::recordSearched, m_page,
                                 [&](long, long, OVK_RecordInfo, int status) {
                                     found += status == 0;
                                     ended += status < 0;
                                 });
            m_sim->holdAnswers(d.sim, true);
            searchDay(newerFinds ? today.addDays(-1) : today);
            searchDay(newerFinds ? today : today.addDays(-1));
            EXPECT_EQ(note->fullText(), "Searching...");
            m_sim->holdAnswers(d.sim, false);
            EXPECT_TRUE(settle([&] { return found == kFiles && ended == 1; }))
                << found << " " << ended;
            QObject::disconnect(counted);
            if (newerFinds) {
                EXPECT_EQ(rows(), kFiles);
                EXPECT_TRUE(note->isHidden()) << note->fullText().toStdString();
            } else {
                EXPECT_EQ(rows(), 0);
                EXPECT_EQ(note->fullText(),
                          QString::fromLatin1(d.name) + "channel:1no record file");
            }
        }
    }
}

// While a channel of the search still waits, "Searching..." stands in front of what the other
// channels said; what they said is in the order the channels were asked, not the order the
// answers came.
TEST_F(PlaybackPage, TheSearchNoteTellsTheChannelsInTheirOrder)
{
    ASSERT_TRUE(showPage());
    m_page->searchTabs()->setCurrentIndex(1);
    const int id = addConnected(0, Recorder, "hall");
    for (int index = 0; index < 3; ++index)
        check(id, index);
    // Only the answers below come while the test looks.
    m_sim->holdAnswers(Recorder, true);
    QTest::mouseClick(buttonWithText(m_page->deviceForm(), "Search"), Qt::LeftButton);
    CRecordSearchNote* note = m_page->searchNote();
    ASSERT_EQ(note->fullText(), "Searching...");
    const int search = m_page->searchWatch()->search();

    emit m_gateway->recordSearched(id, 2, OVK_RecordInfo(), OVK_ERR_TIMEOUT, search);
    EXPECT_TRUE(settle([&] { return note->fullText() != "Searching..."; }));
    EXPECT_EQ(note->fullText(), "Searching...; hallchannel:3: Timeout");
    emit m_gateway->recordSearched(id, 0, OVK_RecordInfo(), OVK_ERR_DEVICE_REFUSED, search);
    EXPECT_TRUE(settle([&] { return note->fullText().contains("channel:1"); }));
    EXPECT_EQ(note->fullText(),
              "Searching...; hallchannel:1: Refused by Device; hallchannel:3: Timeout");
    emit m_gateway->recordSearched(id, 1, OVK_RecordInfo(), -1, search);
    EXPECT_TRUE(settle([&] { return note->busyBar()->isHidden(); }));
    EXPECT_EQ(note->fullText(), "hallchannel:1: Refused by Device; hallchannel:2no record file; "
                                "hallchannel:3: Timeout");
    m_sim->holdAnswers(Recorder, false);
}

// A search that fails says why for its device and channel, there and in the note that stays.
TEST_F(PlaybackPage, AFailedSearchSaysWhyForItsDeviceAndChannel)
{
    ASSERT_TRUE(showPage());
    m_page->searchTabs()->setCurrentIndex(1);
    const int id = addConnected(0, Recorder, "hall");
    check(id, 1);
    QStringList tips;
    QObject::connect(FancyMessageBox::instance(), &FancyMessageBox::tipShown, m_page,
                     [&](const QString& text) { tips << text; });
    // The device refuses the native search request.
    m_sim->failNext(100, -10002);
    QTest::mouseClick(buttonWithText(m_page->deviceForm(), "Search"), Qt::LeftButton);
    const QString told = "hallchannel:2: Refused by Device";
    EXPECT_TRUE(settle([&] { return m_page->searchNote()->fullText() == told; }))
        << m_page->searchNote()->fullText().toStdString();
    EXPECT_TRUE(tips.contains(told)) << tips.join('|').toStdString();
    EXPECT_EQ(rows(), 0);
}
