// The PTZ commands and device logs of the emulated devices: records every PTZ command a device
// takes (tests read them back) and serves each device's log in pages.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct DevSimPtzCommand
{
    enum Form
    {
        Basic,    // p0 the speed, flag the stop flag
        Special,  // no command (-1); p0-p2 and flag as sent
        Extended, // command, p0-p2 and flag as sent
    };
    Form form = Basic;
    int32_t channel = 0;
    int32_t command = 0;
    int32_t p0 = 0, p1 = 0, p2 = 0;
    int32_t flag = 0;
};

struct DevSimLogEntry
{
    std::string type; // at most 23 characters reach the client
    std::string user;
    std::string data;                                 // at most 67 characters
    std::array<int32_t, 6> time{1970, 1, 1, 0, 0, 0}; // year, month, day, hour, minute, second
    int32_t kind = 0; // a query with a log type other than 0 finds only entries of that kind
};

class DevSimPtzLog
{
public:
    // Channels (analog plus digital) of each device.
    explicit DevSimPtzLog(std::vector<int> channels);

    static bool handles(unsigned type);
    // The answer payload to a request of the device.
    std::vector<uint8_t> handle(int device, unsigned type, const uint8_t* payload);

    std::vector<DevSimPtzCommand> ptzCommands(int device) const;
    // The device's log; an entry's position is its index.
    void setLog(int device, std::vector<DevSimLogEntry> entries);
    // Pages asked for (first pieces only).
    int logPages(int device) const;

private:
    std::vector<uint8_t> ptz(int device, unsigned type, const uint8_t* payload);
    std::vector<uint8_t> logPiece(int device, const uint8_t* payload);

    mutable std::mutex m_mutex;
    std::vector<int> m_channels;
    std::vector<std::vector<DevSimPtzCommand>> m_ptz;
    std::vector<std::vector<DevSimLogEntry>> m_logs;
    std::vector<int> m_pages;
};
