// Lets a click into a time or date box pick the part under the pointer, so that typed digits
// replace it. Qt leaves the cursor inside the part without selecting it, and a digit inserted
// into a part that is full makes no time: the box dropped every key but the arrows.
#pragma once

#include <QObject>

class CSectionClick : public QObject
{
    Q_OBJECT

public:
    // Watches every time and date box of the application from now on; a second call adds
    // nothing.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
