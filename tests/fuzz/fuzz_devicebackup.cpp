// The device-list backup: a devices.backup file restored into a device store that already holds
// devices. The store must stay whole: its devices unchanged, every row reachable by its ID, and
// the next device added where the list and the file agree.
#include "cdeviceinfomanager.h"
#include "csqlstore.h"
#include "cuserdatafolder.h"
#include "fuzztarget.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace {

struct Home
{
    std::unique_ptr<QTemporaryDir> dir;
    QString dumpFolder;
    std::unique_ptr<CDeviceInfoManager> store;
    // A second connection on the same file: resets the table and reads it as it is.
    std::unique_ptr<CSqlStore> table;
};

QTemporaryDir* makeTemporaryDir()
{
    // Shared memory when there is some: every run writes the file.
    if (QDir(QStringLiteral("/dev/shm")).exists()) {
        auto* dir = new QTemporaryDir(QStringLiteral("/dev/shm/ulp-fuzz-XXXXXX"));
        if (dir->isValid())
            return dir;
        delete dir;
    }
    return new QTemporaryDir;
}

Home* g_home = nullptr;

// Only the folder goes: the store thread and its connections stay until the process ends, as
// Qt's own teardown may already have run.
void removeHome()
{
    g_home->dir->remove();
}

Home& home()
{
    static Home* h = [] {
        auto* made = new Home;
        made->dir.reset(makeTemporaryDir());
        // Each restore logs its counts; a run makes thousands.
        QLoggingCategory::setFilterRules(QStringLiteral("default.info=false"));
        const QString root = made->dir->path();
        setenv("ULP_HOME", qPrintable(root), 1);
        const QString user = root + QStringLiteral("/data/users/fuzz");
        made->dumpFolder = root + QStringLiteral("/dump");
        QDir().mkpath(user);
        QDir().mkpath(made->dumpFolder);
        CUserDataFolder::set(user);
        CDeviceInfoManager::setCloudAccount(false);
        made->store = std::make_unique<CDeviceInfoManager>();
        made->table = std::make_unique<CSqlStore>(
            QStringLiteral("fuzz-devices"),
            [] {
                return CUserDataFolder::fileIn(QString::fromLatin1(CDeviceInfoManager::kFileName));
            },
            [](QSqlDatabase&) {});
        g_home = made;
        std::atexit(removeHome);
        return made;
    }();
    return *h;
}

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "device store broken: %s\n", what);
        std::abort();
    }
}

OVK_DeviceInfo device(const char* name, const char* password)
{
    OVK_DeviceInfo d;
    std::strncpy(d.Name, name, sizeof d.Name - 1);
    std::strcpy(d.Address, "192.168.1.20");
    std::strcpy(d.CloudID, "SN0042");
    std::strcpy(d.MAC, "00:11:22:33:44:55");
    std::strncpy(d.Password, password, sizeof d.Password - 1);
    d.AnalogChan = 8;
    d.AlarmChan = 2;
    d.GroupID = 1;
    return d;
}

QList<QVariantList> rows()
{
    return home().table->exec(QStringLiteral("SELECT * FROM Devices ORDER BY ID")).rows;
}

void writeDump(const QByteArray& bytes)
{
    QFile file(home().dumpFolder + QStringLiteral("/") +
               QString::fromLatin1(CDeviceDump::kFileName));
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "dump not written");
    check(file.write(bytes) == bytes.size(), "dump not written");
}

// The store as each run finds it: two devices, IDs from 1.
void reset()
{
    Home& h = home();
    h.table->exec(QStringLiteral("DELETE FROM Devices"));
    h.table->exec(QStringLiteral("DELETE FROM sqlite_sequence"));
    for (OVK_DeviceInfo d : {device("Gate", "secret"), device("Hall 'east'", "")})
        check(h.store->addDevice(&d), "baseline device not added");
}

// Every row is one record of the loaded list, under its own ID.
void checkListMatchesTable(const QList<QVariantList>& table)
{
    CDeviceInfoManager& store = *home().store;
    check(store.loadDevices(), "list not loaded");
    check(store.deviceCount() == table.size(), "rows and list differ in number");
    for (const QVariantList& row : table) {
        bool ok = false;
        const qlonglong id = row.value(0).toLongLong(&ok);
        check(ok && id >= std::numeric_limits<int32_t>::min() &&
                  id <= std::numeric_limits<int32_t>::max(),
              "a row's ID does not fit a device ID");
        check(store.findDevice(int(id)) != nullptr, "a row is not reachable by its ID");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    home();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Home& h = home();
    reset();
    const QList<QVariantList> before = rows();
    writeDump(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

    CDeviceDump::Counts counts;
    check(h.store->importDevices(h.dumpFolder, &counts) == 0, "an existing dump not read");
    const QList<QVariantList> after = rows();
    check(after.size() == before.size() + counts.imported, "imported rows miscounted");
    for (int i = 0; i < before.size(); ++i)
        check(after.contains(before[i]), "an existing device changed");
    checkListMatchesTable(after);

    OVK_DeviceInfo next = device("Next", "pw");
    const bool added = h.store->addDevice(&next);
    const QList<QVariantList> grown = rows();
    check(grown.size() == after.size() + (added ? 1 : 0), "an add wrote other than its row");
    if (added) {
        const OVK_DeviceInfo* found = h.store->findDevice(next.ID);
        check(found && std::strcmp(found->Name, "Next") == 0, "the added device is not its ID's");
    }
    checkListMatchesTable(grown);
    return 0;
}

std::vector<std::string> ulpFuzzSeeds()
{
    Home& h = home();
    std::vector<std::string> seeds;
    auto dumpOfStore = [&] {
        check(h.store->exportDevices(h.dumpFolder) == 0, "dump not exported");
        QFile file(h.dumpFolder + QStringLiteral("/") +
                   QString::fromLatin1(CDeviceDump::kFileName));
        check(file.open(QIODevice::ReadOnly), "dump not read back");
        seeds.push_back(file.readAll().toStdString());
    };
    reset();
    dumpOfStore();
    OVK_DeviceInfo other = device("O'Brien'); --", "0123456789abcdefghij");
    other.Vendor = OVK_VENDOR_DAHUA;
    other.LoginType = 2;
    other.Port = 80;
    check(h.store->addDevice(&other), "seed device not added");
    OVK_DeviceInfo cloud = device("Grüße 東京", "");
    cloud.DigitalChan = 16;
    check(h.store->addDevice(&cloud), "seed device not added");
    h.store->removeDevice(1);
    dumpOfStore();
    return seeds;
}
