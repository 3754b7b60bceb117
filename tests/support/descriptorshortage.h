// Leaves the process only a few free file descriptors while it lives, as when it has run out of
// them: the soft limit comes down to just above the highest descriptor open and every free
// number below it is taken.
#pragma once

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

class DescriptorShortage
{
public:
    explicit DescriptorShortage(int spare = 0)
    {
        getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = static_cast<rlim_t>(highestOpen() + 1 + spare);
        m_lowered = lowered.rlim_cur < m_saved.rlim_cur && setrlimit(RLIMIT_NOFILE, &lowered) == 0;
        for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            m_taken.push_back(fd);
        for (int i = 0; i < spare && !m_taken.empty(); ++i) {
            close(m_taken.back());
            m_taken.pop_back();
        }
    }
    ~DescriptorShortage()
    {
        for (const int fd : m_taken)
            close(fd);
        if (m_lowered)
            setrlimit(RLIMIT_NOFILE, &m_saved);
    }
    DescriptorShortage(const DescriptorShortage&) = delete;
    DescriptorShortage& operator=(const DescriptorShortage&) = delete;

private:
    static int highestOpen()
    {
        int highest = 2;
        DIR* dir = opendir("/proc/self/fd");
        if (!dir)
            return highest;
        const int own = dirfd(dir);
        while (const dirent* entry = readdir(dir)) {
            const int fd = atoi(entry->d_name);
            if (fd != own && fd > highest)
                highest = fd;
        }
        closedir(dir);
        return highest;
    }

    rlimit m_saved{};
    bool m_lowered = false;
    std::vector<int> m_taken;
};
