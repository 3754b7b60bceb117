// The automatic address change of native devices, against a stand-in device layer and a PC
// address the test chooses.
#include "callbacklog.h"
#include "cclientcontext.h"
#include "cdatacenter.h"
#include "cdeviceprobe.h"
#include "clogicmdl.h"
#include "clogindevicemdl.h"
#include "fakeconnector.h"
#include "libraryfixture.h"
#include "waitfor.h"

#include <cstring>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <string>

namespace {

OVK_LanDeviceInfo lanEntry(const char* serial, const char* mac, const char* ip)
{
    OVK_LanDeviceInfo lan;
    std::strncpy(lan.SerialNO, serial, sizeof lan.SerialNO - 1);
    std::strncpy(lan.MAC, mac, sizeof lan.MAC - 1);
    std::strncpy(lan.IP, ip, sizeof lan.IP - 1);
    return lan;
}

class AutoAddressTest : public LibraryFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LibraryFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(loadDeviceList("tester"));
        CLoginDeviceMdl::setConnectorSource(
            [this](int, int vendor) { return vendor == OVK_VENDOR_NATIVE ? &m_device : nullptr; });
        CLoginDeviceMdl::setAddressSource([] {
            return CLoginDeviceMdl::PcAddress{"aa:bb:cc:dd:ee:ff", "192.168.1.20", "255.255.255.0"};
        });
        // A device that was moved answers at its new address.
        CDeviceProbe::setProbe([this](const char* host, int) {
            for (const NetChangeRequest& r : m_device.netChanges())
                if (std::strcmp(r.lan.IP, host) == 0)
                    return true;
            std::lock_guard lock(m_mutex);
            return m_answering.count(host) > 0;
        });
        init(m_log);
        ASSERT_EQ(OVK_Client_EnableAutoModDeviceIP(true), 1);
    }

    void TearDown() override
    {
        LibraryFixture::TearDown();
        CLoginDeviceMdl::setConnectorSource({});
        CLoginDeviceMdl::setAddressSource({});
    }

    void answers(const char* host)
    {
        std::lock_guard lock(m_mutex);
        m_answering.insert(host);
    }

    // A native device at an address, known by the serial and MAC of its LAN answer. The record
    // carries them from the start: the login thread takes a device up as soon as it is added,
    // and one without a MAC logs in where it is.
    int addDevice(const char* address, const char* serial, const char* mac)
    {
        OVK_DeviceInfo device;
        std::strcpy(device.Name, serial);
        std::strcpy(device.UserName, "admin");
        std::strcpy(device.Address, address);
        std::strcpy(device.CloudID, serial);
        std::strcpy(device.MAC, mac);
        device.LoginType = OVK_LOGIN_BY_ADDRESS;
        device.Port = 34567;
        device.Vendor = OVK_VENDOR_NATIVE;
        const int id = CDataCenter::instance()->addDevice(&device);
        EXPECT_GT(id, 0);
        return id;
    }

    CallbackLog m_log;
    FakeConnector m_device;
    std::mutex m_mutex;
    std::set<std::string> m_answering;
};

} // namespace

TEST_F(AutoAddressTest, SilentDeviceMovesToTheFirstFreeAddressOfThePcsSubnet)
{
    CDataCenter* center = CDataCenter::instance();
    center->updateLanDevice("SN5_MAC5", lanEntry("SN5", "MAC5", "192.168.1.99"));
    center->updateLanDevice("SN6_MAC6", lanEntry("SN6", "MAC6", "192.168.1.12"));
    answers("192.168.1.11");
    const int id = addDevice("192.168.1.99", "SN5", "MAC5");

    ASSERT_TRUE(waitFor([&] { return !m_device.netChanges().empty(); }));
    // The login follows the move; the moved device answers, so it is not moved again.
    const int loginsBefore = m_device.logins;
    ASSERT_TRUE(waitFor([&] { return m_device.logins > loginsBefore + 1; }));
    const std::vector<NetChangeRequest> changes = m_device.netChanges();
    ASSERT_EQ(changes.size(), 1u);
    const NetChangeRequest& r = changes[0];
    EXPECT_STREQ(r.lan.IP, "192.168.1.13");
    EXPECT_STREQ(r.lan.Netmask, "255.255.255.0");
    EXPECT_STREQ(r.lan.Gateway, "192.168.1.1");
    EXPECT_STREQ(r.lan.MAC, "MAC5");
    EXPECT_STREQ(r.userName, "admin");
    EXPECT_STREQ(r.password, "");
    EXPECT_STREQ(r.pcMac, "aa:bb:cc:dd:ee:ff");
    EXPECT_EQ(r.flag, 1);

    OVK_DeviceInfo moved;
    ASSERT_EQ(OVK_Client_GetDeviceInfo(id, &moved), OVK_SUCCESS);
    EXPECT_STREQ(moved.Address, "192.168.1.13");
    OVK_LanDeviceInfo stored;
    ASSERT_EQ(center->findLanDevice("SN5_MAC5", &stored), 1);
    EXPECT_STREQ(stored.IP, "192.168.1.13");
}

TEST_F(AutoAddressTest, RefusedChangeLeavesTheAddressAndStillTriesTheLogin)
{
    m_device.netChangeResult = -1;
    CDataCenter::instance()->updateLanDevice("SN5_MAC5", lanEntry("SN5", "MAC5", "192.168.1.99"));
    const int id = addDevice("192.168.1.99", "SN5", "MAC5");
    ASSERT_TRUE(waitFor([&] { return !m_device.netChanges().empty(); }));
    const int loginsBefore = m_device.logins;
    ASSERT_TRUE(waitFor([&] { return m_device.logins > loginsBefore; }));
    OVK_DeviceInfo d;
    OVK_Client_GetDeviceInfo(id, &d);
    EXPECT_STREQ(d.Address, "192.168.1.99");
}

TEST_F(AutoAddressTest, DeviceSharingItsAddressButMissingFromTheSearchWaitsWithoutLogin)
{
    CDataCenter* center = CDataCenter::instance();
    center->updateLanDevice("A_1", lanEntry("A", "1", "192.168.1.40"));
    center->updateLanDevice("B_2", lanEntry("B", "2", "192.168.1.40"));
    answers("192.168.1.40");
    const int id = addDevice("192.168.1.40", "SN7", "MAC7");
    ASSERT_TRUE(waitFor([&] {
        const std::list<int> later =
            dynamic_cast<CLoginDeviceMdl*>(CClientContext::instance().logic()->module(MODULE_LOGIN))
                ->loginLaterList();
        return std::find(later.begin(), later.end(), id) != later.end();
    }));
    EXPECT_EQ(m_device.logins, 0);
    EXPECT_TRUE(m_device.netChanges().empty());
}

// Typed in by hand, the device has no MAC a search could ever file it under: it is not held
// back for a search, it logs in where it is.
TEST_F(AutoAddressTest, DeviceTypedInByHandAtASharedAddressLogsInWhereItIs)
{
    CDataCenter* center = CDataCenter::instance();
    center->updateLanDevice("A_1", lanEntry("A", "1", "192.168.1.40"));
    center->updateLanDevice("B_2", lanEntry("B", "2", "192.168.1.40"));
    answers("192.168.1.40");
    const int id = OVK_Client_AddDeviceByIP("192.168.1.40", 34567, "admin", "", OVK_VENDOR_NATIVE,
                                            "by hand", 0);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(waitFor([&] { return m_device.logins > 0; }));
    EXPECT_TRUE(m_device.netChanges().empty());
    OVK_DeviceInfo d;
    ASSERT_EQ(OVK_Client_GetDeviceInfo(id, &d), OVK_SUCCESS);
    EXPECT_STREQ(d.Address, "192.168.1.40");
}
