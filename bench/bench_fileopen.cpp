// File opening benchmark (run by hand, not a test): how long the player takes to open (index) a
// damaged recording of 20000 headers that each claim 4 MB ending inside the file, where no header
// follows, next to a whole recording of the same size opened in the same run. Indexing looks at
// each byte about once, so the ratio stays near 1; reading megabytes for every header would make
// it thousands.
//
//   bench_fileopen [rounds]
#include "clipmaker.h"
#include "playerengine.h"

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace playerengine;

namespace {

// Median seconds of opening and closing the file on a port, over rounds.
double openSeconds(PlayerEngine& engine, const std::string& path, int rounds)
{
    std::vector<double> took;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!engine.openFile(0, path.c_str()))
            return -1;
        took.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        engine.closeFile(0);
    }
    std::sort(took.begin(), took.end());
    return took[took.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const std::string damaged = dir.filePath("claims.h264").toStdString();
    const std::string whole = dir.filePath("whole.h264").toStdString();

    const std::vector<uint8_t> bytes = headersClaimingLongPayloads(1700000000000);
    writeFile(damaged, bytes);

    // Whole frames of a real clip, repeated up to the same size.
    const std::vector<uint8_t> clip = joinFrames(makeClip({STREAM_CODEC_H264, 352, 288, 50, 10}));
    std::vector<uint8_t> repeated;
    while (repeated.size() < bytes.size())
        repeated.insert(repeated.end(), clip.begin(), clip.end());
    writeFile(whole, repeated);

    PlayerEngine engine;
    const double baseline = openSeconds(engine, whole, rounds);
    const double measured = openSeconds(engine, damaged, rounds);
    if (baseline <= 0 || measured < 0) {
        fprintf(stderr, "a file did not open\n");
        return 1;
    }
    printf("whole recording of %zu bytes: %.4f s\n", repeated.size(), baseline);
    printf("20000 headers claiming 4 MB each, %zu bytes: %.4f s (ratio %.2f)\n", bytes.size(),
           measured, measured / baseline);
    return 0;
}
