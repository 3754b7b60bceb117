// What the two floating tool panels share: the frameless tool window they are and their place
// in the middle of the screen.
#pragma once

class QWidget;

namespace FloatingPanel {

// Makes the panel a frameless window of its own, owned by its parent, at its first size.
void makeToolWindow(QWidget* panel);
// Moves the panel to the middle of the primary screen's available area, never above or left
// of it.
void centreOnScreen(QWidget* panel);

} // namespace FloatingPanel
