// The alarm input page and the linkage editor behind it, byte for byte through the page
// harness: which alarm types a record offers, which element loads and saves, the linkage
// lists and PTZ links, and the saves the page must not send.
#include "calarminputconfig.h"
#include "calarmperiod.h"
#include "configpageharness.h"
#include "fancymessagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Element 32 holds the local alarm input, behind elements 0 to 31 for digital channels. A digital
// channel's element is its number less the analog count, so channel 10 of a device with 8 analog
// channels uses element 2.
constexpr int kLocal = MORROW_LOCAL_ALARM_IN_ELEMENT;

// An element whose every field the page keeps or rewrites is set: a clean block the page saves
// back as it came, once the on bytes and ptzOn agree with it.
void fillElement(AlarmInElement& element, int seed)
{
    // Gives each byte a value that depends on the seed and its place, so a byte the page clears,
    // moves or takes from another element shows up in a byte comparison. With seed 2, byte 1 is 9,
    // and byte 37 wraps from 261 to 5. This must run first, as it overwrites the whole element,
    // and the fields the page interprets are set on top.
    auto* raw = reinterpret_cast<uint8_t*>(&element);
    for (size_t i = 0; i < sizeof element; ++i)
        raw[i] = uint8_t(seed + i * 7);
    element.enable = 1;
    element.sensorType = 1;
    AlarmEventHandler& block = element.handler;
    // The masks use only low bits, so they stay within the channel and output counts of the
    // records that must come back unchanged. A bit beyond the listed items would be dropped on
    // save and break the byte comparison.
    block.recordMask = 0x5;
    // The three numbers depend on the seed, so a test can tell which element is shown. For seed 32
    // they are 62, 92 and 132, all within the ranges the page accepts: 300 for this delay, 600 for
    // the interval and 3000 for the alarm output delay.
    block.recordDelay = 30 + seed;
    block.tourMask = 0x2;
    block.snapshotMask = 0;
    block.alarmOutMask = 0x1;
    block.interval = 60 + seed;
    block.alarmOutDelay = 100 + seed;
    // The types cycle through 0 to 3, the four actions the page offers. With seed 32, link 0 is
    // type 0 with value 2, and link 5 is type 1 with value 7.
    for (int m = 0; m < 32; ++m)
        block.ptzLinks[m] = PtzLink{m % 4, m + seed % 10};
    // The page derives these bytes from the masks when it saves, so each must be 1 exactly where
    // its mask is not zero. That is why snapshotOn is 0 while the record, tour and alarm output
    // bytes are 1.
    block.recordOn = 1;
    block.tourOn = 1;
    block.snapshotOn = 0;
    block.alarmOutOn = 1;
    block.ptzOn = 1;
    block.showMessage = 1;
    block.sendEmail = 0;
    block.phoneReport = 1;
    block.buzzer = 0;
    block.ftpUpload = 1;
    block.writeLog = 0;
    block.mobileMessage = 1;
    block.multiMedia = 0;
}

// The counts that vary between test records. The first three decide which alarm types are offered
// and how many channels are listed, the last how many alarm outputs. Tests that leave out outputs
// get 2, enough for the output bit set by fillElement.
struct Counts
{
    int local;
    int digital;
    int analog;
    int outputs = 2;
};

// Builds a full device answer from the counts. Tests change single fields afterwards and hand it
// to the harness, then compare what the page sends with this same object.
std::unique_ptr<ALARM_IN_CONFIG_INFO> record(const Counts& setup)
{
    auto info = std::make_unique<ALARM_IN_CONFIG_INFO>();
    AlarmInHeader& header = info->header;
    // The values are given by position, so a field added to or moved within AlarmInHeader shifts
    // everything after it, the four counts at the end included.
    header = AlarmInHeader{1,
                           0,
                           1,
                           0,
                           1,
                           1,
                           {0, 0},
                           1,
                           1,
                           1,
                           0,
                           setup.local,
                           setup.digital,
                           setup.analog,
                           setup.outputs};
    // The bound is inclusive so that the local element at index 32 is filled as well. The index is
    // the seed, which makes all 33 elements differ: element 2 has interval 62 and the local one
    // 92.
    for (int i = 0; i <= kLocal; ++i)
        fillElement(info->elements[i], i);
    return info;
}

QByteArray inputBytes(const ALARM_IN_CONFIG_INFO& info)
{
    // Copies the whole struct, padding included, so the result is a snapshot that later changes to
    // info do not touch.
    return QByteArray(reinterpret_cast<const char*>(&info), int(sizeof info));
}

QByteArray elementBytes(const QByteArray& all, int element)
{
    // 1560 serves as both the stride and the length of an element, so it has to match
    // sizeof(AlarmInElement) if that struct changes. Element 2 starts 3120 bytes into the elements
    // array.
    return all.mid(int(offsetof(ALARM_IN_CONFIG_INFO, elements)) + element * 1560, 1560);
}

ALARM_IN_CONFIG_INFO parseInput(const QByteArray& sent)
{
    ALARM_IN_CONFIG_INFO info;
    // A wrong size fails the test but does not stop it, so the copy below is limited to the
    // smaller of the two sizes.
    EXPECT_EQ(sent.size(), int(sizeof info));
    std::memcpy(&info, sent.constData(), std::min<size_t>(sizeof info, size_t(sent.size())));
    return info;
}

// Holds one page and the harness that plays the device for it. A test calls load, works the
// widgets by object name and then calls save to get the bytes sent. Tests that run through several
// cases build a new page and harness for each instead, so that no state carries over.
class AlarmInputPage : public testing::Test
{
protected:
    template <class Widget> Widget* find(const char* name) const
    {
        return page.findChild<Widget*>(QLatin1String(name));
    }
    QComboBox* combo(const char* name) const { return find<QComboBox>(name); }
    QStringList items(const char* name) const
    {
        QStringList texts;
        for (int i = 0; i < combo(name)->count(); ++i)
            texts << combo(name)->itemText(i);
        return texts;
    }
    // Opens the page bound to the channel and answers with the record.
    void load(const ALARM_IN_CONFIG_INFO& info, int channel = -1, int deviceType = 0)
    {
        // Builds a new harness for the channel, replacing any earlier one. The device type is set
        // after that and before the page opens. A failed ASSERT here leaves only this helper, and
        // the calling test goes on.
        harness.emplace(1, channel);
        BoundDevice.deviceType = deviceType;
        ASSERT_TRUE(harness->open(&page));
        EXPECT_EQ(harness->requestedCode(), OVK_CFG_ALARM_IN);
        harness->answer(info);
    }
    std::optional<QByteArray> save()
    {
        // Applies as the operator would and hands over what the page sent, or nullopt if it sent
        // nothing. Taking the bytes also removes them, so a later call reports only a newer save.
        page.onApply();
        return harness->takeSent();
    }

    // Optional because the channel is a constructor argument and is known only once a test chooses
    // it.
    std::optional<ConfigPageHarness> harness;
    CAlarmInputConfig page;
};

// The local type is offered when the record counts local inputs, whatever the channel. The IPC
// type needs a channel past the analog ones that has an element of its own below 32. Channel 11
// with 8 analog channels gives element 3 and so offers both, while channel 7 is analog and gets
// the local type only.
TEST_F(AlarmInputPage, OffersTheAlarmTypesOfTheRecordAndChannel)
{
    const struct
    {
        Counts setup;
        int channel;
        QStringList offered;
        int loaded; // element loaded; -1 none
    } cases[] = {
        {{4, 0, 8}, -1, {"Local Alarm"}, kLocal},
        {{4, 4, 8}, -1, {"Local Alarm"}, kLocal},
        {{4, 4, 8}, 7, {"Local Alarm"}, kLocal},
        {{0, 4, 8}, 9, {"IPC Alarm"}, 1},
        {{2, 4, 8}, 11, {"Local Alarm", "IPC Alarm"}, kLocal},
        {{0, 40, 0}, 31, {"IPC Alarm"}, 31},
        // Element 32 is the local one: channel 32 past the analog ones has none.
        {{0, 40, 0}, 32, {}, -1},
        {{0, 0, 8}, 9, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel << " local " << c.setup.local);
        auto info = record(c.setup);
        // The filled intervals run from 60 to 92, so 555 in the field proves that this element and
        // no other was loaded.
        if (c.loaded >= 0)
            info->elements[c.loaded].handler.interval = 555;
        CAlarmInputConfig fresh;
        ConfigPageHarness h(1, c.channel);
        ASSERT_TRUE(h.open(&fresh));
        h.answer(*info);
        // The page is enabled even when the record offers no alarm type; the interval field then
        // stays empty.
        EXPECT_TRUE(fresh.isEnabled());
        QStringList offered;
        auto* types = fresh.findChild<QComboBox*>(QStringLiteral("comboBoxAlarmType"));
        for (int i = 0; i < types->count(); ++i)
            offered << types->itemText(i);
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(fresh.findChild<QLineEdit*>(QStringLiteral("lineEditInterval"))->text(),
                  c.loaded >= 0 ? QStringLiteral("555") : QString());
    }
}

// On channel 10 the three setups cover a local input only, an IPC input only (element 2) and both,
// where the local one is loaded first. An untouched load and save must give back every byte, which
// holds only because fillElement keeps masks, on bytes and numbers consistent.
TEST_F(AlarmInputPage, LoadThenSaveSendsTheRecordBack)
{
    for (const Counts& setup : {Counts{4, 0, 8}, Counts{0, 4, 8}, Counts{2, 4, 8}}) {
        SCOPED_TRACE(setup.local);
        auto info = record(setup);
        CAlarmInputConfig fresh;
        ConfigPageHarness h(1, 10);
        ASSERT_TRUE(h.open(&fresh));
        h.answer(*info);
        fresh.onApply();
        EXPECT_EQ(h.sentCode(), OVK_CFG_ALARM_IN);
        EXPECT_EQ(h.takeSent(), inputBytes(*info));
    }
}

// Channel 10 with 8 analog channels pairs the local element with element 2. Each is edited and
// saved in turn, and the other must stay as it was.
TEST_F(AlarmInputPage, SavingOneElementLeavesTheOtherAsReceived)
{
    auto info = record({2, 4, 8});
    const QByteArray received = inputBytes(*info);
    load(*info, 10);
    find<QCheckBox>("checkBoxEnable")->setChecked(false);
    combo("comboBoxType")->setCurrentIndex(0);
    find<QLineEdit>("lineEditInterval")->setText(QStringLiteral("12"));
    const QByteArray local = *save();
    EXPECT_EQ(elementBytes(local, 2), elementBytes(received, 2));
    ALARM_IN_CONFIG_INFO sent = parseInput(local);
    EXPECT_EQ(sent.elements[kLocal].enable, 0);
    EXPECT_EQ(sent.elements[kLocal].sensorType, 0);
    EXPECT_EQ(sent.elements[kLocal].handler.interval, 12);
    // The start of the record, ahead of the elements, must also go back unchanged.
    EXPECT_EQ(local.left(28), received.left(28));

    // Switching reloads from the buffer: the local edits above were sent, the IPC element shows.
    combo("comboBoxAlarmType")->setCurrentIndex(1);
    // 62 is 60 plus seed 2, the interval element 2 was received with. A 12 here would mean that
    // the edit to the local element had leaked across.
    EXPECT_EQ(find<QLineEdit>("lineEditInterval")->text(), QStringLiteral("62"));
    find<QLineEdit>("lineEditInterval")->setText(QStringLiteral("7"));
    combo("comboBoxType")->setCurrentIndex(0);
    const QByteArray ipc = *save();
    // Compared with the first save and not with the received record: the buffer has kept the local
    // edits, and the second save must carry them again.
    EXPECT_EQ(elementBytes(ipc, kLocal), elementBytes(local, kLocal));
    sent = parseInput(ipc);
    EXPECT_EQ(sent.elements[2].handler.interval, 7);
    // The sensor type of a camera's input is shown, not written.
    EXPECT_EQ(sent.elements[2].sensorType, 1);
}

// Widget edits reach the buffer only on save, so switching the alarm type loses them. Confirming
// the period dialog writes the schedule into the buffer at once, so it survives the same switch
// and goes out with the next save.
TEST_F(AlarmInputPage, SwitchingBackDropsWidgetEditsButKeepsAConfirmedPeriod)
{
    auto info = record({2, 4, 8});
    load(*info, 10);
    find<QLineEdit>("lineEditInterval")->setText(QStringLiteral("300"));
    page.onBtnPeriodSetting();
    CAlarmPeriod* dialog = page.periodDialog();
    EXPECT_TRUE(dialog->isVisible());
    dialog->findChild<QComboBox*>(QStringLiteral("comboBoxWeek"))->setCurrentIndex(1);
    dialog->findChild<QLineEdit*>(QStringLiteral("lineEditBeginHour1"))->setText("8");
    dialog->findChild<QLineEdit*>(QStringLiteral("lineEditEndHour1"))->setText("17");
    dialog->findChild<QLineEdit*>(QStringLiteral("lineEditEndMinter1"))->setText("30");
    dialog->findChild<QCheckBox*>(QStringLiteral("checkBoxTime1"))->setChecked(true);
    dialog->onbtnOK();
    EXPECT_FALSE(dialog->isVisible());
    combo("comboBoxAlarmType")->setCurrentIndex(1);
    combo("comboBoxAlarmType")->setCurrentIndex(0);
    // 92 is 60 plus seed 32, the received interval, so the typed 300 is gone.
    EXPECT_EQ(find<QLineEdit>("lineEditInterval")->text(), QStringLiteral("92"));
    const ALARM_IN_CONFIG_INFO sent = parseInput(*save());
    // Index 1 of the week box and of the days array is the same day, and section 0 is the dialog's
    // first row.
    const TimeSection& monday = sent.elements[kLocal].handler.timeSections.days[1][0];
    EXPECT_EQ(monday.enable, 1);
    EXPECT_EQ(monday.startHour, 8);
    EXPECT_EQ(monday.endHour, 17);
    EXPECT_EQ(monday.endMinute, 30);
    // The confirmed dialog leaves the seconds alone, so they keep the received fill byte.
    EXPECT_EQ(monday.startSecond,
              info->elements[kLocal].handler.timeSections.days[1][0].startSecond);
    EXPECT_EQ(elementBytes(inputBytes(sent), 2), elementBytes(inputBytes(*info), 2));
}

TEST_F(AlarmInputPage, ChannelListsFollowTheirBitsAndSaveOnlyTheListedOnes)
{
    auto info = record({1, 0, 4, 3});
    AlarmEventHandler& block = info->elements[kLocal].handler;
    // The low four bits are 0001, so only Channel1 is marked as enabled among the four listed
    // channels.
    block.recordMask = int32_t(0xFFFFFFF1U); // bits above the four channels are dropped
    block.snapshotMask = 0;
    block.snapshotOn = 1; // derived from the mask on save
    block.alarmOutMask = 0x6;
    load(*info);
    EXPECT_EQ(items("comboBoxRecordChannel"),
              QStringList({"Channel1 Enable", "Channel2", "Channel3", "Channel4"}));
    EXPECT_EQ(items("comboBoxAlarmOutChannel"),
              QStringList({"Channel1", "Channel2 Enable", "Channel3 Enable"}));
    EXPECT_TRUE(find<QCheckBox>("checkBoxEnableRecord")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("checkBoxEnableAlarmOut")->isChecked());

    // The check box edits the bit of the channel currently chosen in the list, and that item's
    // text follows it. Setting bit 2 and then clearing bit 0 leaves the mask at 4, as checked
    // after the save. The output mask 0x6 loses bits 1 and 2 and ends at 0, which turns alarmOutOn
    // off.
    combo("comboBoxRecordChannel")->setCurrentIndex(2);
    EXPECT_FALSE(find<QCheckBox>("checkBoxEnableRecord")->isChecked());
    find<QCheckBox>("checkBoxEnableRecord")->setChecked(true);
    EXPECT_EQ(combo("comboBoxRecordChannel")->itemText(2), QStringLiteral("Channel3 Enable"));
    combo("comboBoxRecordChannel")->setCurrentIndex(0);
    find<QCheckBox>("checkBoxEnableRecord")->setChecked(false);
    EXPECT_EQ(combo("comboBoxRecordChannel")->itemText(0), QStringLiteral("Channel1"));
    combo("comboBoxAlarmOutChannel")->setCurrentIndex(1);
    find<QCheckBox>("checkBoxEnableAlarmOut")->setChecked(false);
    combo("comboBoxAlarmOutChannel")->setCurrentIndex(2);
    find<QCheckBox>("checkBoxEnableAlarmOut")->setChecked(false);

    const AlarmEventHandler sent = parseInput(*save()).elements[kLocal].handler;
    EXPECT_EQ(sent.recordMask, 4);
    EXPECT_EQ(sent.recordOn, 1);
    EXPECT_EQ(sent.alarmOutMask, 0);
    EXPECT_EQ(sent.alarmOutOn, 0);
    EXPECT_EQ(sent.snapshotOn, 0);
    EXPECT_EQ(sent.ptzOn, 1);
}

// Lists hold the analog and digital channels together, limited to 0 to 32: 20 and 20 give 32,
// while -5 and 3 give none. Outputs are limited in the same way. The tour list is hidden for a
// single channel, and the alarm output label when there are no outputs.
TEST_F(AlarmInputPage, ChannelCountsDecideRowsAndItems)
{
    const struct
    {
        Counts setup;
        int items;
        int outputs;
        bool tour;
        bool alarmOut;
    } cases[] = {
        {{1, 0, 0, 0}, 0, 0, false, false},
        {{1, 0, 1, 1}, 1, 1, false, true},
        {{1, 20, 20, 40}, 32, 32, true, true},
        {{1, -5, 3, -1}, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        auto info = record(c.setup);
        // All bits are set, so the saved mask shows exactly which channels the page listed. This
        // also covers the single channel case, where the tour list is hidden but its mask is still
        // saved as 1 with tourOn set.
        info->elements[kLocal].handler.tourMask = -1;
        info->elements[kLocal].handler.recordMask = 1;
        CAlarmInputConfig fresh;
        ConfigPageHarness h(1, -1);
        ASSERT_TRUE(h.open(&fresh));
        h.answer(*info);
        const auto count = [&](const char* name) {
            return fresh.findChild<QComboBox*>(QLatin1String(name))->count();
        };
        EXPECT_EQ(count("comboBoxRecordChannel"), c.items);
        EXPECT_EQ(count("comboBoxPTZActivitionChannel"), c.items);
        EXPECT_EQ(count("comboBoxAlarmOutChannel"), c.outputs);
        EXPECT_EQ(fresh.findChild<QComboBox*>(QStringLiteral("comboBoxTourChannel"))->isHidden(),
                  !c.tour);
        EXPECT_EQ(fresh.findChild<QLabel*>(QStringLiteral("labelAlarmOut"))->isHidden(),
                  !c.alarmOut);
        fresh.onApply();
        const auto sent = h.takeSent();
        ASSERT_TRUE(sent.has_value());
        const AlarmEventHandler saved = parseInput(*sent).elements[kLocal].handler;
        // Shifting a 32-bit value by 32 is undefined, so a full list needs its own branch. For one
        // item the other branch gives 1, for none 0.
        const uint32_t listed = c.items >= 32 ? 0xFFFFFFFFU : (1U << c.items) - 1;
        EXPECT_EQ(uint32_t(saved.tourMask), listed);
        EXPECT_EQ(saved.tourOn, c.items > 0 ? 1 : 0);
        EXPECT_EQ(saved.recordMask, c.items > 0 ? 1 : 0);
        // Links without an item go back as received.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(saved.ptzLinks), 256),
                  QByteArray(reinterpret_cast<const char*>(info->elements[kLocal].handler.ptzLinks),
                             256));
    }
}

// The PTZ row keeps its places and sizes while the operator types a preset, which the channel's
// item shows as typed.
TEST_F(AlarmInputPage, ThePtzRowStaysPutWhileAPresetIsTyped)
{
    auto info = record({1, 0, 4});
    PtzLink* links = info->elements[kLocal].handler.ptzLinks;
    links[0] = {1, 7};
    // With no link on the other channels, the first item is the longest text, so a list sized by
    // its contents would widen as digits are typed.
    for (int i = 1; i < 4; ++i)
        links[i] = {0, 0};
    load(*info);
    QComboBox* channels = combo("comboBoxPTZActivitionChannel");
    QLineEdit* value = find<QLineEdit>("lineEditPTZActivitionParam");
    const QList<QWidget*> row = {find<QLabel>("labelPTZLink"), channels,
                                 combo("comboBoxPTZActionOpr"), value};
    const auto places = [&row] {
        // Delivers pending layout requests first. Without this the old positions would be read and
        // a row that is about to move would pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QList<QRect> rects;
        for (const QWidget* widget : row)
            rects << widget->geometry();
        return rects;
    };
    const QList<QRect> before = places();
    value->selectAll();
    // The field takes 2, 25 and 255 but refuses the last digit, as 2550 is above its limit of 255.
    // The item therefore ends at 255.
    for (const QChar digit : QStringLiteral("2550")) {
        QTest::keyClick(value, digit.toLatin1());
        EXPECT_EQ(places(), before) << qPrintable(channels->currentText());
    }
    EXPECT_EQ(channels->currentText(), QStringLiteral("Channel1-Preset-255"));
}

TEST_F(AlarmInputPage, PtzLinksShowAndSaveAsEdited)
{
    auto info = record({1, 0, 4});
    PtzLink* links = info->elements[kLocal].handler.ptzLinks;
    // The four links cover a normal preset, no action with a leftover value, a type the action
    // list does not have, and a value above 255. The leftover 3 is not shown, but the unknown type
    // 5 appears as None with its 9, and 70000 is shown in full.
    links[0] = {1, 7};
    links[1] = {0, 3};
    links[2] = {5, 9};
    links[3] = {2, 70000};
    load(*info);
    QComboBox* channels = combo("comboBoxPTZActivitionChannel");
    QComboBox* action = combo("comboBoxPTZActionOpr");
    QLineEdit* value = find<QLineEdit>("lineEditPTZActivitionParam");
    EXPECT_EQ(items("comboBoxPTZActivitionChannel"),
              QStringList({"Channel1-Preset-7", "Channel2-None", "Channel3-None-9",
                           "Channel4-Cruise-70000"}));
    EXPECT_EQ(items("comboBoxPTZActionOpr"), QStringList({"None", "Preset", "Cruise", "Pattern"}));
    EXPECT_EQ(action->currentIndex(), 1);
    EXPECT_FALSE(value->isHidden());
    EXPECT_EQ(value->text(), QStringLiteral("7"));

    // Choosing None changes only the type. The value field is hidden, yet the link keeps its 7, as
    // the save below shows.
    action->setCurrentIndex(0);
    EXPECT_EQ(channels->itemText(0), QStringLiteral("Channel1-None"));
    EXPECT_TRUE(value->isHidden());

    channels->setCurrentIndex(1);
    action->setCurrentIndex(2);
    value->selectAll();
    QTest::keyClicks(value, QStringLiteral("12"));
    EXPECT_EQ(channels->itemText(1), QStringLiteral("Channel2-Cruise-12"));
    AlarmEventHandler sent = parseInput(*save()).elements[kLocal].handler;
    EXPECT_EQ(sent.ptzLinks[0].type, 0);
    EXPECT_EQ(sent.ptzLinks[0].value, 7);
    EXPECT_EQ(sent.ptzLinks[1].type, 2);
    EXPECT_EQ(sent.ptzLinks[1].value, 12);
    // Untouched links go back as received, also those the list's packing cannot hold.
    EXPECT_EQ(sent.ptzLinks[2].type, 5);
    EXPECT_EQ(sent.ptzLinks[2].value, 9);
    EXPECT_EQ(sent.ptzLinks[3].type, 2);
    EXPECT_EQ(sent.ptzLinks[3].value, 70000);
    EXPECT_EQ(sent.ptzOn, 1);

    // Emptied, the value would go to the device as 0: the link keeps the last one and the
    // empty field stops the save until the operator moves on.
    value->selectAll();
    QTest::keyClick(value, Qt::Key_Backspace);
    EXPECT_EQ(channels->itemText(1), QStringLiteral("Channel2-Cruise-12"));
    // The spy starts just before the save, so the count covers only the tip of this attempt.
    QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
    EXPECT_EQ(save(), std::nullopt);
    ASSERT_EQ(tips.count(), 1);
    EXPECT_EQ(tips.at(0).at(0).toString(),
              QStringLiteral("\"PTZ Activation\" takes a number from 0 to 255"));
    // Moving to another channel puts that link's value in the field, so it is no longer empty and
    // the save goes out. The channel left behind still has its last typed value, 12. The link
    // shown now holds 70000, which does not stop the save.
    channels->setCurrentIndex(3);
    sent = parseInput(*save()).elements[kLocal].handler;
    EXPECT_EQ(sent.ptzLinks[1].type, 2);
    EXPECT_EQ(sent.ptzLinks[1].value, 12);
}

// Emptied, a number field would go to the device as 0: the save stops with a tip that names it
// and puts the cursor there; a number typed back lets it go.
TEST_F(AlarmInputPage, AnEmptiedNumberStopsTheSaveNamingTheField)
{
    const struct
    {
        const char* field;
        const char* name;
        int top;
        int32_t AlarmEventHandler::*stored;
    } cases[] = {
        {"lineEditInterval", "Interval", 600, &AlarmEventHandler::interval},
        {"lineEditAlarmOutDelay", "AlarmOut, Delay", 3000, &AlarmEventHandler::alarmOutDelay},
        {"lineEditRecordDelay", "Record, Delay", 300, &AlarmEventHandler::recordDelay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        CAlarmInputConfig fresh;
        ConfigPageHarness h(1, -1);
        ASSERT_TRUE(h.open(&fresh));
        h.answer(*record({1, 0, 4}));
        auto* field = fresh.findChild<QLineEdit*>(QLatin1String(c.field));
        // The row must be shown for this record, since the test types into it as an operator
        // would.
        ASSERT_TRUE(field->isVisibleTo(&fresh));
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
        fresh.onApply();
        EXPECT_EQ(h.takeSent(), std::nullopt);
        ASSERT_EQ(tips.count(), 1);
        EXPECT_EQ(tips.at(0).at(0).toString(), QStringLiteral("\"%1\" takes a number from 0 to %2")
                                                   .arg(QLatin1String(c.name))
                                                   .arg(c.top));
        EXPECT_EQ(fresh.focusWidget(), field);

        // A typed 0 is a valid number and must be saved; only an empty field stops the save.
        QTest::keyClicks(field, QStringLiteral("0"));
        fresh.onApply();
        const std::optional<QByteArray> sent = h.takeSent();
        ASSERT_TRUE(sent.has_value());
        EXPECT_EQ(parseInput(*sent).elements[kLocal].handler.*c.stored, 0);
    }
}

TEST_F(AlarmInputPage, HeaderBytesHideRowsThatStillLoadAndSave)
{
    auto info = record({1, 0, 4});
    info->header.canPhoneReport = 0;
    info->header.canRecord = 0;
    info->header.canAlarmType = 0;
    // Device type 2 is used here, where other tests load with type 0. The alarm type list is
    // hidden but still selects the local element.
    load(*info, -1, 2);
    // The PTZ value field is hidden for another reason than the rest: the first link was filled
    // with type 0, and None takes no value.
    for (const char* name :
         {"labelPMS", "comboBoxPhoneReport", "labelRecord", "comboBoxRecordChannel",
          "lineEditRecordDelay", "comboBoxAlarmType", "labelShowMessage", "comboBoxShowMessage",
          "comboBoxMobileMsg", "comboBoxMultiMedia", "lineEditPTZActivitionParam"})
        EXPECT_TRUE(find<QWidget>(name)->isHidden()) << name;
    for (const char* name : {"labelFTP", "comboBoxFTP", "labelSnapshot", "comboBoxWriteLog",
                             "comboBoxPTZActivitionChannel", "comboBoxBuzzer"})
        EXPECT_FALSE(find<QWidget>(name)->isHidden()) << name;
    // These lists are hidden, so the test sets them directly. The first two still reach the record
    // on save, while the mobile message keeps its received 1 despite the change.
    combo("comboBoxShowMessage")->setCurrentIndex(0);
    combo("comboBoxPhoneReport")->setCurrentIndex(0);
    combo("comboBoxMobileMsg")->setCurrentIndex(0);
    const AlarmEventHandler sent = parseInput(*save()).elements[kLocal].handler;
    EXPECT_EQ(sent.showMessage, 0);
    EXPECT_EQ(sent.phoneReport, 0);
    EXPECT_EQ(sent.mobileMessage, 1);
}

TEST_F(AlarmInputPage, UncheckedEnableLeavesOnlyItsRowTypeAndButtonsEnabled)
{
    auto info = record({2, 4, 8});
    info->elements[kLocal].enable = 0;
    load(*info, 10);
    EXPECT_FALSE(find<QCheckBox>("checkBoxEnable")->isChecked());
    QStringList enabled;
    for (QWidget* widget : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QString name = widget->objectName();
        // Looks only at the page's own labels and input controls by name prefix, leaving out other
        // child widgets. The "toolButto" prefix matches the object names as spelled in the page.
        const bool control = name.startsWith(QLatin1String("label")) ||
                             name.startsWith(QLatin1String("comboBox")) ||
                             name.startsWith(QLatin1String("checkBox")) ||
                             name.startsWith(QLatin1String("lineEdit")) ||
                             name.startsWith(QLatin1String("toolButto")) ||
                             name == QLatin1String("CommonToolButton");
        if (control && widget->isEnabled())
            enabled << name;
    }
    enabled.sort();
    // Three buttons share one object name, hence the repeats. The sort is case sensitive, which
    // puts the capital C first.
    EXPECT_EQ(enabled, QStringList({"CommonToolButton", "CommonToolButton", "CommonToolButton",
                                    "checkBoxEnable", "comboBoxAlarmType", "labelAlarmType"}));
    // The period dialog follows the check box too, although it is not among the widgets listed
    // above.
    EXPECT_FALSE(
        page.periodDialog()->findChild<QComboBox*>(QStringLiteral("comboBoxWeek"))->isEnabled());
    find<QCheckBox>("checkBoxEnable")->setChecked(true);
    EXPECT_TRUE(find<QToolButton>("toolButtoPeriodSetting")->isEnabled());
    EXPECT_TRUE(find<QLineEdit>("lineEditInterval")->isEnabled());
}

// Covers each state without something to save: a read not yet answered, a record that offers no
// alarm type, a repeated read still waiting after a good one, and a failed read. The good save in
// the middle shows that the page can send, so the later refusals come from the new read.
TEST_F(AlarmInputPage, SendsNothingWithoutAGoodRecordOrAnAlarmType)
{
    auto info = record({0, 0, 8});
    harness.emplace(1, 9);
    ASSERT_TRUE(harness->open(&page));
    EXPECT_FALSE(save().has_value());
    harness->answer(*info);
    EXPECT_FALSE(save().has_value());

    auto offered = record({1, 0, 8});
    // The page is hidden before each reopening so that showing it again starts a new read.
    page.hide();
    ASSERT_TRUE(harness->open(&page));
    harness->answer(*offered);
    EXPECT_TRUE(save().has_value());
    page.hide();
    ASSERT_TRUE(harness->open(&page));
    EXPECT_FALSE(save().has_value());
    harness->fail(-4);
    EXPECT_TRUE(page.isEnabled());
    EXPECT_FALSE(save().has_value());
}

// A recorder's digital channel whose read failed: Apply says the page holds nothing of the
// device's, whether the page showed nothing yet or an earlier channel's alarm.
TEST_F(AlarmInputPage, ApplyAfterAFailedReadSaysNothingWasSaved)
{
    const QString nothingSaved = QStringLiteral(
        "Save Config: the page holds no values from the device, so nothing was saved");
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "after a local alarm" : "first read");
        CAlarmInputConfig fresh;
        if (earlier) {
            // This harness lives only inside the block, so it is gone before the one for channel 9
            // is built. The page itself stays and has already shown a local alarm, which must not
            // be saved for the new channel.
            ConfigPageHarness local(1, 0);
            ASSERT_TRUE(local.open(&fresh));
            local.answer(*record({4, 4, 8}));
            fresh.hide();
        }
        ConfigPageHarness digital(1, 9);
        ASSERT_TRUE(digital.open(&fresh));
        digital.fail(-1);
        QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
        fresh.onApply();
        EXPECT_EQ(digital.takeSent(), std::nullopt);
        ASSERT_EQ(tips.count(), 1);
        EXPECT_EQ(tips.first().first().toString(), nothingSaved);
    }
}

TEST_F(AlarmInputPage, OkSavesAndReturnsCancelOnlyReturns)
{
    auto info = record({1, 0, 8});
    load(*info);
    QSignalSpy returned(&page, &CAlarmInputConfig::returnToMainPanel);
    page.onOK();
    EXPECT_EQ(returned.count(), 1);
    // Taking the bytes here clears them, so the last check sees only what Cancel might have sent.
    EXPECT_TRUE(harness->takeSent().has_value());
    for (QToolButton* button : page.findChildren<QToolButton*>()) {
        if (button->text() == QStringLiteral("Cancel"))
            button->click();
    }
    EXPECT_EQ(returned.count(), 2);
    EXPECT_FALSE(harness->takeSent().has_value());
}

// While a read is filling the buffer the library's thread writes it: a schedule confirmed then
// is not written into it.
TEST_F(AlarmInputPage, PeriodConfirmedDuringAReadLeavesTheBufferAlone)
{
    auto info = record({1, 0, 8});
    load(*info);
    page.onBtnPeriodSetting();
    // Reopening starts a read that is left unanswered, so the buffer still holds the first record
    // and any write by the dialog would show in the comparison.
    page.hide();
    ASSERT_TRUE(harness->open(&page));
    // Toggling makes the section differ from what was loaded whatever its state was, where setting
    // a fixed state might change nothing.
    page.periodDialog()->findChild<QCheckBox*>(QStringLiteral("checkBoxTime1"))->toggle();
    page.periodDialog()->onbtnOK();
    EXPECT_EQ(QByteArray(page.configBuffer(), int(sizeof *info)), inputBytes(*info));
}
} // namespace
