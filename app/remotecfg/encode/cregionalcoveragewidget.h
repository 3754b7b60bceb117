// A privacy-mask rectangle over the captured picture: white, moved, resized and closed by the
// operator, never leaving the picture it is bounded by.
#pragma once

#include "cframelesswidget.h"

class CRegionalCoverageWidget : public CFramelessWidget
{
    Q_OBJECT

public:
    // Bounded by (x, y, w, h) in the parent's coordinates; starts 100 x 100 at (x, y).
    CRegionalCoverageWidget(int x, int y, int w, int h, QWidget* parent);
};
