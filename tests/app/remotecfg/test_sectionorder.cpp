// A schedule section that ends before it starts never runs: Apply and OK on every page with
// such sections refuse it, naming its channel, day and section, and send nothing. An unused
// section (00:00-00:00), an empty one (start equal to end) and one ending at 24:00 go out.
#include "configpageharness.h"
#include "crecordconfig.h"
#include "csnapconfig.h"
#include "cweekschedule.h"
#include "fancymessagebox.h"
#include "morrow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimeEdit>
#include <QToolButton>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

const QDate kTuesday(2026, 12, 15);
constexpr int kTuesdayIndex = 2;
constexpr int kAllDays = 7;
// The channel index the harness binds; the operator reads it counted from 1.
constexpr int kChannel = 2;

// Unused sections everywhere but one on Monday, so that the page opens on Tuesday.
TimeSectionTable loadedTable()
{
    TimeSectionTable table{};
    table.days[1][0] = TimeSection{1, 1, 0, 0, 2, 0, 0};
    return table;
}

// A schedule page in automatic mode over its own record, as the window hands it.
struct SchedulePage
{
    const char* name;
    std::function<std::unique_ptr<CConfigPageBase>()> build;
    std::function<QByteArray(const TimeSectionTable&)> record;
    // The schedule inside the bytes the page sent.
    std::function<TimeSectionTable(const QByteArray&)> schedule;
};

template <class Record> TimeSectionTable scheduleOf(const QByteArray& bytes)
{
    Record r{};
    std::memcpy(&r, bytes.constData(), std::min(sizeof r, size_t(bytes.size())));
    return r.schedule;
}

template <class Record> QByteArray bytesOf(const Record& r)
{
    return QByteArray(reinterpret_cast<const char*>(&r), int(sizeof r));
}

const SchedulePage PAGES[] = {
    {"Snap Config", [] { return std::make_unique<CSnapConfig>(nullptr, [] { return kTuesday; }); },
     [](const TimeSectionTable& table) {
         SDK_SnapshotConfig r{};
         r.preSnapCount = 1;
         r.snapshotMode = ScheduleAuto;
         r.schedule = table;
         return bytesOf(r);
     },
     &scheduleOf<SDK_SnapshotConfig>},
    {"Record Config",
     [] { return std::make_unique<CRecordConfig>(nullptr, [] { return kTuesday; }); },
     [](const TimeSectionTable& table) {
         RECORDSETTING_CONFIG r{};
         r.recordLengthMinutes = 30;
         r.recordMode = ScheduleAuto;
         r.schedule = table;
         return bytesOf(r);
     },
     &scheduleOf<RECORDSETTING_CONFIG>},
};

struct Open
{
    ConfigPageHarness harness{8, kChannel};
    std::unique_ptr<CConfigPageBase> page;

    Open(const SchedulePage& kind, const TimeSectionTable& table) : page(kind.build())
    {
        EXPECT_TRUE(harness.open(page.get()));
        harness.answer(kind.record(table));
    }

    template <class W> W* child(const QString& name)
    {
        W* widget = page->findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    // Row 1 to 4 of the shown day(s), General ticked.
    void setRow(int row, QTime start, QTime end)
    {
        child<QTimeEdit>(QStringLiteral("timeEditBeginTime%1").arg(row))->setTime(start);
        child<QTimeEdit>(QStringLiteral("timeEditEndTime%1").arg(row))->setTime(end);
        child<QCheckBox>(QStringLiteral("checkBoxGeneral%1").arg(row))->setChecked(true);
    }
    void click(const QString& text)
    {
        for (QToolButton* b : page->findChildren<QToolButton*>()) {
            if (b->text() == text) {
                b->click();
                return;
            }
        }
        ADD_FAILURE() << text.toStdString();
    }
};

TimeSection section(int startHour, int startMinute, int endHour, int endMinute)
{
    return TimeSection{0, startHour, startMinute, 0, endHour, endMinute, 0};
}

bool sameTimes(const TimeSection& a, const TimeSection& b)
{
    return a.startHour == b.startHour && a.startMinute == b.startMinute && a.endHour == b.endHour &&
           a.endMinute == b.endMinute;
}

const struct
{
    const char* what;
    // A change to the record the device sends.
    std::function<void(TimeSectionTable&)> device;
    // The day the operator picks, the row edited and its times; row 0 edits nothing.
    int day;
    int row;
    QTime start;
    QTime end;
    // The refusal; none when the record goes out.
    const char* refusal;
    // Where the sent record then holds what: day, section and times.
    int sentDay;
    int sentSection;
    TimeSection sent;
} CASES[] = {
    {"the section typed on the shown day ends before it starts",
     {},
     kTuesdayIndex,
     1,
     QTime(10, 0),
     QTime(8, 0),
     "Channel 3, Tuesday, TimeSection1 ends at 08:00, before it starts at 10:00",
     0,
     0,
     {}},
    {"one minute short under all days",
     {},
     kAllDays,
     2,
     QTime(12, 0),
     QTime(11, 59),
     "Channel 3, Sunday, TimeSection2 ends at 11:59, before it starts at 12:00",
     0,
     0,
     {}},
    {"the device's section of another day ends before it starts",
     [](TimeSectionTable& t) { t.days[3][1] = section(9, 0, 7, 0); },
     kTuesdayIndex,
     0,
     {},
     {},
     "Channel 3, Wednesday, TimeSection2 ends at 07:00, before it starts at 09:00",
     0,
     0,
     {}},
    {"an unused section",
     {},
     kTuesdayIndex,
     1,
     QTime(0, 0),
     QTime(0, 0),
     nullptr,
     kTuesdayIndex,
     0,
     section(0, 0, 0, 0)},
    {"an empty section: the start equals the end",
     {},
     kTuesdayIndex,
     1,
     QTime(10, 0),
     QTime(10, 0),
     nullptr,
     kTuesdayIndex,
     0,
     section(10, 0, 10, 0)},
    {"a section in order",
     {},
     kTuesdayIndex,
     3,
     QTime(8, 0),
     QTime(10, 0),
     nullptr,
     kTuesdayIndex,
     2,
     section(8, 0, 10, 0)},
    {"to the end of the day under all days",
     {},
     kAllDays,
     1,
     QTime(10, 0),
     QTime(23, 59),
     nullptr,
     5,
     0,
     section(10, 0, 24, 0)},
    // The operator cannot see or mend the hidden sections: they go back as they came.
    {"a hidden section of the device's",
     [](TimeSectionTable& t) { t.days[kTuesdayIndex][4] = section(9, 0, 7, 0); },
     kTuesdayIndex,
     0,
     {},
     {},
     nullptr,
     kTuesdayIndex,
     4,
     section(9, 0, 7, 0)},
};

class SectionOrder : public testing::TestWithParam<SchedulePage>
{};

TEST_P(SectionOrder, ApplyAndOkRefuseASectionThatEndsBeforeItStarts)
{
    const SchedulePage& kind = GetParam();
    QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.what);
        for (const char* button : {"Apply", "OK"}) {
            SCOPED_TRACE(button);
            TimeSectionTable table = loadedTable();
            if (c.device)
                c.device(table);
            Open open(kind, table);
            QSignalSpy returned(open.page.get(), SIGNAL(returnToMainPanel()));
            open.child<QComboBox>("comboBoxWeek")->setCurrentIndex(c.day);
            if (c.row > 0)
                open.setRow(c.row, c.start, c.end);
            tips.clear();
            open.click(QString::fromLatin1(button));
            const std::optional<QByteArray> sent = open.harness.takeSent();
            if (c.refusal) {
                EXPECT_FALSE(sent.has_value());
                ASSERT_GE(tips.count(), 1);
                EXPECT_EQ(tips.last().first().toString(), QString::fromUtf8(c.refusal));
                EXPECT_EQ(returned.count(), 0);
                continue;
            }
            ASSERT_TRUE(sent.has_value());
            EXPECT_EQ(tips.count(), 0);
            const TimeSectionTable out = kind.schedule(*sent);
            EXPECT_TRUE(sameTimes(out.days[c.sentDay][c.sentSection], c.sent));
            EXPECT_EQ(returned.count(), QByteArray(button) == "OK" ? 1 : 0);
        }
    }
}

// In manual or closed mode the rows are disabled and the schedule runs nothing: the device's
// sections go back as they came.
TEST_P(SectionOrder, AScheduleTheModeSetsAsideIsNotJudged)
{
    TimeSectionTable table = loadedTable();
    table.days[kTuesdayIndex][0] = section(9, 0, 7, 0);
    for (const char* mode : {"radioButtonManual", "radioButtonClosed"}) {
        SCOPED_TRACE(mode);
        Open open(GetParam(), table);
        open.child<QRadioButton>(QLatin1String(mode))->click();
        open.click(QStringLiteral("Apply"));
        const std::optional<QByteArray> sent = open.harness.takeSent();
        ASSERT_TRUE(sent.has_value());
        EXPECT_TRUE(
            sameTimes(GetParam().schedule(*sent).days[kTuesdayIndex][0], section(9, 0, 7, 0)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    SchedulePages, SectionOrder, testing::ValuesIn(PAGES),
    [](const testing::TestParamInfo<SchedulePage>& info) {
        return QString::fromLatin1(info.param.name).remove(QLatin1Char(' ')).toStdString();
    });

// The cursor goes to the end box of a refused section the rows show.
TEST(SectionOrderFocus, TheRefusalPointsAtTheEndBoxOfAShownRow)
{
    const TimeSectionTable table = loadedTable();
    Open open(PAGES[0], table);
    open.page->show();
    open.setRow(2, QTime(10, 0), QTime(8, 0));
    open.click(QStringLiteral("Apply"));
    EXPECT_EQ(open.page->focusWidget(), open.child<QTimeEdit>("timeEditEndTime2"));
}

} // namespace
