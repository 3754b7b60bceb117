// Record files of the Dahua layer: searches go over a login's control connection; each playback
// or download has a connection of its own whose reader hands frames to the data callback (or
// writes them into the download file), reports progress and takes the answers to pause and seek.
#include "dhinternal.h"
#include "streamframe.h"

#include <algorithm>
#include <cstring>

using namespace dhinternal;

namespace {

// Packs requests into fixed wire layouts and turns the device's answers back into DHN_ structures.
// A search is one request and one checked answer on the session's exchange. Playback and download
// both fill a Link with callbacks or an open file, then startTransfer opens the connection and
// hands the Link to transferReader, which loops until an END, a bad message or a lost connection.
// The Link is the state shared between that reader and the pause, seek and stop calls, which find
// it again by handle. Its callbacks and file must be set before the reader starts.
DHN_Time getTime(const uint8_t* p)
{
    int32_t f[6];
    dhwGetTime(p, f);
    return DHN_Time{f[0], f[1], f[2], f[3], f[4], f[5]};
}

void putFileRecord(uint8_t* p, const DHN_FileRecord& f)
{
    // Clears the bytes no field below writes, such as offset 195 after the stream byte, so no
    // stale memory goes to the device.
    memset(p, 0, DHW_FILE_RECORD_SIZE);
    dhwPutInt(p + DHW_FILE_CHANNEL, f.channel);
    // One byte longer than f.name and zeroed, so a name that fills its whole field still ends in a
    // terminator when dhwPutText reads it.
    char name[sizeof f.name + 1] = {};
    memcpy(name, f.name, sizeof f.name);
    dhwPutText(p + DHW_FILE_NAME, DHW_FILE_NAME_SIZE, name);
    dhwPutInt(p + DHW_FILE_SIZE, f.sizeKb);
    putTime(p + DHW_FILE_BEGIN, f.begin);
    putTime(p + DHW_FILE_END, f.end);
    dhwPutInt(p + DHW_FILE_DISK, f.disk);
    dhwPutInt(p + DHW_FILE_ID, f.fileId);
    p[DHW_FILE_TYPE] = f.recordType;
    p[DHW_FILE_PARTITION] = f.partition;
    p[DHW_FILE_STREAM] = f.stream;
}

DHN_FileRecord getFileRecord(const uint8_t* p)
{
    // The zeroing matters for the name: strncpy below writes at most sizeof f.name - 1 bytes and
    // adds no terminator when it cuts, so the last byte must already be 0.
    DHN_FileRecord f{};
    f.channel = dhwGetInt(p + DHW_FILE_CHANNEL);
    char name[DHW_FILE_NAME_SIZE + 1];
    dhwGetText(p + DHW_FILE_NAME, DHW_FILE_NAME_SIZE, name);
    // Always terminated inside the field, whatever the device sent.
    strncpy(f.name, name, sizeof f.name - 1);
    f.sizeKb = dhwGetInt(p + DHW_FILE_SIZE);
    f.begin = getTime(p + DHW_FILE_BEGIN);
    f.end = getTime(p + DHW_FILE_END);
    f.disk = dhwGetInt(p + DHW_FILE_DISK);
    f.fileId = dhwGetInt(p + DHW_FILE_ID);
    f.recordType = p[DHW_FILE_TYPE];
    f.partition = p[DHW_FILE_PARTITION];
    f.stream = p[DHW_FILE_STREAM];
    return f;
}

// Whether a DATA payload of a playback is exactly one frame in the stream framing.
bool wholeFrame(const std::vector<uint8_t>& payload)
{
    StreamFrameHeader h{};
    return streamFrameReadHeader(payload.data(), payload.size(), &h) == STREAM_FRAME_OK &&
           payload.size() == STREAM_FRAME_HEADER_SIZE + size_t(h.payloadSize);
}

// The answers a playback or download connection carries; data, progress and the end come
// unasked.
bool isTransferAnswer(unsigned type)
{
    return type == DHW_PAUSE_ANS || type == DHW_SEEK_ANS;
}

// Progress, the end or a break, unless the caller stopped the transfer.
void reportPosition(Link& link, int32_t totalKb, int32_t doneKb)
{
    if (link.position && !link.stopping)
        link.position(link.handle, totalKb, doneKb, link.positionUser);
}

// Takes the shared pointer by value, so the Link outlives the loop even if other holders drop it.
// Callbacks are called from this loop, so time spent in one delays the next receive.
void transferReader(std::shared_ptr<Link> link)
{
    const bool download = link->kind == Link::Kind::Download;
    // Reused for every message: the pointer given to the data callback holds its frame only until
    // the callback returns.
    std::vector<uint8_t> payload;
    int32_t error = 0;
    for (;;) {
        DhwHeader h{};
        error = link->exchange.receive(&h, &payload, isTransferAnswer);
        if (error != 0)
            break;
        if (h.type == DHW_DATA) {
            // Download bytes go to the file as they come, with no check of the framing; a short
            // write ends the transfer.
            if (download) {
                if (!link->file ||
                    fwrite(payload.data(), 1, payload.size(), link->file) != payload.size()) {
                    error = DHW_ERR_WRITE_FILE;
                    break;
                }
            } else {
                // The data callback is promised one complete frame per call, so a payload that is
                // not exactly that breaks the transfer instead of being passed on.
                if (!wholeFrame(payload)) {
                    error = DHW_ERR_PROTOCOL;
                    break;
                }
                if (link->data && !link->stopping)
                    link->data(link->handle, DHN_DATA_FRAME, payload.data(),
                               int32_t(payload.size()), link->dataUser);
            }
            continue;
        }
        if (h.type == DHW_POSITION) {
            // The payload is total KB at offset 0 and done KB at offset 4.
            const int32_t doneKb = dhwGetInt(payload.data() + 4);
            // Negative counts are the layer's own marks, never the device's.
            if (doneKb < 0) {
                error = DHW_ERR_PROTOCOL;
                break;
            }
            reportPosition(*link, dhwGetInt(payload.data()), doneKb);
            continue;
        }
        if (h.type == DHW_END) {
            error = kProtocol.result(payload);
            // The end mark tells the caller the whole file is on disk.
            if (error == 0 && download && (!link->file || fclose(link->file) != 0))
                error = DHW_ERR_WRITE_FILE;
            if (download)
                link->file = nullptr;
            if (error == 0)
                reportPosition(*link, link->totalKb, DHN_DONE_END);
            break;
        }
        error = DHW_ERR_PROTOCOL;
        break;
    }
    // After a clean end error is 0, the success value, so the exchange is failed with
    // DHW_ERR_NETWORK instead; a request made on a finished transfer must not look answered.
    link->exchange.fail(error != 0 ? error : DHW_ERR_NETWORK);
    link->exchange.shutdown();
    // Reached with a file still open when a download broke off before its END. What was written so
    // far stays on disk, and the file is closed before the caller hears of the break.
    if (link->file) {
        fclose(link->file);
        link->file = nullptr;
    }
    if (error != 0)
        reportPosition(*link, link->totalKb, DHN_DONE_BROKEN);
}

// Opens a playback or download connection and starts its reader; the handle or 0.
int32_t startTransfer(int32_t login, Link::Kind kind, unsigned type, uint8_t* request, size_t size,
                      const std::shared_ptr<Link>& link)
{
    std::vector<uint8_t> answer;
    int fd = -1;
    const int32_t error = openLink(login, type, request, size, &answer, &fd);
    if (error != 0) {
        setError(error);
        return 0;
    }
    // All of this has to be in place before startLink, because the reader uses kind, exchange and
    // totalKb without waiting for anything.
    link->kind = kind;
    link->login = login;
    link->exchange.adopt(fd);
    // The answer is result, id, total KB, so the total sits at offset 8. The reader repeats it
    // with the closing marks, which carry no total of their own.
    link->totalKb = dhwGetInt(answer.data() + 8);
    return startLink(link, transferReader);
}

// Requests on a playback link; 0 or an error word.
int32_t transferRequest(int32_t playback, unsigned type, const uint8_t* payload, size_t size)
{
    const auto link = findLink(playback, Link::Kind::Playback);
    if (!link)
        return DHW_ERR_NO_HANDLE;
    return link->exchange.simpleRequest(type, payload, size, answerMs());
}

} // namespace

extern "C" {

int32_t DHN_FindFiles(int32_t login, int32_t channel, int32_t recordType, const DHN_Time* begin,
                      const DHN_Time* end, const char* reserved, DHN_FileRecord* buffer,
                      int32_t bufferBytes, int32_t* count, int32_t waitMs, int32_t reserved2)
{
    // Whole records that fit the buffer, at most the 64 one answer can carry. A zero or negative
    // bufferBytes gives 0, which the check below refuses.
    const int32_t capacity =
        bufferBytes > 0 ? std::min<int32_t>(bufferBytes / DHN_FILE_RECORD_SIZE, DHW_FIND_MAX) : 0;
    if (reserved || reserved2 != 0 || !buffer || !count || capacity <= 0 || channel < 0 ||
        recordType < 0 || recordType > 4 || !timeValid(begin) || !timeValid(end))
        return outcome(DHW_ERR_INVALID_ARG);
    const auto s = findSession(login);
    if (!s)
        return outcome(DHW_ERR_NO_HANDLE);
    uint8_t request[DHW_FIND_REQ_SIZE];
    dhwPutInt(request, channel);
    dhwPutInt(request + 4, recordType);
    putTime(request + 8, *begin);
    putTime(request + 8 + DHW_TIME_SIZE, *end);
    // The capacity travels as the most records wanted, at offset 56 after channel, type and two
    // 24-byte times.
    dhwPutInt(request + 8 + 2 * DHW_TIME_SIZE, capacity);
    std::vector<uint8_t> answer;
    int32_t error = s->exchange.request(DHW_FIND_REQ, request, sizeof request, &answer,
                                        waitMs > 0 ? waitMs : answerMs());
    if (error == 0)
        error = kProtocol.result(answer);
    if (error != 0)
        return outcome(error);
    // Read only once the result word is known to be success. The count must agree with the length:
    // 596 bytes are 8 + 3 * 196, so only a count of 3 passes. A count above capacity is refused
    // before the loop could write past the buffer; on any failure buffer and *count stay
    // untouched.
    const int32_t n = dhwGetInt(answer.data() + 4);
    if (n < 0 || size_t(n) != (answer.size() - DHW_FIND_ANS_MIN) / DHW_FILE_RECORD_SIZE ||
        n > capacity)
        return outcome(DHW_ERR_PROTOCOL);
    for (int32_t i = 0; i < n; ++i)
        buffer[i] =
            getFileRecord(answer.data() + DHW_FIND_ANS_MIN + size_t(i) * DHW_FILE_RECORD_SIZE);
    *count = n;
    return outcome(0);
}

int32_t DHN_PlayBackByTime(int32_t login, int32_t channel, const DHN_Time* begin,
                           const DHN_Time* end, unsigned long window, DHN_PositionCallback position,
                           void* positionUser, DHN_DataCallback data, void* dataUser)
{
    // window must be 0: frames leave through the data callback and nothing is drawn here.
    if (window != 0 || channel < 0 || !timeValid(begin) || !timeValid(end))
        return outcome(DHW_ERR_INVALID_ARG);
    uint8_t request[DHW_PLAYBACK_OPEN_REQ_SIZE] = {};
    // Offset 0 is the session's word and stays zero here; channel is at 4, begin at 8 and end at
    // 32.
    dhwPutInt(request + 4, channel);
    putTime(request + 8, *begin);
    putTime(request + 8 + DHW_TIME_SIZE, *end);
    auto link = std::make_shared<Link>();
    link->position = position;
    link->positionUser = positionUser;
    link->data = data;
    link->dataUser = dataUser;
    return startTransfer(login, Link::Kind::Playback, DHW_PLAYBACK_OPEN_REQ, request,
                         sizeof request, link);
}

int32_t DHN_DownloadByFile(int32_t login, const DHN_FileRecord* file, const char* savePath,
                           DHN_PositionCallback position, void* user)
{
    if (!file || !savePath || !*savePath || !timeValid(&file->begin) || !timeValid(&file->end))
        return outcome(DHW_ERR_INVALID_ARG);
    // Checked before the fopen below, which empties a file already at savePath: an unknown login
    // must not cost the caller that file.
    if (!findSession(login))
        return outcome(DHW_ERR_NO_HANDLE);
    uint8_t request[DHW_DOWNLOAD_OPEN_REQ_SIZE] = {};
    putFileRecord(request + 4, *file);
    auto link = std::make_shared<Link>();
    link->position = position;
    link->positionUser = user;
    // Opened before the connection, so an unwritable path fails without troubling the device, and
    // the reader has its file from the first DATA on.
    link->file = fopen(savePath, "wb");
    if (!link->file)
        return outcome(DHW_ERR_WRITE_FILE);
    const int32_t handle = startTransfer(login, Link::Kind::Download, DHW_DOWNLOAD_OPEN_REQ,
                                         request, sizeof request, link);
    if (handle == 0) {
        // Nothing came: the empty file the open made is not left behind.
        fclose(link->file);
        link->file = nullptr;
        remove(savePath);
    }
    return handle;
}

int32_t DHN_PausePlayBack(int32_t playback, uint8_t pause)
{
    uint8_t payload[DHW_PAUSE_REQ_SIZE];
    // Any nonzero value is sent as 1.
    dhwPutInt(payload, pause ? 1 : 0);
    return outcome(transferRequest(playback, DHW_PAUSE_REQ, payload, sizeof payload));
}

int32_t DHN_SeekPlayBack(int32_t playback, int32_t seconds, int32_t offsetKb)
{
    // Only a pair of negatives is refused. One negative goes out unchanged beside the other value,
    // for example seconds 30 with offsetKb -1.
    if (seconds < 0 && offsetKb < 0)
        return outcome(DHW_ERR_INVALID_ARG);
    uint8_t payload[DHW_SEEK_REQ_SIZE];
    dhwPutInt(payload, seconds);
    dhwPutInt(payload + 4, offsetKb);
    return outcome(transferRequest(playback, DHW_SEEK_REQ, payload, sizeof payload));
}

int32_t DHN_StopPlayBack(int32_t playback)
{
    return stopLink(playback, Link::Kind::Playback);
}

int32_t DHN_StopDownload(int32_t download)
{
    return stopLink(download, Link::Kind::Download);
}

} // extern "C"
