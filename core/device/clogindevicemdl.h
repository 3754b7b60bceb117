// The device login module: keeps the devices of the list logged in. It logs queued devices in one
// at a time at a fixed pace, answers other modules' login requests, turns a lost connection into
// a new login, hands device alarms to the application side in arrival order and, when switched
// on, moves a native device off an unusable address before its login.
#pragma once

#include "cframeparts.h"
#include "cprocessbase.h"

#include <QByteArray>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

class CClientContext;
class ISocketInterFace;
struct OVK_DeviceInfo;
struct OVK_LanDeviceInfo;

// One device alarm as the vendor library reported it.
struct AlarmRecord
{
    static constexpr int kMessageBytes = 256;

    int32_t deviceId = 0;
    int32_t loginHandle = 0;
    uint8_t reserved[64] = {};
    int32_t kind = 0;
    uint8_t message[kMessageBytes] = {};
    int32_t length = 0;
};

class CLoginDeviceMdl : public CProcessBase, public ILoginControl
{
public:
    // The PC's own network face the automatic address change works from.
    struct PcAddress
    {
        QByteArray mac;     // "aa:bb:cc:dd:ee:ff"
        QByteArray ip;      // dotted IPv4
        QByteArray netmask; // dotted IPv4
    };
    using AddressSource = std::function<std::optional<PcAddress>()>;
    using ConnectorSource = std::function<ISocketInterFace*(int deviceType, int vendor)>;

    explicit CLoginDeviceMdl(CLogicMdl* hub);
    ~CLoginDeviceMdl() override;

    void loginNow(int deviceId) override { queueLoginNow(deviceId); }
    void loginLater(int deviceId) override { queueLoginLater(deviceId); }
    void relogin(int deviceId) override;
    void setAutoModifyIp(int enable) override { m_autoModifyIp = (enable & 0xff) != 0; }

    // Moves the id to the end of the named list, out of the other one.
    void queueLoginNow(int deviceId);
    void queueLoginLater(int deviceId);
    std::list<int> loginNowList();
    std::list<int> loginLaterList();

    // -2 no device, 0 no connector, 1 already logged in, 100 logged in now, 101 overtaken by a
    // logout (its session is ended and the device keeps the state and place the logout gave it),
    // else the failure.
    int loginDevice(int deviceId, bool* changed);
    // A non-zero handle: the lost connection of that login, logged out and queued again.
    // 0: an explicit logout. 0 when the device was logged out already, else -1.
    int logoutDevice(int deviceId, int loginHandle);

    // The first network interface that is up, not loopback, with an IPv4 address; replaceable.
    static void setAddressSource(AddressSource source);
    // The connector of a vendor; replaceable, so tests can stand in for a device layer.
    static void setConnectorSource(ConnectorSource source);
    static ISocketInterFace* connectorFor(int deviceType, int vendor);
    // The application's notification of a device alarm; a time the device gave out of range
    // is -1, as for a time that cannot be told, and the alarm still goes out.
    static ProcessMessage alarmMessage(const AlarmRecord& alarm);

protected:
    int onRequest(const ProcessMessage& message) override;
    void onNotify(const ProcessMessage& message) override;

private:
    template <int Vendor> static void disconnectCallback(int reserved, int loginHandle, void* user);
    template <int Vendor>
    static void alarmCallback(int loginHandle, int kind, const uint8_t* message, int length,
                              void* user);
    // Hands the vendors' connectors this module's callbacks, or takes them back (null).
    static void setVendorCallbacks(void* user);
    // The login handle as the vendor's layer numbered it.
    void onDisconnected(int loginHandle, int vendor);
    void onAlarm(int loginHandle, int vendor, int kind, const uint8_t* message, int length);

    void loginLoop();
    void alarmLoop();
    // False when the device was put back on the later list without a login attempt.
    bool changeAddressIfNeeded(const OVK_DeviceInfo& device, const QByteArray& lanKey, bool found,
                               const OVK_LanDeviceInfo& lan);
    void processAlarm(const AlarmRecord& alarm);
    void notifyApplication(int code, intptr_t deviceId, intptr_t second = 0);
    void removeFromLists(int deviceId);
    // Takes a device that is logged in off both lists.
    void dropLoggedIn(int deviceId);
    // Waits up to ms, or less when the module stops; false once it stops.
    bool pause(int ms);
    // Explicit logouts requested of the device so far: a login that sees the count change
    // while it runs was overtaken and leaves the device as the logout left it.
    unsigned logoutCount(int deviceId);
    void countLogout(int deviceId);

    CClientContext* m_context;

    std::mutex m_listMutex;
    std::list<int> m_loginNow;
    std::list<int> m_loginLater;

    std::mutex m_logoutCountMutex;
    std::map<int, unsigned> m_logoutCounts;

    std::mutex m_alarmMutex;
    std::condition_variable m_alarmWake;
    std::deque<AlarmRecord> m_alarms;

    std::mutex m_stopMutex;
    std::condition_variable m_stopWake;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_autoModifyIp{false};

    std::thread m_loginWorker;
    std::thread m_alarmWorker;
};
