// Record-search rows as a native device sends them, through the native connector's search and
// the playback module's turning of a row into the application's record. A fake device on
// loopback answers from the input: pieces of a 16-bit length and the bytes, answering in turn
// the login, the clock setting that follows it, each batch of the search and the logout.
#include "cplaybackmdl.h"
#include "crqconnect.h"
#include "ctiming.h"
#include "fakenativedevice.h"
#include "fuzztarget.h"
#include "nativeseeds.h"
#include "recordstore.h"
#include "testclip.h"
#include "vantrel.h"

#include <cstring>
#include <ctime>

namespace {

using namespace nativeseeds;

constexpr int kWaitMs = 2000;
constexpr int64_t kDay = 1893456000; // 2030-01-01 UTC
constexpr int kSearchSeconds = 86400;

volatile uint32_t gSink = 0;

void onRows(int, RecordFileEntry* entries, int count, void*)
{
    for (int i = 0; i < count; ++i) {
        OVK_RecordInfo record;
        if (CPlayBackMdl::recordOfRow(entries[i], 1, &record))
            gSink = gSink + uint32_t(record.startTime) + uint32_t(record.endTime) +
                    uint32_t(strlen(record.path));
    }
}

void putSix(uint8_t* p, int64_t seconds)
{
    const time_t t = time_t(seconds);
    tm local{};
    localtime_r(&t, &local);
    const int32_t f[6] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                          local.tm_hour,        local.tm_min,     local.tm_sec};
    for (int i = 0; i < 6; ++i)
        vtwPutInt(p + 4 * i, f[i]);
}

// The emulator's answer to a search of channel 0 from begin to the end of the day.
std::string emulatorBatch(const RecordStore& store, uint32_t sequence, int64_t begin)
{
    uint8_t request[VTW_FIND_REQ_SIZE] = {};
    putSix(request + 8, begin);
    putSix(request + 32, kDay + kSearchSeconds);
    vtwPutInt(request + 56, int32_t(VTW_FIND_BATCH));
    std::vector<uint8_t> answer(VTW_FIND_ANS_SIZE);
    store.find(0, 4, request, answer.data());
    return message(VTW_FIND_ANS, sequence, answer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CRQConnect* const connector = [] {
        CTiming::instance().nativeConnectMs = kWaitMs;
        CTiming::instance().nativeFindFileMs = kWaitMs;
        return CRQConnect::instance();
    }();
    std::vector<std::string> answers = splitPieces(data, size, nullptr);
    if (answers.empty())
        return 0;
    FakeNativeDevice device(std::move(answers));
    OVK_DeviceInfo d;
    strcpy(d.Address, "127.0.0.1");
    d.Port = device.port();
    OVK_DeviceInfo out;
    const int login = connector->login(d, &out);
    if (login <= 0)
        return 0;
    RecordSearchQuery query;
    query.loginHandle = login;
    query.begin = int32_t(kDay);
    query.end = int32_t(kDay + kSearchSeconds);
    connector->findRecordFiles(query, &onRows, nullptr);
    connector->waitSearchesDone(60000);
    connector->logout(login);
    return 0;
}

std::vector<std::string> ulpFuzzSeeds()
{
    std::string error;
    RecordStore store(TestClip::get(176, 144, 25, &error), 25);
    // Seventy files of ten minutes: a full batch, then the rest from the end of its last file.
    store.addFiles(0, 0, kDay + 3600, 70, 600, 3);
    store.addFiles(0, 0, kDay + 3600 + 70 * 600, 2, 600, 2);
    const std::vector<DevSimRecordFile> files = store.files(0, 0);
    const int64_t afterBatch = files.at(VTW_FIND_BATCH - 1).end;
    return {
        joinPieces({loginAnswer(), result(VTW_SET_TIME_REQ, 1), emulatorBatch(store, 2, kDay),
                    emulatorBatch(store, 3, afterBatch), result(VTW_LOGOUT_REQ, 4)},
                   {}),
        joinPieces({loginAnswer(), result(VTW_SET_TIME_REQ, 1),
                    emulatorBatch(store, 2, kDay + kSearchSeconds - 60)},
                   {}),
        joinPieces(
            {loginAnswer(), result(VTW_SET_TIME_REQ, 1), result(VTW_FIND_REQ, 2, VT_ERR_NOT_FOUND)},
            {}),
    };
}
