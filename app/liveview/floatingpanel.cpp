/*
 * Keeps one program-wide list of the tool panels and uses it to stop them covering each other.
 * makeToolWindow enters a panel in the list; placePanel later collects the frames of the other
 * visible ones and lets clearPlace, which is geometry only, choose the spot.
 */
#include "floatingpanel.h"

#include "cdialogtitle.h"
#include "skin.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <functional>

namespace {

// The pointers are weak: a deleted panel turns null here, so its entry is skipped or removed and
// does not dangle.
QList<QPointer<QWidget>>& panels()
{
    static QList<QPointer<QWidget>> made;
    return made;
}

} // namespace

namespace FloatingPanel {

// A tool window is transient for its owner's window: a window manager keeps it above that
// window, which a click in the window would otherwise raise over it.
void makeToolWindow(QWidget* panel)
{
    // Changing the flags hides a widget, so the panel has to be shown after this call.
    panel->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    panel->resize(200, 100);
    panels().removeAll(nullptr);
    panels().append(panel);
}

void addTitle(QWidget* panel, QBoxLayout* layout, const QString& title)
{
    auto* strip = new CDialogTitle(panel);
    strip->setMinButtonHidden(true);
    // Black would vanish on the dark title strips of the skins.
    strip->setTitleColor(skinColor(SkinColorKey::TitleTextColor));
    strip->setSkinPath(skinPath());
    strip->findChild<QToolButton*>(QStringLiteral("SysMax"))->hide();
    strip->setFixedHeight(20);
    strip->setTitle(title);
    layout->addWidget(strip);
}

void centreOnScreen(QWidget* panel)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const int x = (area.width() - panel->width()) / 2;
    const int y = (area.height() - panel->height()) / 2;
    panel->move(std::max(x, area.left()), std::max(y, area.top()));
}

// Tries the wanted place, then four sides of each other panel, so two others give nine tries. A
// 200 by 100 panel wanted at (100, 100), with another of that size at (150, 150), goes below it to
// (100, 250).
QPoint clearPlace(const QRect& wanted, const QList<QRect>& others, const QRect& area)
{
    const auto onArea = [&](const QPoint& at) {
        return QPoint(std::max(area.left(), std::min(at.x(), area.right() + 1 - wanted.width())),
                      std::max(area.top(), std::min(at.y(), area.bottom() + 1 - wanted.height())));
    };
    const std::function<QPoint(const QRect&)> sides[] = {
        [&](const QRect& other) { return QPoint(wanted.x(), other.bottom() + 1); },
        [&](const QRect& other) { return QPoint(wanted.x(), other.top() - wanted.height()); },
        [&](const QRect& other) { return QPoint(other.right() + 1, wanted.y()); },
        [&](const QRect& other) { return QPoint(other.left() - wanted.width(), wanted.y()); },
    };
    QList<QPoint> tries{wanted.topLeft()};
    for (const auto& side : sides)
        for (const QRect& other : others)
            tries << side(other);
    for (const QPoint& at : tries) {
        // Moved onto the area before the test, because the move can push a place back over another
        // panel.
        const QRect place(onArea(at), wanted.size());
        if (std::none_of(others.begin(), others.end(),
                         [&](const QRect& other) { return other.intersects(place); }))
            return place.topLeft();
    }
    return onArea(wanted.topLeft());
}

void placePanel(QWidget* panel, QPoint at)
{
    // Null when the point lies on no screen; the panel's present screen then serves.
    const QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = panel->screen();
    if (!screen)
        return;
    QList<QRect> others;
    // The panel itself is left out, or its present position would block the place it wants.
    for (const QPointer<QWidget>& other : std::as_const(panels()))
        if (other && other != panel && other->isVisible())
            others << other->frameGeometry();
    panel->move(
        clearPlace(QRect(at, panel->frameGeometry().size()), others, screen->availableGeometry()));
}

} // namespace FloatingPanel
