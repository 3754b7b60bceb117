#include "cvideoframe.h"

CVideoFrame::CVideoFrame(QWidget* parent) : QFrame(parent)
{
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Forwarding the window's own mouse events as new ones would reset Qt's record of the last
    // press, and a double click would arrive as two single presses. With an empty input shape,
    // set when the native window is made, the server sends the mouse to the surface itself.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setWindowFlag(Qt::WindowTransparentForInput);
}

void CVideoFrame::paintEvent(QPaintEvent*) {}
