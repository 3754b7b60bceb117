/*
 * Checks that record settings and folders survive the trip between memory and the INI file, and
 * that record plans turn into start or stop calls at the right second. The settings tests use the
 * exported calls, then read the file with QSettings, or reset the memory and call loadConfig() to
 * see what comes back. They work on process-wide instances, so values stay from one step to the
 * next until something overwrites them. The plan tests build stores of their own, fill them under
 * the store's mutex, fix the time and collect what reaches the planRecord hook.
 */
#include "cdatacenter.h"
#include "cframeparts.h"
#include "clibraryconfig.h"
#include "crecordsettingsstore.h"
#include "storefixture.h"

#include <QSettings>
#include <cstring>

namespace {

class RecordSettingsTest : public StoreFixture
{
protected:
    // Built by hand and not taken from CLibraryConfig::filePath(), so a library that wrote its
    // file elsewhere would fail these tests.
    QString configFile() const { return m_userFolder + "/config.ini"; }
};

// One call of the planRecord hook. The folder is held as a copy, so it can be compared after the
// hook's reference has ended.
struct PlanCall
{
    int window;
    bool start;
    std::string folder;
};

// Puts a recorder in place of the process-wide planRecord hook, so a test sees the decisions of
// checkPlans() without any real recording.
class PlanCheckTest : public testing::Test
{
protected:
    // The hook captures this fixture, so it may stay installed only as long as the fixture lives;
    // TearDown() takes it out again.
    void SetUp() override
    {
        CFrameParts::instance().planRecord = [this](int window, bool start,
                                                    const std::string& folder) {
            std::lock_guard lock(m_mutex);
            m_calls.push_back({window, start, folder});
        };
    }
    void TearDown() override { CFrameParts::instance().planRecord = nullptr; }

    // Returns a copy taken under the lock, so the assertions can go through it without holding the
    // mutex that the hook needs.
    std::vector<PlanCall> calls()
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }

    // Plans are keyed by their window, so a second plan for the same window replaces the first.
    // The lock ends with this helper and is therefore free again when checkPlans() runs.
    static void addPlan(CRecordSettingsStore& store, const OVK_RecordPlan& plan)
    {
        std::lock_guard lock(store.mutex());
        store.plansLocked()[plan.Wnd] = std::make_unique<CRecordPlan>(plan);
    }

    std::mutex m_mutex;
    std::vector<PlanCall> m_calls;
};

// Begin and end are seconds of the day. The days are a bit mask: in the cases below bit 1 matches
// Monday and bit 7 Sunday, like QDate::dayOfWeek(), while the value 1, bit 0 alone, matches on
// Monday too.
OVK_RecordPlan makePlan(int window, uint8_t enable, int16_t days, int begin, int end)
{
    OVK_RecordPlan plan;
    plan.Wnd = window;
    plan.Enable = enable;
    plan.DaysOfWeek = days;
    plan.Begin = begin;
    plan.End = end;
    return plan;
}

// A Sunday and the Monday after it.
const QDate SUNDAY(2026, 12, 13);
const QDate MONDAY(2026, 12, 14);

// Takes 0 to 86399, where 86399 gives 23:59:59. QTime wraps at midnight, so 86400 would come out
// as 00:00:00 again.
QTime secondOfDay(int s)
{
    return QTime(0, 0).addSecs(s);
}

} // namespace

TEST_F(RecordSettingsTest, NewUserWorksWithFileDefaultsAndGetsItsFolders)
{
    // Each value differs from the default expected below, so the checks pass only if the load
    // really replaces what the store held before.
    OVK_RecordSettings changed;
    changed.LeaveSpace = 1;
    changed.PackageTime = 2;
    changed.IsCover = true;
    changed.Disks = {"/x"};
    CRecordSettingsStore::instance().setSettings(changed);

    ASSERT_TRUE(CLibraryConfig::instance().loadConfig());

    OVK_RecordSettings out;
    ASSERT_EQ(OVK_Client_GetRecordSettings(&out), 1);
    EXPECT_EQ(out.LeaveSpace, 0);
    EXPECT_EQ(out.PackageTime, 30);
    EXPECT_FALSE(out.IsCover);
    EXPECT_TRUE(out.Disks.empty());
    EXPECT_TRUE(QFileInfo(m_userFolder + "/pictures").isDir());
    EXPECT_TRUE(QFileInfo(m_userFolder + "/downloads").isDir());

    char buffer[512] = {};
    ASSERT_EQ(OVK_Client_GetCapturePath(buffer, sizeof buffer), 1);
    EXPECT_EQ(QString::fromLocal8Bit(buffer), m_userFolder + "/pictures");
    ASSERT_EQ(OVK_Client_GetDownloadPath(buffer, sizeof buffer), 1);
    EXPECT_EQ(QString::fromLocal8Bit(buffer), m_userFolder + "/downloads");
}

TEST_F(RecordSettingsTest, SettingsLandInTheOneConfigFileAndComeBackAtTheNextLoad)
{
    {
        // QSettings writes its changes at the latest when it is destroyed, so this block has to
        // end before the library touches the same file. The two keys are not among the settings
        // saved below and must come through that save unchanged.
        QSettings program(configFile(), QSettings::IniFormat);
        program.setValue("Monitor/AutoStream", 1);
        program.setValue("Record/LeaveSpaceMin", 5000);
    }
    OVK_RecordSettings settings;
    settings.LeaveSpace = 6000;
    settings.PackageTime = 45;
    settings.IsCover = true;
    settings.Disks = {"/mnt/rec1/", "/mnt/disk two/"};
    ASSERT_EQ(OVK_Client_SetRecordSettings(&settings), 1);

    // Only plain files are listed, so subfolders do not disturb the check, while a second settings
    // file beside config.ini would.
    const QStringList names = QDir(m_userFolder).entryList(QDir::Files);
    EXPECT_EQ(names, QStringList{"config.ini"});
    {
        QSettings file(configFile(), QSettings::IniFormat);
        EXPECT_EQ(file.value("Record/IsCover").toString(), "true");
        EXPECT_EQ(file.value("Record/LeaveSpace").toInt(), 6000);
        EXPECT_EQ(file.value("Record/PackageTime").toInt(), 45);
        // The blank in the second folder and the two entries show that the list is stored as a
        // list and not cut apart or joined.
        EXPECT_EQ(file.value("Record/Disks").toStringList(),
                  (QStringList{"/mnt/rec1/", "/mnt/disk two/"}));
        EXPECT_EQ(file.value("Monitor/AutoStream").toInt(), 1);
        EXPECT_EQ(file.value("Record/LeaveSpaceMin").toInt(), 5000);
    }

    // A restart: the store starts from the library's defaults and the load reads the file.
    CRecordSettingsStore::instance().setSettings(OVK_RecordSettings());
    ASSERT_TRUE(CLibraryConfig::instance().loadConfig());
    OVK_RecordSettings out;
    ASSERT_EQ(OVK_Client_GetRecordSettings(&out), 1);
    EXPECT_EQ(out.LeaveSpace, 6000);
    EXPECT_EQ(out.PackageTime, 45);
    EXPECT_TRUE(out.IsCover);
    EXPECT_EQ(out.Disks, (std::list<std::string>{"/mnt/rec1/", "/mnt/disk two/"}));
}

TEST_F(RecordSettingsTest, FoldersAreSavedAndTheRecordFolderIsNeverReadBack)
{
    ASSERT_TRUE(CLibraryConfig::instance().loadConfig());
    ASSERT_EQ(OVK_Client_SetCapturePath("/srv/captures"), 1);
    // The export takes a writable buffer because the same call also reads the folder back, so a
    // string literal cannot be passed.
    char record[] = "/srv/records";
    ASSERT_EQ(OVK_Client_RecordPath(record, 0x101), 1);
    ASSERT_EQ(OVK_Client_SetDownloadPath("/srv/downloads"), 1);
    {
        QSettings file(configFile(), QSettings::IniFormat);
        EXPECT_EQ(file.value("Path/CapturePath").toString(), "/srv/captures");
        EXPECT_EQ(file.value("Path/DownloadPath").toString(), "/srv/downloads");
        EXPECT_EQ(file.value("Path/RecordPath").toString(), "/srv/records");
    }

    // Emptying the folders in memory leaves the file alone. What the getters return after the load
    // can therefore only come from the file.
    CLibraryConfig::instance().setCapturePath(QString());
    CLibraryConfig::instance().setDownloadPath(QString());
    CLibraryConfig::instance().setRecordPath(QString());
    ASSERT_TRUE(CLibraryConfig::instance().loadConfig());
    char buffer[64] = {};
    ASSERT_EQ(OVK_Client_GetCapturePath(buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "/srv/captures");
    ASSERT_EQ(OVK_Client_GetDownloadPath(buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "/srv/downloads");
    // Folders read from the file are taken as they are, not created.
    EXPECT_FALSE(QFileInfo::exists("/srv/captures"));
    // The buffer still holds the download folder from the call before. Filling it shows that the
    // read writes the terminating NUL itself, even for an empty folder.
    std::memset(buffer, 'x', sizeof buffer);
    // A set word of 0 reads. The call is given no buffer size, so the caller must provide room for
    // the whole folder. The file does hold /srv/records, yet the load left the folder in memory
    // empty.
    ASSERT_EQ(OVK_Client_RecordPath(buffer, 0), 1);
    EXPECT_STREQ(buffer, "");
}

TEST_F(RecordSettingsTest, TheRecordFolderIsSavedWhenTheDataCentreEnds)
{
    ASSERT_TRUE(CLibraryConfig::instance().loadConfig());
    char record[] = "/srv/records-at-exit";
    ASSERT_EQ(OVK_Client_RecordPath(record, 1), 1);
    // Setting with 1 changes the folder in memory only; the key is not in the file until the data
    // centre is destroyed.
    EXPECT_FALSE(QSettings(configFile(), QSettings::IniFormat).contains("Path/RecordPath"));

    // Makes sure there is an instance, since its destruction is what writes the folder.
    ASSERT_NE(CDataCenter::instance(), nullptr);
    CDataCenter::destroyInstance();
    EXPECT_EQ(QSettings(configFile(), QSettings::IniFormat).value("Path/RecordPath").toString(),
              "/srv/records-at-exit");
    // The configuration object outlives this test, so the folder is cleared for the tests that
    // follow.
    CLibraryConfig::instance().setRecordPath(QString());
}

TEST_F(RecordSettingsTest, PathExportsCheckTheirArguments)
{
    ASSERT_TRUE(CLibraryConfig::instance().loadConfig());
    char buffer[8];
    // The failure values differ: the path setters and getters and OVK_Client_SetRecordSettings()
    // give -1, the record path and OVK_Client_GetRecordSettings() give 0. As -1 also counts as
    // true in a condition, callers should compare with 1.
    EXPECT_EQ(OVK_Client_SetCapturePath(nullptr), -1);
    EXPECT_EQ(OVK_Client_SetDownloadPath(nullptr), -1);
    EXPECT_EQ(OVK_Client_GetCapturePath(nullptr, 8), -1);
    EXPECT_EQ(OVK_Client_GetCapturePath(buffer, 0), -1);
    EXPECT_EQ(OVK_Client_GetDownloadPath(buffer, -1), -1);
    EXPECT_EQ(OVK_Client_RecordPath(nullptr, 1), 0);
    EXPECT_EQ(OVK_Client_GetRecordSettings(nullptr), 0);
    EXPECT_EQ(OVK_Client_SetRecordSettings(nullptr), -1);

    char keep[] = "/kept";
    ASSERT_EQ(OVK_Client_RecordPath(keep, 1), 1);
    char empty[] = "";
    // An empty record folder is refused and the stored one stays, as the read below still gives
    // /kept. The capture folder differs here, for it accepts an empty text.
    EXPECT_EQ(OVK_Client_RecordPath(empty, 1), 0);
    // Only the low byte of the set word counts: 0x100 reads.
    char out[16] = {};
    ASSERT_EQ(OVK_Client_RecordPath(out, 0x100), 1);
    EXPECT_STREQ(out, "/kept");

    // A small buffer gets the start of the folder and its NUL.
    ASSERT_EQ(OVK_Client_SetCapturePath("/a/long/folder"), 1);
    std::memset(buffer, 'x', sizeof buffer);
    // Size 5 leaves room for four characters and the NUL, so "/a/long/folder" arrives as "/a/l".
    // The call still reports success, so the caller is not told about the cut.
    ASSERT_EQ(OVK_Client_GetCapturePath(buffer, 5), 1);
    EXPECT_STREQ(buffer, "/a/l");
    // An empty text is kept as empty.
    ASSERT_EQ(OVK_Client_SetCapturePath(""), 1);
    ASSERT_EQ(OVK_Client_GetCapturePath(buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "");
}

TEST_F(RecordSettingsTest, WithoutUserTheFileLivesInTheProgramFolder)
{
    // With no user folder set, the configuration falls back to the program's own folder.
    CUserDataFolder::set(QString());
    EXPECT_EQ(CLibraryConfig::filePath(), m_home.path() + "/config.ini");
    OVK_RecordSettings settings;
    settings.LeaveSpace = 700;
    ASSERT_EQ(OVK_Client_SetRecordSettings(&settings), 1);
    QSettings file(m_home.path() + "/config.ini", QSettings::IniFormat);
    EXPECT_EQ(file.value("Record/LeaveSpace").toInt(), 700);
}

TEST_F(RecordSettingsTest, UnwritableFileCountsAsAbsentAndFailsQuietly)
{
    CUserDataFolder::set(impossibleFolder());
    OVK_RecordSettings settings;
    settings.LeaveSpace = 700;
    // The result tells only that the settings were taken, not that they reached the disk.
    EXPECT_EQ(OVK_Client_SetRecordSettings(&settings), 1);
    ASSERT_TRUE(CLibraryConfig::instance().loadConfig());
    OVK_RecordSettings out;
    ASSERT_EQ(OVK_Client_GetRecordSettings(&out), 1);
    // The 700 lived in memory only. A load that finds no file puts the defaults back instead of
    // keeping what was set.
    EXPECT_EQ(out.LeaveSpace, 0);
    EXPECT_EQ(out.PackageTime, 30);
    // The default folders cannot be made there; their names stay.
    char buffer[512] = {};
    ASSERT_EQ(OVK_Client_GetCapturePath(buffer, sizeof buffer), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(buffer).endsWith("/sub/pictures"));
}

TEST_F(PlanCheckTest, PlanIsInsideItsSpanAtTheDaysEdges)
{
    // Guards the two dates, because the day bits in the cases rest on Qt counting Monday as 1 and
    // Sunday as 7.
    ASSERT_EQ(SUNDAY.dayOfWeek(), 7);
    ASSERT_EQ(MONDAY.dayOfWeek(), 1);
    struct Case
    {
        const char* what;
        OVK_RecordPlan plan;
        QDate day;
        int second;
        bool start;
    };
    // Both ends belong to the span: 3600 to 3600 covers one second, and 0 to 86398 leaves out
    // 86399. The pair 0 and 0 is the exception and means the whole day, so 43200 is inside. A
    // begin after the end does not run over midnight: 7200 to 3600 matches nothing.
    const Case cases[] = {
        {"whole day, first second", makePlan(3, 1, 1, 0, 86399), MONDAY, 0, true},
        {"whole day, last second", makePlan(3, 1, 1, 0, 86399), MONDAY, 86399, true},
        {"begin = end = 0 is the whole day", makePlan(3, 1, 1, 0, 0), MONDAY, 43200, true},
        {"begin = end = 0 at the last second", makePlan(3, 1, 1, 0, 0), MONDAY, 86399, true},
        {"begin = end: that second", makePlan(3, 1, 1, 3600, 3600), MONDAY, 3600, true},
        {"begin = end: the second before", makePlan(3, 1, 1, 3600, 3600), MONDAY, 3599, false},
        {"begin = end: the second after", makePlan(3, 1, 1, 3600, 3600), MONDAY, 3601, false},
        {"end before the last second", makePlan(3, 1, 1, 0, 86398), MONDAY, 86399, false},
        {"begin after the first second", makePlan(3, 1, 1, 1, 86399), MONDAY, 0, false},
        {"begin after end never records", makePlan(3, 1, 1, 7200, 3600), MONDAY, 7200, false},
        {"begin after end, between", makePlan(3, 1, 1, 7200, 3600), MONDAY, 5000, false},
        {"disabled", makePlan(3, 0, 1, 0, 0), MONDAY, 100, false},
        {"Sundays only, on Sunday", makePlan(3, 1, 1 << 7, 0, 86399), SUNDAY, 100, true},
        {"Sundays only, on Monday", makePlan(3, 1, 1 << 7, 0, 86399), MONDAY, 100, false},
        {"Mondays, on Monday", makePlan(3, 1, 1 << 1, 0, 86399), MONDAY, 86399, true},
        {"no day at all", makePlan(3, 1, 0, 0, 86399), MONDAY, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each case, so no plan of an earlier case is checked along with this one.
        CRecordSettingsStore store;
        addPlan(store, c.plan);
        {
            std::lock_guard lock(store.mutex());
            store.recordFolderLocked() = "/mnt/rec1/Records";
        }
        // Without a ready disk the check would make no call at all, not even one to stop.
        store.setDiskReady(true);
        const QDateTime fixed(c.day, secondOfDay(c.second));
        // The clock keeps its own copy of the time. checkPlans() without an argument asks this
        // clock, while the tests below pass the time in directly.
        store.setClock([fixed] { return fixed; });
        m_calls.clear();
        store.checkPlans();
        const auto made = calls();
        // A plan that should not record is reported as well, with start false and an empty folder,
        // so one call is expected in either case.
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].window, 3);
        EXPECT_EQ(made[0].start, c.start);
        EXPECT_EQ(made[0].folder, c.start ? "/mnt/rec1/Records" : "");
    }
}

TEST_F(PlanCheckTest, PlansAreCheckedInWindowOrderOnlyWhileADiskIsReady)
{
    CRecordSettingsStore store;
    // Added out of order on purpose: the calls have to come as 2, 5, 9.
    for (int window : {9, 2, 5})
        addPlan(store, makePlan(window, 1, 1, 0, 0));
    const QDateTime fixed(MONDAY, QTime(12, 0));
    store.checkPlans(fixed);
    EXPECT_TRUE(calls().empty());

    store.setDiskReady(true);
    store.checkPlans(fixed);
    const auto made = calls();
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0].window, 2);
    EXPECT_EQ(made[1].window, 5);
    EXPECT_EQ(made[2].window, 9);
}

TEST_F(PlanCheckTest, WithoutPreviewHandleTheCheckDoesNothing)
{
    CFrameParts::instance().planRecord = nullptr;
    CRecordSettingsStore store;
    addPlan(store, makePlan(1, 1, 1, 0, 0));
    // The disk is ready and the plan covers the whole day, so the missing hook is the only thing
    // that can hold the check back. It has to return normally.
    store.setDiskReady(true);
    store.checkPlans(QDateTime(MONDAY, QTime(1, 0)));
    EXPECT_TRUE(calls().empty());
}
