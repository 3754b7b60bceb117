// The record plan of one live window: on which days and between which seconds of the day the
// window records on its own, and the check that asks the preview handle to start or stop it.
#pragma once

#include "ovkclient.h"

#include <QDateTime>
#include <mutex>
#include <string>

class CRecordPlan
{
public:
    explicit CRecordPlan(int window = 0);
    explicit CRecordPlan(const OVK_RecordPlan& plan);

    OVK_RecordPlan record() const;
    // Takes the caller's five fields.
    void update(const OVK_RecordPlan& plan);
    // Takes a stored row's values; a loaded plan records on every day of the week.
    void setStored(bool enable, int begin, int end);

    // True when the plan wants its window recording at that local time: enabled, today is one of
    // its days and the second of the day lies in [begin, end] (begin = end = 0: the whole day).
    static bool wantsRecording(const OVK_RecordPlan& plan, const QDateTime& now);

    // Asks the preview handle to start the window's plan recording into folder, or to stop it.
    void check(const QDateTime& now, const std::string& folder) const;

private:
    mutable std::mutex m_mutex;
    OVK_RecordPlan m_plan;
};
