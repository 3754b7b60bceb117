// Where frameless dialogs open: centred on their parent's window or on the screen, on the screen
// as far as they fit, again at each opening unless the program placed them.
#include "apphome.h"
#include "cappsettings.h"
#include "cfancydialog.h"
#include "cwindow.h"
#include "cwindowplacement.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The offscreen platform's screen.
const QRect kScreen(0, 0, 800, 800);

// One case of the table: the owner's geometry, the dialog's size and the position expected from
// them.
struct Opening
{
    const char* name;
    QRect owner; // null: the dialog has no parent
    QSize size;
    QPoint opensAt;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const Opening& opening, std::ostream* out)
{
    *out << opening.name;
}

class PlacementTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        CAppSettings::resetForTest();
        // The expected positions are worked out for this screen, so another size stops the test
        // here instead of failing with misleading numbers.
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), kScreen);
    }
    void TearDown() override { CAppSettings::resetForTest(); }

    AppHome m_home;
};

class WindowPlacement : public PlacementTest, public testing::WithParamInterface<Opening>
{};

// A frameless dialog on a page inside the owner window, as the program's pages open theirs.
struct DialogOnAPage
{
    explicit DialogOnAPage(const QRect& ownerGeometry)
    {
        if (!ownerGeometry.isNull()) {
            owner = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
            owner->setGeometry(ownerGeometry);
            page = new QWidget(owner.get());
            // The page's middle is not the owner's, so centring on the wrong one shows. For an
            // owner at (100, 80) of 500 x 400, a dialog 100 high opens at y 230 by the owner and
            // would open at y 255 by the page.
            page->setGeometry(10, 60, ownerGeometry.width() - 20, ownerGeometry.height() - 70);
            owner->show();
        }
        // Without an owner the page is null and the dialog has no parent.
        dialog = std::make_unique<QDialog>(page, Qt::Dialog | Qt::FramelessWindowHint);
        CWindowPlacement::install(dialog.get());
    }

    std::unique_ptr<QWidget> owner;
    QWidget* page = nullptr;
    // Declared last so that it is destroyed first. Were the owner to go first, it would delete the
    // dialog through the page, and this pointer would delete it a second time.
    std::unique_ptr<QDialog> dialog;
};

TEST_P(WindowPlacement, OpensCentredAndOnTheScreen)
{
    const Opening& c = GetParam();
    DialogOnAPage on(c.owner);
    on.dialog->resize(c.size);
    on.dialog->show();
    EXPECT_EQ(on.dialog->pos(), c.opensAt);
    EXPECT_EQ(on.dialog->size(), c.size);
}

// Centring gives 100 + (500 - 200) / 2 = 250 and 80 + (400 - 100) / 2 = 230 in the first case.
// Near the edge it would give (650, 700), which is pulled back to 800 - 300 = 500 and 800 - 200 =
// 600. A dialog larger than the screen keeps its size and starts at the corner.
INSTANTIATE_TEST_SUITE_P(
    Openings, WindowPlacement,
    testing::Values(
        Opening{"OnItsParentsWindow", {100, 80, 500, 400}, {200, 100}, {250, 230}},
        Opening{"OnTheScreen", {}, {200, 100}, {300, 350}},
        Opening{"PulledInFromTheScreensEdge", {600, 650, 400, 300}, {300, 200}, {500, 600}},
        Opening{"LargerThanTheScreenFromItsCorner", {100, 80, 500, 400}, {900, 850}, {0, 0}}),
    [](const testing::TestParamInfo<Opening>& info) { return std::string(info.param.name); });

TEST_F(PlacementTest, CentresAgainAtEachOpeningUnlessTheProgramPlacedIt)
{
    DialogOnAPage on({100, 80, 500, 400});
    on.dialog->resize(200, 100);
    on.dialog->show();
    ASSERT_EQ(on.dialog->pos(), QPoint(250, 230));
    on.dialog->close();
    on.owner->move(200, 180);
    on.dialog->show();
    // The owner moved by (100, 100) while the dialog was closed, and the dialog follows by the
    // same amount.
    EXPECT_EQ(on.dialog->pos(), QPoint(350, 330));

    on.dialog->hide();
    // A move made while the dialog is hidden counts as the program's own placing, so the next
    // opening leaves it there.
    on.dialog->move(20, 30);
    on.dialog->show();
    EXPECT_EQ(on.dialog->pos(), QPoint(20, 30));
}

TEST_F(PlacementTest, AFancyDialogsFrameOpensInTheMiddleOfItsParentsWindow)
{
    QWidget owner(nullptr, Qt::FramelessWindowHint);
    owner.setGeometry(100, 80, 600, 460);
    owner.show();
    CFancyDialog dialog(&owner);
    auto* frame = dialog.findChild<CWindow*>();
    ASSERT_NE(frame, nullptr);
    frame->resize(500, 300);
    dialog.show();
    // 100 + (600 - 500) / 2 = 150 and 80 + (460 - 300) / 2 = 160: the frame is centred by its own
    // size, not the veil's.
    EXPECT_EQ(frame->geometry(), QRect(150, 160, 500, 300));
}

} // namespace
