// The program's one gateway to the core library: every page calls the library through its
// methods, and the library's events come back as its signals, queued to the GUI thread.
#pragma once

#include "cplaybacklogbook.h"
#include "ovkclient.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <atomic>
#include <optional>

class CSoundPlayer;

class CGlobalLogic : public QObject
{
    Q_OBJECT

public:
    static CGlobalLogic* instance();
    static void destroyInstance();
    static QString errorText(int code);

    // The library's callbacks; user data is the gateway.
    static void OVK_CALL onCoreMessage(int32_t type, int32_t subType, intptr_t a3, intptr_t a4,
                                       intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8,
                                       intptr_t userData);
    static void OVK_CALL onPlayProgress(int32_t window, int32_t position, int64_t playedTime,
                                        void* user);

    // Set by the live-view page that runs the tour, null while no tour runs.
    std::atomic<QObject*> tourWidget{nullptr};

    void resumeDeviceVideos(long device);

    // Users and login
    int getPlatformCap();
    int userLogin(const QString& name, const QString& password, int type, const char* extra);
    int getLoginedUser(OVK_UserInfo* user);
    int loadUsers();
    int addUser(const QString& name, const QString& password, int rights);
    int editUser(const QString& name, const QString& newName, const QString& password, int rights);
    int getUserPower(int right);
    bool removeUser(const QString& name);
    // Where the newest removal of that account kept its files; empty when it kept nothing, none
    // when the library tells of no removal of that name.
    std::optional<QString> removedUserFolder(const QString& name);
    bool userExists(const QString& name);

    // Groups, devices, search
    int getVendorCap();
    int addGroup(const QString& name);
    int removeGroup(long group);
    int addDevice(int group, bool byCloudId, const QString& address, int port,
                  const QString& cloudId, const QString& user, const QString& password,
                  const QString& name, int vendor);
    int editDevice(long device, const OVK_DeviceInfo* info);
    int removeDevice(long device);
    int loadDeviceList();
    int getGroupList(OVK_DeviceGroupInfo* groups, int* count);
    int getGroupInfo(long id, OVK_DeviceGroupInfo* group);
    int getDeviceInfo(long id, OVK_DeviceInfo* device);
    // The device's maker (OVK_VENDOR_...); -1 for a device the library does not know.
    int deviceVendor(long id);
    // What the operator is told of a press the device cannot serve: its name, and why.
    QString notSupportedText(long id);
    int getFirstDevice(OVK_DeviceInfo* device);
    int getNextDevice(OVK_DeviceInfo* device);
    // How the lines of an import went: the rows added and the lines that were not, and each line
    // the library's report holds, in line order: how it went (OVK_ImportLineOutcome), the entry's
    // name and the line's number.
    struct ImportLine
    {
        int outcome = 0;
        QString name;
        int line = 0; // its number in the file, from 1; 0 when not told
    };
    struct ImportCounts
    {
        int imported = 0;
        int failed = 0; // not imported, those already listed apart
        int listed = 0; // not imported: the list holds a device of that name
        QList<ImportLine> lines;
    };
    int exportDevicesDB(const QString& directory);
    // The library's answer: 0 the dump was read, -1 none could be read. Counts, when asked for,
    // receive the library's report of this import, or nothing when it has none.
    int importDevicesDB(const QString& directory, std::optional<ImportCounts>* counts = nullptr);
    void searchDevice(int timeoutMs, int flag);
    int modifyIPWithoutLogin(const char* deviceKey, const char* address, int port,
                             const char* netmask, const char* gateway, const char* user,
                             const char* password);
    int enableAutoModDeviceIP(bool on);
    int rebootDevice(long device);
    int syncDeviceTime(long device);

    // Live video, windows, sound, capture, PTZ
    int createPlayWindow(int window, intptr_t handle, int kind);
    int getWndChannelInfo(int window, int* device, int* channel);
    int startPreview(long device, int channel, int window, int stream);
    int stopPreviewByWnd(int window);
    int stopPreview(long device, int channel);
    int startDevicePreview(long device, int firstWindow, int stream);
    int stopDevicePreview(long device);
    bool isWindowPlaying(int window);
    // The stream the library last opened for the device channel; 0 before any.
    int liveStream(long device, int channel) const;
    int displayRegion(int window, int x1, int y1, int x2, int y2, int width, int height, bool on);
    int startTalk(long device);
    int stopTalk(long device);
    bool captureByWnd(int window, int value);
    int captureByChannel(long device, int channel, int value);
    int startPlanRecord(int window);
    int stopPlanRecord(int window);
    int togglePlanRecord(int window);
    bool isRecording(int window);
    int openSound(int window);
    int closeSound(int window);
    int toggleSound(int window);
    int setColorInfo(int window, const int* values);
    int getColorInfo(int window, int* values);
    int sendPTZCommand(int window, int command, int a, int b);
    int getRecordSettings(OVK_RecordSettings* settings);

    // Tours and view projects
    int getTourProjectsCount();
    int loadTourProjects();
    int appendTourProject(OVK_ProjectInfo* project);
    int removeTourProject(int id);
    int getTourProject(int id, OVK_ProjectInfo* project);
    int editTourProject(int id, OVK_ProjectInfo* project);
    int startTour(int firstWindow);
    int stopTour();
    int isTouring();
    // True while the running tour shows its views in the window.
    bool tourHolds(int window);
    int loadViewProjects();
    int createViewProject(const char* name, int firstWindow, int count);
    int getViewProject(int id, OVK_ViewProjectInfo* project);
    int removeViewProject(int id);

    // Records, playback, download, device logs
    int queryLocalRecordByChannel(long device, int channel, const QDateTime& begin,
                                  const QDateTime& end, int type);
    int queryDeviceRecord(long device, int channel, const QDateTime& begin, const QDateTime& end,
                          int type, int serial);
    int playbackByFile(int window, const QList<OVK_RecordInfo>& files, const QDateTime& start);
    int stopPlayback(int window);
    int pausePlayback(int window);
    int fastPlayback(int window);
    int slowPlayback(int window);
    int playbackNextFrame(int window);
    int playbackPreFrame(int window);
    int getPlaybackStatus(int window);
    int getPlaySpeed(int window);
    int seekPlayback(int window, int position);
    int getPlayStatus(int window, int* state);
    int startDownloadRecordFile(OVK_RecordInfo* record);
    int stopDownloadRecordFile(int value);
    int queryDeviceLogInfo(const QString& device, int a, int b, const QDateTime& begin,
                           const QDateTime& end, int type);

    // Device configuration
    int getDeviceConfig(long device, int channel, int code, void* buffer, int size, int extra);
    int setDeviceConfig(long device, int channel, int code, const void* buffer, int size);
    int getDeviceEncodeConfigBitRateValue(long device, int unused, ENCODE_CONFIG_INFO* record,
                                          int channel, int stream, int* unusedOut);
    int getDeviceEncodeConfigBitRateValueByFrameChanged(long device, int unused,
                                                        ENCODE_CONFIG_INFO* record, int channel,
                                                        SDK_VIDEO_FORMAT* format, int stream,
                                                        int* unusedOut);
    int searchWifiDevices(long device, int channel, SDK_NetWifiDeviceAll* buffer);

    // Paths and update
    int setCapturePath(const QString& path);
    int setDownloadPath(const QString& path);
    QString getCapturePath();
    QString getDownloadPath();
    bool checkAppUpdate(char* buffer);

signals:
    void searchDeviceStarted();
    void searchedOneDevice(OVK_LanDeviceInfo device);
    void searchDeviceEnded();
    void clearAddedDevice();
    void groupAdded(OVK_DeviceGroupInfo group);
    void deviceAdded(OVK_DeviceInfo device);
    void deviceRemoved(OVK_DeviceInfo device);
    void updateDeviceInfo(OVK_DeviceInfo device);
    void updateDeviceStatus(long device, int status);
    void playbackTimePos(long window, long position, long playedSeconds);
    void playbackStateChanged();
    void playSound(QString file);
    void maximazeWindow(int window);
    void resolutionChanged(int window, int width, int height);
    void updateRealPlayStatus(long device, int channel, int status);
    void closeVideoByDeviceDisConnect(long device, int channel, int window, int stream);
    void deviceConnected(long device);
    void deviceDisconected(long device);
    void realPlayStarted(long device, int channel, int stream);
    void realPlayStoped(long device, int channel);
    void showVideoRsp(int window, long binding);
    void closeVideoRsp(int window);
    // The same close, or an open that failed, with the device whose video the window lost.
    void liveVideoLeft(int window, long device);
    // search: the serial the device search was asked with, -1 for a local one.
    void recordSearched(long device, long channel, OVK_RecordInfo record, int status,
                        int search = -1);
    // window: the playback window the report concerns, -1 when it is not known.
    void playbackStoped(bool stopped, long device = 0, int channel = 0, int window = -1);
    // The window's playback did not open or broke off, and why (an error word of errorText).
    void playbackFailed(int window, long device, int channel, int reason);
    void emitChangedNextFramedStyle(bool on);
    void emitChangedPreFramedStyle(bool on);
    void emitChangedFastedStyle(bool on);
    void emitChangedSlowedStyle(bool on);
    void emitChangedPausedStyle(bool on);
    void emitChangedStopedStyle(bool on);
    void playbackSlowedSpeed(int speed);
    void playbackFastedSpeed(int speed);
    void capturePicture(long device, int channel, int window, QString file);
    void capturePictureByDeviceConfig(long device, int channel, int window, QString file);
    void alarmMessage(long device, int channel, int kind, bool on, QDateTime time);
    void deviceLogInfoSearch(OVK_LogInfo entry);
    void userAdded(OVK_UserInfo user);
    void projectAdded(OVK_ProjectInfo project);
    void projectRemoved(int id);
    void openPlaybackRsp(int window, long binding);
    void closePlayBackRsp(int window);
    void deviceConfigUpdated(long device, int channel, int code, const char* buffer, int length,
                             int result);
    void deviceConfigSaved(long device, int channel, int code, int result);
    void outputModeConfigChanged(long device, int channel);
    void alarmInfo(OVK_LogInfo alarm);
    void getQualifiedRate(long device, int channel, int value, QByteArray text);
    void deviceConfigGetEncodeBitRateValue(long device, int channel, int value, QByteArray text,
                                           int value2);
    void viewProjectAdded(int id, QString name);
    void clearViewProjects();
    void emitLoginfoDeviceBtnState(long device, int channel, int state);
    void notifyRebootResult(long device, int result);
    // 0 when the device's talk started, else why not (an error word of errorText).
    void talkStartResult(long device, int result);
    // The sound of a live channel did not open, and why (an error word of errorText).
    void liveSoundFailed(long device, int channel, int result);
    void tourChangeWindowMode(int count);
    void groupRemoved(long group);
    void updateRecordStatus(long device, int channel, int window, bool recording);
    void updateDownloadFilesPos(long device, int channel, int value, QByteArray first,
                                QByteArray second, long value2);
    void updateDownloadFileState(long device, int channel, QByteArray text, int state);
    void updateChannelNames(long device, char* names, int count);

public slots:
    void onUpdateDeviceStatus(long device, int status);
    void onUpdateRealPlayStatus(long device, int channel, int status);
    void onCloseVideoByDeviceDisConnect(long device, int channel, int window, int stream);
    void onAlarmInfo(OVK_LogInfo alarm);
    void onNotifyRebootResult(long device, int result);
    void onGetChannelName(long device, char* buffer);

private:
    CGlobalLogic();
    ~CGlobalLogic() override;

    void handleMessage(int type, int subType, intptr_t a3, intptr_t a4, intptr_t a5, intptr_t a6,
                       intptr_t a7, intptr_t a8);
    void showRecordState(int state, const QString& place);
    void handleAlarm(int kind, intptr_t a3, intptr_t a4, intptr_t a5, intptr_t a6);
    void handleLogin();
    // The library's report of its newest import; none when it holds none.
    static std::optional<ImportCounts> importReport();
    void writePlaybackStart(int window, const CPlaybackLogBook::Playback& playback);
    void writePlaybackStop(int window, std::optional<CPlaybackLogBook::Playback> named);
    int setPlanRecord(int window, bool enable);
    void playAlarmSound(int kind);

    // One slot per alarm kind.
    CSoundPlayer* m_alarmSounds;
    // An alarm sound found no sound device and the operator was told; cleared when one plays.
    bool m_alarmSoundFailTold = false;
    CPlaybackLogBook m_playbackLog;
    // By device and channel: the library opens a channel in one window at a time.
    QHash<QPair<int, int>, int> m_liveStreams;
    int m_tourFirstWindow = 0;
};
