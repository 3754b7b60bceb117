// Paints the tool buttons it is installed on through the style, always drawn sunken, so a
// record button reads as pressed in whichever state it is.
#pragma once

#include <QObject>

class CToolButtonPainter : public QObject
{
    Q_OBJECT

public:
    // The one painter of the process; install it with installEventFilter on a QToolButton.
    static CToolButtonPainter* instance();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CToolButtonPainter() = default;
};
