// The snapshot schedule page through the page harness: the pre-snap count kept within 1 to 3,
// its mode, its always shown Alarm column, its saves without a check, and the bytes it leaves.
#include "configpageharness.h"
#include "csnapconfig.h"
#include "fancymessagebox.h"
#include "morrow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Loads the snapshot page with a made-up device record, works its widgets, and compares what it
// shows and sends with what was put in. Page does the shared part: it opens the page in a harness,
// checks which record it asks for and answers with the test's own. Tests then click a button by
// its caption and take the outgoing record through sent(), which is empty when no save went out.
// The page is told that today is this Tuesday, so the day it opens on does not depend on the
// clock.
const QDate kTuesday(2026, 12, 15);

// Every day the same, ending at the end of the day; bytes 4 to 7 and the seconds set.
SDK_SnapshotConfig equalDays(int32_t count = 2, int32_t mode = 2)
{
    SDK_SnapshotConfig r{};
    r.preSnapCount = count;
    // No widget stands for this word, so a save that rebuilt the record from the widgets alone
    // would lose it.
    r.reserved4 = 0x7A6B5C4D;
    r.snapshotMode = mode;
    for (int d = 0; d < MORROW_WEEK_DAYS; ++d) {
        for (int s = 0; s < MORROW_DAY_SECTIONS; ++s) {
            // The order is enable, start hour, minute and second, then end hour, minute and
            // second. Section 3 is enabled and runs from 03:05:17 to 24:00:33. The seconds are
            // there to show that a save leaves them as they came.
            r.schedule.days[d][s] = {s % 2, s, 5, 17, 24, 0, 33};
            r.sectionTypes[d][s] = MORROW_SECTION_ALARM;
        }
    }
    return r;
}

struct Page
{
    // Declared before the page, so it is destroyed after it and outlives the page that was opened
    // in it.
    ConfigPageHarness harness{8, 0};
    CSnapConfig page{nullptr, [] { return kTuesday; }};

    // The order matters: opening makes the page ask for its record, and the answer then fills the
    // widgets. A test body therefore starts with a loaded page.
    explicit Page(const SDK_SnapshotConfig& record)
    {
        EXPECT_TRUE(harness.open(&page));
        EXPECT_EQ(harness.requestedCode(), OVK_CFG_SNAPSHOT);
        harness.answer(record);
    }

    // Looks a widget up by type and object name. A miss is recorded as a failure and null is
    // returned, and callers use the result at once, so the names must match those in the page.
    template <class W> W* child(const QString& name)
    {
        W* widget = page.findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    QLineEdit* count() { return child<QLineEdit>("lineEditPreRecord"); }
    // Finds the button by its caption, not its object name, so the captions must stay as the tests
    // spell them.
    QToolButton* button(const QString& text)
    {
        for (QToolButton* b : page.findChildren<QToolButton*>())
            if (b->text() == text)
                return b;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    // Takes the outgoing record out of the harness. Since taking removes it, a later empty result
    // means that nothing was sent after the previous call.
    std::optional<SDK_SnapshotConfig> sent()
    {
        const std::optional<QByteArray> bytes = harness.takeSent();
        if (!bytes)
            return std::nullopt;
        EXPECT_EQ(harness.sentCode(), OVK_CFG_SNAPSHOT);
        EXPECT_EQ(bytes->size(), int(sizeof(SDK_SnapshotConfig)));
        SDK_SnapshotConfig r{};
        // The copy is bounded by the smaller size, so a short record is reported by the check
        // above and not read past its end.
        std::memcpy(&r, bytes->constData(), std::min(sizeof r, size_t(bytes->size())));
        return r;
    }
};

} // namespace

TEST(SnapSchedulePage, PreSnapCountFromTheDevice)
{
    // Below 1 becomes 1 and above 3 becomes 3: -7 shows and sends 1, 40 shows and sends 3. The
    // text and the sent number are checked apart, as the box could be right while the record still
    // held the device's value.
    const struct
    {
        int32_t device;
        const char* shown;
        int32_t sent;
    } cases[] = {{0, "1", 1}, {-7, "1", 1}, {1, "1", 1}, {2, "2", 2},
                 {3, "3", 3}, {5, "3", 3},  {40, "3", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        Page p(equalDays(c.device));
        EXPECT_EQ(p.count()->text(), c.shown);
        p.button("Apply")->click();
        const std::optional<SDK_SnapshotConfig> out = p.sent();
        // Stops here if nothing was sent, because reading an empty optional is undefined.
        ASSERT_TRUE(out);
        EXPECT_EQ(out->preSnapCount, c.sent);
    }
}

// The box can be emptied and typed over: 2 typed over 1 is 2. A typed count outside 1 to 3 is
// brought into it at the keystroke, and the operator told what it became; the page sends what
// it shows.
TEST(SnapSchedulePage, ATypedCountIsCorrectedAtTheKeystrokeAndTold)
{
    QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
    // Text of the newest tip, or an empty string if there was none, as last() needs a list that is
    // not empty.
    const auto lastTip = [&tips] {
        return tips.isEmpty() ? QString() : tips.last().first().toString();
    };
    // The full tip for an empty box, and the beginning of the tip for a corrected number.
    const QString range = "\"Pre Snap\" takes a number from 1 to 3";
    Page p(equalDays(1));
    QLineEdit* count = p.count();
    ASSERT_EQ(count->text(), "1");
    // Puts the cursor at the end without selecting, so that Backspace removes the one digit.
    count->end(false);
    QTest::keyClick(count, Qt::Key_Backspace);
    EXPECT_EQ(count->text(), "");
    QTest::keyClick(count, Qt::Key_2);
    EXPECT_EQ(count->text(), "2");
    // Passing through an empty box while typing is not an error and raises no tip.
    EXPECT_EQ(tips.count(), 0);
    p.button("Apply")->click();
    std::optional<SDK_SnapshotConfig> out = p.sent();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->preSnapCount, 2);

    const struct
    {
        const char* typed;
        const char* tip;
        int sent;
    } cases[] = {
        {"25", ": 25 became 3", 3},
        {"31", ": 31 became 3", 3},
        {"4", ": 4 became 3", 3},
        {"0", ": 0 became 1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // With everything selected the first key replaces the number left by the previous case.
        count->selectAll();
        tips.clear();
        QTest::keyClicks(count, c.typed);
        EXPECT_EQ(count->text(), QString::number(c.sent));
        // One tip for the whole entry: in "25" the 2 is within the range and passes silently, and
        // the 5 makes 25, which becomes 3.
        EXPECT_EQ(tips.count(), 1);
        EXPECT_EQ(lastTip(), range + c.tip);
        tips.clear();
        p.button("Apply")->click();
        // The correction was told while typing, so the save has nothing more to say.
        EXPECT_EQ(tips.count(), 0);
        out = p.sent();
        ASSERT_TRUE(out);
        EXPECT_EQ(out->preSnapCount, c.sent);
    }

    // An empty box stops the save with the range.
    count->selectAll();
    QTest::keyClick(count, Qt::Key_Backspace);
    p.button("OK")->click();
    // No number was there to correct, so the tip is the range without a "became" part.
    EXPECT_EQ(lastTip(), range);
    EXPECT_FALSE(p.sent());
}

TEST(SnapSchedulePage, ApplyAndOkSendWithoutCheckAndKeepTheRest)
{
    const SDK_SnapshotConfig r = equalDays(2);
    for (const char* button : {"Apply", "OK"}) {
        SCOPED_TRACE(button);
        Page p(r);
        QSignalSpy returned(&p.page, &CSnapConfig::returnToMainPanel);
        // All seven days are alike, which the page shows as "All days" instead of opening on
        // today.
        EXPECT_EQ(p.child<QComboBox>("comboBoxWeek")->currentText(), "All days");
        p.button(button)->click();
        const std::optional<SDK_SnapshotConfig> out = p.sent();
        ASSERT_TRUE(out);
        // Compares the whole record, so the 24:00 ends, the seconds and the reserved word all have
        // to come back unchanged.
        EXPECT_EQ(std::memcmp(&*out, &r, sizeof r), 0);
        EXPECT_EQ(returned.count(), QByteArray(button) == "OK" ? 1 : 0);
    }
    // A single day saved keeps 23:59; the untouched words still go back.
    SDK_SnapshotConfig differing = r;
    // One changed section on Sunday makes the days differ, so the page opens on a single day.
    differing.schedule.days[0][0].enable = 9;
    Page p(differing);
    // Index 2 is Tuesday, counted from Sunday as 0, and comes from the date handed to the page.
    ASSERT_EQ(p.child<QComboBox>("comboBoxWeek")->currentIndex(), 2);
    p.button("Apply")->click();
    const std::optional<SDK_SnapshotConfig> out = p.sent();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->reserved4, r.reserved4);
    for (int s = 0; s < MORROW_DAY_SECTIONS; ++s) {
        // The shown Tuesday gets what its time boxes hold, 23:59 for a 24:00 end, while its
        // seconds stay 33.
        EXPECT_EQ(out->schedule.days[2][s].endHour, 23);
        EXPECT_EQ(out->schedule.days[2][s].endMinute, 59);
        EXPECT_EQ(out->schedule.days[2][s].endSecond, 33);
        EXPECT_EQ(out->schedule.days[2][s].enable, s % 2);
        // Wednesday was not on show, so its 24:00 end is untouched.
        EXPECT_EQ(out->schedule.days[3][s].endHour, 24);
    }
}

TEST(SnapSchedulePage, AlarmColumnAlwaysShown)
{
    Page p(equalDays());
    // isHidden() tells whether the widget itself was hidden, whatever the state of its parents.
    EXPECT_FALSE(p.child<QLabel>("labelAlarm")->isHidden());
    for (int row = 1; row <= 4; ++row) {
        auto* alarm = p.child<QCheckBox>(QStringLiteral("checkBoxAlarm%1").arg(row));
        EXPECT_FALSE(alarm->isHidden());
        EXPECT_TRUE(alarm->isChecked());
        // The record marks each section as alarm, so the general box of the same row has to be
        // clear.
        EXPECT_FALSE(p.child<QCheckBox>(QStringLiteral("checkBoxGeneral%1").arg(row))->isChecked());
    }
    // Four sections are on show; boxes of rows 5 and 6 exist in the page but stay hidden.
    EXPECT_TRUE(p.child<QTimeEdit>("timeEditBeginTime5")->isHidden());
    EXPECT_TRUE(p.child<QTimeEdit>("timeEditEndTime6")->isHidden());
}

TEST(SnapSchedulePage, ModeClickWritesAtOnce)
{
    Page p(equalDays(2, 0));
    auto* closed = p.child<QRadioButton>("radioButtonClosed");
    EXPECT_TRUE(closed->isChecked());
    auto* start = p.child<QTimeEdit>("timeEditBeginTime1");
    // The time boxes can be edited in automatic mode, and are locked in the closed and manual
    // modes.
    EXPECT_FALSE(start->isEnabled());
    p.child<QRadioButton>("radioButtonAuto")->click();
    EXPECT_TRUE(start->isEnabled());
    // Read straight from the page's buffer with no save before it, which shows that the click
    // itself writes the mode: 2 for automatic, and 1 for manual below.
    EXPECT_EQ(reinterpret_cast<const SDK_SnapshotConfig*>(p.page.configBuffer())->snapshotMode, 2);
    p.child<QRadioButton>("radioButtonManual")->click();
    EXPECT_FALSE(start->isEnabled());
    EXPECT_EQ(reinterpret_cast<const SDK_SnapshotConfig*>(p.page.configBuffer())->snapshotMode, 1);
    QSignalSpy returned(&p.page, &CSnapConfig::returnToMainPanel);
    p.button("Cancel")->click();
    EXPECT_EQ(returned.count(), 1);
    // The buffer has changed by now, yet Cancel leaves the page without sending it.
    EXPECT_EQ(p.harness.takeSent(), std::nullopt);
}
