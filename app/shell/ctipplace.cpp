#include "ctipplace.h"

#include "cscreenplace.h"

#include <QLabel>
#include <QList>
#include <QRect>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace {

// Between a field and its tip, and between a tip and a control it stands clear of.
constexpr int kFieldGap = 4;
// How much of a field's side its tip faces at least, unless the side is shorter.
constexpr int kFacing = 12;

// A label's text says what a field is for: a tip over it leaves the field nameless.
bool namesSomething(const QWidget* widget)
{
    const auto* label = qobject_cast<const QLabel*>(widget);
    return label && !label->text().isEmpty();
}

// The controls the operator clicks or types into in the field's window, and the labels that
// name them, as far as they show, leaving out the field, the widgets it is made of and those
// that hold it.
QList<QRect> otherControls(const QWidget* field)
{
    QList<QRect> places;
    const QWidget* window = field->window();
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->window() != window || !widget->isVisible() ||
            (widget->focusPolicy() == Qt::NoFocus && !namesSomething(widget)) || widget == field ||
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

// A rectangle's first and last coordinate on one axis.
int startOn(const QRect& place, Qt::Orientation axis)
{
    return axis == Qt::Horizontal ? place.left() : place.top();
}

int endOn(const QRect& place, Qt::Orientation axis)
{
    return axis == Qt::Horizontal ? place.right() : place.bottom();
}

QRect movedOn(QRect place, Qt::Orientation axis, int start)
{
    if (axis == Qt::Horizontal)
        place.moveLeft(start);
    else
        place.moveTop(start);
    return place;
}

// A place for the tip and how far it lies from the first place on its side.
struct Place
{
    int distance;
    QRect rect;
};

// One side of the field: the tip stands off it by the gap and slides along it, on the screen,
// as far as it still faces the field; right and left of it, also further out just beyond a
// control there, past the rest of the field's row. Below or above it, past the next row, it
// would stand by other fields.
class FieldSide
{
public:
    // outward: +1 where the side faces right or down, -1 where it faces left or up.
    FieldSide(const QRect& first, Qt::Orientation along, int least, int most, int outward)
        : m_first(first), m_along(along),
          m_across(along == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal),
          m_length(endOn(first, along) - startOn(first, along) + 1),
          m_depth(endOn(first, m_across) - startOn(first, m_across) + 1), m_least(least),
          m_most(most), m_outward(outward)
    {}

    // The places where a tip may stand clear of each control: a free stretch begins or ends
    // beside some control.
    QList<Place> places(const QList<QRect>& controls, const QRect& room) const
    {
        const int firstAlong = startOn(m_first, m_along);
        const int firstAcross = startOn(m_first, m_across);
        QList<int> alongs{firstAlong, m_least, m_most};
        QList<int> acrosses{firstAcross};
        for (const QRect& control : controls) {
            if (!reaches(control, room))
                continue;
            alongs << startOn(control, m_along) - kFieldGap - m_length
                   << endOn(control, m_along) + 1 + kFieldGap;
            const int beyond = m_outward > 0 ? endOn(control, m_across) + 1 + kFieldGap
                                             : startOn(control, m_across) - kFieldGap - m_depth;
            if (m_along == Qt::Vertical && (beyond - firstAcross) * m_outward > 0)
                acrosses << beyond;
        }
        QList<Place> result;
        for (const int across : acrosses) {
            for (const int along : alongs) {
                if (along != firstAlong && (along < m_least || along > m_most))
                    continue;
                const QRect place = movedOn(movedOn(m_first, m_across, across), m_along, along);
                result.append(
                    {std::abs(across - firstAcross) + std::abs(along - firstAlong), place});
            }
        }
        return result;
    }

private:
    // Whether a control lies where a tip on this side may stand: across the stretch the tip
    // slides over, from the field outward to the screen's edge.
    bool reaches(const QRect& control, const QRect& room) const
    {
        const bool level = endOn(control, m_along) >= m_least &&
                           startOn(control, m_along) <= m_most + m_length - 1;
        const bool outward = m_outward > 0
                                 ? endOn(control, m_across) >= startOn(m_first, m_across) &&
                                       startOn(control, m_across) <= endOn(room, m_across)
                                 : startOn(control, m_across) <= endOn(m_first, m_across) &&
                                       endOn(control, m_across) >= startOn(room, m_across);
        return level && outward;
    }

    QRect m_first;
    Qt::Orientation m_along;
    Qt::Orientation m_across;
    // The tip's size along the side and across it.
    int m_length;
    int m_depth;
    int m_least;
    int m_most;
    int m_outward;
};

// How far a tip of that length slides along a field's side of that span, on the screen between
// low and high: it keeps facing the field over kFacing at least.
std::pair<int, int> slideRange(int spanStart, int spanLength, int length, int low, int high)
{
    const int facing = std::min({kFacing, spanLength, length});
    return {std::max(low, spanStart + facing - length),
            std::min(high + 1 - length, spanStart + spanLength - facing)};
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

    const auto [leastX, mostX] =
        slideRange(at.left(), at.width(), tip.width(), room.left(), room.right());
    const auto [leastY, mostY] =
        slideRange(at.top(), at.height(), tip.height(), room.top(), room.bottom());
    const FieldSide sides[] = {
        {below, Qt::Horizontal, leastX, mostX, 1},
        {right, Qt::Vertical, leastY, mostY, 1},
        {above, Qt::Horizontal, leastX, mostX, -1},
        {left, Qt::Vertical, leastY, mostY, -1},
    };
    // Each side's first place, in the sides' order, then the others, nearest first.
    const QList<QRect> controls = otherControls(field);
    QList<Place> places;
    for (const FieldSide& side : sides)
        places << side.places(controls, room);
    std::stable_sort(places.begin(), places.end(), [](const Place& one, const Place& other) {
        return one.distance < other.distance;
    });
    for (const auto& [distance, place] : places) {
        const bool coversControl =
            std::any_of(controls.cbegin(), controls.cend(),
                        [&place](const QRect& control) { return control.intersects(place); });
        if (room.contains(place) && !coversControl)
            return place.topLeft();
    }
    return CScreenPlace::inside(below.bottom() <= room.bottom() ? below : above, room).topLeft();
}
