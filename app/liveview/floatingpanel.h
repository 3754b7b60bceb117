// What the two floating tool panels share: the frameless tool window they are, its title strip
// and its place in the middle of the screen.
#pragma once

class QBoxLayout;
class QString;
class QWidget;

namespace FloatingPanel {

// Makes the panel a frameless window of its own, owned by its parent, at its first size.
void makeToolWindow(QWidget* panel);
// Adds the panel's title strip to its layout: 20 pixels high, the skin's buttons, no minimise
// or maximise button; its close button hides the panel.
void addTitle(QWidget* panel, QBoxLayout* layout, const QString& title);
// Moves the panel to the middle of the primary screen's available area, never above or left
// of it.
void centreOnScreen(QWidget* panel);

} // namespace FloatingPanel
