// Playbacks on the playback page that never open, off screen with the real library and an
// emulated recorder: the operator is told why in every window of the page, the window is left
// idle with the Play button offering to play, and what plays afterwards plays.
#include "cplaybacktoolbtnpanel.h"
#include "cvideoframe.h"
#include "cvideowidget.h"
#include "cvideownd.h"
#include "devicesfixture.h"
#include "mouse.h"
#include "playbackpagefixture.h"
#include "qsubwidget.h"
#include "queuedspy.h"

#include <QToolButton>
#include <algorithm>

namespace {

// A device that holds its answer to a playback open is given up after 2 s, and one that sends
// nothing to a playing window after 3 s, so a test sees the time-out soon; its login is not
// asked after, so a held device stays logged in and only its playbacks fail. Set before main()
// reads the library's timing, and with what main() would set.
constexpr int kNativeAnswerMs = 2000;
const bool shortNativeAnswers = [] {
    setenv("OVK_TIMING",
           "nativeConfigMs=20000,nativeAnswerMs=2000,playbackSilenceMs=3000,"
           "deviceKeepAliveMs=600000",
           0);
    return true;
}();

// The emulated device's request that opens a playback.
constexpr int kPlaybackOpenRequest = 104;

class PlaybackFailure : public PlaybackPageFixture
{
protected:
    // Checks the recorder's first two channels and searches them on the "Device" tab.
    void searchDevice(int device)
    {
        check(device, 0);
        check(device, 1);
        m_page->searchTabs()->setCurrentIndex(1);
        QToolButton* search = buttonWithText(m_page->deviceForm(), "Search");
        ASSERT_NE(search, nullptr);
        search->click();
        ASSERT_TRUE(settle([&] { return rows() == 2 * kFiles; })) << rows();
    }

    // The row double-clicked as Qt hands the clicks on.
    void doubleClickRow(int row)
    {
        const QRect cell = table()->visualRect(m_page->listPanel()->model()->index(row, 1));
        sendMouse(table()->viewport(), QEvent::MouseButtonPress, cell.center());
        sendMouse(table()->viewport(), QEvent::MouseButtonRelease, cell.center());
        sendMouse(table()->viewport(), QEvent::MouseButtonDblClick, cell.center());
        sendMouse(table()->viewport(), QEvent::MouseButtonRelease, cell.center());
    }

    // What the operator is told when the row's playback fails for that reason.
    QString failureOf(int row, const char* reason) const
    {
        const QString channel = m_page->listPanel()->model()->item(row, 1)->text();
        return "Rchannel:" + channel.mid(QStringLiteral("Channel").size()) +
               ": Playback failed: " + reason;
    }

    // Told once since the last look, and not told again once the road that told it has finished:
    // a second telling comes at the latest with the library's next wait for the device, the
    // longest step of that road. What an earlier road told is not this road's.
    bool toldOnce(const QString& text)
    {
        m_looked = std::min(m_looked, m_tips.size()); // the tips were cleared since
        const auto told = [&] { return m_tips.mid(m_looked).count(text); };
        const bool once = settle([&] { return told() > 0; }) &&
                          !settle([&] { return told() > 1; }, kNativeAnswerMs);
        m_looked = m_tips.size();
        return once;
    }

    // The window of the page's index is idle: nothing counted as playing, nothing shown in it.
    bool idle(int index)
    {
        return settle([&] {
            return m_gateway->getPlaybackStatus(m_page->windowBase() + index) == 0 &&
                   m_page->display()->boundValue(index) == 0;
        });
    }

    // The row plays in the active window: the device's session opened, and the window shows it.
    bool playsRow(int row)
    {
        QueuedSpy opened(m_gateway, &CGlobalLogic::openPlaybackRsp);
        doubleClickRow(row);
        return opened.waitFor(1) && opened.first().at(0).toInt() == m_page->activeWindow() &&
               settle([&] {
                   return m_gateway->getPlaybackStatus(m_page->activeWindow()) == 1 &&
                          m_page->display()->boundValue(activeIndex()) != 0;
               });
    }

    int activeIndex() const { return m_page->activeWindow() - m_page->windowBase(); }

    // The window of the page's index shows its idle picture: the player's render target is
    // hidden, so nothing of what lay over it stays in sight.
    bool showsPlaceholder(int index)
    {
        CVideoWnd* wnd = m_page->display()->videoWnd();
        CVideoWidget* cell = wnd->widgetOf(wnd->windowAt(index));
        return cell && settle([&] {
                   return !cell->surface()->isPlaying() &&
                          cell->surface()->renderTarget()->isHidden();
               });
    }

    // The end reports (-1) of the page's window of that index so far.
    static qsizetype endsOf(const QueuedSpy& positions, long window)
    {
        qsizetype ends = 0;
        for (qsizetype i = 0; i < positions.size(); ++i)
            if (positions.at(i).at(0).toLongLong() == window &&
                positions.at(i).at(1).toLongLong() == -1)
                ++ends;
        return ends;
    }

    // The Play/Pause button offers what a click does: to play, or to pause.
    bool offers(const char* action)
    {
        return settle([&] {
            return m_page->toolBar()->button(CPlaybackToolBtnPanel::PlayPause)->toolTip() == action;
        });
    }

    // How many tips toldOnce() has looked at.
    qsizetype m_looked = 0;
};

} // namespace

// The device holds its answer to the open: the row's playback is told as timed out, the window
// is idle and offers to play, in the active window as in a time row's own window; once the
// device answers again, the row plays.
TEST_F(PlaybackFailure, AnOpenTheDeviceDoesNotAnswerIsToldAsTimedOut)
{
    const int device = addConnected(0, Recorder, "R");
    ASSERT_TRUE(showPage());
    ASSERT_NO_FATAL_FAILURE(searchDevice(device));

    m_sim->holdAnswers(Recorder, true);
    doubleClickRow(0);
    EXPECT_TRUE(toldOnce(failureOf(0, "Timeout"))) << m_tips.join('|').toStdString();
    EXPECT_TRUE(idle(0));
    EXPECT_TRUE(offers("Play"));

    OVK_RecordInfo record;
    ASSERT_TRUE(m_page->listPanel()->recordOfRow(1, &record));
    m_page->onPlaybackRecordsByTime(1, {record}, QDateTime());
    EXPECT_TRUE(toldOnce(failureOf(1, "Timeout"))) << m_tips.join('|').toStdString();
    EXPECT_TRUE(idle(1));
    EXPECT_EQ(m_page->activeWindow(), m_page->windowBase());

    m_sim->holdAnswers(Recorder, false);
    m_tips.clear();
    EXPECT_TRUE(playsRow(0));
    EXPECT_TRUE(offers("Pause"));
    EXPECT_TRUE(m_tips.isEmpty()) << m_tips.join('|').toStdString();
}

// The device refuses the open, or cuts the connection of a playback that plays: each is told
// with its reason and leaves the window idle.
TEST_F(PlaybackFailure, ARefusedOrCutPlaybackIsToldWithItsReason)
{
    const int device = addConnected(0, Recorder, "R");
    ASSERT_TRUE(showPage());
    ASSERT_NO_FATAL_FAILURE(searchDevice(device));

    m_sim->failNext(kPlaybackOpenRequest, -10002);
    doubleClickRow(0);
    EXPECT_TRUE(toldOnce(failureOf(0, "Refused by Device"))) << m_tips.join('|').toStdString();
    EXPECT_TRUE(idle(0));
    EXPECT_TRUE(offers("Play"));

    ASSERT_TRUE(playsRow(0));
    m_sim->records().cutAt(Recorder, 0);
    EXPECT_TRUE(toldOnce(failureOf(0, "Offline"))) << m_tips.join('|').toStdString();
    EXPECT_TRUE(idle(0));
    EXPECT_TRUE(offers("Play"));
}

// A playing recorder that goes silent without closing its connection: the operator is told
// once that it timed out, the window shows its idle picture and offers to play, the end the
// library tells after the failure changes none of that, and once the recorder sends again, the
// row plays.
TEST_F(PlaybackFailure, ARecorderThatGoesSilentWhilePlayingIsToldOnceAndLeavesTheWindowIdle)
{
    const int device = addConnected(0, Recorder, "R");
    ASSERT_TRUE(showPage());
    ASSERT_NO_FATAL_FAILURE(searchDevice(device));
    ASSERT_TRUE(playsRow(0));
    const long window = m_page->activeWindow();
    QueuedSpy positions(m_gateway, &CGlobalLogic::playbackTimePos);

    m_sim->records().stallAt(Recorder, 0);
    EXPECT_TRUE(toldOnce(failureOf(0, "Timeout"))) << m_tips.join('|').toStdString();
    EXPECT_TRUE(idle(0));
    EXPECT_TRUE(showsPlaceholder(0));
    EXPECT_TRUE(offers("Play"));
    ASSERT_TRUE(settle([&] { return endsOf(positions, window) >= 2; }));
    EXPECT_EQ(m_tips, QStringList{failureOf(0, "Timeout")});
    EXPECT_TRUE(showsPlaceholder(0));
    EXPECT_TRUE(offers("Play"));

    m_sim->records().stallAt(Recorder, -1);
    m_tips.clear();
    EXPECT_TRUE(playsRow(0));
    EXPECT_TRUE(m_tips.isEmpty()) << m_tips.join('|').toStdString();
}

// The channel plays in the active window and is asked for in another: that window is told why
// it does not play and left idle, and the first plays on, its tool bar untouched by the other
// window's end.
TEST_F(PlaybackFailure, AChannelPlayingInAnotherWindowIsToldAndPlaysOn)
{
    const int device = addConnected(0, Recorder, "R");
    ASSERT_TRUE(showPage());
    ASSERT_NO_FATAL_FAILURE(searchDevice(device));
    ASSERT_TRUE(playsRow(0));
    QueuedSpy positions(m_gateway, &CGlobalLogic::playbackTimePos);

    OVK_RecordInfo record;
    ASSERT_TRUE(m_page->listPanel()->recordOfRow(0, &record));
    m_page->onPlaybackRecordsByTime(1, {record}, QDateTime());
    EXPECT_TRUE(toldOnce(failureOf(0, "The channel is playing back in another window")))
        << m_tips.join('|').toStdString();
    EXPECT_TRUE(idle(1));
    EXPECT_TRUE(showsPlaceholder(1));
    EXPECT_EQ(m_gateway->getPlaybackStatus(m_page->windowBase()), 1);
    EXPECT_NE(m_page->display()->boundValue(0), 0);
    EXPECT_EQ(m_sim->records().activePlaybacks(Recorder), 1);
    ASSERT_TRUE(settle([&] { return endsOf(positions, m_page->windowBase() + 1) >= 2; }));
    EXPECT_EQ(m_page->activeWindow(), m_page->windowBase());
    EXPECT_TRUE(offers("Pause"));
}

// A local record file that does not open, chosen with Open File, is told; nothing plays.
TEST_F(PlaybackFailure, ALocalFileThatDoesNotOpenIsTold)
{
    ASSERT_TRUE(showPage());
    m_page->onPlayLocalFile(m_home.filePath("gone.h264"));
    EXPECT_TRUE(toldOnce("Playback failed: The record file cannot be played"))
        << m_tips.join('|').toStdString();
    EXPECT_TRUE(idle(0));
}
