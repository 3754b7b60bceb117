// Keeps a frameless window where the program puts it.
// A dialog opens centred on its parent's window, or on the screen without one, unless the
// program placed it: Qt's own placement makes room for a title bar the window does not have.
// And Qt's record of the window's place is kept true: a reparenting window manager may put a
// frameless window into a frame at the screen's corner and move the frame to the window's place
// afterwards without telling the window, and Qt, asking the server in between, takes the corner
// for the window's place. Drop-down lists would then open away from their boxes, and the next
// resize or opening would send the window to that corner.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;
class QWindow;

class CWindowPlacement : public QObject
{
    Q_OBJECT

public:
    // The placement lives as long as the window.
    static void install(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CWindowPlacement(QWidget* window);

    void centre();
    void watchNativeWindow();
    void correctRecordedPlace();

    QWidget* m_window;
    QPointer<QWindow> m_native;
    // Where the window was when it was last shown.
    QPoint m_placed;
    // This show centred the dialog: the next one centres it again.
    bool m_centred = false;
};
