/*
 * Hands style 5 to the base class and gives the strip zero height.
 */
#include "cplayviewwidget.h"

#include "qsubwidget.h"

CPlayViewWidget::CPlayViewWidget(QWidget* parent, int index) : CVideoWidget(parent, index, 5)
{
    surface()->raiseStrip();
    surface()->setStripHeight(0);
}
