/*
 * Shows the function buttons in three groups and hides those that do not fit the bound device and
 * channel. A bind fills the global BoundDevice, applies a first set of rules from the device's
 * type and counts, and asks for the capability record. The record's arrival applies the second
 * set; a failed read goes back to the first. A click only emits the function's id, and opening the
 * page is left to the receiver.
 */
#include "cdeviceconfigpanel.h"

#include "cbuttonpanel.h"
#include "cgloballogic.h"
#include "morrow.h"

#include <QVBoxLayout>
#include <cstring>

BoundDeviceInfo BoundDevice;

namespace {

constexpr int kButtonSide = 100;

// Goes by ranges of ids, with the general group for the rest. applyVisibility() looks for a button
// in the group given here, so a button added to another group would not be reached.
int groupOf(int id)
{
    if (id >= AbnormalityFunction && id <= AlarmOutputFunction)
        return CDeviceConfigPanel::AlarmGroup;
    if (id >= DiskFunction && id <= SnapScheduleFunction)
        return CDeviceConfigPanel::StorageGroup;
    return CDeviceConfigPanel::GeneralGroup;
}

} // namespace

std::array<std::optional<bool>, kFunctionCount>
functionButtonsHidden(const FunctionVisibilityInput& in, bool onRecord)
{
    // A negative channel means that no single channel is chosen, only the device.
    const bool d = in.channel >= 0;
    const bool t = in.camera;
    // Without a record each capability counts as missing, so a rule that asks for one can be used
    // before the record is there.
    const auto cap = [&](int index) { return in.functions && in.functions[index] != 0; };
    // True when one channel of a device that is not a camera is chosen; it hides the functions
    // that belong to the device as a whole. The next one is the opposite case: such a device with
    // no channel chosen.
    const bool wholeRecorder = d && !t;
    const bool noChannel = !d && !t;
    const bool channelOrCamera = d || t;

    std::array<std::optional<bool>, kFunctionCount> hidden;
    const auto set = [&](int id, std::optional<bool> value) {
        // Ids start at kFirstFunctionId, so the first function takes index 0; a smaller id would
        // fall outside the array.
        hidden[size_t(id - kFirstFunctionId)] = value;
    };
    // When the record arrives this gives no value, so the button stays as the bind left it.
    const auto onBindOnly = [&](bool value) {
        return onRecord ? std::nullopt : std::optional(value);
    };
    // Picks between the two rules. For channel 2 of a recorder the PTZ button shows at the bind,
    // since noChannel is false, and is hidden when the record comes with a 0 for SDK_FUNC_PTZ.
    const auto byPhase = [&](bool onBind, bool record) { return onRecord ? record : onBind; };

    set(NetworkFunction, onBindOnly(wholeRecorder));
    set(EncodeFunction,
        !(t || (d && (in.channel < in.analogChannels || cap(SDK_FUNC_DIGITAL_ENCODE)))));
    set(PtzFunction, byPhase(noChannel, !(channelOrCamera && cap(SDK_FUNC_PTZ))));
    set(CameraFunction, onBindOnly(!t));
    set(AbnormalityFunction, onBindOnly(wholeRecorder));
    set(VideoDetectFunction,
        byPhase(noChannel,
                !(channelOrCamera && (cap(SDK_FUNC_MOTION_DETECT) || cap(SDK_FUNC_BLIND_DETECT) ||
                                      cap(SDK_FUNC_VIDEO_LOSS) || cap(SDK_FUNC_OTHER_DETECT)))));
    set(AlarmInputFunction,
        !((cap(SDK_FUNC_ALARM_IN_OUT) || cap(SDK_FUNC_ALARM_IN)) && channelOrCamera &&
          (in.channel < in.alarmInputs ||
           (in.channel > in.alarmInputs && in.channel >= in.analogChannels))));
    set(AlarmOutputFunction, !(cap(SDK_FUNC_ALARM_IN_OUT) && (!d || t) && in.alarmOutputs > 0));
    set(DiskFunction, onBindOnly(wholeRecorder));
    set(RecordScheduleFunction, onBindOnly(noChannel));
    set(SnapScheduleFunction,
        byPhase(noChannel, !(channelOrCamera && cap(SDK_FUNC_SNAPSHOT_SCHEDULE))));
    set(SystemFunction, onBindOnly(wholeRecorder));
    set(VersionFunction, onBindOnly(wholeRecorder));
    set(ToolManagerFunction, onBindOnly(wholeRecorder));
    set(OverlayFunction, false);
    return hidden;
}

CDeviceConfigPanel::CDeviceConfigPanel(QWidget* parent) : CConfigPageBase(parent)
{
    setObjectName(QStringLiteral("DeviceConfigPanel"));
    bindConfigBuffer(OVK_CFG_SYSTEM_FUNCTION, &m_record, int(sizeof(SDK_SystemFunction)));
    // Starts with device 0 and no record. The structure is global, so building another panel would
    // clear it for all its readers.
    std::memset(&BoundDevice, 0, sizeof BoundDevice);

    auto* layout = new QVBoxLayout(this);
    const auto makeGroup = [&](const QString& title) {
        auto* panel = new CButtonPanel(this);
        panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        panel->setTitle(title);
        // The groups stay disabled until a bind finds a device that supports them.
        panel->setEnabled(false);
        layout->addWidget(panel);
        // The three groups feed one signal without naming themselves, so an id must be unique
        // across them.
        connect(panel, &CButtonPanel::btnClicked, this, &CDeviceConfigPanel::functionSelected);
        return panel;
    };
    m_general = makeGroup(tr("General Config"));
    m_alarm = makeGroup(tr("Alarm Config"));
    m_storage = makeGroup(tr("Srorage Config"));
}

CButtonPanel* CDeviceConfigPanel::group(int number) const
{
    switch (number) {
    case GeneralGroup:
        return m_general;
    case AlarmGroup:
        return m_alarm;
    case StorageGroup:
        return m_storage;
    default:
        return nullptr;
    }
}

int CDeviceConfigPanel::addFunctionButton(int number, const QString& text, const QString& tip,
                                          const QIcon& icon, int id)
{
    CButtonPanel* panel = group(number);
    if (!panel)
        return -1;
    return panel->addButton(text, tip, icon, id, QSize(kButtonSide, kButtonSide));
}

void CDeviceConfigPanel::setButtonHidden(int number, int id, bool hidden)
{
    if (CButtonPanel* panel = group(number))
        panel->setButtonHidden(id, hidden);
}

void CDeviceConfigPanel::setGroupsEnabled(bool enabled, const QString& why)
{
    for (CButtonPanel* panel : {m_general, m_alarm, m_storage}) {
        panel->setEnabled(enabled);
        panel->setToolTip(enabled ? QString() : why);
    }
}

void CDeviceConfigPanel::applyVisibility(bool onRecord)
{
    const FunctionVisibilityInput input{BoundDevice.channel,        BoundDevice.deviceType == 2,
                                        BoundDevice.analogChannels, BoundDevice.alarmInputs,
                                        BoundDevice.alarmOutputs,   BoundDevice.functions};
    const auto hidden = functionButtonsHidden(input, onRecord);
    for (int i = 0; i < kFunctionCount; ++i) {
        const int id = kFirstFunctionId + i;
        // An empty entry leaves the button as it is.
        if (hidden[size_t(i)])
            setButtonHidden(groupOf(id), id, *hidden[size_t(i)]);
    }
}

void CDeviceConfigPanel::setFunctions(const uint8_t* functions)
{
    // Only the pointer is kept: it leads into the panel's own buffer, which the next read fills
    // again. The signal goes out even when the pointer is unchanged, as the bytes behind it may be
    // new.
    BoundDevice.functions = functions;
    emit functionsChanged();
}

void CDeviceConfigPanel::onBindDeviceChannel(long device, int channel)
{
    if (device <= 0) {
        // BoundDevice keeps the values of the last bound device; only the buttons are disabled.
        setGroupsEnabled(false);
        return;
    }
    OVK_DeviceInfo info{};
    CGlobalLogic* logic = CGlobalLogic::instance();
    logic->getDeviceInfo(device, &info);
    // Only the native protocol carries the configuration records.
    setGroupsEnabled(info.Vendor == OVK_VENDOR_NATIVE, logic->notSupportedText(device));

    // The buffer may still hold, or yet receive, an earlier device's record: none is in effect
    // for another device or channel until its own arrives.
    const bool sameBinding = device == BoundDevice.deviceId && channel == BoundDevice.channel;
    // These assignments overwrite what sameBinding was compared with, so the comparison has to
    // come before them.
    BoundDevice.deviceId = int32_t(device);
    BoundDevice.channel = channel;
    BoundDevice.deviceType = info.DeviceType;
    BoundDevice.analogChannels = info.AnalogChan;
    BoundDevice.digitalChannels = info.DigitalChan;
    BoundDevice.alarmInputs = info.AlarmInputChan;
    BoundDevice.alarmOutputs = info.AlarmChan;
    std::memcpy(BoundDevice.serial, info.CloudID,
                qMin(sizeof BoundDevice.serial, sizeof info.CloudID));
    // Binding the same device and channel again keeps the known record while a fresh one is read.
    setFunctions(sameBinding ? BoundDevice.functions : nullptr);
    applyVisibility(false);
    // Asked last, because onUpdateConfig() compares the answer with the BoundDevice filled above.
    emit getConfig(OVK_CFG_SYSTEM_FUNCTION, configBuffer(), configSize());
}

void CDeviceConfigPanel::onUpdateConfig(int code, long device, int channel)
{
    if (code != OVK_CFG_SYSTEM_FUNCTION || device != BoundDevice.deviceId ||
        channel != BoundDevice.channel)
        return;
    // The record is read as one byte per SDK_FUNC index, where anything but 0 means that the
    // device has the function.
    setFunctions(reinterpret_cast<const uint8_t*>(m_record));
    applyVisibility(true);
    CConfigPageBase::onUpdateConfig(code, device, channel);
}

// The host reports only the bound device's and channel's failures.
void CDeviceConfigPanel::onNotifyUpdateResult(int code, int result)
{
    if (code == OVK_CFG_SYSTEM_FUNCTION) {
        // Without a record the buttons go back to the rules of a bind, so those that a former
        // record had hidden may show again.
        setFunctions(nullptr);
        applyVisibility(false);
    }
    CConfigPageBase::onNotifyUpdateResult(code, result);
}
