// What the parts of the native layer share inside the library (nothing here is exported): the
// login connections' request path and the socket helpers of vantrel.cpp, and the clean-up hooks
// of the playback and talk parts.
#pragma once

#include "vtwire.h"

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace vtinternal {

using Clock = std::chrono::steady_clock;

int32_t setError(int32_t error);
bool initialised();
int answerMs();
int connectMs();

// Sends a request on a login's control connection and waits for its answer: VT_OK with the
// answer's payload, else the error word.
int32_t loginRequest(int32_t login, unsigned type, const uint8_t* payload, size_t size,
                     std::vector<uint8_t>* answer, int timeoutMs);
// A new connection to the device of a login, and the login's session id; -1 with *error set.
int connectToLogin(int32_t login, uint32_t* sessionId, int32_t* error);

bool sendMessage(int fd, unsigned type, uint32_t sequence, const uint8_t* payload, size_t size);
int32_t readMessage(int fd, VtwHeader* header, std::vector<uint8_t>* payload,
                    const Clock::time_point* deadline);
int32_t recvExact(int fd, uint8_t* data, size_t size, const Clock::time_point* deadline);
bool sendAll(int fd, const uint8_t* data, size_t size);
int32_t answerResult(const std::vector<uint8_t>& payload);
void finishThread(std::thread& thread);

// Ends every playback and download; called by the layer's clean-up.
void stopAllPlaybacks();
// Ends every talk and joins its reader; called by the layer's clean-up.
void closeAllTalks();

} // namespace vtinternal
