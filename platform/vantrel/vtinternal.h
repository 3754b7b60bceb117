// What the layer's other files share with the login and session code of vantrel.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vt {

// Sends a request on a login's control connection and waits up to timeoutMs for its answer:
// VT_OK with the answer's payload, or an error word (VT_ERR_NOT_FOUND for an unknown login).
int32_t sessionRequest(int32_t login, unsigned type, const uint8_t* payload, size_t size,
                       std::vector<uint8_t>* answer, int timeoutMs);
// Sets the calling thread's last error and returns it.
int32_t setLastError(int32_t error);

} // namespace vt
