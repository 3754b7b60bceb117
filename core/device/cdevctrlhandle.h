// The front of device control: turns the talk, reboot and time exports into requests for the
// device-control module, and its results into the program's callbacks 1/7 and 1/9.
#pragma once

#include "processmessage.h"

#include <QObject>

class CDevCtrlHandle : public QObject
{
public:
    // Made on first use and kept until the process ends.
    static CDevCtrlHandle* instance();

    int startTalk(int deviceId);
    int stopTalk(int deviceId);
    int rebootDevice(int deviceId);
    int syncDeviceTime(int deviceId);

    // Notifications 21 (reboot) and 22 (time sync) from the event pump.
    void onNotify(const ProcessMessage& message);

private:
    CDevCtrlHandle() = default;
    int post(int code, int deviceId, intptr_t codec = 0);
};
