// Opens a dialog whole on its screen: one the operator dragged partly off the screen, or whose
// screen has shrunk since, comes back by the shortest move when it opens again; one that is
// whole on the screen opens where it was left.
#pragma once

#include <QObject>

class QWidget;

class CScreenFit : public QObject
{
    Q_OBJECT

public:
    // The fit lives as long as the window.
    static void install(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CScreenFit(QWidget* window);

    void fit();

    QWidget* m_window;
};
