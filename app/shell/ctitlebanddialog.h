// The look of the small frameless dialogs with a grey title band, an edge and rounded corners (the
// device dialog, the user rights dialog, the account and daylight-saving dialogs): their paint and
// resize events hand over to these.
#pragma once

#include <QColor>

class QWidget;

namespace CTitleBandDialog {
// Where the band and its shadow line end: a dialog's content starts below.
constexpr int kBandBottom = 38;
// The band under the top edge with the window title centred in it, its gradient running down to
// bandEnd, and the dialog's edge in the text colour: without a window manager nothing else
// tells the dialog from the page under it.
void paintTitleBand(QWidget* dialog, const QColor& bandEnd = QColor(158, 158, 158));
// Cuts the window to its rounded outline; called on every resize.
void maskRoundedCorners(QWidget* dialog);
// Frames a dialog so, for its life, with a window manager or without one: frameless, the band
// painted above the content (which the layout, or for a form placed by hand each child, moves
// below it), the outline cut on every resize, dragged by its free spots and opened centred on its
// parent's window. A fixed-size dialog grows by kBandBottom itself where its content needs it.
void frame(QWidget* dialog);
} // namespace CTitleBandDialog
