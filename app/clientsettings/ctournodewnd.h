// The picture of a tour card: a grey plate cut into four cells, the same for every project.
#pragma once

#include <QToolButton>

class CTourNodeWnd : public QToolButton
{
    Q_OBJECT

public:
    explicit CTourNodeWnd(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
