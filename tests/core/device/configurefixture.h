// The configuration exports and module end to end: the library started, a user logged in, two
// native devices played by the emulator on loopback; what the configuration test files share.
#pragma once

#include "capptthread.h"
#include "cconfigurehandle.h"
#include "cdatacenter.h"
#include "clogindevicemdl.h"
#include "connectorfactory.h"
#include "ctiming.h"
#include "fakeconnector.h"
#include "libraryfixture.h"
#include "sanitizerslowdown.h"
#include "vantrel.h"
#include "waitfor.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

constexpr int kBitRateInts = 32;
// The LAN search's window: all of it is waited for, so it is short. The emulator's answers must
// still come within its native half.
constexpr int kLanSearchMs = answerWindowMs(600);

// The program's side of the callback, copying what the pointers of a row show during the call.
struct Recorder
{
    struct Row
    {
        OVK_ClientMessage m{};
        OVK_LogInfo log{};             // 1/10
        std::vector<int32_t> bitRates; // 4/2, 4/3
        size_t copiesHeld = 0;         // the library's copies of records while a 4/x is heard
    };
    std::mutex mutex;
    std::vector<Row> rows;

    static void OVK_CALL record(int32_t type, int32_t subType, intptr_t a3, intptr_t a4,
                                intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8, intptr_t user)
    {
        auto* self = reinterpret_cast<Recorder*>(user);
        Row row;
        row.m = {type, subType, a3, a4, a5, a6, a7, a8, user};
        if (type == OVK_MSG_DEVICE && subType == 10 && a6)
            std::memcpy(&row.log, reinterpret_cast<const void*>(a6), sizeof row.log);
        if (type == OVK_MSG_CONFIG && (subType == 2 || subType == 3) && a6) {
            const auto* list = reinterpret_cast<const int32_t*>(a6);
            row.bitRates.assign(list, list + kBitRateInts);
        }
        if (type == OVK_MSG_CONFIG)
            row.copiesHeld = CConfigureHandle::instance()->copiesInFlight();
        std::lock_guard lock(self->mutex);
        self->rows.push_back(row);
    }

    std::vector<Row> of(int type, int subType = -1)
    {
        std::lock_guard lock(mutex);
        std::vector<Row> out;
        for (const Row& r : rows)
            if (r.m.type == type && (subType < 0 || r.m.subType == subType))
                out.push_back(r);
        return out;
    }
    size_t count(int type, int subType = -1) { return of(type, subType).size(); }
    void clear()
    {
        std::lock_guard lock(mutex);
        rows.clear();
    }
};

// A vendor's LAN search that answers with fixed entries.
class LanAnswers : public FakeConnector
{
public:
    explicit LanAnswers(std::vector<OVK_LanDeviceInfo> answers) : m_answers(std::move(answers)) {}
    bool searchLanDevices(OVK_LanDeviceInfo* out, int capacity, int* count, int timeoutMs) override
    {
        asked.push_back({capacity, timeoutMs});
        const int n = std::min<int>(capacity, int(m_answers.size()));
        std::copy(m_answers.begin(), m_answers.begin() + n, out);
        *count = n;
        return true;
    }
    std::vector<std::pair<int, int>> asked; // capacity, time-out

private:
    std::vector<OVK_LanDeviceInfo> m_answers;
};

inline OVK_LanDeviceInfo lanEntry(const char* ip, const char* serial, const char* mac, int vendor)
{
    OVK_LanDeviceInfo e;
    std::strcpy(e.IP, ip);
    std::strcpy(e.SerialNO, serial);
    std::strcpy(e.MAC, mac);
    e.Vendor = vendor;
    return e;
}

class ConfigureTest : public LibraryFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LibraryFixture::SetUp());
        // A busy machine answers late, not wrong; no read here is meant to run out of time.
        CTiming::instance().nativeConfigMs = 20000;
        DevSimConfig config;
        for (int i = 0; i < 2; ++i) {
            DevSimDevice d;
            d.serial = "SN000" + std::to_string(i + 1);
            d.users = {{"admin", "pw", false}};
            d.analogChannels = 4;
            d.mac = "00:11:22:33:44:5" + std::to_string(i);
            d.address = "10.1.0." + std::to_string(20 - i); // the second sorts first
            d.hostName = "cam" + std::to_string(i);
            config.devices.push_back(d);
        }
        ASSERT_TRUE(startSim(config, &m_sim));
        // Only the native connector searches: no other vendor's discovery leaves the test.
        CLoginDeviceMdl::setConnectorSource([this](int type, int vendor) -> ISocketInterFace* {
            if (vendor == OVK_VENDOR_NATIVE)
                return getConnector(type, vendor);
            return m_extraConnectors.count(vendor) ? m_extraConnectors[vendor] : nullptr;
        });

        init(m_events);
        VT_SetSearchTarget("127.0.0.1", m_sim->searchPort());
        for (int i = 0; i < 2; ++i)
            m_ids.push_back(storeDevice(("cam" + std::to_string(i)).c_str(), m_sim->devicePort(i)));
        ASSERT_NO_FATAL_FAILURE(loginAdmin());
        for (int id : m_ids)
            ASSERT_TRUE(waitFor([&] { return CDataCenter::instance()->deviceLoginState(id) == 2; }))
                << id;
    }

    void TearDown() override
    {
        LibraryFixture::TearDown();
        CLoginDeviceMdl::setConnectorSource({});
    }

    // A native device where nothing listens: it never logs in.
    static int addAbsentDevice()
    {
        return OVK_Client_AddDeviceByIP("127.0.0.1", 1, "admin", "pw", OVK_VENDOR_NATIVE, "absent",
                                        0);
    }

    // Posts a request as the live-view side does for a PTZ command.
    static void postPtz(int code, int device, int channel, int command, int value, int stop)
    {
        ProcessMessage m;
        m.code = code;
        m.args[kArgDevice] = device;
        m.args[0] = channel;
        m.args[1] = command;
        m.args[2] = value;
        m.args[8] = stop;
        CAppThread::post(m);
    }

    LanAnswers* lanVendor(int vendor, std::vector<OVK_LanDeviceInfo> answers)
    {
        auto connector = std::make_unique<LanAnswers>(std::move(answers));
        LanAnswers* raw = connector.get();
        m_ownedConnectors.push_back(std::move(connector));
        m_extraConnectors[vendor] = raw;
        return raw;
    }

    Recorder m_events;
    DevSim* m_sim = nullptr;
    std::vector<int> m_ids;
    std::map<int, ISocketInterFace*> m_extraConnectors;
    // Stand-in connectors outlive the library, which still reaches them as it stops.
    std::vector<std::unique_ptr<ISocketInterFace>> m_ownedConnectors;
};
