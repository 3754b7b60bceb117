/*
 * Keeps the recording settings, the record folder and the plan map behind one mutex, with the disk
 * flag as a separate atomic. Getters hand out copies, so callers never hold references into locked
 * data. A plan pass first reads the clock, then visits the plans by key; the settings lock is
 * taken before a plan's own lock.
 */
#include "crecordsettingsstore.h"

#include "lockedvalue.h"

CRecordSettingsStore& CRecordSettingsStore::instance()
{
    static CRecordSettingsStore* store = new CRecordSettingsStore;
    return *store;
}

CRecordSettingsStore::CRecordSettingsStore() : m_clock([] { return QDateTime::currentDateTime(); })
{}

OVK_RecordSettings CRecordSettingsStore::settings()
{
    return lockedCopy(m_mutex, m_settings);
}

void CRecordSettingsStore::setSettings(const OVK_RecordSettings& settings)
{
    lockedAssign(m_mutex, m_settings, settings);
}

std::list<std::string> CRecordSettingsStore::disks()
{
    return lockedCopy(m_mutex, m_settings.Disks);
}

std::optional<OVK_RecordPlan> CRecordSettingsStore::plan(int window)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_plans.find(window);
    if (it == m_plans.end())
        return std::nullopt;
    return it->second->record();
}

void CRecordSettingsStore::checkPlans()
{
    // Copied out so that the clock function runs without the settings lock.
    Clock clock;
    {
        std::lock_guard lock(m_mutex);
        clock = m_clock;
    }
    checkPlans(clock());
}

void CRecordSettingsStore::checkPlans(const QDateTime& now)
{
    if (!m_diskReady)
        return;
    // The lock is taken per plan, so the walk goes on by key when plans are added meanwhile.
    std::optional<int> last;
    for (;;) {
        std::lock_guard lock(m_mutex);
        // upper_bound finds the next larger key even if the map grew: after window 2, a window 3
        // added meanwhile is still visited, while a new window 1 waits for the next pass.
        auto it = last ? m_plans.upper_bound(*last) : m_plans.begin();
        if (it == m_plans.end())
            return;
        last = it->first;
        it->second->check(now, m_recordFolder);
    }
}

void CRecordSettingsStore::setClock(Clock clock)
{
    std::lock_guard lock(m_mutex);
    m_clock = std::move(clock);
}
