// A video window of the tour editor: the title and a Close button, shown while it is the
// active window.
#pragma once

#include "cvideowidget.h"

class QToolButton;

class CTourViewWidget : public CVideoWidget
{
    Q_OBJECT

public:
    CTourViewWidget(QWidget* parent, int index, int style);

    QToolButton* closeButton() const { return m_close; }

    void setActive(bool active, bool) override;

public slots:
    void slot_onStopClick();

private:
    QToolButton* m_close;
};
