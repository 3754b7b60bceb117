// A playback video window: no tool strip, the picture fills the whole window.
#pragma once

#include "cvideowidget.h"

class CPlayViewWidget : public CVideoWidget
{
    Q_OBJECT

public:
    CPlayViewWidget(QWidget* parent, int index);
};
