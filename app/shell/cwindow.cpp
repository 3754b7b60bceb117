/*
 * Draws the header, the line under it and the centred title itself, while moving and placement are
 * left to the two helpers installed at construction.
 */
#include "cwindow.h"

#include "cfreespotmover.h"
#include "cwindowplacement.h"
#include "skin.h"

#include <QLinearGradient>
#include <QPainter>

namespace {
constexpr int kHeaderHeight = 55;
constexpr int kHeaderLineHeight = 3;
constexpr int kWindowTitlePointSize = 15;
} // namespace

CWindow::CWindow(QWidget* parent) : QFrame(parent, Qt::Window | Qt::FramelessWindowHint)
{
    CFreeSpotMover::install(this);
    CWindowPlacement::install(this);
}

void CWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // One pixel stays free on either side: at a width of 400 the header covers columns 1 to 398.
    const QRect header(1, 1, width() - 2, kHeaderHeight);
    QLinearGradient gradient(0, 0, 0, kHeaderHeight);
    gradient.setColorAt(0, skinColor(SkinColorKey::TitleBackBegin));
    gradient.setColorAt(1, skinColor(SkinColorKey::TitleBackEnd));
    painter.fillRect(header, gradient);
    painter.setOpacity(0.6);
    painter.fillRect(QRect(1, kHeaderHeight, width() - 2, kHeaderLineHeight),
                     skinColor(SkinColorKey::Border));
    // Back to full opacity, or the title would be as faint as the line.
    painter.setOpacity(1);
    QFont font = painter.font();
    font.setPointSize(kWindowTitlePointSize);
    font.setBold(true);
    painter.setFont(font);
    // The skins' headers are dark: the title takes the skin's title text colour.
    painter.setPen(skinColor(SkinColorKey::TitleTextColor));
    painter.drawText(header, Qt::AlignCenter, windowTitle());
}
