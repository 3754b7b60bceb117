// The device pages over the real library and item models, with emulated native and Dahua
// devices that the library's LAN search finds on loopback.
#pragma once

#include "modelfixture.h"

#include <QApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QToolButton>
#include <vector>

// The buttons carry the skin's object name, not the form's: they are found by their texts. The
// row-th of those with that text, null when there is none.
inline QToolButton* buttonWithText(const QWidget* parent, const QString& text, int row = 0)
{
    QList<QToolButton*> found;
    for (QToolButton* b : parent->findChildren<QToolButton*>())
        if (b->text() == text)
            found << b;
    return found.value(row);
}

// A device the LAN search finds at 127.0.0.1 on the port it listens on, so the library can log
// in to it by the searched address.
inline DevSimDevice lanDevice(int vendor, const char* serial, const char* mac, int port)
{
    DevSimDevice d;
    d.vendor = vendor;
    d.serial = serial;
    d.mac = mac;
    d.hostName = serial;
    d.address = "127.0.0.1";
    d.port = port;
    d.lanPort = port;
    d.users = {{"admin", "", false}};
    return d;
}

class DevicesFixture : public ModelFixture
{
protected:
    // The devices the emulator plays; none unless a test's fixture says so.
    virtual std::vector<DevSimDevice> devices() { return {}; }

    void configure(QSettings& settings) override
    {
        if (devices().empty())
            return;
        // A port found free may be taken by another test before the emulator binds it: the
        // emulator then tries again on new ports.
        std::string error;
        bool started = false;
        for (int attempt = 0; attempt < 5 && !started; ++attempt) {
            DevSimConfig config;
            config.devices = devices();
            m_sim = std::make_unique<DevSim>(config);
            started = m_sim->start(&error);
        }
        ASSERT_TRUE(started) << error;
        for (const char* layer : {"Native", "Dahua"}) {
            settings.setValue(QString("Search/%1Address").arg(layer), "127.0.0.1");
            settings.setValue(QString("Search/%1Port").arg(layer), m_sim->searchPort());
        }
        // Nobody answers discovery on this port.
        settings.setValue("Search/DiscoveryAddress", "127.0.0.1");
        settings.setValue("Search/DiscoveryPort", 9);
    }

    // A loopback TCP port that nothing listened on a moment ago.
    static int freePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    // Tips shown from now on, up to a marker tip that this shows last: what a step showed,
    // and proof that it showed nothing more.
    QStringList tipsOf(const std::function<void()>& step)
    {
        const qsizetype before = tips().size();
        step();
        FancyMessageBox::showMessage(QStringLiteral("<end>"));
        QStringList shown = tips().mid(before);
        shown.removeLast();
        return shown;
    }

    // A device the library lists, by id; an empty record when there is none.
    OVK_DeviceInfo device(int id) const
    {
        OVK_DeviceInfo d;
        m_gateway->getDeviceInfo(id, &d);
        return d;
    }

    QStringList groupNames() const
    {
        OVK_DeviceGroupInfo groups[128];
        int count = 128;
        m_gateway->getGroupList(groups, &count);
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << QString::fromLocal8Bit(groups[i].Name);
        return names;
    }
};
