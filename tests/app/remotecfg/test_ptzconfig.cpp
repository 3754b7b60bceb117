// The PTZ page through the page harness: the bound channel's entry, the protocol list, the
// address rule, the fixed lists and the record a save sends.
#include "configpageharness.h"
#include "cptzconfig.h"
#include "fancymessagebox.h"
#include "morrow.h"
#include "pagechildren.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The edit is found by its object name, so a rename in the form breaks every address test here.
QLineEdit* address(QWidget& page)
{
    return child<QLineEdit>(page, "lineEditAddress");
}

// Copies the record whole, reserved bytes and the other channels included, so comparing the result
// with a sent record also covers what no widget shows. It is a deep copy, so callers may pass the
// temporary *sample().
QByteArray bytesOf(const PTZ_CONFIG_INFO& record)
{
    return QByteArray(reinterpret_cast<const char*>(&record), int(sizeof record));
}

// Every byte after the text ends up zero, so "X" written over "PELCOD" leaves no old letters and
// whole-record comparisons stay predictable. Taking the array by reference keeps sizeof at 32. A
// text of 32 characters or more fills the slot and leaves no NUL.
void name(char (&slot)[32], const char* text)
{
    std::memset(slot, 0, sizeof slot);
    std::strncpy(slot, text, sizeof slot);
}

// Counts from 0, so this is the third entry of channels. The expected values in the tests come
// from this entry of sample().
constexpr int kChannel = 2;

// Each call builds the same record afresh, so a test can load one copy and edit another into what
// it expects back. Fields not set here are zero.
std::unique_ptr<PTZ_CONFIG_INFO> sample()
{
    auto r = std::make_unique<PTZ_CONFIG_INFO>();
    // Nonzero reserved bytes, here and below, show up a save that builds a new record from the
    // widgets instead of editing the received one.
    r->reserved0[7] = 0x55;
    for (int c = 0; c < 32; ++c) {
        PtzChannelEntry& entry = r->channels[c];
        name(entry.protocolName, "PELCOD");
        // The address differs per channel, so reading a neighbouring entry shows: channel 1 holds
        // 2 and channel 3 holds 4, while the bound channel gets 12 below.
        entry.ptzAddress = c + 1;
        entry.reserved36[2] = uint8_t(c);
        entry.dataBits = 8;
        entry.stopBits = 1;
        entry.parity = 0;
        entry.baudRate = 9600;
    }
    // Each numeric field differs from what the loop gave the other channels: 7 data bits against
    // 8, 2 stop bits against 1, parity 2 against 0, 4800 baud against 9600. The initializer leaves
    // the name empty, so it is written afterwards.
    r->channels[kChannel] = PtzChannelEntry{{}, 12, {1, 2, 3}, 7, 2, 2, 4800};
    name(r->channels[kChannel].protocolName, "PELCOP");
    // The count is one less than the slots filled, so "HIDDEN" appears in the list only if the
    // page ignores the count and reads on to the first empty slot.
    r->protocolCount = 3;
    name(r->protocolNames[0], "PELCOD");
    name(r->protocolNames[1], "PELCOP");
    name(r->protocolNames[2], "SAMSUNG");
    name(r->protocolNames[3], "HIDDEN");
    r->reserved11792[1] = 0x66;
    return r;
}

// Opens a page and answers its request in the constructor, so a test starts where the operator
// would, with the record on screen. The record need only live through the constructor: callers
// pass *sample(), whose owner is gone after the declaration.
struct LoadedPage
{
    explicit LoadedPage(const PTZ_CONFIG_INFO& record, int channel = kChannel) : harness(4, channel)
    {
        EXPECT_TRUE(harness.open(&page));
        harness.answer(record);
    }

    // Clicks the real button, so the page's own checks run before anything is sent. An empty
    // optional means the click sent no record.
    std::optional<QByteArray> apply()
    {
        button(page, "Apply")->click();
        return harness.takeSent();
    }

    // Declared before the page, so it is built first and destroyed last: the page never outlives
    // the harness it was opened through.
    ConfigPageHarness harness;
    CPTZConfig page;
};

} // namespace

TEST(PtzPage, LoadsTheBoundChannelsEntry)
{
    LoadedPage loaded(*sample());
    CPTZConfig& page = loaded.page;
    EXPECT_EQ(loaded.harness.requestedCode(), OVK_CFG_PTZ);
    EXPECT_TRUE(page.isEnabled());
    QComboBox* protocols = combo(page, "comboBoxProtocol");
    // Three items, not four: the list stops at protocolCount.
    ASSERT_EQ(protocols->count(), 3);
    EXPECT_EQ(protocols->currentText(), "PELCOP");
    EXPECT_EQ(address(page)->text(), "12");
    EXPECT_EQ(combo(page, "comboBoxBaudRate")->currentText(), "4800");
    EXPECT_EQ(combo(page, "comboBoxDataBits")->currentText(), "7");
    EXPECT_EQ(combo(page, "comboBoxStopBits")->currentText(), "2");
    // Parity is stored as the position in its list, here 2, whereas data bits, stop bits and baud
    // rate are stored as the numbers shown.
    EXPECT_EQ(combo(page, "comboBoxPartity")->currentText(), "Even");
}

// Every byte but the bound channel's fields goes back as received.
TEST(PtzPage, ApplyChangesOnlyTheBoundChannelsEntry)
{
    LoadedPage loaded(*sample());
    CPTZConfig& page = loaded.page;
    // Saved before any edit, the record must come back identical, which proves that loading and
    // saving alone lose nothing.
    EXPECT_EQ(loaded.apply(), bytesOf(*sample()));
    EXPECT_EQ(loaded.harness.sentCode(), OVK_CFG_PTZ);

    // The chosen items stand for "SAMSUNG", 115200 baud, 5 data bits and 1 stop bit; parity item 4
    // is stored as 4 itself.
    combo(page, "comboBoxProtocol")->setCurrentIndex(2);
    address(page)->setText("200");
    combo(page, "comboBoxBaudRate")->setCurrentIndex(7);
    combo(page, "comboBoxDataBits")->setCurrentIndex(0);
    combo(page, "comboBoxStopBits")->setCurrentIndex(0);
    combo(page, "comboBoxPartity")->setCurrentIndex(4);
    // Built from a fresh sample, so the comparison also fails if the save touches another channel,
    // the protocol list or a reserved byte.
    std::unique_ptr<PTZ_CONFIG_INFO> expected = sample();
    PtzChannelEntry& entry = expected->channels[kChannel];
    name(entry.protocolName, "SAMSUNG");
    entry.ptzAddress = 200;
    entry.baudRate = 115200;
    entry.dataBits = 5;
    entry.stopBits = 1;
    entry.parity = 4;
    EXPECT_EQ(loaded.apply(), bytesOf(*expected));
}

// A typed address past 255 becomes 255 at the keystroke and one below 0 becomes 1, each told;
// the page sends what it shows. Letters and a fifth character cannot be typed and are told so.
// An emptied address, which would go to the device as 0, or a lone sign stops the save with the
// range.
TEST(PtzPage, AddressRule)
{
    // Lies outside 0 to 255, so it cannot be mistaken for an address that a case expects to be
    // saved.
    constexpr int32_t kRefused = -1;
    const QString range = QStringLiteral("\"Address\" takes a number from 0 to 255");
    // Builds the correction tip: became("300", 255) gives the range text followed by ": 300 became
    // 255".
    const auto became = [&range](const char* typed, int shown) {
        return range + QStringLiteral(": %1 became %2").arg(QLatin1String(typed)).arg(shown);
    };
    // The tips due while typing (told) are kept apart from the one due at the save (refusal).
    // "9999" is told twice: 999 turns into 255 at the third key, and the fourth makes 2559, which
    // turns into 255 again. "ab" is told once per letter and leaves the field empty, so the save
    // is refused too.
    const struct
    {
        const char* typed;
        const char* shown;
        QStringList told;
        QString refusal;
        int32_t saved;
    } cases[] = {
        {"300", "255", {became("300", 255)}, {}, 255},
        {"-5", "1", {became("-5", 1)}, {}, 1},
        {"255", "255", {}, {}, 255},
        {"0", "0", {}, {}, 0},
        {"ab", "", {range, range}, range, kRefused},
        {"", "", {}, range, kRefused},
        {"-", "-", {}, range, kRefused},
        {"9999", "255", {became("999", 255), became("2559", 255)}, {}, 255},
        {"-0", "-0", {}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        LoadedPage loaded(*sample());
        QLineEdit* field = address(loaded.page);
        // The field is emptied with keys, as an operator would do it, and before the spy exists,
        // so only the tips of the typed text are counted.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QSignalSpy told(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
        QTest::keyClicks(field, QLatin1String(c.typed));
        EXPECT_EQ(field->text(), QLatin1String(c.shown));
        QStringList tips;
        for (const QList<QVariant>& tip : told)
            tips << tip.first().toString();
        EXPECT_EQ(tips, c.told);
        // A second spy, so tips from typing do not mix with those of the click on Apply.
        QSignalSpy refused(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
        const std::optional<QByteArray> sent = loaded.apply();
        if (c.saved == kRefused) {
            EXPECT_EQ(sent, std::nullopt);
            // Asserted rather than expected, because the next line reads the first tip.
            ASSERT_EQ(refused.count(), 1);
            EXPECT_EQ(refused.at(0).at(0).toString(), c.refusal);
            continue;
        }
        EXPECT_EQ(refused.count(), 0);
        std::unique_ptr<PTZ_CONFIG_INFO> expected = sample();
        // Only the address differs from the sample, so a corrected address must be saved without
        // disturbing anything else.
        expected->channels[kChannel].ptzAddress = c.saved;
        EXPECT_EQ(sent, bytesOf(*expected));
    }
}

// The address turns into 255 at the keystroke that takes it past 255, not when the operator
// leaves the field, and the tip says so then.
TEST(PtzPage, AnAddressPast255BecomesItAtTheKeystroke)
{
    LoadedPage loaded(*sample());
    QLineEdit* field = address(loaded.page);
    // With the loaded 12 selected, the first digit replaces it instead of being added to it.
    field->selectAll();
    QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
    QTest::keyClicks(field, "30");
    EXPECT_EQ(field->text(), "30");
    EXPECT_EQ(tips.count(), 0);
    // Nothing moves the focus or presses Enter between this key and the check, so only the
    // keystroke itself can have made the correction.
    QTest::keyClick(field, Qt::Key_0);
    EXPECT_EQ(field->text(), "255");
    ASSERT_EQ(tips.count(), 1);
    EXPECT_EQ(tips.at(0).at(0).toString(),
              QStringLiteral("\"Address\" takes a number from 0 to 255: 300 became 255"));
}

// A paste the address cannot take, by its digits or by its four characters, is refused whole and
// told, never cut to fit; a paste it takes is corrected as typed digits are.
TEST(PtzPage, APasteIsRefusedWholeNotCutToFourCharacters)
{
    const QString range = QStringLiteral("\"Address\" takes a number from 0 to 255");
    // "8080x" and "80800" would both pass as 8080 if cut to four characters, and "1 2" is short
    // enough but holds a space. Each must fail as a whole.
    for (const char* pasted : {"8080x", "80800", "1 2"}) {
        SCOPED_TRACE(pasted);
        LoadedPage loaded(*sample());
        QLineEdit* field = address(loaded.page);
        field->setFocus();
        field->selectAll();
        QGuiApplication::clipboard()->setText(QLatin1String(pasted));
        QSignalSpy told(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        // The selected 12 survives: a refused paste does not delete the selection it would have
        // replaced.
        EXPECT_EQ(field->text(), QStringLiteral("12"));
        ASSERT_EQ(told.count(), 1);
        EXPECT_EQ(told.first().first().toString(), range);
    }
    LoadedPage loaded(*sample());
    QLineEdit* field = address(loaded.page);
    field->selectAll();
    // Four digits fit the field, so this paste is taken and then corrected. It arrives as one edit
    // and so gives one tip, naming the full 8080.
    QGuiApplication::clipboard()->setText(QStringLiteral("8080"));
    QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("255"));
    ASSERT_EQ(tips.count(), 1);
    EXPECT_EQ(tips.first().first().toString(), range + QStringLiteral(": 8080 became 255"));
}

// Each case bends the sample record, loads it, checks one combo box and saves without an edit.
// Stored addresses follow the typing rule, 300 becoming 255 and -3 becoming 1. A value that no
// list offers leaves its box without a selection, yet goes back as it came.
TEST(PtzPage, LoadRules)
{
    using Record = PTZ_CONFIG_INFO;
    const struct
    {
        const char* what;
        void (*received)(Record&);
        // Null where the case has no combo box to check; an index of -1 means nothing is selected.
        const char* combo;
        int index;
        void (*sent)(Record&); // what an untouched save then writes, the received bytes besides
    } cases[] = {
        {"stored address 300", [](Record& r) { r.channels[kChannel].ptzAddress = 300; }, nullptr, 0,
         [](Record& r) { r.channels[kChannel].ptzAddress = 255; }},
        {"stored address -3", [](Record& r) { r.channels[kChannel].ptzAddress = -3; }, nullptr, 0,
         [](Record& r) { r.channels[kChannel].ptzAddress = 1; }},
        {"baud rate not offered", [](Record& r) { r.channels[kChannel].baudRate = 14400; },
         "comboBoxBaudRate", -1, nullptr},
        {"the later of two equal names", [](Record& r) { name(r.protocolNames[2], "PELCOP"); },
         "comboBoxProtocol", 2, nullptr},
        {"a name not offered", [](Record& r) { name(r.channels[kChannel].protocolName, "X"); },
         "comboBoxProtocol", -1, nullptr},
        {"names differing in case", [](Record& r) { name(r.protocolNames[1], "pelcop"); },
         "comboBoxProtocol", -1, nullptr},
        {"no protocols", [](Record& r) { r.protocolCount = 0; }, "comboBoxProtocol", -1, nullptr},
        {"data bits, stop bits and parity out of their lists",
         [](Record& r) {
             // Only the parity box is checked for its index; the data bits and stop bits are
             // covered by the saved bytes, which must still hold 9 and 0.
             r.channels[kChannel].dataBits = 9;
             r.channels[kChannel].stopBits = 0;
             r.channels[kChannel].parity = 5;
         },
         "comboBoxPartity", -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Record> received = sample();
        c.received(*received);
        LoadedPage loaded(*received);
        if (c.combo) {
            EXPECT_EQ(combo(loaded.page, c.combo)->currentIndex(), c.index);
        }
        // The input record becomes the expected output here, after the page has loaded it. Without
        // a sent function the two are the same.
        if (c.sent)
            c.sent(*received);
        EXPECT_EQ(loaded.apply(), bytesOf(*received));
    }
}

// A full name slot has no NUL; a count past the slots reads only the 260 there are.
TEST(PtzPage, NamesAndCountsWithinTheRecord)
{
    std::unique_ptr<PTZ_CONFIG_INFO> record = sample();
    record->protocolCount = 5000;
    for (auto& slot : record->protocolNames)
        std::memset(slot, 'P', sizeof slot);
    // The channel's own name fills its slot too, so matching it must stop at 32 characters instead
    // of looking for a NUL.
    std::memset(record->channels[kChannel].protocolName, 'P', 32);
    LoadedPage loaded(*record);
    QComboBox* protocols = combo(loaded.page, "comboBoxProtocol");
    EXPECT_EQ(protocols->count(), 260);
    // All 260 names are equal, and the last equal name is the one selected, hence index 259.
    EXPECT_EQ(protocols->currentIndex(), 259);
    EXPECT_EQ(protocols->currentText(), QString(32, QLatin1Char('P')));
    // The count goes back as 5000, not as the 260 that were listed.
    EXPECT_EQ(loaded.apply(), bytesOf(*record));
}

TEST(PtzPage, ChannelWithoutAnEntryLoadsNothingAndRefusesToSave)
{
    // Made before the page, because the first tip comes while LoadedPage's constructor is still
    // loading the record.
    QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
    // The record has entries 0 to 31, so 32 is the first channel without one.
    LoadedPage loaded(*sample(), 32);
    EXPECT_EQ(combo(loaded.page, "comboBoxProtocol")->count(), 0);
    EXPECT_TRUE(loaded.page.isEnabled());
    ASSERT_FALSE(tips.isEmpty());
    EXPECT_EQ(tips.last().at(0).toString(), "PTZ Get Config Invalid Param");
    EXPECT_EQ(loaded.apply(), std::nullopt);
    // Read as the last tip because the spy still holds the one from loading.
    EXPECT_EQ(tips.last().at(0).toString(), "PTZ Save Config Invalid Param");
}

TEST(PtzPage, OkSendsThenReturnsCancelSendsNothing)
{
    LoadedPage loaded(*sample());
    QSignalSpy returned(&loaded.page, &CPTZConfig::returnToMainPanel);
    button(loaded.page, "Cancel")->click();
    EXPECT_EQ(returned.size(), 1);
    EXPECT_EQ(loaded.harness.takeSent(), std::nullopt);
    button(loaded.page, "OK")->click();
    // The spy keeps counting, so this is the return from Cancel plus the one from OK.
    EXPECT_EQ(returned.size(), 2);
    // An unedited page still sends its record on OK.
    EXPECT_TRUE(loaded.harness.takeSent().has_value());
}
