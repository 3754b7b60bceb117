// The configuration module: on its own thread it reads and writes device configuration records,
// asks for bit-rate lists and channel names, pages through a device's log and sends PTZ
// commands, and reports each result to the application side.
#pragma once

#include "cprocessbase.h"
#include "devicelogrecords.h"
#include "ovkclient.h"

#include <QMutex>
#include <QString>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class CDeviceConfigContext;

class CConfigureMdl : public CProcessBase
{
public:
    // Argument words of a request whose record the configuration handle copied: the key of the
    // copy, and (in a notification) the mark of the request's last notification.
    static constexpr int kArgLast = 8;
    static constexpr int kArgCopy = 9;

    enum LogDirection : int32_t
    {
        LOG_NEW_SEARCH = 0,
        LOG_PREVIOUS = 1,
        LOG_NEXT = 2,
    };

    explicit CConfigureMdl(CLogicMdl* hub);
    ~CConfigureMdl() override;

    // Category (SubLogType), item (Status), keyword (user) and Info of a device-log entry.
    static void classifyLogEntry(const DeviceLogEntry& entry, OVK_LogInfo* row);

    // The configuration context of a device, made on first use and kept while the module lives.
    // An empty key finds the device's context by its id.
    CDeviceConfigContext* findContext(const QString& key, int deviceId);

protected:
    int onRequest(const ProcessMessage& message) override;
    void onReply(const ProcessMessage& reply, const ProcessMessage& request) override;

private:
    // One row of a cached device-log page.
    struct CachedLogEntry
    {
        int32_t subLogType = 0;
        int32_t status = 0;
        char keyword[256] = {};
        time_t time = 0;
        bool timed = false; // the device's time was one a row can show
        char info[512] = {};
    };
    using LogPage = std::vector<CachedLogEntry>;

    int ptz(const ProcessMessage& request);
    int ptzAfterLogin(const ProcessMessage& request);
    int getConfig(const ProcessMessage& request);
    int setConfig(const ProcessMessage& request);
    int channelNames(const ProcessMessage& request);
    int deviceLog(const ProcessMessage& request);

    // Asks the device for the next page of the stored query; the connector's result.
    int fetchLogPage(int deviceId, bool* full);
    void replayLogPage(int deviceId, int page);
    void sendPaging(int deviceId, bool previous, bool next);
    void answer(const ProcessMessage& request, int result);
    void notify(ProcessMessage m);

    // Device-log paging: the current page (-1 none shown), the page after the last one (-1 not
    // known) and the number of cached pages (-1 before the first search).
    int m_currentPage = -1;
    int m_lastPage = -1;
    int m_cachedPages = -1;
    bool m_endReached = false;
    DeviceLogQuery m_query;
    std::map<int, LogPage> m_pages;

    QMutex m_contextMutex;
    std::map<QString, std::unique_ptr<CDeviceConfigContext>> m_contexts;
};
