// LAN search answers as the native layer receives them, one datagram each, and the native
// connector's reading of each answer it keeps. The target plays the search target on loopback:
// it takes the layer's request and sends the input's datagrams (pieces of a tag byte, a 16-bit
// length and the bytes; a tag with bit 0 set gets the request's sequence written in; the first
// 64 datagrams or 32 KiB), then enough valid answers to fill the layer's buffer, which ends the
// search without a time-out.
// The first tag's bit 1 makes it a network change without login instead, which ends at its
// first answer.
#include "crqconnect.h"
#include "fakenativedevice.h"
#include "fuzztarget.h"
#include "nativeseeds.h"
#include "vantrel.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace nativeseeds;

constexpr int kWaitMs = 2000;
constexpr int kBufferAnswers = 4;
constexpr size_t kMostDatagrams = 64;
constexpr size_t kMostBytes = 32768;
constexpr uint8_t kSequenceTag = 1;
constexpr uint8_t kNetChangeTag = 2;

volatile uint32_t gSink = 0;

struct SearchTarget
{
    int fd = -1;
    int port = 0;
};

const SearchTarget& searchTarget()
{
    static const SearchTarget target = [] {
        SearchTarget t;
        t.fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        bind(t.fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        getsockname(t.fd, reinterpret_cast<sockaddr*>(&a), &length);
        t.port = ntohs(a.sin_port);
        VT_Init(nullptr, nullptr);
        VT_SetSearchTarget("127.0.0.1", t.port);
        return t;
    }();
    return target;
}

// Takes the layer's request and answers it from the pieces, then with valid answers enough to
// end the exchange.
void answerRequest(const std::vector<std::string>& datagrams, const std::vector<uint8_t>& tags,
                   bool netChange)
{
    const SearchTarget& t = searchTarget();
    pollfd p{t.fd, POLLIN, 0};
    if (poll(&p, 1, kWaitMs) != 1)
        return;
    uint8_t request[VTW_HEADER_SIZE + VTW_MAX_PAYLOAD];
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    const ssize_t n =
        recvfrom(t.fd, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    VtwHeader h{};
    if (n <= 0 || vtwReadHeader(request, size_t(n), &h) != kVtwOk)
        return;
    const auto send = [&](std::string datagram) {
        sendto(t.fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&from),
               fromLength);
    };
    // Within what the layer's socket holds, so the closing answers are never dropped.
    size_t bytes = 0;
    for (size_t i = 0; i < datagrams.size() && i < kMostDatagrams && bytes < kMostBytes; ++i) {
        std::string datagram = datagrams[i];
        bytes += datagram.size();
        if ((tags[i] & kSequenceTag) && datagram.size() >= 12)
            vtwPut32(reinterpret_cast<uint8_t*>(datagram.data()) + 8, h.sequence);
        send(datagram);
    }
    if (netChange) {
        send(result(VTW_NET_SET_REQ, h.sequence));
        return;
    }
    for (int i = 0; i <= kBufferAnswers; ++i)
        send(message(VTW_SEARCH_ANS, h.sequence,
                     lanAnswer("end", uint8_t(200 + i), "00:11:22:33:44:ff", "")));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    searchTarget();
    std::vector<uint8_t> tags;
    const std::vector<std::string> datagrams = splitPieces(data, size, &tags);
    const bool netChange = !tags.empty() && (tags[0] & kNetChangeTag);
    std::thread answering(answerRequest, std::cref(datagrams), std::cref(tags), netChange);
    if (netChange) {
        uint8_t config[VT_NET_CONFIG_SIZE] = {};
        vtwPutText(config + VTW_LAN_MAC, VTW_LAN_MAC_SIZE, "00:11:22:33:44:55");
        VT_SetNetWithoutLogin(VT_CMD_NET_WITHOUT_LOGIN, -1, config, sizeof config, kWaitMs);
    } else {
        uint8_t buffer[kBufferAnswers * VT_LAN_ANSWER_SIZE];
        int32_t bytes = 0;
        if (VT_SearchDevices(buffer, sizeof buffer, &bytes, kWaitMs)) {
            for (int32_t at = 0; at + int32_t(VT_LAN_ANSWER_SIZE) <= bytes;
                 at += VT_LAN_ANSWER_SIZE) {
                OVK_LanDeviceInfo entry;
                CRQConnect::fillLanEntry(buffer + at, &entry);
                gSink = gSink + uint32_t(entry.Port) + uint32_t(strlen(entry.SerialNO)) +
                        uint32_t(strlen(entry.HostName));
            }
        }
    }
    answering.join();
    return 0;
}

std::vector<std::string> ulpFuzzSeeds()
{
    const auto answer = [](const char* host, uint8_t last, const char* mac, const char* serial) {
        return message(VTW_SEARCH_ANS, 0, lanAnswer(host, last, mac, serial));
    };
    return {
        joinPieces({answer("nvr", 10, "00:11:22:33:44:55", "SIM0001"),
                    answer("camera", 11, "00:11:22:33:44:56", "")},
                   {kSequenceTag, kSequenceTag}),
        joinPieces({answer("stray", 12, "00:11:22:33:44:57", "SIM0003")}, {0}),
        joinPieces({result(VTW_NET_SET_REQ, 0, VT_ERR_NET_REJECTED)},
                   {kSequenceTag | kNetChangeTag}),
    };
}
