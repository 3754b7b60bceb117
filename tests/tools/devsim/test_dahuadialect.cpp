// devsim's two dialects side by side: each device answers only its own.
#include "dahuadialect.h"
#include "devsim.h"
#include "dhwire.h"
#include "vtwire.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Runs one simulator with a native device and two Dahua devices and talks to it over real loopback
// sockets. Logins go over TCP to each device's own port, where the wrong dialect must get a closed
// connection and no bytes, and the right one an answer. Searches go over UDP to the one port that
// the devices share, and the types that come back show which devices answered. The helpers collect
// bytes or datagrams until the peer closes or falls silent.
int connectLoopback(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Bytes read until the peer closes (true in *closed) or the limit passes.
std::vector<uint8_t> readUntilClosed(int fd, int limitMs, bool* closed)
{
    std::vector<uint8_t> all;
    *closed = false;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // The limit applies to each wait and starts again after each read, so it bounds the
        // silence and not the whole call. Running out of time leaves *closed false.
        if (poll(&p, 1, limitMs) <= 0)
            return all;
        uint8_t buffer[4096];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        // 0 is an orderly close and a negative value an error such as a reset. Both count as
        // closed.
        if (n <= 0) {
            *closed = true;
            return all;
        }
        all.insert(all.end(), buffer, buffer + n);
    }
}

// Sends one datagram to the search port and returns the types of the answers that came back
// within limitMs.
std::vector<int> searchTypes(int port, const uint8_t* request, size_t size, int limitMs)
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sendto(fd, request, size, 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    std::vector<int> types;
    pollfd p{fd, POLLIN, 0};
    // Several devices may answer one request, so reading goes on until limitMs passes without a
    // datagram.
    while (poll(&p, 1, limitMs) > 0) {
        uint8_t datagram[512];
        const ssize_t n = recv(fd, datagram, sizeof datagram, 0);
        // The type is in byte 5 of either dialect's header, hence the minimum of 6 bytes. Adding
        // 0x100 for a Dahua datagram keeps equal type numbers of the two dialects apart.
        if (n >= 6)
            types.push_back(datagram[5] | (dhwIsDialect(datagram, size_t(n)) ? 0x100 : 0));
    }
    close(fd);
    return types;
}

class DevSimDialects : public testing::Test
{
protected:
    void SetUp() override
    {
        DevSimDevice native;
        DevSimDevice dahua;
        dahua.vendor = DevSimDevice::kDahua;
        DevSimConfig config;
        // Device 0 is native, and 1 and 2 are Dahua. The tests depend on this order, and on there
        // being two Dahua devices, for the number of search answers.
        config.devices = {native, dahua, dahua};
        sim = std::make_unique<DevSim>(config);
        ASSERT_TRUE(sim->start());
    }

    std::unique_ptr<DevSim> sim;
};

TEST_F(DevSimDialects, EachDeviceRefusesTheOtherDialect)
{
    uint8_t native[VTW_HEADER_SIZE + VTW_LOGIN_REQ_SIZE] = {};
    vtwWriteHeader(native, VTW_LOGIN_REQ, 1, VTW_LOGIN_REQ_SIZE);
    // The user name is the second text field, after a four-byte number and one other text. The
    // fields left at zero are an empty password and the like.
    vtwPutText(native + VTW_HEADER_SIZE + 4 + VTW_TEXT_SIZE, VTW_TEXT_SIZE, "admin");
    uint8_t dahua[DHW_HEADER_SIZE + DHW_LOGIN_REQ_SIZE] = {};
    dhwWriteHeader(dahua, DHW_LOGIN_REQ, 1, DHW_LOGIN_REQ_SIZE);
    dhwPutText(dahua + DHW_HEADER_SIZE, DHW_TEXT_SIZE, "admin");
    struct Case
    {
        int device;
        const uint8_t* bytes;
        size_t size;
    };
    // The pairs are crossed: the native login goes to the Dahua device and the Dahua login to the
    // native one.
    for (const Case& c : {Case{1, native, sizeof native}, Case{0, dahua, sizeof dahua}}) {
        const int fd = connectLoopback(sim->devicePort(c.device));
        ASSERT_GE(fd, 0);
        ASSERT_EQ(send(fd, c.bytes, c.size, MSG_NOSIGNAL), ssize_t(c.size));
        bool closed = false;
        EXPECT_TRUE(readUntilClosed(fd, 5000, &closed).empty()) << c.device;
        EXPECT_TRUE(closed) << c.device;
        close(fd);
    }
    // The same logins in each device's own dialect are taken.
    for (const Case& c : {Case{0, native, sizeof native}, Case{1, dahua, sizeof dahua}}) {
        const int fd = connectLoopback(sim->devicePort(c.device));
        ASSERT_GE(fd, 0);
        ASSERT_EQ(send(fd, c.bytes, c.size, MSG_NOSIGNAL), ssize_t(c.size));
        bool closed = false;
        // An accepted login leaves the connection open, so this returns after 300 ms of silence
        // with closed still false.
        const auto answer = readUntilClosed(fd, 300, &closed);
        EXPECT_FALSE(closed) << c.device;
        // 16 bytes of header and the four-byte result that follows. Both dialects' answers are
        // read at the same place, and 0 means accepted.
        ASSERT_GE(answer.size(), 20u) << c.device;
        EXPECT_EQ(vtwGetInt(answer.data() + 16), 0) << c.device;
        close(fd);
    }
    // One entry only: the native login sent to this device earlier left no user behind.
    EXPECT_EQ(sim->dahua()->state(1).users, std::vector<std::string>{"admin"});
}

TEST_F(DevSimDialects, EachDialectsSearchFindsOnlyItsDevices)
{
    uint8_t native[VTW_HEADER_SIZE];
    vtwWriteHeader(native, VTW_SEARCH_REQ, 5, 0);
    // The whole list is compared, so a second answer or one marked 0x100 would fail as well.
    EXPECT_EQ(searchTypes(sim->searchPort(), native, sizeof native, 1000),
              std::vector<int>{VTW_SEARCH_ANS});
    uint8_t dahua[DHW_HEADER_SIZE];
    dhwWriteHeader(dahua, DHW_SEARCH_REQ, 5, 0);
    EXPECT_EQ(searchTypes(sim->searchPort(), dahua, sizeof dahua, 1000),
              (std::vector<int>{0x100 | DHW_SEARCH_ANS, 0x100 | DHW_SEARCH_ANS}));
    // A datagram of the dialect that is not a search is ignored.
    uint8_t other[DHW_HEADER_SIZE];
    dhwWriteHeader(other, DHW_REBOOT_REQ, 5, 0);
    EXPECT_TRUE(searchTypes(sim->searchPort(), other, sizeof other, 100).empty());
}

} // namespace
