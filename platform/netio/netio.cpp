/*
 * Opens IPv4 TCP connections and moves exact byte counts over them under time limits. parseAddress
 * fills the address that connectTo needs, and the socket connectTo returns then goes to the send
 * and receive functions, none of which closes it, so the caller owns it. Nothing is kept between
 * calls. A deadline is an absolute time point, so one deadline can cover several reads in a row.
 */
#include "netio.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace netio {

int remainingMs(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Clamped because poll takes a negative time-out as "wait forever". The cast drops fractions,
    // so 0.9 ms left already counts as 0.
    return left < 0 ? 0 : int(left);
}

bool parseAddress(const char* text, int port, sockaddr_in* out)
{
    // The checks come before the cast to 16 bits, which would turn 65537 into port 1.
    if (!text || port <= 0 || port > 65535)
        return false;
    *out = {};
    out->sin_family = AF_INET;
    out->sin_port = htons(uint16_t(port));
    return inet_pton(AF_INET, text, &out->sin_addr) == 1;
}

int connectTo(const sockaddr_in& address, int timeoutMs, Result* why)
{
    // Non-blocking from the start, so that poll and not connect itself bounds the wait.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        *why = Result::Failed;
        return -1;
    }
    int rc = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (rc != 0 && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        rc = poll(&p, 1, timeoutMs);
        if (rc == 0) {
            close(fd);
            *why = Result::Timeout;
            return -1;
        }
        // A refused connection also wakes poll, so only SO_ERROR tells success from failure.
        int soError = 0;
        socklen_t len = sizeof soError;
        rc = (rc > 0 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) == 0 && soError == 0)
                 ? 0
                 : -1;
    }
    if (rc != 0) {
        close(fd);
        *why = Result::Failed;
        return -1;
    }
    // Back to blocking: sendAll treats a full send buffer as a failure and does not wait for room.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // 2500 ms becomes 2 s and 500000 µs.
    const timeval sendLimit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
    *why = Result::Ok;
    return fd;
}

bool sendAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE that could end the process.
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

Result recvExact(int fd, uint8_t* data, size_t size, const Clock::time_point* deadline)
{
    while (size > 0) {
        // Without a time limit a blocking socket's read waits by itself; with one, what has
        // arrived is taken at once and only the rest is waited for.
        const ssize_t n = recv(fd, data, size, deadline ? MSG_DONTWAIT : 0);
        if (n > 0) {
            data += n;
            size -= size_t(n);
            continue;
        }
        if (n == 0)
            return Result::Failed;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return Result::Failed;
        // Reached only when nothing is waiting, so bytes already received are still taken after
        // the deadline.
        pollfd p{fd, POLLIN, 0};
        const int rc = poll(&p, 1, deadline ? remainingMs(*deadline) : -1);
        // The next round works out the remaining time afresh, so signals do not stretch the limit.
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc == 0)
            return Result::Timeout;
        if (rc < 0)
            return Result::Failed;
    }
    return Result::Ok;
}

bool recvAll(int fd, uint8_t* data, size_t size)
{
    return recvExact(fd, data, size) == Result::Ok;
}

int connectTo(const sockaddr_in& address, int timeoutMs, const ErrorWords& words, int32_t* error)
{
    Result why;
    const int fd = connectTo(address, timeoutMs, &why);
    if (fd < 0)
        *error = why == Result::Timeout ? words.connectTimeout : words.connectFailed;
    return fd;
}

int32_t recvExact(int fd, uint8_t* data, size_t size, const Clock::time_point* deadline,
                  const ErrorWords& words)
{
    switch (recvExact(fd, data, size, deadline)) {
    case Result::Ok:
        return words.ok;
    case Result::Timeout:
        return words.timeout;
    default:
        return words.lost;
    }
}

} // namespace netio
