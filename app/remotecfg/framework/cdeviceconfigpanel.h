// The configuration window's first view: a button per configuration function, shown as the
// bound device or channel and its capability record allow; it also fills BoundDevice.
#pragma once

#include "cconfigpagebase.h"
#include "configfunction.h"

#include <QIcon>
#include <array>
#include <cstdint>
#include <optional>

class CButtonPanel;

// The device and channel the configuration pages serve, as the panel last bound them.
struct BoundDeviceInfo
{
    int32_t deviceId;
    char serial[64];
    int32_t deviceType;
    int32_t channel;
    int32_t analogChannels;
    int32_t digitalChannels;
    int32_t alarmInputs;
    int32_t alarmOutputs;
    // The bound device's own capability record (code 0); null until it arrives, and after its
    // read failed.
    const uint8_t* functions;
};
extern BoundDeviceInfo BoundDevice;

// What decides which function buttons show.
struct FunctionVisibilityInput
{
    int channel;
    bool camera;
    int analogChannels;
    int alarmInputs;
    int alarmOutputs;
    const uint8_t* functions; // null: no capability known
};

// Per function id from 18 on: hidden or not, nothing where the rule leaves the button alone.
// onRecord picks the rules applied when the capability record arrives, else those of a bind.
std::array<std::optional<bool>, kFunctionCount>
functionButtonsHidden(const FunctionVisibilityInput& input, bool onRecord);

class CDeviceConfigPanel : public CConfigPageBase
{
    Q_OBJECT

public:
    enum Group
    {
        GeneralGroup = 3,
        AlarmGroup = 4,
        StorageGroup = 5,
    };

    explicit CDeviceConfigPanel(QWidget* parent = nullptr);

    // Adds a 100 x 100 button to group 3, 4 or 5; the id, or -1 for another group.
    int addFunctionButton(int group, const QString& text, const QString& tip, const QIcon& icon,
                          int id);
    void setButtonHidden(int group, int id, bool hidden);

signals:
    void functionSelected(int id);
    // BoundDevice.functions was set anew: the bound device's record came, or none is known.
    void functionsChanged();

public slots:
    void onBindDeviceChannel(long device, int channel);
    void onUpdateConfig(int code, long device, int channel) override;
    void onNotifyUpdateResult(int code, int result) override;

private:
    CButtonPanel* group(int number) const;
    // Disabled groups say why in their tool tip.
    void setGroupsEnabled(bool enabled, const QString& why = QString());
    void applyVisibility(bool onRecord);
    void setFunctions(const uint8_t* functions);

    CButtonPanel* m_general;
    CButtonPanel* m_alarm;
    CButtonPanel* m_storage;
    char* m_record = nullptr;
};
