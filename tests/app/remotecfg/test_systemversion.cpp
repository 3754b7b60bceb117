// The version page through the page harness: what each label shows of the record, and that the
// page never sends.
#include "configpageharness.h"
#include "csystemversion.h"
#include "morrow.h"
#include "plaintext.h"

#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// A request carries the record's first 440 bytes.
constexpr int kAnswerBytes = 440;

// Copies the bytes, so the result outlives the record, which callers may pass as a temporary. The
// struct must be at least kAnswerBytes long.
QByteArray answerOf(const SYSTEM_VIRSION_INFO& record)
{
    return QByteArray(reinterpret_cast<const char*>(&record), kAnswerBytes);
}

// The name must belong to a QLabel below the page, since the pointer found is used unchecked.
QString shown(CSystemVersion& page, const char* label)
{
    return page.findChild<QLabel*>(QLatin1String(label))->text();
}

// A record whose every value gives a visible text. Tests change single fields of it, so a
// differing label can be traced to that change.
SYSTEM_VIRSION_INFO versionSample()
{
    SYSTEM_VIRSION_INFO record;
    std::strcpy(record.softwareVersion, "V4.02.R11");
    // The page shows the two counts as one sum: 4 + 4 gives "8".
    record.channelCountA = 4;
    record.channelCountB = 4;
    record.alarmInCount = 16;
    record.alarmOutCount = 3;
    // Shown divided by 60 with the remainder dropped: 184 gives "3".
    record.runTime = 184;
    record.buildYear = 2024;
    // One-digit month and second show that the page pads them with zeros: 5 becomes "05".
    record.buildMonth = 5;
    record.buildDay = 20;
    record.buildHour = 10;
    record.buildMinute = 30;
    record.buildSecond = 5;
    record.natStatus = 3;
    std::strcpy(record.natDetail, "p2p.example");
    std::strcpy(record.cloudId, "CLOUD123");
    // A non-empty marker makes the page show cloudId; with an empty one it shows the bound
    // device's serial.
    std::strcpy(record.cloudIdMarker, "1");
    return record;
}

} // namespace

TEST(SystemVersionPage, ShowsTheRecord)
{
    // The device id and the channel, which an answer must match to be taken.
    ConfigPageHarness harness(3, -1);
    CSystemVersion page;
    ASSERT_TRUE(harness.open(&page));
    EXPECT_EQ(harness.requestedCode(), OVK_CFG_SYSTEM_VERSION);
    harness.answer(answerOf(versionSample()));
    EXPECT_TRUE(page.isEnabled());
    EXPECT_EQ(shown(page, "labelVersionInfo"), "V4.02.R11");
    EXPECT_EQ(shown(page, "labelCloudID"), "CLOUD123");
    EXPECT_EQ(shown(page, "labelBuilTimeInfo"), "2024-05-20 10:30:05");
    EXPECT_EQ(shown(page, "labelRunStatusInfo"), "3");
    EXPECT_EQ(shown(page, "labelRecordChansInfo"), "8");
    EXPECT_EQ(shown(page, "labelAlarmInChannels"), "16");
    EXPECT_EQ(shown(page, "labelAlarmOutChannels"), "3");
    EXPECT_EQ(shown(page, "labelNatStatus"), "p2p.example/Connected");
}

TEST(SystemVersionPage, TheDevicesTextsShowAsSent)
{
    ConfigPageHarness harness(3, -1);
    CSystemVersion page;
    ASSERT_TRUE(harness.open(&page));
    SYSTEM_VIRSION_INFO record = versionSample();
    std::strcpy(record.softwareVersion, kMarkupName);
    std::strcpy(record.natDetail, "<i>p2p</i>");
    harness.answer(answerOf(record));
    EXPECT_EQ(shown(page, "labelVersionInfo"), kMarkupName);
    EXPECT_EQ(shown(page, "labelNatStatus"), "<i>p2p</i>/Connected");
    // QLabel::text() returns the source text even when the label renders it as markup, so the
    // comparisons above can't tell the two apart.
    for (const char* name : {"labelVersionInfo", "labelNatStatus"})
        EXPECT_TRUE(showsAsTyped(page.findChild<QLabel*>(QLatin1String(name)))) << name;
}

// Each row alters the sample, then checks one label. For example, -61 / 60 gives "-1", where
// rounding down would give "-2".
TEST(SystemVersionPage, LabelRules)
{
    const struct
    {
        const char* what;
        // Lambdas without captures convert to this plain function pointer.
        void (*change)(SYSTEM_VIRSION_INFO&);
        const char* label;
        const char* expected;
    } cases[] = {
        {"run time 59", [](SYSTEM_VIRSION_INFO& r) { r.runTime = 59; }, "labelRunStatusInfo", "0"},
        {"run time -61 truncates toward zero", [](SYSTEM_VIRSION_INFO& r) { r.runTime = -61; },
         "labelRunStatusInfo", "-1"},
        {"no such date", [](SYSTEM_VIRSION_INFO& r) { r.buildMonth = 2, r.buildDay = 30; },
         "labelBuilTimeInfo", ""},
        {"all zeros", [](SYSTEM_VIRSION_INFO& r) { r = SYSTEM_VIRSION_INFO{}; },
         "labelBuilTimeInfo", ""},
        // A valid date beside a time that is none is not shown as midnight.
        {"no such time", [](SYSTEM_VIRSION_INFO& r) { r.buildHour = 24; }, "labelBuilTimeInfo", ""},
        {"no marker: the serial of the device list",
         [](SYSTEM_VIRSION_INFO& r) { r.cloudIdMarker[0] = '\0'; }, "labelCloudID", "SERIAL-LIST"},
        {"marker and an empty id", [](SYSTEM_VIRSION_INFO& r) { r.cloudId[0] = '\0'; },
         "labelCloudID", ""},
        {"NAT state out of the table", [](SYSTEM_VIRSION_INFO& r) { r.natStatus = 7; },
         "labelNatStatus", "p2p.example/"},
        {"NAT disabled", [](SYSTEM_VIRSION_INFO& r) { r.natStatus = 0; }, "labelNatStatus",
         "p2p.example/Disabled"},
        // A full slot has no NUL: the text ends with the slot.
        {"full version slot",
         [](SYSTEM_VIRSION_INFO& r) { std::memset(r.softwareVersion, 'v', 64); },
         "labelVersionInfo", "vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new harness and page for each row, so no label can keep a text from the row before.
        ConfigPageHarness harness(3, -1);
        // Differs from the sample's "CLOUD123", so the label tells which of the two sources was
        // used. With the marker set, an empty id stays empty instead of falling back to this
        // serial.
        std::strcpy(BoundDevice.serial, "SERIAL-LIST");
        CSystemVersion page;
        ASSERT_TRUE(harness.open(&page));
        SYSTEM_VIRSION_INFO record = versionSample();
        c.change(record);
        harness.answer(answerOf(record));
        EXPECT_EQ(shown(page, c.label), QLatin1String(c.expected));
    }
}

TEST(SystemVersionPage, AnswersOfOtherCodesOrChannelsChangeNothing)
{
    ConfigPageHarness harness(3, 2);
    CSystemVersion page;
    ASSERT_TRUE(harness.open(&page));
    // The buffer already holds a good record, so a page that took one of the signals below would
    // show "V4.02.R11" and fail the test.
    std::memcpy(page.configBuffer(), answerOf(versionSample()).constData(), kAnswerBytes);
    // Each signal differs from the page's request in one part: first the code, then the channel,
    // then the device.
    emit harness.updateConfig(OVK_CFG_GENERAL, 3, 2);
    emit harness.updateConfig(OVK_CFG_SYSTEM_VERSION, 3, 1);
    emit harness.updateConfig(OVK_CFG_SYSTEM_VERSION, 4, 2);
    EXPECT_EQ(shown(page, "labelVersionInfo"), "");
    // The page stays disabled until its own answer comes.
    EXPECT_FALSE(page.isEnabled());
}

TEST(SystemVersionPage, OkReturnsAndSendsNothing)
{
    ConfigPageHarness harness(3, -1);
    CSystemVersion page;
    ASSERT_TRUE(harness.open(&page));
    harness.answer(answerOf(versionSample()));
    QSignalSpy returned(&page, &CSystemVersion::returnToMainPanel);
    const QList<QToolButton*> buttons = page.findChildren<QToolButton*>();
    // Stops the test before the index below could go out of range, and shows that the page offers
    // no button besides OK.
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), "OK");
    buttons[0]->click();
    EXPECT_EQ(returned.size(), 1);
    EXPECT_EQ(harness.takeSent(), std::nullopt);
}
