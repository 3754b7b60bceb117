/*
 * Holds each channel's alarm settings in one map that a single mutex guards. Writers go through
 * entryFor, which makes a missing entry; find only looks and makes none.
 */
#include "calarmsettingsstore.h"

CAlarmSettingsStore& CAlarmSettingsStore::instance()
{
    static CAlarmSettingsStore* store = new CAlarmSettingsStore;
    return *store;
}

CChannelAlarmSetting& CAlarmSettingsStore::entryFor(int deviceId, int channel)
{
    // The caller must hold m_mutex. try_emplace leaves an entry that is already there untouched,
    // so known settings survive.
    return m_entries.try_emplace(Key(deviceId, channel), deviceId, channel).first->second;
}

bool CAlarmSettingsStore::apply(int deviceId, int channel, const OVK_AlarmSettings& settings)
{
    std::lock_guard lock(m_mutex);
    // Asked before entryFor, which would make the entry and hide that it was missing.
    const bool added = m_entries.find(Key(deviceId, channel)) == m_entries.end();
    CChannelAlarmSetting& entry = entryFor(deviceId, channel);
    for (int kind = 0; kind < OVK_ALARM_KIND_COUNT; ++kind)
        entry.Entries[kind] = settings.Entries[kind];
    return added;
}

std::optional<OVK_AlarmSettings> CAlarmSettingsStore::find(int deviceId, int channel)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_entries.find(Key(deviceId, channel));
    if (it == m_entries.end())
        return std::nullopt;
    return OVK_AlarmSettings(it->second);
}

void CAlarmSettingsStore::loadRow(int deviceId, int channel, int kind, bool enable, bool sound,
                                  const std::string& soundFile, bool maxWnd)
{
    std::lock_guard lock(m_mutex);
    // Made before the kind is checked, so a row of kind 7 still leaves the channel an entry with
    // defaults.
    CChannelAlarmSetting& entry = entryFor(deviceId, channel);
    if (kind < 0 || kind >= OVK_ALARM_KIND_COUNT)
        return;
    OVK_AlarmEntry& e = entry.Entries[kind];
    e.Enable = enable;
    e.Sound = sound;
    e.SoundFile = soundFile;
    e.MaxWnd = maxWnd;
}
