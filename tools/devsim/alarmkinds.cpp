/*
 * Keeps one table that ties an alarm kind to its name and to its event number in either dialect,
 * and answers questions about kinds from it. Names are searched for row by row, while a known kind
 * is used directly as an index. checkAlarm joins the table with a device's channel and input
 * counts to decide whether the device can raise the alarm.
 */
#include "alarmkinds.h"

namespace {

struct KindRow
{
    DevSimAlarmKind kind;
    const char* name;
    int nativeEvent; // docs/wire-protocol.md
    int dahuaEvent;  // docs/wire-protocol-dahua.md; 0 the dialect has none
};

// Rows must stand in the order of the enum, since rowOf uses the kind as the index; a row out of
// place would give another kind's name and numbers.
const KindRow kKinds[] = {
    {DevSimAlarmKind::VideoLoss, "videoloss", 5, 3},
    {DevSimAlarmKind::External, "external", 1, 1},
    {DevSimAlarmKind::Motion, "motion", 4, 2},
    {DevSimAlarmKind::Analysis, "analysis", 25, 0},
    {DevSimAlarmKind::Blind, "blind", 6, 4},
    {DevSimAlarmKind::DiskFull, "diskfull", 12, 5},
    {DevSimAlarmKind::DiskError, "diskerror", 11, 5},
};

const KindRow& rowOf(DevSimAlarmKind kind)
{
    return kKinds[static_cast<size_t>(kind)];
}

} // namespace

bool alarmKindFromName(const std::string& name, DevSimAlarmKind* kind)
{
    for (const KindRow& row : kKinds) {
        if (name == row.name) {
            *kind = row.kind;
            return true;
        }
    }
    return false;
}

const char* alarmKindName(DevSimAlarmKind kind)
{
    return rowOf(kind).name;
}

std::string alarmKindNames()
{
    std::string names;
    for (const KindRow& row : kKinds)
        names += std::string(names.empty() ? "" : " ") + row.name;
    return names;
}

bool checkAlarm(const DevSimDevice& device, DevSimAlarmKind kind, int channel, std::string* error)
{
    if (device.vendor == DevSimDevice::kDahua && rowOf(kind).dahuaEvent == 0) {
        *error = std::string("a Dahua device has no ") + alarmKindName(kind) + " alarm";
        return false;
    }
    const bool input = kind == DevSimAlarmKind::External;
    // With 4 analog and 2 digital channels the range is 0-5, for the disk kinds too; a count of 0
    // refuses every channel.
    const int count = input ? device.alarmInputs : device.analogChannels + device.digitalChannels;
    if (channel < 0 || channel >= count) {
        *error = std::string(input ? "alarm input" : "channel") +
                 (count > 0 ? " must be 0-" + std::to_string(count - 1)
                            : " cannot be given: the device has none");
        return false;
    }
    return true;
}

int alarmEvent(const DevSimDevice& device, DevSimAlarmKind kind)
{
    return device.vendor == DevSimDevice::kDahua ? rowOf(kind).dahuaEvent : rowOf(kind).nativeEvent;
}

int alarmState(DevSimAlarmKind kind, bool on)
{
    // External gives 1 for on and 0 for off; motion gives 0 for on and 1 for off.
    const int begins = kind == DevSimAlarmKind::External ? 1 : 0;
    return on ? begins : 1 - begins;
}
