// Keeps the desktop alarm tip off the main window's controls: the tip sits in the free stretch
// of the window's tab bar, between the tabs and the bar's buttons, and goes with the window as
// it moves, changes size or is maximised. Once the operator drags the tip it stays where it was
// dropped, and that place is kept in the settings for the next start.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class CULPMainWidget;
class QWidget;

class CAlarmTipDock : public QObject
{
    Q_OBJECT

public:
    // Places the tip and keeps it placed; the dock lives as long as the tip.
    static void install(QWidget* tip, CULPMainWidget* window);

    // Space between the tip and the bar's buttons.
    static constexpr int kGap = 10;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CAlarmTipDock(QWidget* tip, CULPMainWidget* window);

    void dock();
    // The remembered place, pulled onto the screen it is on, or onto the primary screen.
    void moveToRememberedPlace(QPoint place);
    void watchTip(QEvent* event);

    QWidget* m_tip;
    QPointer<CULPMainWidget> m_window;
    QPointer<QWidget> m_stretch;
    bool m_docked = true;
    bool m_pressed = false;
    QPoint m_pressPlace;
};
