// Valid native wire messages for the seeds of the fuzz targets, written with the protocol's own
// helpers (platform/vantrel/vtwire.h).
#pragma once

#include "vtwire.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace nativeseeds {

// The header's length is taken from the payload itself, so the two agree in every message built
// here.
inline std::string message(unsigned type, uint32_t sequence, const std::vector<uint8_t>& payload)
{
    std::string out(VTW_HEADER_SIZE + payload.size(), '\0');
    auto* p = reinterpret_cast<uint8_t*>(out.data());
    vtwWriteHeader(p, type, sequence, uint32_t(payload.size()));
    std::copy(payload.begin(), payload.end(), p + VTW_HEADER_SIZE);
    return out;
}

// An answer that is only its result word.
inline std::string result(unsigned requestType, uint32_t sequence, int32_t word = 0)
{
    // The answer's type is taken as the request's plus one, so this suits only requests numbered
    // that way.
    std::vector<uint8_t> payload(VTW_RESULT_SIZE);
    vtwPutInt(payload.data(), word);
    return message(requestType + 1, sequence, payload);
}

// The information block starts at byte 8, behind two 32-bit words, and the VTW_INFO offsets count
// from there. Whatever is not set stays zero, the first word included.
inline std::string loginAnswer(int analog = 4, int digital = 0, const char* serial = "SIM0001")
{
    std::vector<uint8_t> p(VTW_LOGIN_ANS_SIZE);
    vtwPut32(p.data() + 4, 7);
    uint8_t* info = p.data() + 8;
    vtwPutText(info + VTW_INFO_SERIAL, VTW_TEXT_SIZE, serial);
    vtwPutInt(info + VTW_INFO_ANALOG, analog);
    vtwPutInt(info + VTW_INFO_ALARM_IN, 4);
    vtwPutInt(info + VTW_INFO_ALARM_OUT, 1);
    vtwPutInt(info + VTW_INFO_DIGITAL, digital);
    vtwPutInt(info + VTW_INFO_TYPE, 2);
    return message(VTW_LOGIN_ANS, 0, p);
}

using TimeRecord = std::array<int32_t, 8>;

// Writes eight 32-bit values, so the target needs 32 bytes of room.
inline void putTime(uint8_t* p, const TimeRecord& t)
{
    for (size_t i = 0; i < t.size(); ++i)
        vtwPutInt(p + 4 * i, t[i]);
}

// Carries sequence 0 because the device pushes it without a request to match.
inline std::string alarm(int channel, int event, int state, const TimeRecord& time)
{
    std::vector<uint8_t> p(VTW_ALARM_SIZE);
    vtwPutInt(p.data() + VTW_ALARM_CHANNEL, channel);
    vtwPutInt(p.data() + VTW_ALARM_EVENT_NO, event);
    vtwPutInt(p.data() + VTW_ALARM_STATE, state);
    putTime(p.data() + VTW_ALARM_TIME, time);
    vtwPutText(p.data() + VTW_ALARM_SERIAL, VTW_TEXT_SIZE, "SIM0001");
    return message(VTW_ALARM_EVENT, 0, p);
}

// A LAN answer as a device fills it.
inline std::vector<uint8_t> lanAnswer(const char* host, uint8_t lastByte, const char* mac,
                                      const char* serial)
{
    std::vector<uint8_t> a(VTW_LAN_ANSWER_SIZE);
    vtwPutText(a.data() + VTW_LAN_HOST, VTW_TEXT_SIZE, host);
    const uint8_t address[4] = {192, 168, 1, lastByte};
    const uint8_t mask[4] = {255, 255, 255, 0};
    const uint8_t gateway[4] = {192, 168, 1, 1};
    std::copy(address, address + 4, a.data() + VTW_LAN_ADDRESS);
    std::copy(mask, mask + 4, a.data() + VTW_LAN_NETMASK);
    std::copy(gateway, gateway + 4, a.data() + VTW_LAN_GATEWAY);
    vtwPutInt(a.data() + VTW_LAN_PORT, 34567);
    // Offsets and values pair up by index, so 34568 lands at byte 88; a new pair needs both arrays
    // and the loop's bound changed.
    const unsigned ints[7] = {76, 84, 88, 92, 96, 100, 104};
    const int32_t values[7] = {10, 80, 34568, 8443, 0, 34599, 1};
    for (int i = 0; i < 7; ++i)
        vtwPutInt(a.data() + ints[i], values[i]);
    vtwPutText(a.data() + VTW_LAN_MAC, VTW_LAN_MAC_SIZE, mac);
    vtwPutText(a.data() + VTW_LAN_SERIAL, VTW_LAN_SERIAL_SIZE, serial);
    return a;
}

// The name is only a pointer and must stay valid until findAnswer has copied its text.
struct FileRow
{
    int32_t channel;
    const char* name;
    TimeRecord begin;
    TimeRecord end;
};

// The row count goes to byte 4 and row i to 8 plus i records. The payload has a fixed size
// whatever the count, so no rows still make a full-length message, and the caller must not pass
// more rows than it holds.
inline std::string findAnswer(uint32_t sequence, const std::vector<FileRow>& rows)
{
    std::vector<uint8_t> p(VTW_FIND_ANS_SIZE);
    vtwPutInt(p.data() + 4, int32_t(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        uint8_t* r = p.data() + 8 + i * VTW_FILE_RECORD_SIZE;
        vtwPutInt(r + VTW_FILE_CHANNEL, rows[i].channel);
        vtwPutInt(r + VTW_FILE_SIZE_KB, 512);
        vtwPutText(r + VTW_FILE_NAME, VTW_FILE_NAME_SIZE, rows[i].name);
        putTime(r + VTW_FILE_BEGIN, rows[i].begin);
        putTime(r + VTW_FILE_END, rows[i].end);
        vtwPutInt(r + VTW_FILE_ATTRIBUTE, 1);
    }
    return message(VTW_FIND_ANS, sequence, p);
}

} // namespace nativeseeds
