// Raw configuration reads and writes over a login's control connection: a record travels in
// fixed pieces, each a request and its answer, within one time limit for the whole record.
#include "netio.h"
#include "vantrel.h"
#include "vtinternal.h"
#include "vtwire.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

using vtinternal::Clock;

// One exchange of the transfer, with what is left of the time limit.
int32_t exchange(int32_t login, unsigned type, const uint8_t* payload, size_t size,
                 std::vector<uint8_t>* answer, Clock::time_point deadline)
{
    const int left = netio::remainingMs(deadline);
    if (left <= 0)
        return VT_ERR_TIMEOUT;
    return vtinternal::loginRequest(login, type, payload, size, answer, left);
}

} // namespace

extern "C" {

int32_t VT_GetDevConfig(int32_t login, int32_t command, int32_t channel, uint8_t* buffer,
                        int32_t size, int32_t* returned, int32_t timeoutMs)
{
    if (returned)
        *returned = 0;
    if (!buffer || size <= 0 || !returned || timeoutMs < 0)
        return vtinternal::setError(VT_ERR_INVALID_ARG);
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    uint32_t offset = 0;
    uint32_t total = 0;
    do {
        uint8_t request[VTW_CONFIG_GET_REQ_SIZE];
        vtwPutInt(request, command);
        vtwPutInt(request + 4, channel);
        vtwPut32(request + 8, offset);
        std::vector<uint8_t> answer;
        const int32_t rc =
            exchange(login, VTW_CONFIG_GET_REQ, request, sizeof request, &answer, deadline);
        if (rc != VT_OK)
            return vtinternal::setError(rc);
        const uint32_t pieceTotal = vtwGet32(answer.data() + 4);
        const uint32_t pieceOffset = vtwGet32(answer.data() + 8);
        const uint32_t length = vtwGet32(answer.data() + 12);
        // A record that changes size midway, or a piece that is not the one asked for, is not
        // the protocol.
        if (pieceTotal > VTW_CONFIG_MAX || (offset > 0 && pieceTotal != total) ||
            pieceOffset != offset || length > VTW_CONFIG_PIECE || length > pieceTotal - offset ||
            (length == 0 && offset < pieceTotal))
            return vtinternal::setError(VT_ERR_PROTOCOL);
        total = pieceTotal;
        *returned = int32_t(total);
        if (offset < uint32_t(size))
            memcpy(buffer + offset, answer.data() + 16, std::min(length, uint32_t(size) - offset));
        offset += length;
    } while (offset < std::min(total, uint32_t(size)));
    vtinternal::setError(VT_OK);
    return 1;
}

int32_t VT_SetDevConfig(int32_t login, int32_t command, int32_t channel, const uint8_t* buffer,
                        int32_t size, int32_t timeoutMs)
{
    if (!buffer || size <= 0 || uint32_t(size) > VTW_CONFIG_MAX || timeoutMs < 0)
        return vtinternal::setError(VT_ERR_INVALID_ARG);
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<uint8_t> request(VTW_CONFIG_SET_REQ_SIZE);
    for (uint32_t offset = 0; offset < uint32_t(size);) {
        const uint32_t length = std::min(VTW_CONFIG_PIECE, uint32_t(size) - offset);
        std::fill(request.begin(), request.end(), uint8_t(0));
        vtwPutInt(request.data(), command);
        vtwPutInt(request.data() + 4, channel);
        vtwPut32(request.data() + 8, uint32_t(size));
        vtwPut32(request.data() + 12, offset);
        vtwPut32(request.data() + 16, length);
        memcpy(request.data() + 20, buffer + offset, length);
        std::vector<uint8_t> answer;
        const int32_t rc =
            exchange(login, VTW_CONFIG_SET_REQ, request.data(), request.size(), &answer, deadline);
        // A refused piece ends the write; the device keeps nothing of it.
        if (rc != VT_OK)
            return vtinternal::setError(rc);
        offset += length;
    }
    vtinternal::setError(VT_OK);
    return 1;
}

} // extern "C"
