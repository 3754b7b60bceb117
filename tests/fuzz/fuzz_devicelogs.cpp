// Device-log pages from a device: the configuration module pages through a device's log (new
// search, next and previous pages, the classification of every row) through the native
// connector and layer, which talk on loopback to a stand-in device that answers each piece of a
// page with the input's bytes.
#include "cconfiguremdl.h"
#include "cdeviceinfomanager.h"
#include "connectorfactory.h"
#include "ctiming.h"
#include "fuzztarget.h"
#include "isocketinterface.h"
#include "messagecodes.h"
#include "netio.h"
#include "ptzlog.h"
#include "vantrel.h"
#include "vtwire.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// The input after the op bytes is cut into pieces of this size, and serve copies such a piece
// whole into the payload of a log answer, so setAnswers must be given answers of exactly this
// length.
constexpr size_t kAnswer = VTW_LOG_FIND_ANS_SIZE;
constexpr size_t kMaxOps = 8;

// The device: answers a login and every other request with zeros (success), and each piece of a
// log page with the next answer of the input (zeros when the input has no more).
class LogDevice
{
public:
    // Port 0 lets the kernel pick a free port, which getsockname reads back. The socket listens
    // before the accept thread starts, so a connect made as soon as port() is known waits in the
    // backlog. The detached threads keep using this object, so it must live until the process
    // ends.
    LogDevice()
    {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_listener, 4);
        socklen_t length = sizeof address;
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        std::thread([this] { acceptLoop(); }).detach();
    }

    uint16_t port() const { return m_port; }

    // Replaces whatever the previous input left over. The connection threads take from the same
    // queue, hence the lock.
    void setAnswers(std::deque<std::vector<uint8_t>> answers)
    {
        std::lock_guard lock(m_mutex);
        m_answers = std::move(answers);
    }

private:
    void acceptLoop()
    {
        for (;;) {
            const int fd = accept(m_listener, nullptr, nullptr);
            if (fd < 0)
                continue;
            // Each connection gets its own thread, so a second one is answered while the first is
            // still open.
            std::thread([this, fd] {
                serve(fd);
                close(fd);
            }).detach();
        }
    }

    void serve(int fd)
    {
        // One request is answered per turn. Any return ends the connection, and the calling thread
        // then closes the socket.
        for (;;) {
            uint8_t header[VTW_HEADER_SIZE];
            VtwHeader h{};
            if (netio::recvExact(fd, header, sizeof header) != netio::Result::Ok ||
                vtwReadHeader(header, sizeof header, &h) != kVtwOk)
                return;
            // The payload is read even though its content is not looked at, because the next
            // header starts right after it.
            std::vector<uint8_t> payload(h.length);
            if (netio::recvExact(fd, payload.data(), payload.size()) != netio::Result::Ok)
                return;
            // An answer's type is its request's type plus one. A type without a known payload size
            // gets no answer and ends the connection.
            const unsigned answerType = h.type + 1;
            const int size = vtwPayloadSize(answerType);
            if (size < 0)
                return;
            std::vector<uint8_t> out(VTW_HEADER_SIZE + size_t(size), 0);
            vtwWriteHeader(out.data(), answerType, h.sequence, uint32_t(size));
            uint8_t* answer = out.data() + VTW_HEADER_SIZE;
            if (h.type == VTW_LOGIN_REQ) {
                vtwPut32(answer + 4, 1); // the session
            } else if (h.type == VTW_LOG_FIND_REQ) {
                // Copy and pop happen under one lock, so two connections cannot take the same
                // answer.
                std::lock_guard lock(m_mutex);
                if (!m_answers.empty()) {
                    std::copy(m_answers.front().begin(), m_answers.front().end(), answer);
                    m_answers.pop_front();
                }
            }
            if (!netio::sendAll(fd, out.data(), out.size()))
                return;
        }
    }

    int m_listener = -1;
    uint16_t m_port = 0;
    std::mutex m_mutex;
    std::deque<std::vector<uint8_t>> m_answers;
};

LogDevice* gDevice = nullptr;
int gDeviceId = 0;

// Logs in to the stand-in device and files it where the module finds it.
void logIn()
{
    ISocketInterFace* connector = getConnector(0, OVK_VENDOR_NATIVE);
    OVK_DeviceInfo device;
    std::strcpy(device.Name, "logs");
    std::strcpy(device.Address, "127.0.0.1");
    device.Port = gDevice->port();
    device.Vendor = OVK_VENDOR_NATIVE;
    device.loginHandle = connector->login(device, &device);
    // An earlier login's entry is removed first, leaving one device filed. An id of 0 means that
    // none has been filed yet.
    if (gDeviceId != 0)
        CDeviceInfoManager::instance().removeDevice(gDeviceId);
    CDeviceInfoManager::instance().addDevice(&device);
    gDeviceId = device.ID;
}

// The answers a device sends for the pages of its log, asked for as the client asks.
std::vector<std::vector<uint8_t>> devSimAnswers(const std::vector<DevSimLogEntry>& log, int pages)
{
    // Plays the client's part against the simulated log: the outer loop asks for pages, the inner
    // one for the pieces of a page, until the received rows reach the total the device reports.
    DevSimPtzLog device({4});
    device.setLog(0, log);
    std::vector<std::vector<uint8_t>> answers;
    int32_t position = 0;
    for (int page = 0; page < pages; ++page) {
        uint8_t request[VTW_LOG_FIND_REQ_SIZE] = {};
        uint8_t* query = request + 4;
        vtwPutInt(query + VTW_LOGQ_POSITION, position);
        const int32_t end[6] = {2100, 12, 31, 23, 59, 59};
        for (int i = 0; i < 3; ++i)
            vtwPutInt(query + VTW_LOGQ_END + 4 * i, end[i]);
        // The time of day sits one word further on than the date: the year, month and day go to
        // offsets 0, 4 and 8, the hour, minute and second to 16, 20 and 24.
        for (int i = 3; i < 6; ++i)
            vtwPutInt(query + VTW_LOGQ_END + 4 * (i + 1), end[i]);
        int32_t received = 0;
        // A negative total makes the loop ask for at least one piece, since the real total is
        // known only from an answer.
        int32_t total = -1;
        // Stays in force when a page brings no rows, so the next page asks for the same position:
        // from 0, last is -1 and position becomes 0 again.
        int32_t last = position - 1;
        while (total < 0 || received < total) {
            vtwPutInt(request, received);
            std::vector<uint8_t> answer = device.handle(0, VTW_LOG_FIND_REQ, request);
            total = vtwGetInt(answer.data() + 4);
            const int32_t count = vtwGetInt(answer.data() + 12);
            if (count > 0)
                last = vtwGetInt(answer.data() + 16 + size_t(count - 1) * VTW_LOG_ENTRY_SIZE +
                                 VTW_LOGE_POSITION);
            answers.push_back(std::move(answer));
            received += count;
            // A piece without rows would leave received unchanged, and the loop would ask for it
            // forever.
            if (count == 0)
                break;
        }
        position = last + 1;
    }
    return answers;
}

// Writes the layout the target reads: the op count, the ops, then the answers end to end. With
// five ops the first byte is 5 and the answers start at offset 6.
std::string seed(std::vector<uint8_t> ops, const std::vector<DevSimLogEntry>& log, int pages)
{
    std::string out(1, char(ops.size()));
    out.append(ops.begin(), ops.end());
    for (const std::vector<uint8_t>& answer : devSimAnswers(log, pages))
        out.append(answer.begin(), answer.end());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CDeviceInfoManager::setCloudAccount(true);
    CTiming::instance().nativeConnectMs = 2000;
    CTiming::instance().nativeDeviceLogMs = 2000;
    VT_SetAnswerTime(2000);
    // Must exist before logIn, which reads its port.
    gDevice = new LogDevice();
    logIn();
    // The layer's threads end before the layer itself goes at exit.
    std::atexit([] { releaseConnector(0, OVK_VENDOR_NATIVE); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // Limited to 8 and to the bytes present: a first byte of 255 gives 255 % 9 = 3 ops, while a
    // first byte of 8 in a 4-byte input also gives 3 and leaves no answers.
    const size_t ops = std::min<size_t>(data[0] % (kMaxOps + 1), size - 1);
    std::deque<std::vector<uint8_t>> answers;
    // A short last piece is padded with zeros to a full answer.
    for (size_t at = 1 + ops; at < size; at += kAnswer) {
        std::vector<uint8_t> answer(kAnswer, 0);
        std::copy(data + at, data + std::min(size, at + kAnswer), answer.begin());
        answers.push_back(std::move(answer));
    }
    gDevice->setAnswers(std::move(answers));

    // A module of its own for each input: no paging state carries over.
    CConfigureMdl module(nullptr);
    for (size_t i = 0; i < ops; ++i) {
        ProcessMessage m;
        m.kind = MSG_REQUEST;
        m.code = Msg::Configure::kDeviceLog;
        m.args[kArgDevice] = gDeviceId;
        // The remainder maps any byte to one of the three page requests, so no op byte is wasted.
        m.args[2] = data[1 + i] % 3;
        m.args[7] = 0;
        m.args[8] = INT32_MAX;
        module.enqueue(m);
        module.processOne();
    }
    gDevice->setAnswers({});
    return 0;
}

std::vector<std::string> ulpFuzzSeeds()
{
    const char* const types[][2] = {
        {"LogIn", "admin,207"},
        {"EventStart", "MotionDetect3"},
        {"FileSearch", "2026-3-1 8:00:00, 2, A"},
        {"SaveConfig", "Encode:main"},
        {"Record", "Timing,ch1"},
        {"ShutDown", "Abnormal[2]"},
        {"NatServer", "Update host ip"},
        {"FileAccess", "Backup,x"},
        {"Unknown", "a,b"},
    };
    // Builds n rows, cycling through the types above. The time moves on with the index so that
    // rows stay in order: row 75 is at 09:15:15, row 299 at 12:59:59.
    auto log = [&](int n) {
        std::vector<DevSimLogEntry> entries;
        for (int i = 0; i < n; ++i) {
            DevSimLogEntry e;
            e.type = types[size_t(i) % std::size(types)][0];
            e.user = "admin";
            e.data = types[size_t(i) % std::size(types)][1];
            e.time = {2026, 3, 1, 8 + i / 60, i % 60, i % 60};
            entries.push_back(e);
        }
        return entries;
    };
    using V = std::vector<uint8_t>;
    // The logs run from several pages down to none. Some seeds have more ops than pages, so later
    // requests can run out of prepared answers and get zeros.
    return {
        seed(V{0, 2, 2, 1, 2}, log(300), 3),
        seed(V{0}, log(5), 1),
        seed(V{0, 2}, log(128), 2),
        seed(V{2, 0, 1}, log(0), 1),
    };
}
