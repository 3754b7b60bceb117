// The native layer's wire messages as it reads them off its sockets: a fake device on loopback
// answers the login and then each request the target makes with the next piece of the input
// (pushed alarms and garbage among them). Input: pieces of a tag byte, a 16-bit length and the
// bytes; the first piece answers the login, the tags of the others choose the requests in turn
// (a tag with the top bit set makes none: its piece answers a request of several exchanges).
#include "fakenativedevice.h"
#include "fuzztarget.h"
#include "nativeseeds.h"
#include "vantrel.h"

#include <cstring>

namespace {

using namespace nativeseeds;

// Safety net only: the fake device never lets the layer wait.
constexpr int kWaitMs = 2000;
// The cap counts requests made, not pieces. The longest seed below makes eleven, so two more kinds
// in that seed would push its last request past the cap.
constexpr size_t kMostRequests = 12;

// A tag's remainder by REQUEST_KINDS, which is 11 here, picks the request: tag 13 gives 2,
// DEVICE_LOG. REQUEST_KINDS must stay right after the last kind, and a new kind changes what the
// tags of stored inputs select. NONE is tested as a bit, not compared as a value.
enum Request : uint8_t
{
    SET_TIME,
    FIND_FILES,
    DEVICE_LOG,
    GET_CONFIG,
    SET_CONFIG,
    ALARM_LISTEN,
    KEY_FRAME,
    PTZ,
    PLAYBACK,
    LIVE,
    REBOOT,
    REQUEST_KINDS,
    NONE = 0x80,
};

// Volatile keeps the compiler from dropping the reads in take, whose sum nobody uses.
volatile uint32_t gSink = 0;

// Touches every byte the layer claims to have delivered, so a length or count larger than its
// buffer becomes a real out-of-bounds read that a memory checker can report. The sum may wrap; its
// value has no meaning.
void take(const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        gSink = gSink + p[i];
}

int32_t onMessage(int32_t, const char* message, int32_t length, void*)
{
    // A negative length turns into a huge size_t here, so it ends in a crash instead of passing
    // unnoticed.
    take(message, size_t(length));
    return 1;
}

void onLive(int32_t, int32_t, const uint8_t* data, int32_t length, void*)
{
    take(data, size_t(length));
}

void onPosition(int32_t, int32_t total, int32_t done, void*)
{
    // Both values are cast before the addition because extreme signed values could overflow, while
    // unsigned ones wrap.
    gSink = gSink + uint32_t(total) + uint32_t(done);
}

int32_t onPlayData(int32_t, int32_t, const uint8_t* data, int32_t length, void*)
{
    take(data, size_t(length));
    return 1;
}

// Makes one request and waits for nothing beyond what the call itself does. Return values only
// decide whether an output buffer is read or a handle closed; a refused request is a normal
// outcome.
void run(int32_t login, uint8_t request)
{
    switch (request % REQUEST_KINDS) {
    case SET_TIME: {
        const VT_Time t{2030, 1, 1, 0, 12, 0, 0, 0};
        VT_SetDeviceTime(login, &t);
        break;
    }
    case FIND_FILES: {
        VT_SearchCondition c{};
        const int32_t begin[6] = {2030, 1, 1, 0, 0, 0};
        const int32_t end[6] = {2030, 1, 1, 23, 59, 59};
        memcpy(c.begin, begin, sizeof begin);
        memcpy(c.end, end, sizeof end);
        VT_FileRecord files[VT_FIND_BATCH];
        int32_t count = 0;
        // The count comes from the layer, so one above VT_FIND_BATCH makes take read past the
        // array.
        if (VT_FindFile(login, &c, files, sizeof files, &count, kWaitMs))
            take(files, size_t(count) * sizeof files[0]);
        break;
    }
    case DEVICE_LOG: {
        const uint8_t query[VT_LOG_QUERY_SIZE] = {};
        std::vector<uint8_t> page(VT_LOG_RESULT_SIZE);
        // The page starts with a four-byte entry count and the entries follow it, hence 4 plus
        // count times the entry size. A count the page cannot hold runs off the vector.
        if (VT_FindDeviceLog(login, query, page.data(), int32_t(page.size()), kWaitMs))
            take(page.data(), 4 + size_t(vtwGetInt(page.data())) * VT_LOG_ENTRY_SIZE);
        break;
    }
    case GET_CONFIG: {
        // Larger than the 5000-byte record of the seeds, so their two pieces fit when put
        // together.
        std::vector<uint8_t> record(6000);
        int32_t returned = 0;
        VT_GetDevConfig(login, 1, 0, record.data(), int32_t(record.size()), &returned, kWaitMs);
        break;
    }
    case SET_CONFIG: {
        // The seeds hold two results for this one call, sequences 7 and 8, because the record goes
        // out in more than one piece.
        const std::vector<uint8_t> record(5000, 1);
        VT_SetDevConfig(login, 1, 0, record.data(), int32_t(record.size()), kWaitMs);
        break;
    }
    case ALARM_LISTEN:
        VT_SetAlarmListenOn(login);
        break;
    case KEY_FRAME:
        VT_ChannelRequest(login, 0, 0);
        break;
    case PTZ:
        VT_PTZControl(login, 0, 1, 0, 4);
        break;
    case PLAYBACK: {
        VT_FileRecord file{};
        strcpy(file.name, "2030-01-01/001/00.00.00-00.10.00[R].h264");
        // Zero means no playback was opened and there is nothing to stop. An opened one is stopped
        // here, before the next request is made.
        if (const int32_t handle =
                VT_PlayBackByFile(login, &file, &onPosition, &onPlayData, nullptr))
            VT_StopPlayBack(handle);
        break;
    }
    case LIVE: {
        const VT_ClientInfo client{0, 0, {0, 0, 0}};
        // The callback needs the stream's handle, so it can only be set after the start has
        // succeeded.
        if (const int32_t stream = VT_StartRealPlay(login, &client)) {
            VT_SetRealDataCallback(stream, &onLive, nullptr);
            VT_StopRealPlay(stream, nullptr);
        }
        break;
    }
    default:
        VT_Reboot(login, 0, kWaitMs);
        break;
    }
}

// One part of a log answer: the total, the index of its first entry and the number it carries.
// Positions run on across parts: with first 25 and count 5 the entries get 25 to 29, completing a
// total of 30. The count must fit the fixed payload size.
std::string logPiece(uint32_t sequence, int32_t total, int32_t first, int32_t count)
{
    std::vector<uint8_t> p(VTW_LOG_FIND_ANS_SIZE);
    vtwPutInt(p.data() + 4, total);
    vtwPutInt(p.data() + 8, first);
    vtwPutInt(p.data() + 12, count);
    for (int32_t i = 0; i < count; ++i) {
        uint8_t* e = p.data() + 16 + size_t(i) * VTW_LOG_ENTRY_SIZE;
        vtwPutText(e + VTW_LOGE_TYPE, VTW_LOGE_TYPE_SIZE, "LogIn");
        vtwPutText(e + VTW_LOGE_USER, VTW_LOGE_USER_SIZE, "admin");
        putTime(e + VTW_LOGE_TIME, {2030, 1, 1, 0, 8, 0, i, 0});
        vtwPutInt(e + VTW_LOGE_POSITION, first + i);
    }
    return message(VTW_LOG_FIND_ANS, sequence, p);
}

// One part of a configuration record, placed by its offset within the total. The length must not
// exceed what the payload holds after its first 16 bytes, as the fill writes exactly that many.
std::string configPiece(uint32_t sequence, uint32_t total, uint32_t offset, uint32_t length)
{
    std::vector<uint8_t> p(VTW_CONFIG_GET_ANS_SIZE);
    vtwPut32(p.data() + 4, total);
    vtwPut32(p.data() + 8, offset);
    vtwPut32(p.data() + 12, length);
    std::fill(p.begin() + 16, p.begin() + 16 + length, uint8_t(0x5A));
    return message(VTW_CONFIG_GET_ANS, sequence, p);
}

// Three messages joined into one answer, so they arrive back to back. Only the first answers the
// open request and carries its sequence 1; the position and the end are pushed with 0.
std::string playbackOpen()
{
    std::vector<uint8_t> open(VTW_PB_OPEN_ANS_SIZE);
    vtwPutInt(open.data() + 4, 1);
    vtwPutInt(open.data() + 8, 1000);
    vtwPutInt(open.data() + 12, 10);
    std::vector<uint8_t> position(VTW_PB_POSITION_SIZE);
    vtwPutInt(position.data(), 500);
    vtwPutInt(position.data() + 4, 1000);
    return message(VTW_PB_OPEN_ANS, 1, open) + message(VTW_PB_POSITION, 0, position) +
           message(VTW_PB_END, 0, std::vector<uint8_t>(VTW_PB_END_SIZE));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Runs once per process, on the first input; all later inputs share the initialised layer and
    // its callback.
    static const bool ready = [] {
        VT_Init(nullptr, nullptr);
        VT_SetMessageCallback(&onMessage, nullptr);
        VT_SetConnectTime(kWaitMs, 1);
        VT_SetAnswerTime(kWaitMs);
        return true;
    }();
    (void)ready;
    std::vector<uint8_t> requests;
    // Answers and tags match by index, so the tag at 0 belongs to the login's answer.
    std::vector<std::string> answers = splitPieces(data, size, &requests);
    if (answers.empty())
        return 0;
    FakeNativeDevice device(std::move(answers));
    uint8_t info[VT_DEVICE_INFO_SIZE];
    int32_t error = 0;
    const int32_t login =
        VT_Login("127.0.0.1", uint16_t(device.port()), "admin", "", info, &error, 0);
    // Without a valid login there is no session to use or log out of.
    if (login <= 0)
        return 0;
    size_t made = 0;
    // Starts at 1 to pass over the login's tag. Pieces marked NONE are skipped without counting
    // towards the cap; their answers stay with the device for a request that needs several.
    for (size_t i = 1; i < requests.size() && made < kMostRequests; ++i) {
        if (requests[i] & NONE)
            continue;
        run(login, requests[i]);
        ++made;
    }
    // The device is still alive here, so the logout can take an answer too; the longest seed keeps
    // its last piece for it.
    VT_Logout(login);
    return 0;
}

std::vector<std::string> ulpFuzzSeeds()
{
    const TimeRecord from{2030, 1, 1, 2, 0, 0, 0, 0};
    const TimeRecord to{2030, 1, 1, 2, 0, 10, 0, 0};
    const TimeRecord later{2030, 1, 1, 2, 0, 20, 0, 0};
    const std::vector<FileRow> rows{
        {0, "2030-01-01/001/00.00.00-00.00.10[R].h264", from, to},
        {0, "2030-01-01/001/00.00.10-00.00.20[M].h264", to, later},
    };
    // Sequences: the login is 0, the login's requests count from 1; a playback or live
    // connection's open request is 1 on its own connection.
    const std::vector<std::string> everyRequest{
        loginAnswer(),
        result(VTW_SET_TIME_REQ, 1),
        findAnswer(2, rows),
        logPiece(3, 30, 0, 25),
        logPiece(4, 30, 25, 5),
        configPiece(5, 5000, 0, VTW_CONFIG_PIECE),
        configPiece(6, 5000, VTW_CONFIG_PIECE, 5000 - VTW_CONFIG_PIECE),
        result(VTW_CONFIG_SET_REQ, 7),
        result(VTW_CONFIG_SET_REQ, 8),
        alarm(1, 4, 1, from) + result(VTW_ALARM_LISTEN_REQ, 9),
        result(VTW_KEY_FRAME_REQ, 10),
        result(VTW_PTZ_BASIC_REQ, 11),
        playbackOpen(),
        message(VTW_STREAM_OPEN_ANS, 1, {0, 0, 0, 0, 1, 0, 0, 0}),
        result(VTW_REBOOT_REQ, 12),
        result(VTW_LOGOUT_REQ, 13),
    };
    // Must stay as long as everyRequest, 16 entries, and in step with it. DEVICE_LOG at index 3 is
    // followed by NONE at 4, since the second log part answers the same request.
    const std::vector<uint8_t> everyTag{
        0,    SET_TIME,     FIND_FILES, DEVICE_LOG, NONE,     GET_CONFIG, NONE,   SET_CONFIG,
        NONE, ALARM_LISTEN, KEY_FRAME,  PTZ,        PLAYBACK, LIVE,       REBOOT, NONE};
    // Covers an error result, then two pushed alarms ahead of an empty file list in a single
    // answer.
    const std::vector<std::string> refused{
        loginAnswer(),
        result(VTW_SET_TIME_REQ, 1, VT_ERR_INVALID_ARG),
        alarm(0, 5, 1, from) + alarm(2, 11, 0, to) + findAnswer(2, {}),
        result(VTW_LOGOUT_REQ, 3),
    };
    return {
        joinPieces(everyRequest, everyTag),
        joinPieces(refused, {0, SET_TIME, FIND_FILES, NONE}),
        joinPieces({message(VTW_LOGIN_ANS, 0, std::vector<uint8_t>(VTW_LOGIN_ANS_SIZE))}, {0}),
    };
}
