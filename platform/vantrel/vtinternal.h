// What the parts of the native layer share inside the library (nothing here is exported): the
// layer's side of the native dialect, the login connections' requests and new connections of
// vantrel.cpp, and the clean-up hooks of the playback and talk parts.
#pragma once

#include "vantrel.h"
#include "vtwire.h"
#include "wireexchange.h"

#include <cstdint>
#include <vector>

namespace vtinternal {

using Clock = wire::Clock;

inline constexpr wire::Protocol kProtocol{
    kVtwDialect,
    {{VT_OK, VT_ERR_TIMEOUT, VT_ERR_CONNECTION_LOST, VT_ERR_TIMEOUT, VT_ERR_CONNECT},
     VT_ERR_PROTOCOL}};

int32_t setError(int32_t error);
bool initialised();
int answerMs();

// Sends a request on a login's control connection and waits for its answer: VT_OK with the
// answer's payload when its result word is VT_OK, else the error word.
int32_t loginRequest(int32_t login, unsigned type, const uint8_t* payload, size_t size,
                     std::vector<uint8_t>* answer, int timeoutMs);
// A new connection to the device of a login, opened with a request whose first word, the login's
// session id, is filled in here (see wire::Protocol::open): the connection, or -1 with *error set.
int openConnection(int32_t login, unsigned type, uint8_t* request, size_t size,
                   std::vector<uint8_t>* answer, int32_t* error);

// Ends every playback and download; called by the layer's clean-up.
void stopAllPlaybacks();
// Ends every talk and joins its reader; called by the layer's clean-up.
void closeAllTalks();

} // namespace vtinternal
