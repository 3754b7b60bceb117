// The item models over the real library: the gateway started in a temporary home, the skin
// loaded, the manager built on it and taken down after the library, as the program does.
#pragma once

#include "cmodelmanager.h"
#include "gatewayfixture.h"
#include "skin.h"
#include "waitfor.h"

#include <QIcon>
#include <QImage>
#include <QStandardItem>
#include <QStandardItemModel>
#include <cstring>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ULP_MODEL_TESTS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ULP_MODEL_TESTS_ASAN 1
#endif
#endif
#ifdef ULP_MODEL_TESTS_ASAN
#include <sanitizer/asan_interface.h>
#endif

class ModelFixture : public GatewayFixture
{
protected:
    void SetUp() override
    {
        GatewayFixture::SetUp();
        if (HasFatalFailure())
            return;
        loadSkin();
        m_manager = CModelManager::instance();
    }

    void TearDown() override
    {
        // The library may still fill a channel-name buffer until it is uninitialised; the store
        // stays, stopped, until then.
        CSqlLogManager::shutdown();
        CGlobalLogic::destroyInstance();
        CModelManager::destroyInstance();
        m_manager = nullptr;
        GatewayFixture::TearDown();
    }

    // Logs the administrator in and waits until the library has opened the user's stores.
    void logIn()
    {
        loginAdmin();
        ASSERT_TRUE(settle([&] { return !rowsOf(0, 1).isEmpty(); }));
    }

    QStandardItemModel* model(CModelManager::ModelType type) const
    {
        return m_manager->model(type);
    }

    // Waits, handling events, until the condition holds; false after the limit.
    static bool settle(const std::function<bool()>& condition, int limitMs = 20000)
    {
        return waitFor(
            [&] {
                QCoreApplication::processEvents();
                return condition();
            },
            limitMs);
    }

    // Starts an emulator with these devices before the library does, and points the native and
    // Dahua LAN searches at it.
    void startLanSim(QSettings& settings, const std::vector<DevSimDevice>& devices)
    {
        DevSimConfig config;
        config.devices = devices;
        m_sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        for (const char* layer : {"Native", "Dahua"}) {
            settings.setValue(QString("Search/%1Address").arg(layer), "127.0.0.1");
            settings.setValue(QString("Search/%1Port").arg(layer), m_sim->searchPort());
        }
    }

    CModelManager* m_manager = nullptr;
};

// A device as the emulator's LAN search reports it, named by its serial.
inline DevSimDevice lanDevice(int vendor, const char* address, const char* serial, const char* mac)
{
    DevSimDevice d;
    d.vendor = vendor;
    d.address = address;
    d.serial = serial;
    d.mac = mac;
    d.hostName = serial;
    d.users = {{"admin", "pw", false}};
    return d;
}

// A device record as the library hands it out.
inline OVK_DeviceInfo deviceRecord(int id, int group, const char* name, int channels, int type = 0,
                                   int vendor = OVK_VENDOR_NATIVE)
{
    OVK_DeviceInfo d;
    d.ID = id;
    d.GroupID = group;
    std::strncpy(d.Name, name, sizeof d.Name - 1);
    std::strcpy(d.Address, "10.0.0.9");
    d.Port = 34567;
    d.AnalogChan = channels;
    d.DeviceType = type;
    d.Vendor = vendor;
    return d;
}

inline OVK_DeviceGroupInfo groupRecord(int id, const char* name)
{
    OVK_DeviceGroupInfo g;
    g.ID = id;
    std::strncpy(g.Name, name, sizeof g.Name - 1);
    return g;
}

// True when the item shows the skin's picture of that path.
inline bool showsIcon(const QStandardItem* item, const char* path)
{
    const QImage expected = QIcon(skinPath() + path).pixmap(16, 16).toImage();
    return item && !expected.isNull() && item->icon().pixmap(16, 16).toImage() == expected;
}

// True when the sanitizer holds the memory as freed; false without the sanitizer, where the
// callers skip the check.
inline bool isFreed(const void* memory)
{
#ifdef ULP_MODEL_TESTS_ASAN
    return __asan_address_is_poisoned(memory) != 0;
#else
    (void)memory;
    return false;
#endif
}

inline constexpr bool kCanSeeFrees =
#ifdef ULP_MODEL_TESTS_ASAN
    true;
#else
    false;
#endif

inline QStringList childTexts(const QStandardItem* item)
{
    QStringList texts;
    for (int row = 0; item && row < item->rowCount(); ++row)
        texts << item->child(row)->text();
    return texts;
}

inline QStringList rowTexts(const QStandardItemModel* model, int row)
{
    QStringList texts;
    for (int column = 0; column < model->columnCount(); ++column) {
        const QStandardItem* item = model->item(row, column);
        texts << (item ? item->text() : QStringLiteral("<none>"));
    }
    return texts;
}
