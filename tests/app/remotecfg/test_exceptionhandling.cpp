// The abnormal events page byte for byte through the page harness: the event rows a record
// offers, each event's widgets, the network-abort channel rows and what a save writes.
#include "cexceptionhandling.h"
#include "configpageharness.h"
#include "fancymessagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Every byte gets a value from its offset, modulo 256: offset 0 holds 3, offset 1 holds 14, offset
// 24 holds 267 - 256 = 11. Neighbouring bytes therefore differ, and a save that shifts, clears or
// tidies up a byte the page has no widget for shows up in the whole-record comparisons. The fields
// the page acts on are then overwritten with definite values, since pattern bytes make no sensible
// flags.
std::unique_ptr<ABNORMAL_ALARM_CONFIG_INFO> patternedRecord()
{
    auto record = std::make_unique<ABNORMAL_ALARM_CONFIG_INFO>();
    auto* raw = reinterpret_cast<uint8_t*>(record.get());
    for (size_t i = 0; i < sizeof *record; ++i)
        raw[i] = uint8_t(i * 11 + 3);
    record->canPhoneReport = record->canSendEmail = record->canBuzzer = 1;
    record->showRecordLabel = 1;
    record->ipConflictSupported = record->netAbortSupported = record->storageFailureSupported = 1;
    record->storageLowSupported = record->noStorageSupported = 1;
    record->netAbortRecord[0] = record->netAbortRecord[1] = 1;
    for (AbnormalEvent* event : {&record->noStorageDevice, &record->storageFailure,
                                 &record->networkAbort, &record->ipConflict}) {
        event->enable = 1;
        AlarmEventHandler& block = event->handler;
        block.showMessage = block.sendEmail = block.phoneReport = 1;
        block.buzzer = block.writeLog = 0;
    }
    // This event differs from the other four on purpose: it arrives disabled, with the buzzer on
    // and e-mail off, and with a limit of 100, one above what can be typed.
    AlarmEventHandler& low = record->storageLow.handler;
    record->storageLow.enable = 0;
    record->storageLow.lowerLimit = 100;
    low.showMessage = low.buzzer = 1;
    low.sendEmail = low.phoneReport = low.writeLog = 0;
    // 5 is binary 101, so channels 1 and 3 are marked.
    record->networkAbort.handler.recordMask = 5;
    return record;
}

// Takes a deep copy of the whole struct, padding included, so the result stays valid after the
// record is changed.
QByteArray recordBytes(const ABNORMAL_ALARM_CONFIG_INFO& record)
{
    return QByteArray(reinterpret_cast<const char*>(&record), int(sizeof record));
}

class ExceptionPage : public testing::Test
{
protected:
    // Gives null when no child has that name and type, and the callers use the result unchecked,
    // so a renamed widget crashes the test instead of failing it. The QWidget default is enough
    // for checks such as isHidden().
    template <class Widget = QWidget> Widget* find(const char* name) const
    {
        return page.findChild<Widget*>(QLatin1String(name));
    }
    QStringList rows(const char* combo) const
    {
        QStringList texts;
        for (int i = 0; i < find<QComboBox>(combo)->count(); ++i)
            texts << find<QComboBox>(combo)->itemText(i);
        return texts;
    }
    // Can be called repeatedly in one test to feed the same page another record. The channel count
    // is set before the page opens. A failed ASSERT leaves only this helper; the calling test runs
    // on.
    void load(const ABNORMAL_ALARM_CONFIG_INFO& record, int analog = 4)
    {
        BoundDevice.analogChannels = analog;
        page.hide();
        ASSERT_TRUE(harness.open(&page));
        EXPECT_EQ(harness.requestedCode(), OVK_CFG_ABNORMAL_ALARM);
        harness.answer(record);
    }
    // For an event that is not listed findText() gives -1, which clears the selection, so the text
    // comparison fails instead of the test going on with the previous event.
    void select(const QString& event)
    {
        auto* events = find<QComboBox>("comboBoxExceptionHandlingEvent");
        events->setCurrentIndex(events->findText(event));
        ASSERT_EQ(events->currentText(), event);
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. When nothing
    // was sent the result is an empty array. A test that expects a refused save has to call
    // onApply() and takeSent() itself.
    QByteArray save()
    {
        page.onApply();
        const auto sent = harness.takeSent();
        EXPECT_TRUE(sent.has_value());
        return sent.value_or(QByteArray());
    }

    // Declared before the page, so it is constructed first and destroyed last.
    ConfigPageHarness harness{2, -1};
    CExceptionHandling page;
};

TEST_F(ExceptionPage, RowsFollowTheSupportBytesInTheirOrder)
{
    auto record = patternedRecord();
    load(*record);
    EXPECT_EQ(rows("comboBoxExceptionHandlingEvent"),
              QStringList({"Storage Device Not Exist", "Storage Space Lack Alarm",
                           "Storage Failure", "IP Conflict", "Network Abort"}));
    // Nothing was edited, so the save must reproduce the record exactly, including the limit of
    // 100.
    EXPECT_EQ(recordBytes(*record), save());

    record->noStorageSupported = record->storageFailureSupported = 0;
    record->ipConflictSupported = 0;
    load(*record);
    EXPECT_EQ(rows("comboBoxExceptionHandlingEvent"),
              QStringList({"Storage Space Lack Alarm", "Network Abort"}));
    // No select() here: loading alone has to show the first remaining row, which is now the
    // storage space event, with its widgets.
    EXPECT_FALSE(find("lineEditLowerLimit")->isHidden());
    EXPECT_EQ(find<QLineEdit>("lineEditLowerLimit")->text(), QStringLiteral("100"));
    find<QCheckBox>("checkBoxEnable")->setChecked(true);
    find<QCheckBox>("checkBoxSendEmail")->setChecked(true);
    find<QLineEdit>("lineEditLowerLimit")->setText(QStringLiteral("42"));
    // Starting from a copy of the record means that everything except the three edited fields must
    // come back as it was received.
    ABNORMAL_ALARM_CONFIG_INFO expected = *record;
    expected.storageLow.enable = 1;
    expected.storageLow.lowerLimit = 42;
    expected.storageLow.handler.sendEmail = 1;
    EXPECT_EQ(save(), recordBytes(expected));
}

// Two digits of percent: a third digit or a letter cannot be typed and the operator is told the
// range; a field left empty stops the save with a tip that names it and its range, one holding
// what a refused keystroke left with a tip that says it is not what was typed, rather than going
// to the device as 0 or shortened.
TEST_F(ExceptionPage, LowerLimitTakesTwoDigitsAndSavesTextAsANumber)
{
    // Lies outside both the typed range and the received 100, so it cannot be mistaken for a saved
    // limit.
    constexpr int32_t kRefused = -1;
    const QString range = QStringLiteral("\"Lower Limit\" takes a number from 0 to 99");
    const QString notTyped =
        QStringLiteral("\"Lower Limit\" shows %1, not what was typed: type a number from 0 to 99");
    // The untouched 100 is saved although it is above the range, because only typing is
    // restricted. "123" loses its third digit and leaves 12, which must not be saved as if it were
    // meant. "d" leaves nothing behind, so it gets the same tip as an emptied field.
    const struct
    {
        const char* typed; // null: untouched
        const char* shown;
        int32_t saved;
        QString tip; // of a refused save
    } cases[] = {{nullptr, "100", 100, {}},
                 {"123", "12", kRefused, notTyped.arg(12)},
                 {"5d", "5", kRefused, notTyped.arg(5)},
                 {"7", "7", 7, {}},
                 {"d", "", kRefused, range},
                 {"", "", kRefused, range}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "untouched");
        auto record = patternedRecord();
        // The record arrives with this event disabled, which would disable the line edit and keep
        // it from taking keys.
        record->storageLow.enable = 1;
        load(*record);
        select(QStringLiteral("Storage Space Lack Alarm"));
        auto* edit = find<QLineEdit>("lineEditLowerLimit");
        // Null skips the editing altogether, while an empty string still deletes the old text and
        // then types nothing.
        if (c.typed) {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, QLatin1String(c.typed));
        }
        EXPECT_EQ(edit->text(), QLatin1String(c.shown));
        // Created after the typing, so only tips raised by the save itself are counted.
        QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
        page.onApply();
        const std::optional<QByteArray> sent = harness.takeSent();
        if (c.saved == kRefused) {
            EXPECT_EQ(sent, std::nullopt);
            ASSERT_EQ(tips.count(), 1);
            EXPECT_EQ(tips.at(0).at(0).toString(), c.tip);
            continue;
        }
        ASSERT_TRUE(sent.has_value());
        ABNORMAL_ALARM_CONFIG_INFO stored;
        std::memcpy(&stored, sent->constData(), sizeof stored);
        EXPECT_EQ(stored.storageLow.lowerLimit, c.saved);
    }
}

TEST_F(ExceptionPage, EachEventShowsItsOwnWidgetsAndSavesOnlyItself)
{
    const struct
    {
        const char* event;
        bool lowerLimit;
        bool record;
        bool emailAndPhone;
    } cases[] = {
        {"Storage Device Not Exist", false, false, true},
        {"Storage Space Lack Alarm", true, false, true},
        {"Storage Failure", false, false, true},
        {"IP Conflict", false, false, false},
        {"Network Abort", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        auto record = patternedRecord();
        load(*record);
        select(QLatin1String(c.event));
        EXPECT_EQ(find("labelLowerLimit")->isHidden(), !c.lowerLimit);
        EXPECT_EQ(find("comboBoxRecordChannel")->isHidden(), !c.record);
        EXPECT_EQ(find("checkBoxSendEmail")->isHidden(), !c.emailAndPhone);
        EXPECT_EQ(find("checkBoxPMS")->isHidden(), !c.emailAndPhone);
        EXPECT_TRUE(find("checkBoxWriteLog")->isHidden());
        EXPECT_FALSE(find("checkBoxBusser")->isHidden());
        // Buzzer edited here, then another event shown: the edit is dropped.
        find<QCheckBox>("checkBoxBusser")->toggle();
        // Any event other than the current one will do, so IP Conflict is swapped for Storage
        // Failure when it is itself under test.
        select(QLatin1String(std::string(c.event) == "IP Conflict" ? "Storage Failure"
                                                                   : "IP Conflict"));
        EXPECT_EQ(save(), recordBytes(*record));
        // Coming back shows the received buzzer value again, and this time the toggle is saved
        // without leaving the event.
        select(QLatin1String(c.event));
        find<QCheckBox>("checkBoxBusser")->toggle();
        const QByteArray sent = save();
        // The buzzer flips between 0 and 1, which changes a single byte. A higher count means
        // another field or event was touched; an empty save counts 0 and fails as well.
        int differing = 0;
        for (int i = 0; i < sent.size(); ++i)
            differing += sent[i] != recordBytes(*record)[i];
        EXPECT_EQ(differing, 1);
    }
}

TEST_F(ExceptionPage, NetworkAbortListsAnalogChannelsOfItsMask)
{
    auto record = patternedRecord();
    // The low bits 0101 mark channels 1 and 3, and bits 8 to 31 are set for channels that a device
    // with four does not have.
    record->networkAbort.handler.recordMask = int32_t(0xFFFFFF05U);
    load(*record);
    select(QStringLiteral("Network Abort"));
    EXPECT_EQ(rows("comboBoxRecordChannel"),
              QStringList({"Channel1 Enable", "Channel2", "Channel3 Enable", "Channel4"}));
    EXPECT_TRUE(find<QCheckBox>("checkBoxEnableRecord")->isChecked());
    find<QComboBox>("comboBoxRecordChannel")->setCurrentIndex(1);
    find<QCheckBox>("checkBoxEnableRecord")->setChecked(true);
    EXPECT_EQ(find<QComboBox>("comboBoxRecordChannel")->itemText(1),
              QStringLiteral("Channel2 Enable"));
    ABNORMAL_ALARM_CONFIG_INFO sent;
    std::memcpy(&sent, save().constData(), sizeof sent);
    // Ticking channel 2 adds bit 1, so 5 becomes 7. The high bits are gone because the saved mask
    // covers only the four listed rows.
    EXPECT_EQ(sent.networkAbort.handler.recordMask, 7);

    // 40 analog channels: 32 rows, as many as the mask has bits.
    load(*record, 40);
    select(QStringLiteral("Network Abort"));
    EXPECT_EQ(find<QComboBox>("comboBoxRecordChannel")->count(), 32);
    std::memcpy(&sent, save().constData(), sizeof sent);
    // With a row for every bit, the received mask survives the save whole.
    EXPECT_EQ(uint32_t(sent.networkAbort.handler.recordMask), 0xFFFFFF05U);

    // Without record linkage offered the mask goes back as received.
    record->netAbortRecord[1] = 0;
    // Two channels make the check sharp: a mask rebuilt from two rows would come out as 1, so
    // equality shows that it was not rebuilt.
    load(*record, 2);
    select(QStringLiteral("Network Abort"));
    EXPECT_TRUE(find("comboBoxRecordChannel")->isHidden());
    EXPECT_EQ(save(), recordBytes(*record));
}

TEST_F(ExceptionPage, UncheckedEnableLeavesTheListAndButtonsEnabled)
{
    auto record = patternedRecord();
    load(*record);
    select(QStringLiteral("Storage Space Lack Alarm"));
    EXPECT_FALSE(find<QCheckBox>("checkBoxEnable")->isChecked());
    QStringList enabled;
    // Direct children only, so the inner widgets of the combo boxes stay out of the list. It is
    // sorted to make the comparison independent of the order in which the children were created.
    for (QWidget* widget : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (widget->isEnabled())
            enabled << widget->objectName();
    }
    enabled.sort();
    EXPECT_EQ(enabled,
              QStringList({"CommonToolButton", "CommonToolButton", "CommonToolButton",
                           "checkBoxEnable", "comboBoxExceptionHandlingEvent", "labelEventTag"}));
    // The values of disabled widgets are saved all the same.
    find<QLineEdit>("lineEditLowerLimit")->setText(QStringLiteral("9"));
    ABNORMAL_ALARM_CONFIG_INFO sent;
    std::memcpy(&sent, save().constData(), sizeof sent);
    EXPECT_EQ(sent.storageLow.lowerLimit, 9);
}

// With all five support bytes at 0 there is no current event whose widgets could be read back, yet
// applying still sends a complete record.
TEST_F(ExceptionPage, NoEventSendsTheRecordAsReceived)
{
    auto record = patternedRecord();
    record->ipConflictSupported = record->netAbortSupported = 0;
    record->storageFailureSupported = record->storageLowSupported = 0;
    record->noStorageSupported = 0;
    load(*record);
    EXPECT_EQ(find<QComboBox>("comboBoxExceptionHandlingEvent")->count(), 0);
    EXPECT_EQ(save(), recordBytes(*record));
}

} // namespace
