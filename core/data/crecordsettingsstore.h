// The library's local recording settings: reserve, file length, overwriting, record disks, the
// record folder the disk supervisor chose, and the record plans of the windows, which it
// evaluates against a clock that tests replace.
#pragma once

#include "crecordplan.h"
#include "ovkclient.h"

#include <QDateTime>
#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class CRecordSettingsStore
{
public:
    using Clock = std::function<QDateTime()>;
    using PlanMap = std::map<int, std::unique_ptr<CRecordPlan>>;

    // The process's store, made at the first call and never destroyed.
    static CRecordSettingsStore& instance();
    CRecordSettingsStore();

    // The settings lock. Members named ...Locked expect it held; the others take it.
    std::mutex& mutex() { return m_mutex; }
    OVK_RecordSettings& settingsLocked() { return m_settings; }
    std::string& recordFolderLocked() { return m_recordFolder; }
    PlanMap& plansLocked() { return m_plans; }

    OVK_RecordSettings settings();
    void setSettings(const OVK_RecordSettings& settings);
    std::list<std::string> disks();

    // Set by the disk supervisor while a record disk with room is chosen; read without the lock.
    bool diskReady() const { return m_diskReady; }
    void setDiskReady(bool ready) { m_diskReady = ready; }

    // A copy of the window's plan, or none when the window has no plan.
    std::optional<OVK_RecordPlan> plan(int window);

    // One pass of the plan thread: while a disk is ready, each plan in window order is checked
    // at the clock's time, under the settings lock, against the record folder.
    void checkPlans();
    void checkPlans(const QDateTime& now);
    void setClock(Clock clock);

private:
    std::mutex m_mutex;
    OVK_RecordSettings m_settings;
    std::atomic<bool> m_diskReady{false};
    std::string m_recordFolder;
    PlanMap m_plans;
    Clock m_clock;
};
