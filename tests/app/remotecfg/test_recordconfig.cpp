// The record schedule page through the page harness: the day it opens on, the schedule's day
// switching and end-of-day rule, masks, hidden widgets that are still saved, the mode clicks,
// the record-length check, and the bytes it leaves alone.
#include "configpageharness.h"
#include "crecordconfig.h"
#include "fancymessagebox.h"
#include "morrow.h"
#include "tipplaces.h"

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
#include <utility>

namespace {

// Fixed dates keep the tests independent of the real clock. Saturday and Sunday cover the wrap of
// the week: Qt numbers Sunday 7, while the schedule and the week list put it at 0.
const QDate kSaturday(2026, 12, 12);
const QDate kSunday(2026, 12, 13);
const QDate kMonday(2026, 12, 14);
const QDate kWednesday(2026, 12, 16);

// Every day of its own: day d's section s runs from d:s to (d + 1):(30 + s), mask General.
RECORDSETTING_CONFIG distinctDays()
{
    RECORDSETTING_CONFIG r{};
    r.hasAlarmType = 1;
    // Must not be 0, or the page refuses to save and the tests that expect a sent record fail.
    r.recordLengthMinutes = 60;
    // Mode 2 is the automatic one, in which the schedule rows can be edited.
    r.recordMode = 2;
    for (int d = 0; d < MORROW_WEEK_DAYS; ++d) {
        for (int s = 0; s < MORROW_DAY_SECTIONS; ++s) {
            // The order is enable, start hour, minute, second, end hour, minute, second. Day 1,
            // section 0 thus runs from 01:00:00 to 02:30:00. No two sections of the week are
            // alike, so a value read from the wrong day or row is noticed.
            r.schedule.days[d][s] = {1, d, s, 0, d + 1, 30 + s, 0};
            r.sectionTypes[d][s] = MORROW_SECTION_GENERAL;
        }
    }
    return r;
}

// Every day the same: 08:00 to the end of the day, all three types.
RECORDSETTING_CONFIG equalDays()
{
    // Starts from the other record to keep its length, mode and flags; only the schedule and the
    // masks are replaced.
    RECORDSETTING_CONFIG r = distinctDays();
    for (int d = 0; d < MORROW_WEEK_DAYS; ++d) {
        for (int s = 0; s < MORROW_DAY_SECTIONS; ++s) {
            // Hour 24 is the record's way to write the end of the day. QTime cannot hold it, so
            // the page has to show something else.
            r.schedule.days[d][s] = {1, 8, 0, 0, 24, 0, 0};
            r.sectionTypes[d][s] = 7;
        }
    }
    return r;
}

// Holds a page that has been opened and answered, with helpers to reach its widgets and what it
// sent. The members are built in the order declared, so the day and the harness exist before the
// page and outlive it.
struct Page
{
    QDate today = kMonday;
    ConfigPageHarness harness{3, 2};
    // The page asks this function for the day instead of the system clock. It reads the member on
    // every call, so a test can change today before the next load. It also holds this, so the
    // struct must stay where it was built.
    CRecordConfig page{nullptr, [this] { return today; }};

    explicit Page(const RECORDSETTING_CONFIG& record, QDate day = kMonday) : today(day)
    {
        EXPECT_TRUE(harness.open(&page));
        EXPECT_EQ(harness.requestedCode(), OVK_CFG_RECORD);
        harness.answer(record);
    }

    // A missing widget is recorded as a failure under its object name before the null pointer is
    // returned, so the log tells which name was not found.
    template <class W> W* child(const QString& name)
    {
        W* widget = page.findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    QComboBox* week() { return child<QComboBox>("comboBoxWeek"); }
    // Rows count from 1 and the record's sections from 0: row 1 shows section 0, row 6 section 5.
    QTimeEdit* start(int row)
    {
        return child<QTimeEdit>(QStringLiteral("timeEditBeginTime%1").arg(row));
    }
    QTimeEdit* end(int row)
    {
        return child<QTimeEdit>(QStringLiteral("timeEditEndTime%1").arg(row));
    }
    // The object name is put together from type and row: "General" and 2 give checkBoxGeneral2.
    QCheckBox* box(const char* type, int row)
    {
        return child<QCheckBox>(QStringLiteral("checkBox%1%2").arg(QLatin1String(type)).arg(row));
    }
    // Buttons are found by the text on them, the first match winning, so a changed caption fails
    // here by name.
    QToolButton* button(const QString& text)
    {
        for (QToolButton* b : page.findChildren<QToolButton*>())
            if (b->text() == text)
                return b;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    // A view into the page's own buffer, not a copy. It shows what clicks and day switches have
    // written before any save, and is valid only as long as the page.
    const RECORDSETTING_CONFIG& buffer()
    {
        return *reinterpret_cast<const RECORDSETTING_CONFIG*>(page.configBuffer());
    }
    // The record the last save sent; the buffer's when none was sent.
    std::optional<RECORDSETTING_CONFIG> sent()
    {
        const std::optional<QByteArray> bytes = harness.takeSent();
        // An empty optional tells that nothing was sent; the tests check for it before they read
        // the record.
        if (!bytes)
            return std::nullopt;
        EXPECT_EQ(harness.sentCode(), OVK_CFG_RECORD);
        EXPECT_EQ(bytes->size(), int(sizeof(RECORDSETTING_CONFIG)));
        RECORDSETTING_CONFIG r{};
        // The copy takes the smaller of the two sizes, so a record of the wrong length is reported
        // by the check above without reading or writing past either end. Bytes that did not arrive
        // stay zero.
        std::memcpy(&r, bytes->constData(), std::min(sizeof r, size_t(bytes->size())));
        return r;
    }
};

// Compares all bytes, so fields that no widget shows count as well. A failure tells that the
// records differ, not where.
bool sameBytes(const RECORDSETTING_CONFIG& a, const RECORDSETTING_CONFIG& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST(RecordSchedulePage, OpensOnTodayWhenTheDaysDiffer)
{
    const struct
    {
        QDate today;
        // The expected index is also the day's number in the record, so the times can be worked
        // out from it: on Wednesday, index 3, row 1 starts at 03:00 and row 2 ends at 04:31.
        int index;
    } cases[] = {{kSunday, 0}, {kMonday, 1}, {kWednesday, 3}, {kSaturday, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Page p(distinctDays(), c.today);
        EXPECT_TRUE(p.page.isEnabled());
        EXPECT_EQ(p.week()->currentIndex(), c.index);
        EXPECT_EQ(p.start(1)->time(), QTime(c.index, 0));
        EXPECT_EQ(p.end(2)->time(), QTime(c.index + 1, 31));
    }
}

TEST(RecordSchedulePage, WeekItems)
{
    // The order matters beyond the labels: items 0 to 6 are used as day numbers in the record, and
    // the other tests select "All days" as item 7.
    Page p(distinctDays());
    QStringList items;
    for (int i = 0; i < p.week()->count(); ++i)
        items << p.week()->itemText(i);
    EXPECT_EQ(items, QStringList({"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                                  "Saturday", "All days"}));
}

// One differing value is enough to open on the current day, even if the page does not show it: the
// enable word, the seconds and the masks of the hidden rows all count.
TEST(RecordSchedulePage, OpensOnAllDaysOnlyWhenEveryDayIsTheSame)
{
    const struct
    {
        const char* what;
        void (*change)(RECORDSETTING_CONFIG&);
        int index;
    } cases[] = {
        {"all equal", [](RECORDSETTING_CONFIG&) {}, 7},
        {"an enable word differs",
         [](RECORDSETTING_CONFIG& r) { r.schedule.days[4][2].enable = 0; }, 1},
        {"a second differs", [](RECORDSETTING_CONFIG& r) { r.schedule.days[6][0].endSecond = 5; },
         1},
        {"a hidden section's mask differs",
         [](RECORDSETTING_CONFIG& r) { r.sectionTypes[0][5] = 1; }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RECORDSETTING_CONFIG r = equalDays();
        c.change(r);
        Page p(r, kMonday);
        EXPECT_EQ(p.week()->currentIndex(), c.index);
        EXPECT_EQ(p.week()->currentText(), c.index == 7 ? "All days" : "Monday");
        // The times are the same in every case, because the changes touch Sunday, Thursday and
        // Saturday but never the Monday that is then shown. The stored 24:00 appears as 23:59.
        EXPECT_EQ(p.start(1)->time(), QTime(8, 0));
        EXPECT_EQ(p.end(1)->time(), QTime(23, 59));
    }
}

// 24:00 shows 23:59; a day saved alone keeps 23:59, "All days" writes the end of the day.
TEST(RecordSchedulePage, EndOfTheDay)
{
    {
        SCOPED_TRACE("all days");
        Page p(equalDays());
        // Row 2 gets a real end time, as the counterexample: 22:00 has to be saved as it stands.
        p.end(2)->setTime(QTime(22, 0));
        // Row 3 is moved away and back, so its 23:59 comes from an edit and not from the load. It
        // must still be saved as 24:00.
        p.end(3)->setTime(QTime(12, 0));
        p.end(3)->setTime(QTime(23, 59));
        p.button("Apply")->click();
        const std::optional<RECORDSETTING_CONFIG> out = p.sent();
        ASSERT_TRUE(out);
        for (int d = 0; d < MORROW_WEEK_DAYS; ++d) {
            // Section 1 is left out because it now ends at 22:00. Sections 4 and 5 belong to the
            // hidden rows and follow the same rule.
            for (int s : {0, 2, 3, 4, 5}) {
                EXPECT_EQ(out->schedule.days[d][s].endHour, 24) << d << " " << s;
                EXPECT_EQ(out->schedule.days[d][s].endMinute, 0);
            }
            EXPECT_EQ(out->schedule.days[d][1].endHour, 22);
        }
    }
    {
        SCOPED_TRACE("one day");
        RECORDSETTING_CONFIG r = equalDays();
        // One changed enable word on Sunday makes the days differ, so the page opens on Monday
        // alone and not on "All days".
        r.schedule.days[0][0].enable = 0;
        Page p(r, kMonday);
        // The checks below only mean something with a single day selected, so the test stops here
        // otherwise.
        ASSERT_EQ(p.week()->currentIndex(), 1);
        p.button("Apply")->click();
        const std::optional<RECORDSETTING_CONFIG> out = p.sent();
        ASSERT_TRUE(out);
        for (int s = 0; s < MORROW_DAY_SECTIONS; ++s) {
            // No time was edited, yet all six sections of Monday change from 24:00 to 23:59,
            // because the save writes the rows of the selected day.
            EXPECT_EQ(out->schedule.days[1][s].endHour, 23);
            EXPECT_EQ(out->schedule.days[1][s].endMinute, 59);
            // Tuesday was never shown and keeps its 24:00.
            EXPECT_EQ(out->schedule.days[2][s].endHour, 24);
        }
    }
}

TEST(RecordSchedulePage, MaskBitsAndTheirBoxes)
{
    const struct
    {
        // Bit 1 is General, 2 is Alarm and 4 is Detect. Bits without a box are lost when the shown
        // day is saved: 0x105 is 0x100 + 4 + 1, so General and Detect are checked and 5 is stored,
        // while 8 checks nothing and stores 0.
        int32_t mask;
        bool general, detect, alarm;
        int32_t stored;
    } cases[] = {
        {7, true, true, true, 7},   {8, false, false, false, 0}, {1, true, false, false, 1},
        {4, false, true, false, 4}, {2, false, false, true, 2},  {0x105, true, true, false, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        RECORDSETTING_CONFIG r = distinctDays();
        r.sectionTypes[1][0] = c.mask;
        // The sixth section has no visible row, but its mask passes through the hidden boxes and
        // is reduced in the same way.
        r.sectionTypes[1][5] = c.mask;
        // The same mask on Tuesday is the control: it has to come back with its unknown bits.
        r.sectionTypes[2][0] = c.mask;
        Page p(r, kMonday);
        EXPECT_EQ(p.box("General", 1)->isChecked(), c.general);
        EXPECT_EQ(p.box("Detect", 1)->isChecked(), c.detect);
        EXPECT_EQ(p.box("Alarm", 1)->isChecked(), c.alarm);
        p.button("Apply")->click();
        const std::optional<RECORDSETTING_CONFIG> out = p.sent();
        ASSERT_TRUE(out);
        EXPECT_EQ(out->sectionTypes[1][0], c.stored);
        EXPECT_EQ(out->sectionTypes[1][5], c.stored);
        // Another day is not stored.
        EXPECT_EQ(out->sectionTypes[2][0], c.mask);
    }
    Page p(distinctDays(), kMonday);
    // Every section starts with General alone. Row 2 swaps it for Detect, and row 3 gains Alarm
    // beside it, so both clearing and adding a bit are covered.
    p.box("General", 2)->setChecked(false);
    p.box("Detect", 2)->setChecked(true);
    p.box("Alarm", 3)->setChecked(true);
    // Saves through OK this time, which has to store the rows just as Apply does.
    p.button("OK")->click();
    const std::optional<RECORDSETTING_CONFIG> out = p.sent();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->sectionTypes[1][1], MORROW_SECTION_DETECT);
    EXPECT_EQ(out->sectionTypes[1][2], MORROW_SECTION_GENERAL | MORROW_SECTION_ALARM);
}

// The flags hide widgets whose fields still load and save.
TEST(RecordSchedulePage, HiddenWidgetsStillLoadAndSave)
{
    RECORDSETTING_CONFIG r = distinctDays();
    r.hasAlarmType = 0;
    r.hasSd = 0;
    r.hasUsb = 0;
    r.sdEnabled = 1;
    // Any nonzero value checks the box, and the save then writes 1, so the 9 does not come back.
    r.usbEnabled = 9;
    r.sectionTypes[1][0] = MORROW_SECTION_ALARM;
    Page p(r, kMonday);
    // isHidden() asks for the widget's own state, so the answer does not depend on whether the
    // page itself is on screen.
    EXPECT_TRUE(p.child<QLabel>("labelAlarm")->isHidden());
    for (int row = 1; row <= 4; ++row)
        EXPECT_TRUE(p.box("Alarm", row)->isHidden()) << row;
    EXPECT_TRUE(p.box("Alarm", 1)->isChecked());
    QCheckBox* sd = p.child<QCheckBox>("checkBoxEnableSD");
    QCheckBox* usb = p.child<QCheckBox>("checkBoxEnableUSB");
    EXPECT_TRUE(sd->isHidden());
    EXPECT_TRUE(usb->isHidden());
    EXPECT_TRUE(sd->isChecked());
    EXPECT_TRUE(usb->isChecked());
    // Rows 5 and 6 stay hidden whatever the flags say; box 5 is still hidden below when the alarm
    // type is present.
    for (int row = 5; row <= 6; ++row)
        EXPECT_TRUE(p.start(row)->isHidden()) << row;
    // Changing a hidden box must still reach the record, which shows that the save reads the
    // widget and does not skip it.
    sd->setChecked(false);
    p.button("Apply")->click();
    std::optional<RECORDSETTING_CONFIG> out = p.sent();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->sectionTypes[1][0], MORROW_SECTION_ALARM);
    EXPECT_EQ(out->sdEnabled, 0);
    EXPECT_EQ(out->usbEnabled, 1);
    EXPECT_EQ(out->hasAlarmType, 0);

    // A later record that has them shows them again.
    r.hasAlarmType = 1;
    r.hasSd = 1;
    // 2 instead of 1, because any nonzero flag has to show the box.
    r.hasUsb = 2;
    // The page is left and opened again, as on a second visit, so the flags must be applied anew
    // on each load and not only at the first one.
    p.page.hide();
    ASSERT_TRUE(p.harness.open(&p.page));
    p.harness.answer(r);
    EXPECT_FALSE(p.child<QLabel>("labelAlarm")->isHidden());
    EXPECT_FALSE(p.box("Alarm", 4)->isHidden());
    EXPECT_TRUE(p.box("Alarm", 5)->isHidden());
    EXPECT_FALSE(sd->isHidden());
    EXPECT_FALSE(usb->isHidden());
}

TEST(RecordSchedulePage, ModeClicksWriteAtOnce)
{
    RECORDSETTING_CONFIG r = distinctDays();
    r.recordMode = 1;
    Page p(r);
    auto* manual = p.child<QRadioButton>("radioButtonManual");
    auto* autoMode = p.child<QRadioButton>("radioButtonAuto");
    auto* closed = p.child<QRadioButton>("radioButtonClosed");
    EXPECT_TRUE(manual->isChecked());
    // Outside the automatic mode the rows are locked, but the week list stays usable so that the
    // schedule can still be looked through.
    EXPECT_FALSE(p.start(1)->isEnabled());
    EXPECT_FALSE(p.box("General", 4)->isEnabled());
    EXPECT_TRUE(p.week()->isEnabled());

    autoMode->click();
    EXPECT_TRUE(p.start(1)->isEnabled());
    EXPECT_TRUE(p.box("Alarm", 2)->isEnabled());
    // The mode is in the buffer straight after the click, before any save. The values are 0 for
    // closed, 1 for manual and 2 for automatic.
    EXPECT_EQ(p.buffer().recordMode, 2);
    closed->click();
    EXPECT_FALSE(p.end(3)->isEnabled());
    EXPECT_EQ(p.buffer().recordMode, 0);
    QSignalSpy returned(&p.page, &CRecordConfig::returnToMainPanel);
    p.button("Cancel")->click();
    EXPECT_EQ(returned.count(), 1);
    // Cancel sends nothing, although the clicks have already changed the buffer.
    EXPECT_EQ(p.harness.takeSent(), std::nullopt);

    // A mode of no radio leaves radios and rows and goes back as it came.
    r.recordMode = 5;
    Page other(r);
    EXPECT_FALSE(other.child<QRadioButton>("radioButtonAuto")->isChecked());
    EXPECT_FALSE(other.child<QRadioButton>("radioButtonManual")->isChecked());
    EXPECT_FALSE(other.child<QRadioButton>("radioButtonClosed")->isChecked());
    EXPECT_TRUE(other.start(1)->isEnabled());
    other.button("Apply")->click();
    const std::optional<RECORDSETTING_CONFIG> out = other.sent();
    ASSERT_TRUE(out);
    // The save must not work out the mode from the radios, since none is checked here and the 5
    // would be lost.
    EXPECT_EQ(out->recordMode, 5);
}

TEST(RecordSchedulePage, RecordLengthMustBeGiven)
{
    // Shared by all the cases, so it is cleared before each click.
    QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
    const struct
    {
        const char* length;
        bool sends;
    } cases[] = {{"", false}, {"0", false}, {"1", true}, {"120", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        for (const char* button : {"Apply", "OK"}) {
            SCOPED_TRACE(button);
            Page p(distinctDays());
            QSignalSpy returned(&p.page, &CRecordConfig::returnToMainPanel);
            // setText() bypasses the keyboard, so only the check made at the save is tested here.
            p.child<QLineEdit>("lineEditRecordLen")->setText(c.length);
            // Zero is a proper value for this field. Setting it in every case shows that a zero
            // stops the save only in the record length.
            p.child<QLineEdit>("lineEditPreRecord")->setText("0");
            tips.clear();
            // Made before the click, so that it is in place when the tip appears.
            TipPlaces places;
            p.button(button)->click();
            const std::optional<RECORDSETTING_CONFIG> out = p.sent();
            EXPECT_EQ(out.has_value(), c.sends);
            if (out) {
                EXPECT_EQ(out->recordLengthMinutes, QByteArray(c.length).toInt());
                EXPECT_EQ(out->preRecordSeconds, 0);
            } else {
                ASSERT_EQ(tips.count(), 1);
                EXPECT_EQ(tips.at(0).at(0).toString(), "record length can't empty");
                // The tip has to appear beside the field it is about, not just anywhere on the
                // page.
                EXPECT_TRUE(places.standsBy("record length can't empty",
                                            p.child<QLineEdit>("lineEditRecordLen")));
            }
            // Only an OK that has sent its record leaves the page; a refused one stays, so that
            // the entry can be corrected.
            EXPECT_EQ(returned.count(), c.sends && QByteArray(button) == "OK" ? 1 : 0);
        }
    }
}

// Values above the boxes' ranges cannot be typed, and the operator is told the range; a box left
// with what a refused keystroke left stops the save, saying so, until what it shows is changed.
// The device's own values go back unless edited.
TEST(RecordSchedulePage, NumberBoxesRefuseWhatCannotBeInRange)
{
    RECORDSETTING_CONFIG r = distinctDays();
    // Both values lie outside what can be typed, 200 above 120 and -4 below 0. They must be shown
    // and sent back as they are, because the range applies to typing only.
    r.recordLengthMinutes = 200;
    r.preRecordSeconds = -4;
    Page p(r);
    auto* length = p.child<QLineEdit>("lineEditRecordLen");
    auto* preRecord = p.child<QLineEdit>("lineEditPreRecord");
    EXPECT_EQ(length->text(), "200");
    EXPECT_EQ(preRecord->text(), "-4");
    p.button("Apply")->click();
    std::optional<RECORDSETTING_CONFIG> out = p.sent();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->recordLengthMinutes, 200);
    EXPECT_EQ(out->preRecordSeconds, -4);

    const QString lengthRange = "\"RecordLen\" takes a number from 0 to 120";
    const QString preRecordRange = "\"PreRecord\" takes a number from 0 to 30";
    QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
    length->clear();
    // The first two keys give 12; the third would give 121, so it is refused and 12 stays. In the
    // other box 31 stops at 3 in the same way.
    QTest::keyClicks(length, "121");
    EXPECT_EQ(length->text(), "12");
    preRecord->clear();
    QTest::keyClicks(preRecord, "31");
    EXPECT_EQ(preRecord->text(), "3");
    ASSERT_EQ(tips.count(), 2);
    EXPECT_EQ(tips.at(0).at(0).toString(), lengthRange);
    EXPECT_EQ(tips.at(1).at(0).toString(), preRecordRange);
    const struct
    {
        QLineEdit* box;
        const char* label;
        const char* range;
        const char* shown;
        const char* retyped;
    } refusals[] = {
        {length, "RecordLen", "0 to 120", "12", "20"},
        {preRecord, "PreRecord", "0 to 30", "3", "30"},
    };
    // The order of the table matters. Both boxes hold a leftover at first, but a save reports only
    // one, the record length. The pre-record tip can appear only after the first round has put the
    // length right.
    for (const auto& [box, label, range, shown, retyped] : refusals) {
        // Tries one save and expects no record and exactly one tip, which names the field, the
        // text it shows now and its range.
        const auto refused = [&](const QString& now) {
            tips.clear();
            p.button("Apply")->click();
            EXPECT_FALSE(p.sent().has_value());
            ASSERT_EQ(tips.count(), 1);
            EXPECT_EQ(tips.at(0).at(0).toString(),
                      QStringLiteral("\"%1\" shows %2, not what was typed: type a number from %3")
                          .arg(QLatin1String(label), now, QLatin1String(range)));
        };
        refused(QLatin1String(shown));
        // A key added to what the refusal left does not make it the operator's; a changed one
        // does.
        QTest::keyClick(box, Qt::Key_0);
        // The text is now 120, or 30 in the second round. Both are within range, so it is only the
        // earlier refused key that still stops the save.
        refused(QLatin1String(shown) + QLatin1Char('0'));
        // Moves the cursor behind the last character without selecting anything, so the two
        // Backspaces delete from the end. 120 becomes 1 and typing 20 makes it 120 again; 30
        // becomes empty and is typed anew.
        box->end(false);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QLatin1String(retyped));
    }
    p.button("Apply")->click();
    out = p.sent();
    ASSERT_TRUE(out);
    // The same 120 that was refused above is now accepted, because the operator has typed over the
    // leftover digits. Both values are the top of their range.
    EXPECT_EQ(out->recordLengthMinutes, 120);
    EXPECT_EQ(out->preRecordSeconds, 30);
}

// Emptied, the pre-record time would go to the device as 0: the save stops with a tip that names
// the field.
TEST(RecordSchedulePage, AnEmptiedPreRecordStopsTheSave)
{
    Page p(distinctDays());
    auto* preRecord = p.child<QLineEdit>("lineEditPreRecord");
    preRecord->selectAll();
    QTest::keyClick(preRecord, Qt::Key_Delete);
    // Made after the key press, so it counts only the tips that come from the save.
    QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
    for (const char* button : {"Apply", "OK"}) {
        SCOPED_TRACE(button);
        QSignalSpy returned(&p.page, &CRecordConfig::returnToMainPanel);
        tips.clear();
        p.button(button)->click();
        EXPECT_FALSE(p.sent().has_value());
        ASSERT_EQ(tips.count(), 1);
        EXPECT_EQ(tips.at(0).at(0).toString(), "\"PreRecord\" takes a number from 0 to 30");
        // OK must not leave the page either, or the operator would take the record as saved.
        EXPECT_EQ(returned.count(), 0);
    }
    // A typed 0 is saved although an empty box is not: the page tells a given zero from a missing
    // one.
    QTest::keyClicks(preRecord, "0");
    p.button("Apply")->click();
    const std::optional<RECORDSETTING_CONFIG> out = p.sent();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->preRecordSeconds, 0);
}

TEST(RecordSchedulePage, DaySwitchesKeepTheEdits)
{
    // Monday's first section ends at 02:30.
    Page p(distinctDays(), kMonday);
    // The new start stays before that end, because a section that ends before it starts is not
    // sent.
    p.start(1)->setTime(QTime(2, 10));
    p.box("Detect", 4)->setChecked(true);
    // Leaving Monday stores its rows in the buffer before Tuesday's are shown. Tuesday's row 1
    // starts at 02:00 and has no Detect, so neither edit has leaked into it.
    p.week()->setCurrentIndex(2);
    EXPECT_EQ(p.start(1)->time(), QTime(2, 0));
    EXPECT_FALSE(p.box("Detect", 4)->isChecked());
    p.week()->setCurrentIndex(1);
    EXPECT_EQ(p.start(1)->time(), QTime(2, 10));
    EXPECT_TRUE(p.box("Detect", 4)->isChecked());
    p.button("Apply")->click();
    const std::optional<RECORDSETTING_CONFIG> out = p.sent();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->schedule.days[1][0].startHour, 2);
    EXPECT_EQ(out->schedule.days[1][0].startMinute, 10);
    EXPECT_EQ(out->sectionTypes[1][3], MORROW_SECTION_GENERAL | MORROW_SECTION_DETECT);
    // The whole record is compared, so it also shows that Tuesday, which was displayed and left
    // again, has not changed. Monday's start hour goes from 1 to 2, the minute from 0 to 10, and
    // one mask gains a bit.
    RECORDSETTING_CONFIG expected = distinctDays();
    expected.schedule.days[1][0].startHour = 2;
    expected.schedule.days[1][0].startMinute = 10;
    expected.sectionTypes[1][3] = MORROW_SECTION_GENERAL | MORROW_SECTION_DETECT;
    EXPECT_TRUE(sameBytes(*out, expected));
}

TEST(RecordSchedulePage, AllDaysTakesTheRowsForEveryDay)
{
    Page p(distinctDays(), kMonday);
    // This start lies after Monday's end at 02:30, yet the day switch still stores it. It never
    // reaches a save, because the "All days" rows overwrite Monday later on.
    p.start(1)->setTime(QTime(5, 10));
    // To "All days": Monday is kept, Sunday's sections stand for every day.
    p.week()->setCurrentIndex(7);
    EXPECT_EQ(p.start(1)->time(), QTime(0, 0));
    EXPECT_EQ(p.buffer().schedule.days[1][0].startHour, 5);
    // Sunday's second section ends at 01:31.
    p.start(2)->setTime(QTime(1, 15));
    // To Tuesday: every day takes the rows first.
    p.week()->setCurrentIndex(2);
    // Tuesday shows Sunday's edited start, which is only possible if the rows were written to
    // every day before Tuesday was read.
    EXPECT_EQ(p.start(2)->time(), QTime(1, 15));
    for (int d = 0; d < MORROW_WEEK_DAYS; ++d) {
        EXPECT_EQ(p.buffer().schedule.days[d][1].startHour, 1) << d;
        EXPECT_EQ(p.buffer().schedule.days[d][1].startMinute, 15) << d;
        // The first section carries Sunday's 00:00 to 01:30 everywhere, so Monday's own 05:10 is
        // gone.
        EXPECT_EQ(p.buffer().schedule.days[d][0].startHour, 0) << d;
        EXPECT_EQ(p.buffer().schedule.days[d][0].endHour, 1) << d;
    }
    p.week()->setCurrentIndex(7);
    p.button("Apply")->click();
    const std::optional<RECORDSETTING_CONFIG> out = p.sent();
    ASSERT_TRUE(out);
    // Compares each day with Sunday over all bytes of its six sections, so the enable words and
    // seconds have to agree too.
    for (int d = 1; d < MORROW_WEEK_DAYS; ++d) {
        EXPECT_EQ(
            std::memcmp(out->schedule.days[d], out->schedule.days[0], sizeof out->schedule.days[0]),
            0)
            << d;
    }
}

// What the load selects is no day switch: rows edited before a new record do not go into it.
TEST(RecordSchedulePage, TheLoadsSelectionStoresNothing)
{
    Page p(distinctDays(), kMonday);
    p.start(1)->setTime(QTime(5, 10));
    // With another day as today, the load has to move the selection from Monday to Wednesday. That
    // is the same change of index that an operator's day switch makes.
    p.today = kWednesday;
    p.page.hide();
    ASSERT_TRUE(p.harness.open(&p.page));
    p.harness.answer(distinctDays());
    EXPECT_EQ(p.week()->currentIndex(), 3);
    // A second answer arrives without reopening the page and moves the selection to "All days".
    p.harness.answer(equalDays());
    EXPECT_EQ(p.week()->currentIndex(), 7);
    // Edited under "All days", where a switch would write the rows to the whole week. If the next
    // load counted as one, 05:10 would stand in every day of the new record.
    p.start(1)->setTime(QTime(5, 10));
    p.harness.answer(distinctDays());
    EXPECT_EQ(p.week()->currentIndex(), 3);
    EXPECT_TRUE(sameBytes(p.buffer(), distinctDays()));
    // The save writes Wednesday's rows, which hold the values just loaded, so the record still has
    // to match.
    p.button("Apply")->click();
    const std::optional<RECORDSETTING_CONFIG> out = p.sent();
    ASSERT_TRUE(out);
    EXPECT_TRUE(sameBytes(*out, distinctDays()));
}

// Whatever the page does not edit goes back byte for byte.
TEST(RecordSchedulePage, UntouchedBytesGoBackAsTheyCame)
{
    RECORDSETTING_CONFIG r{};
    auto* raw = reinterpret_cast<uint8_t*>(&r);
    // Fills the record with a pattern in which neighbouring bytes differ, starting 11, 48, 85, so
    // a byte that is cleared, shifted or overwritten shows up. Only the fields set below are
    // replaced, with values the page can show and save unchanged.
    for (size_t i = 0; i < sizeof r; ++i)
        raw[i] = uint8_t(i * 37 + 11);
    r.hasAlarmType = 1;
    r.hasSd = 1;
    r.hasUsb = 1;
    r.redundancy = 1;
    r.sdEnabled = 1;
    r.usbEnabled = 0;
    r.preRecordSeconds = 7;
    r.recordLengthMinutes = 45;
    r.recordMode = 2;
    for (int d = 0; d < MORROW_WEEK_DAYS; ++d) {
        for (int s = 0; s < MORROW_DAY_SECTIONS; ++s) {
            // The enable word and the seconds keep their pattern bytes on purpose. The page offers
            // no box for them and has to carry them through.
            TimeSection& section = r.schedule.days[d][s];
            // Each section in order: one that ends before it starts is not sent.
            section.startHour = (d * 3 + s) % 12;
            section.startMinute = (d * 7 + s * 11) % 60;
            // The end hour lies between 12 and 23 and the start hour between 0 and 11, so every
            // section is in order and none ends at 24, which a save would turn into 23:59. Day 6,
            // section 5 runs from 11:37 to 19:23.
            section.endHour = 12 + (d + s * 5) % 12;
            section.endMinute = (d * 13 + s) % 60;
            // Stays within 0 to 7, because the save drops any higher bits of the day shown.
            r.sectionTypes[d][s] = (d + s) % 8;
        }
    }
    // The save rewrites the selected day from the rows, so the first, second and last day of the
    // week are each tried as that day.
    for (const QDate& today : {kSunday, kMonday, kSaturday}) {
        SCOPED_TRACE(today.toString().toStdString());
        Page p(r, today);
        p.button("Apply")->click();
        const std::optional<RECORDSETTING_CONFIG> out = p.sent();
        ASSERT_TRUE(out);
        EXPECT_TRUE(sameBytes(*out, r));
    }
}

// A time that is no time of day goes back as it came unless its box is edited.
TEST(RecordSchedulePage, TimesOfNoDayGoBackUnlessEdited)
{
    RECORDSETTING_CONFIG r = distinctDays();
    r.schedule.days[1][0].startHour = 30;
    r.schedule.days[1][0].startMinute = 75;
    r.schedule.days[1][0].endHour = -1;
    r.schedule.days[1][1].endHour = 25;
    // Section 4 belongs to a hidden row, so its minute of 60 can only be kept by the page, never
    // corrected by hand.
    r.schedule.days[1][4].startMinute = 60;
    Page p(r, kMonday);
    // An hour of 30 and a minute of 75 make no valid QTime, so the box falls back to 00:00. The
    // save must not take that for an edit.
    EXPECT_EQ(p.start(1)->time(), QTime(0, 0));
    p.button("Apply")->click();
    std::optional<RECORDSETTING_CONFIG> out = p.sent();
    ASSERT_TRUE(out);
    EXPECT_TRUE(sameBytes(*out, r));

    // Only the start of row 1 and the end of row 2 are edited. Each box counts by itself: the end
    // hour of -1 in the same section as the new start still goes back unchanged.
    p.start(1)->setTime(QTime(6, 15));
    p.end(2)->setTime(QTime(7, 0));
    p.button("Apply")->click();
    out = p.sent();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->schedule.days[1][0].startHour, 6);
    EXPECT_EQ(out->schedule.days[1][0].startMinute, 15);
    EXPECT_EQ(out->schedule.days[1][0].endHour, -1);
    EXPECT_EQ(out->schedule.days[1][1].endHour, 7);
    EXPECT_EQ(out->schedule.days[1][4].startMinute, 60);
}

// After a failed read the buffer is the library's, not the device's: nothing goes into it.
TEST(RecordSchedulePage, AFailedReadSendsAndWritesNothing)
{
    // The page must hold back in both states: with no record ever loaded, and with an earlier good
    // one that the failed read has made out of date.
    for (bool loadedBefore : {false, true}) {
        SCOPED_TRACE(loadedBefore ? "after a good read" : "first read");
        ConfigPageHarness harness;
        CRecordConfig page(nullptr, [] { return kMonday; });
        ASSERT_TRUE(harness.open(&page));
        if (loadedBefore) {
            harness.answer(distinctDays());
            page.hide();
            ASSERT_TRUE(harness.open(&page));
        }
        harness.fail(-4);
        // The page is usable after the failure, so the edits below can really be made by an
        // operator.
        EXPECT_TRUE(page.isEnabled());
        // Copies the bytes. A mere view of the buffer would be compared with itself at the end and
        // would always match.
        const QByteArray before(page.configBuffer(), sizeof(RECORDSETTING_CONFIG));
        page.findChild<QLineEdit*>("lineEditRecordLen")->setText("30");
        page.findChild<QTimeEdit*>("timeEditBeginTime1")->setTime(QTime(4, 4));
        // After a good read this click writes the mode to the buffer at once, and the day switch
        // on the next line stores the rows. Both have to leave the buffer alone here.
        page.findChild<QRadioButton*>("radioButtonClosed")->click();
        page.findChild<QComboBox*>("comboBoxWeek")->setCurrentIndex(4);
        // Calls the slot directly, so the refusal has to come from the page's own state and not
        // from a disabled button.
        page.onApply();
        EXPECT_EQ(harness.takeSent(), std::nullopt);
        EXPECT_EQ(QByteArray(page.configBuffer(), sizeof(RECORDSETTING_CONFIG)), before);
    }
}
