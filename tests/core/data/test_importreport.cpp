// The report of the newest device import, as a caller asks for it. Each case runs in a process
// of its own: the report lives as long as the library's device store.
#include "cdatacenter.h"
#include "cdeviceinfomanager.h"
#include "storefixture.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace {

QByteArray entry(int id, const QString& name)
{
    return QStringLiteral("insert into Devices(ID,GroupID,Name,Address,Port,CloudID,MAC,UserName,"
                          "Password,AnalogChan,DigitalChan,AlarmChan,DeviceType,LoginType,Vendor,"
                          "AlarmInputChan) values(%1,0,'%2','10.0.0.%1',1,'','','a','',1,0,0,2,0,"
                          "0,0);\n")
        .arg(id)
        .arg(name)
        .toLocal8Bit();
}

struct Asked
{
    int32_t answer = 0;
    OVK_ImportReport report;
    int32_t count = 0;
    QStringList lines; // "number: outcome name" of each line copied
};

// Fills what the report does not write with marks, so that a write beyond the room shows.
constexpr int32_t kMark = -9;

class ImportReport : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        CDeviceInfoManager::setCloudAccount(false);
        ASSERT_TRUE(CDeviceInfoManager::instance().loadGroups());
    }

    void writeDump(const QString& folder, const QByteArray& content)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + "/devices.backup");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Asks with room for that many lines, in an array of lines marked beforehand.
    Asked ask(int32_t room)
    {
        Asked asked;
        asked.report = OVK_ImportReport{kMark, kMark, kMark};
        m_lines.assign(16, OVK_ImportLine{});
        for (OVK_ImportLine& line : m_lines)
            line.line = kMark;
        asked.count = room;
        asked.answer = OVK_Client_GetImportReport(&asked.report, m_lines.data(), &asked.count);
        for (int i = 0; i < qBound(0, asked.count, int(m_lines.size())); ++i)
            asked.lines << QStringLiteral("%1: %2 %3")
                               .arg(m_lines[size_t(i)].line)
                               .arg(int(m_lines[size_t(i)].outcome))
                               .arg(QString::fromLocal8Bit(m_lines[size_t(i)].name));
        return asked;
    }

    // Lines past the copied ones stay as they were.
    int untouchedFrom(int first) const
    {
        int untouched = 0;
        for (size_t i = size_t(first); i < m_lines.size(); ++i)
            untouched += m_lines[i].line == kMark;
        return untouched;
    }

    std::vector<OVK_ImportLine> m_lines;
};

bool zero(const OVK_ImportReport& report)
{
    return report.imported == 0 && report.listed == 0 && report.failed == 0;
}

} // namespace

TEST_F(ImportReport, NothingIsReportedBeforeAnyImport)
{
    const Asked asked = ask(4);
    EXPECT_EQ(asked.answer, OVK_ERR_NOT_EXIST);
    EXPECT_EQ(asked.count, 0);
    EXPECT_TRUE(zero(asked.report));
    EXPECT_EQ(untouchedFrom(0), 16);
}

TEST_F(ImportReport, NullArgumentsAreRefused)
{
    writeDump(m_home.path(), entry(1, "Door"));
    ASSERT_EQ(OVK_Client_ImportDevicesDB(m_home.path()), 0);
    OVK_ImportReport report{kMark, kMark, kMark};
    OVK_ImportLine lines[2];
    lines[0].line = kMark;
    int32_t count = 2;
    const struct
    {
        const char* what;
        OVK_ImportReport* report;
        OVK_ImportLine* lines;
        int32_t* count;
    } cases[] = {
        {"no report", nullptr, lines, &count},
        {"no lines", &report, nullptr, &count},
        {"no count", &report, lines, nullptr},
        {"none", nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OVK_Client_GetImportReport(c.report, c.lines, c.count), OVK_ERR_INVALID_ARG)
            << c.what;
        EXPECT_EQ(count, 2) << c.what;
        EXPECT_EQ(report.imported, kMark) << c.what;
        EXPECT_EQ(lines[0].line, kMark) << c.what;
    }
    EXPECT_EQ(ask(2).answer, 1); // the report itself is still there
}

// An import that finds no readable dump leaves no report: the older import's report would tell
// of lines this one never read.
TEST_F(ImportReport, AFailedImportLeavesNoReportOfAnOlderOne)
{
    writeDump(m_home.path(), entry(1, "Door") + entry(2, "Yard"));
    const QString directory = m_home.filePath("dump-as-folder");
    ASSERT_TRUE(QDir().mkpath(directory + "/devices.backup"));
    const struct
    {
        const char* what;
        QString folder;
    } failures[] = {
        {"missing folder", m_home.filePath("nowhere")},
        {"no dump in the folder", m_userFolder},
        {"the dump is a folder", directory},
        {"no folder named", QString()},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.what);
        ASSERT_EQ(OVK_Client_ImportDevicesDB(m_home.path()), 0);
        ASSERT_EQ(ask(4).answer, 2);
        EXPECT_EQ(OVK_Client_ImportDevicesDB(failure.folder), -1);
        const Asked asked = ask(4);
        EXPECT_EQ(asked.answer, OVK_ERR_NOT_EXIST);
        EXPECT_EQ(asked.count, 0);
        EXPECT_TRUE(zero(asked.report));
        EXPECT_EQ(untouchedFrom(0), 16);
    }
    // The next import read is reported again.
    ASSERT_EQ(OVK_Client_ImportDevicesDB(m_home.path()), 0);
    const Asked again = ask(4);
    EXPECT_EQ(again.answer, 2);
    EXPECT_EQ(again.lines, QStringList({"1: 8 Door", "2: 8 Yard"}));
    EXPECT_EQ(again.report.listed, 2);
}

// The answer is the number of lines the report holds; only as many as the room takes are
// written. Names come in the local code page, cut to the field.
TEST_F(ImportReport, ASmallRoomTakesTheFirstLinesAndTellsHowManyThereAre)
{
    const QString longName = QString(70, QLatin1Char('n'));
    writeDump(m_home.path(), entry(1, "Door") + "DROP TABLE Devices;\n" +
                                 entry(3, QStringLiteral("Grüße")) + entry(4, longName));
    ASSERT_EQ(OVK_Client_ImportDevicesDB(m_home.path()), 0);
    const QStringList all{"1: 7 Door", "2: 2 ", QStringLiteral("3: 7 Grüße"),
                          "4: 7 " + longName.left(63)};
    const struct
    {
        int32_t room;
        int32_t copied;
    } rooms[] = {{2, 2}, {0, 0}, {-3, 0}, {4, 4}, {9, 4}};
    for (const auto& r : rooms) {
        SCOPED_TRACE(r.room);
        const Asked asked = ask(r.room);
        EXPECT_EQ(asked.answer, 4);
        EXPECT_EQ(asked.count, r.copied);
        EXPECT_EQ(asked.lines, all.mid(0, r.copied));
        EXPECT_EQ(untouchedFrom(r.copied), 16 - r.copied);
        EXPECT_EQ(asked.report.imported, 3);
        EXPECT_EQ(asked.report.failed, 1);
        EXPECT_EQ(asked.report.listed, 0);
    }
}

// Imports on two threads while a third asks: every answer is one import's whole report.
TEST_F(ImportReport, ReportsAskedWhileImportsRunAreWhole)
{
    const QString small = m_home.filePath("small");
    const QString large = m_home.filePath("large");
    writeDump(small, entry(1, "A"));
    QByteArray lines;
    for (int id = 10; id < 40; ++id)
        lines += entry(id, QStringLiteral("cam%1").arg(id));
    writeDump(large, lines);
    // No report of another case run in this process.
    ASSERT_EQ(OVK_Client_ImportDevicesDB(m_home.filePath("nowhere")), -1);
    std::atomic<bool> importing{true};
    std::thread reader([&importing] {
        std::vector<OVK_ImportLine> room(64);
        while (importing) {
            OVK_ImportReport report;
            int32_t count = int32_t(room.size());
            const int32_t answer = OVK_Client_GetImportReport(&report, room.data(), &count);
            if (answer == OVK_ERR_NOT_EXIST) // before the first import
                continue;
            EXPECT_TRUE(answer == 1 || answer == 30) << answer;
            EXPECT_EQ(count, answer);
            EXPECT_EQ(report.imported + report.listed + report.failed, answer);
            if (count > 0)
                EXPECT_EQ(room[size_t(count - 1)].line, count);
        }
    });
    std::vector<std::thread> importers;
    for (const QString& folder : {small, large})
        importers.emplace_back([folder] {
            for (int i = 0; i < 20; ++i)
                EXPECT_EQ(OVK_Client_ImportDevicesDB(folder), 0);
        });
    for (std::thread& importer : importers)
        importer.join();
    importing = false;
    reader.join();
}

// The report names the devices of the account that imported: the next account to log in reads
// none of it, and the importing account finds it again when it is back.
TEST_F(ImportReport, TheNextAccountToLogInDoesNotReadTheReport)
{
    writeDump(m_home.path(), entry(1, "Door") + entry(2, "Yard"));
    OVK_UserInfo importer;
    std::strcpy(importer.Name, "importer");
    importer.Type = 1;
    OVK_UserInfo next = importer;
    std::strcpy(next.Name, "next");
    OVK_UserInfo cloud = importer;
    cloud.cloudAccount = 1;
    CDataCenter& data = *CDataCenter::instance();
    data.userDataDir(importer);
    ASSERT_EQ(OVK_Client_ImportDevicesDB(m_home.path()), 0);
    ASSERT_EQ(ask(4).answer, 2);

    for (const OVK_UserInfo& other : {next, cloud}) {
        SCOPED_TRACE(other.cloudAccount);
        data.userDataDir(other);
        const Asked asked = ask(4);
        EXPECT_EQ(asked.answer, OVK_ERR_NOT_EXIST);
        EXPECT_EQ(asked.count, 0);
        EXPECT_TRUE(zero(asked.report));
        EXPECT_EQ(untouchedFrom(0), 16);
    }

    data.userDataDir(importer);
    const Asked again = ask(4);
    EXPECT_EQ(again.answer, 2);
    EXPECT_EQ(again.lines, QStringList({"1: 7 Door", "2: 7 Yard"}));
    CDataCenter::destroyInstance();
}
