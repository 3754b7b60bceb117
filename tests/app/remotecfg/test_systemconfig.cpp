// The system page and its daylight-saving dialog through the page harness: time zones both ways,
// the language and video-standard lists the device offers, values no item shows, the DST button
// and the record a save sends.
#include "cdstsettingdlg.h"
#include "configpageharness.h"
#include "csystemconfig.h"
#include "fancymessagebox.h"
#include "generalconfigtext.h"
#include "morrow.h"
#include "pagechildren.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QValidator>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks the system page by loading a known record, changing widgets and comparing the bytes sent
// with an expected copy of that record. LoadedPage opens the page in a harness and answers with
// sample() or a variant of it, and apply() saves and takes the outgoing bytes, or nothing if the
// save was stopped. Whole records are compared, so a byte the page should have left alone shows up
// as well. The modal daylight-saving dialog blocks the click that opens it, so onDialog() has to
// be set up before that click. The first tests call the time zone, language and video standard
// helpers directly, without a page.
QByteArray bytesOf(const GENERAL_CONFIG_INFO& record)
{
    return QByteArray(reinterpret_cast<const char*>(&record), int(sizeof record));
}

// Takes a reference to a 64-byte slot, so an array of another size does not compile. The rest of
// the slot is zero, which keeps records comparable byte for byte. A text of 64 characters or more
// would leave no NUL.
void name(char (&slot)[64], const char* text)
{
    std::memset(slot, 0, sizeof slot);
    std::strncpy(slot, text, sizeof slot);
}

// A device's record with some bytes the page never touches.
GENERAL_CONFIG_INFO sample()
{
    GENERAL_CONFIG_INFO r;
    // With the second flag at 0, this makes the page show its time zone row.
    r.timeZoneFlags[0] = 1;
    r.reserved2[5] = 0x5A;
    // Minutes with the sign turned round: -480 is eight hours ahead, shown as [UTC+08:00].
    r.timeZoneBias = -480;
    r.reserved224 = 77;
    r.languageCount = 3;
    name(r.languageNames[0], "English");
    name(r.languageNames[1], "Russian");
    name(r.languageNames[2], "German");
    r.videoStandardCount = 2;
    name(r.videoStandardNames[0], "PAL");
    name(r.videoStandardNames[1], "NTSC");
    r.sysYear = 2024;
    r.sysMonth = 5;
    r.sysDay = 20;
    r.sysHour = 10;
    r.sysMinute = 30;
    r.sysSecond = 15;
    r.reserved8648[3] = 9;
    r.diskFullAction = 1;
    r.reserved8660[0] = 0x33;
    r.standbyMinutes = 10;
    r.videoStandard = 1;
    // A number from the language table, not a place in the names above: 6 is Russian, which is
    // second in this list.
    r.language = 6;
    r.dateSeparator = 1;
    r.dstEnabled = 1;
    r.reserved8760 = -5;
    // Points given by date: month 3, day 26, at 02:00, with 0 as the third number. Points given by
    // weekday have the week there and the weekday in the fourth place. The year 2023 differs from
    // the device's 2024, so a changed year can be seen.
    r.dstBegin = DstTimePoint{2023, 3, 0, 26, 2, 0};
    r.dstEnd = DstTimePoint{2023, 10, 0, 29, 3, 0};
    return r;
}

// The harness with a system page that has loaded a record.
struct LoadedPage
{
    // The page asks when it is opened and fills its widgets from the answer, so the two steps
    // cannot be swapped.
    explicit LoadedPage(const GENERAL_CONFIG_INFO& record = sample())
    {
        EXPECT_TRUE(harness.open(&page));
        harness.answer(record);
    }

    // Empty if the page refused to save. Taking the bytes clears them, so each call reports its
    // own save.
    std::optional<QByteArray> apply()
    {
        button(page, "Apply")->click();
        return harness.takeSent();
    }

    // Comes before the page, so that it is destroyed after it.
    ConfigPageHarness harness{5, -1};
    CSystemConfig page;
};

// Runs act on the DST dialog once it shows modally.
void onDialog(std::function<void(CDSTSettingDlg*)> act)
{
    // A timer is needed because the click that opens the dialog does not return until the dialog
    // closes; the dialog's own event loop keeps the timer going.
    auto* poll = new QTimer;
    poll->setInterval(5);
    // Both are captured by value, since onDialog() has returned by the time this runs.
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* dialog = qobject_cast<CDSTSettingDlg*>(QApplication::activeModalWidget());
        // The dialog is not up yet; look again at the next tick.
        if (!dialog)
            return;
        // Stopped before act runs, so that a tick handled during act cannot start it a second
        // time.
        poll->stop();
        // The timer is still emitting its signal here, so it must not be deleted on the spot. It
        // goes when control is back in the event loop.
        poll->deleteLater();
        act(dialog);
    });
    poll->start();
}

void press(QWidget* dialog, const char* text)
{
    button(*dialog, text)->click();
}

} // namespace

TEST(TimeZones, EveryItemRoundTripsWithTheSignRule)
{
    for (const TimeZoneItem& zone : timeZoneItems()) {
        SCOPED_TRACE(zone.text);
        // From the item's value to the device's minutes and back again, which has to hold for each
        // item in the list.
        EXPECT_EQ(timeZoneValue(timeZoneBias(zone.value)), zone.value);
    }
    EXPECT_EQ(timeZoneItems().size(), 32u);
    // Item values are written as hours and minutes, the device's as minutes with the opposite
    // sign: 545 is 5 h 45 min, 5 * 60 + 45 = 345, hence -345.
    EXPECT_EQ(timeZoneBias(545), -345);
    EXPECT_EQ(timeZoneBias(-330), 210);
    EXPECT_EQ(timeZoneBias(800), -480);
    EXPECT_EQ(timeZoneBias(-1200), 720);
    EXPECT_EQ(timeZoneValue(-345), 545);
    EXPECT_EQ(timeZoneValue(210), -330);
    // UTC-03:00 has no item.
    EXPECT_EQ(timeZoneValue(180), -300);
    for (const TimeZoneItem& zone : timeZoneItems())
        EXPECT_NE(zone.value, -300);
}

TEST(Languages, OnlyNamesOfTheTableByteForByteInTheDevicesOrder)
{
    // On the heap at its exact size, so that a read past the record is caught.
    auto record = std::make_unique<GENERAL_CONFIG_INFO>();
    record->languageCount = 6;
    name(record->languageNames[0], "Dutch");
    name(record->languageNames[1], "Klingon");
    name(record->languageNames[2], "english");
    name(record->languageNames[3], "English");
    name(record->languageNames[4], "Dutch");
    name(record->languageNames[5], "English ");
    // Dutch is 31 and English 0. Klingon is not in the table, "english" differs in case and
    // "English " has a trailing space, so all three drop out. The second Dutch stays, as
    // duplicates are not removed.
    EXPECT_EQ(offeredLanguages(*record), std::vector<int>({31, 0, 31}));

    // More than the 128 slots of the record: the count is cut to the slots, giving 128 times Thai,
    // which is 19.
    record->languageCount = 200;
    for (auto& slot : record->languageNames)
        name(slot, "Thai");
    EXPECT_EQ(offeredLanguages(*record), std::vector<int>(128, 19));
    // A full slot has no NUL and matches no identifier.
    std::memset(record->languageNames[127], 'x', 64);
    // The other 127 slots still match; one bad name does not end the list.
    EXPECT_EQ(offeredLanguages(*record).size(), 127u);
    // A negative count gives an empty list.
    record->languageCount = -1;
    EXPECT_TRUE(offeredLanguages(*record).empty());
}

TEST(VideoStandards, AtMostTheThreeSlots)
{
    auto record = std::make_unique<GENERAL_CONFIG_INFO>();
    name(record->videoStandardNames[0], "PAL");
    name(record->videoStandardNames[1], "NTSC");
    name(record->videoStandardNames[2], "SECAM");
    // The count claims 9 names but the record has three slots, so three come back. A negative
    // count gives none.
    record->videoStandardCount = 9;
    EXPECT_EQ(videoStandardNames(*record), QStringList({"PAL", "NTSC", "SECAM"}));
    record->videoStandardCount = -3;
    EXPECT_TRUE(videoStandardNames(*record).isEmpty());
}

TEST(SystemPage, LoadsTheRecord)
{
    LoadedPage loaded;
    CSystemConfig& page = loaded.page;
    EXPECT_EQ(loaded.harness.requestedCode(), OVK_CFG_GENERAL);
    // The page is enabled once its record is loaded.
    EXPECT_TRUE(page.isEnabled());
    EXPECT_EQ(combo(page, "comboBoxTimeZone")->currentText(), "[UTC+08:00]");
    EXPECT_FALSE(combo(page, "comboBoxTimeZone")->isHidden());
    EXPECT_EQ(child<QDateEdit>(page, "dateEditDate")->date(), QDate(2024, 5, 20));
    EXPECT_EQ(child<QDateEdit>(page, "dateEditDate")->text(), "2024-05-20") << "no month name";
    EXPECT_EQ(child<QTimeEdit>(page, "timeEditTime")->time(), QTime(10, 30, 15));
    EXPECT_TRUE(child<QCheckBox>(page, "checkBoxDST")->isChecked());
    EXPECT_TRUE(child<QToolButton>(page, "toolButtonDSTSetting")->isEnabled());
    EXPECT_EQ(combo(page, "comboBoxDateFormat")->currentText(), "YYMMDD");
    EXPECT_EQ(combo(page, "comboBoxDateSeparator")->currentText(), "-");
    EXPECT_EQ(combo(page, "comboBoxTimeFormat")->currentText(), "24H");
    QComboBox* languages = combo(page, "comboBoxLanguage");
    ASSERT_EQ(languages->count(), 3);
    // Each item carries its number from the language table: 6 for Russian and 8 for German. The
    // current item is found by that number, not by its position.
    EXPECT_EQ(languages->itemData(1).toInt(), 6);
    EXPECT_EQ(languages->itemData(2).toInt(), 8);
    EXPECT_EQ(languages->currentText(), "Russian");
    EXPECT_EQ(combo(page, "comboBoxOprWhenDiskFull")->currentText(), "OverWrite");
    EXPECT_EQ(combo(page, "comboBoxVideoStandard")->count(), 2);
    // The video standard is a position in the device's own list, so 1 is the second name.
    EXPECT_EQ(combo(page, "comboBoxVideoStandard")->currentText(), "NTSC");
    EXPECT_EQ(child<QLineEdit>(page, "lineEditStandbyTime")->text(), "10");
}

TEST(SystemPage, ApplySendsTheWidgetsAndEveryOtherByteAsReceived)
{
    LoadedPage loaded;
    CSystemConfig& page = loaded.page;
    // Untouched, the record goes back as it came.
    EXPECT_EQ(loaded.apply(), bytesOf(sample()));
    EXPECT_EQ(loaded.harness.sentCode(), OVK_CFG_GENERAL);

    // 5 h 45 min ahead of UTC, to be sent as -345.
    combo(page, "comboBoxTimeZone")->setCurrentText("[UTC+05:45]");
    child<QDateEdit>(page, "dateEditDate")->setDate(QDate(2025, 1, 2));
    child<QTimeEdit>(page, "timeEditTime")->setTime(QTime(23, 4, 5));
    child<QCheckBox>(page, "checkBoxDST")->setChecked(false);
    combo(page, "comboBoxDateFormat")->setCurrentIndex(2);
    combo(page, "comboBoxDateSeparator")->setCurrentIndex(2);
    combo(page, "comboBoxTimeFormat")->setCurrentIndex(1);
    // The third item is German, so the record gets its table number 8 and not the position 2.
    combo(page, "comboBoxLanguage")->setCurrentIndex(2);
    combo(page, "comboBoxOprWhenDiskFull")->setCurrentIndex(0);
    combo(page, "comboBoxVideoStandard")->setCurrentIndex(0);
    child<QLineEdit>(page, "lineEditStandbyTime")->setText("30");
    // Starts from the received record, so the reserved bytes, the names and the daylight-saving
    // points are expected back unchanged.
    GENERAL_CONFIG_INFO expected = sample();
    expected.timeZoneBias = -345;
    expected.sysYear = 2025;
    expected.sysMonth = 1;
    expected.sysDay = 2;
    expected.sysHour = 23;
    expected.sysMinute = 4;
    expected.sysSecond = 5;
    expected.dstEnabled = 0;
    expected.dateFormat = 2;
    expected.dateSeparator = 2;
    expected.timeFormat = 1;
    expected.language = 8;
    expected.diskFullAction = 0;
    expected.videoStandard = 0;
    expected.standbyMinutes = 30;
    EXPECT_EQ(loaded.apply(), bytesOf(expected));
}

TEST(SystemPage, EveryZoneSurvivesASaveAndAReload)
{
    LoadedPage loaded;
    QComboBox* zones = combo(loaded.page, "comboBoxTimeZone");
    for (int i = 0; i < zones->count(); ++i) {
        SCOPED_TRACE(zones->itemText(i).toStdString());
        zones->setCurrentIndex(i);
        const std::optional<QByteArray> sent = loaded.apply();
        ASSERT_TRUE(sent);
        GENERAL_CONFIG_INFO record;
        std::memcpy(&record, sent->constData(), sizeof record);
        // The combo box and timeZoneItems() have the same order, so one index serves both.
        EXPECT_EQ(record.timeZoneBias, timeZoneBias(timeZoneItems()[size_t(i)].value));
        // Moves the selection away, so that the reload has to bring item i back; otherwise the old
        // selection would pass the check.
        zones->setCurrentIndex(0);
        // Hidden first so that opening it again is a fresh showing, with a new request to answer.
        loaded.page.hide();
        ASSERT_TRUE(loaded.harness.open(&loaded.page));
        loaded.harness.answer(record);
        EXPECT_EQ(zones->currentIndex(), i);
    }
}

TEST(SystemPage, TimeZoneRowHiddenByTheFlagsYetLoadedAndSaved)
{
    // In these cases the row shows when the first byte is set and the second is 0.
    const struct
    {
        uint8_t byte0;
        uint8_t byte1;
        bool shown;
    } cases[] = {{1, 0, true}, {0, 0, false}, {1, 1, false}, {0, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.byte0) << "/" << int(c.byte1));
        GENERAL_CONFIG_INFO record = sample();
        record.timeZoneFlags[0] = c.byte0;
        record.timeZoneFlags[1] = c.byte1;
        // 210 minutes are 3 h 30 min behind UTC, shown as [UTC-03:30].
        record.timeZoneBias = 210;
        LoadedPage loaded(record);
        QComboBox* zones = combo(loaded.page, "comboBoxTimeZone");
        EXPECT_EQ(zones->isHidden(), !c.shown);
        EXPECT_EQ(child<QLabel>(loaded.page, "labelTimeZone")->isHidden(), !c.shown);
        // The hidden box is still filled, and a change made to it is still saved: +09:30 goes out
        // as -570.
        EXPECT_EQ(zones->currentText(), "[UTC-03:30]");
        zones->setCurrentText("[UTC+09:30]");
        record.timeZoneBias = -570;
        EXPECT_EQ(loaded.apply(), bytesOf(record));
    }
}

// What no item shows goes back as received until the operator picks an item.
TEST(SystemPage, ValuesWithoutAnItemAreKept)
{
    // Each case spoils one value, then names the box to look at, the item to pick and the value
    // that pick must send. The lambdas capture nothing, so they convert to plain function
    // pointers.
    const struct
    {
        const char* what;
        void (*change)(GENERAL_CONFIG_INFO&);
        const char* combo;
        int pick; // the item the operator then picks
        void (*picked)(GENERAL_CONFIG_INFO&);
    } cases[] = {
        {"UTC-03:00", [](GENERAL_CONFIG_INFO& r) { r.timeZoneBias = 180; }, "comboBoxTimeZone", 0,
         [](GENERAL_CONFIG_INFO& r) { r.timeZoneBias = 720; }},
        {"language not offered", [](GENERAL_CONFIG_INFO& r) { r.language = 1; }, "comboBoxLanguage",
         0, [](GENERAL_CONFIG_INFO& r) { r.language = 0; }},
        {"language out of the table", [](GENERAL_CONFIG_INFO& r) { r.language = 40; },
         "comboBoxLanguage", 2, [](GENERAL_CONFIG_INFO& r) { r.language = 8; }},
        {"date format", [](GENERAL_CONFIG_INFO& r) { r.dateFormat = 3; }, "comboBoxDateFormat", 1,
         [](GENERAL_CONFIG_INFO& r) { r.dateFormat = 1; }},
        {"separator", [](GENERAL_CONFIG_INFO& r) { r.dateSeparator = -1; }, "comboBoxDateSeparator",
         0, [](GENERAL_CONFIG_INFO& r) { r.dateSeparator = 0; }},
        {"time format", [](GENERAL_CONFIG_INFO& r) { r.timeFormat = 2; }, "comboBoxTimeFormat", 0,
         [](GENERAL_CONFIG_INFO& r) { r.timeFormat = 0; }},
        {"disk full", [](GENERAL_CONFIG_INFO& r) { r.diskFullAction = 9; },
         "comboBoxOprWhenDiskFull", 0, [](GENERAL_CONFIG_INFO& r) { r.diskFullAction = 0; }},
        {"video standard past the list", [](GENERAL_CONFIG_INFO& r) { r.videoStandard = 2; },
         "comboBoxVideoStandard", 1, [](GENERAL_CONFIG_INFO& r) { r.videoStandard = 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GENERAL_CONFIG_INFO record = sample();
        c.change(record);
        LoadedPage loaded(record);
        // No item is selected, which tells the operator that the value is not one of those on
        // offer.
        EXPECT_EQ(combo(loaded.page, c.combo)->currentIndex(), -1);
        // Saving with nothing selected sends the device's own value, not -1 and not the first
        // item's.
        EXPECT_EQ(loaded.apply(), bytesOf(record));
        combo(loaded.page, c.combo)->setCurrentIndex(c.pick);
        // Picking ends the keeping. For the time zone, 180 goes back at first, and after picking
        // item 0 the record holds 720.
        c.picked(record);
        EXPECT_EQ(loaded.apply(), bytesOf(record));
    }
}

TEST(SystemPage, VideoStandardsAndLanguagesAreTranslated)
{
    QTranslator russian;
    ASSERT_TRUE(russian.load(QStringLiteral(ULP_BUILD_BIN "/translations/Russian.qm")));
    // Installed before the page is built, because the texts are translated as they are put into
    // the widgets.
    QCoreApplication::installTranslator(&russian);
    GENERAL_CONFIG_INFO record = sample();
    name(record.videoStandardNames[0], "PAL-X");
    LoadedPage loaded(record);
    // Taken out before the checks, so that the tests after this one see untranslated texts even if
    // a check fails. The items already filled keep theirs.
    QCoreApplication::removeTranslator(&russian);
    // A name without a translation shows as the device sent it.
    EXPECT_EQ(combo(loaded.page, "comboBoxVideoStandard")->itemText(0), "PAL-X");
    // Compared with the English name alone, so the test does not depend on the wording of the
    // translation.
    EXPECT_NE(combo(loaded.page, "comboBoxLanguage")->itemText(0), "English");
}

TEST(SystemPage, StandbyTakesWholeMinutesUpToAnHour)
{
    LoadedPage loaded;
    QLineEdit* standby = child<QLineEdit>(loaded.page, "lineEditStandbyTime");
    const QValidator* validator = standby->validator();
    ASSERT_NE(validator, nullptr);
    // 61 is Invalid and not Intermediate, so the field refuses the second digit as it is typed
    // instead of waiting for the save.
    const struct
    {
        const char* text;
        QValidator::State state;
    } cases[] = {{"60", QValidator::Acceptable}, {"0", QValidator::Acceptable},
                 {"61", QValidator::Invalid},    {"99", QValidator::Invalid},
                 {"6,0", QValidator::Invalid},   {"-1", QValidator::Invalid}};
    for (const auto& c : cases) {
        QString text = QLatin1String(c.text);
        int pos = 0;
        EXPECT_EQ(validator->validate(text, pos), c.state) << c.text;
    }

    // Emptied, the field would go to the device as 0: the save stops and names it.
    standby->selectAll();
    QTest::keyClick(standby, Qt::Key_Delete);
    // Moves the focus elsewhere, so that the check below shows the refused save bringing it back
    // to the field.
    combo(loaded.page, "comboBoxLanguage")->setFocus();
    QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
    EXPECT_EQ(loaded.apply(), std::nullopt);
    ASSERT_EQ(tips.count(), 1);
    EXPECT_EQ(tips.at(0).at(0).toString(), "\"Standby Time\" takes a number from 0 to 60");
    EXPECT_EQ(loaded.page.focusWidget(), standby);

    // A typed 0 is within the range and is sent, unlike the empty field.
    QTest::keyClicks(standby, "0");
    GENERAL_CONFIG_INFO expected = sample();
    expected.standbyMinutes = 0;
    EXPECT_EQ(loaded.apply(), bytesOf(expected));
}

TEST(SystemPage, DstBoxEnablesTheSettingButtonAtOnce)
{
    GENERAL_CONFIG_INFO record = sample();
    record.dstEnabled = 0;
    LoadedPage loaded(record);
    QCheckBox* dst = child<QCheckBox>(loaded.page, "checkBoxDST");
    QToolButton* setting = child<QToolButton>(loaded.page, "toolButtonDSTSetting");
    EXPECT_FALSE(dst->isChecked());
    EXPECT_FALSE(setting->isEnabled());
    // The button follows the box as it changes, with no save or reload between.
    dst->setChecked(true);
    EXPECT_TRUE(setting->isEnabled());
    dst->setChecked(false);
    EXPECT_FALSE(setting->isEnabled());
    // Any non-zero flag reads as on and goes back as 1.
    record.dstEnabled = 7;
    LoadedPage seven(record);
    EXPECT_TRUE(child<QToolButton>(seven.page, "toolButtonDSTSetting")->isEnabled());
    record.dstEnabled = 1;
    EXPECT_EQ(seven.apply(), bytesOf(record));
}

TEST(SystemPage, DstDialogCancelledKeepsThePointsButTheirYears)
{
    LoadedPage loaded;
    // A typed date is not the record's year.
    child<QDateEdit>(loaded.page, "dateEditDate")->setDate(QDate(2030, 1, 1));
    bool shown = false;
    // Capturing shown by reference works because the click below does not return before the dialog
    // is closed.
    onDialog([&](CDSTSettingDlg* dialog) {
        shown = dialog->parentWidget() == nullptr;
        press(dialog, "Cancel");
    });
    child<QToolButton>(loaded.page, "toolButtonDSTSetting")->click();
    // Also proves that the dialog came up at all, as the flag starts out false.
    EXPECT_TRUE(shown);
    EXPECT_EQ(loaded.harness.takeSent(), std::nullopt);
    // Puts the record's date back, so that the years of the two points are all that differs.
    child<QDateEdit>(loaded.page, "dateEditDate")->setDate(QDate(2024, 5, 20));
    GENERAL_CONFIG_INFO expected = sample();
    // Opening the dialog has set both years to the record's 2024, not the 2030 typed above, and
    // Cancel does not undo that. Month, day and time stay as received.
    expected.dstBegin.year = 2024;
    expected.dstEnd.year = 2024;
    EXPECT_EQ(loaded.apply(), bytesOf(expected));
}

TEST(SystemPage, DstDialogAcceptedWritesThePointsForTheNextSave)
{
    LoadedPage loaded;
    // Switches to points given by weekday. The lists start at 0, so month item 2 is March and week
    // item 4 is sent as 5, while weekday 0 stays 0. The start time is left alone and keeps its
    // 02:00.
    onDialog([](CDSTSettingDlg* dialog) {
        dialog->findChild<QRadioButton*>(QStringLiteral("radioButtonWeek"))->setChecked(true);
        dialog->findChild<QComboBox*>(QStringLiteral("comboBoxMonthBegin"))->setCurrentIndex(2);
        dialog->findChild<QComboBox*>(QStringLiteral("comboBoxIndexBegin"))->setCurrentIndex(4);
        dialog->findChild<QComboBox*>(QStringLiteral("comboBoxWeekBegin"))->setCurrentIndex(0);
        dialog->findChild<QComboBox*>(QStringLiteral("comboBoxMonthEnd"))->setCurrentIndex(9);
        dialog->findChild<QComboBox*>(QStringLiteral("comboBoxIndexEnd"))->setCurrentIndex(4);
        dialog->findChild<QComboBox*>(QStringLiteral("comboBoxWeekEnd"))->setCurrentIndex(0);
        dialog->findChild<QTimeEdit*>(QStringLiteral("timeEditEnd"))->setTime(QTime(3, 30));
        press(dialog, "OK");
    });
    child<QToolButton>(loaded.page, "toolButtonDSTSetting")->click();
    // OK in the dialog changes the page's record and sends nothing; the points go out with the
    // next save.
    EXPECT_EQ(loaded.harness.takeSent(), std::nullopt);
    GENERAL_CONFIG_INFO expected = sample();
    // Year, month, week, weekday, hour and minute: March, week 5, weekday 0, at 02:00. The end is
    // the same in October at 03:30.
    expected.dstBegin = DstTimePoint{2024, 3, 5, 0, 2, 0};
    expected.dstEnd = DstTimePoint{2024, 10, 5, 0, 3, 30};
    EXPECT_EQ(loaded.apply(), bytesOf(expected));
}

TEST(SystemPage, OkSendsThenReturnsCancelOnlyReturns)
{
    LoadedPage loaded;
    QSignalSpy returned(&loaded.page, &CSystemConfig::returnToMainPanel);
    child<QLineEdit>(loaded.page, "lineEditStandbyTime")->setText("5");
    button(loaded.page, "Cancel")->click();
    EXPECT_EQ(returned.size(), 1);
    // The edited standby time is not sent, since Cancel just asks to go back.
    EXPECT_EQ(loaded.harness.takeSent(), std::nullopt);
    // Connected after the Cancel above, so it runs for the OK alone. Taking the bytes inside the
    // handler shows that they were sent before the signal.
    QObject::connect(&loaded.page, &CSystemConfig::returnToMainPanel, [&] {
        // The record has gone before the window changes page.
        EXPECT_TRUE(loaded.harness.takeSent().has_value());
    });
    button(loaded.page, "OK")->click();
    // One return from Cancel and one from OK.
    EXPECT_EQ(returned.size(), 2);
}

TEST(SystemPage, AnswersForAnotherCodeOrChannelAreIgnored)
{
    ConfigPageHarness harness(5, 1);
    CSystemConfig page;
    ASSERT_TRUE(harness.open(&page));
    const GENERAL_CONFIG_INFO record = sample();
    // Puts a full record in the buffer by hand, so that a page reacting to a wrong signal would
    // have languages to show and the check below would catch it.
    std::memcpy(page.configBuffer(), &record, sizeof record);
    // Each signal is wrong in one respect: the code here, then the channel, then the device.
    emit harness.updateConfig(OVK_CFG_ENCODE, 5, 1);
    emit harness.updateConfig(OVK_CFG_GENERAL, 5, 2);
    emit harness.updateConfig(OVK_CFG_GENERAL, 6, 1);
    EXPECT_EQ(combo(page, "comboBoxLanguage")->count(), 0);
    // The page is still waiting for its own answer, so it stays disabled.
    EXPECT_FALSE(page.isEnabled());
}
