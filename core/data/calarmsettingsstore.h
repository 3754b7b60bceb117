// The alarm settings of the device channels in memory: per channel, for each alarm kind, whether
// it is enabled, whether and which sound plays, and the MaxWnd flag. Keyed by the pair (device,
// channel), so every channel number keeps its own entry.
#pragma once

#include "ovkclient.h"

#include <map>
#include <mutex>
#include <optional>
#include <utility>

// The settings of one device channel; a new one has the defaults of every kind.
struct CChannelAlarmSetting : OVK_AlarmSettings
{
    CChannelAlarmSetting(int deviceId, int channel)
    {
        DevID = deviceId;
        Channel = channel;
    }
};

class CAlarmSettingsStore
{
public:
    // The process's store, made at the first call and never destroyed.
    static CAlarmSettingsStore& instance();
    CAlarmSettingsStore() = default;

    // Copies the seven entries of settings into the channel's entry, made first when missing;
    // true when it was made.
    bool apply(int deviceId, int channel, const OVK_AlarmSettings& settings);
    // A copy of the channel's entry, or none.
    std::optional<OVK_AlarmSettings> find(int deviceId, int channel);

    // One stored row: makes the channel's entry when missing and, for a kind from 0 to 6, sets
    // that kind's values.
    void loadRow(int deviceId, int channel, int kind, bool enable, bool sound,
                 const std::string& soundFile, bool maxWnd);

private:
    using Key = std::pair<int, int>;

    CChannelAlarmSetting& entryFor(int deviceId, int channel);

    std::mutex m_mutex;
    std::map<Key, CChannelAlarmSetting> m_entries;
};
