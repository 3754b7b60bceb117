// The picture step against libswscale's precise one-step path: a pattern of coloured blocks
// scaled down and up keeps its colours and the places of its edges; a snapshot file of any width
// holds the picture.
#include "picturescaler.h"
#include "playertestutil.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace playerengine;

namespace {

// Largest difference of a colour channel inside a block, away from its edges.
constexpr int kFlatTolerance = 6;
// Largest shift of an edge, in pixels of the window: half a sample of the 4:2:0 chroma, which
// has one sample for every two pixels (a filter that moves edges by two pixels fails).
constexpr double kEdgeTolerance = 1.0;
constexpr int kBlocks = 4;

struct Rgb
{
    int r, g, b;
};

// One colour per block: every neighbour differs strongly in at least one channel.
Rgb blockColour(int column, int row)
{
    static const Rgb colours[] = {
        {200, 30, 30},   {30, 200, 30},   {30, 30, 200},   {220, 220, 220},
        {30, 30, 30},    {200, 200, 30},  {30, 200, 200},  {200, 30, 200},
        {120, 60, 200},  {200, 120, 60},  {60, 200, 120},  {90, 90, 90},
        {230, 150, 150}, {150, 230, 150}, {150, 150, 230}, {20, 100, 60}};
    return colours[(row * kBlocks + column + row) % 16];
}

// Limited-range BT.601, as libswscale reads a picture of unspecified range.
void toYuv(const Rgb& c, int* y, int* u, int* v)
{
    *y = static_cast<int>(std::lround(16 + (65.738 * c.r + 129.057 * c.g + 25.064 * c.b) / 256));
    *u = static_cast<int>(std::lround(128 + (-37.945 * c.r - 74.494 * c.g + 112.439 * c.b) / 256));
    *v = static_cast<int>(std::lround(128 + (112.439 * c.r - 94.154 * c.g - 18.285 * c.b) / 256));
}

// A 4:2:0 picture of kBlocks x kBlocks coloured blocks; halfTurn turns the chroma by 180
// degrees, which is what a hue of 0 or 128 does.
AVFrame* makePattern(int width, int height, bool halfTurn)
{
    AVFrame* f = av_frame_alloc();
    f->format = AV_PIX_FMT_YUV420P;
    f->width = width;
    f->height = height;
    if (av_frame_get_buffer(f, 0) < 0)
        return f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int Y, U, V;
            toYuv(blockColour(x * kBlocks / width, y * kBlocks / height), &Y, &U, &V);
            f->data[0][y * f->linesize[0] + x] = static_cast<uint8_t>(Y);
            if (x % 2 == 0 && y % 2 == 0) {
                f->data[1][y / 2 * f->linesize[1] + x / 2] =
                    static_cast<uint8_t>(halfTurn ? 256 - U : U);
                f->data[2][y / 2 * f->linesize[2] + x / 2] =
                    static_cast<uint8_t>(halfTurn ? 256 - V : V);
            }
        }
    return f;
}

struct Image
{
    int width = 0, height = 0;
    std::vector<uint8_t> bgra;
    int at(int x, int y, int channel) const { return bgra[(y * width + x) * 4 + channel]; }
};

Image referenceOf(const AVFrame* picture, int width, int height)
{
    Image image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    SwsContext* ctx = sws_getContext(
        picture->width, picture->height, AV_PIX_FMT_YUV420P, width, height, AV_PIX_FMT_BGRA,
        SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT | SWS_FULL_CHR_H_INP, nullptr, nullptr,
        nullptr);
    uint8_t* planes[4] = {image.bgra.data()};
    const int strides[4] = {width * 4};
    sws_scale(ctx, picture->data, picture->linesize, 0, picture->height, planes, strides);
    sws_freeContext(ctx);
    return image;
}

// Distance of a window pixel's centre to the nearest block edge along one axis, in pixels.
double edgeDistance(int at, int size)
{
    double best = 1e9;
    for (int k = 1; k < kBlocks; ++k)
        best = std::min(best, std::fabs(at + 0.5 - double(k) * size / kBlocks));
    return best;
}

// Where a step between two flat colours lies on a line of pixels: each pixel adds the share
// of it that still has the first colour. channelAt(i) reads the line.
template <typename Read>
double stepPosition(const Read& channelAt, int from, int to, int first, int second)
{
    double position = from;
    for (int i = from; i < to; ++i)
        position += double(channelAt(i) - second) / double(first - second);
    return position;
}

struct Case
{
    const char* name;
    int width, height;    // picture
    int windowW, windowH; // window
    int hue;
};

class PictureStepTest : public ::testing::TestWithParam<Case>
{};

TEST_P(PictureStepTest, MatchesPrecisePathInColoursAndEdges)
{
    const Case& c = GetParam();
    AVFrame* picture = makePattern(c.width, c.height, false);
    AVFrame* turned = makePattern(c.width, c.height, c.hue != 64);
    ASSERT_NE(picture->data[0], nullptr);
    ASSERT_NE(turned->data[0], nullptr);

    Image ours{c.windowW, c.windowH,
               std::vector<uint8_t>(static_cast<size_t>(c.windowW) * c.windowH * 4)};
    PictureScaler scaler;
    Color colour;
    colour.hue = c.hue;
    // Twice: the second picture goes through the step's kept contexts and buffers.
    for (int pass = 0; pass < 2; ++pass)
        ASSERT_TRUE(scaler.convert(picture, nullptr, colour, ours.bgra.data(), c.windowW * 4,
                                   c.windowW, c.windowH, AV_PIX_FMT_BGRA));
    const Image ref = referenceOf(turned, c.windowW, c.windowH);

    // Inside the blocks, beyond the reach of either filter.
    const double scale = std::max(double(c.width) / c.windowW, double(c.height) / c.windowH);
    const double margin = 2 + std::max(1.0, 2 / scale) + scale;
    int worst = 0;
    for (int y = 0; y < c.windowH; ++y)
        for (int x = 0; x < c.windowW; ++x) {
            if (edgeDistance(x, c.windowW) < margin || edgeDistance(y, c.windowH) < margin)
                continue;
            for (int ch = 0; ch < 3; ++ch)
                worst = std::max(worst, std::abs(ours.at(x, y, ch) - ref.at(x, y, ch)));
        }
    EXPECT_LE(worst, kFlatTolerance);

    // Each edge crossed in the middle of its blocks, along both axes.
    const int reach = static_cast<int>(std::ceil(margin));
    int edgesSeen = 0;
    for (int k = 1; k < kBlocks; ++k)
        for (int block = 0; block < kBlocks; ++block)
            for (int vertical = 0; vertical < 2; ++vertical) {
                const int size = vertical ? c.windowH : c.windowW;
                const int across =
                    (vertical ? c.windowW : c.windowH) * (2 * block + 1) / (2 * kBlocks);
                const int edge = k * size / kBlocks;
                const int from = edge - reach;
                const int to = edge + reach;
                for (int ch = 0; ch < 3; ++ch) {
                    auto read = [&](const Image& image) {
                        return [&, vertical, across, ch](int i) {
                            return vertical ? image.at(across, i, ch) : image.at(i, across, ch);
                        };
                    };
                    const int first = read(ref)(from - 1);
                    const int second = read(ref)(to);
                    if (std::abs(first - second) < 64)
                        continue;
                    ++edgesSeen;
                    const double refAt = stepPosition(read(ref), from, to, first, second);
                    const double oursAt = stepPosition(read(ours), from, to, first, second);
                    EXPECT_NEAR(oursAt, refAt, kEdgeTolerance)
                        << (vertical ? "row edge " : "column edge ") << k << " in block " << block
                        << ", channel " << ch;
                }
            }
    // Every edge of the pattern has a channel that changes by 64 or more.
    EXPECT_GE(edgesSeen, 2 * (kBlocks - 1) * kBlocks);
    av_frame_free(&picture);
    av_frame_free(&turned);
}

const Case kCases[] = {
    {"CifIntoGridWindow", 352, 288, 160, 128, 64},
    {"FullHdIntoThirdSize", 1920, 1080, 640, 360, 64},
    {"CifIntoOddSize", 352, 288, 161, 97, 64},
    {"CifDoubled", 352, 288, 704, 576, 64},
    {"QcifIntoOddLargerSize", 176, 144, 353, 289, 64},
    {"SameSizeHalfTurn", 352, 288, 352, 288, 0},
    {"ShrunkHalfTurn", 352, 288, 160, 128, 128},
};

INSTANTIATE_TEST_SUITE_P(Sizes, PictureStepTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Widths at which the converter, writing whole vector groups, goes past a row's last pixel:
// every row of the file is the picture's, padded with zeros.
TEST(SnapshotFile, HoldsThePictureAtAnyWidth)
{
    for (const auto& [width, height] : {std::pair{103, 16}, {105, 64}, {110, 18}, {352, 288}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        AVFrame* picture = makePattern(width, height, false);
        const std::string path = testing::TempDir() + "snapshot-" + std::to_string(width) + ".bmp";
        ASSERT_TRUE(writeBmp(picture, path.c_str()));
        const Bmp bmp = readBmp(path);
        ASSERT_TRUE(bmp.valid);
        EXPECT_EQ(bmp.width, width);
        EXPECT_EQ(bmp.height, height);
        for (int row = 0; row < kBlocks; ++row)
            for (int column = 0; column < kBlocks; ++column) {
                const Rgb c = blockColour(column, row);
                const uint32_t expected = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
                EXPECT_TRUE(colourNear(bmp.rgbAt((2 * column + 1) * width / (2 * kBlocks),
                                                 (2 * row + 1) * height / (2 * kBlocks)),
                                       expected))
                    << "block " << column << "," << row;
            }
        const int stride = (width * 3 + 3) & ~3;
        for (int y = 0; y < height; ++y)
            for (int x = width * 3; x < stride; ++x)
                EXPECT_EQ(bmp.pixels[static_cast<size_t>(y) * stride + x], 0) << "row " << y;
        std::remove(path.c_str());
        av_frame_free(&picture);
    }
}

} // namespace
