// A native device on loopback for the fuzz targets: it answers each request a client sends with
// the next of the answers it was given, bytes as they are, and closes a connection as soon as
// the client would wait for bytes it will never get, so no run waits for a time-out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

class FakeNativeDevice
{
public:
    explicit FakeNativeDevice(std::vector<std::string> answers);
    ~FakeNativeDevice();
    FakeNativeDevice(const FakeNativeDevice&) = delete;
    FakeNativeDevice& operator=(const FakeNativeDevice&) = delete;

    int port() const { return m_port; }

private:
    struct Connection
    {
        int fd = -1;
    };

    void serve();
    // Reads one request and answers it; false when the connection is done with.
    bool answerOne(Connection& c);

    std::vector<std::string> m_answers;
    size_t m_next = 0;
    int m_listenFd = -1;
    int m_wake[2] = {-1, -1};
    int m_port = 0;
    std::thread m_thread;
};

// Splits fuzz bytes into pieces: each a 16-bit little-endian length, then that many bytes (the
// last one cut short when the bytes end). A tag byte before each length goes to tags.
std::vector<std::string> splitPieces(const uint8_t* data, size_t size, std::vector<uint8_t>* tags);
// The reverse, for seeds.
std::string joinPieces(const std::vector<std::string>& pieces, const std::vector<uint8_t>& tags);
