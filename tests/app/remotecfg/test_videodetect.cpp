// The video detection tabs byte for byte through the page harness: the camera masking and video
// loss pages over the shared linkage editor, and the container that rebuilds them on every show.
#include "calarmperiod.h"
#include "configpageharness.h"
#include "cvdblinddetect.h"
#include "cvdvideoloss.h"
#include "cvideodetectconfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

template <class Record> QByteArray bytes(const Record& record)
{
    return QByteArray(reinterpret_cast<const char*>(&record), int(sizeof record));
}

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
    for (size_t i = 0; i < sizeof record; ++i)
        raw[i] = uint8_t(i * 13 + 5);
    record.header = DetectRecordHeader{1, 1, 1, 1, 1, 1, {9, 9}, channels - 1, 1, 2};
    record.enable = 1;
    AlarmEventHandler& block = record.handler;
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
        for (int s = 0; s < MORROW_DAY_SECTIONS; ++s) {
            day[s].enable = s % 2;
            day[s].startHour = 1 + s;
            day[s].startMinute = 5;
            day[s].endHour = 12;
            day[s].endMinute = 30;
        }
    }
    block.showMessage = block.sendEmail = block.phoneReport = 1;
    if constexpr (std::is_same_v<Record, SHELTER_ALARM_CONFIG_INFO>)
        record.sensitivity = 3;
    block.buzzer = block.ftpUpload = block.writeLog = 0;
    return record;
}

template <class Page> class DetectPage : public testing::Test
{
protected:
    template <class Widget = QWidget> Widget* find(const char* name) const
    {
        return page.template findChild<Widget*>(QLatin1String(name));
    }
    ConfigPageHarness harness{3, 1};
    Page page;
};

using DetectPages = testing::Types<CVDVideoLoss, CVDBlindDetect>;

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
    this->page.onSaveConfig();
    EXPECT_EQ(this->harness.sentCode(), RecordOf<TypeParam>::code);
    EXPECT_EQ(this->harness.takeSent(), bytes(record));

    // What a save normalises: the enable byte, bits past the lists, derived on bytes, flags.
    Record odd = record;
    odd.enable = 7;
    odd.handler.recordMask = int32_t(0xF0000001U);
    odd.handler.recordOn = 0;
    odd.handler.alarmOutMask = 0x7;
    odd.handler.ptzOn = 0;
    odd.handler.buzzer = 3;
    odd.handler.snapshotOn = 1;
    this->page.hide();
    ASSERT_TRUE(this->harness.open(&this->page));
    this->harness.answer(odd);
    this->page.onSaveConfig();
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
    BoundDevice.deviceType = 2;
    this->harness.answer(record);
    EXPECT_TRUE(this->template find("comboBoxShowMessage")->isHidden());
    EXPECT_TRUE(this->template find("comboBoxRecordChannel")->isEnabled());
    this->template find<QCheckBox>("checkBoxEnable")->setChecked(false);
    for (QWidget* widget : this->page.template findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (widget->objectName() == QLatin1String("checkBoxEnable"))
            EXPECT_TRUE(widget->isEnabled());
        else
            EXPECT_FALSE(widget->isEnabled()) << qPrintable(widget->objectName());
    }
    EXPECT_FALSE(this->page.periodDialog()->isEnabled());
    this->page.onSaveConfig();
    Record expected = record;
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
    dialog->template findChild<QComboBox*>(QStringLiteral("comboBoxWeek"))->setCurrentIndex(2);
    dialog->template findChild<QLineEdit*>(QStringLiteral("lineEditEndHour3"))->setText("5");
    dialog->onbtnCancel();
    this->page.onSaveConfig();
    EXPECT_EQ(this->harness.takeSent(), bytes(record));

    this->page.onBtnPeriodSetting();
    dialog->template findChild<QComboBox*>(QStringLiteral("comboBoxWeek"))->setCurrentIndex(2);
    dialog->template findChild<QLineEdit*>(QStringLiteral("lineEditEndHour3"))->setText("5");
    dialog->onbtnOK();
    this->page.onSaveConfig();
    Record expected = record;
    expected.handler.timeSections.days[2][2].endHour = 5;
    expected.handler.timeSections.days[2][2].enable =
        record.handler.timeSections.days[2][2].enable != 0;
    for (int s : {0, 1, 3})
        expected.handler.timeSections.days[2][s].enable =
            record.handler.timeSections.days[2][s].enable != 0;
    EXPECT_EQ(this->harness.takeSent(), bytes(expected));
}

TEST(BlindDetectPage, SensitivityIsOneToSix)
{
    const struct
    {
        int32_t stored;
        QString shown;
        int chosen; // -1: none
        int32_t saved;
    } cases[] = {
        {3, "Middle", -1, 3}, {3, "Middle", 5, 6}, {1, "Lowest", -1, 1},
        {0, "", -1, 0},       {7, "", -1, 0},      {7, "", 1, 2},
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
        EXPECT_EQ(sent.handler.interval, record.handler.interval);
    }
}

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
    QTabWidget* tabs() const { return container.findChild<QTabWidget*>(); }
    void showWith(std::initializer_list<int> offered)
    {
        functions.fill(0);
        for (int byte : offered)
            functions[size_t(byte)] = 1;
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
        int code; // requested at once; -1 none
    } cases[] = {
        {{7, 8}, {"Camera Masking", "Video Loss"}, OVK_CFG_SHELTER_ALARM},
        {{7}, {"Camera Masking"}, OVK_CFG_SHELTER_ALARM},
        {{8}, {"Video Loss"}, OVK_CFG_VIDEO_LOSS_ALARM},
        {{}, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.titles.join(QLatin1Char(','))));
        const int before = harness.requests();
        showWith(c.offered);
        EXPECT_EQ(tabTitles(), c.titles);
        EXPECT_EQ(tabs()->currentIndex(), c.titles.isEmpty() ? -1 : 0);
        EXPECT_EQ(harness.requests(), before + (c.code >= 0 ? 1 : 0));
        if (c.code >= 0) {
            EXPECT_EQ(harness.requestedCode(), c.code);
        }
    }
}

TEST_F(VideoDetectContainer, ApplySavesTheTabInFrontOnlyAndShowsLeaveOneSetOfPages)
{
    showWith({7, 8});
    harness.answer(patterned<SHELTER_ALARM_CONFIG_INFO>(2));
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
    EXPECT_TRUE(harness.takeSent().has_value());
    for (QToolButton* button : container.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        if (button->text() == QStringLiteral("Cancel"))
            button->click();
    }
    EXPECT_EQ(returned.count(), 2);
    EXPECT_FALSE(harness.takeSent().has_value());

    for (int i = 0; i < 10; ++i)
        showWith({7, 8});
    EXPECT_EQ(container.findChildren<CConfigPageBase*>().size(), 2);
    // A freshly built page has no record yet: nothing goes out.
    container.onApply();
    EXPECT_FALSE(harness.takeSent().has_value());

    showWith({});
    container.onOk();
    EXPECT_FALSE(harness.takeSent().has_value());
}

} // namespace
