// The render target of a video window: a native window that the library's player draws into
// from its own threads. Qt paints nothing in it, so it never covers a picture.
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
