// The devsim program's JSON configuration: the emulator's settings, its devices and the
// recordings each device's channels hold, its ONVIF cameras and its cloud service.
#pragma once

#include "alarmschedule.h"
#include "cloudservice.h"
#include "devsim.h"
#include "onvifdevicesim.h"
#include "ptzlog.h"

#include <QByteArray>
#include <QDateTime>
#include <optional>
#include <string>
#include <vector>

struct DevSimRecording
{
    int device = 0; // index in the configuration's devices
    int channel = 0;
    int64_t begin = 0; // seconds since 1970
    int count = 1;
    int seconds = 600;
    int type = 3;
};

struct DevSimCloudAccount
{
    std::string name;
    std::string password;
    std::vector<CloudService::Device> devices;
};

struct DevSimCloud
{
    int port = 0;
    std::vector<DevSimCloudAccount> accounts;
};

struct DevSimJson
{
    DevSimConfig config;
    std::vector<DevSimRecording> recordings;
    std::vector<std::vector<DevSimLogEntry>> logs; // per device
    std::vector<DevSimAlarmPlan> alarms;
    std::vector<devsim::OnvifSimConfig> onvifCameras;
    std::optional<DevSimCloud> cloud; // none: no cloud service
};

// Reads a configuration; now gives the day of a "begin" that names a time of day only. False
// with the reason in *error when the text is not a configuration the emulator can play.
bool readDevSimJson(const QByteArray& json, const QDateTime& now, DevSimJson* out,
                    std::string* error);
// Gives the started emulator's devices their recordings.
void addRecordings(DevSim& sim, const std::vector<DevSimRecording>& recordings);
// Gives the started emulator's devices their logs.
void addLogs(DevSim& sim, const std::vector<std::vector<DevSimLogEntry>>& logs);
