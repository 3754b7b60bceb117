// The gateway started in a temporary home folder: the real library behind it, the library's
// player sounding into the null device, the shared GUI state emptied.
#pragma once

#include "apphome.h"
#include "cappsettings.h"
#include "cappversioninfo.h"
#include "cglobaldata.h"
#include "cgloballogic.h"
#include "csqllogmanager.h"
#include "devsim.h"
#include "fancymessagebox.h"
#include "queuedspy.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QMetaMethod>
#include <QMutex>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <memory>

// Writes a mono 16-bit wave of a 440 Hz tone.
inline bool writeTone(const QString& path, int rate, int ms)
{
    const int samples = rate * ms / 1000;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 dataBytes = quint32(samples * 2);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2)
        << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (int i = 0; i < samples; ++i)
        out << qint16(8000 * std::sin(2 * M_PI * 440 * i / rate));
    return out.status() == QDataStream::Ok;
}

class GatewayFixture : public testing::Test
{
protected:
    // A LAN search's whole window: the native search gets half of it and each other kind a sixth,
    // time enough for the emulator's answers on a loaded machine.
    static constexpr int kLanSearchMs = 6000;

    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        {
            QSettings settings(m_home.filePath("config.ini"), QSettings::IniFormat);
            settings.setValue("Sound/PlaybackDevice", "null");
            settings.setValue("Sound/CaptureDevice", "null");
            configure(settings);
        }
        CAppSettings::resetForTest();
        CGlobalData::instance()->resetForTest();
        CSqlLogManager::setRowObserver([this](const OVK_LogInfo& row) {
            QMutexLocker lock(&m_rowsMutex);
            m_rows.append(row);
        });
        // Tips are shown on the GUI thread, where this receiver lives.
        QObject::connect(FancyMessageBox::instance(), &FancyMessageBox::tipShown, &m_tipReceiver,
                         [this](const QString& text) { m_tips.append(text); });
        m_gateway = CGlobalLogic::instance();
    }

    void TearDown() override
    {
        // The update checker (started by the first main tab bar) and the store's writer ask the
        // gateway: they stop first. The stopped store stays until the library, whose threads
        // still hand it rows and saving days, is down, as at the program's end.
        CAppVersionInfo::resetForTest();
        CSqlLogManager::shutdown();
        CGlobalLogic::destroyInstance();
        m_gateway = nullptr;
        if (m_sim)
            m_sim->stop();
        // Queued calls to the destroyed gateway's receivers are gone with it; drain the rest.
        QCoreApplication::processEvents();
        CSqlLogManager::resetForTest();
        CSqlLogManager::setRowObserver(nullptr);
        CGlobalData::instance()->resetForTest();
    }

    // Lets a test write global settings before the library reads them.
    virtual void configure(QSettings&) {}

    // Logs the library's local administrator in; the login row follows as an event.
    void loginAdmin()
    {
        ASSERT_EQ(m_gateway->userLogin("admin", "watch", OVK_PLATFORM_LOCAL, nullptr), 1);
    }

    // Waits until the library has caught up: it serves requests one after another and calls back
    // one at a time, so once the answer to a reboot of no device asked now has arrived, what was
    // asked or called back before it is done.
    void waitForLibraryToCatchUp()
    {
        constexpr long kNoSuchDevice = 99999;
        QueuedSpy results(m_gateway, &CGlobalLogic::notifyRebootResult);
        m_gateway->rebootDevice(kNoSuchDevice);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                for (qsizetype i = 0; i < results.size(); ++i)
                    if (results.at(i).at(0).toLongLong() == kNoSuchDevice)
                        return true;
                return false;
            },
            20000));
    }

    // Starts one emulated device and logs it in; its library id. The program's device trees
    // show it only in a group.
    int startDevice(DevSimDevice device, int vendor = OVK_VENDOR_NATIVE, int group = 0)
    {
        device.users = {{"admin", "pw", false}};
        DevSimConfig config;
        config.devices.push_back(device);
        m_sim = std::make_unique<DevSim>(config);
        std::string error;
        EXPECT_TRUE(m_sim->start(&error)) << error;
        QueuedSpy connected(m_gateway, &CGlobalLogic::deviceConnected);
        const int id =
            m_gateway->addDevice(group, false, "127.0.0.1", m_sim->devicePort(0), QString(),
                                 "admin", "pw", QString("dev%1").arg(++s_added), vendor);
        EXPECT_GT(id, 0);
        EXPECT_TRUE(connected.wait());
        return id;
    }

    // Starts emulated devices with these channel counts, each with its own serial and MAC.
    void startSim(std::initializer_list<int> channelCounts)
    {
        DevSimConfig config;
        for (int channels : channelCounts) {
            DevSimDevice d;
            d.serial = "SN" + std::to_string(channels);
            d.analogChannels = channels;
            d.mac = "00:11:22:33:44:" + std::to_string(channels + 10);
            d.users = {{"admin", "pw", false}};
            config.devices.push_back(d);
        }
        m_sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
    }

    // Client-log rows handed to the store since the test began.
    QList<OVK_LogInfo> rows() const
    {
        QMutexLocker lock(&m_rowsMutex);
        // A copy of its own: one sharing the list's data would drop its reference outside the
        // lock while a library thread appends to the list.
        return QList<OVK_LogInfo>(m_rows.cbegin(), m_rows.cend());
    }

    QList<OVK_LogInfo> rowsOf(int logType, int subType) const
    {
        QList<OVK_LogInfo> found;
        for (const OVK_LogInfo& row : rows())
            if (row.LogType == logType && row.SubLogType == subType)
                found.append(row);
        return found;
    }

    QStringList tips() const { return m_tips; }

    // Delivers one library message as the library does.
    void deliver(int type, int subType, intptr_t a3 = 0, intptr_t a4 = 0, intptr_t a5 = 0,
                 intptr_t a6 = 0, intptr_t a7 = 0, intptr_t a8 = 0)
    {
        CGlobalLogic::onCoreMessage(type, subType, a3, a4, a5, a6, a7, a8,
                                    reinterpret_cast<intptr_t>(m_gateway));
    }

    AppHome m_home;
    std::unique_ptr<DevSim> m_sim;
    CGlobalLogic* m_gateway = nullptr;
    // The library keeps its device list for the whole run, and names are unique in it.
    static inline int s_added = 0;
    mutable QMutex m_rowsMutex;
    QList<OVK_LogInfo> m_rows;
    QObject m_tipReceiver;
    QStringList m_tips;
};

// True when the spy recorded exactly these arguments once or more.
inline bool heard(const QueuedSpy& spy, const QVariantList& arguments)
{
    for (qsizetype i = 0; i < spy.size(); ++i)
        if (spy.at(i) == arguments)
            return true;
    return false;
}

// Records one signal picked by its meta method the way QueuedSpy does: queued, so the rows are
// only touched on the test's thread, whichever thread emits.
class QueuedMethodSpy : public QObject
{
public:
    QueuedMethodSpy(const QObject* sender, const QMetaMethod& signal) : m_signal(signal)
    {
        QMetaObject::connect(sender, signal.methodIndex(), this,
                             QObject::staticMetaObject.methodCount(), Qt::QueuedConnection);
    }

    // The connection calls the first method index past QObject's, which only this override
    // knows; the arguments are copies the queued call made.
    int qt_metacall(QMetaObject::Call call, int id, void** args) override
    {
        id = QObject::qt_metacall(call, id, args);
        if (id != 0 || call != QMetaObject::InvokeMetaMethod)
            return id;
        QVariantList row;
        for (int i = 0; i < m_signal.parameterCount(); ++i)
            row.append(QVariant(m_signal.parameterMetaType(i), args[i + 1]));
        m_rows.append(row);
        return -1;
    }

    // Waits until at least count rows arrived.
    bool waitFor(qsizetype count, int timeoutMs = 20000)
    {
        return QTest::qWaitFor([&] { return m_rows.size() >= count; }, timeoutMs);
    }
    qsizetype size() const { return m_rows.size(); }
    const QVariantList& at(qsizetype i) const { return m_rows.at(i); }

private:
    QMetaMethod m_signal;
    QList<QVariantList> m_rows;
};

// One queued spy on every signal of the gateway.
class GatewaySignals
{
public:
    explicit GatewaySignals(CGlobalLogic* gateway)
    {
        const QMetaObject& meta = CGlobalLogic::staticMetaObject;
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            const QMetaMethod method = meta.method(i);
            // A signal with default arguments has clones under the same name; one spy hears all.
            if (method.methodType() == QMetaMethod::Signal && !m_spies.count(method.name()))
                m_spies[method.name()] = std::make_unique<QueuedMethodSpy>(gateway, method);
        }
    }

    QueuedMethodSpy& of(const char* name) { return *m_spies.at(name); }

    int total() const
    {
        int count = 0;
        for (const auto& [name, spy] : m_spies)
            count += int(spy->size());
        return count;
    }

private:
    std::map<QByteArray, std::unique_ptr<QueuedMethodSpy>> m_spies;
};
