// Alarms and stalls typed on the devsim program's standard input, a line each:
//   alarm <device> <kind> <channel> [on|off]
//   stall <device> [on|off]
// A stall holds every answer of the device while on (its connections stay open). Blank lines and
// lines beginning with '#' are skipped; a bad line is told on the error stream and ignored.
#pragma once

#include "alarmkinds.h"

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

struct DevSimAlarmCommand
{
    int device = 0;
    DevSimAlarmKind kind = DevSimAlarmKind::Motion;
    int channel = 0;
    bool on = true;
    bool stall = false; // a stall line: device and on only
};

enum class AlarmLine
{
    Command,
    Blank,
    Bad,
};

// Reads one line (without its end) for the devices of the configuration.
AlarmLine parseAlarmLine(const std::string& line, const std::vector<DevSimDevice>& devices,
                         DevSimAlarmCommand* out, std::string* error);

// Reads lines from a file descriptor on a thread of its own until the end of the input or stop.
class AlarmConsole
{
public:
    using Raise = std::function<void(const DevSimAlarmCommand&)>;

    AlarmConsole(int fd, std::vector<DevSimDevice> devices, Raise raise, FILE* errors);
    ~AlarmConsole();
    AlarmConsole(const AlarmConsole&) = delete;
    AlarmConsole& operator=(const AlarmConsole&) = delete;

    bool start();
    void stop();
    // Raises the line's alarm, or tells why not; number counts the lines read, from 1.
    void takeLine(const std::string& line, int number);

private:
    void run();

    int m_fd;
    std::vector<DevSimDevice> m_devices;
    Raise m_raise;
    FILE* m_errors;
    int m_wakePipe[2] = {-1, -1};
    std::thread m_thread;
};
