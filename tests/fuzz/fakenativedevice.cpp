/*
 * Serves scripted answers from a single thread that polls a wake pipe, the listening socket and
 * the open connections. Each complete request takes the next answer from one list shared by all
 * connections, so the order in which requests arrive decides which answer each gets. answerSpan()
 * then works out how many bytes of it to send and whether the connection stays open. The
 * constructor starts the thread once the sockets and the pipe exist, and the destructor wakes and
 * joins it before closing them. The two piece functions at the end translate between fuzz input
 * and lists of answers.
 */
#include "fakenativedevice.h"

#include "netio.h"
#include "vtwire.h"

#include <algorithm>
#include <arpa/inet.h>
#include <fcntl.h>
#include <list>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// How much of an answer the client takes before it asks again or gives up: the answer up to
// and with the message it waits for (the rest would race with its next request), else all of
// it. *keep says whether the client goes on with the connection.
size_t answerSpan(const std::string& answer, const VtwHeader& request, bool* keep)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(answer.data());
    size_t at = 0;
    *keep = false;
    for (;;) {
        VtwHeader h{};
        // Bytes that are no whole message, or an answer that runs out before the awaited one, are
        // sent in full and the connection is closed after them.
        if (vtwReadHeader(bytes + at, answer.size() - at, &h) != kVtwOk ||
            answer.size() - at - VTW_HEADER_SIZE < h.length)
            return answer.size();
        at += VTW_HEADER_SIZE + h.length;
        // The login's reader takes exactly one message, whatever its sequence.
        if (request.type == VTW_LOGIN_REQ) {
            *keep = h.type == VTW_LOGIN_ANS;
            return *keep ? at : answer.size();
        }
        // Passed over but still counted in the span: an alarm followed by the result for this
        // request is sent as both messages.
        if (h.type == VTW_ALARM_EVENT || h.sequence != request.sequence)
            continue;
        *keep = h.type == request.type + 1;
        return *keep ? at : answer.size();
    }
}

} // namespace

FakeNativeDevice::FakeNativeDevice(std::vector<std::string> answers) : m_answers(std::move(answers))
{
    m_listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The address has port 0, so the system picks a free one and getsockname() reports it. If any
    // step fails, the port stays 0 and no thread starts.
    if (bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listenFd, 8) != 0 ||
        getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        pipe2(m_wake, O_CLOEXEC) != 0)
        return;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread(&FakeNativeDevice::serve, this);
}

FakeNativeDevice::~FakeNativeDevice()
{
    if (m_thread.joinable()) {
        const char stop = 0;
        (void)!write(m_wake[1], &stop, 1);
        // Joined before the descriptors are closed, so the thread never polls a number that is
        // closed or reused.
        m_thread.join();
    }
    for (int fd : {m_listenFd, m_wake[0], m_wake[1]})
        if (fd >= 0)
            close(fd);
}

void FakeNativeDevice::serve()
{
    std::list<Connection> connections;
    for (;;) {
        std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_listenFd, POLLIN, 0}};
        for (const Connection& c : connections)
            fds.push_back({c.fd, POLLIN, 0});
        // After a failed poll, such as one interrupted by a signal, revents mean nothing, so the
        // round starts over.
        if (poll(fds.data(), fds.size(), -1) < 0)
            continue;
        if (fds[0].revents)
            break;
        // Entry i belongs to connection i - 2. The loop header advances i after an erase too,
        // which keeps the pairs aligned.
        size_t i = 2;
        for (auto it = connections.begin(); it != connections.end(); ++i) {
            if (fds[i].revents == 0 || answerOne(*it)) {
                ++it;
                continue;
            }
            close(it->fd);
            it = connections.erase(it);
        }
        // Accepting comes after the walk, because a new connection has no entry in this round's
        // fds.
        if (fds[1].revents & POLLIN) {
            const int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0)
                connections.push_back({fd});
        }
    }
    for (Connection& c : connections)
        close(c.fd);
}

bool FakeNativeDevice::answerOne(Connection& c)
{
    uint8_t raw[VTW_HEADER_SIZE];
    VtwHeader request{};
    if (netio::recvExact(c.fd, raw, sizeof raw) != netio::Result::Ok ||
        vtwReadHeader(raw, sizeof raw, &request) != kVtwOk)
        return false;
    std::vector<uint8_t> payload(request.length);
    if (request.length &&
        netio::recvExact(c.fd, payload.data(), payload.size()) != netio::Result::Ok)
        return false;
    // With the answers used up, the connection is closed rather than left waiting.
    if (m_next >= m_answers.size())
        return false;
    const std::string& answer = m_answers[m_next++];
    bool keep = false;
    const size_t span = answerSpan(answer, request, &keep);
    const bool sent = netio::sendAll(c.fd, reinterpret_cast<const uint8_t*>(answer.data()), span);
    // Stream, playback and talk connections carry one request; their readers go on to the end.
    const bool single = request.type == VTW_STREAM_OPEN_REQ || request.type == VTW_PB_OPEN_REQ ||
                        request.type == VTW_TALK_OPEN_REQ;
    return sent && keep && !single;
}

std::vector<std::string> splitPieces(const uint8_t* data, size_t size, std::vector<uint8_t>* tags)
{
    std::vector<std::string> pieces;
    size_t at = 0;
    const size_t head = tags ? 3 : 2;
    // The subtraction cannot wrap, since at never passes size. With tags, the bytes 7, 2, 0, 'A',
    // 'B' give tag 7, length 2 and the piece "AB"; a rest shorter than the prefix is ignored.
    while (size - at >= head) {
        if (tags)
            tags->push_back(data[at]);
        const size_t length = size_t(data[at + head - 2]) | size_t(data[at + head - 1]) << 8;
        at += head;
        const size_t n = std::min(length, size - at);
        pieces.emplace_back(reinterpret_cast<const char*>(data + at), n);
        at += n;
    }
    return pieces;
}

// Empty tags write no tag bytes at all, while a list that is merely too short is filled up with 0.
// Pieces have to stay within 65535 bytes, as only 16 bits of the length are written.
std::string joinPieces(const std::vector<std::string>& pieces, const std::vector<uint8_t>& tags)
{
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!tags.empty())
            out += char(i < tags.size() ? tags[i] : 0);
        out += char(pieces[i].size() & 0xff);
        out += char(pieces[i].size() >> 8 & 0xff);
        out += pieces[i];
    }
    return out;
}
