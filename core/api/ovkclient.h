// Public interface of the OVKClient library: the records and enumerations shared with the
// program, the callback protocol and the OVK_Client_ exports.
#pragma once

#include "ovkimportline.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>

#if defined(_WIN32) && !defined(_WIN64)
#define OVK_CALL __stdcall
#else
#define OVK_CALL
#endif

#define OVK_API extern "C" __attribute__((visibility("default")))

// Configuration records of the device configuration library, used by a few exports by pointer.
struct ENCODE_CONFIG_INFO;
struct SDK_VIDEO_FORMAT;
struct SDK_NetWifiDeviceAll;
struct SDK_ChannelNameConfigAll;

// ---------------------------------------------------------------------------------------------
// Enumerations
// ---------------------------------------------------------------------------------------------

enum OVK_Vendor : int32_t
{
    OVK_VENDOR_NATIVE = 0,
    OVK_VENDOR_ONVIF = 1,
    OVK_VENDOR_HK = 2,
    OVK_VENDOR_DAHUA = 3,
    OVK_VENDOR_JC = 5,
    OVK_VENDOR_ICATCH = 6,
};

enum OVK_LoginType : int32_t
{
    OVK_LOGIN_AUTO = -1,
    OVK_LOGIN_BY_ADDRESS = 0,
    OVK_LOGIN_BY_CLOUD_ID = 2,
};

enum OVK_PlatformType : int32_t
{
    OVK_PLATFORM_LOCAL = 0,
    OVK_PLATFORM_CLOUD = 1,
    OVK_PLATFORM_PLATFORM = 2,
    OVK_PLATFORM_TOVE = 3,
};

enum OVK_UserRight : int32_t
{
    OVK_RIGHT_MONITOR_PROJ = 0,
    OVK_RIGHT_PLAYBACK = 1,
    OVK_RIGHT_PTZ = 2,
    OVK_RIGHT_DEVICE_CONFIG = 3,
    OVK_RIGHT_DEVICE_MANAGER = 4,
    OVK_RIGHT_CLIENT_LOG = 5,
    OVK_RIGHT_ALARM_CONFIG = 6,
    OVK_RIGHT_EMAP = 7,
    OVK_RIGHT_CLIENT_CONFIG = 8,
    OVK_RIGHT_RECORD = 9,
};

enum OVK_RecordType : int32_t
{
    OVK_RECORD_ALL = 0,
    OVK_RECORD_IO_ALARM = 1,
    OVK_RECORD_MOTION_ALARM = 2,
    OVK_RECORD_REGULAR = 3,
    OVK_RECORD_MANUAL = 4,
};

enum OVK_AlarmKind : int32_t
{
    OVK_ALARM_VIDEO_LOSS = 0,
    OVK_ALARM_EXTERNAL_INPUT = 1,
    OVK_ALARM_MOTION = 2,
    OVK_ALARM_VIDEO_ANALYSIS = 3,
    OVK_ALARM_VIDEO_BLIND = 4,
    OVK_ALARM_DISK_FULL = 5,
    OVK_ALARM_DISK_ERROR = 6,
};
constexpr int OVK_ALARM_KIND_COUNT = 7;

enum OVK_ResultCode : int32_t
{
    OVK_SUCCESS = 1,
    OVK_NOTHING = 0,
    OVK_ERR_INVALID_ARG = -1,
    OVK_ERR_NOT_EXIST = -2,
    OVK_ERR_OFFLINE = -3,
    OVK_ERR_TIMEOUT = -4,
    OVK_ERR_SERVER_UNREACHABLE = -5,
    OVK_ERR_GROUP_NOT_EXIST = -6,
    OVK_ERR_INVALID_PASSWORD = -7,
    OVK_ERR_USER_NOT_EXIST = -8,
    OVK_ERR_DEVICE_LIB_10 = -10,
    OVK_ERR_DEVICE_LIB_11 = -11,
    OVK_ERR_NAME_USED = -12,
    OVK_ERR_DEVICE_LIB_15 = -15,
    OVK_ERR_DEVICE_LIB_21 = -21,
    OVK_ERR_NOTHING_OPEN = -23,
    OVK_ERR_NOT_SUPPORTED = -25,
    OVK_ERR_USER_LOCKED = -27,
    OVK_ERR_BLACK_LIST = -28,
    OVK_ERR_VIEW_NAME_USED = -33,
    OVK_ERR_NO_WINDOW = -37,
    OVK_ERR_USER_NAME_USED = -38,
    OVK_ERR_DEVICE_LIB_40 = -40,
    OVK_ERR_DEVICE_LIB_41 = -41,
    OVK_ERR_DEVICE_LIB_42 = -42,
    OVK_ERR_SOUND_DEVICE = -43,      // the PC's microphone or speaker does not open
    OVK_ERR_DEVICE_REFUSED = -44,    // the device answered a request with an error of its own
    OVK_ERR_FILE_UNPLAYABLE = -45,   // a local record file that does not open or play
    OVK_ERR_PLAYING_ELSEWHERE = -46, // the device channel plays back in another window
    OVK_ERR_UNKNOWN_KIND = -47,      // a device's vendor, device type or login type is not spoken
    OVK_SUCCESS_AFTER_RESTART = -100,
};

// Types of the callback rows; the subtype is given per row.
enum OVK_ClientMessageType : int32_t
{
    OVK_MSG_DEVICE = 1,
    OVK_MSG_LIVE = 2,
    OVK_MSG_VIDEO = 3,
    OVK_MSG_CONFIG = 4,
    OVK_MSG_STORE = 7,
    OVK_MSG_ALARM = 8,
};

// a5 of the row OVK_MSG_STORE, subtype 2: local recording stopped, and why, or goes on again.
enum OVK_RecordState : int32_t
{
    OVK_RECORD_GOES_ON = 0,           // after it had stopped: the record folder takes files again
    OVK_RECORD_NO_ROOM = 1,           // no record disk has room
    OVK_RECORD_DISK_UNREADABLE = 2,   // no record disk can be read (gone, unmounted)
    OVK_RECORD_FOLDER_GONE = 3,       // the record folder was taken away under the recordings
    OVK_RECORD_FOLDER_UNWRITABLE = 4, // the record folder cannot be made or written
};

// ---------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------

// One device of the local list.
struct OVK_DeviceInfo
{
    int32_t ID = 0;
    int32_t GroupID = 0;
    char Name[64] = {};
    char Address[64] = {};
    char UserName[64] = "admin";
    char Password[64] = {};
    char MAC[32] = {};
    char CloudID[64] = {};
    int32_t Port = 34567;
    int32_t AnalogChan = 0;
    int32_t DigitalChan = 0;
    int32_t AlarmInputChan = 0;
    int32_t AlarmChan = 0;
    int32_t loginStatus = 0;
    int32_t LoginType = 0;
    int32_t loginHandle = 0;
    int32_t DeviceType = 2;
    int32_t Vendor = OVK_VENDOR_NATIVE;
    int32_t connMode = 0;
    int32_t fromCloudAccount = 0;
    int32_t refCount = 1;
    uint8_t removed = 0;
};

// One device found by a LAN search.
struct OVK_LanDeviceInfo
{
    char HostName[64] = {};
    char IP[16] = {};
    char Netmask[16] = {};
    char Gateway[16] = {};
    char SerialNO[64] = {};
    char MAC[32] = {};
    int32_t Port = 34567;
    int32_t netParams[7] = {};
    uint8_t netFlag = 0;
    int32_t Vendor = 0;
    int32_t DeviceType = 0;
    int32_t reserved = 0;
    char reserved2[8] = {};
};

// A device group; group 0 is the default group.
struct OVK_DeviceGroupInfo
{
    int32_t ID = 0;
    char Name[64] = {};
};

// A client user.
struct OVK_UserInfo
{
    int32_t ID = 0;
    char Name[64] = {};
    char Password[64] = {};
    int32_t cloudAccount = 0;
    int32_t Type = 0;
    int32_t Right = 0;
};

// One client log row, device log entry or alarm.
struct OVK_LogInfo
{
    int32_t LogType = 0;
    int32_t SubLogType = 0;
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t weekday = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t reserved = 0;
    int32_t DeviceID = 0;
    int32_t ChannelID = 0;
    char user[64] = {};
    int32_t rowId = 0;
    char Info[64] = {};
    int32_t Status = 0;
};

// One record file or span found by a search; also the unit of playback and download requests.
struct OVK_RecordInfo
{
    int32_t deviceId = 0;
    int32_t channel = 0;
    int32_t window = 0;
    int32_t isDeviceFile = 0;
    int32_t recordType = 0;
    int32_t fileAttribute = 0;
    int32_t sizeKB = 0;
    int32_t provider = 0;
    char path[112] = {};
    int64_t startTime = 0;
    int64_t endTime = 0;
};

// One window slot of a tour or view project.
struct OVK_ProjectWindow
{
    uint8_t isValid = 0;
    int32_t DeviceID = 0;
    int32_t Channel = 0;
    int32_t Stream = 0;
};

constexpr int OVK_PROJECT_WINDOWS = 64;

// A tour project.
struct OVK_ProjectInfo
{
    int32_t TourIndex = 0;
    char Name[64] = {};
    int32_t StayTime = 0;
    OVK_ProjectWindow Windows[OVK_PROJECT_WINDOWS] = {};
    int32_t WindowMode = 0;
};

// A view project.
struct OVK_ViewProjectInfo
{
    int32_t ProjectID = 0;
    char Name[64] = {};
    int32_t reserved = 0;
    int32_t WindowMode = 0;
    OVK_ProjectWindow Windows[OVK_PROJECT_WINDOWS] = {};
};

// Local recording settings. Holds standard-library objects, so both sides share one runtime.
struct OVK_RecordSettings
{
    int32_t LeaveSpace = 5000;
    int32_t PackageTime = 0;
    bool IsCover = false;
    std::list<std::string> Disks;
};

// Record plan of one window.
struct OVK_RecordPlan
{
    int32_t Wnd = 0;
    uint8_t Enable = 0;
    int16_t DaysOfWeek = 1;
    int32_t Begin = 0;
    int32_t End = 86399;
};

// Alarm handling of one alarm kind.
struct OVK_AlarmEntry
{
    int32_t Type = 0;
    uint8_t Enable = 0;
    uint8_t Sound = 1;
    uint8_t MaxWnd = 0;
    std::string SoundFile;
};

// Alarm handling of one device channel, one entry per OVK_AlarmKind.
struct OVK_AlarmSettings
{
    OVK_AlarmSettings()
    {
        for (int32_t kind = 0; kind < OVK_ALARM_KIND_COUNT; ++kind)
            Entries[kind].Type = kind;
    }

    int32_t DevID = 0;
    int32_t Channel = 0;
    OVK_AlarmEntry Entries[OVK_ALARM_KIND_COUNT];
};

// One event delivered to the program's callback.
struct OVK_ClientMessage
{
    int32_t type = 0;
    int32_t subType = 0;
    intptr_t a3 = 0;
    intptr_t a4 = 0;
    intptr_t a5 = 0;
    intptr_t a6 = 0;
    intptr_t a7 = 0;
    intptr_t a8 = 0;
    intptr_t userData = 0;
};

typedef void(OVK_CALL* OVK_ClientCallback)(int32_t type, int32_t subType, intptr_t a3, intptr_t a4,
                                           intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8,
                                           intptr_t userData);

typedef void(OVK_CALL* OVK_PlaybackPosCallback)(int32_t window, int32_t positionPerMille,
                                                int64_t playedTime, void* user);

// Records without pointers keep their published sizes and offsets.
static_assert(sizeof(OVK_DeviceInfo) == 416);
static_assert(offsetof(OVK_DeviceInfo, Name) == 8);
static_assert(offsetof(OVK_DeviceInfo, Address) == 72);
static_assert(offsetof(OVK_DeviceInfo, UserName) == 136);
static_assert(offsetof(OVK_DeviceInfo, Password) == 200);
static_assert(offsetof(OVK_DeviceInfo, MAC) == 264);
static_assert(offsetof(OVK_DeviceInfo, CloudID) == 296);
static_assert(offsetof(OVK_DeviceInfo, Port) == 360);
static_assert(offsetof(OVK_DeviceInfo, loginStatus) == 380);
static_assert(offsetof(OVK_DeviceInfo, Vendor) == 396);
static_assert(offsetof(OVK_DeviceInfo, refCount) == 408);
static_assert(offsetof(OVK_DeviceInfo, removed) == 412);
static_assert(sizeof(OVK_LanDeviceInfo) == 264);
static_assert(offsetof(OVK_LanDeviceInfo, IP) == 64);
static_assert(offsetof(OVK_LanDeviceInfo, SerialNO) == 112);
static_assert(offsetof(OVK_LanDeviceInfo, MAC) == 176);
static_assert(offsetof(OVK_LanDeviceInfo, Port) == 208);
static_assert(offsetof(OVK_LanDeviceInfo, netParams) == 212);
static_assert(offsetof(OVK_LanDeviceInfo, netFlag) == 240);
static_assert(offsetof(OVK_LanDeviceInfo, Vendor) == 244);
static_assert(offsetof(OVK_LanDeviceInfo, reserved2) == 256);
static_assert(sizeof(OVK_DeviceGroupInfo) == 68);
static_assert(sizeof(OVK_UserInfo) == 144);
static_assert(offsetof(OVK_UserInfo, Password) == 68);
static_assert(offsetof(OVK_UserInfo, Right) == 140);
static_assert(sizeof(OVK_LogInfo) == 184);
static_assert(offsetof(OVK_LogInfo, DeviceID) == 40);
static_assert(offsetof(OVK_LogInfo, user) == 48);
static_assert(offsetof(OVK_LogInfo, rowId) == 112);
static_assert(offsetof(OVK_LogInfo, Info) == 116);
static_assert(offsetof(OVK_LogInfo, Status) == 180);
static_assert(sizeof(OVK_RecordInfo) == 160);
static_assert(offsetof(OVK_RecordInfo, path) == 32);
static_assert(offsetof(OVK_RecordInfo, startTime) == 144);
static_assert(offsetof(OVK_RecordInfo, endTime) == 152);
static_assert(sizeof(OVK_ProjectWindow) == 16);
static_assert(offsetof(OVK_ProjectWindow, DeviceID) == 4);
static_assert(sizeof(OVK_ProjectInfo) == 1100);
static_assert(offsetof(OVK_ProjectInfo, StayTime) == 68);
static_assert(offsetof(OVK_ProjectInfo, Windows) == 72);
static_assert(offsetof(OVK_ProjectInfo, WindowMode) == 1096);
static_assert(sizeof(OVK_ViewProjectInfo) == 1100);
static_assert(offsetof(OVK_ViewProjectInfo, WindowMode) == 72);
static_assert(offsetof(OVK_ViewProjectInfo, Windows) == 76);
static_assert(sizeof(OVK_RecordPlan) == 16);
static_assert(offsetof(OVK_RecordPlan, Enable) == 4);
static_assert(offsetof(OVK_RecordPlan, DaysOfWeek) == 6);
static_assert(offsetof(OVK_RecordPlan, Begin) == 8);
static_assert(offsetof(OVK_RecordPlan, End) == 12);
static_assert(offsetof(OVK_AlarmEntry, SoundFile) == 8);
static_assert(offsetof(OVK_AlarmSettings, Entries) == 8);

// ---------------------------------------------------------------------------------------------
// Exports
// ---------------------------------------------------------------------------------------------

// Start and stop. Init answers 0, or OVK_ERR_INVALID_ARG when called inside the callback while
// a stop is under way; UnInit inside the callback stops once the callback has returned.
OVK_API int32_t OVK_CALL OVK_Client_Init(int32_t reserved, OVK_ClientCallback callback,
                                         intptr_t userData);
OVK_API int32_t OVK_CALL OVK_Client_UnInit();
OVK_API int32_t OVK_CALL OVK_Client_GetVendorCap();
OVK_API int32_t OVK_CALL OVK_Client_GetPlatformCap();

// Search
OVK_API int32_t OVK_CALL OVK_Client_SearchDevice(OVK_LanDeviceInfo* devices, int32_t* count,
                                                 bool keepKnown, int32_t timeoutMs);

// Groups and devices
OVK_API int32_t OVK_CALL OVK_Client_ExportDevicesDB(QString folder);
// 0 when the dump was read to its end, -1 without a readable dump. How its lines went is kept
// for OVK_Client_GetImportReport; the callback hears nothing of it.
OVK_API int32_t OVK_CALL OVK_Client_ImportDevicesDB(QString folder);
// The newest import's report: its counts into report, its lines in line order into lines, as many
// as *count has room for; *count receives the number copied. Answers the number of lines the
// report holds (more than copied when the room is short); OVK_ERR_INVALID_ARG for a null argument;
// OVK_ERR_NOT_EXIST, with the report zeroed and *count 0, before any import, when the newest
// import had no readable dump and while another account is logged in than the one that imported.
OVK_API int32_t OVK_CALL OVK_Client_GetImportReport(OVK_ImportReport* report, OVK_ImportLine* lines,
                                                    int32_t* count);
OVK_API int32_t OVK_CALL OVK_Client_GetGroupList(OVK_DeviceGroupInfo* groups, int32_t* count);
OVK_API int32_t OVK_CALL OVK_Client_AddGroup(const char* name);
OVK_API int32_t OVK_CALL OVK_Client_EditGroup(int32_t groupId, const char* name);
OVK_API int32_t OVK_CALL OVK_Client_RemoveGroup(int32_t groupId);
OVK_API int32_t OVK_CALL OVK_Client_RemoveGroupByName(const char* name);
OVK_API int32_t OVK_CALL OVK_Client_GetGroupInfo(int32_t groupId, OVK_DeviceGroupInfo* group);
OVK_API int32_t OVK_CALL OVK_Client_GetLocalDeviceList(int32_t groupId, OVK_DeviceInfo* devices,
                                                       int32_t* count);
OVK_API int32_t OVK_CALL OVK_Client_GetCloudDeviceList(OVK_DeviceInfo* devices, int32_t* count);
OVK_API int32_t OVK_CALL OVK_Client_GetDeviceInfo(int32_t deviceId, OVK_DeviceInfo* device);
OVK_API int32_t OVK_CALL OVK_Client_GetDeviceByID(const char* deviceKey, OVK_DeviceInfo* device);
OVK_API int32_t OVK_CALL OVK_Client_GetFirstDevice(OVK_DeviceInfo* device, int32_t unused);
OVK_API int32_t OVK_CALL OVK_Client_GetNextDevice(OVK_DeviceInfo* device, int32_t unused);
// AddDeviceByID, AddDeviceByIP and EditDevice answer OVK_ERR_UNKNOWN_KIND, and change nothing,
// for a vendor, device type or login type the library does not speak (OVK_Client_GetVendorCap
// names the vendors).
OVK_API int32_t OVK_CALL OVK_Client_AddDeviceByID(const char* deviceKey, const char* user,
                                                  const char* password, int32_t vendor,
                                                  const char* name, int32_t groupId);
OVK_API int32_t OVK_CALL OVK_Client_AddDeviceByIP(const char* address, int32_t port,
                                                  const char* user, const char* password,
                                                  int32_t vendor, const char* name,
                                                  int32_t groupId);
OVK_API int32_t OVK_CALL OVK_Client_EditDeviceByID(const char* deviceKey, const char* user,
                                                   const char* password, const char* name,
                                                   int32_t unused);
OVK_API int32_t OVK_CALL OVK_Client_EditDevice(int32_t deviceId, const OVK_DeviceInfo* device);
OVK_API int32_t OVK_CALL OVK_Client_RemoveDevice(int32_t deviceId);
// 1 when the two records stand for one device, whatever their names: one address and port (a
// host name counts as the address it resolves to) or, both reached by serial, one maker's
// serial; 0 when not or for a null record.
OVK_API int32_t OVK_CALL OVK_Client_SameDevice(const OVK_DeviceInfo* a, const OVK_DeviceInfo* b);
OVK_API int32_t OVK_CALL OVK_Client_RemoveDeviceByID(const char* deviceKey);
OVK_API int32_t OVK_CALL OVK_Client_RemoveAllDevice();

// Raw device configuration
OVK_API int32_t OVK_CALL OVK_Client_DevGetConfig(int32_t devicePosition, int32_t command,
                                                 void* buffer, int32_t size);
OVK_API int32_t OVK_CALL OVK_Client_DevSetConfig(int32_t devicePosition, int32_t command,
                                                 const void* buffer, int32_t size);

// Live view
OVK_API int32_t OVK_CALL OVK_Client_CreatePlayWindow(int32_t window, intptr_t displayHandle,
                                                     int32_t kind);
OVK_API int32_t OVK_CALL OVK_Client_StartPreview(int32_t deviceId, int32_t window, int32_t channel,
                                                 int32_t stream);
OVK_API int32_t OVK_CALL OVK_Client_StopPreviewByWnd(int32_t window);
OVK_API int32_t OVK_CALL OVK_Client_StopPreview(int32_t deviceId, int32_t channel);
OVK_API int32_t OVK_CALL OVK_Client_StartPreviewAll(int32_t stream);
OVK_API bool OVK_CALL OVK_Client_IsWindowPlaying(int32_t window);
// The region (x1, y1)-(x2, y2) is in 1/8192 of the picture's width and height.
OVK_API int32_t OVK_CALL OVK_Client_DisplayRegion(int32_t window, int32_t x1, int32_t y1,
                                                  int32_t x2, int32_t y2, int32_t w, int32_t h,
                                                  uint8_t enable);
OVK_API bool OVK_CALL OVK_Client_GetVideoSize(int32_t window, int32_t* width, int32_t* height);
OVK_API int32_t OVK_CALL OVK_Client_GetWndChannelInfo(int32_t window, int32_t* deviceId,
                                                      int32_t* channel);

// Talk
OVK_API int32_t OVK_CALL OVK_Client_StartTalk(int32_t deviceId);
OVK_API int32_t OVK_CALL OVK_Client_StopTalk(int32_t deviceId);

// Tours
OVK_API int32_t OVK_CALL OVK_Client_StartTour(int32_t firstWindow);
OVK_API int32_t OVK_CALL OVK_Client_StopTour();
OVK_API int32_t OVK_CALL OVK_Client_IsTouring();
OVK_API int32_t OVK_CALL OVK_Client_GetTourProjectsCount();
OVK_API int32_t OVK_CALL OVK_Client_GetFirstTourProject(OVK_ProjectInfo* project);
OVK_API int32_t OVK_CALL OVK_Client_GetNextTourProject(OVK_ProjectInfo* project);
OVK_API int32_t OVK_CALL OVK_Client_GetTourProject(int32_t tourIndex, OVK_ProjectInfo* project);
OVK_API int32_t OVK_CALL OVK_Client_AppendTourProject(OVK_ProjectInfo* project);
OVK_API int32_t OVK_CALL OVK_Client_EditTourProject(int32_t tourIndex,
                                                    const OVK_ProjectInfo* project);
OVK_API int32_t OVK_CALL OVK_Client_RemoveTourProject(int32_t tourIndex);

// Record and capture
OVK_API bool OVK_CALL OVK_Client_CaptureByWnd(int32_t window, int32_t unused, const char* path);
OVK_API int32_t OVK_CALL OVK_Client_CaptureByChannel(int32_t deviceId, int32_t channel,
                                                     int32_t unused, const char* path);
OVK_API int32_t OVK_CALL OVK_Client_SetCapturePath(const char* folder);
OVK_API int32_t OVK_CALL OVK_Client_GetCapturePath(char* buffer, int32_t size);
OVK_API int32_t OVK_CALL OVK_Client_SaveCaptureInfo(void* info);
OVK_API int32_t OVK_CALL OVK_Client_QueryCaptureInfo(int32_t deviceId, int32_t channel,
                                                     int64_t begin, void* infos, int32_t* count);
OVK_API int32_t OVK_CALL OVK_Client_StartManualRecord(int32_t window, int32_t unused,
                                                      const char* folder);
OVK_API int32_t OVK_CALL OVK_Client_StopManualRecord(int32_t window);
OVK_API bool OVK_CALL OVK_Client_isRecording(int32_t window);
OVK_API int32_t OVK_CALL OVK_Client_RecordPath(char* buffer, int32_t set);

// Sound. A live window's sound is told by callback 3/17; an open that fails, the speaker not
// opening, carries OVK_ERR_SOUND_DEVICE in a8 and leaves the window not sounding.
OVK_API int32_t OVK_CALL OVK_Client_OpenSound(int32_t window);
OVK_API int32_t OVK_CALL OVK_Client_CloseSound(int32_t window);
OVK_API bool OVK_CALL OVK_Client_isSounding(int32_t window);

// Record settings, plans and alarm settings
OVK_API int32_t OVK_CALL OVK_Client_SetRecordSettings(const OVK_RecordSettings* settings);
OVK_API int32_t OVK_CALL OVK_Client_GetRecordSettings(OVK_RecordSettings* settings);
OVK_API int32_t OVK_CALL OVK_Client_SetRecordPlan(const OVK_RecordPlan* plan);
OVK_API int32_t OVK_CALL OVK_Client_GetRecordPlan(int32_t window, OVK_RecordPlan* plan);
OVK_API int32_t OVK_CALL OVK_Client_SetAlarmSettings(int32_t window, OVK_AlarmSettings* settings);
OVK_API int32_t OVK_CALL OVK_Client_GetAlarmSettings(int32_t window, OVK_AlarmSettings* settings);

// Colour
OVK_API int32_t OVK_CALL OVK_Client_GetColorInfo(int32_t window, int32_t* values);
OVK_API int32_t OVK_CALL OVK_Client_SetColorInfo(int32_t window, const int32_t* values);

// Record queries
OVK_API int32_t OVK_CALL OVK_Client_QureyLocalRecordByWnd(int32_t window, int64_t begin,
                                                          int64_t end, int32_t recordType,
                                                          OVK_RecordInfo* records, int32_t* count);
OVK_API int32_t OVK_CALL OVK_Client_QureyLocalRecordByChannel(int32_t deviceId, int32_t channel,
                                                              int64_t begin, int64_t end,
                                                              int32_t recordType,
                                                              OVK_RecordInfo* records,
                                                              int32_t* count);
OVK_API int32_t OVK_CALL OVK_Client_QureyDeviceRecordByWnd(int32_t window, int64_t begin,
                                                           int64_t end, int32_t recordType,
                                                           OVK_RecordInfo* records, int32_t* count);
OVK_API int32_t OVK_CALL OVK_Client_QureyDeviceRecordByChannel(int32_t deviceId, int32_t channel,
                                                               int64_t begin, int64_t end,
                                                               int32_t recordType,
                                                               OVK_RecordInfo* records,
                                                               int32_t* count);
OVK_API int32_t OVK_CALL OVK_Client_QueryDeviceRecord(int32_t deviceId, int32_t channel,
                                                      int64_t begin, int64_t end,
                                                      int32_t recordType, int32_t serial);
// Inside the callback's record search row (1/12): the serial its search was asked with, into
// *serial, answering 1; OVK_ERR_NOT_EXIST at any other time, OVK_ERR_INVALID_ARG for a null
// serial. The row itself does not say which search it answers.
OVK_API int32_t OVK_CALL OVK_Client_GetRecordSearchSerial(int32_t* serial);

// Playback and download
OVK_API int32_t OVK_CALL OVK_Client_PlaybackByFile(int32_t window, const OVK_RecordInfo* records,
                                                   int32_t count, int64_t startTime,
                                                   OVK_PlaybackPosCallback callback, void* user);
OVK_API int32_t OVK_CALL OVK_Client_StopPlayback(int32_t window);
OVK_API int32_t OVK_CALL OVK_Client_GetPlayStatus(int32_t window, int32_t* state);
OVK_API int32_t OVK_CALL OVK_Client_GetPlaySpeed(int32_t window);
OVK_API int32_t OVK_CALL OVK_Client_PasuePlayback(int32_t window);
OVK_API int32_t OVK_CALL OVK_Client_FastPlayback(int32_t window);
OVK_API int32_t OVK_CALL OVK_Client_SlowPlayback(int32_t window);
OVK_API int32_t OVK_CALL OVK_Client_SeekPlayback(int32_t window, int32_t position);
OVK_API int32_t OVK_CALL OVK_Client_GetPlaybackStatus(int32_t window);
OVK_API int32_t OVK_CALL OVK_Client_PlaybackNextFrame(int32_t window);
OVK_API int32_t OVK_CALL OVK_Client_PlaybackPreFrame(int32_t window);
OVK_API int32_t OVK_CALL OVK_Client_StartDownloadRecordFile(const OVK_RecordInfo* record,
                                                            OVK_PlaybackPosCallback callback,
                                                            void* user);
OVK_API int32_t OVK_CALL OVK_Client_StopDownloadRecordFile(int32_t playbackId);
OVK_API int32_t OVK_CALL OVK_Client_SetDownloadPath(const char* folder);
OVK_API int32_t OVK_CALL OVK_Client_GetDownloadPath(char* buffer, int32_t size);

// Users
OVK_API int32_t OVK_CALL OVK_Client_GetFirstUser(OVK_UserInfo* user);
OVK_API int32_t OVK_CALL OVK_Client_GetNextUser(OVK_UserInfo* user);
OVK_API int32_t OVK_CALL OVK_Client_AddUser(const char* name, const char* password, int32_t rights);
OVK_API int32_t OVK_CALL OVK_Client_RemoveUser(const char* name);
// Where the newest removal of the account of that name in this process put the files it kept
// (recordings, pictures, downloads, logs, settings; not its device list): the folder's path, local
// 8-bit and NUL-terminated, into folder. Answers the path's length in bytes, 0 (folder "") when
// that removal found nothing to keep; OVK_ERR_NOT_EXIST when no account of that name was removed;
// OVK_ERR_INVALID_ARG for a null argument or a size without room for the path and its NUL.
OVK_API int32_t OVK_CALL OVK_Client_GetRemovedUserFolder(const char* name, char* folder,
                                                         int32_t size);
OVK_API int32_t OVK_CALL OVK_Client_AddDeviceToUser(int32_t userId, int32_t deviceId);
OVK_API int32_t OVK_CALL OVK_Client_RemoveDeviceFromUser(int32_t userId, int32_t deviceId);
OVK_API int32_t OVK_CALL OVK_Client_EditUser(const char* name, const char* newName,
                                             const char* newPassword, int32_t newRights);
OVK_API int32_t OVK_CALL OVK_Client_GetUserPower(int32_t rightBit);
OVK_API int32_t OVK_CALL OVK_Client_CheckUserExist(const char* name);
OVK_API int32_t OVK_CALL OVK_Client_UserLogin(const char* name, const char* password,
                                              int32_t accountType, const char* cloudServer);
OVK_API int32_t OVK_CALL OVK_Client_GetLoginedUser(OVK_UserInfo* user);

// PTZ, device logs and device configuration
OVK_API int32_t OVK_CALL OVK_Client_SendPTZCommand(int32_t window, int32_t command, int32_t value,
                                                   int32_t value2);
OVK_API int32_t OVK_CALL OVK_Client_QueryDeviceLogInfo(QString deviceName, int32_t channel,
                                                       int32_t logType, int64_t begin, int64_t end,
                                                       int32_t direction);
OVK_API int32_t OVK_CALL OVK_Client_GetDeviceConfig(int32_t deviceId, int32_t channel,
                                                    int32_t configCode, void* buffer, int32_t size,
                                                    int32_t extra);
OVK_API int32_t OVK_CALL OVK_Client_SetDeviceConfig(int32_t deviceId, int32_t channel,
                                                    int32_t configCode, const void* buffer,
                                                    int32_t size);
OVK_API int32_t OVK_CALL OVK_Client_GetDeviceEncodeConfigBitRateValue(
    int32_t deviceId, int32_t unused, ENCODE_CONFIG_INFO* record, int32_t channel, int32_t stream,
    int32_t* unusedOut);
OVK_API int32_t OVK_CALL OVK_Client_GetDeviceEncodeConfigBitRateValueByFrameChanged(
    int32_t deviceId, int32_t unused, ENCODE_CONFIG_INFO* record, int32_t channel,
    SDK_VIDEO_FORMAT* format, int32_t stream, int32_t* unusedOut);
OVK_API int32_t OVK_CALL OVK_Client_SearchWifiDevices(int32_t deviceId, int32_t channel,
                                                      SDK_NetWifiDeviceAll* buffer);
OVK_API int32_t OVK_CALL OVK_Client_ModifyIPWithoutLogin(const char* deviceKey,
                                                         const char* newAddress, int32_t newPort,
                                                         const char* newNetmask,
                                                         const char* newGateway, const char* user,
                                                         const char* password);
OVK_API int32_t OVK_CALL OVK_Client_GetChannelName(int32_t deviceId,
                                                   SDK_ChannelNameConfigAll* buffer);

// View projects
OVK_API int32_t OVK_CALL OVK_Client_CreateViewProject(const char* name, int32_t firstWindow,
                                                      int32_t count);
OVK_API int32_t OVK_CALL OVK_Client_GetFirstViewProject(OVK_ViewProjectInfo* project);
OVK_API int32_t OVK_CALL OVK_Client_GetNextViewProject(OVK_ViewProjectInfo* project);
OVK_API int32_t OVK_CALL OVK_Client_GetViewProject(int32_t projectId, OVK_ViewProjectInfo* project);
OVK_API int32_t OVK_CALL OVK_Client_RemoveViewProject(int32_t projectId);

// Device control
OVK_API int32_t OVK_CALL OVK_Client_EnableAutoModDeviceIP(bool enable);
OVK_API int32_t OVK_CALL OVK_Client_GetAlarmArmConfig(int32_t deviceId, int32_t channel,
                                                      void* config, int32_t size);
OVK_API int32_t OVK_CALL OVK_Client_SetAlarmArmConfig(int32_t deviceId, int32_t channel,
                                                      const void* config, int32_t size);
OVK_API int32_t OVK_CALL OVK_Client_RebootDevice(int32_t deviceId);
OVK_API int32_t OVK_CALL OVK_Client_SycDeviceTime(int32_t deviceId);

// Update check
OVK_API int32_t OVK_CALL OVK_Client_CheckAppUpdate(char* buffer);
