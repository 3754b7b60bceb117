// Seeds of the Dahua fuzz targets: what devsim's Dahua device really answers, recorded by a client
// that talks to it the way the device layer does.
#pragma once

#include "dahuadevice.h"
#include "devsim.h"
#include "recordstore.h"
#include "streamframe.h"

#include <memory>
#include <netinet/tcp.h>

// Runs one simulator with fixed devices, accounts and clock, and hands out raw wire bytes for use
// as seeds. A caller opens a connection with connect(), builds payloads with the static helpers,
// and passes them to exchange(), which sends and then records. The session id found in a login
// answer can be read back with session(). Descriptors from connect() belong to the caller, who has
// to close them. A failed setup or send aborts, while a failed or timed-out read only shortens the
// recording.
class DevSimRecorder
{
public:
    // Largest recording of one answer and what follows it: one piece of a fuzz input.
    static constexpr size_t kPieceLimit = 60000;
    // In seconds. The simulator's clock stands at this moment, the stored files are added from it
    // and findRequest() asks for a window around it, so all three move together when it changes.
    static constexpr int64_t kFileBegin = 1700000000;

    DevSimRecorder()
    {
        DevSimDevice d;
        d.vendor = DevSimDevice::kDahua;
        d.serial = "DH-FUZZ";
        d.users = {{"admin", "secret", false}};
        d.analogChannels = 2;
        d.alarmOutputs = 2;
        d.address = "192.168.7.20";
        d.mac = "aa:bb:cc:dd:ee:01";
        d.lanPort = 37777;
        DevSimConfig config;
        // Both entries start as copies of d, so the second needs its own address and MAC below; it
        // also switches serialInSearch off, so the two differ there as well.
        config.devices = {d, d};
        config.devices[1].address = "192.168.7.21";
        config.devices[1].mac = "aa:bb:cc:dd:ee:02";
        config.devices[1].serialInSearch = false;
        config.subWidth = 64;
        config.subHeight = 48;
        config.mainWidth = 64;
        config.mainHeight = 48;
        // The clock takes milliseconds and never advances. The product is computed in 64 bits:
        // 1700000000 s gives 1700000000000 ms, too large for a 32-bit int.
        config.clockMs = [] { return kFileBegin * 1000; };
        m_sim = std::make_unique<DevSim>(config);
        if (!m_sim->start())
            abort();
        m_sim->records().addFiles(0, 0, kFileBegin, 2, 1, 1);
    }

    DevSim& sim() { return *m_sim; }

    // Opens a new connection to the first simulated device only; the second one appears in the
    // configuration but is never connected to here.
    int connect()
    {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(m_sim->devicePort(0)));
        // Two seconds without data make a recv fail, which read() takes as the end of the data, so
        // waiting for a message that never comes cannot hang the recorder.
        timeval limit{2, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            abort();
        return fd;
    }

    // Sends a request and records the device's bytes up to and with the message of type until.
    std::string exchange(int fd, unsigned type, uint32_t sequence, const std::string& payload,
                         unsigned until)
    {
        send(fd, dhwMessage(type, sequence, payload));
        return readUntil(fd, until);
    }

    // Records messages until one of type until (kept), or the piece limit.
    std::string readUntil(int fd, unsigned until)
    {
        std::string out;
        for (;;) {
            std::string m = readMessage(fd);
            // An empty message means the connection ended, timed out or sent a header that was
            // refused. A message that would pass the limit has already been taken from the socket
            // and is dropped, so a later read goes on behind it. The limit of 60000 stays below
            // 65535, the largest length a piece's 16-bit prefix can hold.
            if (m.empty() || out.size() + m.size() > kPieceLimit)
                return out;
            out += m;
            // The cast matters where char is signed: a type of 0x80 or more would otherwise turn
            // negative and never equal until.
            if (uint8_t(m[5]) == until)
                return out;
        }
    }

    // Records the next message, or nothing when the connection ends.
    std::string readMessage(int fd)
    {
        std::string header = read(fd, DHW_HEADER_SIZE);
        DhwHeader h{};
        if (header.size() != DHW_HEADER_SIZE ||
            dhwReadHeader(reinterpret_cast<const uint8_t*>(header.data()), header.size(), &h) !=
                kDhwOk)
            return {};
        // A payload that ends early is kept as far as it came, behind a header that still states
        // the full length.
        return header + read(fd, h.length);
    }

    // Records whole frames of a live stream up to count, within the piece limit.
    std::string readFrames(int fd, int count)
    {
        std::string out;
        for (int i = 0; i < count; ++i) {
            std::string head = read(fd, STREAM_FRAME_HEADER_SIZE);
            StreamFrameHeader h{};
            if (head.size() != STREAM_FRAME_HEADER_SIZE ||
                streamFrameReadHeader(reinterpret_cast<const uint8_t*>(head.data()), head.size(),
                                      &h) != STREAM_FRAME_OK)
                break;
            const std::string body = read(fd, h.payloadSize);
            // Tested before anything is appended, so a frame's header and body go into the
            // recording together or not at all.
            if (out.size() + head.size() + body.size() > kPieceLimit)
                break;
            out += head + body;
        }
        return out;
    }

    // Packs the values back to back, four bytes each, so the order in the braces is the order on
    // the wire.
    static std::string ints(std::initializer_list<int32_t> values)
    {
        std::string out;
        for (int32_t v : values) {
            uint8_t b[4];
            dhwPutInt(b, v);
            out.append(reinterpret_cast<const char*>(b), 4);
        }
        return out;
    }

    // Six integers, 24 bytes, in the local time zone of the process. tm_year counts from 1900 and
    // tm_mon from 0, hence the offsets: in UTC 1700000000 becomes 2023, 11, 14, 22, 13, 20.
    static std::string time(int64_t seconds)
    {
        const time_t s = time_t(seconds);
        tm t{};
        localtime_r(&s, &t);
        return ints({t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec});
    }

    // The user name fills the first text field and the password the next one; whatever else the
    // request holds stays zero.
    static std::string loginRequest(const char* user, const char* password)
    {
        std::string out(DHW_LOGIN_REQ_SIZE, '\0');
        auto* p = reinterpret_cast<uint8_t*>(out.data());
        dhwPutText(p, DHW_TEXT_SIZE, user);
        dhwPutText(p + DHW_TEXT_SIZE, DHW_TEXT_SIZE, password);
        return out;
    }

    // The session id of a recorded login answer.
    static uint32_t session(const std::string& loginAnswer)
    {
        // The id is the second 32-bit word of the payload, so eight payload bytes must be there
        // before it is read; a shorter answer gives 0.
        return loginAnswer.size() >= DHW_HEADER_SIZE + 8
                   ? dhwGet32(reinterpret_cast<const uint8_t*>(loginAnswer.data()) +
                              DHW_HEADER_SIZE + 4)
                   : 0;
    }

    static std::string findRequest(int channel)
    {
        // Fifteen integers, 60 bytes: two words, the begin and end of a window reaching 60 seconds
        // to either side of kFileBegin, and a last word of 64.
        return ints({channel, 0}) + time(kFileBegin - 60) + time(kFileBegin + 60) + ints({64});
    }

    // The LAN answers of devsim's devices to a search with sequence 0, one datagram each.
    std::vector<std::string> lanAnswers()
    {
        const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        // The limit holds for each recv anew, so collecting ends after 300 ms of silence, not 300
        // ms after the request.
        timeval limit{0, 300000};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(m_sim->searchPort()));
        const std::string request = dhwMessage(DHW_SEARCH_REQ, 0, "");
        sendto(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
        std::vector<std::string> out;
        char datagram[2048];
        for (;;) {
            const ssize_t n = recv(fd, datagram, sizeof datagram, 0);
            // The time-out is the normal way out, since nothing in the loop counts how many
            // devices will answer.
            if (n <= 0)
                break;
            out.emplace_back(datagram, size_t(n));
        }
        close(fd);
        return out;
    }

private:
    // A partial send aborts too, because half a request would leave the recording waiting for an
    // answer. MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE.
    static void send(int fd, const std::string& bytes)
    {
        if (::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != ssize_t(bytes.size()))
            abort();
    }

    // Returns fewer bytes than asked when the connection ends, fails or times out; callers compare
    // the size to notice.
    static std::string read(int fd, size_t size)
    {
        std::string out(size, '\0');
        size_t done = 0;
        while (done < size) {
            const ssize_t n = recv(fd, out.data() + done, size - done, 0);
            if (n <= 0)
                break;
            done += size_t(n);
        }
        out.resize(done);
        return out;
    }

    std::unique_ptr<DevSim> m_sim;
};
