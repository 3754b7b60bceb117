// What both floating panels share: the frameless tool window, its place in the middle of the
// screen after every resize, hiding when closed, and the guarded reference to the one panel.
#include "ccolorcontrolwidget.h"
#include "cdialogtitle.h"
#include "cptzctrlpanel.h"
#include "floatingpanel.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The available geometry leaves out the room that task bars and docks reserve, so it can be
// smaller than the screen itself.
QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Works out the expected position apart from the panels' own code. On an area 1000 wide that
// starts at 0, a width of 250 gives x = 375. A width of 1050 gives -25, which std::max raises to
// 0, so the left end and the title stay reachable.
QPoint centredFor(QSize size)
{
    const QRect area = screenArea();
    return {std::max((area.width() - size.width()) / 2, area.left()),
            std::max((area.height() - size.height()) / 2, area.top())};
}

// The title each panel shows in its strip.
QString titleOf(const CPtzCtrlPanel*)
{
    return QStringLiteral("PTZ");
}

// The overload is chosen by the static type of the pointer and the pointer's value is not read.
QString titleOf(const CColorControlWidget*)
{
    return QStringLiteral("VideoColor");
}

// Holds no state; it only carries the panel type into the typed tests.
template <typename Panel> class FloatingPanelTest : public testing::Test
{};

using Panels = testing::Types<CPtzCtrlPanel, CColorControlWidget>;
// Every TYPED_TEST of this suite runs once for each type in Panels, so a panel type added there
// needs a titleOf overload too.
TYPED_TEST_SUITE(FloatingPanelTest, Panels);

} // namespace

// The odd size checks the rounding: on a width of 1000, 201 leaves 799, and half of that is 399.
// The last two sizes exceed the area in one direction each, and only that coordinate is held at
// the edge.
TEST(FloatingPanel, CentresOnTheScreenButNeverAboveOrLeftOfIt)
{
    const QRect area = screenArea();
    const struct
    {
        QSize size;
        QPoint expected;
    } cases[] = {
        {{200, 100}, {(area.width() - 200) / 2, (area.height() - 100) / 2}},
        {{201, 101}, {(area.width() - 201) / 2, (area.height() - 101) / 2}},
        {{area.width() + 40, 100}, {area.left(), (area.height() - 100) / 2}},
        {{200, area.height() + 1}, {(area.width() - 200) / 2, area.top()}},
    };
    QWidget panel;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.width());
        // The size has to be set first, because centreOnScreen gets nothing but the widget. The
        // widget is never shown, so no window manager takes part in its position.
        panel.resize(c.size);
        FloatingPanel::centreOnScreen(&panel);
        EXPECT_EQ(panel.pos(), c.expected);
    }
}

// A panel 200 x 100 on an area, beside panels already shown.
TEST(FloatingPanel, ClearPlaceCoversNoOtherPanelAndStaysOnTheArea)
{
    const QSize size(200, 100);
    // A fixed area keeps the expected places independent of the machine's screen.
    const QRect screen(0, 0, 1000, 800);
    const struct
    {
        const char* what;
        QPoint wanted;
        QList<QRect> others;
        QRect area;
        // Two traces: the panel wanted at y = 160 meets one that spans 100 to 237, so it goes to
        // 237. With the other at 650 to 785, below would end at 885, past 800, so it goes above,
        // to 650 - 100 = 550. When nothing is free, the place is only held to the area.
        QPoint expected;
    } cases[] = {
        {"free", {100, 100}, {{400, 100, 200, 135}}, screen, {100, 100}},
        {"touching is free", {100, 235}, {{100, 100, 200, 135}}, screen, {100, 235}},
        {"over one: below it", {100, 160}, {{100, 100, 249, 137}}, screen, {100, 237}},
        {"no room below: above", {100, 660}, {{100, 650, 200, 135}}, screen, {100, 550}},
        {"no room below or above: right",
         {150, 20},
         {{100, 0, 200, 150}},
         QRect(0, 0, 1000, 150),
         {300, 20}},
        {"no room right either: left",
         {850, 20},
         {{800, 0, 200, 150}},
         QRect(0, 0, 1000, 150),
         {600, 20}},
        {"below both of two", {0, 0}, {{0, 0, 200, 100}, {0, 100, 200, 100}}, screen, {0, 200}},
        {"off the area, none shown", {-50, 790}, {}, screen, {0, 700}},
        {"nowhere free", {10, 10}, {{0, 0, 200, 100}}, QRect(0, 0, 200, 100), {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint at = FloatingPanel::clearPlace(QRect(c.wanted, size), c.others, c.area);
        EXPECT_EQ(at, c.expected) << at.x() << "," << at.y();
    }
}

TYPED_TEST(FloatingPanelTest, IsAFramelessWindowOfItsOwn)
{
    QWidget owner;
    // The owner deletes the panel, which stays its child although it is a window of its own.
    auto* panel = new TypeParam(&owner);
    EXPECT_TRUE(panel->isWindow());
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(panel->windowType(), Qt::Tool);
    EXPECT_EQ(panel->parentWidget(), &owner);
}

TYPED_TEST(FloatingPanelTest, ResizeMovesItBackToTheMiddle)
{
    TypeParam panel;
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // The window system may report the position late, so it is polled rather than read once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.pos() == centredFor(panel.size()); }));
    // The second width is 50 more than the screen area, which brings in the limit at the left
    // edge.
    for (const QSize size : {QSize(250, 200), QSize(screenArea().width() + 50, 300)}) {
        // Taking the panel off the centre first shows that the resize brings it back, not that it
        // had stayed there.
        panel.move(3, 7);
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel.pos() == QPoint(3, 7); }));
        // The PTZ panel's layout holds its size, so its resize event comes as it is.
        panel.resize(size);
        // Sent directly, the event reaches the panel even when the layout refused the new size.
        // For the same reason the check uses panel.size() and not the size asked for.
        QResizeEvent event(panel.size(), panel.size());
        QCoreApplication::sendEvent(&panel, &event);
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel.pos() == centredFor(panel.size()); }))
            << panel.pos().x() << "," << panel.pos().y();
    }
}

TYPED_TEST(FloatingPanelTest, CloseHidesIt)
{
    QWidget owner;
    // The guarded pointer turns null if closing deletes the panel, which the test can then tell
    // from hiding.
    QPointer<TypeParam> panel = new TypeParam(&owner);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    EXPECT_TRUE(panel->close());
    EXPECT_FALSE(panel->isVisible());
    // A deleteLater() would wait for the event loop. Delivering the deferred deletes here makes
    // such a deletion happen before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(panel);
    panel->show();
    EXPECT_TRUE(panel->isVisible());
}

TYPED_TEST(FloatingPanelTest, TitleStripOffersOnlyCloseWhichHidesThePanel)
{
    QWidget owner;
    QPointer<TypeParam> panel = new TypeParam(&owner);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    auto* strip = panel->template findChild<CDialogTitle*>();
    ASSERT_TRUE(strip);
    // The strip fills the contents rectangle's width from its top left corner and is 20 pixels
    // high; a frame margin would move both.
    EXPECT_EQ(strip->geometry(),
              QRect(panel->contentsRect().topLeft(), QSize(panel->contentsRect().width(), 20)));
    EXPECT_EQ(panel->windowTitle(), titleOf(panel.data()));
    QList<QToolButton*> shown;
    // isVisible() is true only while the ancestors are shown as well, so this count needs the
    // panel on screen.
    for (QToolButton* button : strip->template findChildren<QToolButton*>())
        if (button->isVisible())
            shown.append(button);
    ASSERT_EQ(shown.size(), 1);

    // The spy has to exist before the click, or the signal would pass uncounted.
    QSignalSpy closed(strip, &CDialogTitle::closed);
    QTest::mouseClick(shown.first(), Qt::LeftButton);
    EXPECT_EQ(closed.size(), 1);
    EXPECT_FALSE(panel->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel);
}

TYPED_TEST(FloatingPanelTest, ReferenceIsNullOnceThePanelIsDeleted)
{
    // Held by a pointer so that the test chooses the moment at which the owner, and with it the
    // panel, is deleted.
    auto owner = std::make_unique<QWidget>();
    auto* panel = new TypeParam(owner.get());
    TypeParam::setInstance(panel);
    EXPECT_EQ(TypeParam::instance(), panel);
    // Nobody clears the reference by hand: it has to turn null through the deletion alone.
    owner.reset();
    EXPECT_TRUE(TypeParam::instance().isNull());
}
