// What the kernel says a thread of this process is doing: a test that forces an interleaving
// waits until one thread sleeps (on a lock, a join, a pipe) before it lets the next one go.
#pragma once

#include "waitfor.h"

#include <fstream>
#include <iterator>
#include <string>
#include <sys/types.h>
#include <unistd.h>

inline bool threadSleeps(pid_t tid)
{
    std::ifstream file("/proc/self/task/" + std::to_string(tid) + "/stat");
    const std::string stat{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The state follows the command's name, which is in parentheses and may hold anything.
    const size_t end = stat.rfind(')');
    return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] == 'S';
}

inline bool waitUntilSleeping(pid_t tid)
{
    return waitFor([tid] { return threadSleeps(tid); });
}
