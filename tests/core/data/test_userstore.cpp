#include "caccountfolder.h"
#include "calarmmanager.h"
#include "capphome.h"
#include "cfoldermovejournal.h"
#include "cfolderplaces.h"
#include "cipher.h"
#include "clibraryconfig.h"
#include "cstoragemanager.h"
#include "cuserinfomanager.h"
#include "storefixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <atomic>
#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

OVK_UserInfo makeUser(const char* name, const char* password, int rights = 3)
{
    OVK_UserInfo user;
    std::strncpy(user.Name, name, sizeof user.Name - 1);
    std::strncpy(user.Password, password, sizeof user.Password - 1);
    user.Type = 1;
    user.Right = rights;
    return user;
}

std::vector<std::string> namesOf(CUserInfoManager& store)
{
    std::vector<std::string> names;
    for (auto user = store.firstUser(); user; user = store.nextUser())
        names.emplace_back(user->Name);
    return names;
}

class UserStoreTest : public StoreFixture
{
protected:
    void TearDown() override
    {
        m_store.reset();
        StoreFixture::TearDown();
    }

    QString file() const { return m_home.filePath("data/users/users.db"); }

    CUserInfoManager& fresh()
    {
        m_store.reset();
        CStoreThread::instance().stop();
        m_store = std::make_unique<CUserInfoManager>();
        m_store->load();
        return *m_store;
    }

    std::unique_ptr<CUserInfoManager> m_store;
};

// The exports reach the process's store; each test starts it on its own home.
class UserExportsTest : public UserStoreTest
{
protected:
    void SetUp() override
    {
        UserStoreTest::SetUp();
        ASSERT_TRUE(CUserInfoManager::instance().load());
    }

    QString folderOf(const QString& name) const { return m_home.filePath("data/users/" + name); }

    // Files in an account's folder, as a login and the account's work leave them.
    static void fill(const QString& folder, const QStringList& files)
    {
        for (const QString& name : files) {
            const QString path = folder + "/" + name;
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(name.toUtf8());
        }
    }

    // The folders kept of removed accounts of that name.
    QStringList putAside(const QString& name) const
    {
        return QDir(m_home.filePath(CAccountFolder::kRemovedFolder))
            .entryList({name + " *"}, QDir::Dirs | QDir::NoDotAndDotDot);
    }

    // The stores open their files in the folder anew, as after a login in a new process.
    static void useFolder(const QString& folder)
    {
        CStoreThread::instance().stop();
        CUserDataFolder::set(folder);
    }

    // What the record store lists of the channel the recordings below are made on.
    static QStringList listedRecordings()
    {
        OVK_RecordInfo found[8];
        int32_t count = 8;
        const int32_t answer = OVK_Client_QureyLocalRecordByChannel(kDevice, kChannel, 0,
                                                                    4000000000LL, 0, found, &count);
        QStringList paths;
        for (int i = 0; i < qBound(0, answer > 0 ? int(count) : 0, 8); ++i)
            paths << QString::fromUtf8(found[i].path);
        return paths;
    }

    // The account records, while its stores are open in its folder, a file of the given name
    // on a record disk inside its folder, and keeps an alarm sound there; then the test's own
    // user is logged in again.
    void recordInside(const QString& folder, const QString& file)
    {
        const bool firstSound = !QFileInfo::exists(folder + "/alarmSetting.db");
        useFolder(folder);
        fill(folder, {"Records/1/" + file, "sounds/door.wav"});
        CLocalRecordRow row;
        row.deviceId = kDevice;
        row.channel = kChannel;
        row.type = OVK_RECORD_MANUAL;
        row.start = 1765000000;
        row.end = 1765000037;
        const QByteArray path = (folder + "/Records/1/" + file).toUtf8();
        std::memcpy(row.path, path.constData(), size_t(path.size()));
        ASSERT_TRUE(CStorageManager::instance().addRecordFile(row));
        OVK_RecordSettings settings;
        settings.Disks = {(folder + "/").toStdString()};
        ASSERT_EQ(OVK_Client_SetRecordSettings(&settings), 1);
        if (firstSound) {
            OVK_AlarmSettings alarm;
            alarm.DevID = kDevice;
            alarm.Channel = kChannel;
            alarm.Entries[1].SoundFile = (folder + "/sounds/door.wav").toStdString();
            ASSERT_TRUE(CAlarmManager::instance().insert(alarm));
        }
        useFolder(m_userFolder);
    }

    // What an account's stores tell of its places when it logs in with that folder: its
    // recordings, its record disks and an alarm's sound.
    std::vector<std::string> placesSeenFrom(const QString& folder)
    {
        useFolder(folder);
        QStringList seen = listedRecordings();
        EXPECT_TRUE(CLibraryConfig::instance().loadConfig());
        for (const std::string& disk : storedDisks())
            seen << QString::fromStdString(disk);
        const auto sounds =
            query(folder + "/alarmSetting.db", "SELECT SoundFile FROM Alarm WHERE SoundFile != ''");
        for (const QVariantList& sound : sounds)
            seen << sound.value(0).toString();
        useFolder(m_userFolder);
        return places(seen);
    }

    static std::vector<std::string> places(const QStringList& texts)
    {
        std::vector<std::string> out;
        for (const QString& text : texts)
            out.push_back(text.toStdString());
        return out;
    }

    static std::list<std::string> storedDisks()
    {
        OVK_RecordSettings settings;
        OVK_Client_GetRecordSettings(&settings);
        return settings.Disks;
    }

    // Every file under the folder with its content.
    static std::map<QString, QByteArray> contentOf(const QString& folder)
    {
        std::map<QString, QByteArray> files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
            files[path.mid(folder.size())] = file.readAll();
        }
        return files;
    }

    static constexpr int kDevice = 7;
    static constexpr int kChannel = 2;
};

// A path setting of an account: its text before and after the account's rename.
struct PathSetting
{
    const char* key;
    QString before;
    QString after;
};

} // namespace

TEST_F(UserStoreTest, NewFileHoldsOnlyTheAdministratorWithTheDefaultPassword)
{
    CUserInfoManager& store = fresh();
    const auto admin = store.firstUser();
    ASSERT_TRUE(admin.has_value());
    EXPECT_STREQ(admin->Name, "admin");
    EXPECT_STREQ(admin->Password, "watch");
    EXPECT_EQ(admin->Type, 0);
    EXPECT_EQ(admin->Right, 65535);
    EXPECT_EQ(admin->cloudAccount, 0);
    EXPECT_FALSE(store.nextUser().has_value());

    const auto rows = query(file(), "SELECT Password FROM Users");
    ASSERT_EQ(rows.size(), 1);
    const QByteArray cipher = rows[0][0].toString().toLatin1();
    EXPECT_FALSE(cipher.contains("watch"));
    char plain[64] = {};
    ASSERT_TRUE(decryptPassword(cipher.constData(), plain, sizeof plain));
    EXPECT_STREQ(plain, "watch");
}

TEST_F(UserStoreTest, AdministratorPasswordComesFromTheGlobalSettings)
{
    {
        QSettings settings(CAppHome::globalSettingsFile(), QSettings::IniFormat);
        settings.setValue(CUserInfoManager::kAdminPasswordKey, "chosen");
    }
    EXPECT_STREQ(fresh().findUser("admin")->Password, "chosen");
}

TEST_F(UserStoreTest, AdministratorIsMadeOnlyWithANewTable)
{
    ASSERT_TRUE(fresh().removeUser("admin"));
    EXPECT_TRUE(namesOf(fresh()).empty());
}

TEST_F(UserStoreTest, UsersSurviveARestartWithTheirChanges)
{
    CUserInfoManager& store = fresh();
    const int id = store.addUser(makeUser("op", "pw1", 5));
    EXPECT_EQ(id, 2);
    EXPECT_GT(store.addUser(makeUser("viewer", "pw2")), id);
    OVK_UserInfo edited = makeUser("operator", "pw3", 9);
    EXPECT_EQ(store.editUser(id, edited), 1);
    ASSERT_TRUE(store.removeUser("viewer"));

    CUserInfoManager& again = fresh();
    EXPECT_EQ(namesOf(again), (std::vector<std::string>{"admin", "operator"}));
    const auto op = again.findUser("operator");
    ASSERT_TRUE(op.has_value());
    EXPECT_EQ(op->ID, id);
    EXPECT_STREQ(op->Password, "pw3");
    EXPECT_EQ(op->Right, 9);
    EXPECT_EQ(op->Type, 1);
}

TEST_F(UserStoreTest, RenameClashIsToldByTheConstraintAndChangesNothing)
{
    CUserInfoManager& store = fresh();
    const int id = store.addUser(makeUser("op", "pw"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(store.editUser(id, makeUser("admin", "other", 1)), -2);
    EXPECT_STREQ(store.findUser("op")->Password, "pw");
    EXPECT_STREQ(fresh().findUser("op")->Password, "pw");
    // The same name for the same user is no clash.
    EXPECT_EQ(m_store->editUser(id, makeUser("op", "new", 1)), 1);
}

TEST_F(UserStoreTest, RowsAreIdenticalToTheClassicStatements)
{
    CUserInfoManager& store = fresh();
    ASSERT_GT(store.addUser(makeUser("a", "pw", 12)), 0);
    char cipher[256] = {};
    ASSERT_TRUE(encryptPassword("pw", cipher, sizeof cipher));
    query(file(), QStringLiteral("INSERT INTO Users (Name, Password, Type, Right)VALUES('%1','%2', "
                                 "%3, %4)")
                      .arg("b", cipher)
                      .arg(1)
                      .arg(12));
    const auto rows = query(file(), "SELECT typeof(Name), quote(Password), typeof(Type)||Type, "
                                    "typeof(Right)||Right FROM Users WHERE Type=1 ORDER BY ID");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], rows[1]);
}

TEST_F(UserStoreTest, HostileNamesStayData)
{
    const char* hostile = "x'); DROP TABLE Users;--";
    CUserInfoManager& store = fresh();
    const int id = store.addUser(makeUser(hostile, "it's"));
    ASSERT_GT(id, 0);
    EXPECT_STREQ(fresh().findUser(hostile)->Password, "it's");
    ASSERT_TRUE(m_store->removeUser(hostile));
    EXPECT_EQ(namesOf(fresh()), (std::vector<std::string>{"admin"}));
}

TEST_F(UserStoreTest, PasswordsOfEveryLengthSurviveAReload)
{
    const int lengths[] = {0, 1, 8, 31, 32, 33, 63};
    CUserInfoManager& store = fresh();
    for (int length : lengths) {
        const std::string password(size_t(length), char('A' + length % 26));
        ASSERT_GT(store.addUser(makeUser(("u" + std::to_string(length)).c_str(), password.c_str())),
                  0);
    }
    CUserInfoManager& again = fresh();
    for (int length : lengths) {
        const std::string password(size_t(length), char('A' + length % 26));
        const auto user = again.findUser(("u" + std::to_string(length)).c_str());
        ASSERT_TRUE(user.has_value()) << length;
        EXPECT_EQ(std::string(user->Password), password) << length;
    }
}

TEST_F(UserStoreTest, ImpossibleHomeIsReportedOnceAndTheStoreGoesOn)
{
    setenv("ULP_HOME", qPrintable(impossibleFolder()), 1);
    CUserInfoManager& store = fresh();
    EXPECT_FALSE(store.firstUser().has_value());
    EXPECT_FALSE(store.load());
    EXPECT_EQ(store.addUser(makeUser("op", "pw")), 0);
    EXPECT_EQ(store.editUser(1, makeUser("op", "pw")), -1);
    EXPECT_FALSE(store.removeUser("admin"));
    ASSERT_EQ(storeFailures(), 1);
    EXPECT_FALSE(rows().front().text.empty());
}

TEST_F(UserStoreTest, ManyThreadsAtOnceLoseNothing)
{
    CUserInfoManager& store = fresh();
    constexpr int threads = 8;
    constexpr int perThread = 20;
    std::atomic<int> failed{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                const std::string name = "t" + std::to_string(t) + "-" + std::to_string(i);
                const int id = store.addUser(makeUser(name.c_str(), "pw", i));
                if (id <= 0 || !store.findUser(name.c_str()))
                    ++failed;
                if (store.editUser(id, makeUser(name.c_str(), "changed", i)) != 1)
                    ++failed;
                for (auto u = store.firstUser(); u; u = store.nextUser()) {
                }
            }
        });
    }
    for (std::thread& t : workers)
        t.join();
    EXPECT_EQ(failed, 0);
    const std::vector<std::string> names = namesOf(fresh());
    EXPECT_EQ(names.size(), size_t(threads * perThread + 1));
    EXPECT_STREQ(m_store->findUser("t7-19")->Password, "changed");
}

TEST_F(UserExportsTest, AddListEditRemoveWithTheirResults)
{
    EXPECT_EQ(OVK_Client_AddUser(nullptr, "pw", 1), -1);
    EXPECT_EQ(OVK_Client_AddUser("op", nullptr, 1), -1);
    const int id = OVK_Client_AddUser("op", "pw", 3);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(OVK_Client_AddUser("op", "pw", 3), -38);
    EXPECT_EQ(OVK_Client_CheckUserExist("op"), 1);
    EXPECT_EQ(OVK_Client_CheckUserExist("Op"), 0);
    EXPECT_EQ(OVK_Client_CheckUserExist(nullptr), 0);

    OVK_UserInfo user;
    EXPECT_EQ(OVK_Client_GetFirstUser(nullptr), 0);
    ASSERT_EQ(OVK_Client_GetFirstUser(&user), 1);
    EXPECT_STREQ(user.Name, "admin");
    ASSERT_EQ(OVK_Client_GetNextUser(&user), 1);
    EXPECT_STREQ(user.Name, "op");
    EXPECT_STREQ(user.Password, "pw");
    EXPECT_EQ(user.Type, 1);
    EXPECT_EQ(user.Right, 3);
    EXPECT_EQ(OVK_Client_GetNextUser(&user), 0);
    EXPECT_EQ(OVK_Client_GetNextUser(nullptr), 0);

    EXPECT_EQ(OVK_Client_EditUser(nullptr, "a", "b", 1), -1);
    EXPECT_EQ(OVK_Client_EditUser("op", nullptr, "b", 1), -1);
    EXPECT_EQ(OVK_Client_EditUser("op", "a", nullptr, 1), -1);
    EXPECT_EQ(OVK_Client_EditUser("ghost", "a", "b", 1), -8);
    EXPECT_EQ(OVK_Client_EditUser("op", "admin", "b", 1), -2);
    EXPECT_EQ(OVK_Client_EditUser("op", "operator", "new", 7), 1);
    EXPECT_EQ(OVK_Client_CheckUserExist("op"), 0);

    EXPECT_EQ(OVK_Client_RemoveUser(nullptr), -1);
    EXPECT_EQ(OVK_Client_RemoveUser("ghost"), -8);
    EXPECT_EQ(OVK_Client_AddUser("viewer", "v", 1), 3);
    EXPECT_EQ(OVK_Client_RemoveUser("viewer"), 1);
    EXPECT_EQ(OVK_Client_CheckUserExist("viewer"), 0);

    const auto op = fresh().findUser("operator");
    ASSERT_TRUE(op.has_value());
    EXPECT_STREQ(op->Password, "new");
    EXPECT_EQ(op->Right, 7);
    EXPECT_FALSE(m_store->findUser("viewer").has_value());
}

TEST_F(UserExportsTest, NamesThatCannotNameAFolderAreRefused)
{
    ASSERT_GT(OVK_Client_AddUser("op", "pw", 3), 0);
    for (const char* name :
         {"", ".", "..", "/", "a/b", "..\\x", "\\", "tab\tname", "bell\x07", "del\x7f"}) {
        EXPECT_EQ(OVK_Client_AddUser(name, "pw", 3), -1) << name;
        EXPECT_EQ(OVK_Client_EditUser("op", name, "pw", 3), -1) << name;
        EXPECT_EQ(OVK_Client_CheckUserExist(name), 0) << name;
    }
    EXPECT_EQ(OVK_Client_CheckUserExist("op"), 1);
    // Dots and spaces inside a name are a plain folder name.
    EXPECT_EQ(OVK_Client_EditUser("op", "op. 2", "pw", 3), 1);
}

TEST_F(UserExportsTest, UsersSurviveALibraryRestart)
{
    ASSERT_EQ(OVK_Client_Init(0, nullptr, 0), 0);
    ASSERT_GT(OVK_Client_AddUser("night", "shift-password-longer-than-32-chars", 2), 0);
    ASSERT_EQ(OVK_Client_UnInit(), 0);

    // The next start reads the file again.
    ASSERT_EQ(OVK_Client_Init(0, nullptr, 0), 0);
    ASSERT_TRUE(CUserInfoManager::instance().load());
    OVK_UserInfo user;
    ASSERT_EQ(OVK_Client_GetFirstUser(&user), 1);
    ASSERT_EQ(OVK_Client_GetNextUser(&user), 1);
    EXPECT_STREQ(user.Name, "night");
    EXPECT_STREQ(user.Password, "shift-password-longer-than-32-chars");
    EXPECT_EQ(OVK_Client_RemoveUser("night"), 1);
    ASSERT_EQ(OVK_Client_UnInit(), 0);
}

// Every setting that names a place inside the account's folder names the same place in the
// renamed folder; places outside it, also one whose name only begins like the folder, stay.
TEST_F(UserExportsTest, ARenameTakesTheFolderAndThePathsInsideIt)
{
    ASSERT_GT(OVK_Client_AddUser("rDcfg", "old", 3), 0);
    const QString from = folderOf("rDcfg");
    const QString to = folderOf("rNone");
    const QString outside = m_home.filePath("elsewhere");
    const PathSetting settings[] = {
        {"Path/CapturePath", from + "/pictures", to + "/pictures"},
        {"Path/DownloadPath", from + "/downloads/", to + "/downloads/"},
        {"Path/RecordPath", from, to},
        {"Record/LeaveSpace", "2048", "2048"},
        {"Monitor/Snapshots", outside + "/pictures", outside + "/pictures"},
        {"Monitor/Neighbour", from + "x/pictures", from + "x/pictures"},
    };
    fill(from, {"devices.db", "pictures/a.jpg", "maps/m.png"});
    {
        QSettings file(from + "/config.ini", QSettings::IniFormat);
        for (const PathSetting& setting : settings)
            file.setValue(setting.key, setting.before);
        file.setValue("Record/Disks", QStringList{from + "/disk", outside});
    }

    ASSERT_EQ(OVK_Client_EditUser("rDcfg", "rNone", "new", 3), 1);
    // The e-map's pictures stay where the map file names them.
    EXPECT_EQ(QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"maps"});
    EXPECT_TRUE(QFileInfo(from + "/maps/m.png").isFile());
    EXPECT_TRUE(QFileInfo(to + "/devices.db").isFile());
    EXPECT_TRUE(QFileInfo(to + "/pictures/a.jpg").isFile());
    const QSettings file(to + "/config.ini", QSettings::IniFormat);
    for (const PathSetting& setting : settings)
        EXPECT_EQ(file.value(setting.key).toString(), setting.after) << setting.key;
    EXPECT_EQ(file.value("Record/Disks").toStringList(), (QStringList{to + "/disk", outside}));

    // The library offers the moved folders when the renamed account logs in.
    CUserDataFolder::set(to);
    ASSERT_TRUE(CLibraryConfig::instance().loadConfig());
    char capture[512] = {};
    ASSERT_GT(OVK_Client_GetCapturePath(capture, sizeof capture), 0);
    EXPECT_EQ(QString::fromLocal8Bit(capture), to + "/pictures");
}

// A removed account's folder goes aside without its device list; a new account of its name, added
// or renamed to it, starts with nothing of it but the e-map's pictures, and a folder no account
// owns (left by an earlier removal) goes aside the same way.
TEST_F(UserExportsTest, ARemovedAccountsNameStartsClean)
{
    const QStringList kept{"pictures/a.jpg", "downloads/b.mp4", "logs.db", "config.ini"};
    const struct
    {
        const char* name;
        bool stored;  // false: only its folder is left
        bool renamed; // the new account is added under another name and renamed to it
    } cases[] = {{"rPtz", true, false},
                 {"rPtz2", true, true},
                 {"gone", false, false},
                 {"gone2", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = folderOf(c.name);
        if (c.stored)
            ASSERT_GT(OVK_Client_AddUser(c.name, "pw", 3), 0);
        fill(folder, {"pictures/a.jpg", "downloads/b.mp4", "logs.db", "devices.db", "maps/m.png"});
        {
            QSettings file(folder + "/config.ini", QSettings::IniFormat);
            file.setValue("Path/CapturePath", folder + "/pictures");
        }
        if (c.stored)
            ASSERT_EQ(OVK_Client_RemoveUser(c.name), 1);
        const QString later = QString(c.name) + "-new";
        if (c.renamed) {
            ASSERT_GT(OVK_Client_AddUser(qPrintable(later), "", 3), 0);
            ASSERT_EQ(OVK_Client_EditUser(qPrintable(later), c.name, "", 3), 1);
        } else {
            ASSERT_GT(OVK_Client_AddUser(c.name, "", 3), 0);
        }
        EXPECT_EQ(OVK_Client_CheckUserExist(c.name), 1);
        EXPECT_FALSE(QFileInfo::exists(folder + "/devices.db"));
        EXPECT_FALSE(QFileInfo::exists(folder + "/config.ini"));
        EXPECT_FALSE(QFileInfo::exists(folder + "/logs.db"));
        EXPECT_TRUE(QFileInfo(folder + "/maps/m.png").isFile());

        const QStringList aside = putAside(c.name);
        ASSERT_EQ(aside.size(), 1) << aside.join('|').toStdString();
        const QString keptFolder = m_home.filePath(CAccountFolder::kRemovedFolder) + "/" + aside[0];
        for (const QString& file : kept)
            EXPECT_TRUE(QFileInfo(keptFolder + "/" + file).isFile()) << file.toStdString();
        // The device list holds the device passwords.
        EXPECT_FALSE(QFileInfo::exists(keptFolder + "/devices.db"));
        EXPECT_EQ(QSettings(keptFolder + "/config.ini", QSettings::IniFormat)
                      .value("Path/CapturePath")
                      .toString(),
                  keptFolder + "/pictures");
    }
}

// Where a removal kept the account's files is told by name after the removal's published answer:
// the kept folder, nothing for an account whose folder held nothing, and no answer for a name no
// removal took.
TEST_F(UserExportsTest, ARemovalTellsWhereItKeptTheAccountsFiles)
{
    char folder[512] = "untouched";
    EXPECT_EQ(OVK_Client_GetRemovedUserFolder("kept1", folder, sizeof folder), OVK_ERR_NOT_EXIST);
    ASSERT_GT(OVK_Client_AddUser("kept1", "pw", 3), 0);
    ASSERT_GT(OVK_Client_AddUser("empty1", "pw", 3), 0);
    fill(folderOf("kept1"), {"pictures/a.jpg", "devices.db"});
    ASSERT_EQ(OVK_Client_RemoveUser("kept1"), 1);
    ASSERT_EQ(OVK_Client_RemoveUser("empty1"), 1);
    const QStringList aside = putAside("kept1");
    ASSERT_EQ(aside.size(), 1);
    const QByteArray kept =
        (m_home.filePath(CAccountFolder::kRemovedFolder) + "/" + aside[0]).toLocal8Bit();

    const struct
    {
        const char* what;
        const char* name;
        int32_t size;
        int32_t answer;
        QByteArray folder;
    } cases[] = {
        {"kept", "kept1", int32_t(sizeof folder), int32_t(kept.size()), kept},
        {"just room", "kept1", int32_t(kept.size()) + 1, int32_t(kept.size()), kept},
        {"no room for the NUL", "kept1", int32_t(kept.size()), OVK_ERR_INVALID_ARG, "untouched"},
        {"nothing to keep", "empty1", int32_t(sizeof folder), 0, ""},
        {"never removed", "admin", int32_t(sizeof folder), OVK_ERR_NOT_EXIST, "untouched"},
        {"no room", "kept1", 0, OVK_ERR_INVALID_ARG, "untouched"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::strcpy(folder, "untouched");
        EXPECT_EQ(OVK_Client_GetRemovedUserFolder(c.name, folder, c.size), c.answer);
        EXPECT_EQ(QByteArray(folder), c.folder);
    }
    EXPECT_EQ(OVK_Client_GetRemovedUserFolder(nullptr, folder, sizeof folder), OVK_ERR_INVALID_ARG);
    EXPECT_EQ(OVK_Client_GetRemovedUserFolder("kept1", nullptr, 8), OVK_ERR_INVALID_ARG);
}

// The folder the logged-in user's stores use is neither moved nor put aside.
TEST_F(UserExportsTest, TheLoggedInAccountsFolderStays)
{
    ASSERT_GT(OVK_Client_AddUser("tester", "pw", 3), 0);
    fill(m_userFolder, {"devices.db"});
    EXPECT_EQ(OVK_Client_EditUser("tester", "renamed", "pw", 3), -1);
    EXPECT_EQ(OVK_Client_CheckUserExist("tester"), 1);
    EXPECT_EQ(OVK_Client_EditUser("tester", "tester", "new", 5), 1);
    EXPECT_EQ(OVK_Client_RemoveUser("tester"), 1);
    EXPECT_TRUE(QFileInfo(m_userFolder + "/devices.db").isFile());
    EXPECT_GT(OVK_Client_AddUser("tester", "pw", 3), 0);
    EXPECT_TRUE(QFileInfo(m_userFolder + "/devices.db").isFile());
    EXPECT_TRUE(putAside("tester").isEmpty());
}

// The account's recordings, indexed while its record disk lay inside its folder, are listed where
// they now are once the account is renamed, and in the kept folder once it is removed; its record
// disk and its alarm sound are named the same way, the disk with the separator the record page's
// disk names end in.
TEST_F(UserExportsTest, AnAccountsRecordingsAndDisksFollowItsRenameAndRemoval)
{
    ASSERT_GT(OVK_Client_AddUser("op1", "pw", 3), 0);
    const QString op1 = folderOf("op1");
    const QString op2 = folderOf("op2");
    recordInside(op1, "20251206054640.h264");
    ASSERT_EQ(placesSeenFrom(op1), places({op1 + "/Records/1/20251206054640.h264", op1 + "/",
                                           op1 + "/sounds/door.wav"}));

    ASSERT_EQ(OVK_Client_EditUser("op1", "op2", "pw", 3), 1);
    EXPECT_FALSE(QFileInfo::exists(op1));
    EXPECT_EQ(placesSeenFrom(op2), places({op2 + "/Records/1/20251206054640.h264", op2 + "/",
                                           op2 + "/sounds/door.wav"}));
    // Recordings made after the rename join them.
    recordInside(op2, "20251206060000.h264");
    useFolder(op2);
    EXPECT_EQ(places(listedRecordings()), places({op2 + "/Records/1/20251206054640.h264",
                                                  op2 + "/Records/1/20251206060000.h264"}));
    useFolder(m_userFolder);

    ASSERT_EQ(OVK_Client_RemoveUser("op2"), 1);
    const QStringList aside = putAside("op2");
    ASSERT_EQ(aside.size(), 1);
    const QString kept = m_home.filePath(CAccountFolder::kRemovedFolder) + "/" + aside[0];
    EXPECT_EQ(placesSeenFrom(kept), places({kept + "/Records/1/20251206054640.h264",
                                            kept + "/Records/1/20251206060000.h264", kept + "/",
                                            kept + "/sounds/door.wav"}));
    EXPECT_FALSE(QFileInfo::exists(op2));
}

// A name longer than the store keeps would be cut to another account's name: it is refused before
// that account's folder or anything else is touched. The longest name kept is taken.
TEST_F(UserExportsTest, ANameTheStoreCannotKeepWholeIsRefusedBeforeAnythingIsTouched)
{
    const std::string held(63, 'k');
    ASSERT_GT(OVK_Client_AddUser(held.c_str(), "pw", 3), 0);
    ASSERT_GT(OVK_Client_AddUser("op", "pw", 3), 0);
    const QString heldFolder = folderOf(QString::fromStdString(held));
    fill(heldFolder, {"devices.db", "pictures/a.jpg"});
    fill(folderOf("op"), {"devices.db"});
    const auto before = contentOf(m_home.filePath("data"));
    for (const std::string& name : {held + "x", held + std::string(40, 'y')}) {
        SCOPED_TRACE(name.size());
        EXPECT_EQ(OVK_Client_AddUser(name.c_str(), "pw", 3), -1);
        EXPECT_EQ(OVK_Client_EditUser("op", name.c_str(), "pw", 3), -1);
        EXPECT_EQ(OVK_Client_CheckUserExist(name.c_str()), 0);
    }
    EXPECT_EQ(OVK_Client_CheckUserExist(held.c_str()), 1);
    EXPECT_EQ(OVK_Client_CheckUserExist("op"), 1);
    EXPECT_TRUE(putAside(QString::fromStdString(held)).isEmpty());
    EXPECT_EQ(contentOf(m_home.filePath("data")), before);
    const std::string longest(63, 'e');
    EXPECT_EQ(OVK_Client_EditUser("op", longest.c_str(), "pw", 3), 1);
    EXPECT_TRUE(QFileInfo(folderOf(QString::fromStdString(longest)) + "/devices.db").isFile());
}

// A rename or a removal whose folder cannot be moved, or whose stores cannot be carried, answers
// as a failed edit or removal and leaves the account, its folder and every file in it as they
// were; the account can be renamed or removed once the cause is gone.
TEST_F(UserExportsTest, AMoveThatCannotBeCarriedWholeLeavesTheAccountAsItWas)
{
    const struct
    {
        const char* what;
        const char* name;
        bool removal;
        const char* blocked; // under the home, a regular file where a folder must be
        bool brokenIndex;    // the record index is no database
    } cases[] = {
        {"the new name's folder is a file", "mA", false, "data/users/mA-new", false},
        {"the record index cannot be carried", "mB", false, nullptr, true},
        {"the removed accounts' folder is a file", "mC", true, "data/removedusers", false},
        {"the kept record index cannot be carried", "mD", true, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(OVK_Client_AddUser(c.name, "pw", 3), 0);
        const QString folder = folderOf(c.name);
        const QString renamed = QString(c.name) + "-new";
        recordInside(folder, "20251206054640.h264");
        fill(folder, {"devices.db", "pictures/a.jpg", "maps/m.png"});
        if (c.brokenIndex) {
            QFile index(folder + "/storage.db");
            ASSERT_TRUE(index.open(QIODevice::WriteOnly | QIODevice::Truncate));
            index.write(QByteArray(4096, 'x'));
        }
        const QString blocker = c.blocked ? m_home.filePath(c.blocked) : QString();
        if (c.blocked) {
            QFile file(blocker);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        const auto before = contentOf(folder);

        if (c.removal)
            EXPECT_EQ(OVK_Client_RemoveUser(c.name), 0);
        else
            EXPECT_EQ(OVK_Client_EditUser(c.name, qPrintable(renamed), "pw", 3), -1);
        EXPECT_EQ(OVK_Client_CheckUserExist(c.name), 1);
        EXPECT_EQ(OVK_Client_CheckUserExist(qPrintable(renamed)), 0);
        EXPECT_EQ(contentOf(folder), before);
        EXPECT_TRUE(putAside(c.name).isEmpty());
        if (!c.blocked)
            EXPECT_FALSE(QFileInfo::exists(folderOf(renamed)));
        if (!c.brokenIndex)
            EXPECT_EQ(placesSeenFrom(folder), places({folder + "/Records/1/20251206054640.h264",
                                                      folder + "/", folder + "/sounds/door.wav"}));

        if (c.blocked)
            ASSERT_TRUE(QFile::remove(blocker));
        if (c.brokenIndex)
            ASSERT_TRUE(QFile::remove(folder + "/storage.db"));
        if (c.removal)
            EXPECT_EQ(OVK_Client_RemoveUser(c.name), 1);
        else
            EXPECT_EQ(OVK_Client_EditUser(c.name, qPrintable(renamed), "pw", 3), 1);
    }
}

// An account change killed at each of its steps (a child process, SIGKILL at the n-th step) is
// settled when the user store is next loaded: the account's row, its folder, its files and the
// places its stores name agree, either all changed or all as they were, and nothing is lost.
enum class Change
{
    Rename,         // the account's folder goes entry by entry: the e-map's pictures stay
    RenameOntoLeft, // a folder no account owns goes aside first; both go whole
    Remove,         // put aside entry by entry
    AddOverLeft,    // a folder no account owns goes aside whole
};

struct CutChange
{
    const char* what;
    Change change;
    bool maps; // the folder holds the e-map's pictures, which stay
};

class CutAccountChangeTest : public UserExportsTest, public testing::WithParamInterface<CutChange>
{
protected:
    // Files other than the stores, with their content, under the folder; the stores are checked by
    // the places they name.
    static std::map<QString, QByteArray> plainFiles(const QString& folder, bool withDeviceList)
    {
        std::map<QString, QByteArray> files = contentOf(folder);
        std::erase_if(files, [&](const auto& file) {
            const QString name = QFileInfo(file.first).fileName();
            return CFolderPlaces::isStoreEntry(name) || name == "config.ini" ||
                   (!withDeviceList && name == "devices.db");
        });
        return files;
    }

    // The files under the folder.
    static QStringList namesUnder(const QString& folder)
    {
        QStringList names;
        for (const auto& [name, content] : contentOf(folder))
            names << name;
        return names;
    }

    // Runs the change in a child killed at its n-th step; the step's name, or empty when the
    // change ran to its end.
    static std::string runKilledAt(const std::function<void()>& change, int n)
    {
        CStoreThread::instance().stop();
        int channel[2];
        EXPECT_EQ(pipe(channel), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            int steps = 0;
            CFolderMoveJournal::setStepHook([&](const char* step) {
                if (++steps < n)
                    return;
                ssize_t told = write(channel[1], step, std::strlen(step));
                (void)told;
                raise(SIGKILL);
            });
            change();
            _exit(0);
        }
        close(channel[1]);
        std::string step;
        char buffer[64];
        for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
            step.append(buffer, size_t(got));
        close(channel[0]);
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        if (step.empty())
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        else
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        return step;
    }
};

TEST_P(CutAccountChangeTest, IsSettledAtTheNextLoadWhereverItWasKilled)
{
    const CutChange c = GetParam();
    // Every step a change passes.
    const std::set<std::string> steps{"recorded", "moved", "carried", "row written", "committed"};
    std::set<std::string> killedAt;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        const QString a = QStringLiteral("cut%1").arg(n);
        const QString b = a + "-new";
        const QString folder = folderOf(a);
        if (c.change != Change::AddOverLeft)
            ASSERT_GT(OVK_Client_AddUser(qPrintable(a), "pw", 3), 0);
        recordInside(folder, "20251206054640.h264");
        fill(folder, {"devices.db", "pictures/a.jpg", "logs/x.log"});
        if (c.maps)
            fill(folder, {"maps/m.png"});
        if (c.change == Change::RenameOntoLeft)
            fill(folderOf(b), {"devices.db", "pictures/left.jpg"});
        const auto placesBefore = placesSeenFrom(folder);
        const auto filesBefore = plainFiles(folder, true);
        const auto leftBefore = plainFiles(folderOf(b), false);
        const auto namesBefore = namesUnder(folder) + namesUnder(folderOf(b));
        const QByteArray nameA = a.toUtf8();
        const QByteArray nameB = b.toUtf8();

        const std::string step = runKilledAt(
            [&] {
                switch (c.change) {
                case Change::Rename:
                case Change::RenameOntoLeft:
                    OVK_Client_EditUser(nameA, nameB, "pw", 3);
                    break;
                case Change::Remove:
                    OVK_Client_RemoveUser(nameA);
                    break;
                case Change::AddOverLeft:
                    OVK_Client_AddUser(nameA, "pw", 3);
                    break;
                }
            },
            n);
        SCOPED_TRACE(step);
        // The next start.
        CStoreThread::instance().stop();
        ASSERT_TRUE(CUserInfoManager::instance().load());
        EXPECT_FALSE(QFileInfo::exists(m_home.filePath("data/users/foldermoves.journal")));

        const bool renaming = c.change == Change::Rename || c.change == Change::RenameOntoLeft;
        const bool stands = renaming                     ? OVK_Client_CheckUserExist(nameB) == 1
                            : c.change == Change::Remove ? OVK_Client_CheckUserExist(nameA) == 0
                                                         : OVK_Client_CheckUserExist(nameA) == 1;
        EXPECT_EQ(OVK_Client_CheckUserExist(nameA) + OVK_Client_CheckUserExist(nameB),
                  c.change == Change::Remove        ? (stands ? 0 : 1)
                  : c.change == Change::AddOverLeft ? (stands ? 1 : 0)
                                                    : 1);
        if (!stands) {
            EXPECT_EQ(plainFiles(folder, true), filesBefore);
            EXPECT_EQ(placesSeenFrom(folder), placesBefore);
            EXPECT_EQ(plainFiles(folderOf(b), false), leftBefore);
            EXPECT_TRUE(putAside(a).isEmpty());
            EXPECT_TRUE(putAside(b).isEmpty());
            EXPECT_EQ(namesUnder(folder) + namesUnder(folderOf(b)), namesBefore);
        } else {
            // Where the account's files went: its new folder or the removed accounts' one.
            QString moved = folderOf(b);
            if (!renaming) {
                const QStringList aside = putAside(a);
                ASSERT_EQ(aside.size(), 1);
                moved = m_home.filePath(CAccountFolder::kRemovedFolder) + "/" + aside[0];
            }
            auto expected = filesBefore;
            if (!renaming)
                expected.erase("/devices.db");
            std::erase_if(expected,
                          [](const auto& file) { return file.first.startsWith("/maps/"); });
            EXPECT_EQ(plainFiles(moved, renaming), expected);
            EXPECT_EQ(placesSeenFrom(moved), places({moved + "/Records/1/20251206054640.h264",
                                                     moved + "/", moved + "/sounds/door.wav"}));
            if (c.maps)
                EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                          QStringList{"maps"});
            else
                EXPECT_FALSE(QFileInfo::exists(folder));
            if (c.change == Change::RenameOntoLeft) {
                const QStringList aside = putAside(b);
                ASSERT_EQ(aside.size(), 1);
                EXPECT_EQ(
                    plainFiles(m_home.filePath(CAccountFolder::kRemovedFolder) + "/" + aside[0],
                               false),
                    leftBefore);
            }
        }
        // The folders the next round does not look at go, so that each round looks at its
        // own.
        ASSERT_TRUE(QDir(m_home.filePath(CAccountFolder::kRemovedFolder)).removeRecursively());
        if (step.empty())
            break;
        killedAt.insert(step);
    }
    EXPECT_EQ(killedAt, steps);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CutAccountChangeTest,
    testing::Values(CutChange{"Rename", Change::Rename, true},
                    CutChange{"RenameOntoALeftFolder", Change::RenameOntoLeft, false},
                    CutChange{"Removal", Change::Remove, true},
                    CutChange{"AdditionOverALeftFolder", Change::AddOverLeft, false}),
    [](const testing::TestParamInfo<CutChange>& info) { return std::string(info.param.what); });
