// Places and areas the overlay page shows over a channel's picture, on a private X server with the
// real library and an emulated recorder, the operator's mouse driven through XTest, without a
// window manager and under one: the overlay's title, time stamp and mask go back to the device
// exactly as it keeps them over any number of Applies with nothing touched, and what the operator
// drags is stored from where it was dropped.
#include "configfixture.h"
#include "configfunction.h"
#include "coutputmodeconfig.h"
#include "coverplayosdwidget.h"
#include "cregionalcoveragewidget.h"
#include "windowmanagerprocess.h"
#include "xdisplay.h"
#include "xpointer.h"

#include <QLabel>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

namespace {

constexpr int kChannel = 1;

template <class Record> std::unique_ptr<Record> recordOf(const std::vector<uint8_t>& bytes)
{
    auto record = std::make_unique<Record>();
    EXPECT_EQ(bytes.size(), sizeof *record);
    std::memcpy(record.get(), bytes.data(), std::min(bytes.size(), sizeof *record));
    return record;
}

// A press, a glide in steps and a release, through the X server, from and to global points.
bool xDrag(QPoint from, QPoint to, const std::function<bool()>& done)
{
    return runPointerSteps(glideSteps(from, to), done);
}

bool xClick(const QWidget* widget, QPoint local, const std::function<bool()>& done)
{
    return runPointerSteps(clickSteps(widget->mapToGlobal(local), 1, 1), done);
}

bool xClick(const QWidget* widget, const std::function<bool()>& done)
{
    return xClick(widget, widget->rect().center(), done);
}

// The configuration window on the X server, without a window manager and under openbox (the
// parameter), with a recorder whose places lie between the picture's pixels.
class PicturePlacesOnX : public ConfigFixture, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        if (!testDisplay().display())
            GTEST_SKIP() << "no X server";
        if (GetParam() && WindowManagerProcess::program().isEmpty())
            GTEST_SKIP() << "openbox is not installed";
        ConfigFixture::SetUp();
        if (HasFatalFailure())
            return;
        if (GetParam()) {
            ASSERT_TRUE(m_manager.start());
        }
        ASSERT_EQ(m_gateway->setCapturePath(m_pictures.path()), 1);
        m_device = startDevice(recorder(4));
        ASSERT_GT(m_device, 0);
        openWindow();
        if (GetParam()) {
            ASSERT_TRUE(framedAndPlaced(m_window));
            ASSERT_TRUE(WindowManagerProcess::caughtUp());
        }
        ASSERT_TRUE(placed(m_window));
        bind(m_device, kChannel);
    }

    void TearDown() override
    {
        ConfigFixture::TearDown();
        m_manager.stop();
    }

    int writes(int32_t command) { return m_sim->configStore().writeCount(0, command); }

    std::vector<uint8_t> held(int32_t command, int32_t channel)
    {
        return m_sim->configStore().record(0, command, channel);
    }

    // Apply clicked on the page's own or its container's button; true once the device took the
    // write and the page has its record again.
    bool apply(QWidget* holder, int32_t command)
    {
        const int before = writes(command);
        QToolButton* button = childButton(holder, QStringLiteral("Apply"));
        if (!button)
            return false;
        return xClick(button, [&] { return writes(command) > before; }) &&
               waitForTip(QStringLiteral(" Save Config Success"));
    }

    // The overlay page shown and its record and picture in.
    COutputModeConfig* openOverlay()
    {
        m_window->onFunctionSelected(OverlayFunction);
        auto* page = qobject_cast<COutputModeConfig*>(m_window->currentPage());
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        const auto* picture = page->findChild<QLabel*>(QStringLiteral("Video"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return page->isEnabled() && !picture->pixmap().isNull(); }, 20000));
        return page;
    }

    WindowManagerProcess m_manager;
    QTemporaryDir m_pictures;
    int m_device = 0;
};

// The whole record but the title bitmap, which every save renders anew.
void expectAsKept(const OUTPUT_MODE_CONFIG_INFO& kept, const OUTPUT_MODE_CONFIG_INFO& now)
{
    const size_t bitmap = offsetof(OUTPUT_MODE_CONFIG_INFO, titleBitmapWidth);
    EXPECT_EQ(std::memcmp(&kept, &now, bitmap), 0);
    const OverlayChannel& was = kept.channels[kChannel];
    const OverlayChannel& is = now.channels[kChannel];
    EXPECT_EQ(is.titleArea.left, was.titleArea.left);
    EXPECT_EQ(is.titleArea.top, was.titleArea.top);
    EXPECT_EQ(is.timeArea.left, was.timeArea.left);
    EXPECT_EQ(is.timeArea.top, was.timeArea.top);
    EXPECT_EQ(std::memcmp(&is.maskAreas[0], &was.maskAreas[0], sizeof was.maskAreas[0]), 0);
}

} // namespace

TEST_P(PicturePlacesOnX, OverlayKeepsWhatNobodyMovedAndStoresWhatWasDragged)
{
    using Overlay = OUTPUT_MODE_CONFIG_INFO;
    const auto served = recordOf<Overlay>(held(MORROW_CMD_DISPLAY, -1));
    ASSERT_NE(served->channels[kChannel].maskAreas[0].enabled, 0);

    // Five Applies, the page left and opened again after each.
    for (int cycle = 0; cycle < 5; ++cycle) {
        SCOPED_TRACE(cycle);
        COutputModeConfig* page = openOverlay();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(apply(page, MORROW_CMD_DISPLAY));
        expectAsKept(*served, *recordOf<Overlay>(held(MORROW_CMD_DISPLAY, -1)));
        childButton(page, QStringLiteral("Cancel"))->click();
        ASSERT_EQ(m_window->currentPage(), m_window->panel());
    }

    // The time stamp dragged 100 right and 50 down, the mask 40 right and 30 down.
    COutputModeConfig* page = openOverlay();
    ASSERT_NE(page, nullptr);
    const QRect picture = page->pictureRect();
    COverplayOSDWidget* time = page->timeItem();
    const QPoint timeFrom = time->pos();
    const QPoint grip = time->mapToGlobal(time->rect().center());
    ASSERT_TRUE(xDrag(grip, grip + QPoint(100, 50),
                      [&] { return time->pos() == timeFrom + QPoint(100, 50); }));
    CRegionalCoverageWidget* mask = page->mask(0);
    const QRect maskFrom = mask->geometry();
    // The middle of the mask, clear of its close button and its edges.
    const QPoint body = mask->mapToGlobal(QPoint(mask->width() * 2 / 3, mask->height() / 2));
    ASSERT_TRUE(xDrag(body, body + QPoint(40, 30),
                      [&] { return mask->geometry() == maskFrom.translated(40, 30); }));
    ASSERT_TRUE(apply(page, MORROW_CMD_DISPLAY));

    const auto now = recordOf<Overlay>(held(MORROW_CMD_DISPLAY, -1));
    Overlay expected = *served;
    OverlayChannel& block = expected.channels[kChannel];
    const QPoint timeAt = time->pos() - picture.topLeft();
    block.timeArea.left = timeAt.x() * 8192 / picture.width();
    block.timeArea.top = timeAt.y() * 8192 / picture.height();
    const QRect maskAt = mask->geometry().translated(-picture.topLeft());
    block.maskAreas[0].left = maskAt.x() * 8192 / picture.width();
    block.maskAreas[0].top = maskAt.y() * 8192 / picture.height();
    block.maskAreas[0].right = (maskAt.x() + maskAt.width()) * 8192 / picture.width();
    block.maskAreas[0].bottom = (maskAt.y() + maskAt.height()) * 8192 / picture.height();
    expectAsKept(expected, *now);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, PicturePlacesOnX, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Openbox" : "NoManager";
                         });
