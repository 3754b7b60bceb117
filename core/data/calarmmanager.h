// The file of the alarm settings, alarmSetting.db: seven rows (one per alarm kind) per device
// channel in the table Alarm, written by the settings export and read back at each reload.
#pragma once

#include "calarmsettingsstore.h"
#include "ovkclient.h"

#include <QObject>
#include <memory>
#include <mutex>

class CSqlStore;

class CAlarmManager : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* kFileName = "alarmSetting.db";

    // The process's manager, made at the first call and never destroyed.
    static CAlarmManager& instance();
    CAlarmManager();
    ~CAlarmManager() override;

    // Puts the channel's settings into the store and its rows (first written with the defaults
    // when the channel is new). Statement failures are not reported.
    void save(int deviceId, int channel, const OVK_AlarmSettings& settings,
              CAlarmSettingsStore& store = CAlarmSettingsStore::instance());

    // The seven rows of one channel; true when every statement succeeded.
    bool insert(const OVK_AlarmSettings& settings);
    bool update(const OVK_AlarmSettings& settings);
    // Reads every row into the store, which keeps the entries it has; false when the query fails.
    bool load(CAlarmSettingsStore& store = CAlarmSettingsStore::instance());

private:
    std::unique_ptr<CSqlStore> m_sql;
    // Keeps writers and loads in one order, so that the rows end as the store does. It is held
    // over statements but never taken on the store thread nor under the store's lock.
    std::recursive_mutex m_writes;
};
