// The Dahua dialect as the device layer reads it off its sockets: a device on loopback answers
// each request of the layer with a piece of the input while the target logs in, sets the clock,
// searches records, sends PTZ, key-frame and alarm requests, starts a live stream, plays back
// with pause and seek, downloads a file and logs out.
#include "dahuaseeds.h"
#include "dhnetsdk.h"
#include "fuzztarget.h"

#include <cstdlib>
#include <filesystem>

namespace {

// Which piece of the input answers which request.
enum Slot
{
    // The values are positions in the split input and in the seeds, so a slot inserted in the
    // middle shifts the meaning of each later piece in stored inputs.
    LOGIN,
    SET_TIME,
    FIND,
    PTZ,
    KEY_FRAME,
    LISTEN,
    STREAM,
    PLAYBACK,
    PAUSE,
    SEEK,
    DOWNLOAD,
    LOGOUT,
    // Both the number of pieces and the answer of slotOf for a request that has none.
    SLOTS
};

// Looks only at the type and keeps no count, so a request repeated within a run gets the same
// piece again.
int slotOf(unsigned type)
{
    switch (type) {
    case DHW_LOGIN_REQ:
        return LOGIN;
    case DHW_SET_TIME_REQ:
        return SET_TIME;
    case DHW_FIND_REQ:
        return FIND;
    case DHW_PTZ_REQ:
        return PTZ;
    case DHW_KEY_FRAME_REQ:
        return KEY_FRAME;
    case DHW_ALARM_LISTEN_REQ:
        return LISTEN;
    case DHW_STREAM_OPEN_REQ:
        return STREAM;
    case DHW_PLAYBACK_OPEN_REQ:
        return PLAYBACK;
    case DHW_PAUSE_REQ:
        return PAUSE;
    case DHW_SEEK_REQ:
        return SEEK;
    case DHW_DOWNLOAD_OPEN_REQ:
        return DOWNLOAD;
    case DHW_LOGOUT_REQ:
        return LOGOUT;
    default:
        return SLOTS;
    }
}

// Longest wait for whatever the layer still reads after the device ended its writes.
constexpr int kEndLimitMs = 5000;

// Every byte the layer hands out is read, so a bad length shows up here.
uint32_t gSum = 0;

// A zero or negative length reads nothing; one that is too large reads past the data here.
void touch(const uint8_t* data, int32_t length)
{
    for (int32_t i = 0; i < length; ++i)
        gSum += data[i];
}

int32_t onData(int32_t, int32_t, const uint8_t* data, int32_t length, void*)
{
    touch(data, length);
    return 0;
}

int32_t onMessage(int32_t, int32_t, const uint8_t* message, int32_t length, void*)
{
    touch(message, length);
    return 1;
}

void onPosition(int32_t, int32_t total, int32_t done, void*)
{
    gSum += uint32_t(total) ^ uint32_t(done);
}

// Built once per process and shared by all runs, so the layer's global settings are made a single
// time.
struct Fixture
{
    FakeDahuaDevice device;
    std::string savePath;

    Fixture()
    {
        DHN_Init(nullptr, nullptr);
        DHN_SetMessageCallback(&onMessage, nullptr);
        // Answers come at once or not at all: short waits keep an unanswered request cheap.
        DHN_SetConnectTime(100, 1);
        DHN_NetParams params{};
        params.answerMs = 20;
        params.subConnectMs = 100;
        params.subTries = 1;
        DHN_SetNetworkParams(&params);
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char folder[] = "/tmp/fuzz-dahua-XXXXXX";
        if (!mkdtemp(folder))
            abort();
        savePath = std::string(folder) + "/download";
    }

    // The parent of savePath is the folder mkdtemp made, so it goes together with whatever was
    // downloaded. An abort skips this and leaves the folder behind.
    ~Fixture() { std::filesystem::remove_all(std::filesystem::path(savePath).parent_path()); }
};

// Constructed on the first call, which comes from a run; making seeds does not need it.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

const DHN_Time kBegin{2023, 11, 14, 22, 12, 0};
const DHN_Time kEnd{2023, 11, 14, 22, 14, 0};

// Plays one whole session in a fixed order. Only a failed login ends it early: the later results
// may all be failures, and the stream, playback and download steps are skipped singly when their
// handle is 0.
void drive(FakeDahuaDevice& device, const std::string& savePath)
{
    DHN_DeviceInfo info{};
    int32_t error = 0;
    const int32_t login = DHN_Login("127.0.0.1", device.port(), "admin", "secret", &info, &error);
    if (login == 0)
        return;
    touch(reinterpret_cast<const uint8_t*>(&info), sizeof info);
    DHN_SetDeviceTime(login, &kBegin);
    DHN_FileRecord files[DHW_FIND_MAX];
    int32_t count = 0;
    // The count comes out of the device's answer. With 2 records, two array elements are read; a
    // count above DHW_FIND_MAX would run past the array.
    if (DHN_FindFiles(login, 0, 0, &kBegin, &kEnd, nullptr, files, sizeof files, &count, 20, 0))
        touch(reinterpret_cast<const uint8_t*>(files), count * int32_t(sizeof files[0]));
    DHN_PTZControl(login, 0, 1, 4, 0);
    DHN_RequestKeyFrame(login, 0, 0);
    DHN_StartListen(login);

    if (const int32_t stream = DHN_StartRealPlay(login, 0, 0, DHN_PLAY_MAIN)) {
        DHN_SetRealDataCallback(stream, &onData, nullptr);
        // Stopping at once could cut off the layer before it has read the rest of the piece.
        device.waitClosed(DHW_STREAM_OPEN_REQ, kEndLimitMs);
        DHN_StopRealPlay(stream);
    }
    if (const int32_t playback = DHN_PlayBackByTime(login, 0, &kBegin, &kEnd, 0, &onPosition,
                                                    nullptr, &onData, nullptr)) {
        DHN_PausePlayBack(playback, 1);
        DHN_SeekPlayBack(playback, 5, 0);
        // Pause and seek are answered on the playback's own connection, so the device's writes may
        // end only after both requests.
        device.endWrites(DHW_PLAYBACK_OPEN_REQ);
        device.waitClosed(DHW_PLAYBACK_OPEN_REQ, kEndLimitMs);
        DHN_StopPlayBack(playback);
    }
    // Filled in by hand instead of taken from the search, so the download is tried even when the
    // search piece yields no record.
    DHN_FileRecord file{};
    file.begin = kBegin;
    file.end = kEnd;
    file.disk = 1;
    file.fileId = 1;
    if (const int32_t download =
            DHN_DownloadByFile(login, &file, savePath.c_str(), &onPosition, nullptr)) {
        device.endWrites(DHW_DOWNLOAD_OPEN_REQ);
        device.waitClosed(DHW_DOWNLOAD_OPEN_REQ, kEndLimitMs);
        DHN_StopDownload(download);
    }
    DHN_Logout(login);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fixture& f = fixture();
    std::vector<std::string> pieces = splitPieces(data, size);
    // Missing pieces become empty answers and surplus ones are dropped: an input of 3 pieces
    // serves login, clock and search and leaves the other 9 slots empty.
    pieces.resize(SLOTS);
    // The handler refers to the local pieces, so the device has to be stopped before this function
    // returns. It ignores the request's sequence number: a piece carries the one it was recorded
    // with.
    f.device.start([&pieces](unsigned type, uint32_t) {
        const int slot = slotOf(type);
        return slot < SLOTS ? pieces[size_t(slot)] : std::string();
    });
    drive(f.device, f.savePath);
    f.device.stop();
    return 0;
}

// Records a good session by acting as the client of a simulated device, one piece per slot.
// Sequence numbers start again at 1 on each new connection.
std::vector<std::string> ulpFuzzSeeds()
{
    DevSimRecorder r;
    std::vector<std::string> pieces(SLOTS);
    const int control = r.connect();
    pieces[LOGIN] = r.exchange(control, DHW_LOGIN_REQ, 1,
                               DevSimRecorder::loginRequest("admin", "secret"), DHW_LOGIN_ANS);
    // The stream, playback and download connections each name this session in their opening
    // request.
    const uint32_t session = DevSimRecorder::session(pieces[LOGIN]);
    pieces[SET_TIME] =
        r.exchange(control, DHW_SET_TIME_REQ, 1, DevSimRecorder::time(DevSimRecorder::kFileBegin),
                   DHW_SET_TIME_ANS);
    pieces[FIND] =
        r.exchange(control, DHW_FIND_REQ, 2, DevSimRecorder::findRequest(0), DHW_FIND_ANS);
    pieces[PTZ] =
        r.exchange(control, DHW_PTZ_REQ, 3, DevSimRecorder::ints({0, 1, 4, 0}), DHW_PTZ_ANS);
    pieces[KEY_FRAME] =
        r.exchange(control, DHW_KEY_FRAME_REQ, 4, DevSimRecorder::ints({0, 0}), DHW_KEY_FRAME_ANS);
    pieces[LISTEN] = r.exchange(control, DHW_ALARM_LISTEN_REQ, 5, DevSimRecorder::ints({1}),
                                DHW_ALARM_LISTEN_ANS);
    // An alarm pushed between answers rides with the next answer.
    r.sim().raiseAlarm(0, 1, DHW_EVENT_MOTION, 1);
    // Taken off the connection now, ahead of the logout exchange, and put in front of the logout
    // piece below.
    const std::string alarm = r.readMessage(control);

    const int stream = r.connect();
    pieces[STREAM] =
        r.exchange(stream, DHW_STREAM_OPEN_REQ, 1,
                   DevSimRecorder::ints({int32_t(session), 0, DHW_PLAY_MAIN}), DHW_STREAM_OPEN_ANS);
    // One piece holds the opening answer and the frames after it, since no further request would
    // fetch them.
    pieces[STREAM] += r.readFrames(stream, 8);
    close(stream);

    const int playback = r.connect();
    const std::string span = DevSimRecorder::time(DevSimRecorder::kFileBegin) +
                             DevSimRecorder::time(DevSimRecorder::kFileBegin + 2);
    pieces[PLAYBACK] =
        r.exchange(playback, DHW_PLAYBACK_OPEN_REQ, 1,
                   DevSimRecorder::ints({int32_t(session), 0}) + span, DHW_PLAYBACK_OPEN_ANS);
    pieces[PLAYBACK] += r.readMessage(playback);
    pieces[PAUSE] =
        r.exchange(playback, DHW_PAUSE_REQ, 1, DevSimRecorder::ints({1}), DHW_PAUSE_ANS);
    pieces[SEEK] =
        r.exchange(playback, DHW_SEEK_REQ, 2, DevSimRecorder::ints({0, 0}), DHW_SEEK_ANS);
    // Resuming makes the device send on to the end. The resume's own answer, one header and one
    // result, is cut off the front, so the seek piece continues straight into the data.
    pieces[SEEK] += r.exchange(playback, DHW_PAUSE_REQ, 3, DevSimRecorder::ints({0}), DHW_END)
                        .substr(DHW_HEADER_SIZE + DHW_RESULT_SIZE);
    close(playback);

    // The download names the first file as a search found it.
    const auto* found =
        reinterpret_cast<const uint8_t*>(pieces[FIND].data()) + DHW_HEADER_SIZE + DHW_FIND_ANS_MIN;
    const int download = r.connect();
    // The found record points into the search piece, which must stay unchanged until this request
    // is built.
    pieces[DOWNLOAD] =
        r.exchange(download, DHW_DOWNLOAD_OPEN_REQ, 1,
                   DevSimRecorder::ints({int32_t(session)}) +
                       std::string(reinterpret_cast<const char*>(found), DHW_FILE_RECORD_SIZE),
                   DHW_END);
    close(download);
    pieces[LOGOUT] = alarm + r.exchange(control, DHW_LOGOUT_REQ, 6, "", DHW_LOGOUT_ANS);
    close(control);

    std::vector<std::string> seeds{joinPieces(pieces)};
    // A refused login; and a device whose every answer is an error word.
    seeds.push_back(joinPieces({dhwMessage(DHW_LOGIN_ANS, 1,
                                           DevSimRecorder::ints({DHW_ERR_PASSWORD}) +
                                               std::string(DHW_LOGIN_ANS_SIZE - 4, '\0'))}));
    // The good login stays first, as a refused one would end the run before the other answers are
    // asked for.
    std::vector<std::string> refusing{pieces[LOGIN]};
    const unsigned answers[] = {DHW_SET_TIME_ANS,     DHW_FIND_ANS,         DHW_PTZ_ANS,
                                DHW_KEY_FRAME_ANS,    DHW_ALARM_LISTEN_ANS, DHW_STREAM_OPEN_ANS,
                                DHW_PLAYBACK_OPEN_ANS};
    // Matched by index with answers and sizes. The numbers repeat those of the recording: 1 to 5
    // on the control connection, then 1 for each newly opened one.
    const uint32_t sequences[] = {1, 2, 3, 4, 5, 1, 1};
    // Whole payload sizes, error word included. A size of 4 is the word alone; a larger one is
    // filled up with zeros. Below 4 the unsigned subtraction would wrap.
    const size_t sizes[] = {4, DHW_FIND_ANS_MIN, 4, 4, 4, DHW_OPEN_ANS_SIZE, DHW_TRANSFER_ANS_SIZE};
    for (size_t i = 0; i < std::size(answers); ++i)
        refusing.push_back(dhwMessage(answers[i], sequences[i],
                                      DevSimRecorder::ints({DHW_ERR_NO_RECORD}) +
                                          std::string(sizes[i] - 4, '\0')));
    seeds.push_back(joinPieces(refusing));
    return seeds;
}
