// A helper program a test runs beside itself, started with posix_spawn. QProcess starts its
// children with a clone that shares the test's memory, and the child's first steps run on the
// starting thread's ThreadSanitizer state: every later handover of that thread looks like a
// race. posix_spawn's child runs no checked code before the program replaces it.
#pragma once

#include "waitfor.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

class SpawnedProcess
{
public:
    // The child's standard stream the test holds; the other output and the errors go to the
    // output file (or nowhere), the input is empty.
    enum class Pipe
    {
        None,
        Input,
        Output,
    };

    SpawnedProcess() = default;
    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;
    ~SpawnedProcess()
    {
        kill();
        closePipe();
    }

    // Starts the program, found on PATH, in this process's environment with these variables
    // changed (an empty value removes one); false when it cannot be started.
    bool start(const std::vector<std::string>& argv, Pipe pipe = Pipe::None,
               const std::map<std::string, std::string>& environment = {},
               const std::string& outputFile = {})
    {
        if (m_pid > 0 || argv.empty())
            return false;
        int fds[2] = {-1, -1};
        if (pipe != Pipe::None && ::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const int childEnd = pipe == Pipe::Input ? fds[0] : fds[1];
        const char* output = outputFile.empty() ? "/dev/null" : outputFile.c_str();
        if (pipe == Pipe::Input)
            posix_spawn_file_actions_adddup2(&actions, childEnd, STDIN_FILENO);
        else
            posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, output,
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (pipe == Pipe::Output)
            posix_spawn_file_actions_adddup2(&actions, childEnd, STDOUT_FILENO);
        else
            posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);

        std::vector<std::string> env;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            if (!environment.count(text.substr(0, text.find('='))))
                env.push_back(text);
        }
        for (const auto& [name, value] : environment)
            if (!value.empty())
                env.push_back(name + '=' + value);
        const std::vector<char*> args = pointers(argv);
        const std::vector<char*> envp = pointers(env);

        const int result =
            posix_spawnp(&m_pid, argv[0].c_str(), &actions, nullptr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (pipe != Pipe::None) {
            ::close(childEnd);
            m_pipe = pipe == Pipe::Input ? fds[1] : fds[0];
        }
        if (result != 0) {
            m_pid = -1;
            closePipe();
            return false;
        }
        return true;
    }

    bool running()
    {
        if (m_pid <= 0)
            return false;
        int status = 0;
        const pid_t ended = waitpid(m_pid, &status, WNOHANG);
        if (ended == 0)
            return true;
        finish(ended == m_pid ? status : -1);
        return false;
    }

    // Waits up to ms milliseconds for the end; true when the program exited on its own with 0.
    bool waitForSuccess(int ms)
    {
        if (!waitFor([this] { return !running(); }, ms))
            return false;
        return m_exitCode == 0;
    }

    void terminate()
    {
        if (running())
            ::kill(m_pid, SIGTERM);
    }

    // Kills the program and reaps it.
    void kill()
    {
        if (!running())
            return;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        finish(waitpid(m_pid, &status, 0) == m_pid ? status : -1);
    }

    // Appends what the program wrote to its output pipe within about ms milliseconds.
    void read(std::string* out, int ms)
    {
        pollfd fd{m_pipe, POLLIN, 0};
        if (m_pipe < 0 || poll(&fd, 1, ms) <= 0)
            return;
        char buffer[16384];
        const ssize_t n = ::read(m_pipe, buffer, sizeof buffer);
        if (n > 0)
            out->append(buffer, size_t(n));
    }

    // Writes all of data to the program's input pipe.
    bool write(const void* data, size_t size)
    {
        // A program that has gone fails the write instead of ending the test.
        std::signal(SIGPIPE, SIG_IGN);
        const char* bytes = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t n = ::write(m_pipe, bytes, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            bytes += n;
            size -= size_t(n);
        }
        return true;
    }

    void closePipe()
    {
        if (m_pipe >= 0)
            ::close(m_pipe);
        m_pipe = -1;
    }

private:
    static std::vector<char*> pointers(const std::vector<std::string>& texts)
    {
        std::vector<char*> list;
        for (const std::string& text : texts)
            list.push_back(const_cast<char*>(text.c_str()));
        list.push_back(nullptr);
        return list;
    }

    void finish(int status)
    {
        m_exitCode = status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        m_pid = -1;
    }

    pid_t m_pid = -1;
    int m_pipe = -1;
    int m_exitCode = -1;
};
