// The look of the small frameless dialogs with a grey title band and rounded corners (the device
// dialog, the user rights dialog): their paint and resize events hand over to these.
#pragma once

#include <QColor>

class QWidget;

namespace CTitleBandDialog {
// The band under the top edge with the window title centred in it; its gradient runs down to
// bandEnd.
void paintTitleBand(QWidget* dialog, const QColor& bandEnd = QColor(158, 158, 158));
// Cuts the window to its rounded outline; called on every resize.
void maskRoundedCorners(QWidget* dialog);
} // namespace CTitleBandDialog
