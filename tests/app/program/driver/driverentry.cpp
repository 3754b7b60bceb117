// Loaded into the program with LD_PRELOAD: once the application object exists, the operator's
// session runs on a thread of its own. The environment says what to do: ULP_E2E_REPORT the
// report file (without it the driver does nothing), ULP_E2E_USER and ULP_E2E_PASSWORD the
// login, ULP_E2E_DEVICES the names of the devices to bind, comma-separated, and ULP_E2E_SHOTS
// a folder for a picture of each page opened, ULP_E2E_MAP a session on the map page,
// ULP_E2E_LOCAL_RECORDS a session on a device's local recordings.
#include "guithread.h"
#include "operatorscript.h"
#include "report.h"

#include <QCoreApplication>
#include <thread>

namespace {

class Driver
{
public:
    Driver(const QString& report, OperatorScript::Settings settings)
        : m_report(report), m_script(m_gui, m_report, std::move(settings)),
          m_thread([this] { m_script.run(); })
    {}

    // On the application's thread as it ends.
    ~Driver()
    {
        m_gui.stop();
        m_thread.join();
    }

private:
    GuiThread m_gui;
    Report m_report;
    OperatorScript m_script;
    std::thread m_thread;
};

Driver* g_driver = nullptr;

void endDriver()
{
    delete g_driver;
    g_driver = nullptr;
}

QString takeVariable(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    qunsetenv(name);
    return value;
}

void startDriver()
{
    const QString report = takeVariable("ULP_E2E_REPORT");
    OperatorScript::Settings settings;
    settings.user = takeVariable("ULP_E2E_USER");
    settings.password = takeVariable("ULP_E2E_PASSWORD");
    settings.devices = takeVariable("ULP_E2E_DEVICES").split(QLatin1Char(','), Qt::SkipEmptyParts);
    settings.shots = takeVariable("ULP_E2E_SHOTS");
    settings.searchDevice = takeVariable("ULP_E2E_SEARCH");
    settings.searchGo = takeVariable("ULP_E2E_SEARCH_GO");
    settings.editMap = !takeVariable("ULP_E2E_MAP").isEmpty();
    settings.localRecords = takeVariable("ULP_E2E_LOCAL_RECORDS");
    // The programs this one starts run without the driver.
    qunsetenv("LD_PRELOAD");
    if (report.isEmpty() || g_driver)
        return;
    g_driver = new Driver(report, std::move(settings));
    qAddPostRoutine(&endDriver);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)
