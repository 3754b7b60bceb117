/*
 * Works out which bit rates, resolutions and frame rates an encode page can offer. The extra
 * stream's budget is the device's capacity in pixels per second, less the load of the other
 * channels and of the channel's own main stream. That budget becomes a largest row and a frame
 * rate, and bit masks then narrow the rows. Only computeExtraStreamLimits writes to the record;
 * the bit-rate functions work on a list the caller passes in.
 */
#include "encodebudget.h"

#include <algorithm>
#include <cstring>

// The names are shown through the encode page's translations.
const std::array<EncodeResolution, MORROW_RESOLUTIONS> resolutionTable = {{
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "D1"), 405504, 27},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "HD1"), 202752, 26},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "BCIF"), 202752, 28},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "CIF"), 101376, 24},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "QCIF"), 25344, 16},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "VGA"), 307200, 96},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "QVGA"), 76800, 64},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "SVCD"), 230400, 128},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "QQVGA"), 20480, 256},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "ND1"), 46080, 512},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "AHD-L/960H"), 534528, 27},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "AHD-M/720P"), 921600, 27},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "960"), 1228800, 27},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "UXGA"), 1920000, 27},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "AHD-H/1080P"), 2073600, 27},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "WUXGA"), 2304000, 27},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "2.5M"), 2635776, 27},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "3M"), 3145728, 27},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "5M"), 5271552, 27},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "1080N"), 1036800, 1049},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "4M"), 3939840, 2075},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "6M"), 6291456, 0},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "8M"), 7990272, 0},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "12M"), 12000000, 0},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "4K"), 8847360, 0},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "720N"), 460800, 24},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "RES1"), 0, 0},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "RES2"), 0, 0},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "RES3"), 0, 0},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "RES4"), 0, 0},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "RES5"), 0, 0},
    {QT_TRANSLATE_NOOP("CEncodeMediaConfig", "RES6"), 0, 0},
}};

namespace {

// Bounds the loop in chooseBitRates, so an answer with all six places filled needs no closing
// zero.
constexpr int kMaxBitRates = 6;

bool validResolution(int32_t res)
{
    return res >= 0 && res < MORROW_RESOLUTIONS;
}

// Capacities wrap around in 32 bits as the device computes them.
uint32_t load(const EncodeStream& stream)
{
    if (stream.videoEnable == 0 || !validResolution(stream.format.resolution))
        return 0;
    // A D1 stream at 25 frames counts 405504 * 25 = 10137600; a disabled stream counts nothing.
    return resolutionTable[stream.format.resolution].pixels * uint32_t(stream.format.frameRate);
}

// The largest row set in mask; a later row wins only with strictly more pixels.
int largestRow(uint32_t mask)
{
    // Stays -1 when no bit is set, which a caller has to rule out before using it as an index.
    // Bits 1 and 2 together give 1, as both rows hold 202752 pixels.
    int best = -1;
    for (int i = 0; i < MORROW_RESOLUTIONS; ++i) {
        if ((mask >> i & 1u) &&
            (best < 0 || resolutionTable[i].pixels > resolutionTable[best].pixels))
            best = i;
    }
    return best;
}

// What the channel's two streams may use together: its own load is left in, because its extra
// stream is what is being sized. A channel limit of 0 means no cap.
uint32_t availableFor(const ENCODE_CONFIG_INFO& record, int channel, int channels)
{
    uint32_t avail = record.encodePower;
    for (int k = 0; k < channels; ++k) {
        if (k == channel)
            continue;
        avail -= load(record.encodeChannels[k].mainStream);
        avail -= load(record.encodeChannels[k].extraStream);
    }
    const uint32_t limit = record.channelPowerLimit[channel];
    if (limit != 0 && avail >= limit)
        avail = limit;
    return avail;
}

// With powerShared set, the extra stream gets the smaller of what the main stream leaves and an
// equal part of the capacity. For a capacity of 40000000, four channels and 8000000 of extra load
// excluded, that part is (40000000 - 8000000) / 4 = 8000000. The early return also keeps zero
// channels out of the division.
uint32_t restAfterMain(const ENCODE_CONFIG_INFO& record, int channel, int channels, uint32_t avail)
{
    uint32_t rest = avail - load(record.encodeChannels[channel].mainStream);
    if (record.powerShared == 0 || channels == 0)
        return rest;
    uint32_t sum = 0;
    if (record.shareExcludesExtra != 0) {
        for (int k = 0; k < channels; ++k)
            sum += load(record.encodeChannels[k].extraStream);
    }
    const uint32_t share = (record.encodePower - sum) / uint32_t(channels);
    return std::min(rest, share);
}

} // namespace

BitRateChoice chooseBitRates(const char* list, int target)
{
    BitRateChoice choice;
    for (int i = 0; i < kMaxBitRates; ++i) {
        int32_t rate = 0;
        // A char pointer promises no int alignment, so each rate is copied out instead of read
        // through a cast.
        std::memcpy(&rate, list + i * sizeof(int32_t), sizeof rate);
        if (rate <= 0)
            break;
        // The size before the append is the index this rate is about to get. For 512, 1024, 2048 a
        // target of 1000 gives index 1; none reaches 4096, which falls back to index 0 below.
        if (choice.current < 0 && rate >= target)
            choice.current = int(choice.rates.size());
        choice.rates.append(rate);
    }
    if (choice.current < 0 && !choice.rates.isEmpty())
        choice.current = 0;
    return choice;
}

BitRateChoice chooseStoredBitRate(const char* list, int stored)
{
    BitRateChoice choice = chooseBitRates(list, stored);
    if (stored <= 0 || choice.rates.contains(stored))
        return choice;
    // The search relies on ascending rates. A stored 1500 among 512, 1024, 2048 goes in at index
    // 2, ahead of 2048.
    const auto above = std::upper_bound(choice.rates.begin(), choice.rates.end(), stored);
    choice.current = int(above - choice.rates.begin());
    choice.rates.insert(choice.current, stored);
    return choice;
}

void fpsLimitForResolution(int& res, int& fps, int budget, int32_t videoStandard)
{
    // A row without a pixel count has no frame-rate limit to compute.
    if (budget <= 0 || !validResolution(res) || resolutionTable[res].pixels == 0)
        return;
    const int64_t pixels = resolutionTable[res].pixels;
    if (pixels > budget) {
        res = -1;
        fps = -1;
        return;
    }
    // This rate belongs to the row passed in, not to the larger row found below: CIF with a budget
    // of 2534400 gives 2534400 / 101376 = 25 frames, while res moves on to WUXGA.
    fps = std::min(int(budget / pixels), videoStandard != 0 ? 30 : 25);
    int64_t best = pixels;
    for (int i = 0; i < MORROW_RESOLUTIONS; ++i) {
        const int64_t candidate = resolutionTable[i].pixels;
        if (candidate <= budget && candidate > best) {
            best = candidate;
            res = i;
        }
    }
}

ExtraStreamLimits computeExtraStreamLimits(ENCODE_CONFIG_INFO& record, int channel)
{
    ExtraStreamLimits limits;
    if (channel < 0 || channel >= MORROW_MAX_CHANNELS)
        return limits;
    EncodeStream& main = record.encodeChannels[channel].mainStream;
    EncodeStream& extra = record.encodeChannels[channel].extraStream;
    limits.visible = extra.videoEnable != 0;
    if (!validResolution(main.format.resolution) || !validResolution(extra.format.resolution))
        return limits;

    // channelCount indexes the channel tables.
    const int channels = std::clamp(record.channelCount, 0, int(MORROW_MAX_CHANNELS));
    const uint32_t avail = availableFor(record, channel, channels);

    const uint32_t mask = record.extraResolutionMask[channel][main.format.resolution];
    const int largest = largestRow(mask);
    if (largest >= 0 &&
        resolutionTable[largest].pixels < resolutionTable[extra.format.resolution].pixels)
        extra.format.resolution = largest;
    // Bit i stands for table row i: a main D1 has 27, binary 11011, so only rows 0, 1, 3 and 4 can
    // pass, whatever the mask holds.
    const uint32_t allowed = mask & resolutionTable[main.format.resolution].extraCompat;

    const uint32_t rest = restAfterMain(record, channel, channels, avail);
    int res = extra.format.resolution;
    int fps = extra.format.frameRate;
    // Read as signed, a main stream slightly over the capacity gives a negative budget, for which
    // res and fps stay as stored.
    fpsLimitForResolution(res, fps, int(int32_t(rest)), record.encodeVideoStandard);
    if (res < 0)
        return limits;

    const SDK_VIDEO_FORMAT old = extra.format;
    limits.rebuilt = true;
    for (int i = 0; i < MORROW_RESOLUTIONS; ++i) {
        const bool offered =
            resolutionTable[i].pixels <= resolutionTable[res].pixels && (allowed >> i & 1u) != 0;
        record.extraResolutionFlags[i] = offered ? 1 : 0;
        if (offered)
            limits.resolutions.append(i);
    }
    // Without a budget the stored frame rate sizes the list: kept to a list an operator can use.
    limits.frameRates = std::clamp(fps, 1, kMaxEncodeFrameRate);

    // The list shows its first item when the old row is gone, and the record follows the list.
    limits.resolutionIndex = std::max(int(limits.resolutions.indexOf(old.resolution)), 0);
    if (!limits.resolutions.isEmpty())
        extra.format.resolution = limits.resolutions[limits.resolutionIndex];

    extra.format.frameRate = old.frameRate < limits.frameRates ? old.frameRate : limits.frameRates;
    // Item 0 of the list is "1", so a rate of 15 sits at index 14.
    limits.frameRateIndex = extra.format.frameRate - 1;
    return limits;
}
