// The typed record page and its bindings through the page harness: which answers load, what a
// save sends, and how each kind of widget reads and writes its field.
#include "configpageharness.h"
#include "crecordpage.h"
#include "fancymessagebox.h"
#include "morrow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace {

// A code the window hands on without a size check, for a record of the tests' own.
constexpr int kTestCode = OVK_CFG_RAW_DEVICE + 1;

// Fields are laid out without gaps, 32 bytes in all, because the tests compare and copy the record
// as raw bytes. Each field but kept and loads has a widget bound to it in TestPage.
struct TestRecord
{
    uint8_t enable;
    // No binding touches these bytes, so a save has to return them exactly as the device sent
    // them.
    uint8_t kept[3];
    int32_t number;
    int32_t choice;
    char name[8];
    int32_t hour;
    int32_t minute;
    int32_t loads;
};

// Smallest page that uses one binding of each kind. The two hooks count their calls, so a test can
// tell a refused load or save from one that ran.
class TestPage : public CRecordPage<TestRecord>
{
public:
    TestPage() : CRecordPage(kTestCode, nullptr)
    {
        // The widgets already exist here, since member initialisers run before the constructor
        // body. Three items give indexes 0 to 2, so the sample's choice of 2 is the last one.
        combo->addItems({"a", "b", "c"});
        bindings().flag(enable, record().enable);
        bindings().integer(number, record().number, -100, 100);
        bindings().index(combo, record().choice);
        bindings().text(name, record().name);
        bindings().time(time, record().hour, record().minute);
    }

    // The page is the parent of its widgets and deletes them with itself.
    QCheckBox* enable = new QCheckBox(this);
    QLineEdit* number = new QLineEdit(this);
    QComboBox* combo = new QComboBox(this);
    QLineEdit* name = new QLineEdit(this);
    QTimeEdit* time = new QTimeEdit(this);
    int loads = 0;
    int stores = 0;

protected:
    void load(const TestRecord&) override { ++loads; }
    void store(TestRecord& r) override
    {
        ++stores;
        // Writes a field that has no widget, which shows that what this hook sets reaches the sent
        // bytes: after one answer the record carries 1.
        r.loads = loads;
    }
};

TestRecord sample()
{
    TestRecord r{};
    // Non-zero but not 1, so the check box must treat any non-zero byte as on.
    r.enable = 5;
    r.kept[0] = 0xAA;
    r.kept[2] = 0x55;
    r.number = -42;
    r.choice = 2;
    // Copies no terminator; the NUL after "cam" comes from the zeroed record.
    std::memcpy(r.name, "cam", 3);
    r.hour = 7;
    r.minute = 30;
    return r;
}

TestRecord sent(ConfigPageHarness& harness)
{
    const std::optional<QByteArray> bytes = harness.takeSent();
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a record.
    EXPECT_TRUE(bytes && bytes->size() == int(sizeof(TestRecord)));
    TestRecord r{};
    // A missing or wrongly sized send leaves the zeroed record, so the caller's comparisons still
    // run on defined values.
    if (bytes && bytes->size() == int(sizeof r))
        std::memcpy(&r, bytes->constData(), sizeof r);
    return r;
}

} // namespace

TEST(RecordPage, LoadsItsOwnAnswerForTheBoundChannelOnly)
{
    const struct
    {
        const char* what;
        int code;
        long device;
        int channel;
        bool loads;
    } cases[] = {
        {"own code, bound channel", kTestCode, 3, 1, true},
        {"another code", OVK_CFG_GENERAL, 3, 1, false},
        {"another device", kTestCode, 4, 1, false},
        {"another channel", kTestCode, 3, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigPageHarness harness(3, 1);
        TestPage page;
        ASSERT_TRUE(harness.open(&page));
        harness.answer(sample());
        // The first answer has already checked the box and raised loads to 1. Clearing the box and
        // disabling the page makes a second load visible, as the buffer still holds the sample
        // with enable at 5.
        page.enable->setChecked(false);
        page.setEnabled(false);
        // Raises the window's signal directly to choose code, device and channel freely;
        // harness.answer() has no arguments for them.
        emit harness.updateConfig(c.code, c.device, c.channel);
        EXPECT_EQ(page.enable->isChecked(), c.loads);
        EXPECT_EQ(page.loads, c.loads ? 2 : 1);
        EXPECT_EQ(page.isEnabled(), c.loads);
    }
}

TEST(RecordPage, SaveWritesTheWidgetsAndKeepsTheRestAsReceived)
{
    ConfigPageHarness harness;
    TestPage page;
    ASSERT_TRUE(harness.open(&page));
    harness.answer(sample());
    EXPECT_TRUE(page.enable->isChecked());
    EXPECT_EQ(page.number->text(), "-42");
    EXPECT_EQ(page.combo->currentIndex(), 2);
    EXPECT_EQ(page.name->text(), "cam");
    EXPECT_EQ(page.time->time(), QTime(7, 30));

    page.enable->setChecked(false);
    page.number->setText("17");
    page.combo->setCurrentIndex(0);
    page.name->setText("door");
    page.time->setTime(QTime(23, 5));
    // Disabled widgets are saved as well.
    page.name->setEnabled(false);
    page.onSaveConfig();
    const TestRecord out = sent(harness);
    EXPECT_EQ(harness.sentCode(), kTestCode);
    EXPECT_EQ(out.enable, 0);
    EXPECT_EQ(out.kept[0], 0xAA);
    EXPECT_EQ(out.kept[2], 0x55);
    EXPECT_EQ(out.number, 17);
    EXPECT_EQ(out.choice, 0);
    // The length is given because a QByteArray built from a bare pointer stops at the first NUL
    // and would not check the padding after "door".
    EXPECT_EQ(QByteArray(out.name, 8), QByteArray("door\0\0\0\0", 8));
    EXPECT_EQ(out.hour, 23);
    EXPECT_EQ(out.minute, 5);
    EXPECT_EQ(out.loads, 1);
    EXPECT_EQ(page.stores, 1);
}

// Each refused save says why: the page's, and one that hands the buffer to the window itself.
TEST(RecordPage, NothingIsStoredOrSentBeforeTheRecordOrAfterAFailedRead)
{
    ConfigPageHarness harness;
    TestPage page;
    ASSERT_TRUE(harness.open(&page));
    page.number->setText("9");
    const QString nothingSaved = QStringLiteral(
        "Save Config: the page holds no values from the device, so nothing was saved");
    // A spy records only signals emitted after it is made, so it has to come before the first
    // save.
    QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
    page.onSaveConfig();
    ASSERT_EQ(tips.count(), 1);
    EXPECT_EQ(tips.at(0).first().toString(), nothingSaved);
    harness.fail(-3);
    tips.clear();
    page.onSaveConfig();
    // Goes past the page's own check, so this refusal has to come from the window. With the save
    // above it makes two tips.
    harness.onSaveDeviceConfig(kTestCode, page.configBuffer(), page.configSize());
    EXPECT_EQ(harness.takeSent(), std::nullopt);
    ASSERT_EQ(tips.count(), 2);
    EXPECT_EQ(tips.at(0).first().toString(), nothingSaved);
    EXPECT_EQ(tips.at(1).first().toString(), nothingSaved);
    EXPECT_EQ(page.stores, 0);
    // The typed 9 must not have reached the buffer, which still holds zero.
    EXPECT_EQ(reinterpret_cast<const TestRecord*>(page.configBuffer())->number, 0);
    EXPECT_EQ(page.configSize(), int(sizeof(TestRecord)));
}

TEST(RecordBindings, NumbersThatAreNoNumberStoreZero)
{
    const struct
    {
        const char* text;
        int32_t stored;
    } cases[] = {{"12", 12}, {"-7", -7},        {"", 0},          {"abc", 0},
                 {"3x", 0},  {"4294967296", 0}, {"2147483648", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QLineEdit edit;
        // Starts at neither zero nor a case's value, so a stored 0 proves that the field was
        // written and not just left alone.
        int32_t field = 99;
        CRecordBindings bindings;
        bindings.integer(&edit, field);
        edit.setText(c.text);
        bindings.store();
        EXPECT_EQ(field, c.stored);
    }
    // A byte-wide field takes what it can hold.
    QLineEdit edit;
    uint8_t small = 0;
    CRecordBindings bindings;
    bindings.integer(&edit, small);
    edit.setText("255");
    bindings.store();
    EXPECT_EQ(small, 255);
    // One above what a byte holds, so the field drops from 255 to zero.
    edit.setText("256");
    bindings.store();
    EXPECT_EQ(small, 0);
}

TEST(RecordBindings, ARangeRefusesKeystrokesOutOfIt)
{
    QLineEdit edit;
    int32_t field = 0;
    CRecordBindings bindings;
    bindings.integer(&edit, field, 0, 255);
    ASSERT_NE(edit.validator(), nullptr);
    // validate() takes both arguments by non-const reference, hence the variables. Invalid makes a
    // line edit refuse the keystroke, whereas Intermediate would let 256 be typed.
    QString text = "256";
    int pos = 3;
    EXPECT_EQ(edit.validator()->validate(text, pos), QValidator::Invalid);
    text = "25";
    pos = 2;
    EXPECT_EQ(edit.validator()->validate(text, pos), QValidator::Acceptable);
}

TEST(RecordBindings, IndexOutOfTheListShowsNoneAndFlagsReadNonZero)
{
    QComboBox combo;
    combo.addItems({"a", "b"});
    QCheckBox box;
    int32_t index = 5;
    // The low byte is zero, so a flag cut down to one byte would read as off. Storing the checked
    // box turns the value into 1.
    int32_t flag = 0x100;
    CRecordBindings bindings;
    bindings.index(&combo, index);
    bindings.flag(&box, flag);
    bindings.load();
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_TRUE(box.isChecked());
    bindings.store();
    EXPECT_EQ(flag, 1);
    index = -2;
    bindings.load();
    EXPECT_EQ(combo.currentIndex(), -1);
}

// A value read outside a combo's list goes back as read until the operator picks an item, then
// as the item's value; never as -1 or as the first item.
TEST(RecordBindings, IndexOutOfTheListIsKeptUntilAnItemIsPicked)
{
    const struct
    {
        const char* what;
        // Value of the first item: item i stands for first + i. With first at 1, a read 2 selects
        // index 1 and stores 2 again, while a read 0 works out to index -1, shows no item and must
        // still go back as 0.
        int first;
        int32_t read;
        int pick; // -1: none
        int32_t stored;
    } cases[] = {
        {"past the list", 0, 50, -1, 50},
        {"below the list", 0, -4, -1, -4},
        {"below the first of a list from 1", 1, 0, -1, 0},
        {"picked over a value past the list", 0, 50, 1, 1},
        {"picked from a list from 1", 1, 9, 0, 1},
        {"in the list", 1, 2, -1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QComboBox combo;
        combo.addItems({"a", "b"});
        int32_t field = c.read;
        CRecordBindings bindings;
        bindings.index(&combo, field, c.first);
        bindings.load();
        if (c.pick >= 0)
            combo.setCurrentIndex(c.pick);
        bindings.store();
        EXPECT_EQ(field, c.stored);
    }
    // Items that carry the stored values.
    QComboBox data;
    data.addItem("x", 7);
    data.addItem("y", 9);
    // With no current item there is no data to store, so the field keeps its 3 below.
    data.setCurrentIndex(-1);
    int16_t field = 3;
    CRecordBindings::storeData(&data, field);
    EXPECT_EQ(field, 3);
    data.setCurrentIndex(1);
    CRecordBindings::storeData(&data, field);
    EXPECT_EQ(field, 9);
}

TEST(RecordBindings, TextFieldsStayWithinTheirWidth)
{
    // Read: up to the first NUL, and never past the field.
    const char full[4] = {'a', 'b', 'c', 'd'};
    // The array has no NUL, so the width alone ends the read.
    EXPECT_EQ(CRecordBindings::readText(full, 4), "abcd");
    EXPECT_EQ(CRecordBindings::readText("ab\0cd", 5), "ab");

    const struct
    {
        const char* what;
        QString text;
        QByteArray field;
    } cases[] = {
        {"shorter: NUL to the end", "ab", QByteArray("ab\0\0\0\0", 6)},
        {"full width: no NUL", "abcdef", QByteArray("abcdef", 6)},
        {"longer: cut", "abcdefgh", QByteArray("abcdef", 6)},
        // Two-byte letters.
        {"letters ending at the width", QString::fromUtf8("абвг"),
         QByteArray("\xd0\xb0\xd0\xb1\xd0\xb2", 6)},
        {"a letter straddling the width is left out", QString::fromUtf8("xабв"),
         QByteArray("x\xd0\xb0\xd0\xb1\0", 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        char field[6];
        // Filled with a non-zero byte so that the NUL padding has to be written, not merely found
        // there.
        std::memset(field, 'z', sizeof field);
        // In the straddling case "x" and two letters take 1 + 2 + 2 = 5 bytes. The third letter
        // would need bytes 6 and 7, so byte 6 becomes NUL instead of half a letter.
        CRecordBindings::writeText(c.text, field, sizeof field);
        EXPECT_EQ(QByteArray(field, 6), c.field);
    }
}

TEST(RecordBindings, ATimeThatIsNoTimeOfDayShowsMidnight)
{
    QTimeEdit edit;
    // An hour of 25 makes the whole time invalid, so the valid minute 10 is dropped too.
    int32_t hour = 25;
    int32_t minute = 10;
    CRecordBindings bindings;
    bindings.time(&edit, hour, minute);
    bindings.load();
    EXPECT_EQ(edit.time(), QTime(0, 0));
}

TEST(ScheduleRow, EndOfDayAndTypeMask)
{
    QTimeEdit start;
    QTimeEdit end;
    QCheckBox general;
    QCheckBox detect;
    QCheckBox alarm;
    const ScheduleRow row{&start, &end, &general, &detect, &alarm};
    // In order: enable 9, start 08:15:33, end 24:00:44. The row has no widget for the enable word
    // or the seconds.
    TimeSection section{9, 8, 15, 33, 24, 0, 44};
    row.load(section, MORROW_SECTION_GENERAL | MORROW_SECTION_ALARM | MORROW_SECTION_DETECT);
    EXPECT_EQ(start.time(), QTime(8, 15));
    // A time edit cannot show 24:00, so the end of the day appears as 23:59.
    EXPECT_EQ(end.time(), QTime(23, 59));
    EXPECT_TRUE(general.isChecked() && detect.isChecked() && alarm.isChecked());

    detect.setChecked(false);
    // A bit that belongs to none of the three boxes. The store replaces the whole mask, so it is
    // gone afterwards.
    int32_t mask = 8;
    // The last argument decides what a shown 23:59 means: false stores it as 23:59, true stores it
    // as 24:00.
    row.store(section, mask, false);
    EXPECT_EQ(section.endHour, 23);
    EXPECT_EQ(section.endMinute, 59);
    EXPECT_EQ(mask, MORROW_SECTION_GENERAL | MORROW_SECTION_ALARM);
    row.store(section, mask, true);
    EXPECT_EQ(section.endHour, 24);
    EXPECT_EQ(section.endMinute, 0);
    // Enable word and seconds go back as they came.
    EXPECT_EQ(section.enable, 9);
    EXPECT_EQ(section.startSecond, 33);
    EXPECT_EQ(section.endSecond, 44);

    row.load(section, 8);
    EXPECT_FALSE(general.isChecked() || detect.isChecked() || alarm.isChecked());
}
