#include "cregionalcoveragewidget.h"

#include <QToolButton>

CRegionalCoverageWidget::CRegionalCoverageWidget(int x, int y, int w, int h, QWidget* parent)
    : CFramelessWidget(QRect(x, y, w, h), parent, true)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    // The skin's close picture is light: on a dark plate it shows on the white mask.
    auto* close = findChild<QToolButton*>();
    close->setStyleSheet(close->styleSheet() +
                         QStringLiteral("QToolButton{background-color:#4a5361;}"));
}
