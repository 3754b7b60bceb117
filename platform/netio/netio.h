// Blocking TCP helpers with time limits, shared by the device layers and the emulator.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <netinet/in.h>

namespace netio {

using Clock = std::chrono::steady_clock;

enum class Result
{
    Ok,
    Timeout, // the time limit passed
    Failed,  // refused, reset, closed or any other socket error
};

// Milliseconds left until deadline, 0 when it has passed.
int remainingMs(Clock::time_point deadline);

// A dotted IPv4 address and a port 1-65535 into out.
bool parseAddress(const char* text, int port, sockaddr_in* out);

// Connects within timeoutMs and returns the socket, blocking, with TCP_NODELAY and a send time
// limit of timeoutMs (a peer that stops reading cannot hold a sender forever); -1 and *why on
// failure.
int connectTo(const sockaddr_in& address, int timeoutMs, Result* why);

bool sendAll(int fd, const uint8_t* data, size_t size);

// Reads exactly size bytes. With a deadline, Timeout when it passes; without one the read ends
// only on data, end of stream or shutdown of the socket.
Result recvExact(int fd, uint8_t* data, size_t size, const Clock::time_point* deadline = nullptr);

// Reads exactly size bytes, without a time limit; false when the stream ends or fails first.
bool recvAll(int fd, uint8_t* data, size_t size);

// A layer's own error words for the outcomes above.
struct ErrorWords
{
    int32_t ok;
    int32_t timeout;        // a read's deadline passed
    int32_t lost;           // a read failed
    int32_t connectTimeout; // a connect's time limit passed
    int32_t connectFailed;  // a connect failed otherwise
};

// The two calls above, answering in the layer's words.
int connectTo(const sockaddr_in& address, int timeoutMs, const ErrorWords& words, int32_t* error);
int32_t recvExact(int fd, uint8_t* data, size_t size, const Clock::time_point* deadline,
                  const ErrorWords& words);

} // namespace netio
