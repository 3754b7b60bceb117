// Whether a dialog stands out from the page under it: the contrast of its outermost pixels to the
// page's ground, as the picture shows them.
#pragma once

#include "contrastratio.h"

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cmath>

// The lowest contrast to the page ground among the middles of the dialog's four outer sides.
inline double lowestEdgeContrast(QWidget* dialog, const QColor& pageGround)
{
    const QImage picture = dialog->grab().toImage();
    const int w = picture.width();
    const int h = picture.height();
    double lowest = 21;
    for (const QPoint& spot :
         {QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, 0), QPoint(w / 2, h - 1)})
        lowest = std::min(lowest, contrastRatio(picture.pixelColor(spot), pageGround));
    return lowest;
}

// Whether the dialog draws its title itself, in the band above bandBottom: its picture there
// changes when the title is taken away. The title is put back.
inline bool titleDrawnInBand(QWidget* dialog, int bandBottom)
{
    const QString title = dialog->windowTitle();
    const QImage titled = dialog->grab().toImage();
    dialog->setWindowTitle(QString());
    const QImage untitled = dialog->grab().toImage();
    dialog->setWindowTitle(title);
    return titled.copy(0, 0, titled.width(), bandBottom) !=
           untitled.copy(0, 0, untitled.width(), bandBottom);
}

// Edges below this are hard to make out (the guidelines' least contrast for a control's outline).
constexpr double kVisibleEdgeContrast = 3.0;
