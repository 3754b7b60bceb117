// The video detection tabs byte for byte through the page harness: the motion, camera masking
// and video loss pages over the shared linkage editor, the motion page's region and its dialog,
// and the container that rebuilds them on every show.
#include "calarmperiod.h"
#include "careaselect.h"
#include "cmotiondetectarea.h"
#include "configpageharness.h"
#include "cvdblinddetect.h"
#include "cvdmotiondetect.h"
#include "cvdvideoloss.h"
#include "cvideodetectconfig.h"
#include "fancymessagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Copies the whole object, so a comparison also covers fields that a page never shows. The array
// owns its copy, and later edits to the record do not reach it.
template <class Record> QByteArray bytes(const Record& record)
{
    return QByteArray(reinterpret_cast<const char*>(&record), int(sizeof record));
}

// Turns sent bytes back into a record for checks on single fields. The checks are EXPECT because
// ASSERT needs a function returning void. The copy stops at the shorter of the two sizes, so a
// wrong length fails the check without reading past the array.
template <class Record> Record parse(const std::optional<QByteArray>& sent)
{
    Record record;
    EXPECT_TRUE(sent.has_value());
    if (sent) {
        EXPECT_EQ(sent->size(), int(sizeof record));
        std::memcpy(&record, sent->constData(), std::min<size_t>(sizeof record, sent->size()));
    }
    return record;
}

// Every byte set to a pattern, then the fields a page shows given values it keeps.
template <class Record> Record patterned(int channels)
{
    Record record;
    auto* raw = reinterpret_cast<uint8_t*>(&record);
    // 13 is odd, so any 256 neighbouring bytes all differ: offset 0 holds 5, offset 1 holds 18,
    // offset 188 holds 145. A field written to the wrong place, or lost in a save, therefore shows
    // up in the byte comparison.
    for (size_t i = 0; i < sizeof record; ++i)
        raw[i] = uint8_t(i * 13 + 5);
    record.header = DetectRecordHeader{1, 1, 1, 1, 1, 1, {9, 9}, channels - 1, 1, 2};
    record.enable = 1;
    AlarmEventHandler& block = record.handler;
    // The masks and the On bytes further down must agree: a mask that is not 0 goes with 1, the
    // empty snapshot mask with 0. A save derives the On bytes, so a disagreement here would break
    // the tests that expect the record back unchanged.
    block.recordMask = 1;
    block.tourMask = 2;
    block.snapshotMask = 0;
    block.alarmOutMask = 3;
    block.recordDelay = 10;
    block.alarmOutDelay = 20;
    for (PtzLink& link : block.ptzLinks)
        link = PtzLink{1, 4};
    block.recordOn = block.tourOn = block.alarmOutOn = block.ptzOn = 1;
    block.snapshotOn = 0;
    // Times the dialog's two-digit edits can show; the seconds keep the pattern.
    for (auto& day : block.timeSections.days) {
        // Section 2, for example, runs from 03:05 to 12:30 and is disabled, while section 3 starts
        // at 04:05 and is enabled. The enable bytes are already 0 or 1, so rewriting them as a
        // flag changes nothing.
        for (int s = 0; s < MORROW_DAY_SECTIONS; ++s) {
            day[s].enable = s % 2;
            day[s].startHour = 1 + s;
            day[s].startMinute = 5;
            day[s].endHour = 12;
            day[s].endMinute = 30;
        }
    }
    block.showMessage = block.sendEmail = block.phoneReport = 1;
    // The branch is discarded at compile time for the video loss record, so that type needs no
    // sensitivity member.
    if constexpr (!std::is_same_v<Record, VIDEO_LOSS_ALARM_CONFIG_INFO>)
        record.sensitivity = 3;
    // A 16 x 12 grid: the words past its rows hold nothing, the bits past its columns go back
    // as received.
    if constexpr (std::is_same_v<Record, MOTION_ALARM_CONFIG_INFO>) {
        // Each word of the region is one row and each bit one column. Words 0 to 11 keep the
        // pattern, including their bits 16 to 31, which lie past the columns.
        record.regionRows = 12;
        record.regionColumns = 16;
        record.gridValid = 1;
        for (int i = 12; i < 32; ++i)
            record.region[i] = 0;
    }
    // Flags are saved as 0 or 1, so they must not keep pattern values here.
    block.buzzer = block.ftpUpload = block.writeLog = 0;
    return record;
}

// Fixture for the tests that hold for all three pages. Each test gets a new harness and a new
// page, and the page starts without a record until the harness answers.
template <class Page> class DetectPage : public testing::Test
{
protected:
    // Searches the page's children at every depth and gives null when no child has both the name
    // and the type.
    template <class Widget = QWidget> Widget* find(const char* name) const
    {
        return page.template findChild<Widget*>(QLatin1String(name));
    }
    // Declared before the page, so it is built first and destroyed last. The two numbers are the
    // ones a matching updateConfig carries after the code.
    ConfigPageHarness harness{3, 1};
    Page page;
};

using DetectPages = testing::Types<CVDVideoLoss, CVDBlindDetect, CVDMotionDetect>;

// Maps a page to its record type and its config code. The primary template has no definition, so a
// page added to DetectPages without a specialisation fails to compile.
template <class Page> struct RecordOf;
template <> struct RecordOf<CVDVideoLoss>
{
    using Type = VIDEO_LOSS_ALARM_CONFIG_INFO;
    static constexpr int code = OVK_CFG_VIDEO_LOSS_ALARM;
};
template <> struct RecordOf<CVDBlindDetect>
{
    using Type = SHELTER_ALARM_CONFIG_INFO;
    static constexpr int code = OVK_CFG_SHELTER_ALARM;
};
template <> struct RecordOf<CVDMotionDetect>
{
    using Type = MOTION_ALARM_CONFIG_INFO;
    static constexpr int code = OVK_CFG_MOTION_ALARM;
};

// The widget besides the enable box that the enable box leaves alone: the motion page's
// region dialog.
template <class Page> const QWidget* keptByEnable(const Page& page)
{
    // For the other pages the result is null, which matches no child widget, so there the enable
    // box is the only exception.
    if constexpr (std::is_same_v<Page, CVDMotionDetect>)
        return page.regionDialog();
    return nullptr;
}

// DetectPages is the list of page types and DetectPages_ the fixture template. Each TYPED_TEST
// below runs once for each type in the list.
template <class Page> using DetectPages_ = DetectPage<Page>;
TYPED_TEST_SUITE(DetectPages_, DetectPages);

TYPED_TEST(DetectPages_, LoadThenSaveRewritesOnlyWhatTheEditorDerives)
{
    using Record = typename RecordOf<TypeParam>::Type;
    Record record = patterned<Record>(4);
    ASSERT_TRUE(this->harness.open(&this->page));
    EXPECT_EQ(this->harness.requestedCode(), RecordOf<TypeParam>::code);
    this->harness.answer(record);
    EXPECT_TRUE(this->page.isEnabled());
    // Nothing was edited, so what goes out must equal the answer in every byte, fields without a
    // widget included.
    this->page.onSaveConfig();
    EXPECT_EQ(this->harness.sentCode(), RecordOf<TypeParam>::code);
    EXPECT_EQ(this->harness.takeSent(), bytes(record));

    // What a save normalises: the enable byte, bits past the lists, derived on bytes, flags.
    Record odd = record;
    odd.enable = 7;
    // Bit 0 is within the list and stays, bits 28 to 31 are past it and go, which leaves 1. The
    // mask is then not empty, so recordOn has to come out as 1 although it arrived as 0.
    odd.handler.recordMask = int32_t(0xF0000001U);
    odd.handler.recordOn = 0;
    // Bit 2 is past the list of outputs, so 0x7 is saved as 3.
    odd.handler.alarmOutMask = 0x7;
    // Every PTZ link is set in the pattern, so the byte derived from the links is 1 whatever was
    // received.
    odd.handler.ptzOn = 0;
    odd.handler.buzzer = 3;
    // The snapshot mask is 0, so this 1 has to be saved as 0, the opposite direction to recordOn.
    odd.handler.snapshotOn = 1;
    // The second record goes to a page that already held the first one, so leftovers of the first
    // load would show in the bytes.
    this->page.hide();
    ASSERT_TRUE(this->harness.open(&this->page));
    this->harness.answer(odd);
    this->page.onSaveConfig();
    // Starts from the odd record, so every byte not listed below must go back as received, normal
    // or not.
    Record expected = odd;
    expected.enable = 1;
    expected.handler.recordMask = 1;
    expected.handler.recordOn = 1;
    expected.handler.alarmOutMask = 3;
    expected.handler.ptzOn = 1;
    expected.handler.buzzer = 1;
    expected.handler.snapshotOn = 0;
    EXPECT_EQ(this->harness.takeSent(), bytes(expected));
}

TYPED_TEST(DetectPages_, IgnoresRepliesForAnotherCodeOrChannel)
{
    using Record = typename RecordOf<TypeParam>::Type;
    ASSERT_TRUE(this->harness.open(&this->page));
    // The first reply has the right code but 2 as its last number, the second has the right
    // numbers but another code. Each differs in one respect only, so both parts of the filter are
    // tested.
    emit this->harness.updateConfig(RecordOf<TypeParam>::code, 3, 2);
    emit this->harness.updateConfig(OVK_CFG_ALARM_IN, 3, 1);
    EXPECT_FALSE(this->page.isEnabled());
    this->harness.answer(patterned<Record>(2));
    EXPECT_TRUE(this->page.isEnabled());
}

TYPED_TEST(DetectPages_, UntickedEnableGreysEverythingElseAndStillSaves)
{
    using Record = typename RecordOf<TypeParam>::Type;
    Record record = patterned<Record>(3);
    ASSERT_TRUE(this->harness.open(&this->page));
    // Set before the answer arrives, as the check after it expects comboBoxShowMessage to be
    // hidden for this device type. The hidden field's byte must still be saved as received, which
    // the comparison at the end covers.
    BoundDevice.deviceType = 2;
    this->harness.answer(record);
    EXPECT_TRUE(this->template find("comboBoxShowMessage")->isHidden());
    EXPECT_TRUE(this->template find("comboBoxRecordChannel")->isEnabled());
    this->template find<QCheckBox>("checkBoxEnable")->setChecked(false);
    // Direct children are enough: a disabled parent widget disables the widgets inside it.
    for (QWidget* widget : this->page.template findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (widget->objectName() == QLatin1String("checkBoxEnable") ||
            widget == keptByEnable(this->page))
            EXPECT_TRUE(widget->isEnabled());
        else
            EXPECT_FALSE(widget->isEnabled()) << qPrintable(widget->objectName());
    }
    EXPECT_FALSE(this->page.periodDialog()->isEnabled());
    this->page.onSaveConfig();
    Record expected = record;
    // Greyed fields are not cleared. Only the enable byte changes in the record that goes out.
    expected.enable = 0;
    EXPECT_EQ(this->harness.takeSent(), bytes(expected));
}

TYPED_TEST(DetectPages_, PeriodOkReachesTheRecordCancelDoesNot)
{
    using Record = typename RecordOf<TypeParam>::Type;
    Record record = patterned<Record>(3);
    ASSERT_TRUE(this->harness.open(&this->page));
    this->harness.answer(record);
    CAlarmPeriod* dialog = this->page.periodDialog();
    this->page.onBtnPeriodSetting();
    EXPECT_TRUE(dialog->isVisible());
    // Week index 2 is days[2], and the edits count from 1, so lineEditEndHour3 is section 2. Its
    // hours become 03:05 to 05:30, and the end stays after the start.
    dialog->template findChild<QComboBox*>(QStringLiteral("comboBoxWeek"))->setCurrentIndex(2);
    dialog->template findChild<QLineEdit*>(QStringLiteral("lineEditEndHour3"))->setText("5");
    dialog->onbtnCancel();
    this->page.onSaveConfig();
    EXPECT_EQ(this->harness.takeSent(), bytes(record));

    // The edit is made again from the start because Cancel dropped the first one. The same input
    // then shows that OK alone makes the difference.
    this->page.onBtnPeriodSetting();
    dialog->template findChild<QComboBox*>(QStringLiteral("comboBoxWeek"))->setCurrentIndex(2);
    dialog->template findChild<QLineEdit*>(QStringLiteral("lineEditEndHour3"))->setText("5");
    dialog->onbtnOK();
    this->page.onSaveConfig();
    Record expected = record;
    expected.handler.timeSections.days[2][2].endHour = 5;
    // OK writes the enable bytes of the shown day as 0 or 1. The pattern holds 0, 1, 0, 1 for
    // sections 0 to 3, so the end hour is the only value that changes.
    expected.handler.timeSections.days[2][2].enable =
        record.handler.timeSections.days[2][2].enable != 0;
    for (int s : {0, 1, 3})
        expected.handler.timeSections.days[2][s].enable =
            record.handler.timeSections.days[2][s].enable != 0;
    EXPECT_EQ(this->harness.takeSent(), bytes(expected));
}

TEST(BlindDetectPage, SensitivityIsOneToSix)
{
    // The box index is the stored value less one: stored 1 is index 0, and choosing index 5 saves
    // 6. The values 0 and 7 have no entry, so the box is blank and the stored number is saved as
    // it came, unless the user picks one: 7 with index 1 saves 2.
    const struct
    {
        int32_t stored;
        QString shown;
        int chosen; // -1: none
        int32_t saved;
    } cases[] = {
        {3, "Middle", -1, 3}, {3, "Middle", 5, 6}, {1, "Lowest", -1, 1},
        {0, "", -1, 0},       {7, "", -1, 7},      {7, "", 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ConfigPageHarness harness;
        CVDBlindDetect page;
        auto record = patterned<SHELTER_ALARM_CONFIG_INFO>(2);
        record.sensitivity = c.stored;
        ASSERT_TRUE(harness.open(&page));
        harness.answer(record);
        auto* combo = page.findChild<QComboBox*>(QStringLiteral("comboBoxSensitivity"));
        EXPECT_EQ(combo->currentText(), c.shown);
        if (c.chosen >= 0)
            combo->setCurrentIndex(c.chosen);
        page.onSaveConfig();
        const auto sent = parse<SHELTER_ALARM_CONFIG_INFO>(harness.takeSent());
        EXPECT_EQ(sent.sensitivity, c.saved);
        // patterned never sets the interval, so it still holds pattern bytes that no sensible
        // setting would have, and they must survive the save.
        EXPECT_EQ(sent.handler.interval, record.handler.interval);
    }
}

// ---- The motion page -----------------------------------------------------------------------

using Motion = MOTION_ALARM_CONFIG_INFO;

// A picture file the region dialog can draw the grid over.
QString writePicture(const QTemporaryDir& folder, const QString& name)
{
    // The file goes away with the temporary folder, so the folder has to live as long as the path
    // is used.
    const QString path = folder.filePath(name);
    QImage picture(352, 288, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    EXPECT_TRUE(picture.save(path, "PNG"));
    return path;
}

TEST(MotionDetectPage, SaveSendsEveryByteAsReceivedButWhatItRewrites)
{
    // received alters the record before the page gets it, and sent is applied to a copy of that
    // altered record. An empty sent therefore means that the page must return exactly what came,
    // even values it cannot show.
    const struct
    {
        const char* what;
        std::function<void(Motion&)> received;
        std::function<void(Motion&)> sent; // from the received record
    } cases[] = {
        {"as received", [](Motion&) {}, [](Motion&) {}},
        {"enable byte", [](Motion& r) { r.enable = 7; }, [](Motion& r) { r.enable = 1; }},
        {"sensitivity out of range kept", [](Motion& r) { r.sensitivity = 9; }, [](Motion&) {}},
        {"interval past the edit's range", [](Motion& r) { r.handler.interval = 900; },
         [](Motion&) {}},
        // The region past the grid is the device's: it goes back as it came.
        {"words past the grid's rows",
         [](Motion& r) { std::fill(r.region + 12, r.region + 32, 0xFFFFu); }, [](Motion&) {}},
        {"grid not valid", [](Motion& r) { r.gridValid = 0; }, [](Motion&) {}},
        {"36 x 36 grid keeps all 32 words",
         [](Motion& r) {
             // The counts go past the 32 words of the region. All of them must still come back,
             // with neither the counts nor the words cut down.
             r.regionRows = r.regionColumns = 36;
             std::fill(std::begin(r.region), std::end(r.region), 0x89ABCDEFu);
         },
         [](Motion&) {}},
        {"negative rows", [](Motion& r) { r.regionRows = -3; }, [](Motion&) {}},
        {"linkage bytes the editor derives",
         [](Motion& r) {
             // The received record contradicts itself here: the links are set but the byte says
             // off, and the output mask has a bit past the list. The save settles both.
             r.handler.ptzOn = 0;
             r.handler.alarmOutMask = 0x7;
         },
         [](Motion& r) {
             r.handler.ptzOn = 1;
             r.handler.alarmOutMask = 3;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigPageHarness harness;
        CVDMotionDetect page;
        Motion record = patterned<Motion>(4);
        c.received(record);
        ASSERT_TRUE(harness.open(&page));
        EXPECT_EQ(harness.requestedCode(), OVK_CFG_MOTION_ALARM);
        harness.answer(record);
        page.onSaveConfig();
        EXPECT_EQ(harness.sentCode(), OVK_CFG_MOTION_ALARM);
        // Taken from the altered record and not from patterned, so a case lists only what the page
        // itself rewrites.
        Motion expected = record;
        c.sent(expected);
        EXPECT_EQ(harness.takeSent(), bytes(expected));
    }
}

// Offsets into the record as the device lays it out.
int32_t intAt(const QByteArray& bytes, int offset)
{
    // Copied out with memcpy because the offset into the byte array need not be aligned for an
    // int. The caller must pass an offset with four bytes left after it.
    int32_t value = 0;
    std::memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}

// The offsets where two records differ.
std::vector<int> differences(const QByteArray& a, const QByteArray& b)
{
    std::vector<int> offsets;
    // Stops at the shorter array, so an empty one gives no differences at all. A caller that
    // expects a change has to check that the result is not empty.
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            offsets.push_back(i);
    return offsets;
}

TEST(MotionDetectPage, IntervalAndScheduleLieAtTheirOffsets)
{
    ConfigPageHarness harness;
    CVDMotionDetect page;
    const Motion record = patterned<Motion>(4);
    ASSERT_TRUE(harness.open(&page));
    harness.answer(record);
    auto* interval = page.findChild<QLineEdit*>(QStringLiteral("lineEditInterval"));
    // The interval holds pattern bytes here, so the edit must show a number well outside its own
    // range. This also ties the edit to offset 188.
    EXPECT_EQ(interval->text(), QString::number(intAt(bytes(record), 188)));
    interval->setText(QStringLiteral("45"));
    page.onSaveConfig();
    const QByteArray sent = harness.takeSent().value_or(QByteArray());
    EXPECT_EQ(intAt(sent, 188), 45);
    // The int covers offsets 188 to 191, and an edit of it may touch no other byte of the record.
    for (int offset : differences(sent, bytes(record)))
        EXPECT_TRUE(offset >= 188 && offset < 192) << offset;

    // Puts the received interval back, so that the second comparison shows the schedule edit
    // alone.
    interval->setText(QString::number(intAt(bytes(record), 188)));
    page.onBtnPeriodSetting();
    CAlarmPeriod* dialog = page.periodDialog();
    // Index 4 is days[4] and the first edit is its section 0, whose start moves from 01:05 to
    // 07:05, still before 12:30.
    dialog->findChild<QComboBox*>(QStringLiteral("comboBoxWeek"))->setCurrentIndex(4);
    dialog->findChild<QLineEdit*>(QStringLiteral("lineEditBeginHour1"))->setText("7");
    dialog->onbtnOK();
    page.onSaveConfig();
    const std::vector<int> changed =
        differences(harness.takeSent().value_or(QByteArray()), bytes(record));
    // Without this the loop below would pass when nothing was sent or nothing changed.
    EXPECT_FALSE(changed.empty());
    // The schedule fills offsets 452 to 1627, and the changed start hour must lie within them.
    for (int offset : changed)
        EXPECT_TRUE(offset >= 452 && offset < 452 + 1176) << offset;
}

TEST(MotionDetectPage, RegionButtonNeedsDetectionAndBothGridCounts)
{
    // The button looks at the enable box and at both counts being above 0, not at gridValid. The
    // dialog's counts are limited to 0 to 32, so 36 gives 32 and -1 gives 0, and an invalid grid
    // gives 0 by 0 while the button stays on.
    const struct
    {
        uint8_t enable;
        int32_t rows;
        int32_t columns;
        uint8_t gridValid;
        bool button;
        int dialogRows;
        int dialogColumns;
    } cases[] = {
        {1, 12, 16, 1, true, 12, 16}, {0, 12, 16, 1, false, 12, 16}, {1, 0, 16, 1, false, 0, 16},
        {1, 12, 0, 1, false, 12, 0},  {1, 12, 16, 0, true, 0, 0},    {1, 36, 36, 1, true, 32, 32},
        {1, -1, 16, 1, false, 0, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.enable) << ' ' << c.rows << 'x' << c.columns
                                        << " valid " << int(c.gridValid));
        ConfigPageHarness harness;
        CVDMotionDetect page;
        Motion record = patterned<Motion>(4);
        record.enable = c.enable;
        record.regionRows = c.rows;
        record.regionColumns = c.columns;
        record.gridValid = c.gridValid;
        ASSERT_TRUE(harness.open(&page));
        auto* button = page.findChild<QToolButton*>(QStringLiteral("toolButtonRegionSetting"));
        // Before a record arrives there is no grid to edit.
        EXPECT_FALSE(button->isEnabled());
        harness.answer(record);
        EXPECT_EQ(button->isEnabled(), c.button);
        EXPECT_EQ(page.regionDialog()->rows(), c.dialogRows);
        EXPECT_EQ(page.regionDialog()->columns(), c.dialogColumns);

        auto* enable = page.findChild<QCheckBox*>(QStringLiteral("checkBoxEnable"));
        enable->setChecked(false);
        EXPECT_FALSE(button->isEnabled());
        EXPECT_TRUE(page.regionDialog()->isEnabled());
        enable->setChecked(true);
        // Ticking the box again decides from the counts alone. The record that arrived disabled
        // with 12 by 16 now gets its button, while the one with 0 rows still does not.
        EXPECT_EQ(button->isEnabled(), c.rows > 0 && c.columns > 0);
    }
}

TEST(MotionDetectPage, PictureOpensTheRegionDialogOnlyForAShownPageWithTheDialogClosed)
{
    QTemporaryDir folder;
    const QString first = writePicture(folder, QStringLiteral("first.png"));
    const QString second = writePicture(folder, QStringLiteral("second.png"));
    ConfigPageHarness harness;
    CVDMotionDetect page;
    ASSERT_TRUE(harness.open(&page));
    harness.answer(patterned<Motion>(4));
    CAreaSelect* dialog = page.regionDialog();
    EXPECT_FALSE(dialog->isVisible());

    // A press only asks for a picture. The dialog stays closed until one arrives through
    // onUpdateCapturePic.
    QSignalSpy asked(&page, &CVDMotionDetect::catchPicture);
    page.findChild<QToolButton*>(QStringLiteral("toolButtonRegionSetting"))->click();
    EXPECT_EQ(asked.count(), 1);
    EXPECT_FALSE(dialog->isVisible());

    page.onUpdateCapturePic(first);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->area()->picturePath(), first);
    // A second press's picture finds the dialog open.
    page.onUpdateCapturePic(second);
    EXPECT_EQ(dialog->area()->picturePath(), first);

    // The dialog is closed before the page is hidden, so the hidden page is the only reason left
    // for the next picture to be ignored.
    dialog->onbtnCancel();
    page.hide();
    page.onUpdateCapturePic(second);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->area()->picturePath(), first);
}

TEST(MotionDetectPage, RegionDialogOkReachesTheRecordOnTheNextSave)
{
    QTemporaryDir folder;
    ConfigPageHarness harness;
    CVDMotionDetect page;
    Motion record = patterned<Motion>(4);
    // Cells (0, 0) and (0, 1) are set, so clearing the second one has a known result: 3 without
    // bit 1 is 1.
    record.region[0] = 3;
    // Row 20 is past the 12 rows of the grid. The value stands out if the dialog's OK clears or
    // overwrites words it does not show.
    record.region[20] = 0x5A5A5A5Au;
    ASSERT_TRUE(harness.open(&page));
    harness.answer(record);
    page.onUpdateCapturePic(writePicture(folder, QStringLiteral("shot.png")));
    CAreaSelect* dialog = page.regionDialog();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->area()->rows(), 12);
    EXPECT_EQ(dialog->area()->columns(), 16);
    EXPECT_TRUE(dialog->area()->cellValue(0, 1));
    dialog->area()->setCell(0, 1, false);
    // The last cell of the grid, row 11 and bit 15, which is 0x8000 in the word. It would catch an
    // error of one in either count.
    dialog->area()->setCell(11, 15, true);
    dialog->onbtnOK();
    EXPECT_FALSE(dialog->isVisible());
    page.onSaveConfig();
    const Motion sent = parse<Motion>(harness.takeSent());
    // The cells changed, every other bit as received, past the grid's 16 columns and 12 rows too.
    EXPECT_EQ(sent.region[0], 1u);
    for (int i = 1; i < 11; ++i)
        EXPECT_EQ(sent.region[i], record.region[i]) << i;
    EXPECT_EQ(sent.region[11], record.region[11] | 0x8000u);
    for (int i = 12; i < 32; ++i)
        EXPECT_EQ(sent.region[i], record.region[i]) << i;
}

// Fixture for the container with its tabs. The harness and the container last for the whole test,
// so request counts and sent records carry over from one show to the next.
class VideoDetectContainer : public testing::Test
{
protected:
    QStringList tabTitles() const
    {
        QStringList titles;
        for (int i = 0; i < tabs()->count(); ++i)
            titles << tabs()->tabText(i);
        return titles;
    }
    // Looked up on every call, so no pointer is kept across a show.
    QTabWidget* tabs() const { return container.findChild<QTabWidget*>(); }
    // Offers exactly the listed capability bytes: the array is cleared first, so nothing remains
    // from the call before. Hiding and then showing gives the container a real show each time,
    // which is when it rebuilds its tabs.
    void showWith(std::initializer_list<int> offered)
    {
        functions.fill(0);
        for (int byte : offered)
            functions[size_t(byte)] = 1;
        // The device refers to the fixture's own array. It is declared before the container and so
        // is still there while the container is destroyed.
        BoundDevice.functions = functions.data();
        container.hide();
        container.show();
    }

    ConfigPageHarness harness{5, 0};
    std::array<uint8_t, 131> functions{};
    CVideoDetectConfig container;
};

TEST_F(VideoDetectContainer, TabsFollowTheCapabilityBytesOnEveryShow)
{
    const struct
    {
        std::initializer_list<int> offered;
        QStringList titles;
        // Only the page in front asks for its record, so three tabs still make one request.
        int code; // requested at once; -1 none
    } cases[] = {
        {{6, 7, 8}, {"Motion Detect", "Camera Masking", "Video Loss"}, OVK_CFG_MOTION_ALARM},
        {{6, 8}, {"Motion Detect", "Video Loss"}, OVK_CFG_MOTION_ALARM},
        {{6}, {"Motion Detect"}, OVK_CFG_MOTION_ALARM},
        {{7, 8}, {"Camera Masking", "Video Loss"}, OVK_CFG_SHELTER_ALARM},
        {{7}, {"Camera Masking"}, OVK_CFG_SHELTER_ALARM},
        {{8}, {"Video Loss"}, OVK_CFG_VIDEO_LOSS_ALARM},
        {{}, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.titles.join(QLatin1Char(','))));
        // The harness keeps counting across the cases, so each one is measured against the count
        // before its own show.
        const int before = harness.requests();
        showWith(c.offered);
        EXPECT_EQ(tabTitles(), c.titles);
        EXPECT_EQ(tabs()->currentIndex(), c.titles.isEmpty() ? -1 : 0);
        EXPECT_EQ(harness.requests(), before + (c.code >= 0 ? 1 : 0));
        // With no tabs nothing is requested, and the harness has no new code to compare.
        if (c.code >= 0) {
            EXPECT_EQ(harness.requestedCode(), c.code);
        }
    }
}

TEST_F(VideoDetectContainer, ApplySavesTheTabInFrontOnlyAndShowsLeaveOneSetOfPages)
{
    showWith({7, 8});
    harness.answer(patterned<SHELTER_ALARM_CONFIG_INFO>(2));
    // Bringing the second tab to the front makes its page ask for its record. The first page keeps
    // the masking record it was given, which Apply must not send.
    tabs()->setCurrentIndex(1);
    EXPECT_EQ(harness.requestedCode(), OVK_CFG_VIDEO_LOSS_ALARM);
    const auto loss = patterned<VIDEO_LOSS_ALARM_CONFIG_INFO>(2);
    harness.answer(loss);
    container.onApply();
    EXPECT_EQ(harness.sentCode(), OVK_CFG_VIDEO_LOSS_ALARM);
    EXPECT_EQ(harness.takeSent(), bytes(loss));

    QSignalSpy returned(&container, &CVideoDetectConfig::returnToMainPanel);
    container.onOk();
    EXPECT_EQ(returned.count(), 1);
    // takeSent also empties the harness, so the check after Cancel sees only what Cancel sent. OK
    // saves and returns, Cancel returns without saving.
    EXPECT_TRUE(harness.takeSent().has_value());
    for (QToolButton* button : container.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        if (button->text() == QStringLiteral("Cancel"))
            button->click();
    }
    EXPECT_EQ(returned.count(), 2);
    EXPECT_FALSE(harness.takeSent().has_value());

    // These are eleven shows with two pages each. If old pages stayed as children, the search
    // would find 22 and not 2.
    for (int i = 0; i < 10; ++i)
        showWith({7, 8});
    EXPECT_EQ(container.findChildren<CConfigPageBase*>().size(), 2);
    // A freshly built page has no record yet: nothing goes out.
    container.onApply();
    EXPECT_FALSE(harness.takeSent().has_value());

    // With no tab in front, OK has no page to save and must cope with that.
    showWith({});
    container.onOk();
    EXPECT_FALSE(harness.takeSent().has_value());
}

// Emptied, a number field of a detection tab would go to the device as 0: Apply and OK send
// nothing, OK stays on the tab, and the tip names the field.
TEST_F(VideoDetectContainer, AnEmptiedNumberStopsApplyAndOkNamingTheField)
{
    // Each case empties one number field on a different tab. The tip is built from name and top,
    // for example: "Interval" takes a number from 0 to 600.
    const struct
    {
        int tab;
        const char* field;
        const char* name;
        int top;
    } cases[] = {
        {0, "lineEditInterval", "Interval", 600},
        {1, "lineEditAlarmOutDelay", "AlarmOut, Delay", 3000},
        {2, "lineEditRecordDelay", "Record, Delay", 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        showWith({6, 7, 8});
        // The motion tab is in front after every show, so its record is answered first, whichever
        // tab the case is about. The other two pages ask for theirs once they come to the front.
        harness.answer(patterned<MOTION_ALARM_CONFIG_INFO>(2));
        tabs()->setCurrentIndex(c.tab);
        if (c.tab == 1)
            harness.answer(patterned<SHELTER_ALARM_CONFIG_INFO>(2));
        else if (c.tab == 2)
            harness.answer(patterned<VIDEO_LOSS_ALARM_CONFIG_INFO>(2));
        QWidget* page = tabs()->currentWidget();
        auto* field = page->findChild<QLineEdit*>(QLatin1String(c.field));
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->isVisibleTo(page));
        // Selecting the text and pressing Delete empties the field through key input, as a user
        // would.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);

        // Both spies start after the field is emptied, so the two tips counted below are one from
        // Apply and one from OK.
        QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
        QSignalSpy returned(&container, &CVideoDetectConfig::returnToMainPanel);
        container.onApply();
        container.onOk();
        EXPECT_FALSE(harness.takeSent().has_value());
        EXPECT_EQ(returned.count(), 0);
        ASSERT_EQ(tips.count(), 2);
        for (const QList<QVariant>& tip : tips)
            EXPECT_EQ(tip.at(0).toString(), QStringLiteral("\"%1\" takes a number from 0 to %2")
                                                .arg(QLatin1String(c.name))
                                                .arg(c.top));

        // A typed 0 is in range and is accepted. Only the empty field holds the save back, and OK
        // then sends the record and leaves.
        QTest::keyClicks(field, QStringLiteral("0"));
        container.onOk();
        EXPECT_TRUE(harness.takeSent().has_value());
        EXPECT_EQ(returned.count(), 1);
    }
}

TEST_F(VideoDetectContainer, RelaysThePictureRequestAndThePictureOfTheMotionPage)
{
    showWith({6, 7});
    // Byte 6 puts the motion page first. The cast checks this before the test relies on it.
    auto* motion = qobject_cast<CVDMotionDetect*>(tabs()->widget(0));
    ASSERT_NE(motion, nullptr);
    harness.answer(patterned<MOTION_ALARM_CONFIG_INFO>(2));
    // The spy listens to the container while the click is on the page's button, so the count is 1
    // only if the container passes the request on.
    QSignalSpy asked(&container, &CVideoDetectConfig::catchPicture);
    motion->findChild<QToolButton*>(QStringLiteral("toolButtonRegionSetting"))->click();
    EXPECT_EQ(asked.count(), 1);

    QTemporaryDir folder;
    const QString path = writePicture(folder, QStringLiteral("shot.png"));
    // Behind another tab the motion page is hidden: its picture opens nothing.
    tabs()->setCurrentIndex(1);
    // The picture comes in as a signal on the container, which hands it to the motion page. The
    // same path is sent twice, and only which tab is in front decides whether the dialog opens.
    emit container.updateCapturePic(path);
    EXPECT_FALSE(motion->regionDialog()->isVisible());
    tabs()->setCurrentIndex(0);
    emit container.updateCapturePic(path);
    EXPECT_TRUE(motion->regionDialog()->isVisible());
    EXPECT_EQ(motion->regionDialog()->area()->picturePath(), path);
}

} // namespace
