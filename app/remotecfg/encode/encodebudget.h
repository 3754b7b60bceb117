// The encode page's resolution table and the arithmetic behind its bit-rate lists and the extra
// stream's limits, kept apart from the widgets so the budget can be checked on records alone.
#pragma once

#include "morrow.h"

#include <QList>
#include <array>
#include <cstdint>

struct EncodeResolution
{
    const char* name;
    uint32_t pixels;
    // Extra-stream resolutions that may run beside this one as main resolution.
    uint32_t extraCompat;
};

extern const std::array<EncodeResolution, MORROW_RESOLUTIONS> resolutionTable;

// Frame-rate lists run "1" to at most this, whatever a device states.
constexpr int kMaxEncodeFrameRate = 120;

// The rates of a bit-rate answer as the list offers them, and the item made current.
struct BitRateChoice
{
    QList<int> rates;
    int current = -1;
};

// list: the library's answer, int32 rates in Kb/s; only the first six count.
BitRateChoice chooseBitRates(const char* list, int target);

// The list a load shows: the library's rates with the stored rate among them, current, so that
// a rate the device holds is shown, and saved again, as it is. A stored rate of 0 or less is
// none: the list is chosen as for any other target.
BitRateChoice chooseStoredBitRate(const char* list, int stored);

// res and fps are in-out: the largest row within budget and the frame rate budget allows at the
// stream's own row; both -1 when not even that row fits.
void fpsLimitForResolution(int& res, int& fps, int budget, int32_t videoStandard);

// What the extra stream's lists offer after a recomputation.
struct ExtraStreamLimits
{
    bool visible = false;
    // False: the lists, the offer flags and the stream's format stay as they were.
    bool rebuilt = false;
    QList<int> resolutions; // rows offered, in table order
    int resolutionIndex = 0;
    int frameRates = 0; // items "1" to frameRates
    int frameRateIndex = 0;
};

// Recomputes the extra stream of channel against the device's encoding capacity, writing the
// stream's resolution and frame rate and extraResolutionFlags into record.
ExtraStreamLimits computeExtraStreamLimits(ENCODE_CONFIG_INFO& record, int channel);
