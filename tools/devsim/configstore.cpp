/*
 * Keeps the configuration records of the simulated devices as raw bytes and serves them piece by
 * piece through handle(). A record is keyed by device, command and channel, made by a seed
 * function when first asked for, and replaced by later writes. ruleOf() and recordChannel() decide
 * whether a request is allowed and which key it means. A write is gathered per session and reaches
 * applyWrite() once its last piece is in. Entry points such as handle() and record() take the
 * mutex, and the helpers they call rely on it being held.
 */
#include "configstore.h"

#include "fixedtext.h"
#include "morrow.h"
#include "vtwire.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace {

// Error words of the protocol.
constexpr int32_t kErrNotSupported = -10000;
// Also the answer to a piece that comes out of order or does not fit its transfer.
constexpr int32_t kErrInvalidArg = -10002;
constexpr int32_t kErrPassword = -11301;
constexpr int32_t kErrUser = -11302;
constexpr int32_t kErrRestart = -11400; // taken; works after the device restarts
constexpr int32_t kErrRefused = -11404; // a value the device does not take
constexpr int32_t kDeviceWide = -1;     // channel word of a device-wide record
// Counted without the terminating zero: a name of 31 bytes is taken and one of 32 is refused.
constexpr size_t kLongestChannelName = 31;

// Copies the record's memory as it lies, so T must be a plain structure without pointers or owning
// members. The result is exactly sizeof(T) bytes long.
template <typename T> std::vector<uint8_t> bytesOf(const T& record)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(p, p + sizeof(T));
}

// The reverse of bytesOf(), tolerant of length: fields past the end of a short input keep their
// initial values, and bytes beyond sizeof(T) are dropped. The result is a copy, so changing it
// does not touch the stored bytes.
template <typename T> std::unique_ptr<T> recordFrom(const std::vector<uint8_t>& bytes)
{
    auto record = std::make_unique<T>();
    memcpy(record.get(), bytes.data(), std::min(bytes.size(), sizeof(T)));
    return record;
}

// Opaque records: a fixed pattern, so a byte moved or lost shows.
std::vector<uint8_t> pattern(size_t size, int32_t salt)
{
    // With salt 0 the bytes run 1, 32, 63 and so on; byte 8 is 249 and byte 9 wraps to 29, since
    // 280 % 251 = 29. The cast to unsigned gives a negative salt a defined value too.
    std::vector<uint8_t> out(size);
    for (size_t i = 0; i < size; ++i)
        out[i] = uint8_t((i * 31 + size_t(uint32_t(salt)) * 17 + 1) % 251);
    return out;
}

uint32_t ipv4(const std::string& text)
{
    in_addr a{};
    inet_pton(AF_INET, text.c_str(), &a);
    return a.s_addr; // network order, as the records keep it
}

// Switches on the first section of each day, from 0:00:00 to 24:00:00. The other sections of the
// day are left as they are.
void allDay(TimeSectionTable& table)
{
    for (auto& day : table.days)
        day[0] = TimeSection{1, 0, 0, 0, 24, 0, 0};
}

void seedHandler(AlarmEventHandler& h, int channel)
{
    // The mask has one bit per channel: channel 3 gives 8. An event tied to no channel passes -1,
    // which cannot be shifted by, and gets bit 0. The snapshot mask below copies the result.
    h.recordMask = channel >= 0 ? 1 << channel : 1;
    h.recordDelay = 10;
    h.snapshotMask = h.recordMask;
    h.interval = 1;
    h.alarmOutDelay = 10;
    allDay(h.timeSections);
    h.recordOn = 1;
    h.showMessage = 1;
    h.writeLog = 1;
}

// Analog channels are numbered first and digital ones follow. The cap matters because the seeds
// use this count to index arrays of MORROW_MAX_CHANNELS entries.
int channelCount(const DevSimDevice& d)
{
    return std::min(d.analogChannels + d.digitalChannels, int(MORROW_MAX_CHANNELS));
}

// What the channel word of a request means for a command. recordChannel() turns it into the range
// check and the key the record is stored under.
enum class Scope
{
    None,       // the device has no such command
    Device,     // one record for the device
    Channel,    // one record per video channel
    AlarmInput, // one per local alarm input
    Digital,    // one per digital channel
    Service,    // one per network-service sub-code
    Protocol,   // one per search protocol
    Action,     // written only; keeps no record
};

// readable opens a command to read requests and to record() and setRecord(); writable is tested on
// the first piece of a write request.
struct CommandRule
{
    Scope scope;
    bool readable;
    bool writable;
};

// The one place that says how a command may be used. A new command needs a case here, or it falls
// to the default and is answered as not supported; a readable one also needs a row in
// kCommandSeeds, or its record starts empty.
CommandRule ruleOf(int32_t command)
{
    switch (command) {
    case MORROW_CMD_SYSTEM_FUNCTION:
    case MORROW_CMD_SYSTEM_VERSION:
    case MORROW_CMD_DISK_INFO:
    case MORROW_CMD_DEFAULT_INFO:
    case MORROW_CMD_USER_MANAGE:
    case MORROW_CMD_DIGITAL_REMOTE:
    case MORROW_CMD_CHANNEL_NAME:
    case MORROW_CMD_WIFI_SEARCH:
    case MORROW_CMD_ACCOUNT_REFUSAL:
        // Read-only here does not mean constant: channel names change with the display record, and
        // the user record changes through the account commands further down.
        return {Scope::Device, true, false};
    case MORROW_CMD_NET_COMMON:
    case MORROW_CMD_GENERAL:
    case MORROW_CMD_ENCODE:
    case MORROW_CMD_DISPLAY:
    case MORROW_CMD_PTZ:
    case MORROW_CMD_ABNORMAL_ALARM:
    case MORROW_CMD_ALARM_OUT:
    case MORROW_CMD_DIGITAL_CHANNEL:
        return {Scope::Device, true, true};
    case MORROW_CMD_RECORD:
    case MORROW_CMD_SNAPSHOT:
    case MORROW_CMD_CAMERA:
    case MORROW_CMD_MOTION_ALARM:
    case MORROW_CMD_SHELTER_ALARM:
    case MORROW_CMD_VIDEO_LOSS_ALARM:
        return {Scope::Channel, true, true};
    case MORROW_CMD_ALARM_IN:
        return {Scope::AlarmInput, true, true};
    case MORROW_CMD_ALARM_IN_DIGITAL:
        return {Scope::Digital, true, true};
    case MORROW_CMD_NET_SERVICE:
        return {Scope::Service, true, true};
    case MORROW_CMD_LOCAL_DEVICE_LIST:
    case MORROW_CMD_DEVICE_LIST:
        return {Scope::Protocol, true, false};
    case MORROW_CMD_USER_ADD:
    case MORROW_CMD_GROUP_ADD:
    case MORROW_CMD_USER_MODIFY:
    case MORROW_CMD_GROUP_MODIFY:
    case MORROW_CMD_PASSWORD_MODIFY:
    case MORROW_CMD_USER_DELETE:
    case MORROW_CMD_GROUP_DELETE:
    case MORROW_CMD_RESUME_DEFAULT:
    case MORROW_CMD_RAW_DEVICE:
        // These act on other records or on nothing, so there is no record of their own to read
        // back.
        return {Scope::Action, false, true};
    default:
        return {Scope::None, false, false};
    }
}

// ---- seeds ----------------------------------------------------------------------------------

const char* const kRightNames[] = {
    "ShutDown",     "ChannelTitle",  "RecordConfig", "Backup",       "StorageManager",
    "Account",      "SysInfo",       "QueryLog",     "DelLog",       "SysUpgrade",
    "AutoMaintain", "GeneralConfig", "EncodeConfig", "CommConfig",   "NetConfig",
    "AlarmConfig",  "VideoConfig",   "PtzConfig",    "OutputConfig", "DefaultConfig"};

// Fills the user record in three steps that depend on each other: the list of rights, then two
// groups that take their rights from it, then the accounts, which copy name and rights from a
// group.
std::vector<uint8_t> seedUsers(const DevSimDevice& d, int32_t, int32_t)
{
    auto r = std::make_unique<_USER_MANAGE_INFO>();
    std::vector<std::string> rights(std::begin(kRightNames), std::end(kRightNames));
    for (int ch = 0; ch < channelCount(d); ++ch) {
        char name[32];
        snprintf(name, sizeof name, "Monitor_%02d", ch + 1);
        rights.emplace_back(name);
        snprintf(name, sizeof name, "Replay_%02d", ch + 1);
        rights.emplace_back(name);
    }
    // The 20 named rights are followed by two per channel, so 16 channels make 52. Whatever
    // exceeds the record's room is cut off at the end, which drops the highest channels first.
    rights.resize(std::min(rights.size(), size_t(MORROW_MAX_RIGHTS)));
    r->rightCount = int32_t(rights.size());
    for (size_t i = 0; i < rights.size(); ++i)
        fixedtext::write(r->rightNames[i], rights[i]);

    // A group gets the first rightCount entries of the list, so the order of the names decides
    // what a smaller group may do. Each call takes the next free group slot.
    auto group = [&](const char* name, const char* memo, size_t rightCount) {
        _USER_GROUP_INFO& g = r->groups[r->groupCount++];
        fixedtext::write(g.name, name);
        fixedtext::write(g.memo, memo);
        g.rightCount = int32_t(rightCount);
        for (size_t i = 0; i < rightCount; ++i)
            fixedtext::write(g.rights[i], rights[i]);
    };
    // The order of these two calls fixes the indexes used below: 0 for the group with all rights
    // and 1 for the one with the first eight, ShutDown to QueryLog.
    group("admin", "administrator group", rights.size());
    group("user", "user group", std::min(rights.size(), size_t(8)));

    // Appends one account; once the record is full, further accounts are left out silently. The
    // group's rights are copied into the user, so they do not follow later changes of the group.
    auto user = [&](const std::string& name, const std::string& password, int groupIndex,
                    const char* memo, bool protectedAccount) {
        if (r->userCount >= MORROW_MAX_USERS)
            return;
        _USER_INFO& u = r->users[r->userCount++];
        const _USER_GROUP_INFO& g = r->groups[groupIndex];
        fixedtext::write(u.name, name);
        fixedtext::write(u.password, password);
        fixedtext::write(u.groupName, fixedtext::text(g.name));
        fixedtext::write(u.memo, memo);
        u.rightCount = g.rightCount;
        memcpy(u.rights, g.rights, sizeof u.rights);
        // deleteUser() looks at this field and refuses to remove an account that has it set.
        u.reserved = protectedAccount ? 1 : 0;
        u.sharable = 1;
    };
    bool haveDefault = false;
    for (size_t i = 0; i < d.users.size(); ++i) {
        const DevSimUser& account = d.users[i];
        haveDefault = haveDefault || account.name == "default";
        const bool admin = account.name == "admin";
        // The account named admin and the first account listed join the group with all rights, and
        // the others join the second group. Only the one named admin is marked protected here.
        user(account.name, account.password, admin || i == 0 ? 0 : 1,
             admin ? "admin 's account" : "", admin);
    }
    // Added after the listed accounts, and only when none of them is already called default, so
    // the name does not appear twice.
    if (!haveDefault)
        user("default", "tluafed", 1, "default account", true);
    return bytesOf(*r);
}

std::vector<uint8_t> seedEncode(const DevSimDevice& d, int32_t, int32_t)
{
    auto r = std::make_unique<ENCODE_CONFIG_INFO>();
    const int channels = channelCount(d);
    r->channelCount = channels;
    r->mainMaxFrameRate = 25;
    r->extraMaxFrameRate = 25;
    r->encodePower = 53000000;
    // These limits and masks are filled for every channel slot of the record, while the stream
    // settings further down are set just for the channels the device has.
    for (int ch = 0; ch < MORROW_MAX_CHANNELS; ++ch) {
        r->channelPowerLimit[ch] = 0;
        for (int res = 0; res < MORROW_RESOLUTIONS; ++res)
            r->extraResolutionMask[ch][res] = 0x1B; // D1, HD1, CIF, QCIF
    }
    for (int ch = 0; ch < channels; ++ch) {
        EncodeChannel& c = r->encodeChannels[ch];
        c.mainStream.format = SDK_VIDEO_FORMAT{7, 14, 0, 4, 25, 4096, 2};
        c.mainStream.videoEnable = 1;
        c.mainStream.audioEnable = 0;
        c.extraStream.format = SDK_VIDEO_FORMAT{7, 3, 1, 3, 15, 512, 2};
        c.extraStream.videoEnable = 1;
        // The offered list follows the mask, so the entry holds profileIndex's place and no code.
        r->channelProfiles[ch] = ChannelProfile{3, 0, {}};
    }
    r->encodeVideoStandard = 0;
    // Mask 7 sets bits 0, 1 and 2, so the index 2 that follows points at the highest profile the
    // mask offers.
    r->profileMask = 7;
    r->profileIndex = 2;
    for (int res : {0, 3, 4, 11, 14})
        r->mainResolutionFlags[res] = 1;
    // The same four resolutions as the 0x1B mask above: bits 0, 1, 3 and 4 make 1 + 2 + 8 + 16 =
    // 27.
    for (int res : {0, 1, 3, 4})
        r->extraResolutionFlags[res] = 1;
    r->mainCompressionFlags[7] = 1;
    r->extraCompressionFlags[7] = 1;
    return bytesOf(*r);
}

std::vector<uint8_t> seedDisplay(const DevSimDevice& d, int32_t, int32_t)
{
    auto r = std::make_unique<OUTPUT_MODE_CONFIG_INFO>();
    for (int ch = 0; ch < channelCount(d); ++ch) {
        OverlayChannel& c = r->channels[ch];
        char name[32];
        snprintf(name, sizeof name, "CAM%02d", ch + 1);
        fixedtext::write(c.titleText, name);
        // The name is stored twice, as the title drawn and as the channel's name. Both must start
        // equal, because writeDisplay() later copies the channel name over the title and
        // readLocked() serves the channel names.
        fixedtext::write(r->channelNames[ch], name);
        // Places a picture's pixels do not hit exactly, as a device's own are.
        c.titleArea = OverlayArea{{}, 6000, 7200, 8000, 7800, 0, 1, {}};
        c.timeArea = OverlayArea{{}, 200, 200, 3000, 700, 0, 1, {}};
        c.maskAreas[0] = OverlayArea{{}, 1000, 1000, 2000, 2000, 0, 1, {}};
    }
    r->transparency = 128;
    r->alarmStatus = 1;
    r->recordStatus = 1;
    return bytesOf(*r);
}

std::vector<uint8_t> seedGeneral(const DevSimDevice&, int32_t, int32_t)
{
    auto r = std::make_unique<GENERAL_CONFIG_INFO>();
    r->timeZoneFlags[0] = 1;
    r->timeZoneBias = -60;
    const char* const languages[] = {"English", "Deutsch", "Francais", "Espanol"};
    r->languageCount = int32_t(std::size(languages));
    for (size_t i = 0; i < std::size(languages); ++i)
        fixedtext::write(r->languageNames[i], languages[i]);
    r->videoStandardCount = 2;
    fixedtext::write(r->videoStandardNames[0], "PAL");
    fixedtext::write(r->videoStandardNames[1], "NTSC");
    // The time is fixed and not taken from the host, so a freshly seeded record has the same bytes
    // in every run.
    r->sysYear = 2024;
    r->sysMonth = 5;
    r->sysDay = 20;
    r->sysHour = 10;
    r->sysMinute = 30;
    r->diskFullAction = 1;
    r->standbyMinutes = 10;
    r->dateSeparator = 1;
    r->dstBegin = DstTimePoint{2024, 3, 5, 0, 2, 0};
    r->dstEnd = DstTimePoint{2024, 10, 5, 0, 3, 0};
    return bytesOf(*r);
}

// The sub-code arrives in the channel argument and picks the structure, so the records of this one
// command differ in length. A sub-code without a case gets pattern bytes of the length
// morrowNetServiceBytes() gives for it.
std::vector<uint8_t> seedService(const DevSimDevice& d, int32_t, int32_t subCode)
{
    switch (subCode) {
    case 22: {
        NET_DAS_CONFIG_INFO r;
        fixedtext::write(r.serverAddress, "das.example.net");
        r.serverPort = 9500;
        fixedtext::write(r.userName, "das");
        // The serial, here and in the cases below that use it, makes the records of two simulated
        // devices differ.
        fixedtext::write(r.serialNumber, d.serial);
        return bytesOf(r);
    }
    case 25: {
        NET_CLOUD_CONFIG_INFO r;
        r.enable = 1;
        r.mtu = 1280;
        return bytesOf(r);
    }
    case 3: {
        NET_EMAIL_CONFIG_INFO r;
        fixedtext::write(r.smtpServer, "smtp.example.net");
        r.smtpPort = 25;
        fixedtext::write(r.userName, "alarm");
        fixedtext::write(r.sender, "devsim@example.net");
        fixedtext::write(r.recipient, "none");
        fixedtext::write(r.subject, "Alarm from " + d.hostName);
        return bytesOf(r);
    }
    case 12: {
        NET_FTP_CONFIG_INFO r;
        fixedtext::write(r.serverAddress, "ftp.example.net");
        r.serverPort = 21;
        fixedtext::write(r.userName, "upload");
        fixedtext::write(r.remotePath, "/" + d.serial);
        r.maxFileLength = 128;
        return bytesOf(r);
    }
    // Serves the part of the DDNS structure that lies before its entries: the type names and their
    // count. The entries themselves are served under sub-code 2.
    case 1001: {
        NET_DDNS_CONFIG_INFO r;
        const char* const types[] = {"CN99", "MyQDNS", "FreeDDNS"};
        r.typeCount = int32_t(std::size(types));
        for (size_t i = 0; i < std::size(types); ++i)
            fixedtext::write(r.typeNames[i], types[i]);
        std::vector<uint8_t> all = bytesOf(r);
        // Cuts the copy at the offset of entries, so the record's length follows the structure's
        // layout if that changes.
        all.resize(offsetof(NET_DDNS_CONFIG_INFO, entries));
        return all;
    }
    case 2: {
        NET_DDNS_CONFIG_INFO r;
        fixedtext::write(r.entries[0].domain, d.serial + ".ddns.example.net");
        fixedtext::write(r.entries[0].userName, "ddns");
        // Copies just the entries array out of the structure. Its first entry is filled and the
        // rest keep their initial values.
        const auto* p = reinterpret_cast<const uint8_t*>(&r.entries);
        return std::vector<uint8_t>(p, p + sizeof r.entries);
    }
    case 6: {
        NET_PPPOE_CONFIG_INFO r;
        fixedtext::write(r.userName, "pppoe");
        return bytesOf(r);
    }
    case 19: {
        NET_RTSP_CONFIG_INFO r;
        r.enable = 1;
        r.port = 554;
        return bytesOf(r);
    }
    default:
        return pattern(size_t(morrowNetServiceBytes(subCode)), subCode);
    }
}

std::vector<uint8_t> seedSystemFunction(const DevSimDevice& d, int32_t, int32_t)
{
    SDK_SystemFunction r;
    // Functions not named in this list keep the value the structure starts with.
    for (int f : {SDK_FUNC_SNAPSHOT_SCHEDULE, SDK_FUNC_MOTION_DETECT, SDK_FUNC_BLIND_DETECT,
                  SDK_FUNC_VIDEO_LOSS, SDK_FUNC_ALARM_IN_OUT, SDK_FUNC_ALARM_IN,
                  SDK_FUNC_OTHER_DETECT, SDK_FUNC_DDNS, SDK_FUNC_EMAIL, SDK_FUNC_PPPOE,
                  SDK_FUNC_FTP, SDK_FUNC_RTSP, SDK_FUNC_DAS, SDK_FUNC_CLOUD, SDK_FUNC_PTZ})
        r.functions[f] = 1;
    // Tied to the device's make-up, so a device without digital channels does not claim digital
    // encoding.
    r.functions[SDK_FUNC_DIGITAL_ENCODE] = d.digitalChannels > 0 ? 1 : 0;
    return bytesOf(r);
}

std::vector<uint8_t> seedSystemVersion(const DevSimDevice& d, int32_t, int32_t)
{
    SYSTEM_VIRSION_INFO r;
    fixedtext::write(r.softwareVersion, "1.0.0-devsim");
    // These counts come unclamped from the device's description, while channelCount() limits the
    // sum of both kinds to the record size.
    r.channelCountA = d.analogChannels;
    r.channelCountB = d.digitalChannels;
    r.alarmInCount = d.alarmInputs;
    r.alarmOutCount = d.alarmOutputs;
    r.runTime = 3600;
    r.buildYear = 2024;
    r.buildMonth = 5;
    r.buildDay = 20;
    r.buildHour = 10;
    r.buildMinute = 30;
    r.natStatus = 3;
    fixedtext::write(r.natDetail, "Connected");
    fixedtext::write(r.cloudId, d.serial);
    return bytesOf(r);
}

std::vector<uint8_t> seedNetCommon(const DevSimDevice& d, int32_t, int32_t)
{
    NET_CONFIG_INFO r;
    r.dhcpSupported = 1;
    // The device's own address data, so the record agrees with how the device was described. The
    // gateway serves as primary DNS server as well.
    r.hostIp = ipv4(d.address);
    r.subnetMask = ipv4(d.netmask);
    r.gateway = ipv4(d.gateway);
    r.httpPort = 80;
    r.tcpPort = d.lanPort;
    fixedtext::write(r.mac, d.mac);
    r.primaryDns = ipv4(d.gateway);
    return bytesOf(r);
}

std::vector<uint8_t> seedDisks(const DevSimDevice&, int32_t, int32_t)
{
    SDK_StorageDeviceInformationAll r;
    r.diskCount = 2;
    // Both disks get the same two partitions; the one figure that varies is 312000 on the first
    // disk and 313000 on the second, which lets the disks be told apart.
    for (int i = 0; i < r.diskCount; ++i) {
        SDK_StorageDisk& disk = r.disks[i];
        disk.diskNumber = i;
        disk.partitionCount = 2;
        disk.partitions[0] = SDK_StoragePartition{0,
                                                  0,
                                                  900000,
                                                  312000 + 1000 * i,
                                                  0,
                                                  0,
                                                  {2024, 1, 3, 0, 8, 0, 0, 0},
                                                  {2024, 5, 20, 0, 10, 29, 59, 0},
                                                  {}};
        disk.partitions[1] = SDK_StoragePartition{4, 0, 31000, 30500, 0, 0, {}, {}, {}};
    }
    return bytesOf(r);
}

std::vector<uint8_t> seedRecordSchedule(const DevSimDevice&, int32_t, int32_t)
{
    RECORDSETTING_CONFIG r;
    r.hasAlarmType = 1;
    r.preRecordSeconds = 4;
    r.recordLengthMinutes = 60;
    r.recordMode = 2;
    allDay(r.schedule);
    // Section 0 is the one allDay() switched on, so the types have to go to the same index. They
    // are bit flags, and the three together make the section record for each cause.
    for (auto& day : r.sectionTypes)
        day[0] = MORROW_SECTION_GENERAL | MORROW_SECTION_DETECT | MORROW_SECTION_ALARM;
    return bytesOf(r);
}

std::vector<uint8_t> seedSnapshotSchedule(const DevSimDevice&, int32_t, int32_t)
{
    SDK_SnapshotConfig r;
    r.preSnapCount = 2;
    r.snapshotMode = 2;
    allDay(r.schedule);
    // Like the recording schedule, but without the general flag: the section covers detection and
    // alarms alone.
    for (auto& day : r.sectionTypes)
        day[0] = MORROW_SECTION_DETECT | MORROW_SECTION_ALARM;
    return bytesOf(r);
}

std::vector<uint8_t> seedDefaultInfo(const DevSimDevice&, int32_t, int32_t)
{
    RESUME_DEFAULT_INFO r;
    r.offerCommonConfig = 1;
    r.offerCameraParam = 1;
    r.offerEncodeConfig = 1;
    return bytesOf(r);
}

std::vector<uint8_t> seedPtz(const DevSimDevice& d, int32_t, int32_t)
{
    const int channels = channelCount(d);
    auto r = std::make_unique<PTZ_CONFIG_INFO>();
    // The protocol name is left empty in this initializer and written by the next loop. The value
    // ch + 1 gives channels 0, 1 and 2 the numbers 1, 2 and 3.
    for (int ch = 0; ch < channels; ++ch)
        r->channels[ch] = PtzChannelEntry{{}, ch + 1, {}, 8, 1, 0, 9600};
    for (int ch = 0; ch < channels; ++ch)
        fixedtext::write(r->channels[ch].protocolName, "PELCOD");
    // The list contains the name given to the channels above, so each channel's protocol can be
    // found among those offered.
    r->protocolCount = 2;
    fixedtext::write(r->protocolNames[0], "PELCOD");
    fixedtext::write(r->protocolNames[1], "PELCOP");
    return bytesOf(*r);
}

std::vector<uint8_t> seedCamera(const DevSimDevice&, int32_t, int32_t)
{
    auto r = std::make_unique<CAMERA_PARAM_INFO>();
    r->wideDynamicUpper = 100;
    r->wideDynamic = 0;
    r->aeReference = 50;
    r->exposureTimeLower = 100;
    r->exposureTimeUpper = 40000;
    r->agcUpper = 100;
    r->agc = 1;
    r->irCutMode = 1;
    r->dncThreshold = 30;
    r->aeSensitivity = 5;
    // The list runs from the upper limit set above, 40000, down to the lower one, 100, so the
    // choices stay within the limits the record announces.
    const uint32_t times[] = {40000, 20000, 10000, 5000, 2500, 1000, 500, 100};
    r->exposureTimeCount = int32_t(std::size(times));
    std::copy(std::begin(times), std::end(times), r->exposureTimes);
    return bytesOf(*r);
}

std::vector<uint8_t> seedAbnormalAlarm(const DevSimDevice&, int32_t, int32_t)
{
    auto r = std::make_unique<ABNORMAL_ALARM_CONFIG_INFO>();
    r->canSendEmail = 1;
    r->canBuzzer = 1;
    r->ipConflictSupported = 1;
    r->netAbortSupported = 1;
    r->storageFailureSupported = 1;
    r->storageLowSupported = 1;
    r->noStorageSupported = 1;
    // These four events share one structure and are seeded alike. Low storage has a different
    // structure with a limit, so it is filled separately below. None belongs to a channel, hence
    // the -1 for the handler.
    for (AbnormalEvent* e :
         {&r->noStorageDevice, &r->storageFailure, &r->networkAbort, &r->ipConflict}) {
        e->enable = 1;
        seedHandler(e->handler, -1);
    }
    r->storageLow.enable = 1;
    r->storageLow.lowerLimit = 10;
    seedHandler(r->storageLow.handler, -1);
    return bytesOf(*r);
}

// Common start of the motion, shelter and video loss records, so the three report the same channel
// and alarm output counts.
DetectRecordHeader detectHeader(const DevSimDevice& d)
{
    return DetectRecordHeader{1, 1, 1, 1, 1, 1, {}, channelCount(d), 0, d.alarmOutputs};
}

std::vector<uint8_t> seedMotionAlarm(const DevSimDevice& d, int32_t, int32_t channel)
{
    MOTION_ALARM_CONFIG_INFO r;
    r.header = detectHeader(d);
    // The usable grid is 18 rows by 22 columns; the region array filled below is larger than that.
    r.regionRows = 18;
    r.regionColumns = 22;
    r.enable = 1;
    r.sensitivity = 3;
    // Every word full, the rows and columns past the grid as well.
    std::fill(std::begin(r.region), std::end(r.region), ~0u);
    // The channel's own bit goes into the masks: for channel 2 the handler records and takes
    // snapshots with mask 4.
    seedHandler(r.handler, channel);
    r.gridValid = 1;
    return bytesOf(r);
}

// Unlike the motion and video loss seeds, this one does not set enable, which keeps its initial
// value.
std::vector<uint8_t> seedShelterAlarm(const DevSimDevice& d, int32_t, int32_t channel)
{
    SHELTER_ALARM_CONFIG_INFO r;
    r.header = detectHeader(d);
    r.sensitivity = 3;
    seedHandler(r.handler, channel);
    return bytesOf(r);
}

std::vector<uint8_t> seedVideoLossAlarm(const DevSimDevice& d, int32_t, int32_t channel)
{
    VIDEO_LOSS_ALARM_CONFIG_INFO r;
    r.header = detectHeader(d);
    r.enable = 1;
    seedHandler(r.handler, channel);
    return bytesOf(r);
}

// The local inputs and the digital channels' inputs share one record layout.
std::vector<uint8_t> seedAlarmIn(const DevSimDevice& d, int32_t command, int32_t channel)
{
    auto r = std::make_unique<ALARM_IN_CONFIG_INFO>();
    r->header = AlarmInHeader{1,
                              0,
                              1,
                              0,
                              1,
                              1,
                              {},
                              1,
                              1,
                              1,
                              0,
                              d.alarmInputs,
                              d.digitalChannels,
                              d.analogChannels,
                              d.alarmOutputs};
    // A local input is kept in one fixed element, whichever input it is. A digital channel is
    // counted from the first digital one: with 4 analog channels, channel 6 uses element 2.
    // recordChannel() has already refused channels below analogChannels, so the index is not
    // negative.
    AlarmInElement& e = command == MORROW_CMD_ALARM_IN ? r->elements[MORROW_LOCAL_ALARM_IN_ELEMENT]
                                                       : r->elements[channel - d.analogChannels];
    e.enable = 1;
    e.sensorType = 1;
    // A local input belongs to no video channel and gets the handler's default mask; a digital one
    // gets its channel's bit.
    seedHandler(e.handler, command == MORROW_CMD_ALARM_IN ? -1 : channel);
    return bytesOf(*r);
}

std::vector<uint8_t> seedAlarmOut(const DevSimDevice& d, int32_t, int32_t)
{
    ALARM_OUT_CONFIG_INFO r;
    // The loop below writes one entry per output, so the count is limited to 32 before it is
    // stored and used.
    r.outputCount = std::min(d.alarmOutputs, 32);
    for (int i = 0; i < r.outputCount; ++i)
        r.outputs[i] = AlarmOutEntry{0, 0};
    return bytesOf(r);
}

// Command and channel both go into the salt, so a record served for the wrong channel shows: each
// byte for channel 1 is 17 further on, modulo 251, than the same byte for channel 0.
std::vector<uint8_t> seedOpaque(const DevSimDevice&, int32_t command, int32_t channel)
{
    return pattern(size_t(morrowCommandBytes(command, channel)), command * 1000 + channel);
}

// Ties a command to the function that makes its first record. All seeds share one signature, so
// those that need no command or channel leave the parameter unnamed.
struct CommandSeed
{
    int32_t command;
    std::vector<uint8_t> (*seed)(const DevSimDevice& d, int32_t command, int32_t channel);
};

// Each readable command has a row except the channel names, which are copied out of the display
// record, and the account refusal, which is kept per session. seedAlarmIn() serves two commands
// and tells them apart by its command argument.
const CommandSeed kCommandSeeds[] = {
    {MORROW_CMD_SYSTEM_FUNCTION, seedSystemFunction},
    {MORROW_CMD_SYSTEM_VERSION, seedSystemVersion},
    {MORROW_CMD_NET_COMMON, seedNetCommon},
    {MORROW_CMD_NET_SERVICE, seedService},
    {MORROW_CMD_GENERAL, seedGeneral},
    {MORROW_CMD_DISK_INFO, seedDisks},
    {MORROW_CMD_RECORD, seedRecordSchedule},
    {MORROW_CMD_SNAPSHOT, seedSnapshotSchedule},
    {MORROW_CMD_DEFAULT_INFO, seedDefaultInfo},
    {MORROW_CMD_ENCODE, seedEncode},
    {MORROW_CMD_DISPLAY, seedDisplay},
    {MORROW_CMD_PTZ, seedPtz},
    {MORROW_CMD_CAMERA, seedCamera},
    {MORROW_CMD_ABNORMAL_ALARM, seedAbnormalAlarm},
    {MORROW_CMD_MOTION_ALARM, seedMotionAlarm},
    {MORROW_CMD_SHELTER_ALARM, seedShelterAlarm},
    {MORROW_CMD_VIDEO_LOSS_ALARM, seedVideoLossAlarm},
    {MORROW_CMD_ALARM_IN, seedAlarmIn},
    {MORROW_CMD_ALARM_IN_DIGITAL, seedAlarmIn},
    {MORROW_CMD_ALARM_OUT, seedAlarmOut},
    {MORROW_CMD_USER_MANAGE, seedUsers},
    {MORROW_CMD_DIGITAL_CHANNEL, seedOpaque},
    {MORROW_CMD_DIGITAL_REMOTE, seedOpaque},
    {MORROW_CMD_WIFI_SEARCH, seedOpaque},
    {MORROW_CMD_LOCAL_DEVICE_LIST, seedOpaque},
    {MORROW_CMD_DEVICE_LIST, seedOpaque},
};

// ---- account changes ------------------------------------------------------------------------

_USER_INFO* findUser(_USER_MANAGE_INFO& users, const std::string& name)
{
    // The comparison is exact, including case. The pointer returned leads into the record passed
    // in, so it names a different user once a deletion has moved the entries up.
    for (int i = 0; i < users.userCount; ++i)
        if (fixedtext::text(users.users[i].name) == name)
            return &users.users[i];
    return nullptr;
}

// Same search as findUser(), over the groups in use; null when no group has the name.
_USER_GROUP_INFO* findGroup(_USER_MANAGE_INFO& users, const std::string& name)
{
    for (int i = 0; i < users.groupCount; ++i)
        if (fixedtext::text(users.groups[i].name) == name)
            return &users.groups[i];
    return nullptr;
}

// The name a deletion carries at the start of its record.
std::string deletedName(const std::vector<uint8_t>& bytes)
{
    // One byte longer than the field and zeroed, so a name that fills the field still ends in a
    // zero. The input must hold at least MORROW_NAME_BYTES bytes.
    char name[MORROW_NAME_BYTES + 1] = {};
    memcpy(name, bytes.data(), MORROW_NAME_BYTES);
    return name;
}

// How the device answers an account change: its error word and, for a refusal it can explain,
// the reason it keeps for the connection.
struct AccountAnswer
{
    int32_t word;
    int32_t reason;
};

constexpr AccountAnswer kTaken{0, MORROW_ACCOUNT_NO_REASON};
constexpr AccountAnswer kUnexplained{kErrInvalidArg, MORROW_ACCOUNT_NO_REASON}; // no name, full

// The error words stay those the device always answered, so a client that does not ask why
// reads the same result as before.
AccountAnswer refused(MorrowAccountReason reason)
{
    // An unknown user and a wrong password have error words of their own. The other reasons share
    // one word, so a client can tell them apart only by asking for the reason.
    switch (reason) {
    case MORROW_ACCOUNT_NO_USER:
        return {kErrUser, reason};
    case MORROW_ACCOUNT_WRONG_PASSWORD:
        return {kErrPassword, reason};
    default:
        return {kErrInvalidArg, reason};
    }
}

AccountAnswer addUser(_USER_MANAGE_INFO& users, const std::vector<uint8_t>& bytes)
{
    const auto u = recordFrom<_USER_INFO>(bytes);
    // An empty name or a full table is refused before any lookup, and without a reason the client
    // could ask for.
    if (!u->name[0] || users.userCount >= MORROW_MAX_USERS)
        return kUnexplained;
    if (findUser(users, fixedtext::text(u->name)))
        return refused(MORROW_ACCOUNT_USER_EXISTS);
    // A user may join only a group that exists. deleteGroup() keeps the same rule from the other
    // side by refusing a group that still has members.
    if (!findGroup(users, fixedtext::text(u->groupName)))
        return refused(MORROW_ACCOUNT_NO_GROUP);
    // Entries are kept without gaps from index 0, so userCount is the next free slot. The searches
    // and the deletion rely on that.
    users.users[users.userCount++] = *u;
    return kTaken;
}

AccountAnswer addGroup(_USER_MANAGE_INFO& users, const std::vector<uint8_t>& bytes)
{
    const auto g = recordFrom<_USER_GROUP_INFO>(bytes);
    if (!g->name[0] || users.groupCount >= MORROW_MAX_GROUPS)
        return kUnexplained;
    // Group names are the link between users and groups, so two groups of one name could not be
    // told apart.
    if (findGroup(users, fixedtext::text(g->name)))
        return refused(MORROW_ACCOUNT_GROUP_EXISTS);
    users.groups[users.groupCount++] = *g;
    return kTaken;
}

AccountAnswer modifyUser(_USER_MANAGE_INFO& users, const std::vector<uint8_t>& bytes)
{
    const auto m = recordFrom<_CONF_MODIFYUSER>(bytes);
    // Two lookups: the user under the present name, and whoever already has the name asked for.
    // Both point into the same array and can be compared by address.
    _USER_INFO* u = findUser(users, fixedtext::text(m->userName));
    _USER_INFO* clash = findUser(users, fixedtext::text(m->user.name));
    if (!u)
        return refused(MORROW_ACCOUNT_NO_USER);
    if (!m->user.name[0])
        return kUnexplained;
    // A hit on the user's own entry is no clash: it means the name stays and other fields change.
    if (clash && clash != u)
        return refused(MORROW_ACCOUNT_USER_EXISTS);
    if (!findGroup(users, fixedtext::text(m->user.groupName)))
        return refused(MORROW_ACCOUNT_NO_GROUP);
    // Passwords change only through their own command: the user's record comes without one.
    char password[sizeof u->password];
    // Saved before the whole entry is overwritten and put back after it, so the password in the
    // request has no effect.
    memcpy(password, u->password, sizeof password);
    *u = m->user;
    memcpy(u->password, password, sizeof password);
    return kTaken;
}

// A renamed group's members follow it.
AccountAnswer modifyGroup(_USER_MANAGE_INFO& users, const std::vector<uint8_t>& bytes)
{
    const auto m = recordFrom<_CONF_MODIFYGROUP>(bytes);
    _USER_GROUP_INFO* g = findGroup(users, fixedtext::text(m->groupName));
    _USER_GROUP_INFO* clash = findGroup(users, fixedtext::text(m->group.name));
    if (!g)
        return refused(MORROW_ACCOUNT_NO_GROUP);
    if (!m->group.name[0])
        return kUnexplained;
    if (clash && clash != g)
        return refused(MORROW_ACCOUNT_GROUP_EXISTS);
    // Runs before the group itself is replaced, because members are found by its old name. Only
    // their group name changes; the rights copied into them stay.
    for (int i = 0; i < users.userCount; ++i)
        if (fixedtext::text(users.users[i].groupName) == fixedtext::text(g->name))
            memcpy(users.users[i].groupName, m->group.name, sizeof m->group.name);
    *g = m->group;
    return kTaken;
}

AccountAnswer modifyPassword(_USER_MANAGE_INFO& users, const std::vector<uint8_t>& bytes)
{
    const auto m = recordFrom<_CONF_MODIFY_PSW>(bytes);
    _USER_INFO* u = findUser(users, fixedtext::text(m->userName));
    if (!u)
        return refused(MORROW_ACCOUNT_NO_USER);
    // The old password must match as text. On a mismatch the client gets both the password error
    // word and a reason.
    if (fixedtext::text(u->password) != fixedtext::text(m->password))
        return refused(MORROW_ACCOUNT_WRONG_PASSWORD);
    memcpy(u->password, m->newPassword, sizeof u->password);
    return kTaken;
}

AccountAnswer deleteUser(_USER_MANAGE_INFO& users, const std::vector<uint8_t>& bytes)
{
    _USER_INFO* u = findUser(users, deletedName(bytes));
    if (!u)
        return refused(MORROW_ACCOUNT_NO_USER);
    if (u->reserved)
        return refused(MORROW_ACCOUNT_RESERVED_USER); // the device guards its own accounts
    // Closes the gap by moving later entries up one: deleting index 1 of 4 moves entries 2 and 3
    // to 1 and 2, and the freed slot 3 is cleared so no old account data stays in the record.
    const int i = int(u - users.users);
    std::copy(users.users + i + 1, users.users + users.userCount, users.users + i);
    users.users[--users.userCount] = _USER_INFO{};
    return kTaken;
}

AccountAnswer deleteGroup(_USER_MANAGE_INFO& users, const std::vector<uint8_t>& bytes)
{
    const std::string name = deletedName(bytes);
    _USER_GROUP_INFO* g = findGroup(users, name);
    if (!g)
        return refused(MORROW_ACCOUNT_NO_GROUP);
    // Users refer to their group by name, so a group is kept while any user still names it.
    for (int i = 0; i < users.userCount; ++i)
        if (fixedtext::text(users.users[i].groupName) == name)
            return refused(MORROW_ACCOUNT_GROUP_IN_USE);
    const int i = int(g - users.groups);
    // Same closing of the gap as in deleteUser(), with the last slot cleared afterwards.
    std::copy(users.groups + i + 1, users.groups + users.groupCount, users.groups + i);
    users.groups[--users.groupCount] = _USER_GROUP_INFO{};
    return kTaken;
}

// Pairs a command with its change. The functions work on a typed copy of the record, and
// changeAccounts() stores it when the answer's word is 0.
struct AccountChange
{
    int32_t command;
    AccountAnswer (*apply)(_USER_MANAGE_INFO& users, const std::vector<uint8_t>& bytes);
};

const AccountChange kAccountChanges[] = {
    {MORROW_CMD_USER_ADD, addUser},
    {MORROW_CMD_GROUP_ADD, addGroup},
    {MORROW_CMD_USER_MODIFY, modifyUser},
    {MORROW_CMD_GROUP_MODIFY, modifyGroup},
    {MORROW_CMD_PASSWORD_MODIFY, modifyPassword},
    {MORROW_CMD_USER_DELETE, deleteUser},
    {MORROW_CMD_GROUP_DELETE, deleteGroup},
};

// The account commands change the one user record; a refused change leaves it as it was.
AccountAnswer changeAccounts(std::vector<uint8_t>& stored, const AccountChange& change,
                             const std::vector<uint8_t>& bytes)
{
    // The change runs on a copy, so the functions need not undo anything when they refuse halfway.
    auto users = recordFrom<_USER_MANAGE_INFO>(stored);
    const AccountAnswer answer = change.apply(*users, bytes);
    if (answer.word == 0)
        stored = bytesOf(*users);
    return answer;
}

} // namespace

DevSimConfigStore::DevSimConfigStore(std::vector<DevSimDevice> devices)
    : m_devices(std::move(devices))
{}

// Gives the channel under which a record is kept, or no value when the device or channel does not
// exist or the command is unknown. Commands with one record for the device map each channel to -1,
// so a client that asks with channel 0 and one that asks with 5 reach the same record.
std::optional<int32_t> DevSimConfigStore::recordChannel(int device, int32_t command,
                                                        int32_t channel, bool write) const
{
    if (device < 0 || device >= int(m_devices.size()))
        return std::nullopt;
    const DevSimDevice& d = m_devices[size_t(device)];
    switch (ruleOf(command).scope) {
    case Scope::Device:
    case Scope::Action:
        return kDeviceWide;
    case Scope::Channel:
        if (channel >= 0 && channel < channelCount(d))
            return channel;
        return std::nullopt;
    case Scope::AlarmInput:
        if (channel >= 0 && channel < d.alarmInputs)
            return channel;
        return std::nullopt;
    case Scope::Digital:
        // Digital channels follow the analog ones: with 4 of each, channels 4 to 7 are accepted
        // here and 0 to 3 are not.
        if (channel >= d.analogChannels && channel < channelCount(d))
            return channel;
        return std::nullopt;
    case Scope::Service:
        // The direction matters for services only: reading and writing each have their own test
        // for which sub-codes are allowed.
        if (write ? morrowNetServiceWritable(channel) : morrowNetServiceReadable(channel))
            return channel;
        return std::nullopt;
    case Scope::Protocol:
        // No range is checked, so each protocol number asked for gets a record of its own.
        return channel;
    case Scope::None:
        break;
    }
    return std::nullopt;
}

// Expects a device number that recordChannel() has already checked, as it indexes m_devices
// directly. A command without a seed yields an empty record.
std::vector<uint8_t> DevSimConfigStore::seed(int device, int32_t command, int32_t channel) const
{
    for (const CommandSeed& s : kCommandSeeds)
        if (s.command == command)
            return s.seed(m_devices[size_t(device)], command, channel);
    return {};
}

// Finds the record or seeds it on first use, so even a read can add to m_records. The reference
// stays valid while other records are added, but not once restoreDefaults() drops this one.
std::vector<uint8_t>& DevSimConfigStore::recordLocked(int device, int32_t command, int32_t channel)
{
    const Key key{device, command, channel};
    auto it = m_records.find(key);
    if (it == m_records.end())
        it = m_records.emplace(key, seed(device, command, channel)).first;
    return it->second;
}

std::vector<uint8_t> DevSimConfigStore::readLocked(int device, int32_t command, int32_t channel)
{
    if (command == MORROW_CMD_CHANNEL_NAME) {
        // The names are the overlay record's, so a rename there shows here.
        auto display = recordFrom<OUTPUT_MODE_CONFIG_INFO>(
            recordLocked(device, MORROW_CMD_DISPLAY, kDeviceWide));
        SDK_ChannelNameConfigAll names;
        // Only the names are copied, and they are built anew for each read, so no second copy has
        // to be kept in step.
        memcpy(names.channelNames, display->channelNames, sizeof names.channelNames);
        return bytesOf(names);
    }
    return recordLocked(device, command, channel);
}

std::vector<uint8_t> DevSimConfigStore::record(int device, int32_t command, int32_t channel)
{
    std::lock_guard lock(m_mutex);
    const std::optional<int32_t> key = recordChannel(device, command, channel, false);
    // An empty result stands for an unknown device or channel and for a command that cannot be
    // read.
    if (!key || !ruleOf(command).readable)
        return {};
    return readLocked(device, command, *key);
}

// Tests for readable and not for writable, so records a client may not write can be replaced too.
// The bytes are stored as given, without a length check and without the side effects of a client's
// write.
bool DevSimConfigStore::setRecord(int device, int32_t command, int32_t channel,
                                  std::vector<uint8_t> bytes)
{
    std::lock_guard lock(m_mutex);
    const std::optional<int32_t> key = recordChannel(device, command, channel, false);
    if (!key || !ruleOf(command).readable)
        return false;
    recordLocked(device, command, *key) = std::move(bytes);
    return true;
}

std::vector<uint8_t> DevSimConfigStore::lastWrite(int device, int32_t command,
                                                  int32_t channel) const
{
    std::lock_guard lock(m_mutex);
    // Looks up the channel as the write was kept: a device-wide command is found under -1,
    // whatever channel the client sent. The raw command is the exception and keeps the client's
    // channel.
    const auto it = m_lastWrites.find(Key{device, command, channel});
    return it == m_lastWrites.end() ? std::vector<uint8_t>{} : it->second;
}

int DevSimConfigStore::writeCount(int device, int32_t command) const
{
    std::lock_guard lock(m_mutex);
    // Counts the writes taken for a command over all its channels together.
    const auto it = m_writeCounts.find({device, command});
    return it == m_writeCounts.end() ? 0 : it->second;
}

void DevSimConfigStore::answerCommand(int32_t command, int32_t word)
{
    std::lock_guard lock(m_mutex);
    // From now on valid reads and completed writes of this command, on any device, are answered
    // with this word until clearFaults().
    m_answerWords[command] = word;
}

void DevSimConfigStore::resizeCommand(int32_t command, int32_t delta)
{
    std::lock_guard lock(m_mutex);
    // Changes the length of what a read returns, not the stored record: a delta of -4 makes a
    // 100-byte record arrive as 96 bytes, and a positive one appends zeros.
    m_sizeDeltas[command] = delta;
}

void DevSimConfigStore::clearFaults()
{
    std::lock_guard lock(m_mutex);
    m_answerWords.clear();
    m_sizeDeltas.clear();
}

void DevSimConfigStore::forgetSession(uint32_t session)
{
    std::lock_guard lock(m_mutex);
    // Drops the session's half-done transfers and its unread refusal, so a later session with the
    // same number starts with none of them.
    m_reads.erase(session);
    m_writes.erase(session);
    m_refusals.erase(session);
}

std::vector<uint8_t> DevSimConfigStore::takeRefusal(uint32_t session)
{
    int32_t reason = MORROW_ACCOUNT_NO_REASON;
    // Reading a reason uses it up; a second read reports that there is none.
    if (const auto it = m_refusals.find(session); it != m_refusals.end()) {
        reason = it->second;
        m_refusals.erase(it);
    }
    std::vector<uint8_t> bytes(sizeof reason);
    vtwPutInt(bytes.data(), reason);
    return bytes;
}

// items holds one flag byte per group, in the order of the table below, so the order must not
// change. With items[2] set, for example, the recording and snapshot schedules are reset together.
void DevSimConfigStore::restoreDefaults(int device, const uint8_t* items)
{
    static const std::vector<int32_t> groups[] = {
        {MORROW_CMD_GENERAL},
        {MORROW_CMD_ENCODE},
        {MORROW_CMD_RECORD, MORROW_CMD_SNAPSHOT},
        {MORROW_CMD_NET_SERVICE},
        {MORROW_CMD_NET_COMMON},
        {MORROW_CMD_ABNORMAL_ALARM, MORROW_CMD_MOTION_ALARM, MORROW_CMD_SHELTER_ALARM,
         MORROW_CMD_VIDEO_LOSS_ALARM, MORROW_CMD_ALARM_IN, MORROW_CMD_ALARM_IN_DIGITAL,
         MORROW_CMD_ALARM_OUT},
        {MORROW_CMD_PTZ, MORROW_CMD_DIGITAL_CHANNEL},
        {MORROW_CMD_USER_MANAGE},
        {MORROW_CMD_DISPLAY},
        {MORROW_CMD_CAMERA},
    };
    std::set<int32_t> commands;
    for (size_t i = 0; i < std::size(groups); ++i)
        if (items[i])
            commands.insert(groups[i].begin(), groups[i].end());
    // Dropped records are seeded again, with the device's defaults, when next asked for.
    for (auto it = m_records.begin(); it != m_records.end();) {
        // The key begins with device and command, and the channel is not looked at, so the records
        // of all channels go. erase() returns the next position, which is why the iterator
        // advances only in the other branch.
        if (std::get<0>(it->first) == device && commands.count(std::get<1>(it->first)))
            it = m_records.erase(it);
        else
            ++it;
    }
}

// Tries the commands with their own writer first, then the account changes, and stores what is
// left as plain bytes. Expects a channel already mapped by recordChannel() and returns the word
// for the client.
int32_t DevSimConfigStore::applyWrite(uint32_t session, int device, int32_t command,
                                      int32_t channel, const std::vector<uint8_t>& bytes)
{
    using Writer =
        int32_t (DevSimConfigStore::*)(int, int32_t, int32_t, const std::vector<uint8_t>&);
    static const std::pair<int32_t, Writer> writers[] = {
        {MORROW_CMD_NET_COMMON, &DevSimConfigStore::writeNetCommon},
        {MORROW_CMD_DISPLAY, &DevSimConfigStore::writeDisplay},
        {MORROW_CMD_NET_SERVICE, &DevSimConfigStore::writeNetService},
        {MORROW_CMD_RESUME_DEFAULT, &DevSimConfigStore::writeResumeDefault},
        {MORROW_CMD_RAW_DEVICE, &DevSimConfigStore::writeRaw},
    };
    for (const auto& [family, write] : writers)
        if (family == command)
            return (this->*write)(device, command, channel, bytes);
    for (const AccountChange& change : kAccountChanges) {
        if (change.command != command)
            continue;
        // Account commands have no record of their own; they edit the device's user record, which
        // is seeded here if nobody has read it yet.
        const AccountAnswer answer = changeAccounts(
            recordLocked(device, MORROW_CMD_USER_MANAGE, kDeviceWide), change, bytes);
        // The reason stays with the session that was refused, so another connection cannot pick it
        // up.
        if (answer.reason != MORROW_ACCOUNT_NO_REASON)
            m_refusals[session] = answer.reason;
        return answer.word;
    }
    recordLocked(device, command, channel) = bytes;
    return 0;
}

// A new address or port is taken but works only after the device restarts.
int32_t DevSimConfigStore::writeNetCommon(int device, int32_t command, int32_t channel,
                                          const std::vector<uint8_t>& bytes)
{
    // Copied out before the new bytes overwrite the record, as the comparison below needs both
    // states.
    const auto before = recordFrom<NET_CONFIG_INFO>(recordLocked(device, command, channel));
    const auto after = recordFrom<NET_CONFIG_INFO>(bytes);
    recordLocked(device, command, channel) = bytes;
    const bool addressChanged =
        before->hostIp != after->hostIp || before->subnetMask != after->subnetMask ||
        before->gateway != after->gateway || before->tcpPort != after->tcpPort ||
        before->httpPort != after->httpPort;
    // The record is stored in either case. A change of other fields, such as the DNS server, needs
    // no restart and returns 0.
    return addressChanged ? kErrRestart : 0;
}

int32_t DevSimConfigStore::writeDisplay(int device, int32_t command, int32_t channel,
                                        const std::vector<uint8_t>& bytes)
{
    auto after = recordFrom<OUTPUT_MODE_CONFIG_INFO>(bytes);
    // All names are checked before anything is stored, so one overlong name refuses the whole
    // write and leaves the record as it was.
    for (const auto& name : after->channelNames)
        if (strnlen(name, sizeof name) > kLongestChannelName)
            return kErrRefused;
    // The device draws each channel's name as its title, so the title follows a rename.
    for (int ch = 0; ch < channelCount(m_devices[size_t(device)]); ++ch)
        fixedtext::write(after->channels[ch].titleText, fixedtext::text(after->channelNames[ch]));
    std::vector<uint8_t>& stored = recordLocked(device, command, channel);
    // The client's bytes set the length of the record; the copy with matching titles then goes
    // over them, limited to the shorter of the two.
    stored = bytes;
    memcpy(stored.data(), after.get(), std::min(stored.size(), sizeof *after));
    return 0;
}

int32_t DevSimConfigStore::writeNetService(int device, int32_t command, int32_t channel,
                                           const std::vector<uint8_t>& bytes)
{
    // Sub-code 1006 is a request to act and not a setting: it is judged by its server name and
    // nothing is stored.
    if (channel == 1006) {
        // A mail test needs a server to talk to.
        const auto mail = recordFrom<NET_EMAIL_CONFIG_INFO>(bytes);
        return mail->smtpServer[0] ? 0 : kErrInvalidArg;
    }
    // Taken without storing anything, like the mail test, but with no condition.
    if (channel == 1005)
        return 0;
    recordLocked(device, command, channel) = bytes;
    return 0;
}

int32_t DevSimConfigStore::writeResumeDefault(int device, int32_t, int32_t,
                                              const std::vector<uint8_t>& bytes)
{
    // The flags lie inside the client's record, so the pointer is moved to that field before it is
    // handed on.
    restoreDefaults(device, bytes.data() + offsetof(RESUME_DEFAULT_INFO, restoreDefaultItems));
    return 0;
}

int32_t DevSimConfigStore::writeRaw(int, int32_t, int32_t, const std::vector<uint8_t>&)
{
    // The content is accepted without effect on any record; handle() still notes it, so
    // lastWrite() can show what arrived.
    return 0;
}

// Serves one request piece and returns its answer. Reads and writes each have one transfer per
// session that must advance in order from offset 0; a failure drops the transfer, so the client
// has to begin again. The mutex is held throughout, so one piece is handled completely before the
// next, from whichever connection.
std::vector<uint8_t> DevSimConfigStore::handle(int device, uint32_t session, unsigned type,
                                               const uint8_t* payload)
{
    std::lock_guard lock(m_mutex);
    if (type == VTW_CONFIG_GET_REQ) {
        std::vector<uint8_t> out(VTW_CONFIG_GET_ANS_SIZE, 0);
        const int32_t command = vtwGetInt(payload);
        const int32_t channel = vtwGetInt(payload + 4);
        const uint32_t offset = vtwGet32(payload + 8);
        // The rest of the answer stays as built so far, which on the paths below means zeros after
        // the error word.
        auto fail = [&](int32_t word) {
            m_reads.erase(session);
            vtwPutInt(out.data(), word);
            return out;
        };
        // Offset 0 starts a read, or restarts one that was under way. The record is copied into
        // the transfer here, so later pieces come from the same state even if a write arrives in
        // between.
        if (offset == 0) {
            const CommandRule rule = ruleOf(command);
            if (!rule.readable)
                return fail(kErrNotSupported);
            const std::optional<int32_t> key = recordChannel(device, command, channel, false);
            if (!key)
                return fail(kErrInvalidArg);
            // Comes after the checks, so a request that is invalid anyway keeps its normal error,
            // and before a stored refusal would be used up.
            if (const auto it = m_answerWords.find(command); it != m_answerWords.end())
                return fail(it->second);
            std::vector<uint8_t> bytes = command == MORROW_CMD_ACCOUNT_REFUSAL
                                             ? takeRefusal(session)
                                             : readLocked(device, command, *key);
            Transfer t{device, command, channel, 0, 0, std::move(bytes)};
            // Done in 64 bits and floored at zero: a delta of -150 on a 100-byte record gives an
            // empty one and no wrapped size.
            if (const auto it = m_sizeDeltas.find(command); it != m_sizeDeltas.end())
                t.bytes.resize(size_t(std::max<int64_t>(0, int64_t(t.bytes.size()) + it->second)));
            t.total = uint32_t(t.bytes.size());
            m_reads[session] = std::move(t);
        }
        const auto it = m_reads.find(session);
        // A later piece must name the same command and channel and continue exactly where the last
        // one ended; skipping ahead or asking for a piece twice ends the read.
        if (it == m_reads.end() || it->second.command != command || it->second.channel != channel ||
            it->second.next != offset)
            return fail(kErrInvalidArg);
        Transfer& t = it->second;
        // A record of one and a half pieces goes out as a full piece and a half one. An empty
        // record gives a single answer with total and length 0. The subtraction cannot wrap,
        // because offset equals next, which does not pass total.
        const uint32_t length = std::min(VTW_CONFIG_PIECE, t.total - offset);
        vtwPut32(out.data() + 4, t.total);
        vtwPut32(out.data() + 8, offset);
        vtwPut32(out.data() + 12, length);
        if (length)
            memcpy(out.data() + 16, t.bytes.data() + offset, length);
        t.next = offset + length;
        // The transfer ends with its last piece, so a request beyond it finds nothing and fails.
        if (t.next >= t.total)
            m_reads.erase(it);
        return out;
    }

    std::vector<uint8_t> out(VTW_RESULT_SIZE, 0);
    auto fail = [&](int32_t word) {
        m_writes.erase(session);
        vtwPutInt(out.data(), word);
        return out;
    };
    if (type != VTW_CONFIG_SET_REQ)
        return fail(kErrNotSupported);
    const int32_t command = vtwGetInt(payload);
    const int32_t channel = vtwGetInt(payload + 4);
    const uint32_t total = vtwGet32(payload + 8);
    const uint32_t offset = vtwGet32(payload + 12);
    const uint32_t length = vtwGet32(payload + 16);
    // The offset is compared with total first, so total - offset cannot wrap. With total 100 and
    // offset 90, a length of 20 is more than the 10 bytes left and is refused.
    if (length == 0 || length > VTW_CONFIG_PIECE || total > VTW_CONFIG_MAX || offset > total ||
        length > total - offset)
        return fail(kErrInvalidArg);
    if (offset == 0) {
        if (!ruleOf(command).writable)
            return fail(kErrNotSupported);
        // Checked on the first piece, before any data is gathered, so a wrong channel or size is
        // reported at once.
        const std::optional<int32_t> key = recordChannel(device, command, channel, true);
        const int32_t bytes = morrowCommandBytes(command, channel);
        // The announced total must equal the command's record size. The raw command is exempt, and
        // its total is bounded only by VTW_CONFIG_MAX.
        if (!key || (command != MORROW_CMD_RAW_DEVICE && uint32_t(bytes) != total))
            return fail(kErrInvalidArg);
        // Replaces an unfinished write of the same session. The mapped channel is kept, so later
        // steps work on the record's key and not on the client's word.
        m_writes[session] = Transfer{device, command, *key, total, 0, {}};
        // The raw record is kept under the channel the client named.
        if (command == MORROW_CMD_RAW_DEVICE)
            m_writes[session].channel = channel;
    }
    const auto it = m_writes.find(session);
    // Later pieces are matched by command, total and offset. The device and channel that count are
    // those of the first piece.
    if (it == m_writes.end() || it->second.command != command || it->second.total != total ||
        it->second.next != offset)
        return fail(kErrInvalidArg);
    Transfer& t = it->second;
    t.bytes.insert(t.bytes.end(), payload + 20, payload + 20 + length);
    t.next = offset + length;
    // A piece in the middle is answered with 0, meaning received; whether the write is taken shows
    // in the answer to the last one.
    if (t.next < t.total)
        return out;
    // Moved out first, because t refers to the map entry that the next line erases.
    const Transfer done = std::move(t);
    m_writes.erase(it);
    m_refusals.erase(session); // a reason tells of the connection's last write only
    // A word set by answerCommand() takes effect once the whole write has arrived; the record is
    // not changed and the write is not counted.
    if (const auto word = m_answerWords.find(command); word != m_answerWords.end())
        return fail(word->second);
    const int32_t result = applyWrite(session, done.device, done.command, done.channel, done.bytes);
    // A result that tells of a restart still means the device took the write.
    if (result == 0 || result == kErrRestart) {
        // Writes that were refused do not show up in lastWrite() or writeCount(). The bytes noted
        // are the client's own, before changes such as the titles writeDisplay() fills in.
        m_lastWrites[Key{done.device, done.command, done.channel}] = done.bytes;
        ++m_writeCounts[{done.device, done.command}];
    }
    vtwPutInt(out.data(), result);
    return out;
}
