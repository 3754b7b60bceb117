// The Type and Remark texts of device log entries, without widgets and with no translation
// loaded, so the source texts show.
#include "cloginfodevice.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

// One log record as the device reports it, and the two texts expected for it.
struct TextCase
{
    // 1 to 7 have a type text; the table also tries -1, 0 and 8, which have none.
    int type;
    // Its meaning depends on type: 2 is Modify Time under type 1 but Disk Over under type 3.
    int subtype;
    const char* content;
    const char* typeText;
    // Empty means that no remark is expected, not that the remark goes unchecked.
    const char* remark;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TextCase. Without it a failing case would be printed as raw bytes. Only the inputs are written,
// as the failed expectation shows the texts.
void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << "type " << c.type << ", subtype " << c.subtype << ", content \"" << c.content << '"';
}

// Each row becomes a test of its own. Rows with near misses, such as another case or a trailing
// space, pin down that keys match exactly and otherwise show unchanged. Alarm subtype 29 is 2 x 12
// + 5: action 2 gives Event Latch, kind 5 Camera Masking, and a kind below 6 puts " Channel" after
// the content. Subtype 42 is 3 x 12 + 6, an action without a name, so its brackets stay empty. A
// row's position is part of its test name, so a row put in the middle renames the tests after it.
const TextCase kCases[] = {
    // System: the two replacements belong to their own subtypes only.
    {1, 1, "TimeChanged", "SystemManager", "[Time Changed]Check Time"},
    {1, 1, "timechanged", "SystemManager", "[Time Changed]timechanged"},
    {1, 2, "TimeChanged", "SystemManager", "[Modify Time]TimeChanged"},
    {1, 3, "anything", "SystemManager", "Recover Time"},
    {1, 4, "ServerError", "SystemManager", "[NTP]Server Error"},
    {1, 5, "ServerError", "SystemManager", "[Clear Log]ServerError"},
    {1, 6, "abc", "SystemManager", "[Reboot]abc"},
    {1, 0, "Abnormal", "SystemManager", "[Shut Down]Abnormal"},
    {1, 11, "x", "SystemManager", "[Save System State]x"},
    {1, 12, "x", "SystemManager", ""},
    {1, -1, "x", "SystemManager", ""},
    // Configuration: a key shows its display text, exactly and whole.
    {2, 0, "GUISet", "ConfigOperation", "[Save Config]GUI"},
    {2, 0, "guiset", "ConfigOperation", "[Save Config]guiset"},
    {2, 0, "GUISet ", "ConfigOperation", "[Save Config]GUISet "},
    {2, 0, "", "ConfigOperation", "[Save Config]"},
    {2, 0, "NetCommon", "ConfigOperation", "[Save Config]NetCommon"},
    {2, 0, "TranCommData", "ConfigOperation", "[Save Config]TranCommData"},
    {2, 0, ":abc", "ConfigOperation", "[Save Config]:abc"},
    {2, 1, "GUISet", "ConfigOperation", ""},
    // Storage.
    {3, 0, "SATA", "StorageManager", "[Set Driver]SATA"},
    {3, 1, "ClearDriver", "StorageManager", "[ClearDriver]ClearDriver"},
    {3, 2, "DiskOver", "StorageManager", "Disk Over"},
    {3, 4, "e", "StorageManager", "[Disk Error]e"},
    {3, 5, "x", "StorageManager", ""},
    // Alarms: action x 12 + kind; the first six kinds name a channel.
    {4, 0, "2", "AlarmEvent", "[Event Start]Local Alarm2 Channel"},
    {4, 15, "1", "AlarmEvent", "[Event Stop]Motion Detect1 Channel"},
    {4, 29, "4", "AlarmEvent", "[Event Latch]Camera Masking4 Channel"},
    {4, 18, "", "AlarmEvent", "[Event Stop]Video Split"},
    {4, 42, "", "AlarmEvent", "[]Video Split"},
    {4, 50, "3", "AlarmEvent", "[]Alarm Manual3 Channel"},
    {4, 11, "", "AlarmEvent", "[Event Start]IP Conflict"},
    {4, 23, "x", "AlarmEvent", "[Event Stop]IP Conflictx"},
    {4, -1, "1", "AlarmEvent", ""},
    {4, -13, "1", "AlarmEvent", ""},
    // Record: the content is not used.
    {5, 2, "anything", "RecordOperation", "[Record]Close Record"},
    {5, 0, "", "RecordOperation", "[Record]Manual Record"},
    {5, 3, "", "RecordOperation", "[Record]Unknow"},
    {5, 4, "", "RecordOperation", ""},
    // User and file.
    {6, 0, "haslanded!", "UserManager", "[Login]haslanded!"},
    {6, 1, "LogOut", "UserManager", "Logout"},
    {6, 9, "g", "UserManager", "[Modify Group]g"},
    {6, 10, "g", "UserManager", ""},
    {7, 0, "ReadFileFailed", "FileAccess", "[File Access Error]ReadFileFailed"},
    {7, 2, "Download", "FileAccess", "[File Access]Download"},
    {7, 3, "x", "FileAccess", ""},
    // No type text: nothing at all.
    {8, 0, "x", "", ""},
    {0, 0, "x", "", ""},
    {-1, 1, "x", "", ""},
};

// Needs no set-up, since the translation is a static function; the class only carries the
// parameter and names the suite.
class DeviceLogTexts : public testing::TestWithParam<TextCase>
{};

TEST_P(DeviceLogTexts, GivesTypeAndRemark)
{
    const TextCase& c = GetParam();
    // Called without an object, so neither a CLogInfoDevice nor a QApplication has to exist.
    const CLogInfoDevice::LogTexts texts =
        CLogInfoDevice::translateLogRecord(c.type, c.subtype, QString::fromUtf8(c.content));
    // Both comparisons are exact, letter case and spaces included. EXPECT rather than ASSERT lets
    // a wrong type text and a wrong remark show in one run.
    EXPECT_EQ(texts.type, QString::fromUtf8(c.typeText));
    EXPECT_EQ(texts.remark, QString::fromUtf8(c.remark));
    // An entry without remark has no sub text either.
    if (texts.remark.isEmpty()) {
        // Holds in this direction only: for entries with a remark the sub text is checked by the
        // two tests further down, for configuration keys and alarm kinds.
        EXPECT_TRUE(texts.sub.isEmpty());
    }
}

// Test names allow no minus sign.
std::string signedName(int n)
{
    // -13 becomes "Minus13", and 4 stays "4".
    return (n < 0 ? "Minus" : "") + std::to_string(std::abs(n));
}

// The names must be unique within the suite, yet several rows share type and subtype. The index
// tells them apart: the first two rows are Type1Sub1_0 and Type1Sub1_1, and the row with subtype
// -1 is Type1SubMinus1_10.
INSTANTIATE_TEST_SUITE_P(Entries, DeviceLogTexts, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TextCase>& info) {
                             return "Type" + signedName(info.param.type) + "Sub" +
                                    signedName(info.param.subtype) + "_" +
                                    std::to_string(info.index);
                         });

// Every configuration key with the text its Save Config remark shows.
TEST(DeviceLogConfigKeys, ShowTheirDisplayTexts)
{
    // Pairs of key and display text. Where the two are equal, the row shows that the key comes
    // through unchanged, which is also how an unknown key would read; the differing ones, such as
    // Play with "Play Back", prove a replacement.
    const std::pair<const char*, const char*> keys[] = {
        {"NetCommon", "NetCommon"},
        {"NetDNS", "NetDNS"},
        {"MotionDetect", "MotionDetect"},
        {"Record", "Record"},
        {"GUISet", "GUI"},
        {"Play", "Play Back"},
        {"VideoWidget", "Video Widget"},
        {"VideoColor", "Video Color"},
        {"OSDInfo", "OSD Info"},
        {"NetDHCP", "NetDHCP"},
        {"General", "General"},
        {"Location", "Location"},
        {"BlindDetect", "Camera Masking"},
        {"LossDetect", "Loss Detect"},
        {"AlarmOut", "Alarm Out"},
        {"LocalAlarm", "Local Alarm"},
        {"EncodeStaticParam", "EncodeStaticParam"},
        {"EncodeStaticParamV2", "EncodeStaticParamV2"},
        {"Encode", "Encode"},
        {"NetDDNS", "NetDDNS"},
        {"NetEmail", "NetEmail"},
        {"NetNTP", "NetNTP"},
        {"NetPPPoE", "NetPPPoE"},
        {"Wifi", "Wifi"},
        {"Nat", "Nat"},
        {"RS485", "RS485"},
        {"Param", "Param"},
        {"ClearDriver", "Clear Driver"},
        {"StorageNotExist", "StorageNotExist"},
        {"NetIPConflict", "NetIP Conflict"},
        {"StorageLowSpace", "Storage Low Space"},
        {"Snapshot", "Snapshot"},
        {"RemoteDeviceV3", "RemoteDeviceV3"},
        {"Analyze", "Analyze"},
        {"StorageFailure", "Storage Failure"},
        {"Net3G", "Net3G"},
        {"AlarmServer", "AlarmServer"},
        {"DecodeParam", "DecodeParam"},
        {"Correspondent", "Correspondent"},
        {"NetAlarm", "NetAlarm"},
        {"PTZAlarmProtocol", "PTZAlarmProtocol"},
        {"AccountManual", "AccountManual"},
        {"ExUserMap", "ExUserMap"},
        {"Guide", "Guide"},
        {"TimeZone", "TimeZone"},
        {"VideoOut", "VideoOut"},
        {"CarPlate", "CarPlate"},
        {"ParameterEx", "ParameterEx"},
        {"NetAbort", "NetAbort"},
        {"ParamEx", "ParamEx"},
        {"FtpAutoUpload", "FtpAutoUpload"},
        {"TranCommData", "TranCommData"},
    };
    // All keys run in one test, so each expectation prints its key to tell which one failed.
    for (const auto& [key, display] : keys) {
        const auto texts = CLogInfoDevice::translateLogRecord(2, 0, QString::fromLatin1(key));
        // For this type the sub text is what stands in the brackets of the remark, here without
        // the brackets.
        EXPECT_EQ(texts.sub, QStringLiteral("Save Config")) << key;
        EXPECT_EQ(texts.remark, QStringLiteral("[Save Config]") + QLatin1String(display)) << key;
    }
}

// Each kind of the alarm rule as the start of an event, with its form.
TEST(DeviceLogAlarmKinds, NameTheKindAndTheChannelWhereTheyHaveOne)
{
    // The position in the array is the kind's number in the subtype, so the order matters and has
    // to follow the alarm rule. The loop below counts to 12, the length of this list.
    const char* const kinds[] = {"Local Alarm",   "Alarm Net",         "Alarm Manual",
                                 "Motion Detect", "Loss Detect",       "Camera Masking",
                                 "Video Split",   "Storage Failure",   "Storage Low Space",
                                 "Net Abort",     "Storage Not Exist", "IP Conflict"};
    // A subtype below 12 is action 0, so the kind alone serves as the subtype and every remark
    // begins with Event Start.
    for (int kind = 0; kind < 12; ++kind) {
        const auto texts = CLogInfoDevice::translateLogRecord(4, kind, QStringLiteral("7"));
        // Kind 3 gives "[Event Start]Motion Detect7 Channel", while kind 6 gives "[Event
        // Start]Video Split7": the content is appended either way, and only the word after it
        // depends on the kind.
        const QString expected = QStringLiteral("[Event Start]") + QLatin1String(kinds[kind]) +
                                 QStringLiteral("7") +
                                 (kind < 6 ? QStringLiteral(" Channel") : QString());
        // For alarms the sub text is the kind, not the bracketed action as it is for Save Config.
        EXPECT_EQ(texts.sub, QLatin1String(kinds[kind])) << kind;
        EXPECT_EQ(texts.remark, expected) << kind;
    }
}

} // namespace
