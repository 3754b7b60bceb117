// The wizard's countdown on its own: its text, its end, and the ways out that add nothing.
#include "apphome.h"
#include "capptiming.h"
#include "cwaitingwidget.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Shortens the countdown's tick to 20 ms, so that a count of seconds ends within a fraction of
// one. The timing object is shared by the whole process, so the old value is put back after each
// test.
class WaitingWidget : public testing::Test
{
protected:
    void SetUp() override
    {
        m_tick = CAppTiming::instance().wizardTickMs;
        CAppTiming::instance().wizardTickMs = 20;
    }
    void TearDown() override { CAppTiming::instance().wizardTickMs = m_tick; }

    // Needs the label to exist: the result of findChild is used unchecked.
    static QString timerText(CWaitingWidget& waiting)
    {
        return waiting.findChild<QLabel*>(QStringLiteral("labelTimer"))->text();
    }

    int m_tick = 0;
};

// The count goes down before the end is tested, so the label finishes one below the start:
// "-1(Seconds)" for 0 and "-5(Seconds)" for -4. A count that missed its end would keep exec() from
// returning.
TEST_F(WaitingWidget, AWaitOfZeroOrLessEndsAtTheFirstTick)
{
    for (int seconds : {0, -4}) {
        SCOPED_TRACE(seconds);
        CWaitingWidget waiting(seconds, QStringLiteral("text"));
        QSignalSpy timedOut(&waiting, &CWaitingWidget::sig_timeout);
        waiting.startCountdown();
        waiting.exec();
        EXPECT_EQ(timedOut.size(), 1);
        EXPECT_EQ(timerText(waiting), QString("%1(Seconds)").arg(seconds - 1));
        EXPECT_FALSE(waiting.isVisible());
    }
}

TEST_F(WaitingWidget, RestartingCountsFromTheTotalAgain)
{
    CWaitingWidget waiting(2, QStringLiteral("text"));
    QSignalSpy timedOut(&waiting, &CWaitingWidget::sig_timeout);
    waiting.startCountdown();
    waiting.exec();
    ASSERT_EQ(timedOut.size(), 1);
    waiting.startCountdown();
    // The total is back at once, in the number and in the label, before any tick has run.
    EXPECT_EQ(waiting.remainingSeconds(), 2);
    EXPECT_EQ(timerText(waiting), "2(Seconds)");
    waiting.exec();
    EXPECT_EQ(timedOut.size(), 2);
}

// Escape, closing and Cancel all stop the count: a countdown out of sight never ends in an add.
TEST_F(WaitingWidget, EscapeClosingAndCancelStopTheCount)
{
    const struct
    {
        const char* name;
        std::function<void(CWaitingWidget&)> act;
    } cases[] = {
        {"Cancel",
         [](CWaitingWidget& w) {
             QTest::mouseClick(w.findChild<QToolButton*>("toolButtonCancel"), Qt::LeftButton);
         }},
        {"Escape", [](CWaitingWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"close", [](CWaitingWidget& w) { w.close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CWaitingWidget waiting(3, QStringLiteral("text"));
        QSignalSpy timedOut(&waiting, &CWaitingWidget::sig_timeout);
        // Queued before exec() blocks and run by its event loop. The delay of 0 puts the way out
        // ahead of the end of the count, which is several ticks of 20 ms away.
        QTimer::singleShot(0, &waiting, [&] { c.act(waiting); });
        waiting.startCountdown();
        waiting.exec();
        EXPECT_FALSE(waiting.isVisible());
        // Each way out also clears what was left of the 3 seconds.
        EXPECT_EQ(waiting.remainingSeconds(), 0);
        // Longer than the whole count.
        QTest::qWait(150);
        // 150 ms hold seven ticks, so a timer left running would have signalled by now.
        EXPECT_EQ(timedOut.size(), 0);
    }
}

TEST_F(WaitingWidget, ItsTextsFitUncut)
{
    CWaitingWidget waiting(10, QStringLiteral("Please wait for the program to automatically add "
                                              "nearby devices"));
    waiting.show();
    const QLabel* timer = waiting.findChild<QLabel*>(QStringLiteral("labelTimer"));
    const QLabel* content = waiting.findChild<QLabel*>(QStringLiteral("labelContent"));
    EXPECT_EQ(timer->text(), "10(Seconds)");
    EXPECT_GE(timer->width(), timer->fontMetrics().horizontalAdvance(timer->text()));
    // The text wraps, so the label needs the height that its text takes at the width the layout
    // gave it.
    EXPECT_GE(content->height(), content->heightForWidth(content->width()));
    // The long text must make the dialog higher, not wider.
    EXPECT_EQ(waiting.width(), 402);
}

} // namespace
