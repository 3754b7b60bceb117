// The ruler's arithmetic alone: pixels and times both ways, scrolling, the five zoom steps and
// the correction that keeps times on the tick labels.
#include "ctimescale.h"

#include <gtest/gtest.h>

namespace {

// 1200 pixels of axis between margins of 6: 72 seconds a pixel, a tick every 100 pixels.
CTimeScale laidOut(double width = 1212)
{
    CTimeScale scale;
    scale.layout(width, 6);
    return scale;
}

} // namespace

TEST(TimeScale, StartsAtNoonOfTodayShowingADay)
{
    const CTimeScale scale = laidOut();
    EXPECT_EQ(scale.origin(), QDateTime(QDate::currentDate(), QTime(12, 0)));
    EXPECT_EQ(scale.centreTime(), scale.origin());
    EXPECT_EQ(scale.span(), 86400);
    EXPECT_EQ(scale.tickSpan(), 7200);
    EXPECT_EQ(scale.axisLength(), 1200);
    EXPECT_EQ(scale.centre(), 600);
    EXPECT_EQ(scale.tickSpacing(), 100);
    EXPECT_EQ(scale.secondsPerPixel(), 72);
    EXPECT_EQ(scale.scrollOffset(), 0);
}

TEST(TimeScale, TimesAndPixels)
{
    CTimeScale scale = laidOut();
    const QDateTime noon = scale.origin();
    struct Case
    {
        int scroll;
        QDateTime time;
        int x;
    };
    const Case cases[] = {
        {0, noon, 603},
        {0, noon.addSecs(7200), 703},
        {0, noon.addSecs(-7200 * 6), 3},
        {0, noon.addSecs(36), 603}, // half a pixel truncates
        {0, noon.addSecs(-36), 602},
        {100, noon, 703}, // dragged right by a tick: 10:00 at the centre
        {100, noon.addSecs(-7200), 603},
        {-250, noon.addSecs(18000), 603},
    };
    for (const Case& c : cases) {
        CTimeScale s = scale;
        s.scrollBy(c.scroll);
        EXPECT_EQ(s.timeToX(c.time), c.x) << c.scroll << " " << c.time.toString().toStdString();
        // The pixel a time is drawn at clicks back to it, to the pixel: drawing stands two
        // pixels left of the tick lines that xToTime reads.
        EXPECT_LE(std::abs(s.xToTime(c.x + 2).secsTo(c.time)), 72) << c.scroll;
    }
}

TEST(TimeScale, TickLinesReadTheirLabelsWhateverTheRounding)
{
    // 1000 pixels: ticks every 83 pixels stand for 7200 s, not 83 x 86.4 = 7171.2 s.
    for (double width : {1212.0, 1012.0, 777.0}) {
        CTimeScale scale = laidOut(width);
        for (int scroll : {0, 37, -190}) {
            CTimeScale s = scale;
            s.scrollBy(scroll);
            for (int k = -6; k <= 6; ++k) {
                const int tickLine =
                    int(s.scrollOffset() + s.centre() + k * s.tickSpacing() + s.margin() - 1);
                const QDateTime label = s.origin().addSecs(qint64(k * s.tickSpan()));
                EXPECT_LE(std::abs(s.xToTime(tickLine).secsTo(label)), 1)
                    << width << " " << scroll << " " << k;
            }
        }
    }
}

TEST(TimeScale, TickCorrection)
{
    const CTimeScale scale = laidOut(1012); // 83-pixel ticks, 86.4 s a pixel
    EXPECT_EQ(scale.tickCorrection(0), 0);
    EXPECT_EQ(scale.tickCorrection(82), 0);
    EXPECT_NEAR(scale.tickCorrection(83), 28.8, 1e-6);
    EXPECT_NEAR(scale.tickCorrection(200), 2 * 28.8, 1e-6);
    EXPECT_NEAR(scale.tickCorrection(-1), -28.8, 1e-6);
    EXPECT_EQ(CTimeScale().tickCorrection(50), 0); // no tick spacing yet
}

TEST(TimeScale, FiveZoomStepsKeepTheScrollInPlace)
{
    CTimeScale scale = laidOut();
    scale.scrollBy(75);
    EXPECT_FALSE(scale.zoomOut());
    EXPECT_EQ(scale.span(), 86400);
    const double spans[] = {43200, 21600, 10800, 5400};
    int scroll = 75;
    for (double span : spans) {
        EXPECT_TRUE(scale.zoomIn());
        scroll *= 2;
        EXPECT_EQ(scale.span(), span);
        EXPECT_EQ(scale.tickSpan(), span / 12);
        EXPECT_EQ(scale.secondsPerPixel(), span / 1200);
        EXPECT_EQ(scale.scrollOffset(), scroll);
    }
    EXPECT_FALSE(scale.zoomIn());
    EXPECT_EQ(scale.span(), 5400);
    EXPECT_EQ(scale.scrollOffset(), 1200);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(scale.zoomOut());
    EXPECT_EQ(scale.span(), 86400);
    EXPECT_EQ(scale.scrollOffset(), 75);

    scale.scrollBy(-82); // -7: halving goes toward zero
    EXPECT_TRUE(scale.zoomIn());
    EXPECT_EQ(scale.scrollOffset(), -14);
    scale.scrollBy(7);
    EXPECT_TRUE(scale.zoomOut());
    EXPECT_EQ(scale.scrollOffset(), -3);
}

TEST(TimeScale, ZoomKeepsDrawnAndClickedTimesTogether)
{
    CTimeScale scale = laidOut(1012);
    scale.scrollBy(130);
    scale.zoomIn();
    const QDateTime t = scale.xToTime(400);
    EXPECT_LE(std::abs(scale.xToTime(scale.timeToX(t) + 2).secsTo(t)),
              qint64(2 * scale.secondsPerPixel()));
}

TEST(TimeScale, ScrollMovesTheCentreTime)
{
    CTimeScale scale = laidOut();
    scale.scrollBy(50.9); // truncated to whole pixels
    EXPECT_EQ(scale.scrollOffset(), 50);
    EXPECT_EQ(scale.centreTime(), scale.origin().addSecs(-3600));
    scale.scrollBy(-150);
    EXPECT_EQ(scale.scrollOffset(), -100);
    EXPECT_EQ(scale.centreTime(), scale.origin().addSecs(7200));
}

TEST(TimeScale, ATimeWithoutADateTakesTheCentreTimesDate)
{
    CTimeScale scale = laidOut();
    const QDateTime undated(QDate(), QTime(14, 0));
    EXPECT_EQ(scale.timeToX(undated), 703);
}

TEST(TimeScale, SetDateKeepsTheTimesOfDay)
{
    CTimeScale scale = laidOut();
    scale.scrollBy(100);
    scale.setDate(QDate(2024, 2, 29));
    EXPECT_EQ(scale.origin(), QDateTime(QDate(2024, 2, 29), QTime(12, 0)));
    EXPECT_EQ(scale.centreTime(), QDateTime(QDate(2024, 2, 29), QTime(10, 0)));
}

TEST(TimeScale, ARulerNotLaidOutDividesByNothing)
{
    for (double width : {0.0, 8.0, 12.0}) {
        CTimeScale scale;
        scale.layout(width, 6);
        EXPECT_FALSE(scale.laidOut()) << width;
        EXPECT_EQ(scale.secondsPerPixel(), 0) << width;
        EXPECT_EQ(scale.tickSpacing(), 0) << width;
        // Every time sits at the centre, every pixel reads the origin.
        const int centreX = int(scale.centre() + scale.margin() - 3);
        EXPECT_EQ(scale.timeToX(scale.origin().addSecs(5000)), centreX) << width;
        EXPECT_EQ(scale.xToTime(400), scale.origin()) << width;
        scale.scrollBy(30);
        EXPECT_EQ(scale.centreTime(), scale.origin()) << width;
        EXPECT_TRUE(scale.zoomIn());
    }
}
