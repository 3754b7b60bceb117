#include "floatingpanel.h"

#include "cdialogtitle.h"
#include "skin.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>
#include <QWidget>
#include <algorithm>

namespace FloatingPanel {

void makeToolWindow(QWidget* panel)
{
    panel->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    panel->resize(200, 100);
}

void addTitle(QWidget* panel, QBoxLayout* layout, const QString& title)
{
    auto* strip = new CDialogTitle(panel);
    strip->setMinButtonHidden(true);
    // Black would vanish on the dark title strips of the skins.
    strip->setTitleColor(skinColor(SkinColorKey::TitleTextColor));
    strip->setSkinPath(skinPath());
    strip->findChild<QToolButton*>(QStringLiteral("SysMax"))->hide();
    strip->setFixedHeight(20);
    strip->setTitle(title);
    layout->addWidget(strip);
}

void centreOnScreen(QWidget* panel)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const int x = (area.width() - panel->width()) / 2;
    const int y = (area.height() - panel->height()) / 2;
    panel->move(std::max(x, area.left()), std::max(y, area.top()));
}

} // namespace FloatingPanel
