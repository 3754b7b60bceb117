// What a Dahua device answers to searches, through the Dahua connector: the file records of a
// record search (the input's first piece, as many whole records as it holds) and the datagrams a
// LAN search receives (every further piece, one datagram each, the search's sequence xor-ed into
// bytes 8-11 so that zeros there answer the search). The found files go on as the playback
// module takes them, and their names back into file records as a download reads them.
#include "cdhconnect.h"
#include "cplaybackmdl.h"
#include "ctiming.h"
#include "dahuaseeds.h"
#include "dhnetsdk.h"
#include "fuzztarget.h"

namespace {

constexpr int kLimitMs = 2000;
constexpr size_t kMostDatagrams = 32;
constexpr size_t kLongestDatagram = 512;

// A valid answer to any search: what the LAN search reads once the input's datagrams are through,
// so it fills its buffer and returns without waiting out its time.
std::string fillerAnswer(uint32_t sequence)
{
    std::string answer(DHW_LAN_ANSWER_SIZE, '\0');
    auto* p = reinterpret_cast<uint8_t*>(answer.data());
    dhwPutText(p + DHW_LAN_ADDRESS, DHW_ADDRESS_TEXT_SIZE, "10.0.0.1");
    dhwPutText(p + DHW_LAN_MAC, DHW_LAN_MAC_SIZE, "00:00:00:00:00:01");
    return dhwMessage(DHW_SEARCH_ANS, sequence, answer);
}

// Answers the one search request it receives with the datagrams, then with fillers.
class SearchResponder
{
public:
    SearchResponder()
    {
        m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &size) != 0)
            abort();
        m_port = ntohs(a.sin_port);
    }
    ~SearchResponder() { close(m_fd); }

    int port() const { return m_port; }

    void start(std::vector<std::string> datagrams, size_t fillers)
    {
        m_thread = std::thread([this, datagrams = std::move(datagrams), fillers] {
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, kLimitMs) != 1)
                return;
            uint8_t request[64];
            sockaddr_in from{};
            socklen_t size = sizeof from;
            const ssize_t n = recvfrom(m_fd, request, sizeof request, 0,
                                       reinterpret_cast<sockaddr*>(&from), &size);
            if (n < ssize_t(DHW_HEADER_SIZE))
                return;
            const uint32_t sequence = dhwGet32(request + 8);
            auto sendOne = [&](std::string d) {
                if (d.size() >= 12)
                    dhwPut32(reinterpret_cast<uint8_t*>(d.data()) + 8,
                             dhwGet32(reinterpret_cast<const uint8_t*>(d.data()) + 8) ^ sequence);
                sendto(m_fd, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&from), size);
            };
            for (const std::string& d : datagrams)
                sendOne(d);
            for (size_t i = 0; i < fillers; ++i)
                sendOne(fillerAnswer(0));
        });
    }

    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    int m_fd = -1;
    int m_port = 0;
    std::thread m_thread;
};

// The device's answers to a connector's login, clock and record search.
std::string deviceAnswer(unsigned type, uint32_t sequence, const std::string& records)
{
    switch (type) {
    case DHW_LOGIN_REQ: {
        std::string payload(DHW_LOGIN_ANS_SIZE, '\0');
        auto* p = reinterpret_cast<uint8_t*>(payload.data());
        dhwPut32(p + 4, 0x40000001u);
        p[8 + DHW_INFO_CHANNELS] = 4;
        return dhwMessage(DHW_LOGIN_ANS, sequence, payload);
    }
    case DHW_SET_TIME_REQ:
    case DHW_LOGOUT_REQ:
        return dhwMessage(type + 1, sequence, std::string(DHW_RESULT_SIZE, '\0'));
    case DHW_FIND_REQ: {
        const size_t n = std::min<size_t>(records.size() / DHW_FILE_RECORD_SIZE, DHW_FIND_MAX);
        std::string payload(DHW_FIND_ANS_MIN, '\0');
        dhwPutInt(reinterpret_cast<uint8_t*>(payload.data()) + 4, int32_t(n));
        return dhwMessage(DHW_FIND_ANS, sequence,
                          payload + records.substr(0, n * DHW_FILE_RECORD_SIZE));
    }
    default:
        return {};
    }
}

uint32_t gSum = 0;

// The playback module takes each found file as a record, and a download names it by its path:
// the connector passes on only files the module can take.
void onFound(int, RecordFileEntry* entries, int count, void*)
{
    for (int i = 0; i < count; ++i) {
        OVK_RecordInfo record;
        if (!CPlayBackMdl::recordOfRow(entries[i], 1, &record))
            __builtin_trap();
        gSum += uint32_t(record.startTime ^ record.endTime);
        DHN_FileRecord file{};
        if (CDHConnect::parseFileName(record.path, record.sizeKB, &file))
            gSum += uint32_t(file.fileId);
    }
}

struct Fixture
{
    FakeDahuaDevice device;
    SearchResponder responder;
    CDHConnect* connector = CDHConnect::instance();

    Fixture()
    {
        CTiming& t = CTiming::instance();
        t.dahuaConnectMs = 200;
        t.dahuaAnswerMs = 200;
        t.dahuaFindMs = 200;
        DHN_SetSearchTarget("127.0.0.1", responder.port());
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fixture& f = fixture();
    std::vector<std::string> pieces = splitPieces(data, size);
    const std::string records = pieces.empty() ? std::string() : pieces[0];

    f.device.start([&records](unsigned type, uint32_t sequence) {
        return deviceAnswer(type, sequence, records);
    });
    OVK_DeviceInfo device;
    strcpy(device.Address, "127.0.0.1");
    device.Port = f.device.port();
    strcpy(device.UserName, "admin");
    strcpy(device.Password, "secret");
    const int login = f.connector->login(device, nullptr);
    if (login > 1) {
        RecordSearchQuery query;
        query.loginHandle = login;
        query.begin = 1700000000;
        query.end = 1700086400;
        f.connector->findRecordFiles(query, &onFound, nullptr);
        f.connector->logout(login);
    }
    f.device.stop();

    // A datagram longer than an answer is refused whatever its length, and a bounded number of
    // them keeps the answers inside the socket's buffer.
    std::vector<std::string> datagrams;
    for (size_t i = 1; i < pieces.size() && datagrams.size() < kMostDatagrams; ++i)
        datagrams.push_back(pieces[i].substr(0, kLongestDatagram));
    const int capacity = int(datagrams.size()) + 1;
    f.responder.start(datagrams, size_t(capacity));
    std::vector<OVK_LanDeviceInfo> found(static_cast<size_t>(capacity));
    int count = capacity;
    if (f.connector->searchLanDevices(found.data(), capacity, &count, kLimitMs))
        for (int i = 0; i < count; ++i) {
            const OVK_LanDeviceInfo& d = found[size_t(i)];
            gSum += uint32_t(d.Port) + uint32_t(strlen(d.IP) + strlen(d.MAC) + strlen(d.Netmask) +
                                                strlen(d.Gateway) + strlen(d.SerialNO));
        }
    f.responder.join();
    return 0;
}

std::vector<std::string> ulpFuzzSeeds()
{
    DevSimRecorder r;
    const int control = r.connect();
    r.exchange(control, DHW_LOGIN_REQ, 1, DevSimRecorder::loginRequest("admin", "secret"),
               DHW_LOGIN_ANS);
    const std::string find =
        r.exchange(control, DHW_FIND_REQ, 1, DevSimRecorder::findRequest(0), DHW_FIND_ANS);
    close(control);
    const std::string records = find.size() > DHW_HEADER_SIZE + DHW_FIND_ANS_MIN
                                    ? find.substr(DHW_HEADER_SIZE + DHW_FIND_ANS_MIN)
                                    : std::string();
    std::vector<std::string> pieces{records};
    for (const std::string& d : r.lanAnswers())
        pieces.push_back(d);
    std::vector<std::string> seeds{joinPieces(pieces)};
    // A record that ends the next day, and no LAN answers.
    std::string overnight = records.substr(0, DHW_FILE_RECORD_SIZE);
    if (overnight.size() == DHW_FILE_RECORD_SIZE) {
        auto* p = reinterpret_cast<uint8_t*>(overnight.data());
        dhwPutInt(p + DHW_FILE_END + 8, dhwGetInt(p + DHW_FILE_BEGIN + 8) + 1);
        dhwPutInt(p + DHW_FILE_END + 12, 0);
        seeds.push_back(joinPieces({overnight}));
    }
    return seeds;
}
