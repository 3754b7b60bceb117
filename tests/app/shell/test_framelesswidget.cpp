// How the frameless rectangle moves and resizes inside its bounds, and how the tool-button
// painter describes a button to the style.
#include "cframelesswidget.h"
#include "ctoolbuttonpainter.h"

#include <QProxyStyle>
#include <QStyleOptionToolButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>

namespace {

// QRect counts the last pixel as right and bottom: 10 + 300 - 1 = 309. The drag cases that stop
// there end with x + width equal to 309, as 209 + 100 or 110 + 199.
const QRect kBounds(10, 10, 300, 200); // right 309, bottom 209

struct DragCase
{
    const char* name;
    QRect start;  // the widget's geometry before the drag
    // The place of the press picks the zone. On a 100 x 100 widget (1, 50) drags the left edge and
    // (99, 50) the right one, while (50, 50) and also the top left corner at (1, 1) move the whole
    // widget.
    QPoint grab;  // where the press lands, in the widget
    // An edge follows only its own axis: Left drags by (-20, 7) and keeps y 60 and height 100.
    QPoint delta; // how far the mouse goes
    QRect expected;
};

// A mouse move over `at` with no button held.
void hover(QWidget& widget, const QPoint& at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
}

// Hovers over `grab`, presses there and drags by `delta` in one move.
void drag(CFramelessWidget& widget, const QPoint& grab, const QPoint& delta)
{
    hover(widget, grab);
    QTest::mousePress(&widget, Qt::LeftButton, {}, grab);
    QTest::mouseMove(&widget, grab + delta);
    // The point is local, so for a widget that has moved it is now another place. In Move, (20,
    // 70) is (130, 130) in the parent during the mouse move and (100, 150) at the release. The
    // expected geometry thus also needs a release that moves nothing.
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, grab + delta);
}

class FramelessDrag : public testing::TestWithParam<DragCase>
{};

TEST_P(FramelessDrag, StaysInsideItsBounds)
{
    const DragCase& c = GetParam();
    QWidget parent;
    parent.resize(400, 300);
    CFramelessWidget widget(kBounds, &parent);
    widget.setGeometry(c.start);
    parent.show();
    drag(widget, c.grab, c.delta);
    // A free drag adds the delta as it is: Left goes from x 110 to 90 and from width 100 to 120. A
    // left edge that stops is measured from the widget's right() of 209: LeftStopsAtBounds is 209
    // - 10 = 199 wide, and LeftStopsAt25 begins at 209 - 25 = 184.
    EXPECT_EQ(widget.geometry(), c.expected);
    EXPECT_EQ(widget.cursor().shape(), Qt::ArrowCursor);
}

// Widget 100 x 100 at (110, 60) unless the case says otherwise: right 209, bottom 159.
INSTANTIATE_TEST_SUITE_P(
    Zones, FramelessDrag,
    testing::Values(
        DragCase{"Move", {110, 60, 100, 100}, {50, 50}, {-30, 20}, {80, 80, 100, 100}},
        DragCase{"MoveFromTopLeftCorner", {110, 60, 100, 100}, {1, 1}, {5, 5}, {115, 65, 100, 100}},
        DragCase{
            "MoveStopsAtTopLeft", {110, 60, 100, 100}, {50, 50}, {-500, -500}, {10, 10, 100, 100}},
        DragCase{"MoveStopsAtRightAndBottom",
                 {110, 60, 100, 100},
                 {50, 50},
                 {500, 500},
                 {209, 109, 100, 100}},
        DragCase{"Left", {110, 60, 100, 100}, {1, 50}, {-20, 7}, {90, 60, 120, 100}},
        DragCase{"LeftStopsAtBounds", {110, 60, 100, 100}, {1, 50}, {-500, 0}, {10, 60, 199, 100}},
        DragCase{"LeftStopsAt25", {110, 60, 100, 100}, {1, 50}, {500, 0}, {184, 60, 25, 100}},
        DragCase{"Right", {110, 60, 100, 100}, {99, 50}, {30, 9}, {110, 60, 130, 100}},
        DragCase{
            "RightStopsAtBounds", {110, 60, 100, 100}, {99, 50}, {500, 0}, {110, 60, 199, 100}},
        DragCase{"RightStopsAt25", {110, 60, 100, 100}, {99, 50}, {-500, 0}, {110, 60, 25, 100}},
        DragCase{"Top", {110, 60, 100, 100}, {50, 1}, {4, -20}, {110, 40, 100, 120}},
        DragCase{"TopStopsAtBounds", {110, 60, 100, 100}, {50, 1}, {0, -500}, {110, 10, 100, 149}},
        DragCase{"TopStopsAt25", {110, 60, 100, 100}, {50, 1}, {0, 500}, {110, 134, 100, 25}},
        DragCase{"Bottom", {110, 60, 100, 100}, {50, 99}, {0, 15}, {110, 60, 100, 115}},
        DragCase{
            "BottomStopsAtBounds", {110, 60, 100, 100}, {50, 99}, {0, 500}, {110, 60, 100, 149}},
        DragCase{"BottomLeft", {110, 60, 100, 100}, {1, 99}, {-10, 10}, {100, 60, 110, 110}},
        DragCase{
            "BottomLeftStopsAt25", {110, 60, 100, 100}, {1, 99}, {500, -500}, {184, 60, 25, 25}},
        DragCase{"BottomRight", {110, 60, 100, 100}, {99, 99}, {10, 20}, {110, 60, 110, 120}},
        DragCase{"BottomRightStopsAtBounds",
                 {110, 60, 100, 100},
                 {99, 99},
                 {500, 500},
                 {110, 60, 199, 149}},
        DragCase{"TopRight", {110, 60, 100, 100}, {99, 1}, {10, -10}, {110, 50, 110, 110}},
        DragCase{"TopRightStopsAtBoundsAnd25",
                 {110, 60, 100, 100},
                 {99, 1},
                 {500, 500},
                 {110, 134, 199, 25}}),
    [](const testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST(FramelessWidget, StartsAtTheBoundsCornerWithItsCloseButtonThere)
{
    QWidget parent;
    parent.resize(400, 300);
    auto* widget = new CFramelessWidget(kBounds, &parent, true);
    parent.show();
    EXPECT_EQ(widget->geometry(), QRect(10, 10, 100, 100));
    // Without tracking, Qt sends mouse moves only while a button is held, and hovering could not
    // change the cursor.
    EXPECT_TRUE(widget->hasMouseTracking());
    auto* close = widget->findChild<QToolButton*>();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->geometry(), QRect(0, 0, 20, 20));
    widget->resize(60, 40);
    EXPECT_EQ(close->pos(), QPoint(0, 0));
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(widget->isVisible());
    // The close button comes only when the third argument asks for it.
    EXPECT_EQ(CFramelessWidget(kBounds, &parent).findChild<QToolButton*>(), nullptr);
}

TEST(FramelessWidget, HoverSetsTheZoneCursorAndLeavingResetsIt)
{
    // The widget keeps its starting size of 100 x 100, so its last column and row are 99. Three
    // corners show a diagonal resize cursor; the top left one shows the move cursor, as the middle
    // does.
    const struct
    {
        QPoint at;
        Qt::CursorShape cursor;
    } zones[] = {{{2, 50}, Qt::SizeHorCursor},    {{97, 50}, Qt::SizeHorCursor},
                 {{50, 0}, Qt::SizeVerCursor},    {{50, 98}, Qt::SizeVerCursor},
                 {{98, 98}, Qt::SizeFDiagCursor}, {{1, 98}, Qt::SizeBDiagCursor},
                 {{98, 1}, Qt::SizeBDiagCursor},  {{1, 1}, Qt::SizeAllCursor},
                 {{50, 50}, Qt::SizeAllCursor}};
    QWidget parent;
    parent.resize(400, 300);
    CFramelessWidget widget(kBounds, &parent);
    parent.show();
    for (const auto& zone : zones) {
        hover(widget, zone.at);
        EXPECT_EQ(widget.cursor().shape(), zone.cursor) << zone.at.x() << "," << zone.at.y();
    }
    // The last zone left SizeAllCursor set, so the arrow checked below can only come from this
    // event.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&widget, &leave);
    EXPECT_EQ(widget.cursor().shape(), Qt::ArrowCursor);
}

TEST(FramelessWidget, OtherButtonsDoNotDrag)
{
    QWidget parent;
    parent.resize(400, 300);
    CFramelessWidget widget(kBounds, &parent);
    widget.move(100, 100);
    parent.show();
    // A left drag from the middle would move the widget by 30 to x 130, and y would stop at 209 -
    // 100 = 109. With the right button it must stay at (100, 100).
    QTest::mousePress(&widget, Qt::RightButton, {}, QPoint(50, 50));
    QTest::mouseMove(&widget, QPoint(80, 80));
    QTest::mouseRelease(&widget, Qt::RightButton, {}, QPoint(80, 80));
    EXPECT_EQ(widget.pos(), QPoint(100, 100));
}

// Records the tool-button option the painter hands to the style.
class RecordingStyle : public QProxyStyle
{
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override
    {
        if (control == CC_ToolButton)
            if (const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option))
                last = *button;
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    // Mutable because the style's drawing method is const; empty until a tool button is drawn.
    mutable std::optional<QStyleOptionToolButton> last;
};

struct PaintCase
{
    const char* name;
    bool down;
    bool checked;
    // All of these flags must be set and all of those in absent must be clear; a flag in neither
    // is not checked.
    QStyle::State present;
    QStyle::State absent;
    QStyle::SubControls active;
};

class ToolButtonPainterState : public testing::TestWithParam<PaintCase>
{};

TEST_P(ToolButtonPainterState, IsDrawnSunkenWhetherOrNotDown)
{
    const PaintCase& c = GetParam();
    // setStyle does not take ownership, so the style is declared first and outlives the button.
    RecordingStyle style;
    QToolButton button;
    button.setStyle(&style);
    button.setText(QStringLiteral("Rec"));
    button.setCheckable(true);
    button.setChecked(c.checked);
    button.setDown(c.down);
    button.resize(60, 24);
    button.installEventFilter(CToolButtonPainter::instance());
    // grab() renders the button into a pixmap, which sends a paint event through the filter
    // without a window on the screen.
    button.grab();
    ASSERT_TRUE(style.last.has_value());
    const QStyleOptionToolButton& option = *style.last;
    EXPECT_EQ(option.state & c.present, c.present);
    EXPECT_EQ(option.state & c.absent, QStyle::State());
    EXPECT_EQ(option.activeSubControls, c.active);
    EXPECT_EQ(option.subControls, QStyle::SubControls(QStyle::SC_ToolButton));
    EXPECT_EQ(option.text, QStringLiteral("Rec"));
    EXPECT_EQ(option.toolButtonStyle, Qt::ToolButtonTextOnly);
    EXPECT_EQ(option.rect, button.rect());
}

// State_Sunken is wanted in all three cases. Up has State_Raised beside it, Down loses that and
// the active part, and Checked has State_On and State_Selected in place of State_Raised.
INSTANTIATE_TEST_SUITE_P(
    States, ToolButtonPainterState,
    testing::Values(PaintCase{"Up", false, false, QStyle::State_Sunken | QStyle::State_Raised,
                              QStyle::State_On | QStyle::State_Selected, QStyle::SC_ToolButton},
                    PaintCase{"Down", true, false, QStyle::State_Sunken | QStyle::State_AutoRaise,
                              QStyle::State_Raised | QStyle::State_On, QStyle::SC_None},
                    PaintCase{"Checked", false, true,
                              QStyle::State_Sunken | QStyle::State_On | QStyle::State_Selected,
                              QStyle::State_Raised, QStyle::SC_ToolButton}),
    [](const testing::TestParamInfo<PaintCase>& info) { return std::string(info.param.name); });

TEST(ToolButtonPainter, LeavesOtherWidgetsAndEventsAlone)
{
    RecordingStyle style;
    QWidget plain;
    plain.setStyle(&style);
    plain.installEventFilter(CToolButtonPainter::instance());
    plain.resize(20, 20);
    // The filter sees this paint event too, but must not draw a tool button for a plain widget.
    plain.grab();
    EXPECT_FALSE(style.last.has_value());
    EXPECT_EQ(CToolButtonPainter::instance(), CToolButtonPainter::instance());
}

} // namespace
