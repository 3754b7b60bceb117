// The render target of a video window: a native window that the library's player draws into
// from its own threads. Qt paints nothing in it, so it never covers a picture. It takes no input:
// the X server hands the mouse to the surface below it, so a playing window takes every mouse
// action as an idle one does.
#pragma once

#include <QFrame>

class CVideoFrame : public QFrame
{
    Q_OBJECT

public:
    explicit CVideoFrame(QWidget* parent);

    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
