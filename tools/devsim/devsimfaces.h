// What the devsim program plays from its configuration: the native and Dahua devices with their
// recordings, logs and scheduled alarms, the ONVIF cameras and the cloud service with its
// accounts.
#pragma once

#include "alarmconsole.h"
#include "alarmschedule.h"
#include "devsimjson.h"

#include <memory>
#include <string>
#include <vector>

class DevSimFaces
{
public:
    // The alarm schedule runs on clock, from start() on.
    explicit DevSimFaces(DevSimJson json, AlarmScheduler::Clock clock = AlarmScheduler::steadyMs);
    ~DevSimFaces();
    DevSimFaces(const DevSimFaces&) = delete;
    DevSimFaces& operator=(const DevSimFaces&) = delete;

    // Starts every face, fills the recordings and logs and begins the alarm schedule; false with
    // the reason in *error, nothing left running.
    bool start(std::string* error);
    void stop();

    // Raises (or ends) an alarm of a device in the device's dialect.
    void raise(const DevSimAlarmCommand& command);
    // The schedule looks at its clock again at once.
    void wakeSchedule() { m_schedule.wake(); }

    DevSim& devices() { return m_devices; }
    const devsim::OnvifDeviceSim& camera(int index) const { return *m_cameras[size_t(index)]; }
    // Null when the configuration has no cloud.
    CloudService* cloud() const { return m_cloud.get(); }

    // Where each face listens, a line each: "device <n> port <p>", "relay port <p>",
    // "search port <p>", then "onvif <n> port <p>", "onvif <n> discovery port <p>",
    // "onvif <n> rtsp port <p>" for each camera and "cloud port <p>".
    std::string listening() const;

private:
    DevSimJson m_json;
    DevSim m_devices;
    std::vector<std::unique_ptr<devsim::OnvifDeviceSim>> m_cameras;
    std::unique_ptr<CloudService> m_cloud;
    AlarmScheduler m_schedule;
};
