/*
 * Answers PTZ and log requests for the emulated devices, keeping a command list, a log and a page
 * counter for each, found by device number. handle() checks the device, then sends a log request
 * to logPiece() and the rest to ptz(); both build an answer that starts with the result code.
 * Accepted commands pile up for ptzCommands(), while setLog() supplies the entries logPiece()
 * serves. The mutex guards the three lists, so they can be read or replaced while requests are
 * being answered.
 */
#include "ptzlog.h"

#include "vtwire.h"

#include <algorithm>

namespace {

constexpr int32_t kErrInvalidArg = -10002;
constexpr int32_t kErrNotFound = -10007;
constexpr int32_t kBasicCommands = 14; // commands 0-13 take the basic form

// Leaves out the weekday at offset 12. With the year first and the second last, comparing two of
// these arrays element by element is the same as comparing the times.
std::array<int32_t, 6> readTime(const uint8_t* p)
{
    // year, month, day, (weekday), hour, minute, second, (spare)
    return {vtwGetInt(p),      vtwGetInt(p + 4),  vtwGetInt(p + 8),
            vtwGetInt(p + 16), vtwGetInt(p + 20), vtwGetInt(p + 24)};
}

} // namespace

DevSimPtzLog::DevSimPtzLog(std::vector<int> channels)
    : m_channels(std::move(channels)), m_ptz(m_channels.size()), m_logs(m_channels.size()),
      m_pages(m_channels.size(), 0)
{}

bool DevSimPtzLog::handles(unsigned type)
{
    return type == VTW_PTZ_BASIC_REQ || type == VTW_PTZ_SPECIAL_REQ ||
           type == VTW_PTZ_EXTENDED_REQ || type == VTW_LOG_FIND_REQ;
}

// The payload comes without its length, so the caller must have made sure that it is as long as
// the type requires. The type should have passed handles(): ptz() reads one it doesn't name as an
// extended command.
std::vector<uint8_t> DevSimPtzLog::handle(int device, unsigned type, const uint8_t* payload)
{
    if (device < 0 || device >= int(m_channels.size())) {
        std::vector<uint8_t> out(VTW_RESULT_SIZE);
        vtwPutInt(out.data(), kErrNotFound);
        return out;
    }
    return type == VTW_LOG_FIND_REQ ? logPiece(device, payload) : ptz(device, type, payload);
}

std::vector<uint8_t> DevSimPtzLog::ptz(int device, unsigned type, const uint8_t* payload)
{
    DevSimPtzCommand c;
    c.channel = vtwGetInt(payload);
    int32_t result = 0;
    switch (type) {
    case VTW_PTZ_BASIC_REQ:
        c.form = DevSimPtzCommand::Basic;
        c.command = vtwGetInt(payload + 4);
        c.flag = vtwGetInt(payload + 8);
        c.p0 = vtwGetInt(payload + 12);
        if (c.command < 0 || c.command >= kBasicCommands)
            result = kErrInvalidArg;
        break;
    case VTW_PTZ_SPECIAL_REQ:
        c.form = DevSimPtzCommand::Special;
        c.command = -1;
        c.p0 = vtwGetInt(payload + 4);
        c.p1 = vtwGetInt(payload + 8);
        c.p2 = vtwGetInt(payload + 12);
        c.flag = vtwGetInt(payload + 16);
        break;
    default:
        c.form = DevSimPtzCommand::Extended;
        c.command = vtwGetInt(payload + 4);
        c.p0 = vtwGetInt(payload + 8);
        c.p1 = vtwGetInt(payload + 12);
        c.p2 = vtwGetInt(payload + 16);
        c.flag = vtwGetInt(payload + 20);
        if (c.command < 0)
            result = kErrInvalidArg;
        break;
    }
    // Tested after the command, so a bad channel wins: command 20 on a missing channel answers
    // "not found", not "invalid argument". Refused commands are answered but not recorded.
    if (c.channel < 0 || c.channel >= m_channels[size_t(device)])
        result = kErrNotFound;
    if (result == 0) {
        std::lock_guard lock(m_mutex);
        m_ptz[size_t(device)].push_back(c);
    }
    std::vector<uint8_t> out(VTW_RESULT_SIZE);
    vtwPutInt(out.data(), result);
    return out;
}

// A page is collected anew for each piece: position is the log index where the search starts,
// first the offset of this piece within the matches. The pieces of a page fit together only if the
// query stays the same and the log isn't replaced in between.
std::vector<uint8_t> DevSimPtzLog::logPiece(int device, const uint8_t* payload)
{
    std::vector<uint8_t> out(VTW_LOG_FIND_ANS_SIZE, 0);
    const int32_t first = vtwGetInt(payload);
    const uint8_t* query = payload + 4;
    const int32_t type = vtwGetInt(query + VTW_LOGQ_TYPE);
    const int32_t position = vtwGetInt(query + VTW_LOGQ_POSITION);
    const auto begin = readTime(query + VTW_LOGQ_BEGIN);
    const auto end = readTime(query + VTW_LOGQ_END);
    if (first < 0 || first >= int32_t(VTW_LOG_PAGE) || position < 0) {
        vtwPutInt(out.data(), kErrInvalidArg);
        return out;
    }
    std::vector<std::pair<int32_t, DevSimLogEntry>> page;
    {
        std::lock_guard lock(m_mutex);
        const auto& log = m_logs[size_t(device)];
        for (size_t i = size_t(position); i < log.size() && page.size() < VTW_LOG_PAGE; ++i) {
            const DevSimLogEntry& e = log[i];
            if ((type == 0 || e.kind == type) && e.time >= begin && e.time <= end)
                page.emplace_back(int32_t(i), e);
        }
        // Later pieces repeat the same search, so counting them too would make one page look like
        // several.
        if (first == 0)
            ++m_pages[size_t(device)];
    }
    const int32_t total = int32_t(page.size());
    // With 10 matches, first = 8 leaves at most 2 entries to send, and first = 12 gives -2, which
    // becomes 0: an empty piece, not an error.
    const int32_t count = std::clamp(total - first, 0, int32_t(VTW_LOG_PIECE));
    vtwPutInt(out.data() + 4, total);
    vtwPutInt(out.data() + 8, first);
    vtwPutInt(out.data() + 12, count);
    for (int32_t i = 0; i < count; ++i) {
        const auto& [index, e] = page[size_t(first + i)];
        uint8_t* p = out.data() + 16 + size_t(i) * VTW_LOG_ENTRY_SIZE;
        vtwPutText(p + VTW_LOGE_TYPE, VTW_LOGE_TYPE_SIZE, e.type.c_str());
        vtwPutText(p + VTW_LOGE_USER, VTW_LOGE_USER_SIZE, e.user.c_str());
        vtwPutText(p + VTW_LOGE_DATA, VTW_LOGE_DATA_SIZE, e.data.c_str());
        const int32_t t[8] = {e.time[0], e.time[1], e.time[2], 0,
                              e.time[3], e.time[4], e.time[5], 0};
        for (int k = 0; k < 8; ++k)
            vtwPutInt(p + VTW_LOGE_TIME + 4 * k, t[k]);
        // The index in the whole log, not in the page: a search that goes on from the last index
        // plus one neither repeats nor skips a match.
        vtwPutInt(p + VTW_LOGE_POSITION, index);
    }
    return out;
}

std::vector<DevSimPtzCommand> DevSimPtzLog::ptzCommands(int device) const
{
    std::lock_guard lock(m_mutex);
    if (device < 0 || device >= int(m_ptz.size()))
        return {};
    return m_ptz[size_t(device)];
}

void DevSimPtzLog::setLog(int device, std::vector<DevSimLogEntry> entries)
{
    std::lock_guard lock(m_mutex);
    if (device >= 0 && device < int(m_logs.size()))
        m_logs[size_t(device)] = std::move(entries);
}

int DevSimPtzLog::logPages(int device) const
{
    std::lock_guard lock(m_mutex);
    return device >= 0 && device < int(m_pages.size()) ? m_pages[size_t(device)] : 0;
}
