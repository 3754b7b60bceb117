// A Dahua device on loopback for the fuzz targets: it answers every request the device layer
// sends with the bytes the target chooses, and writes only after it has read the request it
// answers, so what the layer reads does not depend on thread timing.
#pragma once

#include "dhwire.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

class FakeDahuaDevice
{
public:
    // The bytes that answer a request; empty closes the connection instead.
    using Reply = std::function<std::string(unsigned type, uint32_t sequence)>;

    FakeDahuaDevice()
    {
        m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            listen(m_listen, 16) != 0 ||
            getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &size) != 0)
            abort(); // the target cannot run without its device
        m_port = ntohs(a.sin_port);
        if (pipe2(m_wake, O_CLOEXEC) != 0)
            abort();
    }

    ~FakeDahuaDevice()
    {
        stop();
        close(m_listen);
        close(m_wake[0]);
        close(m_wake[1]);
    }

    uint16_t port() const { return m_port; }

    void start(Reply reply)
    {
        m_reply = std::move(reply);
        m_stopping = false;
        m_thread = std::thread([this] { serve(); });
    }

    // Ends the device's writes on the connections opened by a request of this type, so the
    // layer's reader comes to the end of what it was sent.
    void endWrites(unsigned firstType)
    {
        std::lock_guard lock(m_mutex);
        for (Connection& c : m_connections)
            if (c.firstType == firstType && !c.closed)
                shutdown(c.fd, SHUT_WR);
    }

    // Waits until the layer has closed a connection opened by a request of this type; the limit
    // only guards against a layer that never lets go.
    bool waitClosed(unsigned firstType, int limitMs)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(limitMs), [&] {
            for (const Connection& c : m_connections)
                if (c.firstType == firstType && c.closed)
                    return true;
            return false;
        });
    }

    // Stops serving and closes the device's side of every connection.
    void stop()
    {
        if (!m_thread.joinable())
            return;
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        const char byte = 0;
        if (write(m_wake[1], &byte, 1) != 1)
            abort();
        m_thread.join();
        char drain;
        while (read(m_wake[0], &drain, 1) != 1) {
        }
        std::lock_guard lock(m_mutex);
        for (Connection& c : m_connections)
            close(c.fd);
        m_connections.clear();
    }

private:
    struct Connection
    {
        int fd = -1;
        unsigned firstType = 0;
        bool closed = false;
    };

    void serve()
    {
        for (;;) {
            std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
            std::vector<size_t> which;
            {
                std::lock_guard lock(m_mutex);
                if (m_stopping)
                    return;
                for (size_t i = 0; i < m_connections.size(); ++i) {
                    if (m_connections[i].closed)
                        continue;
                    fds.push_back({m_connections[i].fd, POLLIN, 0});
                    which.push_back(i);
                }
            }
            if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
                return;
            if (fds[0].revents)
                return;
            if (fds[1].revents & POLLIN) {
                const int fd = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0) {
                    std::lock_guard lock(m_mutex);
                    m_connections.push_back({fd, 0, false});
                }
            }
            for (size_t i = 2; i < fds.size(); ++i)
                if (fds[i].revents)
                    answer(which[i - 2]);
        }
    }

    // Reads one request of a connection and answers it.
    void answer(size_t index)
    {
        int fd;
        {
            std::lock_guard lock(m_mutex);
            fd = m_connections[index].fd;
        }
        uint8_t header[DHW_HEADER_SIZE];
        std::vector<uint8_t> payload;
        bool ok = readAll(fd, header, sizeof header);
        const uint32_t length = ok ? dhwGet32(header + 12) : 0;
        if (ok && length > 4096)
            ok = false;
        if (ok) {
            payload.resize(length);
            ok = readAll(fd, payload.data(), length);
        }
        if (!ok) {
            markClosed(index);
            return;
        }
        const unsigned type = header[5];
        {
            std::lock_guard lock(m_mutex);
            if (m_connections[index].firstType == 0)
                m_connections[index].firstType = type;
        }
        const std::string bytes = m_reply(type, dhwGet32(header + 8));
        if (bytes.empty()) {
            shutdown(fd, SHUT_RDWR);
            return;
        }
        sendAll(fd, bytes);
        // A live stream carries one request: all that follows its answer is in these bytes.
        if (type == DHW_STREAM_OPEN_REQ)
            shutdown(fd, SHUT_WR);
    }

    void markClosed(size_t index)
    {
        {
            std::lock_guard lock(m_mutex);
            m_connections[index].closed = true;
        }
        m_changed.notify_all();
    }

    // The layer writes each request whole, so a request is read without a time limit of its
    // own; a connection the layer ends or resets ends the read.
    static bool readAll(int fd, uint8_t* data, size_t size)
    {
        size_t done = 0;
        while (done < size) {
            const ssize_t n = recv(fd, data + done, size - done, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += size_t(n);
        }
        return true;
    }

    static void sendAll(int fd, const std::string& bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            done += size_t(n);
        }
    }

    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    uint16_t m_port = 0;
    Reply m_reply;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopping = false;
    std::vector<Connection> m_connections;
};

// The pieces of a fuzz input: each a 16-bit little-endian length and that many bytes (fewer
// when the input ends first).
inline std::vector<std::string> splitPieces(const uint8_t* data, size_t size)
{
    std::vector<std::string> pieces;
    size_t at = 0;
    while (at + 2 <= size) {
        const size_t length = size_t(data[at]) | size_t(data[at + 1]) << 8;
        at += 2;
        const size_t take = std::min(length, size - at);
        pieces.emplace_back(reinterpret_cast<const char*>(data + at), take);
        at += take;
    }
    return pieces;
}

// The inverse of splitPieces, for the seeds.
inline std::string joinPieces(const std::vector<std::string>& pieces)
{
    std::string out;
    for (const std::string& p : pieces) {
        out += char(p.size() & 0xff);
        out += char(p.size() >> 8);
        out += p;
    }
    return out;
}

// One message of the dialect, as a device writes it.
inline std::string dhwMessage(unsigned type, uint32_t sequence, const std::string& payload)
{
    std::string out(DHW_HEADER_SIZE, '\0');
    dhwWriteHeader(reinterpret_cast<uint8_t*>(out.data()), type, sequence,
                   uint32_t(payload.size()));
    return out + payload;
}
