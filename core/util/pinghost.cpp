/*
 * Sends one ICMP echo request and sorts what comes back into a PingOutcome. pingHostDetailed
 * resolves the host, opens a datagram or raw socket, sends the request and leaves the rest to
 * waitForAnswer. The raw flag decides two things throughout: whether answers start with an IP
 * header, and whether the identifier to match is the process's own or the one the system assigned.
 * On a datagram socket a time-exceeded answer comes through the error queue instead of as a normal
 * datagram.
 */
#include "pinghost.h"

#include "chostresolver.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <linux/errqueue.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// An 8-byte ICMP header and 32 filler bytes.
constexpr size_t kRequestSize = 40;
constexpr size_t kAnswerBuffer = 1024;
constexpr uint8_t kEchoRequest = 8;
constexpr uint8_t kEchoReply = 0;
constexpr uint8_t kTimeExceeded = 11;

uint16_t read16(const uint8_t* p)
{
    return uint16_t(p[0] << 8 | p[1]);
}

bool refusedForRights(int error)
{
    return error == EACCES || error == EPERM;
}

// Closes the socket on every way out.
class SocketGuard
{
public:
    explicit SocketGuard(int fd) : m_fd(fd) {}
    ~SocketGuard()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    SocketGuard(const SocketGuard&) = delete;
    SocketGuard& operator=(const SocketGuard&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// The checksum is computed while its own field is still zero, as the standard requires, so it must
// come last. It is copied without a byte swap because internetChecksum adds the words in memory
// order.
void buildRequest(uint8_t* packet, uint16_t identifier, uint16_t sequence)
{
    std::memset(packet, 0, kRequestSize);
    packet[0] = kEchoRequest;
    packet[4] = uint8_t(identifier >> 8);
    packet[5] = uint8_t(identifier);
    packet[6] = uint8_t(sequence >> 8);
    packet[7] = uint8_t(sequence);
    std::memset(packet + 8, 'E', kRequestSize - 8);
    const uint16_t sum = internetChecksum(packet, kRequestSize);
    std::memcpy(packet + 2, &sum, sizeof sum);
}

// A time-exceeded answer to a datagram socket's request arrives on its error queue.
bool errorQueueHoldsTimeExceeded(int fd)
{
    uint8_t data[kAnswerBuffer];
    uint8_t control[512];
    iovec io{data, sizeof data};
    msghdr message{};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    // Only the control data is examined; the datagram itself lands in data and is ignored.
    // MSG_DONTWAIT makes an empty queue return at once.
    if (recvmsg(fd, &message, MSG_ERRQUEUE | MSG_DONTWAIT) < 0)
        return false;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_RECVERR)
            continue;
        const auto* error = reinterpret_cast<const sock_extended_err*>(CMSG_DATA(c));
        if (error->ee_origin == SO_EE_ORIGIN_ICMP && error->ee_type == kTimeExceeded)
            return true;
    }
    return false;
}

PingOutcome waitForAnswer(int fd, bool raw, const in_addr& destination, uint16_t identifier,
                          uint16_t sequence, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    // One deadline for the whole wait, so foreign ICMP traffic cannot prolong it.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // The count is cut to whole milliseconds, so less than one left ends the wait, and a
        // timeoutMs of zero or less never reaches poll.
        if (left <= 0)
            return PingOutcome::NoAnswer;
        pollfd waiting{fd, POLLIN, 0};
        const int ready = poll(&waiting, 1, int(left));
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return PingOutcome::Failed;
        }
        if (ready == 0)
            return PingOutcome::NoAnswer;
        if (waiting.revents & POLLERR) {
            if (errorQueueHoldsTimeExceeded(fd))
                return PingOutcome::Answered;
            // Other queued errors, such as an unreachable host, do not end the ping; it waits on
            // for the deadline.
            continue;
        }
        uint8_t answer[kAnswerBuffer];
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t got = recvfrom(fd, answer, sizeof answer, MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (got < 0) {
            // poll may report data that is gone by the time it is read; the loop then waits again
            // instead of failing.
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return PingOutcome::Failed;
        }
        if (!isEchoAnswer(answer, size_t(got), raw, identifier, sequence))
            continue;
        // An echo reply from another address answers some other ping of this process.
        const size_t offset = raw ? size_t(answer[0] & 0x0F) * 4 : 0;
        // Only echo replies are compared with the destination, since a time-exceeded message comes
        // from a router on the way. isEchoAnswer has already checked that offset lies inside the
        // received bytes.
        if (answer[offset] == kEchoReply && from.sin_addr.s_addr != destination.s_addr)
            continue;
        return PingOutcome::Answered;
    }
}

} // namespace

uint16_t internetChecksum(const uint8_t* data, size_t length)
{
    uint32_t sum = 0;
    size_t i = 0;
    for (; i + 1 < length; i += 2) {
        uint16_t word;
        std::memcpy(&word, data + i, sizeof word);
        sum += word;
    }
    if (i < length)
        sum += data[i];
    // Adds the carries back until 16 bits remain. One pass may not do: 0x1FFFF becomes 0x10000 and
    // then 1.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return uint16_t(~sum);
}

bool isEchoAnswer(const uint8_t* datagram, size_t length, bool withIpHeader, uint16_t identifier,
                  uint16_t sequence)
{
    if (!datagram || length == 0)
        return false;
    // The low four bits of an IP header's first byte give its length in 32-bit words: 0x45 means 5
    // words, 20 bytes.
    const size_t icmp = withIpHeader ? size_t(datagram[0] & 0x0F) * 4 : 0;
    if (length < icmp + 8)
        return false;
    size_t quoted = icmp;
    if (datagram[icmp] == kTimeExceeded) {
        const size_t innerIp = icmp + 8;
        if (length < innerIp + 1)
            return false;
        // A time-exceeded message carries the IP header and first 8 bytes of the datagram that
        // expired. With two 20-byte headers, the inner one starts at 28 and the quoted request at
        // 48, so 56 bytes are needed. Identifier and sequence are then read from the quoted
        // request, not from the outer message.
        quoted = innerIp + size_t(datagram[innerIp] & 0x0F) * 4;
        if (length < quoted + 8 || datagram[quoted] != kEchoRequest)
            return false;
    } else if (datagram[icmp] != kEchoReply) {
        return false;
    }
    return read16(datagram + quoted + 4) == identifier && read16(datagram + quoted + 6) == sequence;
}

PingOutcome pingHostDetailed(const char* host, int timeoutMs)
{
    if (!host)
        return PingOutcome::BadHost;
    const auto destination = CHostResolver::resolve(host);
    if (!destination)
        return PingOutcome::BadHost;

    bool raw = false;
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    // Only a refusal for lack of rights leads to the raw socket; any other error is reported as
    // Failed below.
    if (fd < 0 && refusedForRights(errno)) {
        raw = true;
        fd = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    }
    // errno belongs to the last socket call made, so NoPermission means that the raw socket was
    // refused as well.
    if (fd < 0)
        return refusedForRights(errno) ? PingOutcome::NoPermission : PingOutcome::Failed;
    SocketGuard guard(fd);

    // Splits milliseconds into seconds and microseconds: 1500 gives 1 and 500000.
    const timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    if (setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) != 0 ||
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) != 0)
        return PingOutcome::Failed;
    if (!raw) {
        // Without IP_RECVERR the error queue stays empty and a time-exceeded answer would go
        // unseen. The result is not checked, as echo replies arrive without the option.
        const int on = 1;
        setsockopt(fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on);
    }

    const uint16_t sequence = 0;
    uint16_t identifier = uint16_t(getpid() & 0xFFFF);
    uint8_t request[kRequestSize];
    buildRequest(request, identifier, sequence);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = *destination;
    if (sendto(fd, request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) !=
        ssize_t(sizeof request))
        return PingOutcome::Failed;
    if (!raw) {
        // The system gives a datagram socket's requests its own identifier: the socket's port.
        sockaddr_in local{};
        socklen_t localLength = sizeof local;
        // Must follow sendto, because the unbound socket gets its port with the first send. The
        // port is converted to host order to match what read16 returns.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0)
            return PingOutcome::Failed;
        identifier = ntohs(local.sin_port);
    }
    return waitForAnswer(fd, raw, *destination, identifier, sequence, timeoutMs);
}

bool pingHost(const char* host, int timeoutMs)
{
    return pingHostDetailed(host, timeoutMs) == PingOutcome::Answered;
}
