// The built program as an operator runs it: ULP itself, not a test binary, started in a fresh
// home under a private X server against an emulated recorder and camera, with the operator
// driver loaded into it. The driver logs in, lets the first-run wizard add the devices the LAN
// search finds, opens every home function and, with each device bound in Device Config, every
// configuration function its panel shows, and reports what each one showed; or it searches a
// recorder's records while the recorder does not answer. With
// ULP_E2E_SHOTS=<folder> in the test's environment the driver leaves a picture of the main window
// there for each page it opened.
#include "cdatacenter.h"
#include "devsim.h"
#include "ovkclient.h"
#include "recordstore.h"
#include "spawnedprocess.h"
#include "waitfor.h"
#include "xvfbserver.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

// Last: Xlib's macros would stand for names above; None is a pipe kind here.
#include "windowmanagerprocess.h"
#undef None

namespace {

constexpr const char* kRecorder = "de51000000000001";
constexpr const char* kCamera = "de51000000000002";

const QStringList kHomeFunctions = {
    "Monitor",     "Device Manager", "Playback",      "Record Settings",
    "Log",         "Alarm Info",     "Device Config", "Alarm Config",
    "Tour Config", "User Manager",   "System Config", "Map",
    "Backup"};

const QStringList kConfigFunctions = {
    "Network",      "Encode Config", "Camera Param", "PTZ Config",    "System Config",
    "Version Info", "Tool Manager",  "Overlay",      "Abnormality",   "Video Detect",
    "Alarm Input",  "Alarm Output",  "Disk Manager", "Record Config", "Snap Config"};

// Start-up to shutdown; a session ends far sooner unless the program hangs.
constexpr int kSessionMs = 600000;

// A device the LAN search finds at 127.0.0.1 on the port it listens on.
DevSimDevice lanDevice(const char* serial, const char* mac, int type, int channels, int port)
{
    DevSimDevice d;
    d.serial = serial;
    d.mac = mac;
    d.deviceType = type;
    d.analogChannels = channels;
    d.alarmInputs = channels;
    d.alarmOutputs = 1;
    d.address = "127.0.0.1";
    d.port = port;
    d.lanPort = port;
    return d;
}

// A loopback TCP port that nothing listened on a moment ago.
int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The driver's report: a line per finding, its fields split at tabs.
class DriverReport
{
public:
    explicit DriverReport(const QString& path)
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            m_text = QString::fromUtf8(file.readAll());
        for (const QString& line : m_text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            m_lines << line.split(QLatin1Char('\t'));
    }

    // The result of the line of this kind and name; empty when there is none.
    std::string result(const QString& kind, const QString& name) const
    {
        for (const QStringList& fields : m_lines)
            if (fields.value(0) == kind && fields.value(1) == name)
                return fields.value(2).toStdString();
        return std::string();
    }

    // The names whose line of this kind has another result, or that have none.
    QStringList without(const QString& kind, const QStringList& names,
                        const std::string& wanted) const
    {
        QStringList others;
        for (const QString& name : names)
            if (result(kind, name) != wanted)
                others << name;
        return others;
    }

    // The fields after the kind of the first line of this kind.
    QStringList fields(const QString& kind) const
    {
        for (const QStringList& line : m_lines)
            if (line.value(0) == kind)
                return line.mid(1);
        return {};
    }

    // The name of every line of this kind, in the report's order.
    QStringList names(const QString& kind) const
    {
        QStringList found;
        for (const QStringList& line : m_lines)
            if (line.value(0) == kind)
                found << line.value(1);
        return found;
    }

    bool finished() const { return !m_lines.isEmpty() && m_lines.last().value(0) == "done"; }
    const QString& text() const { return m_text; }

private:
    QString m_text;
    QList<QStringList> m_lines;
};

std::string joined(const QStringList& names)
{
    return names.join(QStringLiteral(", ")).toStdString();
}

} // namespace

class BuiltProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_display.running());
        ASSERT_TRUE(m_home.isValid());
        startDevices();
    }

    void TearDown() override
    {
        m_program.kill();
        if (!HasFailure())
            return;
        // What the run left behind stays for a look.
        m_home.setAutoRemove(false);
        std::cout << "home: " << m_home.path().toStdString() << "\nreport:\n"
                  << DriverReport(reportFile()).text().toStdString() << "program output:\n"
                  << outputTail().toStdString() << std::endl;
    }

    // A port found free may be taken by another test before the emulator binds it: the emulator
    // then tries again on new ports.
    void startDevices()
    {
        std::string error;
        bool started = false;
        for (int attempt = 0; attempt < 5 && !started; ++attempt) {
            DevSimConfig config;
            config.devices = {lanDevice(kRecorder, "00:11:22:33:44:01", 0, 4, freePort()),
                              lanDevice(kCamera, "00:11:22:33:44:02", 2, 1, freePort())};
            m_sim = std::make_unique<DevSim>(config);
            started = m_sim->start(&error);
        }
        ASSERT_TRUE(started) << error;
    }

    // The LAN search goes to the emulator; nothing else leaves the machine.
    void writeSettings()
    {
        QSettings settings(m_home.filePath("config.ini"), QSettings::IniFormat);
        for (const char* layer : {"Native", "Dahua"}) {
            settings.setValue(QString("Search/%1Address").arg(layer), "127.0.0.1");
            settings.setValue(QString("Search/%1Port").arg(layer), m_sim->searchPort());
        }
        settings.setValue("Search/DiscoveryAddress", "127.0.0.1");
        settings.setValue("Search/DiscoveryPort", 9);
        settings.setValue("Cloud/UpdateServer", "127.0.0.1");
        settings.setValue("Cloud/Url", "127.0.0.1:9");
    }

    std::map<std::string, std::string>
    environment(const std::map<std::string, std::string>& more = {}) const
    {
        std::map<std::string, std::string> all = sessionEnvironment();
        for (const auto& [name, value] : more)
            all[name] = value;
        return all;
    }

    std::map<std::string, std::string> sessionEnvironment() const
    {
        const QByteArray asan = qgetenv("ASAN_OPTIONS");
        return {
            {"ULP_HOME", m_home.path().toStdString()},
            {"QT_QPA_PLATFORM", "xcb"},
            {"LD_PRELOAD", OPERATOR_DRIVER},
            // The sanitized program finds the driver loaded before the sanitizer's runtime.
            {"ASAN_OPTIONS",
             (asan.isEmpty() ? asan : asan + ':').toStdString() + "verify_asan_link_order=0"},
            // No session bus and no sound server are started for the program.
            {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/ulp-tests-bus"},
            {"PULSE_SERVER", "unix:/nonexistent"},
            // A device's answer may wait for the processor long on a busy machine.
            {"OVK_TIMING", "nativeConfigMs=20000"},
            {"ULP_E2E_REPORT", reportFile().toStdString()},
            {"ULP_E2E_USER", "admin"},
            {"ULP_E2E_PASSWORD", "watch"},
            {"ULP_E2E_DEVICES", std::string(kRecorder) + ',' + kCamera},
        };
    }

    QString reportFile() const { return m_home.filePath("driver-report.txt"); }
    QString outputFile() const { return m_home.filePath("program-output.txt"); }

    QString outputTail() const
    {
        QFile file(outputFile());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return QString();
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        return lines.mid(qMax(0, int(lines.size()) - 80)).join(QLatin1Char('\n'));
    }

    XvfbServer m_display;
    QTemporaryDir m_home;
    std::unique_ptr<DevSim> m_sim;
    SpawnedProcess m_program;
};

TEST_F(BuiltProgram, EveryHomeAndConfigurationFunctionOpensAPage)
{
    writeSettings();
    ASSERT_TRUE(m_program.start({ULP_PROGRAM}, SpawnedProcess::Pipe::None, environment(),
                                outputFile().toStdString()));
    const bool succeeded = m_program.waitForSuccess(kSessionMs);
    ASSERT_FALSE(m_program.running()) << "the program did not end";

    const DriverReport report(reportFile());
    ASSERT_TRUE(report.finished()) << "the driver did not finish its session";
    EXPECT_EQ(report.result("step", "login"), "ok");
    EXPECT_EQ(report.result("step", "wizard"), "ok");
    for (const char* device : {kRecorder, kCamera})
        EXPECT_EQ(report.result("device", device), "bound") << device;
    const QStringList homeWithout = report.without("home", kHomeFunctions, "page");
    EXPECT_TRUE(homeWithout.isEmpty())
        << "home functions that open nothing: " << joined(homeWithout);
    const QStringList configWithout = report.without("config", kConfigFunctions, "page");
    EXPECT_TRUE(configWithout.isEmpty())
        << "configuration functions that show no page: " << joined(configWithout);
    EXPECT_EQ(report.result("step", "quit"), "ok");
    EXPECT_TRUE(succeeded) << "the program ended with a failure status";
}

// The operator searches the recorder's first channel while the recorder holds its answers, its
// connections open: the page shows that it searches, then that the channel got no answer.
TEST_F(BuiltProgram, ARecordSearchTheRecorderDoesNotAnswerShowsItWaitsThenTellsIt)
{
    writeSettings();
    const qint64 today = QDateTime(QDate::currentDate(), QTime(8, 0)).toSecsSinceEpoch();
    m_sim->records().addFiles(0, 0, today, 2, 600);
    const QString go = m_home.filePath("search-go");
    ASSERT_TRUE(m_program.start(
        {ULP_PROGRAM}, SpawnedProcess::Pipe::None,
        environment({{"ULP_E2E_SEARCH", kRecorder}, {"ULP_E2E_SEARCH_GO", go.toStdString()}}),
        outputFile().toStdString()));
    // The recorder is logged in and its channel checked: from now on it answers nothing.
    const auto reportSays = [this](const char* what) {
        return DriverReport(reportFile()).text().contains(QLatin1String(what));
    };
    for (QElapsedTimer waited;
         !reportSays("search\tready") && m_program.running() && waited.elapsed() < kSessionMs;)
        QThread::msleep(50);
    ASSERT_TRUE(reportSays("search\tready")) << DriverReport(reportFile()).text().toStdString();
    m_sim->holdAnswers(0, true);
    QFile(go).open(QIODevice::WriteOnly);
    const bool succeeded = m_program.waitForSuccess(kSessionMs);
    m_sim->holdAnswers(0, false);
    ASSERT_FALSE(m_program.running()) << "the program did not end";

    const DriverReport report(reportFile());
    ASSERT_TRUE(report.finished()) << "the driver did not finish its session";
    EXPECT_EQ(report.result("search", "waiting"), "Searching...") << report.text().toStdString();
    EXPECT_EQ(report.result("search", "ended"), std::string(kRecorder) + "channel:1: Timeout")
        << report.text().toStdString();
    EXPECT_TRUE(succeeded) << "the program ended with a failure status";
}

// The operator zooms the map in, enters edit mode, drags a camera's marker and leaves edit mode:
// the view stays on the part of the map it showed, and the pad's up arrow moves it from there.
TEST_F(BuiltProgram, LeavingTheMapsEditModeKeepsThePartOfTheMapShown)
{
    writeSettings();
    // A grid of cells each of its own colour, so that a picture of the window shows where the
    // view stands.
    QImage picture(2400, 1800, QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        painter.setPen(Qt::white);
        for (int x = 0; x < picture.width(); x += 100)
            for (int y = 0; y < picture.height(); y += 100) {
                painter.setBrush(
                    QColor(x * 255 / picture.width(), y * 255 / picture.height(), 140));
                painter.drawRect(x, y, 100, 100);
            }
    }
    const QString image = m_home.filePath("hall.png");
    ASSERT_TRUE(picture.save(image));
    ASSERT_TRUE(QDir().mkpath(m_home.filePath("data/users/admin")));
    QFile map(m_home.filePath("data/users/admin/map.xml"));
    ASSERT_TRUE(map.open(QIODevice::WriteOnly));
    map.write(QString("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<MapInfo>\n<Maps>\n"
                      "<Map id=\"1\" pos=\"0:0\" name=\"Hall\" image=\"%1\">\n"
                      "<Camera id=\"1_0\" type=\"1\" direction=\"0\" pos=\"1150:880\" />\n"
                      "</Map>\n</Maps>\n<NextMap id=\"2\" />\n</MapInfo>\n")
                  .arg(image)
                  .toUtf8());
    map.close();
    ASSERT_TRUE(m_program.start({ULP_PROGRAM}, SpawnedProcess::Pipe::None,
                                environment({{"ULP_E2E_MAP", "1"}}), outputFile().toStdString()));
    const bool succeeded = m_program.waitForSuccess(kSessionMs);
    ASSERT_FALSE(m_program.running()) << "the program did not end";

    const DriverReport report(reportFile());
    ASSERT_TRUE(report.finished()) << "the driver did not finish its session";
    const auto middle = [&](const char* step) {
        const QStringList xy = QString::fromStdString(report.result("map", step)).split(',');
        return xy.size() == 2 ? QPoint(xy[0].toInt(), xy[1].toInt()) : QPoint(-1, -1);
    };
    const QPoint dragged = middle("dragged");
    ASSERT_NE(dragged, QPoint(-1, -1)) << report.text().toStdString();
    EXPECT_LE((middle("left") - dragged).manhattanLength(), 1) << report.text().toStdString();
    EXPECT_LE((middle("up") - (dragged - QPoint(0, 50))).manhattanLength(), 1)
        << "the pad moved the view from elsewhere\n"
        << report.text().toStdString();
    EXPECT_TRUE(succeeded) << "the program ended with a failure status";
}

namespace {

// The sizes of the files under the folder.
QList<qint64> fileSizes(const QString& folder)
{
    QList<qint64> sizes;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        it.next();
        sizes << it.fileInfo().size();
    }
    return sizes;
}

// What the library tells the program: the devices logged in and the live windows whose video
// opened.
std::atomic<unsigned> g_loggedIn{0};
std::atomic<unsigned> g_openedWindows{0};

void OVK_CALL noteLibrary(int32_t type, int32_t subType, intptr_t a3, intptr_t, intptr_t a5,
                          intptr_t, intptr_t, intptr_t, intptr_t)
{
    if (type == OVK_MSG_DEVICE && subType == 3 && a5 == 1 && a3 >= 0 && a3 < 32)
        g_loggedIn |= 1u << a3;
    if (type == OVK_MSG_VIDEO && subType == 0 && a5 >= 0 && a5 < 32)
        g_openedWindows |= 1u << a5;
}

int32_t listedLocally(int device, int channel)
{
    OVK_RecordInfo found[4];
    int32_t count = 4;
    return OVK_Client_QureyLocalRecordByChannel(device, channel, 0, 4000000000LL, 0, found, &count);
}

// Limits of the steps before the program starts.
constexpr int kPrepareMs = 120000;

// The recorder's first two channels play in live windows 0 and 1, each recorded by hand into
// folder, once the recorder at that id has logged in.
void recordTwoWindows(int device, const QString& folder)
{
    ASSERT_TRUE(waitFor([device] { return (g_loggedIn >> device) & 1u; }, kPrepareMs));
    for (int window : {0, 1}) {
        OVK_Client_CreatePlayWindow(window, 0, 0);
        ASSERT_EQ(OVK_Client_StartPreview(device, window, window, 1), OVK_SUCCESS);
    }
    ASSERT_TRUE(waitFor([] { return (g_openedWindows & 3u) == 3u; }, kPrepareMs));
    for (int window : {0, 1})
        ASSERT_EQ(OVK_Client_StartManualRecord(window, 0, qPrintable(folder)), OVK_SUCCESS);
}

} // namespace

// An account records its recorder's first two channels on a record disk inside its folder, and
// the administrator renames it, each in a library run of its own: logged in under its new name,
// the account's playback page lists the recordings made under the old one, and its record
// settings page shows that disk ticked.
TEST_F(BuiltProgram, ARenamedAccountFindsItsRecordingsAndItsDiskUnderItsNewName)
{
    writeSettings();
    QSettings(m_home.filePath("config.ini"), QSettings::IniFormat)
        .setValue("GUI/showwizard", false);
    setenv("ULP_HOME", qPrintable(m_home.path()), 1);
    const QString op1 = m_home.filePath("data/users/op1");
    const QString op2 = m_home.filePath("data/users/op2");
    ASSERT_EQ(OVK_Client_Init(0, &noteLibrary, 0), 0);
    ASSERT_GT(OVK_Client_AddUser("op1", "pw", 0xFFFF), 0);
    ASSERT_EQ(OVK_Client_UserLogin("op1", "pw", OVK_PLATFORM_LOCAL, nullptr), 1);
    OVK_RecordSettings settings;
    settings.Disks = {(op1 + "/").toStdString()};
    ASSERT_EQ(OVK_Client_SetRecordSettings(&settings), 1);
    const int device = OVK_Client_AddDeviceByIP("127.0.0.1", m_sim->devicePort(0), "admin", "",
                                                OVK_VENDOR_NATIVE, "Recorder", 0);
    ASSERT_GT(device, 0);
    ASSERT_NO_FATAL_FAILURE(recordTwoWindows(device, op1 + "/Records"));
    // Both files hold pictures of a few seconds.
    ASSERT_TRUE(waitFor(
        [&] {
            const QList<qint64> sizes = fileSizes(op1 + "/Records");
            return sizes.size() == 2 && std::min(sizes[0], sizes[1]) > 32768;
        },
        kPrepareMs));
    for (int window : {0, 1})
        ASSERT_EQ(OVK_Client_StopManualRecord(window), OVK_SUCCESS);
    ASSERT_TRUE(
        waitFor([&] { return listedLocally(device, 0) == 1 && listedLocally(device, 1) == 1; },
                kPrepareMs));
    ASSERT_EQ(OVK_Client_UnInit(), 0);

    ASSERT_EQ(OVK_Client_Init(0, nullptr, 0), 0);
    ASSERT_EQ(OVK_Client_UserLogin("admin", "watch", OVK_PLATFORM_LOCAL, nullptr), 1);
    ASSERT_EQ(OVK_Client_EditUser("op1", "op2", "pw", 0xFFFF), 1);
    ASSERT_EQ(OVK_Client_UnInit(), 0);
    unsetenv("ULP_HOME");
    ASSERT_EQ(fileSizes(op2 + "/Records").size(), 2);

    // The machine's disk list offers the home folder: the account's folder here.
    ASSERT_TRUE(m_program.start({ULP_PROGRAM}, SpawnedProcess::Pipe::None,
                                environment({{"ULP_E2E_USER", "op2"},
                                             {"ULP_E2E_PASSWORD", "pw"},
                                             {"ULP_E2E_LOCAL_RECORDS", "Recorder"},
                                             {"HOME", op2.toStdString()}}),
                                outputFile().toStdString()));
    const bool succeeded = m_program.waitForSuccess(kSessionMs);
    ASSERT_FALSE(m_program.running()) << "the program did not end";

    const DriverReport report(reportFile());
    ASSERT_TRUE(report.finished()) << "the driver did not finish its session";
    EXPECT_EQ(report.result("step", "login"), "ok");
    EXPECT_EQ(joined(report.names("record")), "Channel1, Channel2") << report.text().toStdString();
    EXPECT_EQ(joined(report.fields("disks")), (op2 + "/").toStdString())
        << report.text().toStdString();
    EXPECT_TRUE(succeeded) << "the program ended with a failure status";
}

namespace {

class ReaddedRecorder : public BuiltProgram, public testing::WithParamInterface<bool>
{
protected:
    void TearDown() override
    {
        BuiltProgram::TearDown();
        m_windowManager.stop();
    }

    WindowManagerProcess m_windowManager;
};

} // namespace

// A recorder records two channels and is removed, and added again in the next library run by its
// address and port: in the program, with or without a window manager, its Local playback lists
// the recordings made before the removal.
TEST_P(ReaddedRecorder, LocalPlaybackListsTheRecordingsMadeBeforeItsRemoval)
{
    if (GetParam()) {
        if (WindowManagerProcess::program().isEmpty())
            GTEST_SKIP() << "openbox is not installed";
        ASSERT_TRUE(m_windowManager.start());
    }
    writeSettings();
    QSettings(m_home.filePath("config.ini"), QSettings::IniFormat)
        .setValue("GUI/showwizard", false);
    setenv("ULP_HOME", qPrintable(m_home.path()), 1);
    const QString records = m_home.filePath("records");
    const char* admin = "admin";
    const char* password = "watch";
    // What an earlier case of the process left goes: its list once this home's list is loaded.
    const auto loaded = [&] {
        return waitFor([] { return !CDataCenter::instance()->reloadPending(); }, kPrepareMs);
    };
    g_loggedIn = 0;
    g_openedWindows = 0;
    ASSERT_EQ(OVK_Client_Init(0, &noteLibrary, 0), 0);
    ASSERT_EQ(OVK_Client_UserLogin(admin, password, OVK_PLATFORM_LOCAL, nullptr), 1);
    ASSERT_TRUE(loaded());
    OVK_RecordSettings settings;
    settings.Disks = {(records + "/").toStdString()};
    ASSERT_EQ(OVK_Client_SetRecordSettings(&settings), 1);
    const auto addRecorder = [&] {
        return OVK_Client_AddDeviceByIP("127.0.0.1", m_sim->devicePort(0), "admin", "",
                                        OVK_VENDOR_NATIVE, "Recorder", 0);
    };
    const int device = addRecorder();
    ASSERT_GT(device, 0);
    ASSERT_NO_FATAL_FAILURE(recordTwoWindows(device, records));
    ASSERT_TRUE(waitFor(
        [&] {
            const QList<qint64> sizes = fileSizes(records);
            return sizes.size() == 2 && std::min(sizes[0], sizes[1]) > 32768;
        },
        kPrepareMs));
    for (int window : {0, 1})
        ASSERT_EQ(OVK_Client_StopManualRecord(window), OVK_SUCCESS);
    ASSERT_TRUE(
        waitFor([&] { return listedLocally(device, 0) == 1 && listedLocally(device, 1) == 1; },
                kPrepareMs));
    ASSERT_EQ(OVK_Client_RemoveDevice(device), 1);
    ASSERT_EQ(OVK_Client_UnInit(), 0);

    ASSERT_EQ(OVK_Client_Init(0, nullptr, 0), 0);
    ASSERT_EQ(OVK_Client_UserLogin(admin, password, OVK_PLATFORM_LOCAL, nullptr), 1);
    ASSERT_TRUE(loaded());
    EXPECT_GT(addRecorder(), 0);
    ASSERT_EQ(OVK_Client_UnInit(), 0);
    unsetenv("ULP_HOME");

    std::map<std::string, std::string> session{{"ULP_E2E_LOCAL_RECORDS", "Recorder"}};
    if (const QString shots = qEnvironmentVariable("ULP_E2E_SHOTS"); !shots.isEmpty()) {
        const QString folder = shots + (GetParam() ? "/openbox" : "/nowm");
        QDir().mkpath(folder);
        session["ULP_E2E_SHOTS"] = folder.toStdString();
    }
    ASSERT_TRUE(m_program.start({ULP_PROGRAM}, SpawnedProcess::Pipe::None, environment(session),
                                outputFile().toStdString()));
    const bool succeeded = m_program.waitForSuccess(kSessionMs);
    ASSERT_FALSE(m_program.running()) << "the program did not end";

    const DriverReport report(reportFile());
    ASSERT_TRUE(report.finished()) << "the driver did not finish its session";
    EXPECT_EQ(report.result("step", "login"), "ok");
    EXPECT_EQ(joined(report.names("record")), "Channel1, Channel2") << report.text().toStdString();
    EXPECT_TRUE(succeeded) << "the program ended with a failure status";
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, ReaddedRecorder, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Openbox" : "NoWindowManager");
                         });
