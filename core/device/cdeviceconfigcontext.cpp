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

std::optional<OVK_DeviceInfo> deviceCopy(int deviceId)
{
    return CDataCenter::instance()->findDevice(deviceId);
}

uint32_t id(int deviceId)
{
    return static_cast<uint32_t>(deviceId);
}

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
        if (bytes >= int(sizeof(ENCODE_CONFIG_INFO))) {
            m_record = static_cast<const ENCODE_CONFIG_INFO*>(record);
            return;
        }
        m_copy = std::make_unique<ENCODE_CONFIG_INFO>();
        if (bytes > 0)
            memcpy(static_cast<void*>(m_copy.get()), record, size_t(bytes));
        m_record = m_copy.get();
    }

    const ENCODE_CONFIG_INFO* get() const { return m_record; }

private:
    std::unique_ptr<ENCODE_CONFIG_INFO> m_copy;
    const ENCODE_CONFIG_INFO* m_record = nullptr;
};

// A two-call read reports the first call that failed.
int32_t firstFailure(int32_t first, int32_t second)
{
    return first != 0 ? first : second;
}

} // namespace

CDeviceConfigContext::CDeviceConfigContext(const QString& key, int deviceId)
    : m_key(key), m_deviceId(deviceId)
{
    m_initialised = Morrow_init(&CDeviceConfigContext::morrowGetConfig,
                                &CDeviceConfigContext::morrowSetConfig, this, id(deviceId));
}

CDeviceConfigContext::~CDeviceConfigContext()
{
    if (m_initialised)
        Morrow_UnInit(id(m_deviceId));
}

int CDeviceConfigContext::getConfig(int code, int channel, int extra, void* buffer, int size)
{
    if (!buffer)
        return OVK_ERR_INVALID_ARG;
    const MorrowCodeInfo* info = morrowCodeInfo(code);
    if (!info || !info->has(MORROW_CODE_READ) || (info->has(MORROW_CODE_EXTRA_KIND) && extra == -1))
        return 0;
    const int recordBytes = morrowReadBytes(code, extra);
    if (info->has(MORROW_CODE_BITRATE_QUERY) || size <= 0 || size > recordBytes)
        return OVK_ERR_INVALID_ARG;
    std::vector<uint8_t> record(size_t(recordBytes), 0);
    const int result = readRecord(code, channel, extra, record.data());
    memcpy(buffer, record.data(), size_t(size));
    return result;
}

int CDeviceConfigContext::setConfig(int code, int channel, const void* buffer, int size)
{
    if (!buffer)
        return OVK_ERR_INVALID_ARG;
    const MorrowCodeInfo* info = morrowCodeInfo(code);
    if (!info || !info->has(MORROW_CODE_WRITE))
        return OVK_ERR_NOT_SUPPORTED;
    if (info->has(MORROW_CODE_RAW))
        return size > 0 ? rawWrite(channel, buffer, size) : OVK_ERR_INVALID_ARG;
    if (size <= 0 || size > info->recordBytes)
        return OVK_ERR_INVALID_ARG;
    std::vector<uint8_t> record(size_t(info->recordBytes), 0);
    memcpy(record.data(), buffer, size_t(size));
    return writeRecord(code, channel, record.data());
}

int CDeviceConfigContext::rawWrite(int channel, const void* buffer, int size)
{
    const std::optional<OVK_DeviceInfo> device = deviceCopy(m_deviceId);
    ISocketInterFace* connector =
        device ? CLoginDeviceMdl::connectorFor(device->DeviceType, device->Vendor) : nullptr;
    if (!connector)
        return OVK_ERR_NOT_SUPPORTED;
    return connector->setDevConfig(device->loginHandle, device->ID, OVK_CFG_RAW_DEVICE, channel,
                                   buffer, size);
}

int CDeviceConfigContext::readRecord(int code, int channel, int extra, void* record)
{
    if (!record)
        return OVK_ERR_INVALID_ARG;
    const MorrowCodeInfo* info = morrowCodeInfo(code);
    if (!info || !info->has(MORROW_CODE_READ))
        return 0;
    const uint32_t d = id(m_deviceId);
    auto* bytes = static_cast<uint8_t*>(record);
    int32_t value;
    switch (code) {
    case OVK_CFG_SYSTEM_FUNCTION:
        value = Morrow_GetSystemFunction(as<SDK_SystemFunction>(record), d);
        break;
    case OVK_CFG_SYSTEM_VERSION:
        value = Morrow_GetSystemVirsionInfo(as<SYSTEM_VIRSION_INFO>(record), d);
        break;
    case OVK_CFG_NET_COMMON:
        value = Morrow_GetNetCommonConfigInfo(as<NET_CONFIG_INFO>(record), d);
        break;
    case OVK_CFG_NET_DDNS:
        value = firstFailure(
            Morrow_GetNetServiceConfigInfo(bytes, info->readService, d),
            Morrow_GetNetServiceConfigInfo(bytes + info->splitOffset, info->secondReadService, d));
        break;
    case OVK_CFG_WIFI_SEARCH:
        value = Morrow_SearchWifiDevices(as<SDK_NetWifiDeviceAll>(record), d);
        break;
    case OVK_CFG_DISK_INFO:
        value = Morrow_GetDiskInfo(as<SDK_StorageDeviceInformationAll>(record), d);
        break;
    case OVK_CFG_RECORD:
        value = Morrow_GetRecordConfigInfo(as<RECORDSETTING_CONFIG>(record), channel, d);
        break;
    case OVK_CFG_SNAPSHOT:
        value = Morrow_GetSnapshotConfigInfo(as<SDK_SnapshotConfig>(record), channel, d);
        break;
    case OVK_CFG_GENERAL:
        value = Morrow_GetGeneralConfigInfo(as<GENERAL_CONFIG_INFO>(record), d);
        break;
    case OVK_CFG_RESUME_DEFAULT:
        value = Morrow_GetDefaultSetInfo(as<RESUME_DEFAULT_INFO>(record), d);
        break;
    case OVK_CFG_ENCODE:
    case OVK_CFG_ENCODE_NO_BITRATE: {
        // The library takes the video standard from the general settings it read last.
        std::vector<uint8_t> general(sizeof(GENERAL_CONFIG_INFO), 0);
        Morrow_GetGeneralConfigInfo(as<GENERAL_CONFIG_INFO>(general.data()), d);
        value = Morrow_GetEncodeConfigInfo(as<ENCODE_CONFIG_INFO>(record), channel, d);
        break;
    }
    case OVK_CFG_OUTPUT_MODE:
        value = firstFailure(
            Morrow_GetDisplayConfigInfo(as<OUTPUT_MODE_CONFIG_INFO>(record), d),
            Morrow_GetGeneralConfigInfo(as<GENERAL_CONFIG_INFO>(bytes + info->splitOffset), d));
        break;
    case OVK_CFG_PTZ:
        value = Morrow_GetPTZConfigInfo(as<PTZ_CONFIG_INFO>(record), d);
        break;
    case OVK_CFG_CAMERA_PARAM:
        value = Morrow_GetCameraParamInfo(as<CAMERA_PARAM_INFO>(record), channel, d);
        break;
    case OVK_CFG_ABNORMAL_ALARM:
        value = Morrow_GetAbnormalAlarmConfigInfo(as<ABNORMAL_ALARM_CONFIG_INFO>(record), d);
        break;
    case OVK_CFG_MOTION_ALARM:
        value = Morrow_GetMotionAlarmConfigInfo(as<MOTION_ALARM_CONFIG_INFO>(record), channel, d);
        break;
    case OVK_CFG_SHELTER_ALARM:
        value = Morrow_GetShelterAlarmConfigInfo(as<SHELTER_ALARM_CONFIG_INFO>(record), channel, d);
        break;
    case OVK_CFG_VIDEO_LOSS_ALARM:
        value = Morrow_GetVideoLossAlarmConfigInfo(as<VIDEO_LOSS_ALARM_CONFIG_INFO>(record),
                                                   channel, d);
        break;
    case OVK_CFG_ALARM_IN:
        if (extra == -1)
            return 0;
        value = Morrow_GetAlarmInConfigInfo(as<ALARM_IN_CONFIG_INFO>(record),
                                            static_cast<int16_t>(extra), channel, d);
        break;
    case OVK_CFG_ALARM_OUT:
        value = Morrow_GetAlarmOutConfigInfo(as<ALARM_OUT_CONFIG_INFO>(record), d);
        break;
    case OVK_CFG_USER_MANAGE:
    case OVK_CFG_USER_MANAGE_REFRESH:
        value = Morrow_GetUserManagerConfigInfo(as<_USER_MANAGE_INFO>(record), d);
        break;
    case OVK_CFG_DIGITAL_CHANNEL:
        value = Morrow_GetDigChannelInfo(as<DIGIT_CHANNEL_CONFIG_INFO>(record), d);
        break;
    case OVK_CFG_DIGITAL_REMOTE_CHANNEL:
        value = Morrow_GetDigRemoteChannelInfo(as<DIGITAL_CHANNAEL_REMOTE_CHANNEL_INFO>(record), d);
        break;
    case OVK_CFG_DEVICE_SEARCH:
        value = extra == -1 ? Morrow_SearchLocalDeviceList(as<SDK_CONFIG_NET_COMMON>(record), -1, d)
                            : Morrow_SearchDeviceList(as<SDK_NetDevList>(record), extra, d);
        break;
    case OVK_CFG_BITRATE_LIST:
    case OVK_CFG_BITRATE_FRAME_CHANGE:
        return OVK_ERR_INVALID_ARG; // they read from the caller's encode record
    default:
        // The network services read under one sub-code.
        value = Morrow_GetNetServiceConfigInfo(record, info->readService, d);
        break;
    }
    return morrowReadResult(code, value);
}

int CDeviceConfigContext::writeRecord(int code, int channel, const void* record)
{
    if (!record)
        return OVK_ERR_INVALID_ARG;
    const MorrowCodeInfo* info = morrowCodeInfo(code);
    if (!info || !info->has(MORROW_CODE_WRITE) || info->has(MORROW_CODE_RAW))
        return OVK_ERR_NOT_SUPPORTED;
    const uint32_t d = id(m_deviceId);
    const auto* bytes = static_cast<const uint8_t*>(record);
    int32_t value;
    switch (code) {
    case OVK_CFG_NET_COMMON:
        value = Morrow_SaveNetCommonConfigInfo(as<NET_CONFIG_INFO>(record), d);
        break;
    case OVK_CFG_RECORD:
        value = Morrow_SaveRecordConfigInfo(as<RECORDSETTING_CONFIG>(record), channel, d);
        break;
    case OVK_CFG_SNAPSHOT:
        value = Morrow_SaveSnapshotConfigInfo(as<SDK_SnapshotConfig>(record), channel, d);
        break;
    case OVK_CFG_GENERAL:
        value = Morrow_SaveGeneralConfigInfo(as<GENERAL_CONFIG_INFO>(record), d);
        break;
    case OVK_CFG_RESUME_DEFAULT:
        value = Morrow_ResumeDefault(as<RESUME_DEFAULT_INFO>(record), d);
        break;
    case OVK_CFG_ENCODE:
    case OVK_CFG_ENCODE_NO_BITRATE:
        value = Morrow_SaveEncodeConfigInfo(as<ENCODE_CONFIG_INFO>(record), d);
        break;
    case OVK_CFG_OUTPUT_MODE:
        // The general settings that follow the overlays are only shown, never written here.
        value = Morrow_SaveDisplayConfigInfo(as<OUTPUT_MODE_CONFIG_INFO>(record), d);
        break;
    case OVK_CFG_PTZ:
        value = Morrow_SavePTZConfigInfo(as<PTZ_CONFIG_INFO>(record), d);
        break;
    case OVK_CFG_CAMERA_PARAM:
        value = Morrow_SaveCameraParamInfo(as<CAMERA_PARAM_INFO>(record), channel, d);
        break;
    case OVK_CFG_ABNORMAL_ALARM:
        value = Morrow_SaveAbnormalAlarmConfigInfo(as<ABNORMAL_ALARM_CONFIG_INFO>(record), d);
        break;
    case OVK_CFG_MOTION_ALARM:
        value = Morrow_SaveMotionAlarmConfigInfo(as<MOTION_ALARM_CONFIG_INFO>(record), channel, d);
        break;
    case OVK_CFG_SHELTER_ALARM:
        value =
            Morrow_SaveShelterAlarmConfigInfo(as<SHELTER_ALARM_CONFIG_INFO>(record), channel, d);
        break;
    case OVK_CFG_VIDEO_LOSS_ALARM:
        value = Morrow_SaveVideoLossAlarmConfigInfo(as<VIDEO_LOSS_ALARM_CONFIG_INFO>(record),
                                                    channel, d);
        break;
    case OVK_CFG_ALARM_IN:
        value = Morrow_SaveAlarmInConfigInfo(as<ALARM_IN_CONFIG_INFO>(record), 0, channel, d);
        break;
    case OVK_CFG_ALARM_OUT:
        value = Morrow_SaveAlarmOutConfigInfo(as<ALARM_OUT_CONFIG_INFO>(record), d);
        break;
    case OVK_CFG_ADD_USER:
        value = Morrow_AddUserInfo(*as<_USER_INFO>(record), d);
        break;
    case OVK_CFG_ADD_GROUP:
        value = Morrow_AddGroupInfo(*as<_USER_GROUP_INFO>(record), d);
        break;
    case OVK_CFG_MODIFY_USER:
        value = Morrow_ModifyUserInfo(*as<_CONF_MODIFYUSER>(record), d);
        break;
    case OVK_CFG_MODIFY_GROUP:
        value = Morrow_ModifyGroupInfo(*as<_CONF_MODIFYGROUP>(record), d);
        break;
    case OVK_CFG_MODIFY_PASSWORD:
        value = Morrow_ModifyPassword(*as<_CONF_MODIFY_PSW>(record), d);
        break;
    case OVK_CFG_DELETE_USER:
        value = Morrow_DeleteUserInfo(as<_USER_INFO>(record)->name, d);
        break;
    case OVK_CFG_DELETE_GROUP:
        value = Morrow_DeleteGroupInfo(as<_USER_GROUP_INFO>(record)->name, d);
        break;
    case OVK_CFG_DIGITAL_CHANNEL:
        value = Morrow_SaveDigChannelInfo(as<DIGIT_CHANNEL_CONFIG_INFO>(record), d);
        break;
    default:
        // The network services write under one sub-code, from where their part begins.
        value = Morrow_SaveNetServiceConfigInfo(bytes + info->writeOffset, info->writeService, d);
        break;
    }
    return morrowWriteResult(code, value);
}

int CDeviceConfigContext::bitRateList(const void* record, int recordBytes, int channel, int stream,
                                      BitRateList* list)
{
    if (!record || !list)
        return OVK_ERR_INVALID_ARG;
    *list = BitRateList{};
    const WholeEncodeRecord whole(record, recordBytes);
    return Morrow_GetCodeStreamValue(whole.get(), channel, stream, list->rates, id(m_deviceId));
}

int CDeviceConfigContext::bitRateListAfterFrameChange(const void* record, int recordBytes,
                                                      int channel, const SDK_VIDEO_FORMAT* previous,
                                                      int stream, BitRateList* list)
{
    if (!record || !previous || !list)
        return OVK_ERR_INVALID_ARG;
    *list = BitRateList{};
    const WholeEncodeRecord whole(record, recordBytes);
    return Morrow_FrameChange(whole.get(), channel, *previous, stream, list->rates, id(m_deviceId));
}

int CDeviceConfigContext::channelNames(SDK_ChannelNameConfigAll* names)
{
    if (!names)
        return OVK_ERR_INVALID_ARG;
    *names = SDK_ChannelNameConfigAll{};
    return Morrow_GetChannelName(names, id(m_deviceId));
}

int32_t CDeviceConfigContext::morrowGetConfig(int32_t command, int32_t channel, void* buffer,
                                              int32_t size, void* user, int32_t)
{
    auto* self = static_cast<CDeviceConfigContext*>(user);
    if (!self)
        return 0;
    const std::optional<OVK_DeviceInfo> device = deviceCopy(self->m_deviceId);
    if (!device)
        return OVK_ERR_NOT_EXIST;
    if (device->loginHandle <= 0)
        return OVK_ERR_OFFLINE;
    ISocketInterFace* connector = CLoginDeviceMdl::connectorFor(device->DeviceType, device->Vendor);
    if (!connector)
        return 0;
    int returned = 0;
    const int result = connector->getDevConfig(device->loginHandle, device->ID, command, channel,
                                               buffer, size, &returned);
    // A record of another size than asked for is not the record: nothing of it may count.
    if (result > 0 && returned != size)
        return OVK_ERR_DEVICE_LIB_10;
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
    ISocketInterFace* connector = CLoginDeviceMdl::connectorFor(device->DeviceType, device->Vendor);
    if (!connector)
        return 0;
    // Only a native login handle may go to the native library; any other device's handle
    // could name someone else's session there.
    if (command == kDirectCommand && device->Vendor == OVK_VENDOR_NATIVE)
        return VT_SetDevConfig(device->loginHandle, command, channel,
                               static_cast<const uint8_t*>(buffer), size,
                               CTiming::instance().configDirectSetMs);
    return connector->setDevConfig(device->loginHandle, device->ID, command, channel, buffer, size);
}
