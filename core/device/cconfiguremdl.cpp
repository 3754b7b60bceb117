/*
 * Carries out the requests of the configuration module: camera movement through the vendor
 * connectors, device configuration through one context per device, and a paged search of the
 * device log. onRequest picks the handler by message code; results travel to the application as
 * notifications, separate from the answer to the request. A movement request that needs a login
 * first is parked while the login runs and taken up again in onReply. Log pages already fetched
 * are cached, so deviceLog can step back and forth over them without asking the device again.
 */
#include "cconfiguremdl.h"

#include "cdatacenter.h"
#include "cdeviceconfigcontext.h"
#include "clogindevicemdl.h"
#include "devicelogclassify.h"
#include "devicetime.h"
#include "fixedtext.h"
#include "isocketinterface.h"
#include "messagecodes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kLoggedOut = 0;
constexpr int kConfigLoginAlready = 1;
constexpr int kConfigLoginDone = 100;
constexpr int kLogPage = DeviceLogResult::kPageEntries;

std::optional<OVK_DeviceInfo> configuredDevice(int deviceId)
{
    return CDataCenter::instance()->findDevice(deviceId);
}

ISocketInterFace* connectorOf(const OVK_DeviceInfo& device)
{
    return CLoginDeviceMdl::connectorFor(device.DeviceType, device.Vendor);
}

// Fills the same layout as a device's time record, with weekday and spare left at 0. tm counts
// years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
void splitTime(time_t t, int32_t (&out)[8])
{
    tm local{};
    localtime_r(&t, &local);
    const int32_t fields[8] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 0,
                               local.tm_hour,        local.tm_min,     local.tm_sec,  0};
    std::copy(fields, fields + 8, out);
}

// Whether a device's time record (year, month, day, weekday, hour, minute, second, spare) is one
// a row can show; a row keeps no time from any other.
bool validLogTime(const int32_t (&t)[8])
{
    return deviceTimeInRange(t[0], t[1], t[2], t[4], t[5], t[6]);
}

} // namespace

CConfigureMdl::CConfigureMdl(CLogicMdl* hub) : CProcessBase(hub) {}

CConfigureMdl::~CConfigureMdl()
{
    // The thread stops first, since its handlers use raw context pointers outside the lock and
    // would be left with freed ones.
    stopThread(-1);
    QMutexLocker lock(&m_contextMutex);
    m_contexts.clear();
}

// With an empty key the search goes by device id over all contexts, so one made under another key
// is reused; a new one gets the id's digits as its key. The map owns the context, and the caller
// must not delete it.
CDeviceConfigContext* CConfigureMdl::findContext(const QString& key, int deviceId)
{
    const QString own = key.isEmpty() ? QString::number(deviceId) : key;
    {
        QMutexLocker lock(&m_contextMutex);
        if (!key.isEmpty()) {
            if (const auto it = m_contexts.find(key); it != m_contexts.end())
                return it->second.get();
        } else {
            for (const auto& [k, context] : m_contexts)
                if (context->deviceId() == deviceId)
                    return context.get();
        }
    }
    // Made outside the lock: making one initialises the configuration library for the device.
    // Only the module's thread makes contexts, so none can appear in between.
    auto made = std::make_unique<CDeviceConfigContext>(own, deviceId);
    QMutexLocker lock(&m_contextMutex);
    auto& context = m_contexts[own];
    context = std::move(made);
    return context.get();
}

void CConfigureMdl::classifyLogEntry(const DeviceLogEntry& entry, OVK_LogInfo* row)
{
    const DeviceLogClass c =
        classifyDeviceLog(fixedtext::text(entry.type), fixedtext::text(entry.data));
    row->SubLogType = c.subLogType;
    row->Status = c.status;
    fixedtext::write(row->user, c.keyword);
    fixedtext::write(row->Info, c.info);
}

int CConfigureMdl::onRequest(const ProcessMessage& message)
{
    switch (message.code) {
    case Msg::Configure::kPtz:
    case Msg::Configure::kPtzValue:
        return ptz(message);
    case Msg::Configure::kPtzLogin:
        return ptzAfterLogin(message);
    // The bit-rate requests share getConfig with plain reads; there the configuration code in
    // args[1] tells them apart.
    case Msg::Configure::kGetConfig:
    case Msg::Configure::kBitRates:
    case Msg::Configure::kBitRatesFrameChanged:
        return getConfig(message);
    case Msg::Configure::kSetConfig:
        return setConfig(message);
    case Msg::Configure::kChannelNames:
        return channelNames(message);
    case Msg::Configure::kDeviceLog:
        return deviceLog(message);
    default:
        return -1;
    }
}

// Continues a movement request parked by ptzAfterLogin, found by the ticket in the login request's
// extra field; a ticket with nothing behind it is ignored. After a login that worked the request
// runs again. A 0 from ptzAfterLogin means it has answered the request or parked it once more, so
// an answer is sent here just for other results.
void CConfigureMdl::onReply(const ProcessMessage& reply, const ProcessMessage& request)
{
    if (request.code != Msg::Login::kLogin)
        return;
    ProcessMessage parked;
    if (takeHeldRequest(request.extra, parked) != 0)
        return;
    // The parked copy lost its route; its answer goes back to the application side.
    parked.source = MODULE_APP;
    parked.destination = MODULE_CONFIGURE;
    if (reply.result == kConfigLoginAlready || reply.result == kConfigLoginDone) {
        const int result = ptzAfterLogin(parked);
        if (result != 0)
            answer(parked, result);
    } else {
        answer(parked, -1);
    }
}

void CConfigureMdl::answer(const ProcessMessage& request, int result)
{
    ProcessMessage reply;
    makeReply(request, reply, result);
    postMessage(reply);
}

void CConfigureMdl::notify(ProcessMessage m)
{
    m.kind = MSG_NOTIFY;
    m.source = MODULE_HUB;
    m.destination = MODULE_APP;
    postMessage(m);
}

int CConfigureMdl::ptz(const ProcessMessage& request)
{
    const int deviceId = int(request.args[kArgDevice]);
    const auto device = configuredDevice(deviceId);
    ISocketInterFace* connector = device ? connectorOf(*device) : nullptr;
    if (!device || device->loginHandle <= 0 || !connector)
        return -1;
    const int channel = int(request.args[0]);
    const int command = int(request.args[1]);
    const int value = int(request.args[2]);
    const bool stop = request.args[8] != 0;
    PtzParams params;
    // value goes into both p0 and p1 for kPtz, but into p1 alone for kPtzValue, where p0 keeps its
    // default.
    if (request.code == Msg::Configure::kPtz) {
        params.p0 = value;
        params.p1 = value;
    } else {
        params.p1 = value;
    }
    params.flag = stop ? 1 : 0;
    if (!connector->ptzControl(device->loginHandle, command, channel, params, nullptr, 0, 0))
        return -1;
    if (request.code == Msg::Configure::kPtz && !stop) {
        ProcessMessage m;
        m.code = Msg::App::kPtzStarted;
        m.args[kArgDevice] = deviceId;
        m.args[0] = channel;
        m.args[1] = command;
        notify(m);
    }
    answer(request, 0);
    return 0;
}

int CConfigureMdl::ptzAfterLogin(const ProcessMessage& request)
{
    const int deviceId = int(request.args[kArgDevice]);
    if (CDataCenter::instance()->deviceLoginState(deviceId) == kLoggedOut) {
        ProcessMessage login = request.applicationPart();
        login.code = Msg::Login::kLogin;
        login.kind = MSG_REQUEST;
        login.source = MODULE_CONFIGURE;
        login.destination = MODULE_LOGIN;
        // The ticket of the parked request travels in the login request, and onReply uses it to
        // find the request again. No answer goes out yet; it follows once the login reply is in.
        login.extra = holdRequest(request);
        postMessage(login);
        return 0;
    }
    const auto device = configuredDevice(deviceId);
    ISocketInterFace* connector = device ? connectorOf(*device) : nullptr;
    if (!connector || !connector->ptzControl(device->loginHandle, int(request.args[1]),
                                             int(request.args[0]), PtzParams{}, nullptr, 0, 0))
        return -1;
    answer(request, 0);
    return 0;
}

// One message m is refilled for every notification of the request. A bit-rate list request gives
// one list, marked last; a frame change gives the list and then a read event, marked last; other
// codes give a read event, and an encode read adds a list for each of streams 0 and 1.
int CConfigureMdl::getConfig(const ProcessMessage& request)
{
    void* buffer = reinterpret_cast<void*>(request.args[4]);
    if (!buffer)
        return -1;
    const int deviceId = int(request.args[kArgDevice]);
    const int channel = int(request.args[0]);
    const int code = int(request.args[1]);
    CDeviceConfigContext* context = findContext(QString(), deviceId);
    ProcessMessage m;
    m.args[kArgDevice] = deviceId;
    m.args[0] = channel;
    m.args[kArgCopy] = request.args[kArgCopy];
    auto sendList = [&](int noteCode, intptr_t second, const BitRateList& list, intptr_t third,
                        bool last) {
        m.code = noteCode;
        m.args[1] = second;
        m.args[2] = third;
        // onNotify drops the stored copy at the notification marked last, so the mark belongs on
        // the final one of a request that has a copy. Set too early, it would leave the following
        // ones with a pointer to freed bytes.
        m.args[kArgLast] = last ? 1 : 0;
        static_assert(sizeof list <= sizeof m.text1);
        std::memset(m.text1, 0, sizeof m.text1);
        std::memcpy(m.text1, &list, sizeof list);
        notify(m);
    };
    auto sendRead = [&](intptr_t size, int result) {
        m.code = Msg::App::kConfigRead;
        m.args[1] = code;
        m.args[4] = request.args[4];
        m.args[2] = size;
        m.args[3] = result;
        // An encode read sends its stream lists after this mark; getDeviceConfig stores no copy,
        // so the mark releases nothing there.
        m.args[kArgLast] = 1;
        notify(m);
    };
    // args[2] has two meanings: the stream for the bit-rate requests, the record size for a plain
    // read.
    const int stream = int(request.args[2]);
    // The caller's encode record: a read request names its size, the bit-rate requests carry
    // the configuration handle's copy of a whole record.
    const int encodeBytes = request.code == Msg::Configure::kGetConfig
                                ? int(request.args[2])
                                : int(sizeof(ENCODE_CONFIG_INFO));
    BitRateList list;
    if (code == OVK_CFG_BITRATE_LIST) {
        const int result = context->bitRateList(buffer, encodeBytes, channel, stream, &list);
        sendList(Msg::App::kBitRates, stream, list, result, true);
    } else if (code == OVK_CFG_BITRATE_FRAME_CHANGE) {
        const auto* format = reinterpret_cast<const SDK_VIDEO_FORMAT*>(request.args[5]);
        const int result = context->bitRateListAfterFrameChange(buffer, encodeBytes, channel,
                                                                format, stream, &list);
        sendList(Msg::App::kBitRates, stream, list, result, false);
        sendRead(request.args[2], result);
    } else {
        const int size = int(request.args[2]);
        const int extra = int(request.args[3]);
        const int result = context->getConfig(code, channel, extra, buffer, size);
        sendRead(code == OVK_CFG_DEVICE_SEARCH ? extra : size, result);
        if (code == OVK_CFG_ENCODE) {
            // The lists come from the record as read, never from beyond the caller's size.
            for (int s = 0; s < 2; ++s) {
                // Worked out from the caller's buffer after the read event has gone out. In these
                // events args[1] is the configuration code and args[2] the stream, whereas
                // kBitRates has the stream in args[1] and the result in args[2].
                context->bitRateList(buffer, size, channel, s, &list);
                sendList(Msg::App::kStreamBitRates, OVK_CFG_ENCODE, list, s, false);
            }
        }
    }
    answer(request, 0);
    return 0;
}

int CConfigureMdl::setConfig(const ProcessMessage& request)
{
    const void* buffer = reinterpret_cast<const void*>(request.args[4]);
    if (!buffer)
        return -1;
    const int deviceId = int(request.args[kArgDevice]);
    CDeviceConfigContext* context = findContext(QString(), deviceId);
    ProcessMessage m;
    m.code = Msg::App::kConfigWritten;
    m.args[kArgDevice] = deviceId;
    m.args[0] = request.args[0];
    m.args[1] = request.args[1];
    // The result of the write travels in args[2] of the event; the answer to the request is 0 even
    // when the write failed.
    m.args[2] = context->setConfig(int(request.args[1]), int(request.args[0]), buffer,
                                   int(request.args[2]));
    m.args[kArgCopy] = request.args[kArgCopy];
    m.args[kArgLast] = 1;
    notify(m);
    answer(request, 0);
    return 0;
}

int CConfigureMdl::channelNames(const ProcessMessage& request)
{
    const int deviceId = int(request.args[kArgDevice]);
    CDeviceConfigContext* context = findContext(QString(), deviceId);
    auto* names = reinterpret_cast<SDK_ChannelNameConfigAll*>(request.args[4]);
    const int result = context->channelNames(names);
    ProcessMessage m;
    m.code = Msg::App::kChannelNames;
    m.args[kArgDevice] = deviceId;
    m.args[4] = request.args[4];
    m.args[0] = result;
    notify(m);
    return result;
}

// m_cachedPages counts the pages held, m_currentPage is the index of the one shown, and m_lastPage
// is the page count once a step forward has met the end, else -1. Example: a full first page gives
// 1 and 0; a short second one gives 2 and 1, with m_lastPage 2. Going back shows page 0; going
// forward again replays page 1, and 2 == 1 + 1 marks it as the last.
int CConfigureMdl::deviceLog(const ProcessMessage& request)
{
    const int deviceId = int(request.args[kArgDevice]);
    const int direction = int(request.args[2]);
    int result = 1;
    switch (direction) {
    case LOG_NEW_SEARCH: {
        m_cachedPages = 0;
        // A first fetch that fails leaves this at -1, and later steps in either direction then do
        // nothing.
        m_currentPage = -1;
        m_lastPage = -1;
        m_endReached = false;
        m_pages.clear();
        m_query = DeviceLogQuery{};
        m_query.type = int32_t(request.args[1]);
        splitTime(time_t(int32_t(request.args[7])), m_query.begin);
        splitTime(time_t(int32_t(request.args[8])), m_query.end);
        bool full = false;
        result = fetchLogPage(deviceId, &full);
        if (result == 1 && full)
            sendPaging(deviceId, false, true);
        break;
    }
    case LOG_NEXT:
        if (m_cachedPages < 0 || m_currentPage < 0)
            return 0; // no search yet
        if (m_cachedPages == m_currentPage + 1) {
            // A page beyond the last one would only repeat the last one.
            if (m_endReached)
                return 0;
            bool full = false;
            // fetchLogPage raises the counters itself after a success, so a failed fetch leaves
            // the position where it was.
            result = fetchLogPage(deviceId, &full);
            if (result == 1) {
                if (!full)
                    m_lastPage = m_cachedPages;
                sendPaging(deviceId, true, full);
            }
        } else {
            ++m_currentPage;
            replayLogPage(deviceId, m_currentPage);
            sendPaging(deviceId, true, true);
            // The event before offers a next page; this second one takes the offer back when the
            // replayed page is the last.
            if (m_lastPage == m_currentPage + 1)
                sendPaging(deviceId, true, false);
        }
        break;
    case LOG_PREVIOUS:
        if (m_currentPage <= 0)
            return 0;
        replayLogPage(deviceId, m_currentPage - 1);
        --m_currentPage;
        sendPaging(deviceId, m_currentPage > 0, true);
        break;
    default:
        return -1;
    }
    if (result == 0) {
        answer(request, 0);
        return 0;
    }
    return result;
}

// Asks for the page at m_query.position, sends each entry as a row and caches it for replay. A
// connector result other than 1 is returned before any paging state changes. full tells whether
// another page may follow; a log that ends exactly with a full page still offers a next one.
int CConfigureMdl::fetchLogPage(int deviceId, bool* full)
{
    *full = false;
    const auto device = configuredDevice(deviceId);
    ISocketInterFace* connector = device ? connectorOf(*device) : nullptr;
    if (!device || device->loginHandle <= 0 || !connector)
        return -1;
    auto page = std::make_unique<DeviceLogResult>();
    std::memset(page.get(), 0, sizeof *page);
    const int result =
        connector->findDeviceLog(device->loginHandle, &m_query, page.get(), sizeof *page, 0);
    if (result != 1)
        return result;
    // The reported count is clamped to the array, so the loop cannot read past entries; a negative
    // count gives an empty page, which is still cached and counted.
    const int n = std::clamp(page->count, 0, kLogPage);
    LogPage& cached = m_pages[m_cachedPages];
    cached.assign(size_t(n), CachedLogEntry{});
    ++m_cachedPages;
    ++m_currentPage;
    for (int i = 0; i < n; ++i) {
        const DeviceLogEntry& entry = page->entries[i];
        OVK_LogInfo row;
        classifyLogEntry(entry, &row);
        const bool timed = validLogTime(entry.time);
        if (timed) {
            row.year = entry.time[0];
            row.month = entry.time[1];
            row.day = entry.time[2];
            row.hour = entry.time[4];
            row.minute = entry.time[5];
            row.second = entry.time[6];
        }
        row.DeviceID = deviceId;
        ProcessMessage m;
        m.code = Msg::App::kDeviceLogRow;
        m.args[kArgDevice] = deviceId;
        m.args[0] = n;
        std::memcpy(m.text1, &row, sizeof row);
        notify(m);

        CachedLogEntry& c = cached[size_t(i)];
        c.subLogType = row.SubLogType;
        c.status = row.Status;
        std::memcpy(c.keyword, row.user, sizeof row.user);
        std::memcpy(c.info, row.Info, sizeof row.Info);
        c.timed = timed;
        if (!timed)
            continue;
        // Local time as the clock reads it, so a replay shows the same fields.
        tm t{};
        t.tm_year = entry.time[0] - 1900;
        t.tm_mon = entry.time[1] - 1;
        t.tm_mday = entry.time[2];
        t.tm_hour = entry.time[4];
        t.tm_min = entry.time[5];
        t.tm_sec = entry.time[6];
        // -1 lets mktime work out whether daylight saving time holds at that moment; a fixed 0
        // would shift summer entries by an hour at replay in zones that have it.
        t.tm_isdst = -1;
        c.time = mktime(&t);
    }
    // The next page starts after the last entry; a position it cannot start after ends the log.
    const int32_t last = page->entries[kLogPage - 1].position;
    *full = n >= kLogPage && last >= 0 && last < INT32_MAX;
    // A last entry at position 63 makes the next query start at 64. INT32_MAX is excluded above
    // because last + 1 would overflow. A page that is not full, or one whose last position cannot
    // be used, sets m_endReached, which stops later fetches.
    if (*full)
        m_query.position = last + 1;
    else
        m_endReached = true;
    return result;
}

// Rebuilds the rows from the cache without asking the device; page has to be the index of a page
// already fetched. Moving m_currentPage is left to the caller.
void CConfigureMdl::replayLogPage(int deviceId, int page)
{
    const LogPage& cached = m_pages[page];
    for (const CachedLogEntry& c : cached) {
        OVK_LogInfo row;
        row.LogType = 1;
        row.SubLogType = c.subLogType;
        row.Status = c.status;
        row.DeviceID = deviceId;
        row.rowId = int32_t(cached.size());
        fixedtext::write(row.user, fixedtext::text(c.keyword));
        fixedtext::write(row.Info, fixedtext::text(c.info));
        if (c.timed) {
            tm local{};
            // Undoes the mktime of fetchLogPage in the same local zone.
            localtime_r(&c.time, &local);
            row.year = local.tm_year + 1900;
            row.month = local.tm_mon + 1;
            row.day = local.tm_mday;
            row.hour = local.tm_hour;
            row.minute = local.tm_min;
            row.second = local.tm_sec;
        }
        ProcessMessage m;
        m.code = Msg::App::kDeviceLogRow;
        m.args[kArgDevice] = deviceId;
        m.args[0] = int32_t(cached.size());
        std::memcpy(m.text1, &row, sizeof row);
        notify(m);
    }
}

// args[0] and args[1] tell the program whether a previous and a next page can be asked for.
void CConfigureMdl::sendPaging(int deviceId, bool previous, bool next)
{
    ProcessMessage m;
    m.code = Msg::App::kDeviceLogPaging;
    m.args[kArgDevice] = deviceId;
    m.args[0] = previous ? 1 : 0;
    m.args[1] = next ? 1 : 0;
    notify(m);
}
