/*
 * Tests a ping with real sockets and checks its packet matching and checksum on hand-built bytes.
 * Cases that need a silent host or missing rights run on a thread with its own network namespace,
 * so their changes to the system stay away from the other tests. Name lookups go through a
 * replaceable resolver, which these tests set and then clear again. The matching tests need no
 * network at all.
 */
#include "chostresolver.h"
#include "pinghost.h"

#include <QElapsedTimer>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

bool writeProc(const char* path, const char* value)
{
    const int fd = open(path, O_WRONLY);
    if (fd < 0)
        return false;
    // A partial write counts as failure, since the setting would not hold the intended value.
    const bool ok = write(fd, value, std::strlen(value)) == ssize_t(std::strlen(value));
    close(fd);
    return ok;
}

bool bringLoopbackUp()
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return false;
    ifreq request{};
    // The zeroed struct and the length of IFNAMSIZ - 1 together keep the name terminated.
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP;
    ok = ok && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    close(fd);
    return ok;
}

bool dropRawSocketRight()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 of the capability interface uses two 32-bit words per set, hence the division and
    // remainder below. Process id 0 in the header means the calling thread, so the rest of the
    // test program keeps its rights.
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    data[CAP_NET_RAW / 32].effective &= ~(1u << (CAP_NET_RAW % 32));
    return syscall(SYS_capset, &header, data) == 0;
}

// Runs body on a thread of its own inside a fresh network namespace with loopback up, after
// setup has changed that namespace. The namespace goes away with the thread.
void inOwnNetwork(const std::function<bool()>& setup, const std::function<void()>& body)
{
    // Written by the runner and read after the join, which makes it visible here without a lock.
    // The assertion then runs on the calling thread, and missing rights for unshare fail the test
    // instead of skipping it.
    std::string failure;
    std::thread runner([&] {
        if (unshare(CLONE_NEWNET) != 0) {
            failure = std::string("unshare: ") + std::strerror(errno);
            return;
        }
        if (!bringLoopbackUp() || !setup()) {
            failure = "could not prepare the network namespace";
            return;
        }
        body();
    });
    runner.join();
    ASSERT_TRUE(failure.empty()) << failure;
}

std::vector<uint8_t> echoReply(uint16_t identifier, uint16_t sequence)
{
    // IP header, ICMP header and payload make 60 bytes. The identifier goes high byte first:
    // 0x1234 puts 0x12 at offset 24 and 0x34 at 25.
    std::vector<uint8_t> d(20 + 8 + 32, 0);
    d[0] = 0x45; // IPv4, 20-byte header
    d[20] = 0;   // echo reply
    d[24] = uint8_t(identifier >> 8);
    d[25] = uint8_t(identifier);
    d[26] = uint8_t(sequence >> 8);
    d[27] = uint8_t(sequence);
    return d;
}

std::vector<uint8_t> timeExceeded(uint16_t identifier, uint16_t sequence)
{
    // The error's own headers take 28 bytes, then come the quoted IP header of 24 and the quoted
    // ICMP header of 8. The quoted request thus starts at 52 and its identifier at 56; assuming a
    // 20-byte quoted header would look four bytes too early.
    std::vector<uint8_t> d(20 + 8 + 24 + 8, 0);
    d[0] = 0x45;
    d[20] = 11;   // time exceeded
    d[28] = 0x46; // quoted IP header with 24 bytes (an option)
    d[52] = 8;    // quoted echo request
    d[56] = uint8_t(identifier >> 8);
    d[57] = uint8_t(identifier);
    d[58] = uint8_t(sequence >> 8);
    d[59] = uint8_t(sequence);
    return d;
}

} // namespace

TEST(PingHost, LoopbackAnswers)
{
    EXPECT_EQ(pingHostDetailed("127.0.0.1", 1000), PingOutcome::Answered);
    EXPECT_TRUE(pingHost("127.0.0.1", 1000));
}

TEST(PingHost, NullHostFailsAtOnce)
{
    EXPECT_EQ(pingHostDetailed(nullptr, 1000), PingOutcome::BadHost);
    EXPECT_FALSE(pingHost(nullptr, 1000));
}

TEST(PingHost, UnresolvableNameFailsWithoutSending)
{
    std::string asked;
    CHostResolver::setResolver([&](const std::string& host) -> std::optional<in_addr> {
        asked = host;
        return std::nullopt;
    });
    EXPECT_EQ(pingHostDetailed("camera.invalid", 1000), PingOutcome::BadHost);
    // Cleared while asked is still alive, because the resolver holds a reference to it. The check
    // before this is an EXPECT, so a failure there does not skip this line.
    CHostResolver::setResolver({});
    EXPECT_EQ(asked, "camera.invalid");
}

TEST(PingHost, ResolvedNameIsPinged)
{
    CHostResolver::setResolver([](const std::string&) -> std::optional<in_addr> {
        in_addr loopback{};
        // An in_addr holds its address in network byte order.
        loopback.s_addr = htonl(INADDR_LOOPBACK);
        return loopback;
    });
    EXPECT_EQ(pingHostDetailed("recorder", 1000), PingOutcome::Answered);
    CHostResolver::setResolver({});
}

TEST(PingHost, SilentHostEndsAfterItsTimeout)
{
    // The kernel keeps this setting per network namespace, so only the loopback of this thread
    // goes silent.
    inOwnNetwork([] { return writeProc("/proc/sys/net/ipv4/icmp_echo_ignore_all", "1"); },
                 [] {
                     // The time-out the ping promises, with room for a busy machine.
                     QElapsedTimer clock;
                     clock.start();
                     EXPECT_EQ(pingHostDetailed("127.0.0.1", 300), PingOutcome::NoAnswer);
                     // Slightly less than the 300 ms asked for, so a timer that fires a little
                     // early passes while an immediate return does not.
                     EXPECT_GE(clock.elapsed(), 250);
                     EXPECT_LT(clock.elapsed(), 3000);
                 });
}

TEST(PingHost, NoRightToPingIsToldApartFromNoAnswer)
{
    inOwnNetwork(
        [] {
            // Both ways to send a ping have to be closed. A range whose start is above its end
            // admits no group to ping sockets, and without the capability a raw socket is refused.
            return writeProc("/proc/sys/net/ipv4/ping_group_range", "1\t0") && dropRawSocketRight();
        },
        [] { EXPECT_EQ(pingHostDetailed("127.0.0.1", 300), PingOutcome::NoPermission); });
}

TEST(EchoAnswer, MatchesOnlyItsOwnRequest)
{
    const struct
    {
        const char* what;
        std::vector<uint8_t> datagram;
        bool matches;
    } cases[] = {
        {"echo reply", echoReply(0x1234, 0), true},
        {"other identifier", echoReply(0x1235, 0), false},
        {"other sequence", echoReply(0x1234, 1), false},
        {"time exceeded quoting the request", timeExceeded(0x1234, 0), true},
        {"time exceeded quoting another request", timeExceeded(0x9999, 0), false},
        {"short datagram", std::vector<uint8_t>{0x45, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isEchoAnswer(c.datagram.data(), c.datagram.size(), true, 0x1234, 0), c.matches)
            << c.what;

    std::vector<uint8_t> unreachable = echoReply(0x1234, 0);
    unreachable[20] = 3;
    EXPECT_FALSE(isEchoAnswer(unreachable.data(), unreachable.size(), true, 0x1234, 0));
    std::vector<uint8_t> cutQuote = timeExceeded(0x1234, 0);
    // Ends inside the quoted IP header, which runs from 28 to 51, so the quoted identifier at 56
    // is no longer there to compare.
    cutQuote.resize(50);
    EXPECT_FALSE(isEchoAnswer(cutQuote.data(), cutQuote.size(), true, 0x1234, 0));
    // A datagram socket's answer starts at the ICMP header.
    const std::vector<uint8_t> reply = echoReply(0x1234, 0);
    EXPECT_TRUE(isEchoAnswer(reply.data() + 20, reply.size() - 20, false, 0x1234, 0));
}

TEST(EchoAnswer, ChecksumOfARequestVerifiesToZero)
{
    // Bytes 2 and 3 are the checksum field and must be zero while the sum is computed.
    uint8_t packet[40] = {8, 0, 0, 0, 0x12, 0x34, 0, 0};
    std::memset(packet + 8, 'E', 32);
    const uint16_t sum = internetChecksum(packet, sizeof packet);
    // Copied as it lies in memory, without a byte swap. With the checksum included, the words add
    // up to 0xFFFF in one's complement, and its complement is 0.
    std::memcpy(packet + 2, &sum, 2);
    EXPECT_EQ(internetChecksum(packet, sizeof packet), 0);
}
