// What a widget's picture shows, for tests that check colours as the user sees them.
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

// True when some pixel of the widget's picture is of exactly this colour.
inline bool showsColour(QWidget* widget, const QColor& colour)
{
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}
