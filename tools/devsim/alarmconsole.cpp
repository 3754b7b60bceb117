/*
 * Turns lines of text from a file descriptor into alarm and stall commands and hands them to a
 * callback. start opens a pipe and runs the reading thread, which polls the input and the pipe
 * together, cuts the bytes into lines and gives them to takeLine. That parses a line and then
 * either calls the callback, on the reading thread, or prints an error with the line's number.
 * stop writes to the pipe to end a blocked poll, joins the thread and closes both ends.
 */
#include "alarmconsole.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <unistd.h>

namespace {

constexpr const char* kUsage =
    "alarm <device> <kind> <channel> [on|off], or stall <device> [on|off]";
constexpr size_t kLongestLine = 1024;

// A whole decimal number, nothing around it.
bool wholeNumber(const std::string& word, int* out)
{
    // Nine digits at most keep the value within int, so stoi cannot throw; a sign is refused too,
    // so the result is never negative.
    if (word.empty() || word.size() > 9 ||
        word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *out = std::stoi(word);
    return true;
}

} // namespace

AlarmLine parseAlarmLine(const std::string& line, const std::vector<DevSimDevice>& devices,
                         DevSimAlarmCommand* out, std::string* error)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    if (words.empty() || words.front().front() == '#')
        return AlarmLine::Blank;
    const bool stall = words.front() == "stall";
    const size_t least = stall ? 2 : 4;
    // One optional word may follow the least: "stall 0" and "stall 0 off" both pass, as does an
    // alarm line of 4 or 5 words.
    if ((words.front() != "alarm" && !stall) || words.size() < least || words.size() > least + 1) {
        *error = std::string("expected ") + kUsage;
        return AlarmLine::Bad;
    }
    DevSimAlarmCommand c;
    c.stall = stall;
    if (!wholeNumber(words[1], &c.device) || c.device >= int(devices.size())) {
        *error = devices.empty() ? std::string("there is no device")
                                 : "device must be 0-" + std::to_string(devices.size() - 1);
        return AlarmLine::Bad;
    }
    const auto onOff = [&](size_t at) {
        if (words.size() > at && words[at] != "on" && words[at] != "off") {
            *error = "state must be on or off";
            return false;
        }
        // A missing state word means on.
        c.on = words.size() <= at || words[at] == "on";
        return true;
    };
    if (stall) {
        if (!onOff(2))
            return AlarmLine::Bad;
        *out = c;
        return AlarmLine::Command;
    }
    if (!alarmKindFromName(words[2], &c.kind)) {
        *error = "kind must be one of: " + alarmKindNames();
        return AlarmLine::Bad;
    }
    // A channel that is no number becomes -1, which checkAlarm refuses with the same range message
    // as one too high.
    if (!wholeNumber(words[3], &c.channel))
        c.channel = -1;
    if (!checkAlarm(devices[size_t(c.device)], c.kind, c.channel, error))
        return AlarmLine::Bad;
    if (!onOff(4))
        return AlarmLine::Bad;
    *out = c;
    return AlarmLine::Command;
}

AlarmConsole::AlarmConsole(int fd, std::vector<DevSimDevice> devices, Raise raise, FILE* errors)
    : m_fd(fd), m_devices(std::move(devices)), m_raise(std::move(raise)), m_errors(errors)
{}

AlarmConsole::~AlarmConsole()
{
    stop();
}

bool AlarmConsole::start()
{
    // A thread that has reached the end of its input is still joinable, so start begins no new one
    // until stop has joined it.
    if (m_thread.joinable())
        return true;
    if (pipe2(m_wakePipe, O_CLOEXEC) != 0)
        return false;
    m_thread = std::thread(&AlarmConsole::run, this);
    return true;
}

void AlarmConsole::stop()
{
    if (m_thread.joinable()) {
        const char wake = 0;
        while (write(m_wakePipe[1], &wake, 1) < 0 && errno == EINTR) {
        }
        m_thread.join();
    }
    // Closed only after the join, since the thread polls the read end; the -1 lets a second stop,
    // such as the destructor's, pass over them.
    for (int& fd : m_wakePipe) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
}

void AlarmConsole::takeLine(const std::string& line, int number)
{
    DevSimAlarmCommand command;
    std::string error;
    switch (parseAlarmLine(line, m_devices, &command, &error)) {
    case AlarmLine::Command:
        m_raise(command);
        break;
    case AlarmLine::Bad:
        fprintf(m_errors, "devsim: line %d: %s: %s\n", number, line.c_str(), error.c_str());
        fflush(m_errors);
        break;
    case AlarmLine::Blank:
        break;
    }
}

void AlarmConsole::run()
{
    std::string pending;
    bool skipping = false; // the rest of an overlong line
    int number = 0;
    char buffer[512];
    for (;;) {
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Looked at before the input, so stop wins even while lines are waiting; an unfinished
        // line is then dropped.
        if (fds[1].revents != 0)
            return;
        const ssize_t n = read(m_fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0) {
            // The last line may lack its end.
            if (!pending.empty() && !skipping)
                takeLine(pending, ++number);
            return;
        }
        pending.append(buffer, size_t(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            // This newline ends the overlong line, which took its number when it was reported, so
            // its tail is neither parsed nor counted again.
            if (skipping) {
                skipping = false;
                continue;
            }
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            takeLine(line, ++number);
        }
        // Input that never ends its line is no command: it is dropped, not kept growing.
        if (pending.size() > kLongestLine) {
            // A line of 5000 bytes overflows pending several times but gets one message and one
            // number.
            if (!skipping) {
                fprintf(m_errors, "devsim: line %d: longer than %zu bytes\n", ++number,
                        kLongestLine);
                fflush(m_errors);
            }
            skipping = true;
            pending.clear();
        }
    }
}
