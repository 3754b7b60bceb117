// The local record settings page over the real library: the disks it offers, the value ranges
// from the user's settings file, what the first opening shows, Apply and Restore Default, and the
// record plan cases of the windows.
#include "clocaldrivelist.h"
#include "recordsettingsfixture.h"

#include <QFileInfo>
#include <QSettings>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

QString hms(const QTimeEdit* editor)
{
    return editor->time().toString(QStringLiteral("HH:mm:ss"));
}

class RecordSettingsPage : public RecordSettingsFixture
{};

TEST_F(RecordSettingsPage, OffersOnlyFoldersWhereAProbeFolderCanBeMadeNineARow)
{
    const QString held = disk("held");
    ASSERT_TRUE(QDir().mkdir(held + "qelmtest"));
    QStringList drives{"/", held, disk("missing", false)};
    QStringList offered;
    for (int i = 1; i <= 10; ++i)
        offered << disk(QStringLiteral("d%1").arg(i, 2, 10, QLatin1Char('0')));
    drives << offered;
    openPage(drives);

    QStringList shown;
    for (QCheckBox* box : diskBoxes())
        shown << box->text();
    EXPECT_EQ(shown, offered);
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    QGridLayout* grid = diskGrid();
    grid->getItemPosition(grid->indexOf(diskBox(offered[8])), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(QPoint(column, row), QPoint(8, 0));
    grid->getItemPosition(grid->indexOf(diskBox(offered[9])), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(QPoint(column, row), QPoint(0, 1));
    // The probe leaves nothing behind, and a folder of that name already there stays.
    for (const QString& path : offered)
        EXPECT_FALSE(QFileInfo::exists(path + "qelmtest")) << qPrintable(path);
    EXPECT_TRUE(QFileInfo(held + "qelmtest").isDir());
    EXPECT_FALSE(QFileInfo::exists(disk("missing", false)));
}

TEST_F(RecordSettingsPage, TheMachinesListOffersTheHomeFolderAndNeverTheRoot)
{
    // A home of its own, so no other test probes it at the same time.
    const QByteArray previous = qgetenv("HOME");
    const QString home = disk("home");
    setenv("HOME", qPrintable(m_disks.filePath("home")), 1);
    const QStringList drives = CLocalDriveList().drives();
    m_page = std::make_unique<CRecordSettings>();
    setenv("HOME", previous.constData(), 1);

    ASSERT_FALSE(drives.isEmpty());
    EXPECT_EQ(drives.last(), home);
    for (const QString& drive : drives)
        EXPECT_TRUE(drive.endsWith('/')) << qPrintable(drive);
    QStringList boxes;
    for (QCheckBox* box : diskBoxes())
        boxes << box->text();
    EXPECT_TRUE(boxes.contains(home)) << qPrintable(boxes.join(' '));
    EXPECT_FALSE(boxes.contains("/"));
}

TEST_F(RecordSettingsPage, FirstOpeningShowsAllWithTheWholeDayAndTheDefaultRanges)
{
    openPage({disk("a")});
    EXPECT_EQ(windows()->currentText(), "All");
    ASSERT_EQ(windows()->count(), 65);
    EXPECT_EQ(windows()->itemData(0).toInt(), -1);
    EXPECT_EQ(windows()->itemText(1), "1");
    EXPECT_EQ(windows()->itemData(1).toInt(), 0);
    EXPECT_EQ(windows()->itemText(64), "64");
    EXPECT_EQ(windows()->itemData(64).toInt(), 63);
    EXPECT_FALSE(enable()->isChecked());
    EXPECT_EQ(hms(start()), "00:00:00");
    EXPECT_EQ(hms(end()), "23:59:59");
    EXPECT_EQ(spaceRange()->text(), "5000-5000000(MB)");
    EXPECT_EQ(timeRange()->text(), "5-120(minute)");
    EXPECT_EQ(leaveSpace()->minimum(), 5000);
    EXPECT_EQ(leaveSpace()->maximum(), 5000000);
    // A new user's stored reserve of 0 shows clamped.
    EXPECT_EQ(leaveSpace()->value(), 5000);
    EXPECT_EQ(packageTime()->value(), 30);
    EXPECT_TRUE(stopRecording()->isChecked());
    EXPECT_EQ(checkedDisks(), QStringList());
    EXPECT_EQ(leaveSpace()->buttonSymbols(), QAbstractSpinBox::NoButtons);
    EXPECT_EQ(start()->contextMenuPolicy(), Qt::NoContextMenu);
    // The file length steps by five minutes.
    packageTime()->setFocus();
    QTest::keyClick(packageTime(), Qt::Key_Up);
    EXPECT_EQ(packageTime()->value(), 35);
    // Nothing reaches the library before Apply.
    EXPECT_FALSE(storedPlan(0));
}

TEST_F(RecordSettingsPage, TheRangesComeFromTheUsersFileOnceWhenThePageIsBuilt)
{
    const struct
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> keys;
        const char* space;
        const char* time;
        int spaceMin;
        int timeMax;
    } rows[] = {
        {"absent", {}, "5000-5000000(MB)", "5-120(minute)", 5000, 120},
        {"set",
         {{"Record/MinLeaveSpace", "100"},
          {"Record/MaxLeaveSpace", "9000"},
          {"Record/MinPackageTime", "10"},
          {"Record/MaxPackageTime", "60"}},
         "100-9000(MB)",
         "10-60(minute)",
         100,
         60},
        {"not numbers",
         {{"Record/MinLeaveSpace", "lots"}, {"Record/MaxPackageTime", "-5"}},
         "0-5000000(MB)",
         "5-0(minute)",
         0,
         5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        {
            QSettings file(userFile(), QSettings::IniFormat);
            file.clear();
            for (const auto& [key, value] : row.keys)
                file.setValue(key, value);
        }
        openPage({});
        EXPECT_EQ(spaceRange()->text(), row.space);
        EXPECT_EQ(timeRange()->text(), row.time);
        EXPECT_EQ(leaveSpace()->minimum(), row.spaceMin);
        EXPECT_EQ(packageTime()->maximum(), row.timeMax);
    }
    // Read once: a later change of the file reaches a page built after it only.
    QSettings(userFile(), QSettings::IniFormat).setValue("Record/MinLeaveSpace", 700);
    m_page->hide();
    m_page->show();
    EXPECT_EQ(spaceRange()->text(), "0-5000000(MB)");
}

// An account whose record disk lay inside its folder finds that disk ticked after the administrator
// renamed it, and an Apply that changes nothing keeps recording on it.
TEST_F(RecordSettingsPage, ARenamedAccountsDiskInsideItsFolderStaysTicked)
{
    ASSERT_GT(m_gateway->addUser("op1", "pw", 0xFFFF), 0);
    const QString op1 = QFileInfo(CAppSettings::userSettingsFile("op1")).path();
    ASSERT_TRUE(QDir().mkpath(op1));
    QSettings(op1 + "/config.ini", QSettings::IniFormat)
        .setValue("Record/Disks", QStringList{op1 + "/"});
    ASSERT_EQ(m_gateway->editUser("op1", "op2", "pw", 0xFFFF), 1);
    const QString op2 = QFileInfo(CAppSettings::userSettingsFile("op2")).path();
    const qsizetype logins = rowsOf(0, 1).size();
    ASSERT_EQ(m_gateway->userLogin("op2", "pw", OVK_PLATFORM_LOCAL, nullptr), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowsOf(0, 1).size() > logins; }, 20000));

    openPage({disk("elsewhere"), op2 + "/"});
    EXPECT_EQ(checkedDisks(), QStringList{op2 + "/"});
    apply();
    EXPECT_EQ(texts(storedSettings().Disks), QStringList{op2 + "/"});
}

// A stored disk the list does not offer (a volume not attached now, a folder of its own) is shown
// ticked after the offered ones: an Apply that changes nothing keeps it, and one after the
// operator unticked it drops it.
TEST_F(RecordSettingsPage, AStoredDiskTheListDoesNotOfferIsShownAndKept)
{
    const QString offered = disk("offered");
    const QString away = disk("away");
    OVK_RecordSettings settings = storedSettings();
    settings.Disks = {away.toLocal8Bit().toStdString()};
    ASSERT_EQ(OVK_Client_SetRecordSettings(&settings), OVK_SUCCESS);

    openPage({offered});
    QStringList shown;
    for (QCheckBox* box : diskBoxes())
        shown << box->text();
    EXPECT_EQ(shown, (QStringList{offered, away}));
    EXPECT_EQ(checkedDisks(), QStringList{away});
    apply();
    EXPECT_EQ(texts(storedSettings().Disks), QStringList{away});

    QTest::mouseClick(diskBox(away), Qt::LeftButton);
    apply();
    EXPECT_EQ(texts(storedSettings().Disks), QStringList());
}

class RecordSettingsWithoutUser : public RecordSettingsFixture
{
protected:
    RecordSettingsWithoutUser() { m_logIn = false; }
};

TEST_F(RecordSettingsWithoutUser, ANameThatIsNoPlainFolderNameReadsNoFile)
{
    // With no user the name is empty; the path would be the users' folder's own file.
    const QString users = m_home.filePath("data/users");
    ASSERT_TRUE(QDir().mkpath(users));
    QSettings(users + "/config.ini", QSettings::IniFormat).setValue("Record/MinLeaveSpace", 100);
    openPage({});
    EXPECT_EQ(spaceRange()->text(), "5000-5000000(MB)");
}

TEST_F(RecordSettingsPage, ApplyUnderAllSavesEveryWindowAndTheSettings)
{
    const QString zeta = disk("zeta");
    const QString alpha = disk("alpha");
    const QString beta = disk("beta");
    openPage({zeta, alpha, beta});
    tick(diskBox(zeta));
    tick(diskBox(alpha));
    leaveSpace()->setFocus();
    leaveSpace()->selectAll();
    QTest::keyClicks(leaveSpace(), "6000");
    packageTime()->setValue(15);
    tick(overwrite());
    tick(enable());
    start()->setTime(QTime(8, 0));
    end()->setTime(QTime(18, 0));
    apply();

    EXPECT_EQ(tips(), QStringList{"Success!"});
    for (int window = 0; window < 64; ++window) {
        SCOPED_TRACE(window);
        const std::optional<OVK_RecordPlan> plan = storedPlan(window);
        ASSERT_TRUE(plan);
        EXPECT_EQ(plan->Wnd, window);
        EXPECT_EQ(plan->Enable, 1);
        EXPECT_EQ(plan->DaysOfWeek, 1);
        EXPECT_EQ(plan->Begin, 28800);
        EXPECT_EQ(plan->End, 64800);
    }
    const OVK_RecordSettings settings = storedSettings();
    EXPECT_EQ(settings.LeaveSpace, 6000);
    EXPECT_EQ(settings.PackageTime, 15);
    EXPECT_TRUE(settings.IsCover);
    EXPECT_EQ(texts(settings.Disks), QStringList({alpha, zeta}));
    QSettings file(userFile(), QSettings::IniFormat);
    EXPECT_EQ(file.value("Record/Disks").toStringList(), QStringList({alpha, zeta}));
    EXPECT_EQ(file.value("Record/LeaveSpace").toInt(), 6000);
    EXPECT_EQ(file.value("Record/PackageTime").toInt(), 15);
    EXPECT_TRUE(file.value("Record/IsCover").toBool());
}

TEST_F(RecordSettingsPage, ANumberTypedOutsideItsRangeIsRefusedNamingTheField)
{
    const struct
    {
        const char* field;
        const char* typed;
        const char* tip;
    } cases[] = {
        {"m_sbLeaveSpace", "100", "\"Disk Reserve Space\" takes a number from 5000 to 5000000"},
        {"m_sbLeaveSpace", "", "\"Disk Reserve Space\" takes a number from 5000 to 5000000"},
        {"m_sbPackageTime", "3", "\"File Packet Time\" takes a number from 5 to 120"},
    };
    openPage({});
    const OVK_RecordSettings before = storedSettings();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " " << c.typed);
        m_page->show();
        auto* box = widget<QSpinBox>(c.field);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, c.typed);
        ASSERT_EQ(box->text(), c.typed);
        m_tips.clear();
        apply();
        EXPECT_EQ(tips(), QStringList{c.tip});
        // Nothing is saved, and the field keeps what was typed for the operator to mend.
        EXPECT_EQ(storedSettings().LeaveSpace, before.LeaveSpace);
        EXPECT_EQ(storedSettings().PackageTime, before.PackageTime);
        EXPECT_FALSE(storedPlan(0));
        EXPECT_EQ(box->text(), c.typed);
        EXPECT_EQ(m_page->focusWidget(), box);
        // Showing the page again reads the stored settings back into the fields.
        m_page->hide();
    }
    // A number within its range saves.
    m_page->show();
    leaveSpace()->setFocus();
    leaveSpace()->selectAll();
    QTest::keyClicks(leaveSpace(), "7000");
    m_tips.clear();
    apply();
    EXPECT_EQ(tips(), QStringList{"Success!"});
    EXPECT_EQ(storedSettings().LeaveSpace, 7000);
}

// A key that would leave the range is refused with the range at once; the number it leaves is not
// the one typed, so Apply refuses it, saying so and not with a range that number is in, while the
// operator only adds keys to it; changed, the number is the operator's.
TEST_F(RecordSettingsPage, AKeyPastTheRangeIsToldAndItsNumberNotSaved)
{
    openPage({});
    const OVK_RecordSettings before = storedSettings();
    m_page->show();
    QSpinBox* box = widget<QSpinBox>("m_sbPackageTime");
    box->setFocus();
    box->selectAll();
    const QString range = "\"File Packet Time\" takes a number from 5 to 120";
    m_tips.clear();
    QTest::keyClicks(box, "12");
    EXPECT_TRUE(tips().isEmpty());
    QTest::keyClick(box, Qt::Key_1);
    EXPECT_EQ(box->text(), "12");
    EXPECT_EQ(tips(), QStringList{range});
    const auto refusedSave = [&](const char* shown) {
        m_tips.clear();
        apply();
        EXPECT_EQ(tips(), QStringList{QStringLiteral("\"File Packet Time\" shows %1, not what was "
                                                     "typed: type a number from 5 to 120")
                                          .arg(QLatin1String(shown))});
        EXPECT_EQ(storedSettings().PackageTime, before.PackageTime);
        EXPECT_EQ(m_page->focusWidget(), box);
    };
    refusedSave("12");
    // A key added to what the refusal left does not make it the operator's.
    QTest::keyClick(box, Qt::Key_0);
    EXPECT_EQ(box->text(), "120");
    refusedSave("120");
    // Changed, the number is the operator's.
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, "5");
    m_tips.clear();
    apply();
    EXPECT_EQ(tips(), QStringList{"Success!"});
    EXPECT_EQ(storedSettings().PackageTime, 15);
}

TEST_F(RecordSettingsPage, EveryShowingReloadsTheSettingsAndReturnsToAll)
{
    const QString a = disk("a");
    const QString b = disk("b");
    openPage({a, b});
    windows()->setCurrentIndex(5);
    tick(diskBox(a));
    m_page->hide();
    OVK_RecordSettings settings;
    settings.LeaveSpace = 7000;
    settings.PackageTime = 20;
    settings.IsCover = true;
    settings.Disks = {b.toStdString()};
    ASSERT_EQ(OVK_Client_SetRecordSettings(&settings), 1);
    m_page->show();
    EXPECT_EQ(windows()->currentIndex(), 0);
    EXPECT_EQ(windows()->count(), 65);
    EXPECT_EQ(leaveSpace()->value(), 7000);
    EXPECT_EQ(packageTime()->value(), 20);
    EXPECT_TRUE(overwrite()->isChecked());
    EXPECT_EQ(checkedDisks(), QStringList{b});
}

// The record plan cases: plans the library holds before the page opens, what the operator does,
// and what the library holds and the page shows afterwards.
enum class Op
{
    Show, // the window list's entry of that index
    Begin,
    End,
    Enable,
    Apply,
    RestoreYes,
    RestoreEscape,
    Elsewhere, // the window's whole-day plan switched on outside the page, as a record button does
};

struct Step
{
    Op op;
    int value = 0;
};

// The stored plans of `count` windows from `first`: absent, or these fields.
struct Held
{
    int first;
    int count;
    bool present;
    int enable = 0;
    int days = 0;
    int begin = 0;
    int end = 0;
};

struct Storage
{
    int leaveSpace;
    int packageTime;
    bool overwrite;
};

struct PlanCase
{
    const char* name;
    std::vector<OVK_RecordPlan> stored;
    std::vector<const char*> storedDisks; // below the test's disk area
    std::vector<Step> steps;
    std::vector<Held> held;
    bool enableShown;
    const char* beginShown;
    const char* endShown;
    std::vector<const char*> checked;
    int tips; // "Success!" tips
    bool warned;
    std::optional<Storage> storage = std::nullopt;
};

void PrintTo(const PlanCase& c, std::ostream* out)
{
    *out << c.name;
}

const PlanCase PLAN_CASES[] = {
    {"AnEditedWindowIsSavedWhenAnotherIsOnDisplay",
     {},
     {},
     {{Op::Show, 5}, {Op::Begin, 3600}, {Op::End, 7200}, {Op::Show, 6}, {Op::Apply}},
     {{4, 1, true, 0, 1, 3600, 7200}, {5, 1, false}, {0, 1, false}, {6, 1, false}},
     false,
     "00:00:00",
     "23:59:59",
     {},
     1,
     false},
    {"ShowingAWindowAgainBringsBackItsStoredSpan",
     {planRecord(4, 1, 1, 3600, 7200)},
     {},
     {{Op::Show, 5},
      {Op::Begin, 10000},
      {Op::End, 20000},
      {Op::Show, 6},
      {Op::Show, 5},
      {Op::Apply}},
     {{4, 1, true, 1, 1, 3600, 7200}},
     true,
     "01:00:00",
     "02:00:00",
     {},
     1,
     false},
    {"ABeginEqualToTheEndIsSavedWithTheWarning",
     {},
     {},
     {{Op::Show, 3}, {Op::Enable, 1}, {Op::Begin, 36000}, {Op::End, 36000}, {Op::Apply}},
     {{2, 1, true, 1, 1, 36000, 36000}},
     true,
     "10:00:00",
     "10:00:00",
     {},
     0,
     true},
    {"RestoreDefaultFirstResetsOnlyWindowOne",
     {planRecord(0, 1, 1, 3600, 7200), planRecord(1, 1, 1, 3600, 7200)},
     {"a/"},
     {{Op::RestoreYes}},
     {{0, 1, true, 0, 0, 0, 0}, {1, 1, true, 1, 1, 3600, 7200}},
     false,
     "00:00:00",
     "00:00:00",
     {},
     0,
     false,
     Storage{5000, 30, true}},
    {"RestoreDefaultFirstWithoutAStoredPlanStoresNone",
     {},
     {},
     {{Op::RestoreYes}},
     {{0, 64, false}},
     false,
     "00:00:00",
     "23:59:59",
     {},
     0,
     false},
    {"RestoreDefaultAfterAnEditUnderAllResetsAllWindows",
     {planRecord(0, 1, 1, 3600, 7200), planRecord(9, 1, 1, 100, 200)},
     {},
     {{Op::Begin, 60}, {Op::RestoreYes}},
     {{0, 64, true, 0, 0, 0, 0}},
     false,
     "00:00:00",
     "00:00:00",
     {},
     0,
     false},
    {"EscapeOnTheQuestionChangesNothing",
     {planRecord(0, 1, 1, 3600, 7200)},
     {"a/"},
     {{Op::Begin, 60}, {Op::RestoreEscape}},
     {{0, 1, true, 1, 1, 3600, 7200}, {1, 63, false}},
     true,
     "00:01:00",
     "02:00:00",
     {"a/"},
     0,
     false,
     Storage{5000, 30, false}},
    {"ShowingAllWritesNothingIntoTheWindows",
     {planRecord(0, 1, 1, 3600, 7200)},
     {},
     {{Op::Show, 8}, {Op::Apply}},
     {{0, 1, true, 1, 1, 3600, 7200}, {1, 63, false}},
     false,
     "00:00:00",
     "23:59:59",
     {},
     1,
     false},
    // Apply saves what the operator changed, over the plans the library holds at that moment.
    {"APlanSwitchedOnElsewhereAfterThePageReadItStaysOn",
     {planRecord(0, 0, 1, 0, 86399), planRecord(2, 0, 1, 0, 86399)},
     {},
     {{Op::Show, 3},
      {Op::Show, 6},
      {Op::Elsewhere, 0},
      {Op::Elsewhere, 2},
      {Op::Enable, 1},
      {Op::Apply}},
     {{0, 1, true, 1, 1, 0, 86399},
      {2, 1, true, 1, 1, 0, 86399},
      {5, 1, true, 1, 1, 0, 86399},
      {1, 1, false}},
     true,
     "00:00:00",
     "23:59:59",
     {},
     1,
     false},
    {"ApplyUnderAllWithTheBoxAsShownChangesNoPlan",
     {planRecord(2, 1, 1, 0, 86399), planRecord(4, 1, 1, 3600, 7200)},
     {},
     {{Op::Apply}},
     {{2, 1, true, 1, 1, 0, 86399}, {4, 1, true, 1, 1, 3600, 7200}, {0, 2, false}, {5, 59, false}},
     false,
     "00:00:00",
     "23:59:59",
     {},
     1,
     false},
    {"ASpanEditedUnderAllKeepsEachWindowsOwnSwitch",
     {planRecord(0, 1, 1, 0, 86399), planRecord(3, 0, 1, 0, 7200)},
     {},
     {{Op::Elsewhere, 3}, {Op::Begin, 3600}, {Op::Apply}},
     {{0, 1, true, 1, 1, 3600, 86399},
      {3, 1, true, 1, 1, 3600, 86399},
      {1, 2, true, 0, 1, 3600, 86399},
      {4, 60, true, 0, 1, 3600, 86399}},
     true,
     "01:00:00",
     "23:59:59",
     {},
     1,
     false},
    // A stored text names its disk exactly: "a" and "C/" tick no offered box but stand as boxes
    // of their own, as the library records on them.
    {"AStoredDiskWithoutItsSlashChecksNoOfferedBox",
     {},
     {"a", "b/", "C/"},
     {},
     {},
     false,
     "00:00:00",
     "23:59:59",
     {"b/", "a", "C/"},
     0,
     false},
};

class RecordPlanCases : public RecordSettingsFixture, public testing::WithParamInterface<PlanCase>
{};

TEST_P(RecordPlanCases, LibraryAndPageAgree)
{
    const PlanCase& c = GetParam();
    // The library keeps plans for the life of the process: each case needs a process of its own,
    // as ctest runs it.
    for (int window = 0; window < 64; ++window)
        ASSERT_FALSE(storedPlan(window)) << "a plan left by an earlier test: " << window;
    for (const OVK_RecordPlan& plan : c.stored)
        ASSERT_EQ(OVK_Client_SetRecordPlan(&plan), 1);
    OVK_RecordSettings settings;
    settings.PackageTime = 30;
    for (const char* name : c.storedDisks)
        settings.Disks.push_back((m_disks.path() + '/' + name).toStdString());
    ASSERT_EQ(OVK_Client_SetRecordSettings(&settings), 1);
    openPage({disk("a"), disk("b"), disk("c")});

    StandardBoxAnswer warnings;
    QStringList question;
    for (const Step& step : c.steps) {
        switch (step.op) {
        case Op::Show:
            windows()->setCurrentIndex(step.value);
            break;
        case Op::Begin:
            start()->setTime(QTime(0, 0).addSecs(step.value));
            break;
        case Op::End:
            end()->setTime(QTime(0, 0).addSecs(step.value));
            break;
        case Op::Enable:
            enable()->setChecked(step.value != 0);
            break;
        case Op::Apply:
            apply();
            break;
        case Op::RestoreYes:
            question = restoreDefault([](CMessageBox* box) { press(box, "Yes"); });
            break;
        case Op::RestoreEscape:
            question = restoreDefault(&pressEscape);
            break;
        case Op::Elsewhere: {
            const OVK_RecordPlan on = planRecord(step.value, 1, 1, 0, 86399);
            ASSERT_EQ(OVK_Client_SetRecordPlan(&on), 1);
            break;
        }
        }
    }

    for (const Held& h : c.held) {
        for (int window = h.first; window < h.first + h.count; ++window) {
            SCOPED_TRACE(window);
            const std::optional<OVK_RecordPlan> plan = storedPlan(window);
            ASSERT_EQ(plan.has_value(), h.present);
            if (!plan)
                continue;
            EXPECT_EQ(plan->Wnd, window);
            EXPECT_EQ(plan->Enable, h.enable);
            EXPECT_EQ(plan->DaysOfWeek, h.days);
            EXPECT_EQ(plan->Begin, h.begin);
            EXPECT_EQ(plan->End, h.end);
        }
    }
    EXPECT_EQ(enable()->isChecked(), c.enableShown);
    EXPECT_EQ(hms(start()), c.beginShown);
    EXPECT_EQ(hms(end()), c.endShown);
    QStringList checked;
    for (const char* name : c.checked)
        checked << m_disks.path() + '/' + name;
    EXPECT_EQ(checkedDisks(), checked);
    EXPECT_EQ(tips().count("Success!"), c.tips);
    const QList<QStringList> warned{
        {"warning", "the start time is larger than the end time,please select the right time!",
         "1"}};
    EXPECT_EQ(warnings.seen, c.warned ? warned : QList<QStringList>());
    for (const char* text : {"Prompt", "Do you want to delete the record plan?", "Yes", "No"})
        EXPECT_EQ(question.contains(text), !question.isEmpty()) << text;
    if (c.storage) {
        EXPECT_EQ(leaveSpace()->value(), c.storage->leaveSpace);
        EXPECT_EQ(packageTime()->value(), c.storage->packageTime);
        EXPECT_EQ(overwrite()->isChecked(), c.storage->overwrite);
        EXPECT_EQ(stopRecording()->isChecked(), !c.storage->overwrite);
        const OVK_RecordSettings now = storedSettings();
        EXPECT_EQ(now.LeaveSpace, c.storage->leaveSpace);
        EXPECT_EQ(now.PackageTime, c.storage->packageTime);
        EXPECT_EQ(now.IsCover, c.storage->overwrite);
        EXPECT_EQ(texts(now.Disks).size(), checked.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Plans, RecordPlanCases, testing::ValuesIn(PLAN_CASES),
                         [](const testing::TestParamInfo<PlanCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
