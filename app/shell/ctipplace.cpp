#include "ctipplace.h"

#include <QList>
#include <QRect>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

// Between a field and its tip.
constexpr int kFieldGap = 4;

// The controls the operator clicks or types into in the field's window, as far as they show,
// leaving out the field, the widgets it is made of and those that hold it.
QList<QRect> otherControls(const QWidget* field)
{
    QList<QRect> places;
    const QWidget* window = field->window();
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->window() != window || !widget->isVisible() ||
            widget->focusPolicy() == Qt::NoFocus || widget == field ||
            field->isAncestorOf(widget) || widget->isAncestorOf(field))
            continue;
        const QRect shown = widget->visibleRegion().boundingRect();
        if (!shown.isEmpty())
            places << shown.translated(widget->mapToGlobal(QPoint(0, 0)));
    }
    return places;
}

// Moved sideways as little as keeps it on the screen; one wider than the screen starts at its
// left edge.
QRect onScreenSideways(QRect place, const QRect& room)
{
    place.moveLeft(std::max(room.left(), std::min(place.left(), room.right() + 1 - place.width())));
    return place;
}

// Moved up or down as little as keeps it on the screen.
QRect onScreenUpright(QRect place, const QRect& room)
{
    place.moveTop(std::max(room.top(), std::min(place.top(), room.bottom() + 1 - place.height())));
    return place;
}

} // namespace

QPoint CTipPlace::beside(const QSize& tip, const QWidget* field)
{
    const QRect at(field->mapToGlobal(QPoint(0, 0)), field->size());
    QRect below(QPoint(at.left(), at.bottom() + 1 + kFieldGap), tip);
    const QScreen* screen = field->screen();
    if (!screen)
        return below.topLeft();
    const QRect room = screen->availableGeometry();
    below = onScreenSideways(below, room);
    QRect above = below;
    above.moveBottom(at.top() - 1 - kFieldGap);
    QRect right(QPoint(at.right() + 1 + kFieldGap, at.center().y() - tip.height() / 2), tip);
    right = onScreenUpright(right, room);
    QRect left = right;
    left.moveRight(at.left() - 1 - kFieldGap);

    const QList<QRect> controls = otherControls(field);
    for (const QRect& place : {below, right, above, left}) {
        const bool coversControl =
            std::any_of(controls.cbegin(), controls.cend(),
                        [&place](const QRect& control) { return control.intersects(place); });
        if (room.contains(place) && !coversControl)
            return place.topLeft();
    }
    return (below.bottom() <= room.bottom() ? below : above).topLeft();
}
