// The classification of device-log entries into category, item, keyword and text.
#include "cconfiguremdl.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// One log entry and the row expected from it: type and data go in, keyword is compared with the
// row's user field and info with its Info field.
struct ClassifyCase
{
    const char* type;
    const char* data;
    int subLogType;
    int status;
    const char* keyword;
    const char* info;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ClassifyCase. Without it a failing case would be shown as the raw bytes of the struct, mostly
// pointers, instead of its texts.
void PrintTo(const ClassifyCase& c, std::ostream* os)
{
    *os << c.type << " / " << c.data;
}

class DeviceLogClassify : public testing::TestWithParam<ClassifyCase>
{};

TEST_P(DeviceLogClassify, GivesCategoryItemAndTexts)
{
    const ClassifyCase& c = GetParam();
    // Zeroed first, because strncpy adds no terminator when the source fills the count; with one
    // byte held back, the last byte of each field stays zero.
    DeviceLogEntry entry{};
    std::strncpy(entry.type, c.type, sizeof entry.type - 1);
    std::strncpy(entry.data, c.data, sizeof entry.data - 1);
    OVK_LogInfo row;
    // Old text in both fields shows that the classifier writes them even when the result is empty.
    // The type SetDriverType with the data "disk1" expects two empty strings, and would fail here
    // if the fields were left alone.
    std::strcpy(row.user, "stale");
    std::strcpy(row.Info, "stale");
    CConfigureMdl::classifyLogEntry(entry, &row);
    EXPECT_EQ(row.SubLogType, c.subLogType);
    EXPECT_EQ(row.Status, c.status);
    EXPECT_STREQ(row.user, c.keyword);
    EXPECT_STREQ(row.Info, c.info);
}

// Many types split the data at a comma: "admin,by hand" gives the keyword "admin" and the text "by
// hand", while "plain" has no comma and becomes the text alone. A LogIn number after the comma is
// translated, 207 into "haslanded!" and 205 into "islocked!"; 204 gives an empty text, and a word
// such as "GUI" passes through. FileSearch takes the letter after a second comma, so "2, A" at the
// end gives "SearchAlarm"; with a single comma it falls back to the plain split. An unmatched
// type, even "reboot" in lower case, lands in category 8.
INSTANTIATE_TEST_SUITE_P(
    Table, DeviceLogClassify,
    testing::Values(
        ClassifyCase{"ShutDown", "Normal[1]", 1, 0, "", "Normal"},
        ClassifyCase{"ShutDown", "Abnormal[2]", 1, 0, "", "Abnormal"},
        ClassifyCase{"ShutDown", "admin,by hand", 1, 0, "admin", "by hand"},
        ClassifyCase{"ShutDown", "plain", 1, 0, "", "plain"},
        ClassifyCase{"ModifyTime", "anything", 1, 2, "", "TimeChanged"},
        ClassifyCase{"NTP", "x", 1, 4, "", "ServerError"},
        ClassifyCase{"Reboot", "by admin", 1, 6, "", "by admin"},
        ClassifyCase{"Update", "x", 1, 8, "", "UpdateFailed"},
        ClassifyCase{"NatServer", "Update host ip 1.2.3.4", 1, 10, "&Update host ip", ""},
        ClassifyCase{"NatServer", "", 1, 10, "&Reboot for update host ip", ""},
        ClassifyCase{"NatServer", "Nothing like it", 1, 10, "", ""},
        ClassifyCase{"SaveConfig", "Encode:main", 2, 0, "Encode", ":main"},
        ClassifyCase{"SaveConfig", "General", 2, 0, "", "General"},
        ClassifyCase{"SetDriverType", "disk1,ReadWrite", 3, 0, "ReadWrite", "ReadWrite"},
        ClassifyCase{"SetDriverType", "disk1", 3, 0, "", ""},
        ClassifyCase{"DiskChanged", "x", 3, 3, "", "DiskChanged"},
        ClassifyCase{"EventStop", "MotionDetect3", 4, 15, "", "3"},
        ClassifyCase{"EventStart", "LocalAlarm", 4, 0, "", ""},
        ClassifyCase{"EventLatch", "NetAbort7", 4, 33, "", ""},
        ClassifyCase{"EventStart", "Unheard of", 4, 0, "", ""},
        ClassifyCase{"Record", "Timing,ch2", 5, 1, "", "ch2"},
        ClassifyCase{"Record", "Other,ch2", 5, 0, "", "ch2"},
        ClassifyCase{"Record", "Timing", 5, 0, "", ""},
        ClassifyCase{"LogIn", "alice,207", 6, 0, "alice", "haslanded!"},
        ClassifyCase{"LogIn", "alice,204", 6, 0, "alice", ""},
        ClassifyCase{"LogIn", "bob,205", 6, 0, "bob", "islocked!"},
        ClassifyCase{"LogIn", "bob,GUI", 6, 0, "bob", "GUI"},
        // A number beyond an int is not the code it would wrap onto (5 * 2^32 + 207).
        ClassifyCase{"LogIn", "eve,21474836687", 6, 0, "eve", ""},
        ClassifyCase{"LogOut", "carol,GUI", 6, 1, "carol", "LogOut"},
        ClassifyCase{"LogOut", "carol", 6, 1, "", "carol"},
        ClassifyCase{"AccountRestore", "x", 6, 2, "", "AccountManual"},
        ClassifyCase{"ModifyGroup", "ops", 6, 9, "", "ops"},
        ClassifyCase{"FileAccessError", "Write", 7, 0, "", "IWriteFileFailed"},
        ClassifyCase{"FileAccessError", "Xenon", 7, 0, "", ""},
        ClassifyCase{"FileSearch", "2026-3-1 10:00:00, 2, A", 7, 1, "", "SearchAlarm"},
        ClassifyCase{"FileSearch", "2026-3-1 10:00:00, 2, *", 7, 1, "", "SearchAll"},
        ClassifyCase{"FileSearch", "by hand,today", 7, 1, "by hand", "today"},
        ClassifyCase{"FileSearch", "99999999999-3-1 10:00:00, 2, H", 7, 1, "", "SearchHand"},
        ClassifyCase{"FileSearch", "2026-3-1 10:00:00, 2", 7, 1, "2026-3-1 10:00:00", " 2"},
        ClassifyCase{"FileAccess", "PlayBack,ch1", 7, 2, "PlayBack", "PlayBack"},
        ClassifyCase{"FileAccess", "Zip,ch1", 7, 2, "", ""},
        ClassifyCase{"FileAccess", "Backup", 7, 2, "", "Backup"},
        // Type texts are exact; data texts are never a format.
        ClassifyCase{"reboot", "%s%n%x,%d", 8, 0, "%s%n%x", "%d"}));

// A row's user field carries the entry's keyword, never the entry's own user: callers read from
// it which configuration was saved or who logged in.
TEST(DeviceLogClassifyTexts, TheUserFieldCarriesTheKeywordWhoeverActed)
{
    // The three types stand for three outcomes: a keyword cut from the data at a colon, which
    // stays with the text, no keyword at all, and a keyword cut at a comma.
    const struct
    {
        const char* type;
        const char* data;
        const char* keyword;
        const char* info;
    } cases[] = {
        {"SaveConfig", "Network:eth0", "Network", ":eth0"},
        {"Reboot", "r0", "", "r0"},
        {"LogIn", "alice,207", "alice", "haslanded!"},
    };
    for (const auto& c : cases) {
        // A fresh entry for each pass, so nothing of a longer text from the pass before is left
        // behind.
        DeviceLogEntry entry{};
        std::strcpy(entry.type, c.type);
        // Differs from each expected keyword, so a classifier that copied the entry's user would
        // fail in all three cases, including Reboot, where the field must be empty.
        std::strcpy(entry.user, "admin");
        std::strcpy(entry.data, c.data);
        OVK_LogInfo row;
        CConfigureMdl::classifyLogEntry(entry, &row);
        EXPECT_STREQ(row.user, c.keyword) << c.type << " / " << c.data;
        EXPECT_STREQ(row.Info, c.info) << c.type << " / " << c.data;
    }
}

TEST(DeviceLogClassifyTexts, LongTextsAreCutToTheirFields)
{
    DeviceLogEntry entry{};
    std::strcpy(entry.type, "Reboot");
    // Even the last byte is filled, so the classifier has to stop at the size of the field; a
    // plain strlen or strcpy on it would run on into whatever follows.
    std::memset(entry.data, 'x', sizeof entry.data); // not terminated inside its field
    OVK_LogInfo row;
    CConfigureMdl::classifyLogEntry(entry, &row);
    // The string is built up to the first zero byte, so equality proves both the cut and the
    // terminator: sizeof row.Info - 1 characters, then the zero. It holds as long as entry.data is
    // at least that long.
    EXPECT_EQ(std::string(row.Info), std::string(sizeof row.Info - 1, 'x'));
}

} // namespace
