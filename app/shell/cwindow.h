// The frame window of a frameless dialog: rounded, with a gradient header showing the window
// title, dragged by any spot where it has no child.
#pragma once

#include <QFrame>

class CWindow : public QFrame
{
    Q_OBJECT

public:
    // A top-level window of its own that `parent` owns.
    explicit CWindow(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
