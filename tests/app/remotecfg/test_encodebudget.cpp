// The encode page's bit-rate choice and the extra stream's budget on records alone: the worked
// example, the frame-rate caps, mask lowering and the cases where device values would index
// past the tables.
#include "encodebudget.h"
#include "morrow.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The record is over a megabyte: keep it off the stack.
std::unique_ptr<ENCODE_CONFIG_INFO> newRecord()
{
    return std::make_unique<ENCODE_CONFIG_INFO>();
}

void setStream(EncodeStream& stream, int res, int fps, bool video = true)
{
    stream.format.resolution = res;
    stream.format.frameRate = fps;
    stream.videoEnable = video ? 1 : 0;
}

// One channel, main "AHD-H/1080P" at 25, extra "CIF" at 25, mask 27 beside the main row.
std::unique_ptr<ENCODE_CONFIG_INFO> workedExample()
{
    auto record = newRecord();
    record->channelCount = 1;
    record->encodePower = 53000000;
    setStream(record->encodeChannels[0].mainStream, 14, 25);
    setStream(record->encodeChannels[0].extraStream, 3, 25);
    record->encodeChannels[0].extraStream.format.bitRateControl = 1;
    record->encodeChannels[0].extraStream.format.quality = 4;
    record->encodeChannels[0].extraStream.format.iFrameInterval = 7;
    record->extraResolutionMask[0][14] = 27;
    for (int& flag : record->extraResolutionFlags)
        flag = 1;
    return record;
}

QByteArray rates(std::initializer_list<int32_t> values)
{
    QByteArray list(int(sizeof(BitRateList)), '\0');
    int i = 0;
    for (int32_t value : values)
        std::memcpy(list.data() + 4 * i++, &value, 4);
    return list;
}

} // namespace

TEST(EncodeBudget, ResolutionTableHasTheDeviceRows)
{
    EXPECT_STREQ(resolutionTable[14].name, "AHD-H/1080P");
    EXPECT_EQ(resolutionTable[19].pixels, 1036800u);
    EXPECT_EQ(resolutionTable[19].extraCompat, (1u << 0 | 1u << 3 | 1u << 4 | 1u << 10));
    EXPECT_EQ(resolutionTable[20].extraCompat, (1u << 0 | 1u << 1 | 1u << 3 | 1u << 4 | 1u << 11));
    EXPECT_STREQ(resolutionTable[31].name, "RES6");
    EXPECT_EQ(resolutionTable[31].pixels, 0u);
}

TEST(EncodeBudget, BitRateChoice)
{
    struct Case
    {
        QByteArray list;
        int target;
        QList<int> rates;
        int current;
    };
    const Case cases[] = {
        {rates({512, 1024, 2048, 0, 4096}), 1500, {512, 1024, 2048}, 2},
        {rates({512, 1024, 2048, 0}), 4000, {512, 1024, 2048}, 0},
        {rates({512, 1024, 2048}), 1024, {512, 1024, 2048}, 1},
        {rates({100, 200, 300, 400, 500, 600, 700}), 650, {100, 200, 300, 400, 500, 600}, 0},
        {rates({256, -1, 512}), 0, {256}, 0},
        {rates({0, 512}), 0, {}, -1},
    };
    for (const Case& c : cases) {
        const BitRateChoice choice = chooseBitRates(c.list.constData(), c.target);
        EXPECT_EQ(choice.rates, c.rates) << "target " << c.target;
        EXPECT_EQ(choice.current, c.current) << "target " << c.target;
    }
}

// A load's list holds the stored rate in its place by size, current.
TEST(EncodeBudget, StoredBitRateChoice)
{
    struct Case
    {
        QByteArray list;
        int stored;
        QList<int> rates;
        int current;
    };
    const Case cases[] = {
        {rates({512, 1024, 2048}), 1024, {512, 1024, 2048}, 1},
        {rates({512, 1024, 2048}), 1500, {512, 1024, 1500, 2048}, 2},
        {rates({512, 1024, 2048}), 4000, {512, 1024, 2048, 4000}, 3},
        {rates({512, 1024, 2048}), 100, {100, 512, 1024, 2048}, 0},
        {rates({100, 200, 300, 400, 500, 600, 700}), 700, {100, 200, 300, 400, 500, 600, 700}, 6},
        {rates({0, 512}), 256, {256}, 0},
        // No stored rate: as for any other target.
        {rates({512, 1024, 2048}), 0, {512, 1024, 2048}, 0},
        {rates({512, 1024, 2048}), -5, {512, 1024, 2048}, 0},
    };
    for (const Case& c : cases) {
        const BitRateChoice choice = chooseStoredBitRate(c.list.constData(), c.stored);
        EXPECT_EQ(choice.rates, c.rates) << "stored " << c.stored;
        EXPECT_EQ(choice.current, c.current) << "stored " << c.stored;
    }
}

TEST(EncodeBudget, FpsLimitForResolution)
{
    struct Case
    {
        int res, fps, budget, standard;
        int wantRes, wantFps;
    };
    const Case cases[] = {
        {3, 25, 1160000, 0, 19, 11},  // the largest row within the budget, fps at CIF
        {3, 25, 5000000, 0, 20, 25},  // PAL caps at 25
        {3, 25, 5000000, 1, 20, 30},  // NTSC caps at 30
        {3, 25, 0, 0, 3, 25},         // no budget: unchanged
        {3, 25, -5, 0, 3, 25},        // negative budget: unchanged
        {14, 25, 1000000, 0, -1, -1}, // not even the own row fits
        {3, 5, 202752, 0, 1, 2},      // "HD1" and "BCIF" tie: the lower index wins
        {2, 5, 202752, 0, 2, 1},      // a row of equal pixels does not replace the own row
        {0, 5, 811008, 0, 10, 2},     // "AHD-L/960H" is the largest within the budget
        {26, 12, 1000000, 0, 26, 12}, // a row without pixels: unchanged
        {77, 12, 1000000, 0, 77, 12}, // outside the table: unchanged
    };
    for (const Case& c : cases) {
        int res = c.res;
        int fps = c.fps;
        fpsLimitForResolution(res, fps, c.budget, c.standard);
        EXPECT_EQ(res, c.wantRes) << "res " << c.res << " budget " << c.budget;
        EXPECT_EQ(fps, c.wantFps) << "res " << c.res << " budget " << c.budget;
    }
}

TEST(EncodeBudget, WorkedExample)
{
    auto record = workedExample();
    const ExtraStreamLimits limits = computeExtraStreamLimits(*record, 0);

    ASSERT_TRUE(limits.rebuilt);
    EXPECT_TRUE(limits.visible);
    EXPECT_EQ(limits.resolutions, (QList<int>{0, 1, 3, 4}));
    EXPECT_EQ(limits.resolutionIndex, 2);
    EXPECT_EQ(limits.frameRates, 11);
    EXPECT_EQ(limits.frameRateIndex, 10);
    const SDK_VIDEO_FORMAT& extra = record->encodeChannels[0].extraStream.format;
    EXPECT_EQ(extra.resolution, 3);
    EXPECT_EQ(extra.frameRate, 11);
    EXPECT_EQ(extra.bitRateControl, 1);
    EXPECT_EQ(extra.quality, 4);
    EXPECT_EQ(extra.iFrameInterval, 7);
    for (int i = 0; i < MORROW_RESOLUTIONS; ++i)
        EXPECT_EQ(record->extraResolutionFlags[i], (i == 0 || i == 1 || i == 3 || i == 4) ? 1 : 0)
            << "row " << i;
}

TEST(EncodeBudget, StoredFrameRateBelowTheLimitStays)
{
    auto record = workedExample();
    record->encodeChannels[0].extraStream.format.frameRate = 6;
    const ExtraStreamLimits limits = computeExtraStreamLimits(*record, 0);
    EXPECT_EQ(limits.frameRates, 11);
    EXPECT_EQ(limits.frameRateIndex, 5);
    EXPECT_EQ(record->encodeChannels[0].extraStream.format.frameRate, 6);
}

TEST(EncodeBudget, FrameRateCapsFollowTheVideoStandard)
{
    for (int32_t standard : {0, 1}) {
        auto record = workedExample();
        record->encodePower = 2073600u * 25 + 5000000;
        record->encodeVideoStandard = standard;
        record->encodeChannels[0].extraStream.format.frameRate = 30;
        const ExtraStreamLimits limits = computeExtraStreamLimits(*record, 0);
        const int cap = standard != 0 ? 30 : 25;
        EXPECT_EQ(limits.frameRates, cap);
        EXPECT_EQ(record->encodeChannels[0].extraStream.format.frameRate, cap);
    }
}

TEST(EncodeBudget, OtherChannelsLimitAndShareTakeTheirPart)
{
    // A second channel's streams leave less; only streams with video count.
    auto record = workedExample();
    record->channelCount = 2;
    record->encodePower = 53000000 + 101376u * 5;
    setStream(record->encodeChannels[1].mainStream, 3, 5);
    setStream(record->encodeChannels[1].extraStream, 0, 25, false);
    computeExtraStreamLimits(*record, 0);
    EXPECT_EQ(record->encodeChannels[0].extraStream.format.frameRate, 11);

    // The channel's cap applies when the capacity left is not below it.
    record = workedExample();
    record->channelPowerLimit[0] = 2073600u * 25 + 101376u * 4;
    EXPECT_EQ(computeExtraStreamLimits(*record, 0).frameRates, 4);

    // An equal share of the capacity, after every extra stream when they are excluded:
    // rest = 6,000,000 - 304,128 - 506,880; share = (6,000,000 - 2,534,400 - 304,128) / 2.
    record = workedExample();
    record->channelCount = 2;
    record->powerShared = 1;
    record->shareExcludesExtra = 1;
    record->encodePower = 6000000;
    setStream(record->encodeChannels[0].mainStream, 3, 5);
    record->extraResolutionMask[0][3] = 24;
    setStream(record->encodeChannels[1].extraStream, 3, 3);
    const ExtraStreamLimits limits = computeExtraStreamLimits(*record, 0);
    EXPECT_EQ(limits.frameRates, 1580736 / 101376);
    EXPECT_EQ(limits.resolutions, (QList<int>{3, 4}));
}

TEST(EncodeBudget, MaskLowersTheExtraResolutionFirst)
{
    auto record = workedExample();
    record->encodeChannels[0].extraStream.format.resolution = 0; // "D1"
    record->extraResolutionMask[0][14] = 1u << 3 | 1u << 4;      // at most "CIF"
    const ExtraStreamLimits limits = computeExtraStreamLimits(*record, 0);
    EXPECT_EQ(record->encodeChannels[0].extraStream.format.resolution, 3);
    // The frame rate is computed for "CIF", not for "D1".
    EXPECT_EQ(limits.frameRates, 11);
    EXPECT_EQ(limits.resolutions, (QList<int>{3, 4}));
    EXPECT_EQ(limits.resolutionIndex, 0);
}

TEST(EncodeBudget, OldResolutionGoneShowsTheFirstRow)
{
    // "VGA" stays (nothing in the mask is smaller) but the main row does not allow it.
    auto record = workedExample();
    record->encodeChannels[0].extraStream.format.resolution = 5;
    record->extraResolutionMask[0][14] = 27 | 1u << 5;
    const ExtraStreamLimits limits = computeExtraStreamLimits(*record, 0);
    ASSERT_TRUE(limits.rebuilt);
    EXPECT_EQ(limits.resolutions.value(0), 0);
    EXPECT_EQ(limits.resolutionIndex, 0);
    EXPECT_EQ(record->encodeChannels[0].extraStream.format.resolution, 0);
}

TEST(EncodeBudget, StoredVideoOffHidesTheExtraStream)
{
    auto record = workedExample();
    record->encodeChannels[0].extraStream.videoEnable = 0;
    EXPECT_FALSE(computeExtraStreamLimits(*record, 0).visible);
}

TEST(EncodeBudget, NoBudgetKeepsTheCurrentRowAndRate)
{
    auto record = workedExample();
    record->encodePower = 2073600u * 25;
    record->encodeChannels[0].extraStream.format.frameRate = 9;
    const ExtraStreamLimits limits = computeExtraStreamLimits(*record, 0);
    ASSERT_TRUE(limits.rebuilt);
    EXPECT_EQ(limits.resolutions, (QList<int>{3, 4}));
    EXPECT_EQ(limits.frameRates, 9);
    EXPECT_EQ(record->encodeChannels[0].extraStream.format.frameRate, 9);
}

// Device values that would index past the tables or divide by zero.
TEST(EncodeBudget, GuardedCases)
{
    // channelCount past the 32 channels counts 32 of them.
    auto record = workedExample();
    record->channelCount = 40;
    EXPECT_TRUE(computeExtraStreamLimits(*record, 0).rebuilt);
    EXPECT_EQ(record->encodeChannels[0].extraStream.format.frameRate, 11);

    // Another channel's resolution outside the table counts no load.
    record = workedExample();
    record->channelCount = 2;
    setStream(record->encodeChannels[1].mainStream, 77, 25);
    EXPECT_TRUE(computeExtraStreamLimits(*record, 0).rebuilt);
    EXPECT_EQ(record->encodeChannels[0].extraStream.format.frameRate, 11);

    // The channel's own main or extra resolution outside the table stops everything.
    for (bool onMain : {true, false}) {
        record = workedExample();
        EncodeStream& stream =
            onMain ? record->encodeChannels[0].mainStream : record->encodeChannels[0].extraStream;
        stream.format.resolution = onMain ? 77 : -3;
        const ExtraStreamLimits limits = computeExtraStreamLimits(*record, 0);
        EXPECT_FALSE(limits.rebuilt);
        EXPECT_EQ(record->encodeChannels[0].extraStream.format.frameRate, 25);
        EXPECT_EQ(record->extraResolutionFlags[5], 1);
    }

    // A shared capacity with no channels is not divided.
    record = workedExample();
    record->channelCount = 0;
    record->powerShared = 1;
    EXPECT_TRUE(computeExtraStreamLimits(*record, 0).rebuilt);

    // An extra row without pixels leaves the rate as stored.
    record = workedExample();
    record->encodeChannels[0].extraStream.format.resolution = 26;
    record->extraResolutionMask[0][14] = 27 | 1u << 26;
    const ExtraStreamLimits zero = computeExtraStreamLimits(*record, 0);
    EXPECT_EQ(zero.frameRates, 25);

    // Nothing fits: the lists, flags and format stay.
    record = workedExample();
    record->encodePower = 2073600u * 25 + 1000;
    EXPECT_FALSE(computeExtraStreamLimits(*record, 0).rebuilt);
    EXPECT_EQ(record->encodeChannels[0].extraStream.format.resolution, 3);
    EXPECT_EQ(record->encodeChannels[0].extraStream.format.frameRate, 25);
    EXPECT_EQ(record->extraResolutionFlags[5], 1);

    // A channel past the tables is not read.
    EXPECT_FALSE(computeExtraStreamLimits(*record, 32).rebuilt);
    EXPECT_FALSE(computeExtraStreamLimits(*record, -1).rebuilt);
}

// Without a budget the stored frame rate sizes the extra list: kept to 1 to 120 items.
TEST(EncodeBudget, NoBudgetKeepsTheFrameRateListUsable)
{
    const struct
    {
        int32_t stored;
        int frameRates;
        int frameRateIndex;
        int32_t written;
    } cases[] = {{0, 1, -1, 0}, {-4, 1, -5, -4}, {100000, 120, 119, 120}, {120, 120, 119, 120}};
    for (const auto& c : cases) {
        auto record = workedExample();
        record->encodePower = 2073600u * 25;
        record->encodeChannels[0].extraStream.format.frameRate = c.stored;
        const ExtraStreamLimits limits = computeExtraStreamLimits(*record, 0);
        ASSERT_TRUE(limits.rebuilt) << c.stored;
        EXPECT_EQ(limits.frameRates, c.frameRates) << c.stored;
        EXPECT_EQ(limits.frameRateIndex, c.frameRateIndex) << c.stored;
        EXPECT_EQ(record->encodeChannels[0].extraStream.format.frameRate, c.written) << c.stored;
    }
}
