// The library's data facade: the exports and the work modules reach the device list, the groups,
// the LAN search answers, the per-device and per-channel runtime state and the logged-in user
// through this one object.
#pragma once

#include "ovkclient.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class ILoginControl;

class CDataCenter
{
public:
    static constexpr int kMaxDevices = 1000;

    // The one object, made on first use.
    static CDataCenter* instance();
    // Frees it (the library stops); the next instance() makes a new one.
    static void destroyInstance();
    // Ends the reload thread of the one object, if there is one; it starts no reload after.
    static void stopReload();

    // Cloud serial and MAC of a device key "serial_MAC"; none when the key is not of that shape.
    struct DeviceKey
    {
        QByteArray serial;
        QByteArray mac;
    };
    static std::optional<DeviceKey> splitDeviceKey(const char* key);
    // The key a LAN search answer is kept under; empty for vendors that have none.
    static QByteArray lanKeyOf(const OVK_LanDeviceInfo& answer);
    // "device:channel", the key of the per-channel maps.
    static QString channelKey(int deviceId, int channel);

    // Device records stay in the store: lookups hand out copies taken under the store's device
    // lock and changes are made under it, so no thread reads a record that another is writing.
    std::optional<OVK_DeviceInfo> findDevice(int id);
    std::optional<OVK_DeviceInfo> findDeviceByName(const QByteArray& name);
    std::optional<OVK_DeviceInfo> findDeviceByID(const char* key);
    std::optional<OVK_DeviceInfo> findDeviceByLoginHandle(int loginHandle, int vendor = -1);
    std::optional<OVK_DeviceInfo> deviceAt(int position);
    // The store's shared cursor.
    std::optional<OVK_DeviceInfo> firstDevice();
    std::optional<OVK_DeviceInfo> nextDevice();
    int deviceCount();
    // Whether the device has the channel an alarm of the kind names: an external input's among
    // its alarm inputs, any other kind's among its video channels (analog and digital).
    bool hasAlarmChannel(int deviceId, int kind, int channel);
    // Ids of every device in id order, taken without moving the shared cursor.
    std::vector<int> deviceIds();
    // Runs change on the stored record under the device lock (its reference count and removed
    // flag stay the store's); false when the device is unknown. In memory only: saveDevice writes
    // the record to the file.
    bool changeDevice(int id, const std::function<void(OVK_DeviceInfo&)>& change);

    // Group records likewise: copies taken under the store's group lock.
    std::optional<OVK_DeviceGroupInfo> firstGroup();
    std::optional<OVK_DeviceGroupInfo> nextGroup();
    std::optional<OVK_DeviceGroupInfo> findGroup(int id);
    // -1 (and ID -1) when the name is taken; else the id the store gave, 0 when it refused.
    int addGroup(OVK_DeviceGroupInfo* group);
    bool removeGroup(int id);

    // The new id; -12 name taken (ID -1), -6 no such group, 0 the store refused.
    int addDevice(OVK_DeviceInfo* device);
    // 0 done, -1 name taken, -2 unknown id, -3 store refused. The record's runtime fields (login
    // status and handle, connection mode, cloud-account flag) stay as they are. A change of what
    // the login uses queues a new login unless relogin is false.
    int editDevice(int id, const OVK_DeviceInfo& device, bool relogin = true);
    // Writes the shared record as it now stands back to the store.
    void saveDevice(int id);
    // False when unknown or when a logged-in device's logout did not come in time.
    bool removeDevice(int id);
    bool removeDeviceByID(const char* key);
    bool removeAllDevices();
    // The login module has logged the device out on request; a removal waiting for it goes on.
    void logoutDone(int deviceId);

    // The login module registers its queues while it exists; devices are queued for login
    // through them (as the hub forwards). Unregistering waits for a queueing in progress.
    static void setLoginQueue(ILoginControl* queue);
    static void queueLoginNow(int deviceId);
    static void queueLoginLater(int deviceId);
    static void queueRelogin(int deviceId);

    // 1 found, 0 not found, -1 null out.
    int findLanDevice(const QByteArray& key, OVK_LanDeviceInfo* out);
    // Keeps the answer and moves the device of that key to the answer's address.
    void updateLanDevice(const QByteArray& key, const OVK_LanDeviceInfo& answer);
    int countLanDevicesWithIp(const OVK_LanDeviceInfo& probe);

    // 0 logged out, 1 logging in, 2 logged in, 3 connection lost.
    int deviceLoginState(int id);
    void setDeviceLoginState(int id, int state);
    bool getChannelStream(const QString& key, int* open, int* stream);
    void setChannelStream(const QString& key, int open, int stream);
    void setDeviceStreams(int deviceId, int open, int stream);
    bool isChannelRecording(const QString& key);
    void setChannelRecording(const QString& key, bool recording);

    // Held by a reload for its whole run and by the list exports while they copy.
    std::mutex& dataLock() { return m_dataLock; }

    // The user side: login, the logged-in user and the reload of the user's data.
    // A name that can be one folder of the data folder: not empty, not "." or "..", without "/",
    // "\" or control characters.
    static bool isSafeUserName(const char* name);
    // 1, -8 no such user, -7 wrong password, -1 unusable name.
    int loginLocal(const char* name, const char* password);
    // 1, -1 unusable name or no server, or a mapped cloud result; a refused login leaves the
    // previous user logged in.
    int loginCloud(const char* name, const char* password, const char* server);
    OVK_UserInfo loggedInUser();
    // Makes the user the logged-in one and points the stores at the user's folder.
    void userDataDir(const OVK_UserInfo& user);
    // Bit n (modulo 32) of the logged-in user's rights.
    int userRight(int bit);
    std::optional<OVK_UserInfo> findUser(const char* name);
    // Runs the reload on its thread; a login during a run has it run once more afterwards.
    void restartReload();
    // True while a reload runs or is about to.
    bool reloadPending();

private:
    CDataCenter();
    ~CDataCenter();

    void endReload();
    void reloadLoop();
    void reload();
    void scheduleLogins();
    void queueByReachability(int deviceId, const char* address, int timeoutMs);
    void reservePreviewWindow(int deviceId);
    bool logOutForRemoval(int deviceId, std::chrono::steady_clock::time_point deadline);
    void importCloudDevices(const std::vector<struct CloudDeviceEntry>& entries);

    std::mutex m_dataLock;

    std::mutex m_lanMutex;
    std::map<QByteArray, OVK_LanDeviceInfo> m_lan;

    std::mutex m_stateMutex;
    std::map<int, int> m_loginStates;

    std::mutex m_streamMutex;
    std::map<QString, std::pair<int, int>> m_streams;

    std::mutex m_recordingMutex;
    std::map<QString, bool> m_recording;

    // Removals waiting for their device's logout, and the devices whose logout came.
    std::mutex m_logoutMutex;
    std::condition_variable m_logoutWake;
    std::map<int, bool> m_logoutAwaited;

    std::mutex m_userMutex;
    OVK_UserInfo m_user;

    std::thread m_reloadThread;
    std::mutex m_reloadMutex;
    bool m_reloadActive = false;
    bool m_reloadAgain = false;
    std::atomic<bool> m_stopping{false};
};
