/*
 * Runs pairs of device records through OVK_SameDevice and compares each answer with the expected
 * one, using a small table of test host names in place of real name lookups. record() builds both
 * sides of a pair, and the test walks the pairs in a loop, so a new rule needs just a new row.
 */
#include "ovkdeviceidentity.h"
#include "testhosts.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// strncpy writes at most one byte less than the field holds, so the final byte keeps the value a
// new OVK_DeviceInfo gives it.
OVK_DeviceInfo record(const char* address, int port, int loginType = OVK_LOGIN_BY_ADDRESS,
                      const char* serial = "", int vendor = OVK_VENDOR_NATIVE)
{
    OVK_DeviceInfo d;
    std::strncpy(d.Address, address, sizeof d.Address - 1);
    std::strncpy(d.CloudID, serial, sizeof d.CloudID - 1);
    d.Port = port;
    d.LoginType = loginType;
    d.Vendor = vendor;
    return d;
}

} // namespace

// One device is what an address and port reach, however the address is spelled: a host name
// stands for the address it resolves to, both ways round; a name that resolves nowhere is
// compared as spelled. Reached by serial, one maker's serial is one device.
TEST(DeviceIdentity, RecordsAreOneDeviceByWhatTheyReachNotHowTheyAreSpelled)
{
    const TestHosts hosts{
        {"camera.test", "127.0.0.1"}, {"gate.test", "127.0.0.1"}, {"yard.test", "10.0.0.9"}};
    // Two records with neither address nor serial are expected to differ: equal blanks prove
    // nothing. The leading space and capitals in " Camera.Test" must not matter.
    const struct
    {
        const char* what;
        OVK_DeviceInfo a;
        OVK_DeviceInfo b;
        bool same;
    } cases[] = {
        {"one address", record("127.0.0.1", 24106), record("127.0.0.1", 24106), true},
        {"a name beside its address", record("camera.test", 24106), record("127.0.0.1", 24106),
         true},
        {"an address beside a name of it", record("127.0.0.1", 24106),
         record(" Camera.Test", 24106), true},
        {"two names of one address", record("gate.test", 24106), record("camera.test", 24106),
         true},
        {"a name of another address", record("yard.test", 24106), record("127.0.0.1", 24106),
         false},
        {"a name beside its address at another port", record("camera.test", 24106),
         record("127.0.0.1", 24107), false},
        {"a name that resolves nowhere, spelled alike", record("nowhere.test", 80),
         record("NOWHERE.test", 80), true},
        {"a name that resolves nowhere beside an address", record("nowhere.test", 80),
         record("127.0.0.1", 80), false},
        {"no address", record("", 0, OVK_LOGIN_BY_CLOUD_ID), record("", 0, OVK_LOGIN_BY_CLOUD_ID),
         false},
        {"one maker's serial", record("", 0, OVK_LOGIN_BY_CLOUD_ID, "SN9"),
         record("", 0, OVK_LOGIN_BY_CLOUD_ID, "sn9"), true},
        {"another maker's serial", record("", 0, OVK_LOGIN_BY_CLOUD_ID, "SN9"),
         record("", 0, OVK_LOGIN_BY_CLOUD_ID, "SN9", OVK_VENDOR_DAHUA), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OVK_SameDevice(c.a, c.b), c.same);
        // Asked the other way round too, since the answer may not depend on which record comes
        // first.
        EXPECT_EQ(OVK_SameDevice(c.b, c.a), c.same);
    }
    EXPECT_EQ(OVK_Client_SameDevice(nullptr, &cases[0].a), 0);
}
