// The whole life of the program after QApplication exists: single instance, translations,
// skin, the library gateway, login, the main window, the restore of the last live windows, the
// event loop, and the shutdown in a fixed order, with the restart that exit code 799 asks for.
#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class CAppTranslations;
class CULPMainWidget;
class QLockFile;
class QMenu;
class QSystemTrayIcon;

class CAppLifecycle
{
    Q_DECLARE_TR_FUNCTIONS(CAppLifecycle)

public:
    // Starts a program detached: program path and arguments; false when it could not start.
    using Starter = std::function<bool(const QString&, const QStringList&)>;
    // Logs a user in; true once the library accepted one.
    using LoginStep = std::function<bool()>;

    CAppLifecycle();
    ~CAppLifecycle();
    CAppLifecycle(const CAppLifecycle&) = delete;
    CAppLifecycle& operator=(const CAppLifecycle&) = delete;

    void setStarter(Starter starter) { m_starter = std::move(starter); }
    void setLoginStep(LoginStep login) { m_login = std::move(login); }

    // Start-up, event loop and shutdown; always 0, as the process's exit code.
    int run();

    // The lock that keeps a second copy from starting: "SystemObject.lock" in the home folder.
    static QString instanceLockPath();

    // Steps of run(), for tests that drive the start-up without an event loop.
    enum class Start
    {
        Running,     // logged in, main window shown
        NotLoggedIn, // no login: shutdown follows at once
        OtherCopy,   // another copy runs: nothing was started
    };
    Start startUp();
    void shutDown(int loopResult);
    CULPMainWidget* mainWindow() const { return m_mainWindow.get(); }
    // The tray icon, whose menu holds "Quit"; none before the login.
    QSystemTrayIcon* trayIcon() const { return m_tray.get(); }
    // The desktop alarm tip, from the login until shutdown.
    QWidget* alarmTip() const { return m_alarmTip; }

private:
    bool takeInstanceLock();
    void loadTranslations();
    void applySkinToApplication();
    void reportMissingFiles();
    void showMainWindow();
    void restoreLastSession();
    void saveLastSession();
    void stopTour();
    void showAlarmTip();
    void offerWizard();

    Starter m_starter;
    LoginStep m_login;
    QString m_name;
    std::unique_ptr<CAppTranslations> m_translations;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<CULPMainWidget> m_mainWindow;
    std::unique_ptr<QMenu> m_trayMenu;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    QPointer<QWidget> m_alarmTip;
    bool m_loggedIn = false;
    QString m_userDirectory;
};
