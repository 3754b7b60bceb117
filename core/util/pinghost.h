// One ICMP echo request to a host and the wait for its answer.
#pragma once

#include <cstddef>
#include <cstdint>

enum class PingOutcome
{
    Answered,     // an echo reply, or a time-exceeded answer quoting the request
    NoAnswer,     // nothing matching arrived within the time-out
    NoPermission, // the system allows neither an ICMP datagram socket nor a raw socket
    BadHost,      // no host, or a name that does not resolve
    Failed,       // any other socket error
};

// Sends one echo request and waits at most timeoutMs for the answer. Tries an unprivileged ICMP
// datagram socket first and a raw socket when that is refused.
PingOutcome pingHostDetailed(const char* host, int timeoutMs);

// True when the host answered within timeoutMs.
bool pingHost(const char* host, int timeoutMs);

// True when an ICMP datagram answers the echo request with this identifier and sequence: an
// echo reply, or a time-exceeded message quoting the request. withIpHeader: the datagram starts
// with its IP header (raw sockets).
bool isEchoAnswer(const uint8_t* datagram, size_t length, bool withIpHeader, uint16_t identifier,
                  uint16_t sequence);

// The Internet checksum (RFC 1071) of length bytes.
uint16_t internetChecksum(const uint8_t* data, size_t length);
