// PTZ commands and device-log pages over a login's control connection.
#include "netio.h"
#include "vantrel.h"
#include "vtinternal.h"
#include "vtwire.h"

#include <chrono>
#include <cstring>
#include <vector>

namespace {

using vtinternal::Clock;

// 1 when the device took the command, else 0 with the reason as the last error.
int32_t ptzRequest(int32_t login, unsigned type, const int32_t* words, size_t count)
{
    // Four bytes per word, so the 5 words of a special command make the 20-byte payload its
    // message type requires.
    std::vector<uint8_t> payload(count * 4);
    wire::putInts(payload.data(), words, count);
    std::vector<uint8_t> answer;
    const int32_t rc = vtinternal::setError(vtinternal::loginRequest(
        login, type, payload.data(), payload.size(), &answer, vtinternal::answerMs()));
    return rc == VT_OK ? 1 : 0;
}

} // namespace

extern "C" {

int32_t VT_PTZControl(int32_t login, int32_t channel, int32_t command, int32_t stop, int32_t speed)
{
    const int32_t words[] = {channel, command, stop, speed};
    return ptzRequest(login, VTW_PTZ_BASIC_REQ, words, 4);
}

// The record carries no command word, so the payload is the channel followed by the record's four
// fields, in wire order.
int32_t VT_PTZControlSpecial(int32_t login, int32_t channel, const VT_PtzRecord* record)
{
    if (!record) {
        vtinternal::setError(VT_ERR_INVALID_ARG);
        return 0;
    }
    const int32_t words[] = {channel, record->p0, record->p1, record->p2, record->flag};
    return ptzRequest(login, VTW_PTZ_SPECIAL_REQ, words, 5);
}

int32_t VT_PTZControlEx(int32_t login, int32_t channel, int32_t command, int32_t p0, int32_t p1,
                        int32_t p2, int32_t flag)
{
    const int32_t words[] = {channel, command, p0, p1, p2, flag};
    return ptzRequest(login, VTW_PTZ_EXTENDED_REQ, words, 6);
}

// Fills the buffer with a 4-byte entry count followed by the entries. The count is written only on
// success; after a failure the buffer may already hold entries of earlier pieces.
int32_t VT_FindDeviceLog(int32_t login, const uint8_t* query, uint8_t* buffer, int32_t size,
                         int32_t timeoutMs)
{
    // A size of 4 is accepted: it leaves room for the count alone, which then comes out as 0.
    if (!query || !buffer || size < 4 || timeoutMs < 0) {
        vtinternal::setError(VT_ERR_INVALID_ARG);
        return 0;
    }
    const int32_t capacity = (size - 4) / VT_LOG_ENTRY_SIZE;
    // One deadline covers the whole page, so each further piece gets only the time that is left.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    uint8_t request[VTW_LOG_FIND_REQ_SIZE];
    memcpy(request + 4, query, VTW_LOG_QUERY_SIZE);
    // -1 means no piece has arrived yet; 0 can't serve, as it is a valid total for an empty page.
    int32_t total = -1;
    int32_t received = 0;
    // The page comes in pieces; each names the page's size, which must not change between them.
    while (total < 0 || received < total) {
        // The number received doubles as the index of the next entry wanted; the query behind it
        // stays the same.
        vtwPutInt(request, received);
        std::vector<uint8_t> answer;
        const int32_t rc =
            vtinternal::loginRequest(login, VTW_LOG_FIND_REQ, request, sizeof request, &answer,
                                     netio::remainingMs(deadline));
        if (rc != VT_OK) {
            vtinternal::setError(rc);
            return 0;
        }
        const int32_t pieceTotal = vtwGetInt(answer.data() + 4);
        const int32_t first = vtwGetInt(answer.data() + 8);
        const int32_t count = vtwGetInt(answer.data() + 12);
        // Pieces must follow without gaps, as in 25, 25 and 10 for a total of 60. An empty piece
        // passes only for an empty page, otherwise the loop would never advance. The count limit
        // keeps the copies below inside the answer.
        const bool sane = pieceTotal >= 0 && pieceTotal <= int32_t(VTW_LOG_PAGE) &&
                          (total < 0 || pieceTotal == total) && first == received && count >= 0 &&
                          count <= int32_t(VTW_LOG_PIECE) && first + count <= pieceTotal &&
                          (count > 0 || pieceTotal == 0);
        if (!sane) {
            vtinternal::setError(VT_ERR_PROTOCOL);
            return 0;
        }
        total = pieceTotal;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t index = first + i;
            // Entries beyond the capacity are still fetched and checked, but dropped.
            if (index < capacity)
                memcpy(buffer + 4 + size_t(index) * VT_LOG_ENTRY_SIZE,
                       answer.data() + 16 + size_t(i) * VTW_LOG_ENTRY_SIZE, VT_LOG_ENTRY_SIZE);
        }
        received += count;
    }
    vtwPutInt(buffer, total < capacity ? total : capacity);
    vtinternal::setError(VT_OK);
    return 1;
}

} // extern "C"
