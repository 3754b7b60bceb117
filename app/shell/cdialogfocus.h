// Gives a dialog the keyboard focus when it opens, in its first field to fill (CFirstField), so
// that the first keys typed reach that field. A window manager focuses a window that opens;
// without one the X server leaves the focus where it was and Qt takes it only for a modal
// window, so the keys of a dialog shown beside its page would go on to the window under it.
#pragma once

#include <QObject>

class CDialogFocus : public QObject
{
    Q_OBJECT

public:
    // Watches every window of the application from now on; a second call adds nothing.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
