// The overlay page's movable items: a title or time item dragged with any button stays within the
// area it was given, and a privacy mask stays inside its picture and closes.
#include "coverplayosdwidget.h"
#include "cregionalcoveragewidget.h"
#include "plaintext.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

void press(QWidget* widget, QPoint global, Qt::MouseButton button = Qt::LeftButton)
{
    const QPoint local = widget->mapFromGlobal(global);
    QMouseEvent event(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void moveTo(QWidget* widget, QPoint global, Qt::MouseButtons buttons = Qt::LeftButton)
{
    const QPoint local = widget->mapFromGlobal(global);
    QMouseEvent event(QEvent::MouseMove, local, global, Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void release(QWidget* widget, QPoint global, Qt::MouseButton button = Qt::LeftButton)
{
    const QPoint local = widget->mapFromGlobal(global);
    QMouseEvent event(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// An item of `width` at (50, 50) bounded to the 500 x 350 area there.
struct Placed
{
    explicit Placed(int width)
    {
        parent.resize(700, 500);
        parent.show();
        item.resize(width, 24);
        item.move(50, 50);
        item.setArea(50, 50, 500, 350, QStringLiteral("CAM01"));
    }

    QWidget parent;
    COverplayOSDWidget item{&parent, COverplayOSDWidget::TitleKind};
};

} // namespace

TEST(OverlayItem, DragStaysWithinTheArea)
{
    struct Case
    {
        int width;
        QPoint delta;
        QPoint expected;
    };
    const Case cases[] = {
        {40, {30, 20}, {80, 70}},
        {40, {-100, -100}, {50, 50}},
        {40, {1000, 1000}, {510, 376}},
        {40, {460, 326}, {510, 376}},
        // Wider than the area: the maximum x (-10) lies left of the minimum (50); p.x at or left
        // of it gives the minimum, right of it the maximum.
        {560, {-60, 0}, {50, 50}},
        {560, {-70, 0}, {50, 50}},
        {560, {-20, 0}, {-10, 50}},
        {560, {200, 0}, {-10, 50}},
    };
    for (const Case& c : cases) {
        Placed placed(c.width);
        COverplayOSDWidget& item = placed.item;
        const QPoint start = item.mapToGlobal(QPoint(3, 3));
        press(&item, start);
        EXPECT_EQ(item.position(), start);
        moveTo(&item, start + c.delta);
        EXPECT_EQ(item.pos(), c.expected) << c.width << " " << c.delta.x() << "," << c.delta.y();
        release(&item, start + c.delta);
        EXPECT_EQ(item.position(), c.expected);
    }
}

TEST(OverlayItem, AnyButtonDragsAndASecondPressChangesNothing)
{
    Placed placed(40);
    COverplayOSDWidget& item = placed.item;
    const QPoint start = item.mapToGlobal(QPoint(3, 3));
    press(&item, start, Qt::RightButton);
    moveTo(&item, start + QPoint(10, 10), Qt::RightButton);
    EXPECT_EQ(item.pos(), QPoint(60, 60));
    // A second button while dragging: the drag goes on from the first press.
    press(&item, start + QPoint(10, 10), Qt::MiddleButton);
    moveTo(&item, start + QPoint(20, 5), Qt::RightButton | Qt::MiddleButton);
    EXPECT_EQ(item.pos(), QPoint(70, 55));
    release(&item, start + QPoint(20, 5), Qt::RightButton);
    EXPECT_EQ(item.position(), QPoint(70, 55));
    // Released: moving no longer drags.
    moveTo(&item, start + QPoint(100, 100), Qt::NoButton);
    EXPECT_EQ(item.pos(), QPoint(70, 55));
}

TEST(OverlayItem, CursorAndLook)
{
    Placed placed(40);
    COverplayOSDWidget& item = placed.item;
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&item, &enter);
    EXPECT_EQ(item.cursor().shape(), Qt::SizeAllCursor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&item, &leave);
    EXPECT_EQ(item.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(item.text(), "CAM01");
    EXPECT_EQ(item.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_TRUE(item.autoFillBackground());
    // SimSun, or a face in its place whose letters fit the 8 pixels a byte gets.
    EXPECT_EQ(item.label()->font().family(), "SimSun");
    const QFontMetricsF metrics(item.label()->font());
    EXPECT_LE(metrics.horizontalAdvance(QLatin1String("2024-3-5 2:07:09 PM")), 8 * 19);
    EXPECT_LE(metrics.height(), 24);
    EXPECT_EQ(item.label()->palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST(OverlayItem, AChannelTitleWithMarkupShowsAsTyped)
{
    QWidget parent;
    COverplayOSDWidget item{&parent, COverplayOSDWidget::TitleKind};
    item.setArea(50, 50, 500, 350, QString::fromLatin1(kMarkupName));
    EXPECT_EQ(item.label()->text(), kMarkupName);
    EXPECT_TRUE(showsAsTyped(item.label()));
}

TEST(OverlayMask, StaysInsideThePictureAndCloses)
{
    QWidget page;
    page.resize(700, 500);
    page.show();
    CRegionalCoverageWidget mask(50, 50, 500, 350, &page);
    mask.show();
    EXPECT_EQ(mask.geometry(), QRect(50, 50, 100, 100));
    EXPECT_EQ(mask.palette().color(QPalette::Window), QColor(Qt::white));

    // Moved from its middle far past the picture's bottom-right corner.
    const QPoint middle = mask.mapToGlobal(QPoint(50, 50));
    moveTo(&mask, middle, Qt::NoButton);
    press(&mask, middle);
    moveTo(&mask, middle + QPoint(1000, 1000));
    release(&mask, middle + QPoint(1000, 1000));
    EXPECT_TRUE(QRect(50, 50, 500, 350).contains(mask.geometry())) << mask.x() << "," << mask.y();
    EXPECT_GT(mask.x(), 400);

    // Shrunk from its bottom-right corner: never below 25 x 25.
    const QPoint corner = mask.mapToGlobal(QPoint(mask.width() - 1, mask.height() - 1));
    moveTo(&mask, corner, Qt::NoButton);
    press(&mask, corner);
    moveTo(&mask, corner - QPoint(500, 500));
    release(&mask, corner - QPoint(500, 500));
    EXPECT_EQ(mask.size(), QSize(25, 25));

    auto* close = mask.findChild<QToolButton*>();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->geometry(), QRect(0, 0, 20, 20));
    // The light close picture needs a dark plate to show on the white mask.
    const QImage plate = mask.grab(QRect(0, 0, 20, 20)).toImage();
    int dark = 0;
    for (int y = 0; y < plate.height(); ++y)
        for (int x = 0; x < plate.width(); ++x)
            dark += QColor(plate.pixel(x, y)).lightness() < 128 ? 1 : 0;
    EXPECT_GT(dark, 100);
    close->click();
    EXPECT_TRUE(mask.isHidden());
}
