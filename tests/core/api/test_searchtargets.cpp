// Where the library sends LAN searches and discovery probes: the global settings file's Search
// keys, taken at OVK_Client_Init.
#include "connectorfactory.h"
#include "devsim.h"
#include "dhnetsdk.h"
#include "isocketinterface.h"
#include "onvifclient.h"
#include "onvifdevicesim.h"
#include "ovkclient.h"
#include "recordedpeer.h"
#include "vantrel.h"

#include <QSettings>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace {

// A loopback port where nobody answers, so no test search ever leaves the machine.
constexpr int kSilentPort = 9;

// Reads the settings first and changes two fields, so the other ONVIF settings keep their values.
void pointOnvifDiscovery(const char* address, int port)
{
    ONVIF_Settings settings;
    ONVIF_GetSettings(&settings);
    std::strcpy(settings.discoveryAddress, address);
    settings.discoveryPort = port;
    ONVIF_SetSettings(&settings);
}

DevSimDevice device(int vendor, const char* address, const char* mac)
{
    DevSimDevice d;
    d.vendor = vendor;
    d.address = address;
    d.mac = mac;
    d.serial = std::string("SN-") + address;
    return d;
}

// Runs an emulator with one native and one Dahua device beside an ONVIF camera, all on this
// machine. A test sets the targets through the settings file or the layers, calls OVK_Client_Init
// and then searches.
class SearchTargetsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // Has to be set before OVK_Client_Init, which looks for config.ini in this folder.
        setenv("ULP_HOME", qPrintable(m_home.path()), 1);
        DevSimConfig config;
        config.devices = {device(DevSimDevice::kNative, "10.1.0.20", "00:11:22:33:44:50"),
                          device(DevSimDevice::kDahua, "10.1.0.30", "00:11:22:33:44:60")};
        m_sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        devsim::OnvifSimConfig camera;
        camera.rtsp = false;
        m_camera = std::make_unique<devsim::OnvifDeviceSim>(camera);
        ASSERT_TRUE(m_camera->start());
    }

    // The search targets belong to the layers and outlive a test, so they go back to the broadcast
    // and multicast addresses here. The library is shut down before the devices it may still be
    // talking to.
    void TearDown() override
    {
        OVK_Client_UnInit();
        VT_SetSearchTarget("255.255.255.255", 34569);
        DHN_SetSearchTarget("255.255.255.255", 37810);
        pointOnvifDiscovery("239.255.255.250", 3702);
        m_camera->stop();
        m_sim->stop();
        unsetenv("ULP_HOME");
    }

    void writeTargets(int nativePort, int dahuaPort, int discoveryPort)
    {
        // The destructor writes the file when the function returns, so the keys are on disk before
        // the test calls OVK_Client_Init.
        QSettings settings(m_home.filePath("config.ini"), QSettings::IniFormat);
        settings.setValue("Search/NativeAddress", "127.0.0.1");
        settings.setValue("Search/NativePort", nativePort);
        settings.setValue("Search/DahuaAddress", "127.0.0.1");
        settings.setValue("Search/DahuaPort", dahuaPort);
        settings.setValue("Search/DiscoveryAddress", "127.0.0.1");
        settings.setValue("Search/DiscoveryPort", discoveryPort);
    }

    // Address/vendor of every device a search lists.
    std::map<std::string, int> search()
    {
        OVK_LanDeviceInfo found[12];
        // Goes in as the room in the array and comes back as the number of devices found.
        int32_t count = 12;
        EXPECT_EQ(OVK_Client_SearchDevice(found, &count, true, 3000), 0);
        std::map<std::string, int> seen;
        // Keyed by address: two entries with the same address would show as one.
        for (int i = 0; i < count; ++i)
            seen[found[i].IP] = found[i].Vendor;
        return seen;
    }

    QTemporaryDir m_home;
    std::unique_ptr<DevSim> m_sim;
    std::unique_ptr<devsim::OnvifDeviceSim> m_camera;
};

TEST_F(SearchTargetsTest, SearchReachesTheTargetsTheSettingsName)
{
    // One emulator port serves both the native and the Dahua search; the camera has its own
    // discovery port.
    writeTargets(m_sim->searchPort(), m_sim->searchPort(), m_camera->discoveryPort());
    OVK_Client_Init(0, nullptr, 0);

    const std::map<std::string, int> expected{{"10.1.0.20", OVK_VENDOR_NATIVE},
                                              {"10.1.0.30", OVK_VENDOR_DAHUA},
                                              {"127.0.0.1", OVK_VENDOR_ONVIF}};
    EXPECT_EQ(search(), expected);
}

TEST_F(SearchTargetsTest, AnAbsentKeyLeavesTheLayersTarget)
{
    // No settings file is written in this test, so the targets set here must survive
    // OVK_Client_Init. Only the native one leads to a device.
    VT_SetSearchTarget("127.0.0.1", m_sim->searchPort());
    DHN_SetSearchTarget("127.0.0.1", kSilentPort);
    pointOnvifDiscovery("127.0.0.1", kSilentPort);
    OVK_Client_Init(0, nullptr, 0);

    const std::map<std::string, int> expected{{"10.1.0.20", OVK_VENDOR_NATIVE}};
    EXPECT_EQ(search(), expected);
}

TEST_F(SearchTargetsTest, AMissingPortTakesTheLayersDefault)
{
    writeTargets(m_sim->searchPort(), m_sim->searchPort(), m_camera->discoveryPort());
    // The temporary object writes its change at the end of this statement, before the library
    // reads the file.
    QSettings(m_home.filePath("config.ini"), QSettings::IniFormat).remove("Search/DiscoveryPort");
    OVK_Client_Init(0, nullptr, 0);

    ONVIF_Settings settings;
    ONVIF_GetSettings(&settings);
    EXPECT_STREQ(settings.discoveryAddress, "127.0.0.1");
    // The address key alone is enough to replace the target. The port then falls back to 3702 and
    // does not keep what the layer had before.
    EXPECT_EQ(settings.discoveryPort, 3702);
}

// One meaning of a LAN search on every road: true with the entries found, false with the count
// untouched when nobody answered.
TEST_F(SearchTargetsTest, EachRoadAnswersASearchTheSameWay)
{
    OVK_Client_Init(0, nullptr, 0);
    const std::pair<const char*, int> roads[] = {
        {"native", OVK_VENDOR_NATIVE}, {"Dahua", OVK_VENDOR_DAHUA}, {"ONVIF", OVK_VENDOR_ONVIF}};
    // Targets are changed between searches without a new OVK_Client_Init, so a connector has to
    // use the target in force when it searches.
    for (const bool answered : {true, false}) {
        VT_SetSearchTarget("127.0.0.1", answered ? m_sim->searchPort() : kSilentPort);
        DHN_SetSearchTarget("127.0.0.1", answered ? m_sim->searchPort() : kSilentPort);
        pointOnvifDiscovery("127.0.0.1", answered ? m_camera->discoveryPort() : kSilentPort);
        for (const auto& [name, vendor] : roads) {
            ISocketInterFace* connector = getConnector(0, vendor);
            ASSERT_NE(connector, nullptr) << name;
            OVK_LanDeviceInfo found[4];
            int count = 4;
            EXPECT_EQ(connector->searchLanDevices(found, 4, &count, 300), answered)
                << name << (answered ? " answered" : " silent");
            // Each road has one device to find. When silent, the count must still be the 4 passed
            // in.
            EXPECT_EQ(count, answered ? 1 : 4) << name << (answered ? " answered" : " silent");
        }
    }
}

TEST_F(SearchTargetsTest, CameraAnsweringWithAPlainUuidEndpointHasItsSerial)
{
    // Many cameras leave out the "urn:" of their endpoint reference.
    RecordedPeer camera([](const RecordedPeer& peer, const RecordedPeer::Request& r) {
        return peer.probeMatches(r.body, "uuid:6f0c1a52-3b7e-4c1d-8a9e-020000a1b2c3");
    });
    ASSERT_TRUE(camera.start());
    // With the other two searches sent to the silent port, the one entry expected below can come
    // from the camera alone.
    writeTargets(kSilentPort, kSilentPort, camera.discoveryPort());
    OVK_Client_Init(0, nullptr, 0);

    // Without a serial nor a MAC the camera would not be listed at all.
    OVK_LanDeviceInfo found[12];
    int32_t count = 12;
    EXPECT_EQ(OVK_Client_SearchDevice(found, &count, true, 3000), 0);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(found[0].IP, "127.0.0.1");
    EXPECT_EQ(found[0].Vendor, OVK_VENDOR_ONVIF);
    // The prefix and the hyphens go, which leaves 32 digits; the serial keeps the first 31, so the
    // final 3 is cut.
    EXPECT_STREQ(found[0].SerialNO, "6f0c1a523b7e4c1d8a9e020000a1b2c");
}

} // namespace
