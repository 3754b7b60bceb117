// The program's widget style: Fusion, whose pictures of disabled controls are faded into what
// lies behind them. Fusion's own grey version of a light picture comes out near white, which on a
// dark skin reads brighter than the enabled picture it stands for.
#pragma once

#include <QProxyStyle>

class CSkinStyle : public QProxyStyle
{
    Q_OBJECT

public:
    CSkinStyle();

    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap,
                                const QStyleOption* option) const override;

    // Sets this style on the application, then the skin's style sheet over it.
    static void applyToApplication();
};
