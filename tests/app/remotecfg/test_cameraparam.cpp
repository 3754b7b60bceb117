// The camera parameter page through the page harness: the exposure list, the time bounds, the
// number fields, slow shutter, sliders and the record a save sends.
#include "ccameraparamconfig.h"
#include "configpageharness.h"
#include "fancymessagebox.h"
#include "morrow.h"
#include "pagechildren.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QValidator>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Covers the whole record, reserved bytes and padding included, so one comparison of two arrays
// also catches a change to a field the page doesn't show. The array holds its own copy and may
// outlive the record.
QByteArray bytesOf(const CAMERA_PARAM_INFO& record)
{
    return QByteArray(reinterpret_cast<const char*>(&record), int(sizeof record));
}

// A record as a camera sends it, with bytes the page never touches.
std::unique_ptr<CAMERA_PARAM_INFO> sample()
{
    // make_unique value-initialises the record, so the fields not set below, such as exposureMode
    // and flip, are zero. The byte comparisons in the tests depend on that.
    auto r = std::make_unique<CAMERA_PARAM_INFO>();
    r->reserved0 = 0x11223344;
    r->wideDynamicUpper = 60;
    r->wideDynamic = 1;
    r->videoProfile = 2;
    r->reserved16[100] = 0x7E;
    r->sceneMode = 1;
    r->dayNightMode = 2;
    r->aeReference = 50;
    r->autoIris = 1;
    // The bounds are in microseconds while the page shows milliseconds with three decimals: 12345
    // appears as 12.345 and 40000 as 40.000.
    r->exposureTimeLower = 12345;
    r->exposureTimeUpper = 40000;
    r->agcUpper = 70;
    r->agc = 1;
    r->mirror = 1;
    r->slowShutter = 4;
    r->irCutMode = 1;
    r->dncThreshold = 30;
    r->aeSensitivity = 7;
    r->dayNtLevel = 3;
    r->nightNtLevel = 5;
    r->reserved8532[10] = 0x42;
    r->exposureTimeCount = 3;
    // Out of order on purpose. A load has to turn 10000, 40000, 20000 into 40000, 20000, 10000,
    // and a record already in order would not show whether it did.
    r->exposureTimes[0] = 10000;
    r->exposureTimes[1] = 40000;
    r->exposureTimes[2] = 20000;
    return r;
}

// The record with its exposure entries as a load leaves them.
std::unique_ptr<CAMERA_PARAM_INFO> sorted(std::unique_ptr<CAMERA_PARAM_INFO> r)
{
    // Sorts in place with the page's own function, so tests that build their expected record here
    // do not check the sort itself. ApplySendsTheRecordWithItsEntriesLargestFirst does, with an
    // order written out by hand.
    CCameraParamConfig::sortExposureTimes(*r);
    return r;
}

// A page opened and loaded with one record, ready to be operated. The constructor goes through the
// same two steps as real use: opening the page makes it ask for its record, then the harness
// answers with the one given.
struct LoadedPage
{
    explicit LoadedPage(const CAMERA_PARAM_INFO& record)
    {
        // EXPECT and not ASSERT, because the ASSERT macros return from the function they are in
        // and cannot be used in a constructor.
        EXPECT_TRUE(harness.open(&page));
        harness.answer(record);
    }

    std::optional<QByteArray> apply()
    {
        // The click runs the page's handler before it returns, so whatever was sent can be taken
        // at once. The result is empty when the page refused to send.
        button(page, "Apply")->click();
        return harness.takeSent();
    }

    // Device 2, channel 0. The harness is declared before the page, so it is built first and
    // destroyed last, and the page never outlives what it talks to.
    ConfigPageHarness harness{2, 0};
    CCameraParamConfig page;
};

} // namespace

// Checks each kind of widget against the sample: lists, time bounds, number fields and sliders.
// The values in sample() are mostly non-zero so that a widget left at its default shows up as a
// failure.
TEST(CameraPage, LoadsTheRecord)
{
    LoadedPage loaded(*sample());
    CCameraParamConfig& page = loaded.page;
    EXPECT_EQ(loaded.harness.requestedCode(), OVK_CFG_CAMERA_PARAM);
    EXPECT_TRUE(page.isEnabled());
    // Item 0 is Auto and the rest are the sorted entries as fractions of a second: 1000000 / 40000
    // gives 1/25, 20000 gives 1/50 and 10000 gives 1/100.
    EXPECT_EQ(items(combo(page, "comboBoxExposureMode")),
              QStringList({"Auto", "HandOper_1/25", "HandOper_1/50", "HandOper_1/100"}));
    // exposureMode is 0 in the sample, which selects Auto, the mode under which the row with the
    // time bounds is shown.
    EXPECT_EQ(combo(page, "comboBoxExposureMode")->currentIndex(), 0);
    EXPECT_EQ(edit(page, "lineEditExposureModeTimeLower")->text(), "12.345");
    EXPECT_EQ(edit(page, "lineEditExposureModeTimeUpper")->text(), "40.000");
    // isHidden tells whether the widget itself was hidden. isVisible would also depend on its
    // parents being on screen.
    EXPECT_FALSE(edit(page, "lineEditExposureModeTimeLower")->isHidden());
    EXPECT_EQ(combo(page, "comboBoxSceneMode")->currentText(), "Indoor");
    EXPECT_EQ(combo(page, "comboBoxDayNightMode")->currentText(), "BlackWhite");
    EXPECT_EQ(combo(page, "comboBoxVideoProfile")->currentText(), "Style3");
    EXPECT_EQ(combo(page, "comboBoxAutoIris")->currentText(), "ON");
    EXPECT_EQ(combo(page, "comboBoxMirror")->currentText(), "ON");
    EXPECT_EQ(combo(page, "comboBoxFlip")->currentText(), "OFF");
    EXPECT_EQ(combo(page, "comboBoxSlowShutter")->currentText(), "Middle");
    EXPECT_EQ(combo(page, "comboBoxIRCUT")->currentText(), "AutoSwitch");
    EXPECT_EQ(items(combo(page, "comboBoxDayNTLevel")),
              QStringList({"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(combo(page, "comboBoxDayNTLevel")->currentIndex(), 3);
    EXPECT_EQ(combo(page, "comboBoxNightNTLevel")->currentIndex(), 5);
    EXPECT_EQ(edit(page, "lineEditAGCUpper")->text(), "70");
    EXPECT_TRUE(edit(page, "lineEditAGCUpper")->isEnabled());
    EXPECT_EQ(edit(page, "lineEditWideDynamicUpper")->text(), "60");
    EXPECT_EQ(edit(page, "lineEditAEReference")->text(), "50");
    EXPECT_EQ(child<QSlider>(page, "horizontalSliderDNCThreshold")->value(), 30);
    EXPECT_EQ(child<QSlider>(page, "horizontalSliderAESensitivity")->value(), 7);
    // The labels beside the sliders are found by their text, not by object name: 30 for the DNC
    // threshold and 7 for the AE sensitivity.
    QStringList labels;
    for (QLabel* label : page.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("30"));
    EXPECT_TRUE(labels.contains("7"));
}

// Untouched, the record goes back as received, its exposure entries largest first.
TEST(CameraPage, ApplySendsTheRecordWithItsEntriesLargestFirst)
{
    // The expected order is spelled out here and not taken from sortExposureTimes, so a wrong sort
    // cannot hide by being wrong on both sides.
    LoadedPage loaded(*sample());
    std::unique_ptr<CAMERA_PARAM_INFO> expected = sample();
    expected->exposureTimes[0] = 40000;
    expected->exposureTimes[1] = 20000;
    expected->exposureTimes[2] = 10000;
    EXPECT_EQ(loaded.apply(), bytesOf(*expected));
    EXPECT_EQ(loaded.harness.sentCode(), OVK_CFG_CAMERA_PARAM);
}

// Each row changes the sample before the load, may operate the page, and states what a save then
// sends. A row lists just the differences, and the comparison covers the whole record, so a side
// effect on another field fails the row too.
TEST(CameraPage, LoadAndSaveRules)
{
    using Record = CAMERA_PARAM_INFO;
    const struct
    {
        // Printed by SCOPED_TRACE when a check in the row fails.
        const char* what;
        // Null leaves the sample as it is.
        void (*received)(Record&);
        void (*operate)(CCameraParamConfig&); // null: untouched
        // Applied after the exposure entries have been sorted. Null means the record goes back as
        // received apart from that sort.
        void (*sent)(Record&);
    } cases[] = {
        {"no bounds show 0 to 80 ms and save so under Auto",
         [](Record& r) { r.exposureTimeLower = r.exposureTimeUpper = 0; }, nullptr,
         [](Record& r) { r.exposureTimeLower = 0, r.exposureTimeUpper = 80000; }},
        {"typed bounds", nullptr,
         [](CCameraParamConfig& page) {
             // 12.5 ms is saved as 12500 and 0.001 ms as 1, the smallest step the field can
             // express. The lower limit ends up above the upper and is still sent: setText is not
             // a keystroke, and the check that stops disordered limits in
             // TypedNumbersTheDeviceCannotTakeAreRefused does not stop these.
             edit(page, "lineEditExposureModeTimeLower")->setText("12.5");
             edit(page, "lineEditExposureModeTimeUpper")->setText("0.001");
         },
         [](Record& r) { r.exposureTimeLower = 12500, r.exposureTimeUpper = 1; }},
        {"a manual exposure keeps the bounds", [](Record& r) { r.exposureMode = 2; },
         [](CCameraParamConfig& page) {
             // With exposureMode 2 the text of the time row is not saved, so the lower bound stays
             // 12345 although the field now reads 1.0.
             edit(page, "lineEditExposureModeTimeLower")->setText("1.0");
         },
         nullptr},
        {"odd slow shutter", [](Record& r) { r.slowShutter = 3; }, nullptr,
         [](Record& r) { r.slowShutter = 2; }},
        {"slow shutter out of the list kept", [](Record& r) { r.slowShutter = 9; }, nullptr,
         nullptr},
        {"DNC threshold below the slider", [](Record& r) { r.dncThreshold = 5; }, nullptr,
         [](Record& r) { r.dncThreshold = 10; }},
        {"DNC threshold above the slider", [](Record& r) { r.dncThreshold = 60; }, nullptr,
         [](Record& r) { r.dncThreshold = 50; }},
        {"AE sensitivity 0", [](Record& r) { r.aeSensitivity = 0; }, nullptr,
         [](Record& r) { r.aeSensitivity = 1; }},
        {"combo values out of their lists kept",
         [](Record& r) { r.dayNightMode = 3, r.irSwap = -4; }, nullptr, nullptr},
        {"exposure mode past the list kept", [](Record& r) { r.exposureMode = 4; }, nullptr,
         nullptr},
        {"switches out of their lists kept through a change of another field",
         [](Record& r) { r.agc = 50, r.wideDynamic = 50; },
         [](CCameraParamConfig& page) { combo(page, "comboBoxFlip")->setCurrentIndex(1); },
         [](Record& r) { r.flip = 1; }},
        {"an item picked over a value out of the list",
         [](Record& r) { r.agc = 50, r.slowShutter = 9; },
         [](CCameraParamConfig& page) {
             // A value outside the list is kept until the operator picks an item, and then the
             // item wins: AGC 50 becomes 0. Slow shutter goes in steps of two, so index 3 sends 6,
             // which also fits the odd value 3 going back as 2.
             combo(page, "comboBoxAGC")->setCurrentIndex(0);
             combo(page, "comboBoxSlowShutter")->setCurrentIndex(3);
         },
         [](Record& r) { r.agc = 0, r.slowShutter = 6; }},
        {"number fields", nullptr,
         [](CCameraParamConfig& page) {
             // 100 and 0 are the two ends of the range the number fields take.
             edit(page, "lineEditAGCUpper")->setText("100");
             edit(page, "lineEditAEReference")->setText("0");
             edit(page, "lineEditWideDynamicUpper")->setText("7");
         },
         [](Record& r) { r.agcUpper = 100, r.aeReference = 0, r.wideDynamicUpper = 7; }},
        {"switches", nullptr,
         [](CCameraParamConfig& page) {
             // The four switches are 0 in the sample and the video profile is 2, so each pick is a
             // real change of index and of the saved field.
             combo(page, "comboBoxFlip")->setCurrentIndex(1);
             combo(page, "comboBoxAntiFlashing")->setCurrentIndex(1);
             combo(page, "comboBoxBlacklight")->setCurrentIndex(1);
             combo(page, "comboBoxIRSwap")->setCurrentIndex(1);
             combo(page, "comboBoxVideoProfile")->setCurrentIndex(0);
         },
         [](Record& r) {
             // The list index is the saved value for these fields, unlike slow shutter.
             r.flip = r.antiFlashing = r.backlight = r.irSwap = 1;
             r.videoProfile = 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Built afresh for each row, because the record is changed by the row and then moved away
        // further down.
        std::unique_ptr<Record> received = sample();
        if (c.received)
            c.received(*received);
        // The page has to load before the move below, which leaves received null.
        LoadedPage loaded(*received);
        if (c.operate)
            c.operate(loaded.page);
        // The record given to the page, with its entries sorted, is the starting point for what a
        // save should send. The row's own differences go on top.
        std::unique_ptr<Record> expected = sorted(std::move(received));
        if (c.sent)
            c.sent(*expected);
        EXPECT_EQ(loaded.apply(), bytesOf(*expected));
    }
}

// Covers the item text and the limits on the entry count. The count comes from the device, so it
// may be larger than the array or negative, and neither may lead to a read outside the 43 slots.
TEST(CameraPage, ExposureItems)
{
    // One second in microseconds divided by the entry, with the fraction dropped: 1000000 / 30000
    // is 33.3 and shows 33, and 2000000 gives 0.5 and shows 0. An entry of 0 shows 1/0 as well and
    // must not be used as a divisor.
    EXPECT_EQ(CCameraParamConfig::exposureItemText(40000), "HandOper_1/25");
    EXPECT_EQ(CCameraParamConfig::exposureItemText(30000), "HandOper_1/33");
    EXPECT_EQ(CCameraParamConfig::exposureItemText(2000000), "HandOper_1/0");
    EXPECT_EQ(CCameraParamConfig::exposureItemText(0), "HandOper_1/0");

    // On the heap at its exact size: a count past the 43 slots reads and sorts only them.
    std::unique_ptr<CAMERA_PARAM_INFO> record = sample();
    record->exposureTimeCount = 1000;
    // Filled in rising order from 1 to 43, so sorting largest first reverses the whole array: 43
    // lands in the first slot and 1 in the last. A sort that stopped short would leave one of them
    // out of place.
    for (uint32_t i = 0; i < 43; ++i)
        record->exposureTimes[i] = i + 1;
    CCameraParamConfig::sortExposureTimes(*record);
    EXPECT_EQ(record->exposureTimes[0], 43u);
    EXPECT_EQ(record->exposureTimes[42], 1u);
    LoadedPage loaded(*record);
    // 43 entries and Auto make 44 items, although the record claims 1000.
    EXPECT_EQ(combo(loaded.page, "comboBoxExposureMode")->count(), 44);

    // A negative count means no entries. Taken as unsigned it would be a huge count and fill the
    // list with 43 items.
    record->exposureTimeCount = -1;
    LoadedPage none(*record);
    EXPECT_EQ(items(combo(none.page, "comboBoxExposureMode")), QStringList({"Auto"}));
}

// The upper fields are enabled while their switch is on, and the time row is shown while the
// exposure mode is Auto. Both must hold right after a load as well as after the operator changes a
// combo.
TEST(CameraPage, TimeRowAndUpperFieldsFollowTheirCombos)
{
    std::unique_ptr<CAMERA_PARAM_INFO> record = sample();
    // Starts with AGC off and a manual exposure, the opposite of the sample, so the first checks
    // see a disabled field and a hidden row that come from the load.
    record->agc = 0;
    record->exposureMode = 1;
    LoadedPage loaded(*record);
    CCameraParamConfig& page = loaded.page;
    QLineEdit* agcUpper = edit(page, "lineEditAGCUpper");
    EXPECT_FALSE(agcUpper->isEnabled());
    EXPECT_TRUE(edit(page, "lineEditWideDynamicUpper")->isEnabled());
    EXPECT_TRUE(edit(page, "lineEditExposureModeTimeUpper")->isHidden());
    combo(page, "comboBoxAGC")->setCurrentIndex(1);
    EXPECT_TRUE(agcUpper->isEnabled());
    combo(page, "comboBoxWideDynamic")->setCurrentIndex(0);
    EXPECT_FALSE(edit(page, "lineEditWideDynamicUpper")->isEnabled());
    combo(page, "comboBoxExposureMode")->setCurrentIndex(0);
    EXPECT_FALSE(edit(page, "lineEditExposureModeTimeUpper")->isHidden());

    // A reload with the same AGC index sends no change: the field still follows it.
    record->agc = 0;
    // The combo is put on the index the record will bring, so the load causes no
    // currentIndexChanged. The field is then enabled by hand to put it out of step, and a page
    // that relied on the signal alone would leave it so.
    combo(page, "comboBoxAGC")->setCurrentIndex(0);
    agcUpper->setEnabled(true);
    // Hidden first so that opening the page is a new showing, which makes it ask for the record
    // again.
    page.hide();
    ASSERT_TRUE(loaded.harness.open(&page));
    loaded.harness.answer(*record);
    EXPECT_FALSE(agcUpper->isEnabled());
}

// Invalid refuses the keystroke. Intermediate lets the text stand while it is being typed but is
// not a finished number, as with an empty field or 12. waiting for its decimals. Acceptable can be
// saved.
TEST(CameraPage, Validators)
{
    LoadedPage loaded(*sample());
    const struct
    {
        const char* field;
        const char* text;
        QValidator::State state;
    } cases[] = {
        {"lineEditAGCUpper", "100", QValidator::Acceptable},
        {"lineEditAGCUpper", "0", QValidator::Acceptable},
        {"lineEditAGCUpper", "", QValidator::Intermediate},
        {"lineEditAGCUpper", "101", QValidator::Invalid},
        {"lineEditAGCUpper", "999", QValidator::Invalid},
        {"lineEditAGCUpper", "1234", QValidator::Invalid},
        {"lineEditAGCUpper", "-1", QValidator::Invalid},
        {"lineEditAEReference", "150", QValidator::Invalid},
        {"lineEditWideDynamicUpper", "150", QValidator::Invalid},
        {"lineEditExposureModeTimeLower", "12.345", QValidator::Acceptable},
        {"lineEditExposureModeTimeLower", "100", QValidator::Acceptable},
        {"lineEditExposureModeTimeLower", "100.000", QValidator::Acceptable},
        {"lineEditExposureModeTimeLower", "12", QValidator::Acceptable},
        {"lineEditExposureModeTimeLower", ".5", QValidator::Acceptable},
        {"lineEditExposureModeTimeLower", "12.", QValidator::Intermediate},
        {"lineEditExposureModeTimeLower", ".", QValidator::Intermediate},
        {"lineEditExposureModeTimeLower", "", QValidator::Intermediate},
        {"lineEditExposureModeTimeLower", "100.5", QValidator::Invalid},
        {"lineEditExposureModeTimeLower", "101", QValidator::Invalid},
        {"lineEditExposureModeTimeLower", "12.3456", QValidator::Invalid},
        {"lineEditExposureModeTimeLower", "1234", QValidator::Invalid},
    };
    for (const auto& c : cases) {
        // validate takes both arguments by non-const reference and may change them, so each row
        // needs its own string and position.
        QString text = QLatin1String(c.text);
        int pos = 0;
        EXPECT_EQ(edit(loaded.page, c.field)->validator()->validate(text, pos), c.state)
            << c.field << " " << c.text;
    }
}

// Typed as the operator types: what the device cannot take cannot be typed, and a field holding
// what a refused keystroke left, left empty or unfinished, or a lower exposure limit above the
// upper one, stops Apply and OK with a tip that names the field (and its range); numbers the
// device sent go back as they came.
TEST(CameraPage, TypedNumbersTheDeviceCannotTakeAreRefused)
{
    using Record = CAMERA_PARAM_INFO;
    // The quotation marks are part of the tip, which names the field as the operator sees it. Both
    // time limits share this name.
    const QString timeRange = "\"Time\" takes a number from 0 to 100";
    const QString disordered = "The lower limit of \"Time\" is above its upper limit";
    const struct
    {
        const char* what;
        void (*received)(Record&);                              // null: the sample
        // The fields are filled in the order given. The text goes in key by key, so what the field
        // ends up holding can be shorter than what is written here.
        std::vector<std::pair<const char*, const char*>> typed; // field, text typed over it
        QString tip;                                            // empty: the record is sent
        void (*sent)(Record&);                                  // null: as received
    } cases[] = {
        {"AE reference 150",
         nullptr,
         {{"lineEditAEReference", "150"}},
         "\"AE Reference\" shows 15, not what was typed: type a number from 0 to 100",
         nullptr},
        {"AE reference emptied",
         nullptr,
         {{"lineEditAEReference", ""}},
         "\"AE Reference\" takes a number from 0 to 100",
         nullptr},
        {"AGC upper 101",
         nullptr,
         {{"lineEditAGCUpper", "101"}},
         "\"AGC, Upper\" shows 10, not what was typed: type a number from 0 to 100",
         nullptr},
        {"AGC upper emptied",
         nullptr,
         {{"lineEditAGCUpper", ""}},
         "\"AGC, Upper\" takes a number from 0 to 100",
         nullptr},
        {"wide dynamic upper emptied",
         nullptr,
         {{"lineEditWideDynamicUpper", ""}},
         "\"Wide Dynamic, Upper\" takes a number from 0 to 100",
         nullptr},
        {"lower limit above the upper",
         nullptr,
         {{"lineEditExposureModeTimeLower", "50"}},
         disordered,
         nullptr},
        {"upper limit below the lower",
         nullptr,
         {{"lineEditExposureModeTimeUpper", "5.5"}},
         disordered,
         nullptr},
        {"limits typed in order",
         nullptr,
         {{"lineEditExposureModeTimeUpper", "100"}, {"lineEditExposureModeTimeLower", "50"}},
         {},
         [](Record& r) { r.exposureTimeLower = 50000, r.exposureTimeUpper = 100000; }},
        {"equal limits",
         nullptr,
         {{"lineEditExposureModeTimeUpper", "12.345"}},
         {},
         [](Record& r) { r.exposureTimeUpper = 12345; }},
        {"whole milliseconds",
         nullptr,
         {{"lineEditExposureModeTimeLower", "5"}},
         {},
         [](Record& r) { r.exposureTimeLower = 5000; }},
        {"lower limit emptied",
         nullptr,
         {{"lineEditExposureModeTimeLower", ""}},
         timeRange,
         nullptr},
        {"a lone point", nullptr, {{"lineEditExposureModeTimeUpper", "."}}, timeRange, nullptr},
        {"a limit past 100 ms",
         nullptr,
         {{"lineEditExposureModeTimeUpper", "100.5"}},
         "\"Time\" shows 100., not what was typed: type a number from 0 to 100",
         nullptr},
        {"the device's own values",
         [](Record& r) {
             // Values outside the page's own range and limits in the wrong order, 60000 above
             // 20000. Nothing is typed in this row, so no check may stop them and they go back
             // unchanged.
             r.aeReference = 200, r.agcUpper = 4000;
             r.exposureTimeLower = 60000, r.exposureTimeUpper = 20000;
         },
         {},
         {},
         nullptr},
        {"the time row out of sight under a manual exposure",
         [](Record& r) { r.exposureMode = 1; },
         {{"lineEditExposureModeTimeLower", ""}, {"lineEditExposureModeTimeUpper", "1"}},
         {},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Record> received = sample();
        if (c.received)
            c.received(*received);
        // Both buttons must apply the same checks. Each gets a page of its own, since the first
        // click may already have sent the record or left the page.
        for (const char* button : {"Apply", "OK"}) {
            SCOPED_TRACE(button);
            LoadedPage loaded(*received);
            for (const auto& [field, text] : c.typed) {
                QLineEdit* typedInto = edit(loaded.page, field);
                // Deleting and typing go through key events, so the validator judges each key and
                // the text counts as the operator's edit. Of 150 the keys 1 and 5 are taken and 0
                // is refused, which leaves 15. Of 100.5 the last key is refused, which leaves 100.
                // with its point.
                typedInto->selectAll();
                QTest::keyClick(typedInto, Qt::Key_Delete);
                QTest::keyClicks(typedInto, QLatin1String(text));
            }
            // The message box is shared by the whole program. The spies start after the typing and
            // just before the click, so they count what this click causes.
            QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
            // The loop variable hides the helper function of the same name, hence the leading
            // colons.
            QSignalSpy returned(&loaded.page, &CCameraParamConfig::returnToMainPanel);
            ::button(loaded.page, button)->click();
            const std::optional<QByteArray> sent = loaded.harness.takeSent();
            if (!c.tip.isEmpty()) {
                EXPECT_EQ(sent, std::nullopt);
                // ASSERT, because the next line reads the first tip and there must be one.
                ASSERT_EQ(tips.count(), 1);
                EXPECT_EQ(tips.at(0).at(0).toString(), c.tip);
                EXPECT_EQ(returned.count(), 0) << "the operator stays to mend the field";
                continue;
            }
            // A copy and not a move, since the second button loads the same received record again.
            std::unique_ptr<Record> expected = sorted(std::make_unique<Record>(*received));
            if (c.sent)
                c.sent(*expected);
            EXPECT_EQ(sent, bytesOf(*expected));
            EXPECT_EQ(tips.count(), 0);
        }
    }
}

// Cancel comes first, so that a record it sent by mistake would be seen before OK sends one of its
// own. The same page serves both clicks, which is why the count of returns goes on to 2.
TEST(CameraPage, OkSendsThenReturnsCancelSendsNothing)
{
    LoadedPage loaded(*sample());
    QSignalSpy returned(&loaded.page, &CCameraParamConfig::returnToMainPanel);
    button(loaded.page, "Cancel")->click();
    EXPECT_EQ(returned.size(), 1);
    EXPECT_EQ(loaded.harness.takeSent(), std::nullopt);
    button(loaded.page, "OK")->click();
    EXPECT_EQ(returned.size(), 2);
    EXPECT_TRUE(loaded.harness.takeSent().has_value());
}

TEST(CameraPage, AnswersForAnotherDeviceOrChannelChangeNothing)
{
    // Bound to device 2, channel 1. The three signals below each differ from what the page asked
    // for in one thing: the channel, the device, then the record code.
    ConfigPageHarness harness(2, 1);
    CCameraParamConfig page;
    ASSERT_TRUE(harness.open(&page));
    std::unique_ptr<CAMERA_PARAM_INFO> record = sample();
    // A good record already lies in the page's buffer, so a page that took one of the signals
    // would fill its exposure list and enable itself. With an empty buffer a wrong load would be
    // harder to tell.
    std::memcpy(page.configBuffer(), record.get(), sizeof *record);
    emit harness.updateConfig(OVK_CFG_CAMERA_PARAM, 2, 0);
    emit harness.updateConfig(OVK_CFG_CAMERA_PARAM, 3, 1);
    emit harness.updateConfig(OVK_CFG_PTZ, 2, 1);
    EXPECT_EQ(combo(page, "comboBoxExposureMode")->count(), 0);
    // Still disabled, because its own answer has not come yet.
    EXPECT_FALSE(page.isEnabled());
}
