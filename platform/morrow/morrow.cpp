// The device configuration library: turns each typed record into raw configuration commands of
// the device, which it reaches only through the two callbacks a device was initialised with.
#include "morrow.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>

namespace {

// What the library keeps for one initialised device id. Morrow_init refuses null callbacks, so get
// and set can be called without a test. Calls work on a copy of this struct, so a call already
// under way goes on with the old callbacks and user value after Morrow_UnInit; what user points to
// has to outlive such calls.
struct DeviceState
{
    MorrowGetConfigCallback get = nullptr;
    MorrowSetConfigCallback set = nullptr;
    void* user = nullptr;
    // Empty until Morrow_GetGeneralConfigInfo succeeds once; until then an encode read keeps the
    // standard the device sent.
    std::optional<int32_t> videoStandard; // from the last general settings read
};

// Guards gDevices and the states in it. It is held just for lookups and edits of the map; it is
// not recursive, so a callback run under it that called back into the library would deadlock.
std::mutex gMutex;
std::map<uint32_t, DeviceState> gDevices;

// The callbacks are called outside the lock, so a callback may reach the library again.
std::optional<DeviceState> stateOf(uint32_t device)
{
    std::lock_guard lock(gMutex);
    const auto it = gDevices.find(device);
    if (it == gDevices.end())
        return std::nullopt;
    // Returns a copy: a pointer into the map would dangle as soon as another thread removed the
    // device after the lock is released.
    return it->second;
}

// Common path of the reads. It turns the callback's convention (above 0 is success) into the
// library's: 1 becomes MORROW_OK (0), 0 becomes MORROW_ERR_NO_ANSWER (-10), and a negative value
// such as -7 passes unchanged. The record is tested before the device, so a null record for an
// unknown device reports MORROW_ERR_ARG.
int32_t readCommand(uint32_t device, int32_t command, int32_t channel, void* record, int32_t size)
{
    if (!record)
        return MORROW_ERR_ARG;
    const std::optional<DeviceState> d = stateOf(device);
    if (!d)
        return MORROW_ERR_DEVICE;
    const int32_t result = d->get(command, channel, record, size, d->user, 0);
    if (result > 0)
        return MORROW_OK;
    return result < 0 ? result : MORROW_ERR_NO_ANSWER;
}

// Common path of the writes. Unlike readCommand it does not translate the callback's result, so a
// completed write answers 1 and must not be compared with MORROW_OK, which is 0.
int32_t writeCommand(uint32_t device, int32_t command, int32_t channel, const void* record,
                     int32_t size)
{
    if (!record)
        return MORROW_ERR_ARG;
    const std::optional<DeviceState> d = stateOf(device);
    if (!d)
        return MORROW_ERR_DEVICE;
    return d->set(command, channel, record, size, d->user, 0);
}

// Takes the size from the pointer's type, so the record type passed decides how many bytes the
// device is asked for. Untyped buffers and arrays of records go to readCommand with an explicit
// size instead.
template <typename T> int32_t readRecord(uint32_t device, int32_t command, int32_t channel, T* r)
{
    return readCommand(device, command, channel, r, int32_t(sizeof(T)));
}

template <typename T>
int32_t writeRecord(uint32_t device, int32_t command, int32_t channel, const T* r)
{
    return writeCommand(device, command, channel, r, int32_t(sizeof(T)));
}

// A command that names no channel carries -1.
constexpr int32_t kNoChannel = -1;

// Maps the alarm input kind to its command. 0 can stand for an unknown kind because the command
// numbers begin at 1; callers turn it into MORROW_ERR_ARG before anything is sent.
int32_t alarmInCommand(int16_t kind)
{
    switch (kind) {
    case 0:
        return MORROW_CMD_ALARM_IN;
    case 1:
        return MORROW_CMD_ALARM_IN_DIGITAL;
    default:
        return 0;
    }
}

// ---- account changes ------------------------------------------------------------------------

// How the write callback reports a change the device answered with a refusal (a bad request, a
// wrong password, an unknown user). Time-outs and lost connections are not asked about.
constexpr int32_t kRefusals[] = {-1, -7, -8};

struct AccountRefusal
{
    int32_t reason;
    int32_t result;
};

// Reasons without a row here, MORROW_ACCOUNT_NO_REASON among them, leave the caller with the
// write's own answer, so a new reason needs a row to be reported.
constexpr AccountRefusal kAccountRefusals[] = {
    {MORROW_ACCOUNT_USER_EXISTS, MORROW_ERR_USER_EXISTS},
    {MORROW_ACCOUNT_GROUP_EXISTS, MORROW_ERR_GROUP_EXISTS},
    {MORROW_ACCOUNT_NO_USER, MORROW_ERR_NO_USER},
    {MORROW_ACCOUNT_WRONG_PASSWORD, MORROW_ERR_WRONG_PASSWORD},
    {MORROW_ACCOUNT_NO_GROUP, MORROW_ERR_NO_GROUP},
    {MORROW_ACCOUNT_RESERVED_USER, MORROW_ERR_RESERVED_USER},
    {MORROW_ACCOUNT_GROUP_IN_USE, MORROW_ERR_GROUP_IN_USE},
};

// The device answers a refused account change with a plain error word and keeps why for the
// connection; a device that keeps no reason, or cannot be asked, leaves the plain answer.
int32_t writeAccount(uint32_t device, int32_t command, const void* record, int32_t size)
{
    // The reason has to be asked for straight after the write, since the device keeps just the one
    // for the last change of the connection. Callers here pass the address of a real object, so a
    // -1 comes from the callback and not from the null test in writeCommand. An uninitialised
    // device gives -2, which is not in kRefusals, and returns without a second call.
    const int32_t written = writeCommand(device, command, kNoChannel, record, size);
    if (std::find(std::begin(kRefusals), std::end(kRefusals), written) == std::end(kRefusals))
        return written;
    int32_t reason = MORROW_ACCOUNT_NO_REASON;
    // readCommand has already turned the callback's positive answer into MORROW_OK. When this read
    // fails, its error is dropped and the refusal itself is returned, because that is the result
    // of the change the caller asked for.
    if (readCommand(device, MORROW_CMD_ACCOUNT_REFUSAL, kNoChannel, &reason, sizeof reason) !=
        MORROW_OK)
        return written;
    for (const AccountRefusal& r : kAccountRefusals)
        if (r.reason == reason)
            return r.result;
    return written;
}

// Taking the record by reference means its address is never null, which writeAccount relies on
// when it reads -1 as a refusal.
template <typename T> int32_t writeAccountRecord(uint32_t device, int32_t command, const T& r)
{
    return writeAccount(device, command, &r, int32_t(sizeof(T)));
}

// Sends a name as the 32-byte field the delete commands carry, always terminated.
int32_t writeName(uint32_t device, int32_t command, const char* name)
{
    // Tested here because strnlen must not be given a null pointer.
    if (!name)
        return MORROW_ERR_ARG;
    // Zero-filled first, and at most 31 bytes are copied, so byte 31 stays 0 and no stray stack
    // bytes reach the device. "admin" goes out as 5 letters and 27 zeros; a 40-character name as
    // its first 31 characters and one zero.
    char field[MORROW_NAME_BYTES] = {};
    memcpy(field, name, strnlen(name, MORROW_NAME_BYTES - 1));
    return writeAccount(device, command, field, MORROW_NAME_BYTES);
}

// ---- bit rates ------------------------------------------------------------------------------

// Pixels of each resolution index of the encode record.
constexpr uint32_t kResolutionPixels[MORROW_RESOLUTIONS] = {
    405504,  202752,  202752,  101376,  25344,   307200,  76800,   230400,
    20480,   46080,   534528,  921600,  1228800, 1920000, 2073600, 2304000,
    2635776, 3145728, 5271552, 1036800, 3939840, 6291456, 7990272, 12000000,
    8847360, 460800,  0,       0,       0,       0,       0,       0};

// The rates a stream may be given, in Kb/s.
constexpr int32_t kRates[] = {32,   48,   64,   80,   96,   128,  160,  192,  224,   256,   320,
                              384,  448,  512,  640,  768,  896,  1024, 1280, 1536,  1792,  2048,
                              2560, 3072, 3584, 4096, 5120, 6144, 7168, 8192, 10240, 12288, 16384};
constexpr int kRateCount = int(std::size(kRates));
// Must equal the length of BitRateList::rates: offerRates clears this many entries in the caller's
// list.
constexpr int kListEntries = 32;
// Upper bound for both filling the list and searching it, so offerRates and pickListed have to go
// on sharing it.
constexpr int kOfferedRates = 6;

// Finds the format inside the caller's record, so the pointer lives as long as that record. Stream
// 0 is the main stream; any other number selects the extra stream. A null record or a channel
// outside 0-31 gives null, which callers report as MORROW_ERR_ARG.
const SDK_VIDEO_FORMAT* streamFormat(const ENCODE_CONFIG_INFO* record, int32_t channel,
                                     int32_t stream)
{
    if (!record || channel < 0 || channel >= MORROW_MAX_CHANNELS)
        return nullptr;
    const EncodeChannel& c = record->encodeChannels[channel];
    return stream == 0 ? &c.mainStream.format : &c.extraStream.format;
}

// Kb/s a stream needs for its picture size, frame rate and quality (1 worst to 6 best).
int64_t nominalRate(const SDK_VIDEO_FORMAT& f)
{
    // The resolution is used as an index without a test, so validFormat must have accepted the
    // format first.
    const int64_t pixels = kResolutionPixels[f.resolution];
    // Resolution indices 26-31 have 0 pixels in the table. The 0 returned here makes offerRates
    // answer an empty list and target 0.
    if (f.frameRate <= 0 || pixels == 0)
        return 0;
    const int64_t quality = std::clamp<int32_t>(f.quality, 1, 6);
    // Example: resolution 14 (2073600 pixels) at 25 frames and quality 4 gives 2073600 * 25 * 4 /
    // 80000 = 2592 Kb/s. The product needs 64 bits: 12000000 pixels at 30 frames and quality 6 is
    // 2160000000, above the int32_t range. The lower bound of 1 keeps a tiny stream, whose
    // division gives 0, from looking like one with no need.
    return std::max<int64_t>(1, pixels * f.frameRate * quality / 80000);
}

// Fills the list with six rates around the target (two below it) and answers the target: the
// smallest rate not below the nominal one, or the largest rate. No need, no rates: 0.
int32_t offerRates(int64_t nominal, int32_t* list)
{
    // All 32 entries are cleared, also when there is nothing to offer, so old values in the
    // caller's list cannot survive and a 0 marks the end of the rates.
    std::fill(list, list + kListEntries, 0);
    if (nominal <= 0)
        return 0;
    // Starts at the largest rate, which stays the target when the nominal rate exceeds the whole
    // table.
    int target = kRateCount - 1;
    for (int i = 0; i < kRateCount; ++i) {
        if (kRates[i] >= nominal) {
            target = i;
            break;
        }
    }
    // For a nominal 2592 the target is 3072 and the list is 2048, 2560, 3072, 3584, 4096, 5120.
    // Near the ends the window is cut, not shifted: target 32 puts itself first in the list, and
    // target 16384 leaves just 10240, 12288 and 16384.
    const int first = std::max(0, target - 2);
    for (int i = 0; i < kOfferedRates && first + i < kRateCount; ++i)
        list[i] = kRates[first + i];
    return kRates[target];
}

// The smallest listed rate not below the wanted one, or the largest listed rate.
int32_t pickListed(const int32_t* list, int64_t wanted)
{
    int32_t picked = 0;
    for (int i = 0; i < kOfferedRates && list[i] > 0; ++i) {
        // Set before the comparison, so that when no listed rate is high enough the loop ends
        // holding the last, largest one. An empty list leaves 0.
        picked = list[i];
        if (picked >= wanted)
            break;
    }
    return picked;
}

// Keeps the resolution index, which comes from the caller's record, inside kResolutionPixels.
bool validFormat(const SDK_VIDEO_FORMAT& f)
{
    return f.resolution >= 0 && f.resolution < MORROW_RESOLUTIONS;
}

} // namespace

// ---- set-up ---------------------------------------------------------------------------------

bool Morrow_init(MorrowGetConfigCallback get, MorrowSetConfigCallback set, void* user,
                 uint32_t device)
{
    if (!get || !set)
        return false;
    std::lock_guard lock(gMutex);
    // try_emplace leaves an existing entry alone: a second call for the same id answers false and
    // the first callbacks stay. To change them, call Morrow_UnInit first.
    return gDevices.try_emplace(device, DeviceState{get, set, user, std::nullopt}).second;
}

bool Morrow_UnInit(uint32_t device)
{
    std::lock_guard lock(gMutex);
    // The remembered video standard goes with the entry, so a device initialised again starts
    // without one.
    return gDevices.erase(device) == 1;
}

// ---- reads ----------------------------------------------------------------------------------

int32_t Morrow_GetSystemFunction(SDK_SystemFunction* record, uint32_t device)
{
    return readRecord(device, MORROW_CMD_SYSTEM_FUNCTION, kNoChannel, record);
}

int32_t Morrow_GetSystemVirsionInfo(SYSTEM_VIRSION_INFO* record, uint32_t device)
{
    return readRecord(device, MORROW_CMD_SYSTEM_VERSION, kNoChannel, record);
}

int32_t Morrow_GetNetCommonConfigInfo(NET_CONFIG_INFO* record, uint32_t device)
{
    return readRecord(device, MORROW_CMD_NET_COMMON, kNoChannel, record);
}

int32_t Morrow_GetGeneralConfigInfo(GENERAL_CONFIG_INFO* record, uint32_t device)
{
    const int32_t result = readRecord(device, MORROW_CMD_GENERAL, kNoChannel, record);
    if (result == MORROW_OK) {
        // The callback ran without the lock, so the device may have been removed meanwhile. The
        // entry is looked up again, and with find, since operator[] would create a device with
        // null callbacks.
        std::lock_guard lock(gMutex);
        if (const auto it = gDevices.find(device); it != gDevices.end())
            it->second.videoStandard = record->videoStandard;
    }
    return result;
}

int32_t Morrow_GetDiskInfo(SDK_StorageDeviceInformationAll* record, uint32_t device)
{
    return readRecord(device, MORROW_CMD_DISK_INFO, kNoChannel, record);
}

int32_t Morrow_GetDisplayConfigInfo(OUTPUT_MODE_CONFIG_INFO* record, uint32_t device)
{
    return readRecord(device, MORROW_CMD_DISPLAY, kNoChannel, record);
}

int32_t Morrow_GetPTZConfigInfo(PTZ_CONFIG_INFO* record, uint32_t device)
{
    return readRecord(device, MORROW_CMD_PTZ, kNoChannel, record);
}

int32_t Morrow_GetAbnormalAlarmConfigInfo(ABNORMAL_ALARM_CONFIG_INFO* record, uint32_t device)
{
    return readRecord(device, MORROW_CMD_ABNORMAL_ALARM, kNoChannel, record);
}

int32_t Morrow_GetAlarmOutConfigInfo(ALARM_OUT_CONFIG_INFO* record, uint32_t device)
{
    return readRecord(device, MORROW_CMD_ALARM_OUT, kNoChannel, record);
}

int32_t Morrow_GetDefaultSetInfo(RESUME_DEFAULT_INFO* record, uint32_t device)
{
    return readRecord(device, MORROW_CMD_DEFAULT_INFO, kNoChannel, record);
}

int32_t Morrow_GetUserManagerConfigInfo(_USER_MANAGE_INFO* record, uint32_t device)
{
    return readRecord(device, MORROW_CMD_USER_MANAGE, kNoChannel, record);
}

int32_t Morrow_GetDigChannelInfo(DIGIT_CHANNEL_CONFIG_INFO* record, uint32_t device)
{
    return readRecord(device, MORROW_CMD_DIGITAL_CHANNEL, kNoChannel, record);
}

int32_t Morrow_GetDigRemoteChannelInfo(DIGITAL_CHANNAEL_REMOTE_CHANNEL_INFO* record,
                                       uint32_t device)
{
    return readRecord(device, MORROW_CMD_DIGITAL_REMOTE, kNoChannel, record);
}

int32_t Morrow_GetChannelName(SDK_ChannelNameConfigAll* record, uint32_t device)
{
    const int32_t result = readRecord(device, MORROW_CMD_CHANNEL_NAME, kNoChannel, record);
    return result == MORROW_OK ? 1 : result;
}

int32_t Morrow_SearchWifiDevices(SDK_NetWifiDeviceAll* record, uint32_t device)
{
    const int32_t result = readRecord(device, MORROW_CMD_WIFI_SEARCH, kNoChannel, record);
    // Code 20 is flagged MORROW_CODE_READ_RESULT_AS_IS in the code table, so morrowReadResult does
    // not turn 0 into success for it; the 1 has to be made here.
    return result == MORROW_OK ? 1 : result;
}

// Depends on an earlier call: the general settings must have been read for this device if its
// video standard is to replace the one in the record. Codes 37 and 39 carry
// MORROW_CODE_GENERAL_FIRST for this order. A failed read returns before the record is touched
// here.
int32_t Morrow_GetEncodeConfigInfo(ENCODE_CONFIG_INFO* record, int32_t channel, uint32_t device)
{
    const int32_t result = readRecord(device, MORROW_CMD_ENCODE, channel, record);
    if (result != MORROW_OK)
        return result;
    // The device's encoder does not know the video standard; the general settings do.
    if (const std::optional<DeviceState> d = stateOf(device); d && d->videoStandard)
        record->encodeVideoStandard = *d->videoStandard;
    return result;
}

int32_t Morrow_GetCameraParamInfo(CAMERA_PARAM_INFO* record, int32_t channel, uint32_t device)
{
    return readRecord(device, MORROW_CMD_CAMERA, channel, record);
}

int32_t Morrow_GetMotionAlarmConfigInfo(MOTION_ALARM_CONFIG_INFO* record, int32_t channel,
                                        uint32_t device)
{
    return readRecord(device, MORROW_CMD_MOTION_ALARM, channel, record);
}

int32_t Morrow_GetShelterAlarmConfigInfo(SHELTER_ALARM_CONFIG_INFO* record, int32_t channel,
                                         uint32_t device)
{
    return readRecord(device, MORROW_CMD_SHELTER_ALARM, channel, record);
}

int32_t Morrow_GetVideoLossAlarmConfigInfo(VIDEO_LOSS_ALARM_CONFIG_INFO* record, int32_t channel,
                                           uint32_t device)
{
    return readRecord(device, MORROW_CMD_VIDEO_LOSS_ALARM, channel, record);
}

int32_t Morrow_GetRecordConfigInfo(RECORDSETTING_CONFIG* record, int32_t channel, uint32_t device)
{
    return readRecord(device, MORROW_CMD_RECORD, channel, record);
}

int32_t Morrow_GetSnapshotConfigInfo(SDK_SnapshotConfig* record, int32_t channel, uint32_t device)
{
    return readRecord(device, MORROW_CMD_SNAPSHOT, channel, record);
}

// The kind is checked before the record and the device, so an unknown kind gives MORROW_ERR_ARG
// and no callback is made.
int32_t Morrow_GetAlarmInConfigInfo(ALARM_IN_CONFIG_INFO* record, int16_t kind, int32_t channel,
                                    uint32_t device)
{
    const int32_t command = alarmInCommand(kind);
    if (command == 0)
        return MORROW_ERR_ARG;
    return readRecord(device, command, channel, record);
}

// The sub-code travels in the channel word and also fixes the size, as record is untyped. The DDNS
// record is read in two parts: sub-code 1001 fills 324 bytes and sub-code 2 fills 1680, so for the
// second the caller passes the address of the entries, not of the whole record. Write-only
// sub-codes such as 1005 are refused.
int32_t Morrow_GetNetServiceConfigInfo(void* record, int32_t subCode, uint32_t device)
{
    if (!morrowNetServiceReadable(subCode))
        return MORROW_ERR_ARG;
    return readCommand(device, MORROW_CMD_NET_SERVICE, subCode, record,
                       morrowNetServiceBytes(subCode));
}

int32_t Morrow_GetCodeStreamValue(const ENCODE_CONFIG_INFO* record, int32_t channel, int32_t stream,
                                  int32_t* list, uint32_t device)
{
    const SDK_VIDEO_FORMAT* f = streamFormat(record, channel, stream);
    if (!f || !list || !validFormat(*f))
        return MORROW_ERR_ARG;
    // No callback is made; the device just has to be initialised. The list is still untouched when
    // this or the test above fails.
    if (!stateOf(device))
        return MORROW_ERR_DEVICE;
    return offerRates(nominalRate(*f), list);
}

int32_t Morrow_FrameChange(const ENCODE_CONFIG_INFO* record, int32_t channel,
                           SDK_VIDEO_FORMAT previous, int32_t stream, int32_t* list,
                           uint32_t device)
{
    const SDK_VIDEO_FORMAT* f = streamFormat(record, channel, stream);
    if (!f || !list || !validFormat(*f))
        return MORROW_ERR_ARG;
    if (!stateOf(device))
        return MORROW_ERR_DEVICE;
    // The list is the one the new settings get by themselves, so that it is the same when they
    // are read back; only the rate picked in it keeps the bits per frame the operator had.
    const int32_t target = offerRates(nominalRate(*f), list);
    // Without a usable previous format there are no bits per frame to keep, so the target stands.
    // The test also keeps the division below from dividing by 0.
    if (target <= 0 || previous.frameRate <= 0 || previous.bitRate <= 0 || f->frameRate <= 0)
        return target;
    // Example: 2048 Kb/s at 25 frames, changed to 12, keeps 2048 * 12 / 25 = 983 Kb/s. With
    // resolution 14 and quality 4 the new nominal rate is 1244, the list runs from 896 to 2048
    // with target 1280, and 1024 is picked. Multiplying first, in 64 bits, avoids both overflow
    // and an early rounding loss.
    const int64_t kept = int64_t(previous.bitRate) * f->frameRate / previous.frameRate;
    return pickListed(list, kept);
}

// list is the first of 500 elements, not a single record: the size handed on is 500 * 144 = 72000
// bytes, which is why readRecord, sizing by one element, cannot be used. The protocol takes the
// place of the channel.
int32_t Morrow_SearchLocalDeviceList(SDK_CONFIG_NET_COMMON* list, int32_t protocol, uint32_t device)
{
    return readCommand(device, MORROW_CMD_LOCAL_DEVICE_LIST, protocol, list,
                       morrowCommandBytes(MORROW_CMD_LOCAL_DEVICE_LIST, protocol));
}

int32_t Morrow_SearchDeviceList(SDK_NetDevList* list, int32_t protocol, uint32_t device)
{
    return readRecord(device, MORROW_CMD_DEVICE_LIST, protocol, list);
}

// ---- writes ---------------------------------------------------------------------------------

int32_t Morrow_SaveNetCommonConfigInfo(const NET_CONFIG_INFO* record, uint32_t device)
{
    return writeRecord(device, MORROW_CMD_NET_COMMON, kNoChannel, record);
}

// Sends the record of all channels at once and therefore names no channel, although the read does.
// A caller changing one channel has to start from a complete record, or the others are overwritten
// too.
int32_t Morrow_SaveEncodeConfigInfo(const ENCODE_CONFIG_INFO* record, uint32_t device)
{
    return writeRecord(device, MORROW_CMD_ENCODE, kNoChannel, record);
}

int32_t Morrow_SaveDisplayConfigInfo(const OUTPUT_MODE_CONFIG_INFO* record, uint32_t device)
{
    return writeRecord(device, MORROW_CMD_DISPLAY, kNoChannel, record);
}

int32_t Morrow_SaveAbnormalAlarmConfigInfo(const ABNORMAL_ALARM_CONFIG_INFO* record,
                                           uint32_t device)
{
    return writeRecord(device, MORROW_CMD_ABNORMAL_ALARM, kNoChannel, record);
}

int32_t Morrow_SaveAlarmOutConfigInfo(const ALARM_OUT_CONFIG_INFO* record, uint32_t device)
{
    return writeRecord(device, MORROW_CMD_ALARM_OUT, kNoChannel, record);
}

// Does not touch the remembered video standard; encode reads take up a changed one after the next
// Morrow_GetGeneralConfigInfo.
int32_t Morrow_SaveGeneralConfigInfo(const GENERAL_CONFIG_INFO* record, uint32_t device)
{
    return writeRecord(device, MORROW_CMD_GENERAL, kNoChannel, record);
}

// Uses a different command from Morrow_GetDefaultSetInfo, though both exchange the same 13-byte
// record: that one reads what the device offers, this one starts the restore.
int32_t Morrow_ResumeDefault(const RESUME_DEFAULT_INFO* record, uint32_t device)
{
    return writeRecord(device, MORROW_CMD_RESUME_DEFAULT, kNoChannel, record);
}

int32_t Morrow_SaveDigChannelInfo(const DIGIT_CHANNEL_CONFIG_INFO* record, uint32_t device)
{
    return writeRecord(device, MORROW_CMD_DIGITAL_CHANNEL, kNoChannel, record);
}

int32_t Morrow_SavePTZConfigInfo(const PTZ_CONFIG_INFO* record, uint32_t device)
{
    const int32_t result = writeRecord(device, MORROW_CMD_PTZ, kNoChannel, record);
    // Translates as readCommand does, so success is 0 here, unlike the other saves. Code 40
    // carries MORROW_CODE_WRITE_ZERO_IS_SUCCESS so that morrowWriteResult reports this 0 as 1.
    if (result > 0)
        return MORROW_OK;
    return result < 0 ? result : MORROW_ERR_NO_ANSWER;
}

int32_t Morrow_SaveCameraParamInfo(const CAMERA_PARAM_INFO* record, int32_t channel,
                                   uint32_t device)
{
    return writeRecord(device, MORROW_CMD_CAMERA, channel, record);
}

int32_t Morrow_SaveMotionAlarmConfigInfo(const MOTION_ALARM_CONFIG_INFO* record, int32_t channel,
                                         uint32_t device)
{
    return writeRecord(device, MORROW_CMD_MOTION_ALARM, channel, record);
}

int32_t Morrow_SaveShelterAlarmConfigInfo(const SHELTER_ALARM_CONFIG_INFO* record, int32_t channel,
                                          uint32_t device)
{
    return writeRecord(device, MORROW_CMD_SHELTER_ALARM, channel, record);
}

int32_t Morrow_SaveVideoLossAlarmConfigInfo(const VIDEO_LOSS_ALARM_CONFIG_INFO* record,
                                            int32_t channel, uint32_t device)
{
    return writeRecord(device, MORROW_CMD_VIDEO_LOSS_ALARM, channel, record);
}

int32_t Morrow_SaveRecordConfigInfo(const RECORDSETTING_CONFIG* record, int32_t channel,
                                    uint32_t device)
{
    return writeRecord(device, MORROW_CMD_RECORD, channel, record);
}

int32_t Morrow_SaveSnapshotConfigInfo(const SDK_SnapshotConfig* record, int32_t channel,
                                      uint32_t device)
{
    return writeRecord(device, MORROW_CMD_SNAPSHOT, channel, record);
}

int32_t Morrow_SaveAlarmInConfigInfo(const ALARM_IN_CONFIG_INFO* record, int16_t kind,
                                     int32_t channel, uint32_t device)
{
    const int32_t command = alarmInCommand(kind);
    if (command == 0)
        return MORROW_ERR_ARG;
    return writeRecord(device, command, channel, record);
}

// Writable and readable sub-codes differ: 1001 can be read but is refused here, while 1005 and
// 1006 are accepted here alone. record must hold morrowNetServiceBytes(subCode) bytes, for example
// 4 for 1005.
int32_t Morrow_SaveNetServiceConfigInfo(const void* record, int32_t subCode, uint32_t device)
{
    if (!morrowNetServiceWritable(subCode))
        return MORROW_ERR_ARG;
    return writeCommand(device, MORROW_CMD_NET_SERVICE, subCode, record,
                        morrowNetServiceBytes(subCode));
}

int32_t Morrow_AddUserInfo(_USER_INFO user, uint32_t device)
{
    return writeAccountRecord(device, MORROW_CMD_USER_ADD, user);
}

int32_t Morrow_AddGroupInfo(_USER_GROUP_INFO group, uint32_t device)
{
    return writeAccountRecord(device, MORROW_CMD_GROUP_ADD, group);
}

// The record carries the current name beside the new values, so the user can be found even when
// the change renames it.
int32_t Morrow_ModifyUserInfo(_CONF_MODIFYUSER change, uint32_t device)
{
    return writeAccountRecord(device, MORROW_CMD_USER_MODIFY, change);
}

int32_t Morrow_ModifyGroupInfo(_CONF_MODIFYGROUP change, uint32_t device)
{
    return writeAccountRecord(device, MORROW_CMD_GROUP_MODIFY, change);
}

int32_t Morrow_ModifyPassword(_CONF_MODIFY_PSW change, uint32_t device)
{
    return writeAccountRecord(device, MORROW_CMD_PASSWORD_MODIFY, change);
}

// Sends the 32-byte name field, not a _USER_INFO. A refusal is reported by its reason, as for the
// other account changes.
int32_t Morrow_DeleteUserInfo(const char* name, uint32_t device)
{
    return writeName(device, MORROW_CMD_USER_DELETE, name);
}

int32_t Morrow_DeleteGroupInfo(const char* name, uint32_t device)
{
    return writeName(device, MORROW_CMD_GROUP_DELETE, name);
}
