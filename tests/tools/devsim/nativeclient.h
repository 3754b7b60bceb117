// A client of the emulated native devices through the program's own device layer: logs in,
// listens for alarms and keeps each one, and reads a device's log.
#pragma once

#include "vantrel.h"
#include "vtwire.h"
#include "waitfor.h"

#include <cstring>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

struct NativeAlarm
{
    int channel = -1;
    int event = -1;
    int state = -1;
};

struct NativeLogEntry
{
    std::string type, user, data;
    int year = 0, hour = 0;
};

class NativeClient
{
public:
    NativeClient()
    {
        VT_Init(nullptr, nullptr);
        VT_SetMessageCallback(&NativeClient::onMessage, this);
        VT_SetConnectTime(10000, 1);
        VT_SetAnswerTime(10000);
    }
    ~NativeClient() { VT_Cleanup(); }
    NativeClient(const NativeClient&) = delete;
    NativeClient& operator=(const NativeClient&) = delete;

    // Logs in and listens for alarms; false when the device refuses either.
    bool listen(int port, const char* user, const char* password)
    {
        uint8_t info[VT_DEVICE_INFO_SIZE] = {};
        int32_t error = 0;
        m_login = VT_Login("127.0.0.1", uint16_t(port), user, password, info, &error, 0);
        return m_login > 0 && VT_SetAlarmListenOn(m_login) == 1;
    }

    // Waits for the count'th alarm since the login; the alarm, or a default one after the limit.
    NativeAlarm alarm(size_t count)
    {
        const bool came = waitFor([&] {
            std::lock_guard lock(m_mutex);
            return m_alarms.size() >= count;
        });
        std::lock_guard lock(m_mutex);
        return came ? m_alarms[count - 1] : NativeAlarm();
    }

    size_t alarms()
    {
        std::lock_guard lock(m_mutex);
        return m_alarms.size();
    }

    // The first page of the device's whole log.
    std::vector<NativeLogEntry> log()
    {
        uint8_t query[VT_LOG_QUERY_SIZE] = {};
        const int32_t begin[8] = {1970, 1, 1, 0, 0, 0, 0, 0};
        const int32_t end[8] = {2100, 12, 31, 0, 23, 59, 59, 0};
        for (int i = 0; i < 8; ++i) {
            vtwPutInt(query + VTW_LOGQ_BEGIN + 4 * i, begin[i]);
            vtwPutInt(query + VTW_LOGQ_END + 4 * i, end[i]);
        }
        std::vector<uint8_t> page(VT_LOG_RESULT_SIZE);
        std::vector<NativeLogEntry> out;
        if (VT_FindDeviceLog(m_login, query, page.data(), int32_t(page.size()), 10000) == 0)
            return out;
        for (int32_t i = 0; i < vtwGetInt(page.data()); ++i) {
            const uint8_t* e = page.data() + 4 + size_t(i) * VT_LOG_ENTRY_SIZE;
            out.push_back({text(e + VTW_LOGE_TYPE), text(e + VTW_LOGE_USER),
                           text(e + VTW_LOGE_DATA), vtwGetInt(e + VTW_LOGE_TIME),
                           vtwGetInt(e + VTW_LOGE_TIME + 16)});
        }
        return out;
    }

private:
    static std::string text(const uint8_t* p) { return reinterpret_cast<const char*>(p); }

    static int32_t onMessage(int32_t, const char* message, int32_t length, void* user)
    {
        auto* self = static_cast<NativeClient*>(user);
        if (length != VT_ALARM_MESSAGE_SIZE)
            return 1;
        const auto* a = reinterpret_cast<const uint8_t*>(message);
        std::lock_guard lock(self->m_mutex);
        self->m_alarms.push_back({vtwGetInt(a + VTW_ALARM_CHANNEL),
                                  vtwGetInt(a + VTW_ALARM_EVENT_NO),
                                  vtwGetInt(a + VTW_ALARM_STATE)});
        return 1;
    }

    int32_t m_login = 0;
    std::mutex m_mutex;
    std::vector<NativeAlarm> m_alarms;
};
