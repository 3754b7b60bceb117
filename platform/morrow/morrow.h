// Records of the device configuration library: one fixed-size, little-endian byte layout per
// configuration code, shared byte for byte by the program's pages, the client library, this
// library and the device emulator; plus the table of configuration codes that says how each
// record is read and written.
//
// Conventions of every record below:
// - integers are fixed-width and little-endian; text is NUL-terminated 8-bit text in the local code
//   page in a fixed array (a text as long as its array has no NUL);
// - IPv4 fields hold the address in network order (first dotted group at the lowest offset), so
//   read as a little-endian word they are byte-swapped;
// - a field named reservedN holds the bytes at offset N of its record that nothing here reads;
//   they go back to the device exactly as received;
// - every record starts zero-filled (default member initialisers) and needs no packing: the
//   explicit reserved fields put every integer on its natural boundary, which the checks at the
//   end of each record prove.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>

// ---------------------------------------------------------------------------------------------
// Blocks shared by several records
// ---------------------------------------------------------------------------------------------

// One section of a weekly schedule; an end hour of 24 (minute 0) is the end of the day.
struct TimeSection
{
    int32_t enable{};
    int32_t startHour{};
    int32_t startMinute{};
    int32_t startSecond{};
    int32_t endHour{};
    int32_t endMinute{};
    int32_t endSecond{};
};
static_assert(sizeof(TimeSection) == 28);

enum : int32_t
{
    MORROW_WEEK_DAYS = 7, // day 0 is Sunday
    MORROW_DAY_SECTIONS = 6,
};

// Weekly schedule: six sections for each of the seven days, Sunday first.
struct TimeSectionTable
{
    TimeSection days[MORROW_WEEK_DAYS][MORROW_DAY_SECTIONS]{};
};
static_assert(sizeof(TimeSectionTable) == 1176);
static_assert(offsetof(TimeSectionTable, days[1][0]) == 168);
static_assert(offsetof(TimeSectionTable, days[0][1]) == 28);

// Type mask bits of a schedule section (record and snapshot schedules).
enum MorrowSectionType : int32_t
{
    MORROW_SECTION_GENERAL = 1,
    MORROW_SECTION_ALARM = 2,
    MORROW_SECTION_DETECT = 4,
};

// PTZ action linked to an alarm for one channel.
struct PtzLink
{
    int32_t type{};  // 0 none, 1 preset, 2 cruise, 3 pattern
    int32_t value{}; // preset, cruise or pattern number
};
static_assert(sizeof(PtzLink) == 8);

// What a device does when an alarm fires: the linkage block of every alarm record. Masks have
// one bit per channel or output, bit i for number i + 1.
struct AlarmEventHandler
{
    int32_t recordMask{};
    int32_t recordDelay{}; // seconds
    int32_t tourMask{};
    int32_t snapshotMask{};
    int32_t alarmOutMask{};
    int32_t reserved20{};
    int32_t interval{};      // seconds
    int32_t alarmOutDelay{}; // seconds
    PtzLink ptzLinks[32]{};
    TimeSectionTable timeSections{}; // arming periods
    uint8_t recordOn{};
    uint8_t tourOn{};
    uint8_t snapshotOn{};
    uint8_t alarmOutOn{};
    uint8_t ptzOn{};
    uint8_t showMessage{};
    uint8_t sendEmail{};
    uint8_t phoneReport{};
    uint8_t buzzer{};
    uint8_t reserved1473{};
    uint8_t ftpUpload{};
    uint8_t reserved1475{};
    uint8_t writeLog{};
    uint8_t reserved1477[71]{};
    uint8_t mobileMessage{};
    uint8_t multiMedia{};
    uint8_t reserved1550[2]{};
};
static_assert(sizeof(AlarmEventHandler) == 1552);
static_assert(offsetof(AlarmEventHandler, interval) == 24);
static_assert(offsetof(AlarmEventHandler, alarmOutDelay) == 28);
static_assert(offsetof(AlarmEventHandler, ptzLinks) == 32);
static_assert(offsetof(AlarmEventHandler, timeSections) == 288);
static_assert(offsetof(AlarmEventHandler, recordOn) == 1464);
static_assert(offsetof(AlarmEventHandler, ptzOn) == 1468);
static_assert(offsetof(AlarmEventHandler, showMessage) == 1469);
static_assert(offsetof(AlarmEventHandler, buzzer) == 1472);
static_assert(offsetof(AlarmEventHandler, ftpUpload) == 1474);
static_assert(offsetof(AlarmEventHandler, writeLog) == 1476);
static_assert(offsetof(AlarmEventHandler, mobileMessage) == 1548);
static_assert(offsetof(AlarmEventHandler, multiMedia) == 1549);

// First 20 bytes of the motion, camera-masking and video-loss records: what the device offers.
struct DetectRecordHeader
{
    uint8_t canPhoneReport{};
    uint8_t canRecord{};
    uint8_t canSnapshot{};
    uint8_t canFtp{};
    uint8_t canPtz{};
    uint8_t canWriteLog{};
    uint8_t reserved6[2]{};
    int32_t channelCount{};
    int32_t extraChannelCount{};
    int32_t alarmOutCount{};
};
static_assert(sizeof(DetectRecordHeader) == 20);
static_assert(offsetof(DetectRecordHeader, channelCount) == 8);
static_assert(offsetof(DetectRecordHeader, alarmOutCount) == 16);

// Video format of one stream.
struct SDK_VIDEO_FORMAT
{
    int32_t compression{};    // 0-8, index into the compression names
    int32_t resolution{};     // 0-31, index into the resolution table
    int32_t bitRateControl{}; // 0 CBR, 1 VBR
    int32_t quality{};        // 1 worst to 6 best
    int32_t frameRate{};
    int32_t bitRate{}; // Kb/s
    int32_t iFrameInterval{};
};
static_assert(sizeof(SDK_VIDEO_FORMAT) == 28);
static_assert(offsetof(SDK_VIDEO_FORMAT, frameRate) == 16);
static_assert(offsetof(SDK_VIDEO_FORMAT, iFrameInterval) == 24);

// Date and time as eight integers; the fourth and the eighth are not used.
struct MorrowDateTime
{
    int32_t year{};
    int32_t month{};
    int32_t day{};
    int32_t reserved12{};
    int32_t hour{};
    int32_t minute{};
    int32_t second{};
    int32_t reserved28{};
};
static_assert(sizeof(MorrowDateTime) == 32);

// ---------------------------------------------------------------------------------------------
// Code 0: capabilities
// ---------------------------------------------------------------------------------------------

// One byte per function the device has (non-zero) or lacks (0).
struct SDK_SystemFunction
{
    uint8_t functions[131]{};
};
static_assert(sizeof(SDK_SystemFunction) == 131);

// Indices into SDK_SystemFunction::functions that the program reads.
enum SDK_SystemFunctionIndex : int32_t
{
    SDK_FUNC_SNAPSHOT_SCHEDULE = 2,
    SDK_FUNC_MOTION_DETECT = 6,
    SDK_FUNC_BLIND_DETECT = 7,
    SDK_FUNC_VIDEO_LOSS = 8,
    SDK_FUNC_ALARM_IN_OUT = 9,
    SDK_FUNC_ALARM_IN = 10,
    SDK_FUNC_OTHER_DETECT = 16,
    SDK_FUNC_DDNS = 21,
    SDK_FUNC_EMAIL = 22,
    SDK_FUNC_PPPOE = 25,
    SDK_FUNC_FTP = 31,
    SDK_FUNC_RTSP = 38,
    SDK_FUNC_DAS = 41,
    SDK_FUNC_CLOUD = 44,
    SDK_FUNC_PTZ = 67,
    SDK_FUNC_DIGITAL_ENCODE = 110,
};

// ---------------------------------------------------------------------------------------------
// Code 1: version
// ---------------------------------------------------------------------------------------------

// The library fills all 632 bytes; a request carries only the first 440.
struct SYSTEM_VIRSION_INFO
{
    char softwareVersion[64]{};
    int32_t channelCountA{};
    int32_t channelCountB{};
    int32_t alarmInCount{};
    int32_t alarmOutCount{};
    int32_t runTime{};
    int32_t buildYear{};
    int32_t buildMonth{};
    int32_t buildDay{};
    int32_t reserved96{};
    int32_t buildHour{};
    int32_t buildMinute{};
    int32_t buildSecond{};
    int32_t reserved112{};
    int32_t natStatus{}; // 0 disabled, 1 detecting DNS, 2 connecting, 3 connected
    char natDetail[64]{};
    char cloudId[128]{};
    char cloudIdMarker[128]{};
    uint8_t reserved440[192]{};
};
static_assert(sizeof(SYSTEM_VIRSION_INFO) == 632);
static_assert(offsetof(SYSTEM_VIRSION_INFO, channelCountA) == 64);
static_assert(offsetof(SYSTEM_VIRSION_INFO, runTime) == 80);
static_assert(offsetof(SYSTEM_VIRSION_INFO, buildYear) == 84);
static_assert(offsetof(SYSTEM_VIRSION_INFO, buildHour) == 100);
static_assert(offsetof(SYSTEM_VIRSION_INFO, buildSecond) == 108);
static_assert(offsetof(SYSTEM_VIRSION_INFO, natStatus) == 116);
static_assert(offsetof(SYSTEM_VIRSION_INFO, natDetail) == 120);
static_assert(offsetof(SYSTEM_VIRSION_INFO, cloudId) == 184);
static_assert(offsetof(SYSTEM_VIRSION_INFO, cloudIdMarker) == 312);
static_assert(offsetof(SYSTEM_VIRSION_INFO, reserved440) == 440);

// ---------------------------------------------------------------------------------------------
// Codes 2-11, 14-19, 21-31: network settings and network services
// ---------------------------------------------------------------------------------------------

struct NET_CONFIG_INFO
{
    uint8_t dhcpSupported{};
    uint8_t reserved1[67]{};
    uint32_t hostIp{}; // IPv4, network order
    uint32_t subnetMask{};
    uint32_t gateway{};
    int32_t httpPort{};
    int32_t tcpPort{};
    uint8_t reserved88[20]{};
    int32_t transferPolicy{}; // 0 adaptive, 1 quality, 2 fluency, 3 transmission
    uint8_t highSpeedDownload{};
    char mac[35]{};
    uint8_t dhcpEnabled{};
    uint8_t reserved149[131]{};
    uint32_t primaryDns{};
    uint32_t secondaryDns{};
    uint8_t reserved288[228]{};
};
static_assert(sizeof(NET_CONFIG_INFO) == 516);
static_assert(offsetof(NET_CONFIG_INFO, hostIp) == 68);
static_assert(offsetof(NET_CONFIG_INFO, subnetMask) == 72);
static_assert(offsetof(NET_CONFIG_INFO, gateway) == 76);
static_assert(offsetof(NET_CONFIG_INFO, httpPort) == 80);
static_assert(offsetof(NET_CONFIG_INFO, tcpPort) == 84);
static_assert(offsetof(NET_CONFIG_INFO, transferPolicy) == 108);
static_assert(offsetof(NET_CONFIG_INFO, highSpeedDownload) == 112);
static_assert(offsetof(NET_CONFIG_INFO, mac) == 113);
static_assert(offsetof(NET_CONFIG_INFO, dhcpEnabled) == 148);
static_assert(offsetof(NET_CONFIG_INFO, primaryDns) == 280);
static_assert(offsetof(NET_CONFIG_INFO, secondaryDns) == 284);

// Network service 22.
struct NET_DAS_CONFIG_INFO
{
    uint8_t enable{};
    char serverAddress[64]{};
    uint8_t reserved65[3]{};
    int32_t serverPort{};
    char userName[64]{};
    char password[64]{};
    char serialNumber[64]{};
};
static_assert(sizeof(NET_DAS_CONFIG_INFO) == 264);
static_assert(offsetof(NET_DAS_CONFIG_INFO, serverAddress) == 1);
static_assert(offsetof(NET_DAS_CONFIG_INFO, serverPort) == 68);
static_assert(offsetof(NET_DAS_CONFIG_INFO, userName) == 72);
static_assert(offsetof(NET_DAS_CONFIG_INFO, password) == 136);
static_assert(offsetof(NET_DAS_CONFIG_INFO, serialNumber) == 200);

// Network service 25.
struct NET_CLOUD_CONFIG_INFO
{
    uint8_t enable{};
    uint8_t reserved1[3]{};
    int32_t mtu{};
    uint8_t reserved8[76]{};
};
static_assert(sizeof(NET_CLOUD_CONFIG_INFO) == 84);
static_assert(offsetof(NET_CLOUD_CONFIG_INFO, mtu) == 4);

// Network service 3 (settings) and 1006 (the same record sent as a server test).
struct NET_EMAIL_CONFIG_INFO
{
    uint8_t enable{};
    uint8_t reserved1[3]{};
    char smtpServer[64]{};
    uint8_t reserved68[4]{};
    int32_t smtpPort{};
    char userName[64]{};
    char password[64]{};
    uint8_t reserved204[4]{};
    uint8_t safeConnection{};
    char sender[64]{};
    char recipient[32]{}; // "none" means no recipient
    uint8_t reserved305[288]{};
    char subject[64]{};
    uint8_t reserved657[59]{};
};
static_assert(sizeof(NET_EMAIL_CONFIG_INFO) == 716);
static_assert(offsetof(NET_EMAIL_CONFIG_INFO, smtpServer) == 4);
static_assert(offsetof(NET_EMAIL_CONFIG_INFO, smtpPort) == 72);
static_assert(offsetof(NET_EMAIL_CONFIG_INFO, userName) == 76);
static_assert(offsetof(NET_EMAIL_CONFIG_INFO, password) == 140);
static_assert(offsetof(NET_EMAIL_CONFIG_INFO, safeConnection) == 208);
static_assert(offsetof(NET_EMAIL_CONFIG_INFO, sender) == 209);
static_assert(offsetof(NET_EMAIL_CONFIG_INFO, recipient) == 273);
static_assert(offsetof(NET_EMAIL_CONFIG_INFO, subject) == 593);

// Network service 12.
struct NET_FTP_CONFIG_INFO
{
    uint8_t enable{};
    uint8_t reserved1[3]{};
    char serverAddress[64]{};
    uint8_t reserved68[4]{};
    int32_t serverPort{};
    char userName[64]{};
    char password[64]{};
    uint8_t anonymous{};
    uint8_t reserved205[3]{};
    char remotePath[260]{};
    int32_t maxFileLength{}; // MB
};
static_assert(sizeof(NET_FTP_CONFIG_INFO) == 472);
static_assert(offsetof(NET_FTP_CONFIG_INFO, serverAddress) == 4);
static_assert(offsetof(NET_FTP_CONFIG_INFO, serverPort) == 72);
static_assert(offsetof(NET_FTP_CONFIG_INFO, userName) == 76);
static_assert(offsetof(NET_FTP_CONFIG_INFO, password) == 140);
static_assert(offsetof(NET_FTP_CONFIG_INFO, anonymous) == 204);
static_assert(offsetof(NET_FTP_CONFIG_INFO, remotePath) == 208);
static_assert(offsetof(NET_FTP_CONFIG_INFO, maxFileLength) == 468);

enum : int32_t
{
    MORROW_DDNS_TYPES = 5,
};

// Settings of one DDNS type.
struct NET_DDNS_ENTRY
{
    uint8_t enable{};
    uint8_t reserved1[65]{};
    char domain[64]{};
    uint8_t reserved130[74]{};
    char userName[64]{};
    char password[64]{};
    uint8_t reserved332[4]{};
};
static_assert(sizeof(NET_DDNS_ENTRY) == 336);
static_assert(offsetof(NET_DDNS_ENTRY, domain) == 66);
static_assert(offsetof(NET_DDNS_ENTRY, userName) == 204);
static_assert(offsetof(NET_DDNS_ENTRY, password) == 268);

// Two network services side by side: 1001 (the offered types, read only) in the first 324 bytes
// and 2 (one entry per type) from byte 324; only the entries are ever written.
struct NET_DDNS_CONFIG_INFO
{
    int32_t typeCount{};
    char typeNames[MORROW_DDNS_TYPES][64]{};
    NET_DDNS_ENTRY entries[MORROW_DDNS_TYPES]{};
};
static_assert(sizeof(NET_DDNS_CONFIG_INFO) == 2004);
static_assert(offsetof(NET_DDNS_CONFIG_INFO, typeNames) == 4);
static_assert(offsetof(NET_DDNS_CONFIG_INFO, entries) == 324);

// Network service 6.
struct NET_PPPOE_CONFIG_INFO
{
    uint8_t enable{};
    uint8_t reserved1[75]{};
    char userName[64]{};
    char password[64]{};
    uint8_t reserved204[4]{};
    uint32_t ipAddress{}; // IPv4, network order
};
static_assert(sizeof(NET_PPPOE_CONFIG_INFO) == 212);
static_assert(offsetof(NET_PPPOE_CONFIG_INFO, userName) == 76);
static_assert(offsetof(NET_PPPOE_CONFIG_INFO, password) == 140);
static_assert(offsetof(NET_PPPOE_CONFIG_INFO, ipAddress) == 208);

// Network service 19.
struct NET_RTSP_CONFIG_INFO
{
    uint8_t enable{};
    uint8_t reserved1[71]{};
    int32_t port{};
    uint8_t reserved76[336]{};
};
static_assert(sizeof(NET_RTSP_CONFIG_INFO) == 412);
static_assert(offsetof(NET_RTSP_CONFIG_INFO, port) == 72);

// Network service 1005: one value, sent to clear the device's push message (phone number) list.
struct NET_PUSH_CLEAR_CONFIG_INFO
{
    int32_t value{};
};
static_assert(sizeof(NET_PUSH_CLEAR_CONFIG_INFO) == 4);

// A network-service record whose fields nothing here reads: kept as its bytes. The sub-code in
// the type keeps records of equal size apart.
template <int32_t SubCode, size_t Bytes> struct MorrowNetServiceRecord
{
    static constexpr int32_t subCode = SubCode;
    uint8_t data[Bytes]{};
};

using NET_SERVICE0_CONFIG_INFO = MorrowNetServiceRecord<0, 516>;
using NET_NTP_CONFIG_INFO = MorrowNetServiceRecord<5, 216>;
using NET_SERVICE8_CONFIG_INFO = MorrowNetServiceRecord<8, 1720>;
using NET_3G_CONFIG_INFO = MorrowNetServiceRecord<9, 268>;
using NET_MOBILE_PORT_CONFIG_INFO = MorrowNetServiceRecord<10, 208>;
using NET_UPNP_CONFIG_INFO = MorrowNetServiceRecord<11, 16>;
using NET_WIFI_CONFIG_INFO = MorrowNetServiceRecord<13, 420>;
using NET_ALARM_CENTER_CONFIG_INFO = MorrowNetServiceRecord<14, 1380>;
using NET_PUSH_SERVER_CONFIG_INFO = MorrowNetServiceRecord<29, 232>;
using NET_ALARM_PHONE_CONFIG_INFO = MorrowNetServiceRecord<20, 56>;
using NET_MULTIMEDIA_MESSAGE_CONFIG_INFO = MorrowNetServiceRecord<21, 140>;
using NET_DOMAIN_SERVER_CONFIG_INFO = MorrowNetServiceRecord<32, 228>;
using NET_SERVICE24_CONFIG_INFO = MorrowNetServiceRecord<24, 140>;
using NET_KEYBOARD_CONFIG_INFO = MorrowNetServiceRecord<-1004, 2104>;
using NET_PLATFORM_ACCESS_CONFIG_INFO = MorrowNetServiceRecord<23, 144>;
using NET_SPVMN_CONFIG_INFO = MorrowNetServiceRecord<28, 4712>;
using NET_VPN_CONFIG_INFO = MorrowNetServiceRecord<26, 212>;

// ---------------------------------------------------------------------------------------------
// Code 20 and code 61: lists the device finds (kept as bytes), channel names
// ---------------------------------------------------------------------------------------------

// Wi-Fi networks the device sees.
struct SDK_NetWifiDeviceAll
{
    uint8_t data[4484]{};
};
static_assert(sizeof(SDK_NetWifiDeviceAll) == 4484);

// One device of a local search list; a list holds MORROW_LOCAL_DEVICE_LIST_SIZE of them.
struct SDK_CONFIG_NET_COMMON
{
    uint8_t data[144]{};
};
static_assert(sizeof(SDK_CONFIG_NET_COMMON) == 144);

enum : int32_t
{
    MORROW_LOCAL_DEVICE_LIST_SIZE = 500,
};

// Devices found by one search protocol.
struct SDK_NetDevList
{
    uint8_t data[61444]{};
};
static_assert(sizeof(SDK_NetDevList) == 61444);

// The device's channel names, read outside the code table.
struct SDK_ChannelNameConfigAll
{
    char channelNames[32][64]{};
};
static_assert(sizeof(SDK_ChannelNameConfigAll) == 2048);

// ---------------------------------------------------------------------------------------------
// Code 32: disks
// ---------------------------------------------------------------------------------------------

struct SDK_StoragePartition
{
    int32_t type{}; // 0 read/write, 1 read only, 3 redundant, 4 snapshot
    int32_t reserved4{};
    int32_t totalSizeMb{};
    int32_t freeSizeMb{};
    int32_t status{}; // 0 normal, other values an error
    int32_t reserved20{};
    MorrowDateTime startTime{}; // first recording on the partition
    MorrowDateTime endTime{};   // last recording
    uint8_t reserved88[64]{};
};
static_assert(sizeof(SDK_StoragePartition) == 152);
static_assert(offsetof(SDK_StoragePartition, totalSizeMb) == 8);
static_assert(offsetof(SDK_StoragePartition, status) == 16);
static_assert(offsetof(SDK_StoragePartition, startTime) == 24);
static_assert(offsetof(SDK_StoragePartition, endTime) == 56);

struct SDK_StorageDisk
{
    int32_t diskNumber{};
    int32_t partitionCount{};
    SDK_StoragePartition partitions[4]{};
};
static_assert(sizeof(SDK_StorageDisk) == 616);
static_assert(offsetof(SDK_StorageDisk, partitions) == 8);

struct SDK_StorageDeviceInformationAll
{
    int32_t diskCount{};
    SDK_StorageDisk disks[8]{};
};
static_assert(sizeof(SDK_StorageDeviceInformationAll) == 4932);
static_assert(offsetof(SDK_StorageDeviceInformationAll, disks) == 4);

// ---------------------------------------------------------------------------------------------
// Codes 33 and 34: record and snapshot schedules of one channel
// ---------------------------------------------------------------------------------------------

struct RECORDSETTING_CONFIG
{
    uint8_t hasAlarmType{}; // 0: the schedule has no alarm column
    uint8_t hasSd{};
    uint8_t hasUsb{};
    uint8_t reserved3[5]{};
    int32_t preRecordSeconds{};
    uint8_t redundancy{};
    uint8_t reserved13[3]{};
    int32_t recordLengthMinutes{};
    int32_t recordMode{}; // 0 closed, 1 manual, 2 auto
    TimeSectionTable schedule{};
    int32_t sectionTypes[MORROW_WEEK_DAYS][MORROW_DAY_SECTIONS]{}; // MorrowSectionType bits
    uint8_t reserved1368{};
    uint8_t usbEnabled{};
    uint8_t sdEnabled{};
    uint8_t reserved1371{};
};
static_assert(sizeof(RECORDSETTING_CONFIG) == 1372);
static_assert(offsetof(RECORDSETTING_CONFIG, preRecordSeconds) == 8);
static_assert(offsetof(RECORDSETTING_CONFIG, redundancy) == 12);
static_assert(offsetof(RECORDSETTING_CONFIG, recordLengthMinutes) == 16);
static_assert(offsetof(RECORDSETTING_CONFIG, recordMode) == 20);
static_assert(offsetof(RECORDSETTING_CONFIG, schedule) == 24);
static_assert(offsetof(RECORDSETTING_CONFIG, sectionTypes) == 1200);
static_assert(offsetof(RECORDSETTING_CONFIG, usbEnabled) == 1369);
static_assert(offsetof(RECORDSETTING_CONFIG, sdEnabled) == 1370);

struct SDK_SnapshotConfig
{
    int32_t preSnapCount{};
    int32_t reserved4{};
    int32_t snapshotMode{}; // 0 closed, 1 manual, 2 auto
    TimeSectionTable schedule{};
    int32_t sectionTypes[MORROW_WEEK_DAYS][MORROW_DAY_SECTIONS]{}; // MorrowSectionType bits
};
static_assert(sizeof(SDK_SnapshotConfig) == 1356);
static_assert(offsetof(SDK_SnapshotConfig, snapshotMode) == 8);
static_assert(offsetof(SDK_SnapshotConfig, schedule) == 12);
static_assert(offsetof(SDK_SnapshotConfig, sectionTypes) == 1188);

// ---------------------------------------------------------------------------------------------
// Code 35: general settings; code 36: restore defaults
// ---------------------------------------------------------------------------------------------

// One daylight-saving change point.
struct DstTimePoint
{
    int32_t year{};
    int32_t month{};
    int32_t week{}; // 0: a calendar date; 1-5: first to fourth or last week of the month
    int32_t day{};  // week 0: day of the month; otherwise weekday, 0 Sunday
    int32_t hour{};
    int32_t minute{};
};
static_assert(sizeof(DstTimePoint) == 24);

struct GENERAL_CONFIG_INFO
{
    uint8_t timeZoneFlags[2]{}; // the time zone is editable when [0] is set and [1] is not
    uint8_t reserved2[218]{};
    int32_t timeZoneBias{}; // minutes west of UTC
    int32_t reserved224{};
    int32_t languageCount{};
    char languageNames[128][64]{};
    int32_t videoStandardCount{};
    char videoStandardNames[3][64]{};
    int32_t sysYear{};
    int32_t sysMonth{};
    int32_t sysDay{};
    int32_t reserved8632{};
    int32_t sysHour{};
    int32_t sysMinute{};
    int32_t sysSecond{};
    uint8_t reserved8648[8]{};
    int32_t diskFullAction{}; // 0 stop recording, 1 overwrite
    uint8_t reserved8660[72]{};
    int32_t standbyMinutes{};
    int32_t videoStandard{};
    int32_t language{};
    int32_t dateFormat{};    // 0 Y-M-D, 1 M-D-Y, 2 D-M-Y
    int32_t dateSeparator{}; // 0 ".", 1 "-", 2 "/"
    int32_t timeFormat{};    // 0 24-hour, 1 12-hour
    int32_t dstEnabled{};
    int32_t reserved8760{};
    DstTimePoint dstBegin{};
    DstTimePoint dstEnd{};
};
static_assert(sizeof(GENERAL_CONFIG_INFO) == 8812);
static_assert(offsetof(GENERAL_CONFIG_INFO, timeZoneBias) == 220);
static_assert(offsetof(GENERAL_CONFIG_INFO, languageCount) == 228);
static_assert(offsetof(GENERAL_CONFIG_INFO, languageNames) == 232);
static_assert(offsetof(GENERAL_CONFIG_INFO, videoStandardCount) == 8424);
static_assert(offsetof(GENERAL_CONFIG_INFO, videoStandardNames) == 8428);
static_assert(offsetof(GENERAL_CONFIG_INFO, sysYear) == 8620);
static_assert(offsetof(GENERAL_CONFIG_INFO, sysMonth) == 8624);
static_assert(offsetof(GENERAL_CONFIG_INFO, sysDay) == 8628);
static_assert(offsetof(GENERAL_CONFIG_INFO, sysHour) == 8636);
static_assert(offsetof(GENERAL_CONFIG_INFO, sysMinute) == 8640);
static_assert(offsetof(GENERAL_CONFIG_INFO, sysSecond) == 8644);
static_assert(offsetof(GENERAL_CONFIG_INFO, diskFullAction) == 8656);
static_assert(offsetof(GENERAL_CONFIG_INFO, standbyMinutes) == 8732);
static_assert(offsetof(GENERAL_CONFIG_INFO, videoStandard) == 8736);
static_assert(offsetof(GENERAL_CONFIG_INFO, language) == 8740);
static_assert(offsetof(GENERAL_CONFIG_INFO, dateFormat) == 8744);
static_assert(offsetof(GENERAL_CONFIG_INFO, dateSeparator) == 8748);
static_assert(offsetof(GENERAL_CONFIG_INFO, timeFormat) == 8752);
static_assert(offsetof(GENERAL_CONFIG_INFO, dstEnabled) == 8756);
static_assert(offsetof(GENERAL_CONFIG_INFO, dstBegin) == 8764);
static_assert(offsetof(GENERAL_CONFIG_INFO, dstEnd) == 8788);

// Which setting groups restore to their defaults.
struct RESUME_DEFAULT_INFO
{
    uint8_t offerCommonConfig{}; // bytes 0-2: what the device offers, read only
    uint8_t offerCameraParam{};
    uint8_t offerEncodeConfig{};
    uint8_t restoreDefaultItems[10]{}; // indexed by MorrowRestoreItem
};
static_assert(sizeof(RESUME_DEFAULT_INFO) == 13);
static_assert(offsetof(RESUME_DEFAULT_INFO, restoreDefaultItems) == 3);

enum MorrowRestoreItem : int32_t
{
    MORROW_RESTORE_GENERAL = 0,
    MORROW_RESTORE_ENCODE = 1,
    MORROW_RESTORE_RECORD = 2,
    MORROW_RESTORE_NET_SERVICE = 3,
    MORROW_RESTORE_NET_COMMON = 4,
    MORROW_RESTORE_ALARM = 5,
    MORROW_RESTORE_COMMON = 6,
    MORROW_RESTORE_USER_MANAGER = 7,
    MORROW_RESTORE_DISPLAY = 8,
    MORROW_RESTORE_CAMERA = 9,
};

// ---------------------------------------------------------------------------------------------
// Codes 37 and 39: encoding of every channel
// ---------------------------------------------------------------------------------------------

enum : int32_t
{
    MORROW_MAX_CHANNELS = 32,
    MORROW_RESOLUTIONS = 32,
    MORROW_COMPRESSIONS = 9,
};

struct EncodeStream
{
    SDK_VIDEO_FORMAT format{};
    uint8_t reserved28[12]{};
    uint8_t videoEnable{};
    uint8_t audioEnable{};
    uint8_t reserved42[90]{};
};
static_assert(sizeof(EncodeStream) == 132);
static_assert(offsetof(EncodeStream, videoEnable) == 40);
static_assert(offsetof(EncodeStream, audioEnable) == 41);

struct EncodeChannel
{
    EncodeStream mainStream{};
    EncodeStream extraStream{};
    uint8_t reserved264[132]{};
};
static_assert(sizeof(EncodeChannel) == 396);
static_assert(offsetof(EncodeChannel, extraStream) == 132);

struct ChannelProfile
{
    int32_t profile{};     // 1-based position in the offered profile list
    int32_t profileCode{}; // 51 baseline, 41 main, 40 high; 0 when the list follows profileMask
    uint8_t reserved8[16]{};
};
static_assert(sizeof(ChannelProfile) == 24);

struct ENCODE_CONFIG_INFO
{
    uint8_t reserved0[6]{};
    uint8_t profilePerChannel{};
    uint8_t shareExcludesExtra{};
    int32_t reserved8{};
    int32_t channelCount{};
    uint8_t reserved16[8]{};
    int32_t mainMaxFrameRate{};
    int32_t extraMaxFrameRate{};
    uint8_t reserved32[626116]{};
    uint32_t encodePower{}; // pixels per second the device can encode in all
    int32_t powerShared{};
    uint32_t channelPowerLimit[MORROW_MAX_CHANNELS]{}; // 0 means no cap
    uint8_t reserved626284[420]{};
    // [channel][main resolution]: bit i set when extra resolution i may run beside it.
    uint32_t extraResolutionMask[MORROW_MAX_CHANNELS][MORROW_RESOLUTIONS]{};
    uint8_t reserved630800[644992]{};
    EncodeChannel encodeChannels[MORROW_MAX_CHANNELS]{};
    uint8_t reserved1288464[116]{};
    int32_t encodeVideoStandard{}; // 0 PAL, other NTSC
    uint8_t reserved1288584[4492]{};
    ChannelProfile channelProfiles[MORROW_MAX_CHANNELS]{};
    int32_t profileMask{}; // bit 0 baseline, bit 1 main, bit 2 high
    int32_t profileIndex{};
    uint8_t reserved1293852[16]{};
    int32_t mainResolutionFlags[MORROW_RESOLUTIONS]{};
    int32_t extraResolutionFlags[MORROW_RESOLUTIONS]{};
    int32_t mainCompressionFlags[MORROW_COMPRESSIONS]{};
    int32_t extraCompressionFlags[MORROW_COMPRESSIONS]{};
};
static_assert(sizeof(ENCODE_CONFIG_INFO) == 1294196);
static_assert(offsetof(ENCODE_CONFIG_INFO, profilePerChannel) == 6);
static_assert(offsetof(ENCODE_CONFIG_INFO, shareExcludesExtra) == 7);
static_assert(offsetof(ENCODE_CONFIG_INFO, channelCount) == 12);
static_assert(offsetof(ENCODE_CONFIG_INFO, mainMaxFrameRate) == 24);
static_assert(offsetof(ENCODE_CONFIG_INFO, extraMaxFrameRate) == 28);
static_assert(offsetof(ENCODE_CONFIG_INFO, encodePower) == 626148);
static_assert(offsetof(ENCODE_CONFIG_INFO, powerShared) == 626152);
static_assert(offsetof(ENCODE_CONFIG_INFO, channelPowerLimit) == 626156);
static_assert(offsetof(ENCODE_CONFIG_INFO, extraResolutionMask) == 626704);
static_assert(offsetof(ENCODE_CONFIG_INFO, encodeChannels) == 1275792);
static_assert(offsetof(ENCODE_CONFIG_INFO, encodeVideoStandard) == 1288580);
static_assert(offsetof(ENCODE_CONFIG_INFO, channelProfiles) == 1293076);
static_assert(offsetof(ENCODE_CONFIG_INFO, profileMask) == 1293844);
static_assert(offsetof(ENCODE_CONFIG_INFO, profileIndex) == 1293848);
static_assert(offsetof(ENCODE_CONFIG_INFO, mainResolutionFlags) == 1293868);
static_assert(offsetof(ENCODE_CONFIG_INFO, extraResolutionFlags) == 1293996);
static_assert(offsetof(ENCODE_CONFIG_INFO, mainCompressionFlags) == 1294124);
static_assert(offsetof(ENCODE_CONFIG_INFO, extraCompressionFlags) == 1294160);

// Bit rates (Kb/s) the device accepts for one stream; unused entries are 0.
struct BitRateList
{
    int32_t rates[32]{};
};
static_assert(sizeof(BitRateList) == 128);

// ---------------------------------------------------------------------------------------------
// Code 38: overlays, followed by a read-only copy of the general settings
// ---------------------------------------------------------------------------------------------

// A rectangle drawn into the picture, in 1/8192 of its width and height from the top-left.
struct OverlayArea
{
    int32_t reserved0[2]{};
    int32_t left{};
    int32_t top{};
    int32_t right{};
    int32_t bottom{};
    uint8_t reserved24{};
    uint8_t enabled{};
    uint8_t reserved26[2]{};
};
static_assert(sizeof(OverlayArea) == 28);
static_assert(offsetof(OverlayArea, left) == 8);
static_assert(offsetof(OverlayArea, bottom) == 20);
static_assert(offsetof(OverlayArea, enabled) == 25);

struct OverlayChannel
{
    uint8_t reserved0[8]{};
    OverlayArea maskAreas[8]{};
    OverlayArea titleArea{};
    OverlayArea timeArea{};
    char titleText[72]{};
};
static_assert(sizeof(OverlayChannel) == 360);
static_assert(offsetof(OverlayChannel, maskAreas) == 8);
static_assert(offsetof(OverlayChannel, titleArea) == 232);
static_assert(offsetof(OverlayChannel, timeArea) == 260);
static_assert(offsetof(OverlayChannel, titleText) == 288);

struct OUTPUT_MODE_CONFIG_INFO
{
    OverlayChannel channels[MORROW_MAX_CHANNELS]{};
    uint8_t reserved11520[8]{};
    char channelNames[MORROW_MAX_CHANNELS][64]{};
    int32_t transparency{};
    uint8_t reserved13580[2]{};
    uint8_t alarmStatus{};
    uint8_t recordStatus{};
    uint8_t reserved13584[6]{};
    uint8_t antiShake{};
    uint8_t reserved13591[25833]{};
    int32_t titleBitmapWidth{};
    int32_t titleBitmapHeight{};
    // One device-wide title bitmap, one bit per pixel, rows unpadded, most significant bit first.
    uint8_t titleBitmapBits[36864]{};
};
static_assert(sizeof(OUTPUT_MODE_CONFIG_INFO) == 76296);
static_assert(offsetof(OUTPUT_MODE_CONFIG_INFO, channelNames) == 11528);
static_assert(offsetof(OUTPUT_MODE_CONFIG_INFO, transparency) == 13576);
static_assert(offsetof(OUTPUT_MODE_CONFIG_INFO, alarmStatus) == 13582);
static_assert(offsetof(OUTPUT_MODE_CONFIG_INFO, recordStatus) == 13583);
static_assert(offsetof(OUTPUT_MODE_CONFIG_INFO, antiShake) == 13590);
static_assert(offsetof(OUTPUT_MODE_CONFIG_INFO, titleBitmapWidth) == 39424);
static_assert(offsetof(OUTPUT_MODE_CONFIG_INFO, titleBitmapHeight) == 39428);
static_assert(offsetof(OUTPUT_MODE_CONFIG_INFO, titleBitmapBits) == 39432);

// What code 38 exchanges: the overlays, then the general settings for the time stamp's format;
// a write hands on the overlays only.
struct OUTPUT_MODE_GENERAL_INFO
{
    OUTPUT_MODE_CONFIG_INFO outputMode{};
    GENERAL_CONFIG_INFO general{};
    uint8_t reserved85108[4]{};
};
static_assert(sizeof(OUTPUT_MODE_GENERAL_INFO) == 85112);
static_assert(offsetof(OUTPUT_MODE_GENERAL_INFO, general) == 76296);

// ---------------------------------------------------------------------------------------------
// Code 40: PTZ; code 41: camera
// ---------------------------------------------------------------------------------------------

struct PtzChannelEntry
{
    char protocolName[32]{};
    int32_t ptzAddress{};
    uint8_t reserved36[8]{};
    int32_t dataBits{};
    int32_t stopBits{};
    int32_t parity{}; // 0 none, 1 odd, 2 even, 3 mark, 4 space
    int32_t baudRate{};
};
static_assert(sizeof(PtzChannelEntry) == 60);
static_assert(offsetof(PtzChannelEntry, ptzAddress) == 32);
static_assert(offsetof(PtzChannelEntry, dataBits) == 44);
static_assert(offsetof(PtzChannelEntry, stopBits) == 48);
static_assert(offsetof(PtzChannelEntry, parity) == 52);
static_assert(offsetof(PtzChannelEntry, baudRate) == 56);

// One record for the whole device whatever channel a request names.
struct PTZ_CONFIG_INFO
{
    uint8_t reserved0[1548]{};
    PtzChannelEntry channels[MORROW_MAX_CHANNELS]{};
    int32_t protocolCount{};
    char protocolNames[260][32]{};
    uint8_t reserved11792[4]{};
};
static_assert(sizeof(PTZ_CONFIG_INFO) == 11796);
static_assert(offsetof(PTZ_CONFIG_INFO, channels) == 1548);
static_assert(offsetof(PTZ_CONFIG_INFO, protocolCount) == 3468);
static_assert(offsetof(PTZ_CONFIG_INFO, protocolNames) == 3472);

struct CAMERA_PARAM_INFO
{
    int32_t reserved0{};
    uint32_t wideDynamicUpper{};
    int32_t wideDynamic{};
    int32_t videoProfile{};
    uint8_t reserved16[8436]{};
    int32_t sceneMode{};
    int32_t dayNightMode{};
    uint32_t aeReference{};
    int32_t autoIris{};
    int32_t backlight{};
    int32_t exposureMode{};      // 0 auto; k: the k-th exposure time, largest first
    int32_t exposureTimeLower{}; // microseconds
    int32_t exposureTimeUpper{};
    uint32_t agcUpper{};
    int32_t agc{};
    int32_t flip{};
    int32_t mirror{};
    int32_t antiFlashing{};
    int32_t slowShutter{}; // 0 none, 2 low, 4 middle, 6 strong
    int32_t irCutMode{};
    int32_t dncThreshold{};
    int32_t aeSensitivity{};
    int32_t dayNtLevel{};
    int32_t nightNtLevel{};
    int32_t irSwap{};
    uint8_t reserved8532[2480]{};
    int32_t exposureTimeCount{};
    uint32_t exposureTimes[43]{}; // microseconds
};
static_assert(sizeof(CAMERA_PARAM_INFO) == 11188);
static_assert(offsetof(CAMERA_PARAM_INFO, wideDynamicUpper) == 4);
static_assert(offsetof(CAMERA_PARAM_INFO, wideDynamic) == 8);
static_assert(offsetof(CAMERA_PARAM_INFO, videoProfile) == 12);
static_assert(offsetof(CAMERA_PARAM_INFO, sceneMode) == 8452);
static_assert(offsetof(CAMERA_PARAM_INFO, aeReference) == 8460);
static_assert(offsetof(CAMERA_PARAM_INFO, exposureMode) == 8472);
static_assert(offsetof(CAMERA_PARAM_INFO, agcUpper) == 8484);
static_assert(offsetof(CAMERA_PARAM_INFO, slowShutter) == 8504);
static_assert(offsetof(CAMERA_PARAM_INFO, irCutMode) == 8508);
static_assert(offsetof(CAMERA_PARAM_INFO, dncThreshold) == 8512);
static_assert(offsetof(CAMERA_PARAM_INFO, irSwap) == 8528);
static_assert(offsetof(CAMERA_PARAM_INFO, exposureTimeCount) == 11012);
static_assert(offsetof(CAMERA_PARAM_INFO, exposureTimes) == 11016);

// ---------------------------------------------------------------------------------------------
// Codes 42-47: alarms
// ---------------------------------------------------------------------------------------------

// One abnormal event: its switch and its linkage.
struct AbnormalEvent
{
    uint8_t enable{};
    uint8_t reserved1[3]{};
    AlarmEventHandler handler{};
};
static_assert(sizeof(AbnormalEvent) == 1556);

struct AbnormalStorageLowEvent
{
    uint8_t enable{};
    uint8_t reserved1[3]{};
    int32_t lowerLimit{}; // percent
    AlarmEventHandler handler{};
};
static_assert(sizeof(AbnormalStorageLowEvent) == 1560);

struct ABNORMAL_ALARM_CONFIG_INFO
{
    uint8_t canPhoneReport{};
    uint8_t canSendEmail{};
    uint8_t canBuzzer{};
    uint8_t showRecordLabel{};
    uint8_t reserved4{};
    uint8_t ipConflictSupported{};
    uint8_t netAbortSupported{};
    uint8_t storageFailureSupported{};
    uint8_t storageLowSupported{};
    uint8_t noStorageSupported{};
    uint8_t netAbortRecord[2]{}; // both set: record linkage offered for a network abort
    uint8_t reserved12[4]{};
    AbnormalEvent noStorageDevice{};
    AbnormalEvent storageFailure{};
    AbnormalStorageLowEvent storageLow{};
    uint8_t reserved4688[16]{};
    AbnormalEvent networkAbort{};
    AbnormalEvent ipConflict{};
};
static_assert(sizeof(ABNORMAL_ALARM_CONFIG_INFO) == 7816);
static_assert(offsetof(ABNORMAL_ALARM_CONFIG_INFO, ipConflictSupported) == 5);
static_assert(offsetof(ABNORMAL_ALARM_CONFIG_INFO, noStorageSupported) == 9);
static_assert(offsetof(ABNORMAL_ALARM_CONFIG_INFO, noStorageDevice) == 16);
static_assert(offsetof(ABNORMAL_ALARM_CONFIG_INFO, noStorageDevice.handler) == 20);
static_assert(offsetof(ABNORMAL_ALARM_CONFIG_INFO, storageFailure) == 1572);
static_assert(offsetof(ABNORMAL_ALARM_CONFIG_INFO, storageFailure.handler) == 1576);
static_assert(offsetof(ABNORMAL_ALARM_CONFIG_INFO, storageLow) == 3128);
static_assert(offsetof(ABNORMAL_ALARM_CONFIG_INFO, storageLow.lowerLimit) == 3132);
static_assert(offsetof(ABNORMAL_ALARM_CONFIG_INFO, storageLow.handler) == 3136);
static_assert(offsetof(ABNORMAL_ALARM_CONFIG_INFO, networkAbort) == 4704);
static_assert(offsetof(ABNORMAL_ALARM_CONFIG_INFO, networkAbort.handler) == 4708);
static_assert(offsetof(ABNORMAL_ALARM_CONFIG_INFO, ipConflict) == 6260);
static_assert(offsetof(ABNORMAL_ALARM_CONFIG_INFO, ipConflict.handler) == 6264);

struct MOTION_ALARM_CONFIG_INFO
{
    DetectRecordHeader header{};
    int32_t regionRows{};    // words of region in use
    int32_t regionColumns{}; // bits of each word in use
    uint8_t enable{};
    uint8_t reserved29[3]{};
    int32_t sensitivity{}; // 1 lowest to 6 highest
    uint32_t region[32]{}; // word i is grid row i, bit j its column j
    AlarmEventHandler handler{};
    uint8_t gridValid{};
    uint8_t reserved1717[3]{};
};
static_assert(sizeof(MOTION_ALARM_CONFIG_INFO) == 1720);
static_assert(offsetof(MOTION_ALARM_CONFIG_INFO, regionRows) == 20);
static_assert(offsetof(MOTION_ALARM_CONFIG_INFO, regionColumns) == 24);
static_assert(offsetof(MOTION_ALARM_CONFIG_INFO, enable) == 28);
static_assert(offsetof(MOTION_ALARM_CONFIG_INFO, sensitivity) == 32);
static_assert(offsetof(MOTION_ALARM_CONFIG_INFO, region) == 36);
static_assert(offsetof(MOTION_ALARM_CONFIG_INFO, handler) == 164);
static_assert(offsetof(MOTION_ALARM_CONFIG_INFO, handler.interval) == 188);
static_assert(offsetof(MOTION_ALARM_CONFIG_INFO, handler.timeSections) == 452);
static_assert(offsetof(MOTION_ALARM_CONFIG_INFO, gridValid) == 1716);

struct SHELTER_ALARM_CONFIG_INFO
{
    DetectRecordHeader header{};
    uint8_t enable{};
    uint8_t reserved21[3]{};
    int32_t sensitivity{}; // 1 lowest to 6 highest
    AlarmEventHandler handler{};
};
static_assert(sizeof(SHELTER_ALARM_CONFIG_INFO) == 1580);
static_assert(offsetof(SHELTER_ALARM_CONFIG_INFO, enable) == 20);
static_assert(offsetof(SHELTER_ALARM_CONFIG_INFO, sensitivity) == 24);
static_assert(offsetof(SHELTER_ALARM_CONFIG_INFO, handler) == 28);
static_assert(offsetof(SHELTER_ALARM_CONFIG_INFO, handler.interval) == 52);
static_assert(offsetof(SHELTER_ALARM_CONFIG_INFO, handler.timeSections) == 316);
static_assert(offsetof(SHELTER_ALARM_CONFIG_INFO, handler.ptzOn) == 1496);

struct VIDEO_LOSS_ALARM_CONFIG_INFO
{
    DetectRecordHeader header{};
    uint8_t enable{};
    uint8_t reserved21[3]{};
    AlarmEventHandler handler{};
};
static_assert(sizeof(VIDEO_LOSS_ALARM_CONFIG_INFO) == 1576);
static_assert(offsetof(VIDEO_LOSS_ALARM_CONFIG_INFO, enable) == 20);
static_assert(offsetof(VIDEO_LOSS_ALARM_CONFIG_INFO, handler) == 24);

// First 28 bytes of the alarm input record: what the device offers and its counts.
struct AlarmInHeader
{
    uint8_t canPhoneReport{};
    uint8_t reserved1{};
    uint8_t canAlarmType{};
    uint8_t reserved3{};
    uint8_t canFtp{};
    uint8_t canWriteLog{};
    uint8_t reserved6[2]{};
    uint8_t canPtz{};
    uint8_t canRecord{};
    uint8_t canSnapshot{};
    uint8_t reserved11{};
    int32_t localAlarmInCount{};
    int32_t digitalChannelCount{};
    int32_t analogChannelCount{};
    int32_t alarmOutCount{};
};
static_assert(sizeof(AlarmInHeader) == 28);
static_assert(offsetof(AlarmInHeader, canPtz) == 8);
static_assert(offsetof(AlarmInHeader, localAlarmInCount) == 12);
static_assert(offsetof(AlarmInHeader, digitalChannelCount) == 16);
static_assert(offsetof(AlarmInHeader, analogChannelCount) == 20);
static_assert(offsetof(AlarmInHeader, alarmOutCount) == 24);

struct AlarmInElement
{
    uint8_t enable{};
    uint8_t reserved1[3]{};
    int32_t sensorType{}; // 0 normally closed, 1 normally open
    AlarmEventHandler handler{};
};
static_assert(sizeof(AlarmInElement) == 1560);
static_assert(offsetof(AlarmInElement, handler) == 8);

enum : int32_t
{
    // Elements 0-31 are the alarm inputs of digital channels (channel minus the analog count).
    MORROW_LOCAL_ALARM_IN_ELEMENT = 32,
};

struct ALARM_IN_CONFIG_INFO
{
    AlarmInHeader header{};
    AlarmInElement elements[MORROW_LOCAL_ALARM_IN_ELEMENT + 1]{};
};
static_assert(sizeof(ALARM_IN_CONFIG_INFO) == 51508);
static_assert(offsetof(ALARM_IN_CONFIG_INFO, elements) == 28);
static_assert(offsetof(ALARM_IN_CONFIG_INFO, elements[MORROW_LOCAL_ALARM_IN_ELEMENT]) == 49948);
static_assert(offsetof(ALARM_IN_CONFIG_INFO, elements[MORROW_LOCAL_ALARM_IN_ELEMENT].sensorType) ==
              49952);
static_assert(offsetof(ALARM_IN_CONFIG_INFO, elements[MORROW_LOCAL_ALARM_IN_ELEMENT].handler) ==
              49956);

struct AlarmOutEntry
{
    int32_t mode{};   // 0 auto, 1 manual, 2 closed
    int32_t status{}; // 0 off, other on
};
static_assert(sizeof(AlarmOutEntry) == 8);

struct ALARM_OUT_CONFIG_INFO
{
    uint8_t reserved0[12]{};
    int32_t outputCount{};
    AlarmOutEntry outputs[32]{};
};
static_assert(sizeof(ALARM_OUT_CONFIG_INFO) == 272);
static_assert(offsetof(ALARM_OUT_CONFIG_INFO, outputCount) == 12);
static_assert(offsetof(ALARM_OUT_CONFIG_INFO, outputs) == 16);

// ---------------------------------------------------------------------------------------------
// Codes 50-58: the device's users and groups
// ---------------------------------------------------------------------------------------------

enum : int32_t
{
    MORROW_MAX_RIGHTS = 128,
    MORROW_MAX_GROUPS = 50,
    MORROW_MAX_USERS = 60,
};

struct _USER_INFO
{
    int32_t rightCount{};
    char rights[MORROW_MAX_RIGHTS][32]{};
    char groupName[32]{};
    char memo[32]{};
    char name[32]{};
    char password[32]{};
    uint8_t reserved{}; // the device's own flag for accounts it protects; sent back as read
    uint8_t sharable{};
    uint8_t padding[2]{};
};
static_assert(sizeof(_USER_INFO) == 4232);
static_assert(offsetof(_USER_INFO, rights) == 4);
static_assert(offsetof(_USER_INFO, groupName) == 4100);
static_assert(offsetof(_USER_INFO, memo) == 4132);
static_assert(offsetof(_USER_INFO, name) == 4164);
static_assert(offsetof(_USER_INFO, password) == 4196);
static_assert(offsetof(_USER_INFO, reserved) == 4228);
static_assert(offsetof(_USER_INFO, sharable) == 4229);

struct _USER_GROUP_INFO
{
    int32_t rightCount{};
    char memo[32]{};
    char name[32]{};
    char rights[MORROW_MAX_RIGHTS][32]{};
};
static_assert(sizeof(_USER_GROUP_INFO) == 4164);
static_assert(offsetof(_USER_GROUP_INFO, memo) == 4);
static_assert(offsetof(_USER_GROUP_INFO, name) == 36);
static_assert(offsetof(_USER_GROUP_INFO, rights) == 68);

struct _USER_MANAGE_INFO
{
    int32_t rightCount{};
    char rightNames[MORROW_MAX_RIGHTS][32]{};
    int32_t groupCount{};
    _USER_GROUP_INFO groups[MORROW_MAX_GROUPS]{};
    int32_t userCount{};
    _USER_INFO users[MORROW_MAX_USERS]{};
};
static_assert(sizeof(_USER_MANAGE_INFO) == 466228);
static_assert(offsetof(_USER_MANAGE_INFO, groupCount) == 4100);
static_assert(offsetof(_USER_MANAGE_INFO, groups) == 4104);
static_assert(offsetof(_USER_MANAGE_INFO, userCount) == 212304);
static_assert(offsetof(_USER_MANAGE_INFO, users) == 212308);
static_assert(offsetof(_USER_MANAGE_INFO, groups[0].name) == 4140);
static_assert(offsetof(_USER_MANAGE_INFO, users[0].name) == 216472);
static_assert(offsetof(_USER_MANAGE_INFO, users[0].reserved) == 216536);

struct _CONF_MODIFYUSER
{
    char userName[32]{}; // the user's current name
    _USER_INFO user{};   // the new values
};
static_assert(sizeof(_CONF_MODIFYUSER) == 4264);
static_assert(offsetof(_CONF_MODIFYUSER, user) == 32);

struct _CONF_MODIFYGROUP
{
    char groupName[32]{}; // the group's current name
    _USER_GROUP_INFO group{};
};
static_assert(sizeof(_CONF_MODIFYGROUP) == 4196);
static_assert(offsetof(_CONF_MODIFYGROUP, group.name) == 68);
static_assert(offsetof(_CONF_MODIFYGROUP, group.rights) == 100);

struct _CONF_MODIFY_PSW
{
    char userName[32]{};
    char password[32]{};
    char newPassword[32]{};
};
static_assert(sizeof(_CONF_MODIFY_PSW) == 96);

// ---------------------------------------------------------------------------------------------
// Codes 59 and 60: digital channels (kept as bytes)
// ---------------------------------------------------------------------------------------------

struct DIGIT_CHANNEL_CONFIG_INFO
{
    uint8_t data[619560]{};
};
static_assert(sizeof(DIGIT_CHANNEL_CONFIG_INFO) == 619560);

struct DIGITAL_CHANNAEL_REMOTE_CHANNEL_INFO
{
    uint8_t data[216]{};
};
static_assert(sizeof(DIGITAL_CHANNAEL_REMOTE_CHANNEL_INFO) == 216);

// ---------------------------------------------------------------------------------------------
// The configuration codes
// ---------------------------------------------------------------------------------------------

// One numbering shared by the program's pages, the client library and this library; the numbers
// must never change. Codes not listed here (12, 13, 62-92, above 93) are not served.
enum OVK_ConfigCode : int32_t
{
    OVK_CFG_SYSTEM_FUNCTION = 0,
    OVK_CFG_SYSTEM_VERSION = 1,
    OVK_CFG_NET_COMMON = 2,
    OVK_CFG_NET_DAS = 3,
    OVK_CFG_NET_CLOUD = 4,
    OVK_CFG_NET_EMAIL = 5,
    OVK_CFG_NET_EMAIL_TEST = 6,
    OVK_CFG_NET_FTP = 7,
    OVK_CFG_NET_DDNS = 8,
    OVK_CFG_NET_PPPOE = 9,
    OVK_CFG_NET_RTSP = 10,
    OVK_CFG_NET_SERVICE0 = 11,
    OVK_CFG_NET_NTP = 14,
    OVK_CFG_NET_SERVICE8 = 15,
    OVK_CFG_NET_3G = 16,
    OVK_CFG_NET_MOBILE_PORT = 17,
    OVK_CFG_NET_UPNP = 18,
    OVK_CFG_NET_WIFI = 19,
    OVK_CFG_WIFI_SEARCH = 20,
    OVK_CFG_NET_ALARM_CENTER = 21,
    OVK_CFG_NET_PUSH_SERVER = 22,
    OVK_CFG_NET_PUSH_CLEAR = 23,
    OVK_CFG_NET_ALARM_PHONE = 24,
    OVK_CFG_NET_MULTIMEDIA_MESSAGE = 25,
    OVK_CFG_NET_DOMAIN_SERVER = 26,
    OVK_CFG_NET_SERVICE24 = 27,
    OVK_CFG_NET_KEYBOARD = 28,
    OVK_CFG_NET_PLATFORM_ACCESS = 29,
    OVK_CFG_NET_SPVMN = 30,
    OVK_CFG_NET_VPN = 31,
    OVK_CFG_DISK_INFO = 32,
    OVK_CFG_RECORD = 33,
    OVK_CFG_SNAPSHOT = 34,
    OVK_CFG_GENERAL = 35,
    OVK_CFG_RESUME_DEFAULT = 36,
    OVK_CFG_ENCODE = 37,
    OVK_CFG_OUTPUT_MODE = 38,
    OVK_CFG_ENCODE_NO_BITRATE = 39,
    OVK_CFG_PTZ = 40,
    OVK_CFG_CAMERA_PARAM = 41,
    OVK_CFG_ABNORMAL_ALARM = 42,
    OVK_CFG_MOTION_ALARM = 43,
    OVK_CFG_SHELTER_ALARM = 44,
    OVK_CFG_VIDEO_LOSS_ALARM = 45,
    OVK_CFG_ALARM_IN = 46,
    OVK_CFG_ALARM_OUT = 47,
    OVK_CFG_BITRATE_LIST = 48,
    OVK_CFG_BITRATE_FRAME_CHANGE = 49,
    OVK_CFG_USER_MANAGE = 50,
    OVK_CFG_ADD_USER = 51,
    OVK_CFG_ADD_GROUP = 52,
    OVK_CFG_MODIFY_USER = 53,
    OVK_CFG_MODIFY_GROUP = 54,
    OVK_CFG_MODIFY_PASSWORD = 55,
    OVK_CFG_DELETE_USER = 56,
    OVK_CFG_DELETE_GROUP = 57,
    OVK_CFG_USER_MANAGE_REFRESH = 58,
    OVK_CFG_DIGITAL_CHANNEL = 59,
    OVK_CFG_DIGITAL_REMOTE_CHANNEL = 60,
    OVK_CFG_DEVICE_SEARCH = 61,
    OVK_CFG_RAW_DEVICE = 93,
};

// How a code is read and written.
enum MorrowCodeFlag : uint32_t
{
    MORROW_CODE_READ = 1u << 0,
    MORROW_CODE_WRITE = 1u << 1,
    MORROW_CODE_READ_CHANNEL = 1u << 2,  // the read takes the request's channel
    MORROW_CODE_WRITE_CHANNEL = 1u << 3, // the write takes the request's channel
    // The program drops a read answer whose size is not the code's bytes.
    MORROW_CODE_CHECKED = 1u << 4,
    // A read copies the whole record out, whatever size the request gave.
    MORROW_CODE_COPY_WHOLE = 1u << 5,
    // The record is read by two calls, the second filling the bytes from splitOffset on; the
    // result is the first one that is not 0.
    MORROW_CODE_TWO_READS = 1u << 6,
    // A read reports the library's value unchanged instead of turning 0 into success.
    MORROW_CODE_READ_RESULT_AS_IS = 1u << 7,
    // A write's 0 is reported as success (1).
    MORROW_CODE_WRITE_ZERO_IS_SUCCESS = 1u << 8,
    // The read takes the request's extra value as its 16-bit kind; extra -1 reads nothing.
    MORROW_CODE_EXTRA_KIND = 1u << 9,
    // Extra -1 reads the local list, any other extra the list of that search protocol.
    MORROW_CODE_EXTRA_PROTOCOL = 1u << 10,
    // The general settings are read into a scratch record first (result not counted).
    MORROW_CODE_GENERAL_FIRST = 1u << 11,
    // After the read, the bit-rate lists of streams 0 and 1 follow.
    MORROW_CODE_STREAM_LISTS = 1u << 12,
    // A bit-rate query on the caller's encode record rather than a record read.
    MORROW_CODE_BITRATE_QUERY = 1u << 13,
    // A write of the request's own size handed unchanged to the device's connector.
    MORROW_CODE_RAW = 1u << 14,
};

// A read or write with no network-service sub-code.
inline constexpr int32_t MORROW_NO_SERVICE = INT32_MIN;
// What a write of a code that is not served, or not writable, reports.
inline constexpr int32_t MORROW_NOT_SUPPORTED = -25;

struct MorrowCodeInfo
{
    int32_t code;
    const char* record; // the record type, for diagnostics
    // Size a request carries and the program checks; 0 when the request's own size counts.
    int32_t bytes;
    // Size of the record the library fills (larger than bytes for code 1).
    int32_t recordBytes;
    uint32_t flags;            // MorrowCodeFlag
    int32_t readService;       // network-service sub-code of the read
    int32_t secondReadService; // of the second read (MORROW_CODE_TWO_READS)
    int32_t writeService;      // of the write
    int32_t splitOffset;       // where the second read's bytes begin
    int32_t writeOffset;       // the part of the record a write hands on
    int32_t writeBytes;

    constexpr bool has(uint32_t flag) const { return (flags & flag) == flag; }
};

namespace morrow_detail {

constexpr uint32_t R = MORROW_CODE_READ;
constexpr uint32_t W = MORROW_CODE_WRITE;
constexpr uint32_t RC = MORROW_CODE_READ_CHANNEL;
constexpr uint32_t WC = MORROW_CODE_WRITE_CHANNEL;
constexpr uint32_t CK = MORROW_CODE_CHECKED;
constexpr uint32_t WHOLE = MORROW_CODE_COPY_WHOLE;
constexpr int32_t NO = MORROW_NO_SERVICE;

// A record read and written whole by dedicated calls.
constexpr MorrowCodeInfo record(int32_t code, const char* name, int32_t bytes, uint32_t flags)
{
    const bool writable = (flags & W) != 0;
    return {code, name, bytes, bytes, flags, NO, NO, NO, 0, 0, writable ? bytes : 0};
}

// A network-service record read and written under one sub-code.
constexpr MorrowCodeInfo service(int32_t code, const char* name, int32_t bytes, int32_t subCode,
                                 uint32_t extra = 0)
{
    return {code, name, bytes, bytes, R | W | CK | extra, subCode, NO, subCode, 0, 0, bytes};
}

// A network-service record that is only written.
constexpr MorrowCodeInfo serviceWrite(int32_t code, const char* name, int32_t bytes,
                                      int32_t subCode)
{
    return {code, name, bytes, bytes, W, NO, NO, subCode, 0, 0, bytes};
}

// Every served code, in ascending order.
inline constexpr MorrowCodeInfo kTable[] = {
    // clang-format off
    record(0, "SDK_SystemFunction", 131, R | CK),
    {1, "SYSTEM_VIRSION_INFO", 440, 632, R | CK, NO, NO, NO, 0, 0, 0},
    record(2, "NET_CONFIG_INFO", 516, R | W | CK),
    service(3, "NET_DAS_CONFIG_INFO", 264, 22),
    service(4, "NET_CLOUD_CONFIG_INFO", 84, 25),
    service(5, "NET_EMAIL_CONFIG_INFO", 716, 3),
    serviceWrite(6, "NET_EMAIL_CONFIG_INFO", 716, 1006),
    service(7, "NET_FTP_CONFIG_INFO", 472, 12),
    // Types (1001) then entries (2); only the entries are written.
    {8, "NET_DDNS_CONFIG_INFO", 2004, 2004, R | W | CK | MORROW_CODE_TWO_READS, 1001, 2, 2, 324, 324, 1680},
    service(9, "NET_PPPOE_CONFIG_INFO", 212, 6),
    service(10, "NET_RTSP_CONFIG_INFO", 412, 19),
    service(11, "NET_SERVICE0_CONFIG_INFO", 516, 0),
    service(14, "NET_NTP_CONFIG_INFO", 216, 5),
    service(15, "NET_SERVICE8_CONFIG_INFO", 1720, 8),
    service(16, "NET_3G_CONFIG_INFO", 268, 9),
    service(17, "NET_MOBILE_PORT_CONFIG_INFO", 208, 10),
    service(18, "NET_UPNP_CONFIG_INFO", 16, 11),
    service(19, "NET_WIFI_CONFIG_INFO", 420, 13),
    record(20, "SDK_NetWifiDeviceAll", 4484, R | CK | WHOLE | MORROW_CODE_READ_RESULT_AS_IS),
    service(21, "NET_ALARM_CENTER_CONFIG_INFO", 1380, 14),
    service(22, "NET_PUSH_SERVER_CONFIG_INFO", 232, 29, WHOLE),
    serviceWrite(23, "NET_PUSH_CLEAR_CONFIG_INFO", 4, 1005),
    service(24, "NET_ALARM_PHONE_CONFIG_INFO", 56, 20, WHOLE),
    service(25, "NET_MULTIMEDIA_MESSAGE_CONFIG_INFO", 140, 21, WHOLE),
    service(26, "NET_DOMAIN_SERVER_CONFIG_INFO", 228, 32, WHOLE),
    service(27, "NET_SERVICE24_CONFIG_INFO", 140, 24, WHOLE),
    service(28, "NET_KEYBOARD_CONFIG_INFO", 2104, -1004, WHOLE),
    service(29, "NET_PLATFORM_ACCESS_CONFIG_INFO", 144, 23, WHOLE),
    service(30, "NET_SPVMN_CONFIG_INFO", 4712, 28, WHOLE),
    service(31, "NET_VPN_CONFIG_INFO", 212, 26, WHOLE),
    record(32, "SDK_StorageDeviceInformationAll", 4932, R | CK),
    record(33, "RECORDSETTING_CONFIG", 1372, R | W | CK | RC | WC),
    record(34, "SDK_SnapshotConfig", 1356, R | W | CK | RC | WC),
    record(35, "GENERAL_CONFIG_INFO", 8812, R | W | CK),
    record(36, "RESUME_DEFAULT_INFO", 13, R | W | CK),
    record(37, "ENCODE_CONFIG_INFO", 1294196, R | W | CK | RC | MORROW_CODE_GENERAL_FIRST | MORROW_CODE_STREAM_LISTS),
    // Overlays then general settings; only the overlays are written.
    {38, "OUTPUT_MODE_GENERAL_INFO", 85112, 85112, R | W | CK | MORROW_CODE_TWO_READS, NO, NO, NO, 76296, 0, 76296},
    record(39, "ENCODE_CONFIG_INFO", 1294196, R | W | CK | RC | MORROW_CODE_GENERAL_FIRST),
    record(40, "PTZ_CONFIG_INFO", 11796, R | W | CK | MORROW_CODE_WRITE_ZERO_IS_SUCCESS),
    record(41, "CAMERA_PARAM_INFO", 11188, R | W | CK | RC | WC),
    record(42, "ABNORMAL_ALARM_CONFIG_INFO", 7816, R | W | CK),
    record(43, "MOTION_ALARM_CONFIG_INFO", 1720, R | W | CK | RC | WC),
    record(44, "SHELTER_ALARM_CONFIG_INFO", 1580, R | W | CK | RC | WC),
    record(45, "VIDEO_LOSS_ALARM_CONFIG_INFO", 1576, R | W | CK | RC | WC),
    record(46, "ALARM_IN_CONFIG_INFO", 51508, R | W | CK | RC | WC | MORROW_CODE_EXTRA_KIND),
    record(47, "ALARM_OUT_CONFIG_INFO", 272, R | W | CK),
    record(48, "BitRateList", 128, R | RC | MORROW_CODE_BITRATE_QUERY | MORROW_CODE_READ_RESULT_AS_IS),
    record(49, "BitRateList", 128, R | RC | MORROW_CODE_BITRATE_QUERY | MORROW_CODE_READ_RESULT_AS_IS),
    record(50, "_USER_MANAGE_INFO", 466228, R | CK),
    record(51, "_USER_INFO", 4232, W),
    record(52, "_USER_GROUP_INFO", 4164, W),
    record(53, "_CONF_MODIFYUSER", 4264, W),
    record(54, "_CONF_MODIFYGROUP", 4196, W),
    record(55, "_CONF_MODIFY_PSW", 96, W),
    // Deletions hand on only the entry's name.
    {56, "_USER_INFO", 4232, 4232, W, NO, NO, NO, 0, 4164, 32},
    {57, "_USER_GROUP_INFO", 4164, 4164, W, NO, NO, NO, 0, 36, 32},
    record(58, "_USER_MANAGE_INFO", 466228, R | CK),
    record(59, "DIGIT_CHANNEL_CONFIG_INFO", 619560, R | W | CK),
    record(60, "DIGITAL_CHANNAEL_REMOTE_CHANNEL_INFO", 216, R | CK),
    // The local list; a search protocol's list is an SDK_NetDevList (morrowReadBytes).
    record(61, "SDK_CONFIG_NET_COMMON[500]", 72000, R | MORROW_CODE_EXTRA_PROTOCOL),
    {93, "raw device record", 0, 0, W | MORROW_CODE_RAW, NO, NO, NO, 0, 0, 0},
    // clang-format on
};

} // namespace morrow_detail

inline constexpr const auto& kMorrowCodeTable = morrow_detail::kTable;

// Position of a code in the table, -1 when the code is not served. (Lookups go by position so
// that they stay constant expressions under the sanitizers, which reject pointer tests there.)
constexpr int morrowCodeIndex(int32_t code)
{
    for (int i = 0; i < static_cast<int>(std::size(kMorrowCodeTable)); ++i)
        if (kMorrowCodeTable[i].code == code)
            return i;
    return -1;
}

// The table row of a code, or nullptr when the code is not served.
inline const MorrowCodeInfo* morrowCodeInfo(int32_t code)
{
    const int i = morrowCodeIndex(code);
    return i < 0 ? nullptr : &kMorrowCodeTable[i];
}

// Bytes a read of the code fills, given the request's extra value.
constexpr int32_t morrowReadBytes(int32_t code, int32_t extra)
{
    const int i = morrowCodeIndex(code);
    if (i < 0 || !kMorrowCodeTable[i].has(MORROW_CODE_READ))
        return 0;
    if (kMorrowCodeTable[i].has(MORROW_CODE_EXTRA_PROTOCOL) && extra != -1)
        return static_cast<int32_t>(sizeof(SDK_NetDevList));
    return kMorrowCodeTable[i].recordBytes;
}

// What a read reports for the library's value (for two-call reads: the first value that is not
// 0). An unserved or unreadable code reports 0.
constexpr int32_t morrowReadResult(int32_t code, int32_t value)
{
    const int i = morrowCodeIndex(code);
    if (i < 0 || !kMorrowCodeTable[i].has(MORROW_CODE_READ))
        return 0;
    if (kMorrowCodeTable[i].has(MORROW_CODE_READ_RESULT_AS_IS))
        return value;
    return value == 0 ? 1 : value;
}

// What a write reports for the library's value.
constexpr int32_t morrowWriteResult(int32_t code, int32_t value)
{
    const int i = morrowCodeIndex(code);
    if (i < 0 || !kMorrowCodeTable[i].has(MORROW_CODE_WRITE))
        return MORROW_NOT_SUPPORTED;
    if (kMorrowCodeTable[i].has(MORROW_CODE_WRITE_ZERO_IS_SUCCESS) && value == 0)
        return 1;
    return value;
}

// Size of the record of a network-service sub-code, 0 for an unknown sub-code.
constexpr int32_t morrowNetServiceBytes(int32_t subCode)
{
    if (subCode == MORROW_NO_SERVICE)
        return 0;
    for (const MorrowCodeInfo& info : kMorrowCodeTable) {
        if (info.readService == subCode)
            return info.has(MORROW_CODE_TWO_READS) ? info.splitOffset : info.recordBytes;
        if (info.secondReadService == subCode)
            return info.recordBytes - info.splitOffset;
        if (info.writeService == subCode)
            return info.writeBytes;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Code to record type
// ---------------------------------------------------------------------------------------------

// MorrowRecordOf<code>::type is the record a code exchanges; codes without one (not served, raw)
// have no type.
template <int32_t Code> struct MorrowRecordOf
{};

#define MORROW_RECORD_OF(code, T)                                                                  \
    template <> struct MorrowRecordOf<code>                                                        \
    {                                                                                              \
        using type = T;                                                                            \
    }

MORROW_RECORD_OF(0, SDK_SystemFunction);
MORROW_RECORD_OF(1, SYSTEM_VIRSION_INFO);
MORROW_RECORD_OF(2, NET_CONFIG_INFO);
MORROW_RECORD_OF(3, NET_DAS_CONFIG_INFO);
MORROW_RECORD_OF(4, NET_CLOUD_CONFIG_INFO);
MORROW_RECORD_OF(5, NET_EMAIL_CONFIG_INFO);
MORROW_RECORD_OF(6, NET_EMAIL_CONFIG_INFO);
MORROW_RECORD_OF(7, NET_FTP_CONFIG_INFO);
MORROW_RECORD_OF(8, NET_DDNS_CONFIG_INFO);
MORROW_RECORD_OF(9, NET_PPPOE_CONFIG_INFO);
MORROW_RECORD_OF(10, NET_RTSP_CONFIG_INFO);
MORROW_RECORD_OF(11, NET_SERVICE0_CONFIG_INFO);
MORROW_RECORD_OF(14, NET_NTP_CONFIG_INFO);
MORROW_RECORD_OF(15, NET_SERVICE8_CONFIG_INFO);
MORROW_RECORD_OF(16, NET_3G_CONFIG_INFO);
MORROW_RECORD_OF(17, NET_MOBILE_PORT_CONFIG_INFO);
MORROW_RECORD_OF(18, NET_UPNP_CONFIG_INFO);
MORROW_RECORD_OF(19, NET_WIFI_CONFIG_INFO);
MORROW_RECORD_OF(20, SDK_NetWifiDeviceAll);
MORROW_RECORD_OF(21, NET_ALARM_CENTER_CONFIG_INFO);
MORROW_RECORD_OF(22, NET_PUSH_SERVER_CONFIG_INFO);
MORROW_RECORD_OF(23, NET_PUSH_CLEAR_CONFIG_INFO);
MORROW_RECORD_OF(24, NET_ALARM_PHONE_CONFIG_INFO);
MORROW_RECORD_OF(25, NET_MULTIMEDIA_MESSAGE_CONFIG_INFO);
MORROW_RECORD_OF(26, NET_DOMAIN_SERVER_CONFIG_INFO);
MORROW_RECORD_OF(27, NET_SERVICE24_CONFIG_INFO);
MORROW_RECORD_OF(28, NET_KEYBOARD_CONFIG_INFO);
MORROW_RECORD_OF(29, NET_PLATFORM_ACCESS_CONFIG_INFO);
MORROW_RECORD_OF(30, NET_SPVMN_CONFIG_INFO);
MORROW_RECORD_OF(31, NET_VPN_CONFIG_INFO);
MORROW_RECORD_OF(32, SDK_StorageDeviceInformationAll);
MORROW_RECORD_OF(33, RECORDSETTING_CONFIG);
MORROW_RECORD_OF(34, SDK_SnapshotConfig);
MORROW_RECORD_OF(35, GENERAL_CONFIG_INFO);
MORROW_RECORD_OF(36, RESUME_DEFAULT_INFO);
MORROW_RECORD_OF(37, ENCODE_CONFIG_INFO);
MORROW_RECORD_OF(38, OUTPUT_MODE_GENERAL_INFO);
MORROW_RECORD_OF(39, ENCODE_CONFIG_INFO);
MORROW_RECORD_OF(40, PTZ_CONFIG_INFO);
MORROW_RECORD_OF(41, CAMERA_PARAM_INFO);
MORROW_RECORD_OF(42, ABNORMAL_ALARM_CONFIG_INFO);
MORROW_RECORD_OF(43, MOTION_ALARM_CONFIG_INFO);
MORROW_RECORD_OF(44, SHELTER_ALARM_CONFIG_INFO);
MORROW_RECORD_OF(45, VIDEO_LOSS_ALARM_CONFIG_INFO);
MORROW_RECORD_OF(46, ALARM_IN_CONFIG_INFO);
MORROW_RECORD_OF(47, ALARM_OUT_CONFIG_INFO);
MORROW_RECORD_OF(48, BitRateList);
MORROW_RECORD_OF(49, BitRateList);
MORROW_RECORD_OF(50, _USER_MANAGE_INFO);
MORROW_RECORD_OF(51, _USER_INFO);
MORROW_RECORD_OF(52, _USER_GROUP_INFO);
MORROW_RECORD_OF(53, _CONF_MODIFYUSER);
MORROW_RECORD_OF(54, _CONF_MODIFYGROUP);
MORROW_RECORD_OF(55, _CONF_MODIFY_PSW);
MORROW_RECORD_OF(56, _USER_INFO);
MORROW_RECORD_OF(57, _USER_GROUP_INFO);
MORROW_RECORD_OF(58, _USER_MANAGE_INFO);
MORROW_RECORD_OF(59, DIGIT_CHANNEL_CONFIG_INFO);
MORROW_RECORD_OF(60, DIGITAL_CHANNAEL_REMOTE_CHANNEL_INFO);
MORROW_RECORD_OF(61, SDK_CONFIG_NET_COMMON[MORROW_LOCAL_DEVICE_LIST_SIZE]);

#undef MORROW_RECORD_OF

template <int32_t Code, typename = void> struct MorrowHasRecord : std::false_type
{};

template <int32_t Code>
struct MorrowHasRecord<Code, std::void_t<typename MorrowRecordOf<Code>::type>> : std::true_type
{};

namespace morrow_detail {

// A code has a typed record exactly when the table gives it a record size, and the two sizes
// agree; every record is plain bytes that can be copied as such.
template <int32_t Code> constexpr bool recordMatchesTable()
{
    const int i = morrowCodeIndex(Code);
    if constexpr (MorrowHasRecord<Code>::value) {
        using T = typename MorrowRecordOf<Code>::type;
        return i >= 0 && static_cast<size_t>(kMorrowCodeTable[i].recordBytes) == sizeof(T) &&
               std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T>;
    } else {
        return i < 0 || kMorrowCodeTable[i].recordBytes == 0;
    }
}

template <int32_t... Codes>
constexpr bool allRecordsMatchTable(std::integer_sequence<int32_t, Codes...>)
{
    return (recordMatchesTable<Codes>() && ...);
}

} // namespace morrow_detail

static_assert(morrow_detail::allRecordsMatchTable(std::make_integer_sequence<int32_t, 100>{}));

// ---------------------------------------------------------------------------------------------
// Raw configuration commands (docs/config-protocol.md)
// ---------------------------------------------------------------------------------------------

// What the library asks of the device through its callbacks. The device keeps one record per
// command (per channel for the commands marked so) whose bytes are the record named beside it.
enum MorrowCommand : int32_t
{
    MORROW_CMD_SYSTEM_FUNCTION = 1,    // SDK_SystemFunction, read
    MORROW_CMD_SYSTEM_VERSION = 2,     // SYSTEM_VIRSION_INFO, read
    MORROW_CMD_NET_COMMON = 3,         // NET_CONFIG_INFO
    MORROW_CMD_NET_SERVICE = 4,        // the channel word is the service's sub-code
    MORROW_CMD_GENERAL = 5,            // GENERAL_CONFIG_INFO
    MORROW_CMD_DISK_INFO = 6,          // SDK_StorageDeviceInformationAll, read
    MORROW_CMD_RECORD = 7,             // RECORDSETTING_CONFIG, per channel
    MORROW_CMD_SNAPSHOT = 8,           // SDK_SnapshotConfig, per channel
    MORROW_CMD_DEFAULT_INFO = 9,       // RESUME_DEFAULT_INFO, read
    MORROW_CMD_ENCODE = 10,            // ENCODE_CONFIG_INFO
    MORROW_CMD_DISPLAY = 11,           // OUTPUT_MODE_CONFIG_INFO
    MORROW_CMD_PTZ = 12,               // PTZ_CONFIG_INFO
    MORROW_CMD_CAMERA = 13,            // CAMERA_PARAM_INFO, per channel
    MORROW_CMD_ABNORMAL_ALARM = 14,    // ABNORMAL_ALARM_CONFIG_INFO
    MORROW_CMD_MOTION_ALARM = 15,      // MOTION_ALARM_CONFIG_INFO, per channel
    MORROW_CMD_SHELTER_ALARM = 16,     // SHELTER_ALARM_CONFIG_INFO, per channel
    MORROW_CMD_VIDEO_LOSS_ALARM = 17,  // VIDEO_LOSS_ALARM_CONFIG_INFO, per channel
    MORROW_CMD_ALARM_IN = 18,          // ALARM_IN_CONFIG_INFO of a local alarm input
    MORROW_CMD_ALARM_IN_DIGITAL = 19,  // ALARM_IN_CONFIG_INFO of a digital channel
    MORROW_CMD_ALARM_OUT = 20,         // ALARM_OUT_CONFIG_INFO
    MORROW_CMD_USER_MANAGE = 21,       // _USER_MANAGE_INFO, read
    MORROW_CMD_USER_ADD = 22,          // _USER_INFO, write
    MORROW_CMD_GROUP_ADD = 23,         // _USER_GROUP_INFO, write
    MORROW_CMD_USER_MODIFY = 24,       // _CONF_MODIFYUSER, write
    MORROW_CMD_GROUP_MODIFY = 25,      // _CONF_MODIFYGROUP, write
    MORROW_CMD_PASSWORD_MODIFY = 26,   // _CONF_MODIFY_PSW, write
    MORROW_CMD_USER_DELETE = 27,       // a user's name, 32 bytes, write
    MORROW_CMD_GROUP_DELETE = 28,      // a group's name, 32 bytes, write
    MORROW_CMD_RESUME_DEFAULT = 29,    // RESUME_DEFAULT_INFO, write; slow on a device
    MORROW_CMD_DIGITAL_CHANNEL = 30,   // DIGIT_CHANNEL_CONFIG_INFO
    MORROW_CMD_DIGITAL_REMOTE = 31,    // DIGITAL_CHANNAEL_REMOTE_CHANNEL_INFO, read
    MORROW_CMD_CHANNEL_NAME = 32,      // SDK_ChannelNameConfigAll, read
    MORROW_CMD_WIFI_SEARCH = 33,       // SDK_NetWifiDeviceAll, read
    MORROW_CMD_LOCAL_DEVICE_LIST = 34, // SDK_CONFIG_NET_COMMON[500], read; channel: protocol
    MORROW_CMD_DEVICE_LIST = 35,       // SDK_NetDevList, read; channel: protocol
    MORROW_CMD_ACCOUNT_REFUSAL = 36,   // int32 MorrowAccountReason, read; kept per connection
    MORROW_CMD_RAW_DEVICE = 93,        // code 93's raw record, written by the client library
};

// Why the device refused the last account change (commands 22-28) of a connection: the record of
// MORROW_CMD_ACCOUNT_REFUSAL, which the device answers once and then forgets.
enum MorrowAccountReason : int32_t
{
    MORROW_ACCOUNT_NO_REASON = 0, // taken, or refused for none of the reasons below
    MORROW_ACCOUNT_USER_EXISTS = 1,
    MORROW_ACCOUNT_GROUP_EXISTS = 2,
    MORROW_ACCOUNT_NO_USER = 3,
    MORROW_ACCOUNT_WRONG_PASSWORD = 4,
    MORROW_ACCOUNT_NO_GROUP = 5,
    MORROW_ACCOUNT_RESERVED_USER = 6,
    MORROW_ACCOUNT_GROUP_IN_USE = 7,
};

enum : int32_t
{
    MORROW_NAME_BYTES = 32, // a user's or group's name as the delete commands carry it
};

// Bytes the device keeps for a command (and, for network services, the sub-code given as its
// channel word); 0 when the command or sub-code does not exist. Command 93 has no fixed size.
constexpr int32_t morrowCommandBytes(int32_t command, int32_t channel)
{
    switch (command) {
    case MORROW_CMD_SYSTEM_FUNCTION:
        return sizeof(SDK_SystemFunction);
    case MORROW_CMD_SYSTEM_VERSION:
        return sizeof(SYSTEM_VIRSION_INFO);
    case MORROW_CMD_NET_COMMON:
        return sizeof(NET_CONFIG_INFO);
    case MORROW_CMD_NET_SERVICE:
        return morrowNetServiceBytes(channel);
    case MORROW_CMD_GENERAL:
        return sizeof(GENERAL_CONFIG_INFO);
    case MORROW_CMD_DISK_INFO:
        return sizeof(SDK_StorageDeviceInformationAll);
    case MORROW_CMD_RECORD:
        return sizeof(RECORDSETTING_CONFIG);
    case MORROW_CMD_SNAPSHOT:
        return sizeof(SDK_SnapshotConfig);
    case MORROW_CMD_DEFAULT_INFO:
    case MORROW_CMD_RESUME_DEFAULT:
        return sizeof(RESUME_DEFAULT_INFO);
    case MORROW_CMD_ENCODE:
        return sizeof(ENCODE_CONFIG_INFO);
    case MORROW_CMD_DISPLAY:
        return sizeof(OUTPUT_MODE_CONFIG_INFO);
    case MORROW_CMD_PTZ:
        return sizeof(PTZ_CONFIG_INFO);
    case MORROW_CMD_CAMERA:
        return sizeof(CAMERA_PARAM_INFO);
    case MORROW_CMD_ABNORMAL_ALARM:
        return sizeof(ABNORMAL_ALARM_CONFIG_INFO);
    case MORROW_CMD_MOTION_ALARM:
        return sizeof(MOTION_ALARM_CONFIG_INFO);
    case MORROW_CMD_SHELTER_ALARM:
        return sizeof(SHELTER_ALARM_CONFIG_INFO);
    case MORROW_CMD_VIDEO_LOSS_ALARM:
        return sizeof(VIDEO_LOSS_ALARM_CONFIG_INFO);
    case MORROW_CMD_ALARM_IN:
    case MORROW_CMD_ALARM_IN_DIGITAL:
        return sizeof(ALARM_IN_CONFIG_INFO);
    case MORROW_CMD_ALARM_OUT:
        return sizeof(ALARM_OUT_CONFIG_INFO);
    case MORROW_CMD_USER_MANAGE:
        return sizeof(_USER_MANAGE_INFO);
    case MORROW_CMD_USER_ADD:
        return sizeof(_USER_INFO);
    case MORROW_CMD_GROUP_ADD:
        return sizeof(_USER_GROUP_INFO);
    case MORROW_CMD_USER_MODIFY:
        return sizeof(_CONF_MODIFYUSER);
    case MORROW_CMD_GROUP_MODIFY:
        return sizeof(_CONF_MODIFYGROUP);
    case MORROW_CMD_PASSWORD_MODIFY:
        return sizeof(_CONF_MODIFY_PSW);
    case MORROW_CMD_USER_DELETE:
    case MORROW_CMD_GROUP_DELETE:
        return MORROW_NAME_BYTES;
    case MORROW_CMD_DIGITAL_CHANNEL:
        return sizeof(DIGIT_CHANNEL_CONFIG_INFO);
    case MORROW_CMD_DIGITAL_REMOTE:
        return sizeof(DIGITAL_CHANNAEL_REMOTE_CHANNEL_INFO);
    case MORROW_CMD_CHANNEL_NAME:
        return sizeof(SDK_ChannelNameConfigAll);
    case MORROW_CMD_WIFI_SEARCH:
        return sizeof(SDK_NetWifiDeviceAll);
    case MORROW_CMD_LOCAL_DEVICE_LIST:
        return sizeof(SDK_CONFIG_NET_COMMON) * MORROW_LOCAL_DEVICE_LIST_SIZE;
    case MORROW_CMD_DEVICE_LIST:
        return sizeof(SDK_NetDevList);
    case MORROW_CMD_ACCOUNT_REFUSAL:
        return sizeof(int32_t);
    default:
        return 0;
    }
}

// Whether a network-service sub-code is read (1001 and the two-way services) or written
// (1005, 1006 and the two-way services).
constexpr bool morrowNetServiceReadable(int32_t subCode)
{
    for (const MorrowCodeInfo& info : kMorrowCodeTable)
        if (subCode != MORROW_NO_SERVICE &&
            (info.readService == subCode || info.secondReadService == subCode))
            return true;
    return false;
}

constexpr bool morrowNetServiceWritable(int32_t subCode)
{
    for (const MorrowCodeInfo& info : kMorrowCodeTable)
        if (subCode != MORROW_NO_SERVICE && info.writeService == subCode)
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// The library's calls
// ---------------------------------------------------------------------------------------------

#define MORROW_API extern "C" __attribute__((visibility("default")))

// Results of the library's own making (the callbacks' results pass through as they are).
enum MorrowResult : int32_t
{
    MORROW_OK = 0,              // a read (or a PTZ save) done
    MORROW_ERR_ARG = -1,        // null record, unknown sub-code or kind, or a direction it lacks
    MORROW_ERR_DEVICE = -2,     // the device id was not initialised
    MORROW_ERR_NO_ANSWER = -10, // a read callback answered 0: nothing came from the device
    // An account change the device refused, by its reason.
    MORROW_ERR_USER_EXISTS = -1006,
    MORROW_ERR_GROUP_EXISTS = -1007,
    MORROW_ERR_NO_USER = -1008,
    MORROW_ERR_WRONG_PASSWORD = -1009,
    MORROW_ERR_NO_GROUP = -1010,
    MORROW_ERR_RESERVED_USER = -1011,
    MORROW_ERR_GROUP_IN_USE = -1013,
};

// Reads (get) or writes (set) one raw command of the device: command, channel word, buffer,
// size, the user value given to Morrow_init, and a word that is always 0. A read answers a
// value above 0 when the buffer holds the device's record of exactly size bytes; a write
// answers the device's result.
typedef int32_t (*MorrowGetConfigCallback)(int32_t command, int32_t channel, void* buffer,
                                           int32_t size, void* user, int32_t reserved);
typedef int32_t (*MorrowSetConfigCallback)(int32_t command, int32_t channel, const void* buffer,
                                           int32_t size, void* user, int32_t reserved);

// One state per device id: false for a null callback or an id already initialised.
MORROW_API bool Morrow_init(MorrowGetConfigCallback get, MorrowSetConfigCallback set, void* user,
                            uint32_t device);
// False when the id was not initialised.
MORROW_API bool Morrow_UnInit(uint32_t device);

// Reads: MORROW_OK, or the failing callback's result (a callback's 0 as MORROW_ERR_NO_ANSWER).
MORROW_API int32_t Morrow_GetSystemFunction(SDK_SystemFunction* record, uint32_t device);
MORROW_API int32_t Morrow_GetSystemVirsionInfo(SYSTEM_VIRSION_INFO* record, uint32_t device);
MORROW_API int32_t Morrow_GetNetCommonConfigInfo(NET_CONFIG_INFO* record, uint32_t device);
// Also remembers the video standard for the device's next encode read.
MORROW_API int32_t Morrow_GetGeneralConfigInfo(GENERAL_CONFIG_INFO* record, uint32_t device);
MORROW_API int32_t Morrow_GetDiskInfo(SDK_StorageDeviceInformationAll* record, uint32_t device);
MORROW_API int32_t Morrow_GetDisplayConfigInfo(OUTPUT_MODE_CONFIG_INFO* record, uint32_t device);
MORROW_API int32_t Morrow_GetPTZConfigInfo(PTZ_CONFIG_INFO* record, uint32_t device);
MORROW_API int32_t Morrow_GetAbnormalAlarmConfigInfo(ABNORMAL_ALARM_CONFIG_INFO* record,
                                                     uint32_t device);
MORROW_API int32_t Morrow_GetAlarmOutConfigInfo(ALARM_OUT_CONFIG_INFO* record, uint32_t device);
MORROW_API int32_t Morrow_GetDefaultSetInfo(RESUME_DEFAULT_INFO* record, uint32_t device);
MORROW_API int32_t Morrow_GetUserManagerConfigInfo(_USER_MANAGE_INFO* record, uint32_t device);
MORROW_API int32_t Morrow_GetDigChannelInfo(DIGIT_CHANNEL_CONFIG_INFO* record, uint32_t device);
MORROW_API int32_t Morrow_GetDigRemoteChannelInfo(DIGITAL_CHANNAEL_REMOTE_CHANNEL_INFO* record,
                                                  uint32_t device);
// 1 when read, else as the reads above.
MORROW_API int32_t Morrow_GetChannelName(SDK_ChannelNameConfigAll* record, uint32_t device);
MORROW_API int32_t Morrow_SearchWifiDevices(SDK_NetWifiDeviceAll* record, uint32_t device);

// Encode: the device's whole record; the video standard last read with the general settings
// replaces the record's own.
MORROW_API int32_t Morrow_GetEncodeConfigInfo(ENCODE_CONFIG_INFO* record, int32_t channel,
                                              uint32_t device);
MORROW_API int32_t Morrow_GetCameraParamInfo(CAMERA_PARAM_INFO* record, int32_t channel,
                                             uint32_t device);
MORROW_API int32_t Morrow_GetMotionAlarmConfigInfo(MOTION_ALARM_CONFIG_INFO* record,
                                                   int32_t channel, uint32_t device);
MORROW_API int32_t Morrow_GetShelterAlarmConfigInfo(SHELTER_ALARM_CONFIG_INFO* record,
                                                    int32_t channel, uint32_t device);
MORROW_API int32_t Morrow_GetVideoLossAlarmConfigInfo(VIDEO_LOSS_ALARM_CONFIG_INFO* record,
                                                      int32_t channel, uint32_t device);
MORROW_API int32_t Morrow_GetRecordConfigInfo(RECORDSETTING_CONFIG* record, int32_t channel,
                                              uint32_t device);
MORROW_API int32_t Morrow_GetSnapshotConfigInfo(SDK_SnapshotConfig* record, int32_t channel,
                                                uint32_t device);
// Kind 0: a local alarm input; kind 1: the alarm input of a digital channel.
MORROW_API int32_t Morrow_GetAlarmInConfigInfo(ALARM_IN_CONFIG_INFO* record, int16_t kind,
                                               int32_t channel, uint32_t device);
// record must hold morrowNetServiceBytes(subCode) bytes.
MORROW_API int32_t Morrow_GetNetServiceConfigInfo(void* record, int32_t subCode, uint32_t device);

// Bit rates (Kb/s) the stream of the channel may use, computed from the record without asking
// the device (docs/config-protocol.md): fills all 32 entries of list and answers the target
// rate, or MORROW_ERR_ARG / MORROW_ERR_DEVICE.
MORROW_API int32_t Morrow_GetCodeStreamValue(const ENCODE_CONFIG_INFO* record, int32_t channel,
                                             int32_t stream, int32_t* list, uint32_t device);
// The same list after a frame-rate change from the stream's previous format to the record's; the
// rate answered is the listed one that keeps the previous bits per frame.
MORROW_API int32_t Morrow_FrameChange(const ENCODE_CONFIG_INFO* record, int32_t channel,
                                      SDK_VIDEO_FORMAT previous, int32_t stream, int32_t* list,
                                      uint32_t device);
MORROW_API int32_t Morrow_SearchLocalDeviceList(SDK_CONFIG_NET_COMMON* list, int32_t protocol,
                                                uint32_t device);
MORROW_API int32_t Morrow_SearchDeviceList(SDK_NetDevList* list, int32_t protocol, uint32_t device);

// Writes: the write callback's result as it is (1 done), or MORROW_ERR_ARG / MORROW_ERR_DEVICE.
MORROW_API int32_t Morrow_SaveNetCommonConfigInfo(const NET_CONFIG_INFO* record, uint32_t device);
MORROW_API int32_t Morrow_SaveEncodeConfigInfo(const ENCODE_CONFIG_INFO* record, uint32_t device);
MORROW_API int32_t Morrow_SaveDisplayConfigInfo(const OUTPUT_MODE_CONFIG_INFO* record,
                                                uint32_t device);
MORROW_API int32_t Morrow_SaveAbnormalAlarmConfigInfo(const ABNORMAL_ALARM_CONFIG_INFO* record,
                                                      uint32_t device);
MORROW_API int32_t Morrow_SaveAlarmOutConfigInfo(const ALARM_OUT_CONFIG_INFO* record,
                                                 uint32_t device);
MORROW_API int32_t Morrow_SaveGeneralConfigInfo(const GENERAL_CONFIG_INFO* record, uint32_t device);
MORROW_API int32_t Morrow_ResumeDefault(const RESUME_DEFAULT_INFO* record, uint32_t device);
MORROW_API int32_t Morrow_SaveDigChannelInfo(const DIGIT_CHANNEL_CONFIG_INFO* record,
                                             uint32_t device);
// Reports like a read: MORROW_OK when the device took it.
MORROW_API int32_t Morrow_SavePTZConfigInfo(const PTZ_CONFIG_INFO* record, uint32_t device);
MORROW_API int32_t Morrow_SaveCameraParamInfo(const CAMERA_PARAM_INFO* record, int32_t channel,
                                              uint32_t device);
MORROW_API int32_t Morrow_SaveMotionAlarmConfigInfo(const MOTION_ALARM_CONFIG_INFO* record,
                                                    int32_t channel, uint32_t device);
MORROW_API int32_t Morrow_SaveShelterAlarmConfigInfo(const SHELTER_ALARM_CONFIG_INFO* record,
                                                     int32_t channel, uint32_t device);
MORROW_API int32_t Morrow_SaveVideoLossAlarmConfigInfo(const VIDEO_LOSS_ALARM_CONFIG_INFO* record,
                                                       int32_t channel, uint32_t device);
MORROW_API int32_t Morrow_SaveRecordConfigInfo(const RECORDSETTING_CONFIG* record, int32_t channel,
                                               uint32_t device);
MORROW_API int32_t Morrow_SaveSnapshotConfigInfo(const SDK_SnapshotConfig* record, int32_t channel,
                                                 uint32_t device);
MORROW_API int32_t Morrow_SaveAlarmInConfigInfo(const ALARM_IN_CONFIG_INFO* record, int16_t kind,
                                                int32_t channel, uint32_t device);
MORROW_API int32_t Morrow_SaveNetServiceConfigInfo(const void* record, int32_t subCode,
                                                   uint32_t device);
// Account changes: as the writes above, except that a change the device refused (a callback's
// -1, -7 or -8) is reported by the reason the device gives for it, MORROW_ERR_USER_EXISTS to
// MORROW_ERR_GROUP_IN_USE; without a reason the callback's answer stays.
MORROW_API int32_t Morrow_AddUserInfo(_USER_INFO user, uint32_t device);
MORROW_API int32_t Morrow_AddGroupInfo(_USER_GROUP_INFO group, uint32_t device);
MORROW_API int32_t Morrow_ModifyUserInfo(_CONF_MODIFYUSER change, uint32_t device);
MORROW_API int32_t Morrow_ModifyGroupInfo(_CONF_MODIFYGROUP change, uint32_t device);
MORROW_API int32_t Morrow_ModifyPassword(_CONF_MODIFY_PSW change, uint32_t device);
// name: text of at most 31 characters (a longer one is cut at 31).
MORROW_API int32_t Morrow_DeleteUserInfo(const char* name, uint32_t device);
MORROW_API int32_t Morrow_DeleteGroupInfo(const char* name, uint32_t device);
