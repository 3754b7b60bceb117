// Keeps the desktop alarm tip in sight and off the main window's controls: the tip sits in the
// free stretch of the window's tab bar, between the tabs and the bar's buttons, and goes with the
// window as it moves, changes size or is maximised. The operator may drag it: dropped on the
// main window it goes into the stretch, as near to the drop as the stretch allows, and keeps
// that place along it; dropped beside the window it stays there, pulled onto the screen, until
// the window reaches it. The last drop is kept in the settings for the next start: one into the
// stretch goes back into it there, wherever the window then stands.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

class CULPMainWidget;
class QWidget;

class CAlarmTipDock : public QObject
{
    Q_OBJECT

public:
    // Places the tip and keeps it placed; the dock lives as long as the tip.
    static void install(QWidget* tip, CULPMainWidget* window);

    // Least space between the tip and the ends of the stretch.
    static constexpr int kGap = 10;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CAlarmTipDock(QWidget* tip, CULPMainWidget* window);

    // Puts the tip into the stretch, m_offset from its right end as far as the stretch allows.
    void dock();
    // Takes a place for the tip: on its screen, and into the stretch when it lies on the window.
    void settle(QPoint place);
    // Keeps the tip's room in the stretch while it is docked there and shown.
    void keepRoom();
    bool onWindow(const QRect& tip) const;
    QRect stretchRect() const;
    void watchTip(QEvent* event);

    QWidget* m_tip;
    QPointer<CULPMainWidget> m_window;
    QPointer<QWidget> m_stretch;
    bool m_docked = true;
    // From the tip's right edge to the stretch's right end.
    int m_offset = kGap;
    bool m_pressed = false;
    QPoint m_pressPlace;
};
