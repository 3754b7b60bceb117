// The round eight-way pad of the PTZ panel: one command button per sector of a ring, each as
// large as the pad and masked to its sector, around a disabled centre disc.
#pragma once

#include <QFrame>
#include <QSize>

class CCommandButton;
class QPolygon;

class CPTZButtons : public QFrame
{
    Q_OBJECT

public:
    explicit CPTZButtons(QWidget* parent = nullptr);
    ~CPTZButtons() override;

signals:
    void clicked(int command, int state);

private:
    CCommandButton* addButton(int command, const QPolygon& mask);

    QSize m_size;
    int m_outerRadius;
    int m_innerRadius;
};
