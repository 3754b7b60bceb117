// Messages of a device dialect over TCP and UDP, and the request/answer exchange on a connection
// whose reader thread hands each answer to the request that waits for it. Shared by the device
// layers, each with its own error words, and devsim.
#pragma once

#include "netio.h"
#include "wireheader.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

struct StreamFrameHeader;

namespace wire {

using Clock = netio::Clock;

enum class Read
{
    Ok,
    Timeout,   // the deadline passed
    Lost,      // the connection ended or failed before the message began
    Malformed, // a header the dialect refuses, or a connection that ends inside the message
};

bool sendMessage(const Dialect& d, int fd, unsigned type, uint32_t sequence, const uint8_t* payload,
                 size_t size);
Read readMessage(const Dialect& d, int fd, Header* h, std::vector<uint8_t>* payload,
                 const Clock::time_point* deadline = nullptr);

// Reads one frame of the stream framing, header included: Lost at the end of the connection,
// Malformed for a malformed frame or one that keep refuses (asked before its payload is read),
// Timeout when a deadline is given and the frame is not whole by then.
Read readFrame(int fd, std::vector<uint8_t>* frame,
               bool (*keep)(const StreamFrameHeader&) = nullptr,
               const Clock::time_point* deadline = nullptr);

// Sends one datagram to target (from local when given) and hands the payload of each well-formed
// answer of answerType with the request's sequence to onAnswer, until timeoutMs pass or onAnswer
// returns false; stray and malformed datagrams are ignored. False when nothing could be sent.
bool askDatagram(const Dialect& d, const sockaddr_in& target, const sockaddr_in* local,
                 unsigned type, const uint8_t* payload, size_t size, unsigned answerType,
                 int timeoutMs, const std::function<bool(const uint8_t* answer)>& onAnswer);

// Joins a reader, or lets it finish on its own when the caller is that reader (a callback that
// logs out or stops its own stream).
void finishThread(std::thread& t);

// A stream's reader thread that more than one caller may end at once (the stream's own stop and
// its login's logout): every caller returns only once the reader has finished, so none frees
// what the reader still calls into. The reader ending itself, or asking while another caller
// ends it, does not wait for itself.
class ReaderThread
{
public:
    void start(std::thread t);
    // Runs stop (which makes the reader return) and joins the reader, once for all callers.
    void end(const std::function<void()>& stop);

private:
    enum class State
    {
        Running,
        Ending,
        Ended,
    };
    std::mutex m_mutex;
    std::condition_variable m_ended;
    State m_state = State::Running;
    std::thread::id m_id;
    std::thread m_thread;
};

// A callback and its user pointer as they are now, read under the mutex that guards them.
template <typename Callback>
std::pair<Callback, void*> callbackOf(std::mutex& mutex, const Callback& callback,
                                      void* const& user)
{
    std::lock_guard lock(mutex);
    return {callback, user};
}

// A device layer's error words: the socket outcomes and a peer that broke the protocol.
struct Words : netio::ErrorWords
{
    int32_t protocol;
};

// A device layer's side of its dialect: the framing and the layer's words for what goes wrong.
struct Protocol
{
    Dialect dialect;
    Words words;

    int connect(const sockaddr_in& address, int timeoutMs, int32_t* error) const;
    bool send(int fd, unsigned type, uint32_t sequence, const uint8_t* payload, size_t size) const;
    int32_t read(int fd, Header* h, std::vector<uint8_t>* payload,
                 const Clock::time_point* deadline) const;
    // An answer's result word: ok or an error word (negative); anything else is not the protocol.
    int32_t result(const std::vector<uint8_t>& answer) const;
    // Sends a request on fd and reads its answer (of type + 1) by deadline: ok with the answer,
    // else the error word. *answered tells whether an error word is the device's own.
    int32_t ask(int fd, unsigned type, uint32_t sequence, const uint8_t* payload, size_t size,
                std::vector<uint8_t>* answer, Clock::time_point deadline,
                bool* answered = nullptr) const;
    // A login on a new connection to target within timeoutMs: connects and asks, and the
    // answer's second word (the session id) must not be 0. The connection, or -1 with *error.
    int login(const sockaddr_in& target, int timeoutMs, unsigned type, uint32_t sequence,
              const uint8_t* payload, size_t size, std::vector<uint8_t>* answer, int32_t* error,
              bool* answered = nullptr) const;
    // The opening exchange of a stream, playback or talk connection: ask, and the answer's second
    // word (the device's id of what it opened) must be positive. On an error fd is closed.
    int32_t open(int fd, unsigned type, const uint8_t* payload, size_t size,
                 std::vector<uint8_t>* answer, Clock::time_point deadline) const;
};

// Requests sent on one connection and answered through the connection's reader.
class Exchange
{
public:
    explicit Exchange(const Protocol& protocol) : m_protocol(protocol) {}
    ~Exchange();
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    // The connection, owned from here on.
    void adopt(int fd) { m_fd = fd; }
    // Before the reader starts: a connection quiet for periodMs is asked a request of type
    // (answered by type + 1, which nobody waits for), and when then nothing at all comes within
    // answerMs the reader ends with the time-out word, as a device that stopped answering with
    // its connection open is lost. Off while periodMs is 0.
    void keepAlive(unsigned type, int periodMs, int answerMs);
    int fd() const { return m_fd; }

    // Sends a request and waits for its answer within timeoutMs; ok or an error word.
    int32_t request(unsigned type, const uint8_t* payload, size_t size,
                    std::vector<uint8_t>* answer, int timeoutMs);
    // A request whose answer is only a result word; ok or an error word.
    int32_t simpleRequest(unsigned type, const uint8_t* payload, size_t size, int timeoutMs);

    // For the reader: reads messages and hands the answers (the types isAnswer names) to their
    // requests, until another message comes: ok with it, else the error word that ends the
    // connection. An answer nobody waits for (it came late) is dropped; one of the wrong type
    // is a protocol error.
    int32_t receive(Header* h, std::vector<uint8_t>* payload, bool (*isAnswer)(unsigned type));
    // Every waiting and later request fails with error.
    void fail(int32_t error);
    // Marks the end as the client's own, before it shuts the connection.
    void markClosing();
    // For the reader once it stopped with error: the requests fail with it, or with the lost
    // word when the client ended the connection, and the connection is shut. True when the
    // connection was lost rather than ended by the client.
    bool end(int32_t error);
    void shutdown();

private:
    struct Pending
    {
        unsigned answerType = 0;
        bool done = false;
        int32_t error = 0;
        std::vector<uint8_t> payload;
    };

    // Waits until the connection has something to read, keeping it alive: ok, or the word that
    // ends it.
    int32_t awaitMessage();

    const Protocol& m_protocol;
    int m_fd = -1;
    unsigned m_keepAliveType = 0;
    int m_keepAlivePeriodMs = 0;
    int m_keepAliveAnswerMs = 0;
    std::atomic<uint32_t> m_nextSequence{1};
    std::mutex m_sendMutex;
    std::mutex m_mutex;
    std::condition_variable m_answered;
    bool m_closing = false;
    bool m_dead = false;
    int32_t m_deadError = 0;
    std::map<uint32_t, Pending*> m_pending;
};

// A login: the device it reached, the session id the device gave, and the exchange on its control
// connection with that connection's reader.
struct Session
{
    explicit Session(const Protocol& protocol) : exchange(protocol) {}

    // Ends the login's connection as the client's own end and joins (or lets go) the reader.
    void close();

    int32_t handle = 0;
    sockaddr_in peer{};
    std::string peerText;
    uint32_t sessionId = 0;
    Exchange exchange;
    std::thread reader;
};

} // namespace wire
