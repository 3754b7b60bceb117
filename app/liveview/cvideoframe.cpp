#include "cvideoframe.h"

CVideoFrame::CVideoFrame(QWidget* parent) : QFrame(parent)
{
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void CVideoFrame::paintEvent(QPaintEvent*) {}
