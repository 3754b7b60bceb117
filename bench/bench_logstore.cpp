// Client log store benchmark (run by hand, not a test): rows per second that the store's writer
// puts into logs.db while another thread keeps the same disk busy, writing a big file and syncing
// it after every chunk. The store writes one transaction per row first, then batches what has
// queued up, in the same run. A storm of alarms from several devices is handed over at once and
// timed until the writer has committed its last row.
//
//   bench_logstore [rows] [folder]
//
// The folder (the current one by default) should lie on the disk the program would use, not in
// memory.
#include "cgloballogic.h"
#include "csqllogmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kDevices = 8;
constexpr size_t kChunk = 4 << 20;
constexpr off_t kBusyFileBytes = off_t(512) << 20;

using Clock = std::chrono::steady_clock;

// Writes and syncs a big file beside the store until told to stop; bytes written so far.
class BusyDisk
{
public:
    explicit BusyDisk(const QString& path) : m_path(path.toStdString())
    {
        m_thread = std::thread([this] { run(); });
    }
    ~BusyDisk()
    {
        m_stop = true;
        m_thread.join();
        ::unlink(m_path.c_str());
    }

    long long written() const { return m_written; }

private:
    void run()
    {
        const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return;
        const std::vector<char> chunk(kChunk, 'x');
        off_t at = 0;
        while (!m_stop) {
            if (::pwrite(fd, chunk.data(), chunk.size(), at) != ssize_t(chunk.size()))
                break;
            ::fdatasync(fd);
            m_written += kChunk;
            at = (at + off_t(kChunk)) % kBusyFileBytes;
        }
        ::close(fd);
    }

    std::string m_path;
    std::atomic<bool> m_stop{false};
    std::atomic<long long> m_written{0};
    std::thread m_thread;
};

struct Result
{
    double seconds;
    double busyMBps;
    int stored;
};

int storedRows(const QString& logFile)
{
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "bench");
        db.setDatabaseName(logFile);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("select count(*) from alarmLogInfo")) && query.next())
                count = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return count;
}

// Hands over the rows, alarms from kDevices threads at once, and waits until the writer has
// stored them all.
Result storm(int rows, int rowsPerTransaction, const QString& logFile, const BusyDisk& disk)
{
    CSqlLogManager::resetForTest();
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(logFile + suffix);
    CSqlLogManager* store = CSqlLogManager::instance();
    store->setRowsPerTransaction(rowsPerTransaction);
    const long long busyBefore = disk.written();
    const auto start = Clock::now();
    std::vector<std::thread> devices;
    for (int device = 0; device < kDevices; ++device)
        devices.emplace_back([=] {
            for (int i = device; i < rows; i += kDevices) {
                OVK_LogInfo row;
                row.LogType = 1;
                row.SubLogType = i % 7 == 2 ? 0 : i % 7;
                row.DeviceID = device + 1;
                row.ChannelID = i % 16;
                row.Status = i % 2;
                CSqlLogManager::setRowTime(row, QDateTime::currentDateTime());
                store->addLog(row);
            }
        });
    for (std::thread& device : devices)
        device.join();
    // Writes what is queued, then stops the writer.
    CSqlLogManager::shutdown();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return {seconds, double(disk.written() - busyBefore) / (1 << 20) / seconds,
            storedRows(logFile)};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::currentPath();
    QTemporaryDir home(folder + QStringLiteral("/ulp-logbench-XXXXXX"));
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot make a folder in %s\n", qPrintable(folder));
        return 1;
    }
    qputenv("ULP_HOME", home.path().toLocal8Bit());
    if (CGlobalLogic::instance()->userLogin("admin", "watch", OVK_PLATFORM_LOCAL, nullptr) != 1) {
        std::fprintf(stderr, "the administrator's login failed\n");
        return 1;
    }
    const QString logFile = home.filePath(QStringLiteral("data/users/admin/logs.db"));
    Result single;
    Result batched;
    {
        BusyDisk disk(home.filePath(QStringLiteral("busy.bin")));
        single = storm(rows, 1, logFile, disk);
        batched = storm(rows, CSqlLogManager::kRowsPerTransaction, logFile, disk);
    }
    CSqlLogManager::resetForTest();
    CGlobalLogic::destroyInstance();
    if (single.stored != rows || batched.stored != rows) {
        std::fprintf(stderr, "rows stored: %d and %d of %d\n", single.stored, batched.stored, rows);
        return 1;
    }
    std::printf("client log store, %d alarm rows from %d threads, disk kept busy in %s\n", rows,
                kDevices, qPrintable(folder));
    std::printf("  one transaction per row: %10.1f rows/s (%.2f s, busy writer %.0f MB/s)\n",
                rows / single.seconds, single.seconds, single.busyMBps);
    std::printf("  batched:                 %10.1f rows/s (%.2f s, busy writer %.0f MB/s)\n",
                rows / batched.seconds, batched.seconds, batched.busyMBps);
    std::printf("  batched / per row: %.1f\n", single.seconds / batched.seconds);
    return 0;
}
