#include "cskinstyle.h"

#include "skin.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>

namespace {
// Enough of the picture to be recognised, little enough to read as unavailable in every skin.
constexpr qreal kDisabledOpacity = 0.35;
} // namespace

CSkinStyle::CSkinStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QPixmap CSkinStyle::generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap,
                                        const QStyleOption* option) const
{
    if (mode != QIcon::Disabled || pixmap.isNull())
        return QProxyStyle::generatedIconPixmap(mode, pixmap, option);
    QPixmap faded(pixmap.size());
    faded.setDevicePixelRatio(pixmap.devicePixelRatio());
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(kDisabledOpacity);
    painter.drawPixmap(0, 0, pixmap);
    return faded;
}

void CSkinStyle::applyToApplication()
{
    // The style sheet draws over the style that is set: this one goes in underneath it.
    QApplication::setStyle(new CSkinStyle);
    qApp->setStyleSheet(skinStyleSheet());
}
