// The program's own version (version.txt in the home folder) and the checker thread that asks
// the library whether a newer version is offered, and starts the updater for it.
#pragma once

#include <QDateTime>
#include <QString>
#include <QThread>
#include <array>
#include <atomic>
#include <mutex>

struct AppVersionRecord
{
    QString appName;
    QString versionText;
    std::array<unsigned, 5> version{};
    QDateTime releaseDate;
    QString email;
    QString homepage;
    QString updateText;
    bool updatable = false;
};

class CAppVersionInfo : public QThread
{
    Q_OBJECT

public:
    // The size of the library's update question and answer.
    static constexpr int kRequestSize = 1184;

    // Reads "<home>/version.txt"; the checker starts with start(). The program uses the one
    // instance(); tests make their own.
    CAppVersionInfo();
    ~CAppVersionInfo() override;

    // The object, made on first use with version.txt read; its checker starts at once.
    static CAppVersionInfo* instance();
    // Ends the program's checker and waits for it, if it was ever made (before the gateway
    // goes).
    static void stopChecker();
    // Tests: ends the checker and lets the object go, so that the next instance() reads the
    // version.txt of the next test's home.
    static void resetForTest();
    // Ends this checker and waits for it.
    void stop();

    // The record of "<home>/version.txt"; every default when the file is missing.
    static AppVersionRecord readVersionFile(const QString& path);
    // The version the library is asked about: first number − 1, 20, third, fourth.
    static QByteArray requestText(const AppVersionRecord& record);
    // The updater program: setting "Programs/Updater", "Pemrick" in the home folder by default.
    static QString updaterPath();

    const AppVersionRecord& versionInfo() const { return m_own; }
    bool hasVersionFile() const { return m_hasVersionFile; }
    bool checkUpdate();
    bool runUpdate();

signals:
    void appUpdated(bool available);

protected:
    void run() override;

private:
    AppVersionRecord m_own;
    bool m_hasVersionFile = false;
    std::mutex m_offerMutex;
    QString m_offeredText;
    std::atomic<bool> m_updateFound{false};
    std::atomic<bool> m_running{true};
};
