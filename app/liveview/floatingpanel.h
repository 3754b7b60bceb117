// What the two floating tool panels share: the frameless tool window they are, its title strip,
// its place in the middle of the screen, and a place clear of the other panels.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

class QBoxLayout;
class QString;
class QWidget;

namespace FloatingPanel {

// Makes the panel a frameless tool window of its own, owned by its parent and kept above its
// parent's window, at its first size; it is one of the panels placePanel keeps apart.
void makeToolWindow(QWidget* panel);
// Adds the panel's title strip to its layout: 20 pixels high, the skin's buttons, no minimise
// or maximise button; its close button hides the panel.
void addTitle(QWidget* panel, QBoxLayout* layout, const QString& title);
// Moves the panel to the middle of the primary screen's available area, never above or left
// of it.
void centreOnScreen(QWidget* panel);
// The top-left corner for a window of wanted's size on the area: wanted's place when that covers
// none of the others, else the first place below one of them, then above, right and left, that
// covers none; wanted's place, moved onto the area, when nowhere is free.
QPoint clearPlace(const QRect& wanted, const QList<QRect>& others, const QRect& area);
// Moves the shown panel to `at` (global, the top-left of its frame), or the clear place nearest,
// so that it covers no other panel shown and stays on the screen.
void placePanel(QWidget* panel, QPoint at);

} // namespace FloatingPanel
