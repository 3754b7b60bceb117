// Turns a device record query of the program into a request of the playback module; the files
// found come back as callbacks 1/12.
#pragma once

#include <QObject>
#include <cstdint>

class CNetManager : public QObject
{
    Q_OBJECT

public:
    static CNetManager* instance();

    // Posts the search request (code 402); 0.
    int queryDeviceRecord(int deviceId, int channel, int64_t begin, int64_t end, int recordType,
                          int serial);

private:
    CNetManager() = default;
};
