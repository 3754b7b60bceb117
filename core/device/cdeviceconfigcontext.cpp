/*
 * Reads and writes one device's configuration records through the Morrow library, which is given
 * two callbacks into this class for the exchange with the device. getConfig and setConfig check
 * the caller's size and work on a zeroed full-size record; readRecord and writeRecord then pick
 * the library call by record code from a table. The callbacks look up the device, require a login
 * and pass the command to its connector. Raw writes skip the library and go straight to the
 * connector.
 */
#include "cdeviceconfigcontext.h"

#include "cdatacenter.h"
#include "clogindevicemdl.h"
#include "ctiming.h"
#include "isocketinterface.h"
#include "vantrel.h"

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The one native command the bridge sends itself, with the long time-out its work needs.
constexpr int32_t kDirectCommand = 29;

// The result is a value of its own, so callers can go on reading its fields while the stored entry
// changes; it is empty when the id is not known.
std::optional<OVK_DeviceInfo> deviceCopy(int deviceId)
{
    return CDataCenter::instance()->findDevice(deviceId);
}

// Registration, reads, writes and release all convert the id here, so the library sees the same
// unsigned number each time.
uint32_t id(int deviceId)
{
    return static_cast<uint32_t>(deviceId);
}

// The cast is unchecked: T must be the type that belongs to the record code, and the two tables
// below are where code and type are matched.
template <typename T> T* as(void* record)
{
    return static_cast<T*>(record);
}

template <typename T> const T* as(const void* record)
{
    return static_cast<const T*>(record);
}

// The caller's encode record as the library reads it, always whole: a caller's record of fewer
// bytes is copied into a zeroed one, so the library never reads beyond what the caller holds.
class WholeEncodeRecord
{
public:
    WholeEncodeRecord(const void* record, int bytes)
    {
        // A record of full size or more is used in place, so the caller's memory must stay valid
        // as long as this object; bytes beyond the structure are ignored.
        if (bytes >= int(sizeof(ENCODE_CONFIG_INFO))) {
            m_record = static_cast<const ENCODE_CONFIG_INFO*>(record);
            return;
        }
        m_copy = std::make_unique<ENCODE_CONFIG_INFO>();
        // With a size of zero or less nothing is copied and the library sees an all-zero record.
        // The test also keeps a negative size from turning into a huge size_t.
        if (bytes > 0)
            memcpy(static_cast<void*>(m_copy.get()), record, size_t(bytes));
        m_record = m_copy.get();
    }

    const ENCODE_CONFIG_INFO* get() const { return m_record; }

private:
    // Null when the caller's record was long enough; otherwise it owns the memory m_record points
    // to.
    std::unique_ptr<ENCODE_CONFIG_INFO> m_copy;
    const ENCODE_CONFIG_INFO* m_record = nullptr;
};

// A two-call read reports the first call that failed.
int32_t firstFailure(int32_t first, int32_t second)
{
    // Any non-zero value counts as a failure: -5 and 0 give -5, 0 and -7 give -7, 0 and 0 give 0.
    // Both reads are made even when one fails, because their results are passed in as arguments.
    return first != 0 ? first : second;
}

// One read of a code's record through the library.
struct RecordRead
{
    void* record;
    int channel;
    int extra;
    uint32_t device;
    const MorrowCodeInfo& info;

    // Byte view for records joined from two parts, so that splitOffset can be added in bytes.
    uint8_t* bytes() const { return static_cast<uint8_t*>(record); }
};

// Gives a library getter the signature the reader table needs. The getter is a template argument,
// so each instance is a plain function that fits in the table without any stored state.
template <typename T, int32_t (*Get)(T*, uint32_t)> int32_t readWhole(const RecordRead& r)
{
    return Get(as<T>(r.record), r.device);
}

// The same for getters that work on one channel; the channel number is passed on unchecked.
template <typename T, int32_t (*Get)(T*, int32_t, uint32_t)>
int32_t readChannel(const RecordRead& r)
{
    return Get(as<T>(r.record), r.channel, r.device);
}

// The network services read under one sub-code.
int32_t readNetService(const RecordRead& r)
{
    return Morrow_GetNetServiceConfigInfo(r.record, r.info.readService, r.device);
}

int32_t readDdns(const RecordRead& r)
{
    // One record is joined from two services: readService fills it from byte 0, secondReadService
    // from splitOffset. When one of them fails, the other part may still have been filled.
    return firstFailure(Morrow_GetNetServiceConfigInfo(r.bytes(), r.info.readService, r.device),
                        Morrow_GetNetServiceConfigInfo(r.bytes() + r.info.splitOffset,
                                                       r.info.secondReadService, r.device));
}

int32_t readEncode(const RecordRead& r)
{
    // The library takes the video standard from the general settings it read last.
    std::vector<uint8_t> general(sizeof(GENERAL_CONFIG_INFO), 0);
    // The call is made for its effect inside the library. Its data lands in a throwaway buffer and
    // its result is not looked at, so the encode read follows in either case.
    Morrow_GetGeneralConfigInfo(as<GENERAL_CONFIG_INFO>(general.data()), r.device);
    return Morrow_GetEncodeConfigInfo(as<ENCODE_CONFIG_INFO>(r.record), r.channel, r.device);
}

int32_t readOutputMode(const RecordRead& r)
{
    // Display settings fill the front of the record and general settings the part from
    // splitOffset.
    return firstFailure(
        Morrow_GetDisplayConfigInfo(as<OUTPUT_MODE_CONFIG_INFO>(r.record), r.device),
        Morrow_GetGeneralConfigInfo(as<GENERAL_CONFIG_INFO>(r.bytes() + r.info.splitOffset),
                                    r.device));
}

int32_t readAlarmIn(const RecordRead& r)
{
    // Here extra is the kind of input. A value of -1 does not get this far, as readWithoutLibrary
    // answers it first.
    return Morrow_GetAlarmInConfigInfo(as<ALARM_IN_CONFIG_INFO>(r.record),
                                       static_cast<int16_t>(r.extra), r.channel, r.device);
}

int32_t readDeviceSearch(const RecordRead& r)
{
    // extra also decides the record's type: -1 fills an SDK_CONFIG_NET_COMMON, any other value an
    // SDK_NetDevList. The buffer must therefore be sized for the same extra, as getConfig does
    // with morrowReadBytes.
    return r.extra == -1
               ? Morrow_SearchLocalDeviceList(as<SDK_CONFIG_NET_COMMON>(r.record), -1, r.device)
               : Morrow_SearchDeviceList(as<SDK_NetDevList>(r.record), r.extra, r.device);
}

struct RecordReader
{
    int code;
    int32_t (*read)(const RecordRead& r);
};

// Searched from the top by code. Each entry's type must match the record that callers expect for
// that code, since nothing checks it at run time.
const RecordReader kRecordReaders[] = {
    {OVK_CFG_SYSTEM_FUNCTION, readWhole<SDK_SystemFunction, Morrow_GetSystemFunction>},
    {OVK_CFG_SYSTEM_VERSION, readWhole<SYSTEM_VIRSION_INFO, Morrow_GetSystemVirsionInfo>},
    {OVK_CFG_NET_COMMON, readWhole<NET_CONFIG_INFO, Morrow_GetNetCommonConfigInfo>},
    {OVK_CFG_NET_DDNS, readDdns},
    {OVK_CFG_WIFI_SEARCH, readWhole<SDK_NetWifiDeviceAll, Morrow_SearchWifiDevices>},
    {OVK_CFG_DISK_INFO, readWhole<SDK_StorageDeviceInformationAll, Morrow_GetDiskInfo>},
    {OVK_CFG_RECORD, readChannel<RECORDSETTING_CONFIG, Morrow_GetRecordConfigInfo>},
    {OVK_CFG_SNAPSHOT, readChannel<SDK_SnapshotConfig, Morrow_GetSnapshotConfigInfo>},
    {OVK_CFG_GENERAL, readWhole<GENERAL_CONFIG_INFO, Morrow_GetGeneralConfigInfo>},
    {OVK_CFG_RESUME_DEFAULT, readWhole<RESUME_DEFAULT_INFO, Morrow_GetDefaultSetInfo>},
    {OVK_CFG_ENCODE, readEncode},
    {OVK_CFG_ENCODE_NO_BITRATE, readEncode},
    {OVK_CFG_OUTPUT_MODE, readOutputMode},
    {OVK_CFG_PTZ, readWhole<PTZ_CONFIG_INFO, Morrow_GetPTZConfigInfo>},
    {OVK_CFG_CAMERA_PARAM, readChannel<CAMERA_PARAM_INFO, Morrow_GetCameraParamInfo>},
    {OVK_CFG_ABNORMAL_ALARM,
     readWhole<ABNORMAL_ALARM_CONFIG_INFO, Morrow_GetAbnormalAlarmConfigInfo>},
    {OVK_CFG_MOTION_ALARM, readChannel<MOTION_ALARM_CONFIG_INFO, Morrow_GetMotionAlarmConfigInfo>},
    {OVK_CFG_SHELTER_ALARM,
     readChannel<SHELTER_ALARM_CONFIG_INFO, Morrow_GetShelterAlarmConfigInfo>},
    {OVK_CFG_VIDEO_LOSS_ALARM,
     readChannel<VIDEO_LOSS_ALARM_CONFIG_INFO, Morrow_GetVideoLossAlarmConfigInfo>},
    {OVK_CFG_ALARM_IN, readAlarmIn},
    {OVK_CFG_ALARM_OUT, readWhole<ALARM_OUT_CONFIG_INFO, Morrow_GetAlarmOutConfigInfo>},
    {OVK_CFG_USER_MANAGE, readWhole<_USER_MANAGE_INFO, Morrow_GetUserManagerConfigInfo>},
    {OVK_CFG_USER_MANAGE_REFRESH, readWhole<_USER_MANAGE_INFO, Morrow_GetUserManagerConfigInfo>},
    {OVK_CFG_DIGITAL_CHANNEL, readWhole<DIGIT_CHANNEL_CONFIG_INFO, Morrow_GetDigChannelInfo>},
    {OVK_CFG_DIGITAL_REMOTE_CHANNEL,
     readWhole<DIGITAL_CHANNAEL_REMOTE_CHANNEL_INFO, Morrow_GetDigRemoteChannelInfo>},
    {OVK_CFG_DEVICE_SEARCH, readDeviceSearch},
};

// Reads the library does not make: the bit-rate lists come from the caller's encode record, and
// the alarm inputs' record needs the kind of input.
std::optional<int> readWithoutLibrary(int code, int extra)
{
    if (code == OVK_CFG_BITRATE_LIST || code == OVK_CFG_BITRATE_FRAME_CHANGE)
        return OVK_ERR_INVALID_ARG;
    // The answer is 0 and the record stays as the caller passed it.
    if (code == OVK_CFG_ALARM_IN && extra == -1)
        return 0;
    // Empty means that the library has to be asked; the 0 above is a final answer, not the lack of
    // one.
    return std::nullopt;
}

int32_t readThroughLibrary(int code, const RecordRead& r)
{
    for (const RecordReader& reader : kRecordReaders)
        if (reader.code == code)
            return reader.read(r);
    // A code without a table entry is read as a network service under its readService, so a new
    // record of another sort needs an entry above.
    return readNetService(r);
}

// One write of a code's record through the library.
struct RecordWrite
{
    const void* record;
    int channel;
    uint32_t device;
    const MorrowCodeInfo& info;
};

template <typename T, int32_t (*Save)(const T*, uint32_t)> int32_t writeWhole(const RecordWrite& w)
{
    return Save(as<T>(w.record), w.device);
}

template <typename T, int32_t (*Save)(const T*, int32_t, uint32_t)>
int32_t writeChannel(const RecordWrite& w)
{
    return Save(as<T>(w.record), w.channel, w.device);
}

// The account changes go to the library by value.
template <typename T, int32_t (*Change)(T, uint32_t)> int32_t writeChange(const RecordWrite& w)
{
    // Dereferencing reads a whole T, so a shorter buffer would be read past its end; setConfig
    // passes on a record padded to recordBytes.
    return Change(*as<T>(w.record), w.device);
}

template <typename T, int32_t (*Delete)(const char*, uint32_t)>
int32_t writeDeletion(const RecordWrite& w)
{
    // Deleting uses the same record type as adding, but only the address of its name goes to the
    // library.
    return Delete(as<T>(w.record)->name, w.device);
}

// The network services write under one sub-code, from where their part begins.
int32_t writeNetService(const RecordWrite& w)
{
    // With a writeOffset of 64, for example, the library gets the address of byte 64 and the part
    // before it is not passed on.
    return Morrow_SaveNetServiceConfigInfo(
        static_cast<const uint8_t*>(w.record) + w.info.writeOffset, w.info.writeService, w.device);
}

int32_t writeAlarmIn(const RecordWrite& w)
{
    return Morrow_SaveAlarmInConfigInfo(as<ALARM_IN_CONFIG_INFO>(w.record), 0, w.channel, w.device);
}

struct RecordWriter
{
    int code;
    int32_t (*write)(const RecordWrite& w);
};

// Codes that change accounts send a single user, group or password change, while the reader table
// fetches the whole account record under its own codes.
const RecordWriter kRecordWriters[] = {
    {OVK_CFG_NET_COMMON, writeWhole<NET_CONFIG_INFO, Morrow_SaveNetCommonConfigInfo>},
    {OVK_CFG_RECORD, writeChannel<RECORDSETTING_CONFIG, Morrow_SaveRecordConfigInfo>},
    {OVK_CFG_SNAPSHOT, writeChannel<SDK_SnapshotConfig, Morrow_SaveSnapshotConfigInfo>},
    {OVK_CFG_GENERAL, writeWhole<GENERAL_CONFIG_INFO, Morrow_SaveGeneralConfigInfo>},
    {OVK_CFG_RESUME_DEFAULT, writeWhole<RESUME_DEFAULT_INFO, Morrow_ResumeDefault>},
    {OVK_CFG_ENCODE, writeWhole<ENCODE_CONFIG_INFO, Morrow_SaveEncodeConfigInfo>},
    {OVK_CFG_ENCODE_NO_BITRATE, writeWhole<ENCODE_CONFIG_INFO, Morrow_SaveEncodeConfigInfo>},
    // The general settings that follow the overlays are only shown, never written here.
    {OVK_CFG_OUTPUT_MODE, writeWhole<OUTPUT_MODE_CONFIG_INFO, Morrow_SaveDisplayConfigInfo>},
    {OVK_CFG_PTZ, writeWhole<PTZ_CONFIG_INFO, Morrow_SavePTZConfigInfo>},
    {OVK_CFG_CAMERA_PARAM, writeChannel<CAMERA_PARAM_INFO, Morrow_SaveCameraParamInfo>},
    {OVK_CFG_ABNORMAL_ALARM,
     writeWhole<ABNORMAL_ALARM_CONFIG_INFO, Morrow_SaveAbnormalAlarmConfigInfo>},
    {OVK_CFG_MOTION_ALARM,
     writeChannel<MOTION_ALARM_CONFIG_INFO, Morrow_SaveMotionAlarmConfigInfo>},
    {OVK_CFG_SHELTER_ALARM,
     writeChannel<SHELTER_ALARM_CONFIG_INFO, Morrow_SaveShelterAlarmConfigInfo>},
    {OVK_CFG_VIDEO_LOSS_ALARM,
     writeChannel<VIDEO_LOSS_ALARM_CONFIG_INFO, Morrow_SaveVideoLossAlarmConfigInfo>},
    {OVK_CFG_ALARM_IN, writeAlarmIn},
    {OVK_CFG_ALARM_OUT, writeWhole<ALARM_OUT_CONFIG_INFO, Morrow_SaveAlarmOutConfigInfo>},
    {OVK_CFG_ADD_USER, writeChange<_USER_INFO, Morrow_AddUserInfo>},
    {OVK_CFG_ADD_GROUP, writeChange<_USER_GROUP_INFO, Morrow_AddGroupInfo>},
    {OVK_CFG_MODIFY_USER, writeChange<_CONF_MODIFYUSER, Morrow_ModifyUserInfo>},
    {OVK_CFG_MODIFY_GROUP, writeChange<_CONF_MODIFYGROUP, Morrow_ModifyGroupInfo>},
    {OVK_CFG_MODIFY_PASSWORD, writeChange<_CONF_MODIFY_PSW, Morrow_ModifyPassword>},
    {OVK_CFG_DELETE_USER, writeDeletion<_USER_INFO, Morrow_DeleteUserInfo>},
    {OVK_CFG_DELETE_GROUP, writeDeletion<_USER_GROUP_INFO, Morrow_DeleteGroupInfo>},
    {OVK_CFG_DIGITAL_CHANNEL, writeWhole<DIGIT_CHANNEL_CONFIG_INFO, Morrow_SaveDigChannelInfo>},
};

int32_t writeThroughLibrary(int code, const RecordWrite& w)
{
    for (const RecordWriter& writer : kRecordWriters)
        if (writer.code == code)
            return writer.write(w);
    // As with reads, a code without an entry is taken for a network service, so unsuitable codes
    // must be turned away before this point.
    return writeNetService(w);
}

} // namespace

CDeviceConfigContext::CDeviceConfigContext(const QString& key, int deviceId)
    : m_key(key), m_deviceId(deviceId)
{
    // The library hands this pointer back in both callbacks, so the object must stay at its
    // address until the destructor's Morrow_UnInit. The outcome is remembered for that destructor.
    m_initialised = Morrow_init(&CDeviceConfigContext::morrowGetConfig,
                                &CDeviceConfigContext::morrowSetConfig, this, id(deviceId));
}

CDeviceConfigContext::~CDeviceConfigContext()
{
    // A failed registration is not undone; a successful one is released under the id it was made
    // with.
    if (m_initialised)
        Morrow_UnInit(id(m_deviceId));
}

int CDeviceConfigContext::getConfig(int code, int channel, int extra, void* buffer, int size)
{
    if (!buffer)
        return OVK_ERR_INVALID_ARG;
    const MorrowCodeInfo* info = morrowCodeInfo(code);
    // An unknown or unreadable code, or one that needs an extra kind but got -1, gives 0 and
    // leaves the buffer untouched.
    if (!info || !info->has(MORROW_CODE_READ) || (info->has(MORROW_CODE_EXTRA_KIND) && extra == -1))
        return 0;
    // The size depends on extra as well as on the code, because a device search fills a different
    // record for -1.
    const int recordBytes = morrowReadBytes(code, extra);
    // A larger size is refused because the copy below would read past the record; a smaller one
    // gets the leading part. With a 100-byte record, 40 returns the first 40 bytes and 101 is an
    // error.
    if (info->has(MORROW_CODE_BITRATE_QUERY) || size <= 0 || size > recordBytes)
        return OVK_ERR_INVALID_ARG;
    // The library fills a full-size record of our own, so a caller's shorter buffer is not
    // overrun.
    std::vector<uint8_t> record(size_t(recordBytes), 0);
    const int result = readRecord(code, channel, extra, record.data());
    // This copy is made whatever the result is: after a failure the buffer holds zeros or what the
    // library had filled in, not its former content.
    memcpy(buffer, record.data(), size_t(size));
    return result;
}

int CDeviceConfigContext::setConfig(int code, int channel, const void* buffer, int size)
{
    if (!buffer)
        return OVK_ERR_INVALID_ARG;
    const MorrowCodeInfo* info = morrowCodeInfo(code);
    // A write that cannot be made is an error, whereas getConfig answers an unreadable code with
    // 0.
    if (!info || !info->has(MORROW_CODE_WRITE))
        return OVK_ERR_NOT_SUPPORTED;
    // Raw data is not measured against recordBytes: any positive size goes to the connector as it
    // is.
    if (info->has(MORROW_CODE_RAW))
        return size > 0 ? rawWrite(channel, buffer, size) : OVK_ERR_INVALID_ARG;
    if (size <= 0 || size > info->recordBytes)
        return OVK_ERR_INVALID_ARG;
    // Bytes the caller left out go on as zeros, not as the device's current values: with a
    // 100-byte record and a size of 40, bytes 40 to 99 are zero.
    std::vector<uint8_t> record(size_t(info->recordBytes), 0);
    memcpy(record.data(), buffer, size_t(size));
    return writeRecord(code, channel, record.data());
}

int CDeviceConfigContext::rawWrite(int channel, const void* buffer, int size)
{
    const std::optional<OVK_DeviceInfo> device = deviceCopy(m_deviceId);
    // The connector is looked up only for a device that exists; a missing device and a missing
    // connector end in the same error.
    ISocketInterFace* connector =
        device ? CLoginDeviceMdl::connectorFor(device->DeviceType, device->Vendor) : nullptr;
    if (!connector)
        return OVK_ERR_NOT_SUPPORTED;
    return connector->setDevConfig(device->loginHandle, device->ID, OVK_CFG_RAW_DEVICE, channel,
                                   buffer, size);
}

// No size is passed, so the record must already hold morrowReadBytes(code, extra) bytes; getConfig
// allocates just that.
int CDeviceConfigContext::readRecord(int code, int channel, int extra, void* record)
{
    if (!record)
        return OVK_ERR_INVALID_ARG;
    const MorrowCodeInfo* info = morrowCodeInfo(code);
    if (!info || !info->has(MORROW_CODE_READ))
        return 0;
    if (const std::optional<int> answer = readWithoutLibrary(code, extra))
        return *answer;
    const int32_t value =
        readThroughLibrary(code, RecordRead{record, channel, extra, id(m_deviceId), *info});
    // Only values from the library are translated; answers given without it have already been
    // returned as they are.
    return morrowReadResult(code, value);
}

int CDeviceConfigContext::writeRecord(int code, int channel, const void* record)
{
    if (!record)
        return OVK_ERR_INVALID_ARG;
    const MorrowCodeInfo* info = morrowCodeInfo(code);
    // Raw codes are refused here because they have no entry in the writer table and would
    // otherwise be sent as a network service.
    if (!info || !info->has(MORROW_CODE_WRITE) || info->has(MORROW_CODE_RAW))
        return OVK_ERR_NOT_SUPPORTED;
    const int32_t value =
        writeThroughLibrary(code, RecordWrite{record, channel, id(m_deviceId), *info});
    return morrowWriteResult(code, value);
}

int CDeviceConfigContext::bitRateList(const void* record, int recordBytes, int channel, int stream,
                                      BitRateList* list)
{
    // The pointers are tested before the list is cleared, so a refused call leaves the list alone,
    // while an accepted one cannot keep rates from an earlier query.
    if (!record || !list)
        return OVK_ERR_INVALID_ARG;
    *list = BitRateList{};
    // This object must live until the library call returns, as get() may point into its own copy.
    const WholeEncodeRecord whole(record, recordBytes);
    // The library's value is returned untranslated, unlike that of readRecord.
    return Morrow_GetCodeStreamValue(whole.get(), channel, stream, list->rates, id(m_deviceId));
}

int CDeviceConfigContext::bitRateListAfterFrameChange(const void* record, int recordBytes,
                                                      int channel, const SDK_VIDEO_FORMAT* previous,
                                                      int stream, BitRateList* list)
{
    // previous is dereferenced for the call below, so null is refused along with the other
    // pointers.
    if (!record || !previous || !list)
        return OVK_ERR_INVALID_ARG;
    *list = BitRateList{};
    const WholeEncodeRecord whole(record, recordBytes);
    return Morrow_FrameChange(whole.get(), channel, *previous, stream, list->rates, id(m_deviceId));
}

int CDeviceConfigContext::channelNames(SDK_ChannelNameConfigAll* names)
{
    // Once this test is passed the names are cleared, so none from an earlier call survive a
    // failed query.
    if (!names)
        return OVK_ERR_INVALID_ARG;
    *names = SDK_ChannelNameConfigAll{};
    return Morrow_GetChannelName(names, id(m_deviceId));
}

int32_t CDeviceConfigContext::morrowGetConfig(int32_t command, int32_t channel, void* buffer,
                                              int32_t size, void* user, int32_t)
{
    // The callback is static because the library takes a plain function; user is the pointer the
    // constructor registered and leads back to the object.
    auto* self = static_cast<CDeviceConfigContext*>(user);
    if (!self)
        return 0;
    // The device is looked up anew on each call, so a fresh login handle or a removed device is
    // noticed without rebuilding the context.
    const std::optional<OVK_DeviceInfo> device = deviceCopy(self->m_deviceId);
    if (!device)
        return OVK_ERR_NOT_EXIST;
    // A handle of 0 or below counts as not logged in; morrowSetConfig applies the same limit.
    if (device->loginHandle <= 0)
        return OVK_ERR_OFFLINE;
    ISocketInterFace* connector = CLoginDeviceMdl::connectorFor(device->DeviceType, device->Vendor);
    if (!connector)
        return 0;
    // Starting at 0 makes a connector that reports success without setting the length fail the
    // size check. Asked for 200 bytes, a positive result with 180 returned becomes an error.
    int returned = 0;
    const int result = connector->getDevConfig(device->loginHandle, device->ID, command, channel,
                                               buffer, size, &returned);
    // A record of another size than asked for is not the record: nothing of it may count.
    if (result > 0 && returned != size)
        return OVK_ERR_DEVICE_LIB_10;
    // Results of 0 or below skip the size check and go back as the connector gave them.
    return result;
}

int32_t CDeviceConfigContext::morrowSetConfig(int32_t command, int32_t channel, const void* buffer,
                                              int32_t size, void* user, int32_t)
{
    auto* self = static_cast<CDeviceConfigContext*>(user);
    if (!self)
        return OVK_ERR_INVALID_ARG;
    const std::optional<OVK_DeviceInfo> device = deviceCopy(self->m_deviceId);
    if (!device)
        return OVK_ERR_NOT_EXIST;
    if (device->loginHandle < 1)
        return OVK_ERR_OFFLINE;
    // The connector is needed even for the direct command, since its absence ends the call before
    // that branch.
    ISocketInterFace* connector = CLoginDeviceMdl::connectorFor(device->DeviceType, device->Vendor);
    if (!connector)
        return 0;
    // Only a native login handle may go to the native library; any other device's handle
    // could name someone else's session there.
    if (command == kDirectCommand && device->Vendor == OVK_VENDOR_NATIVE)
        return VT_SetDevConfig(device->loginHandle, command, channel,
                               static_cast<const uint8_t*>(buffer), size,
                               CTiming::instance().configDirectSetMs);
    // Other commands take this way, and so does command 29 when the device is not of the native
    // vendor.
    return connector->setDevConfig(device->loginHandle, device->ID, command, channel, buffer, size);
}
