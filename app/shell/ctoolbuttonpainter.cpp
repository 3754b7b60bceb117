/*
 * Takes over the painting of a tool button from outside, through an event filter. For each paint
 * event a fresh style option is built from the button's public getters and handed to the button's
 * own style. Nothing is kept per button, so a single filter object serves as many buttons as it is
 * installed on.
 */
#include "ctoolbuttonpainter.h"

#include <QAction>
#include <QEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

namespace {

// Reads the icon, arrow type and text out of the option, so those must be filled in before the
// call.
Qt::ToolButtonStyle buttonStyle(const QToolButton* button, const QStyleOptionToolButton& option)
{
    Qt::ToolButtonStyle style = button->toolButtonStyle();
    if (style == Qt::ToolButtonFollowStyle)
        style = Qt::ToolButtonStyle(
            button->style()->styleHint(QStyle::SH_ToolButtonStyle, &option, button));
    const QAction* action = button->defaultAction();
    // An action below normal priority loses its text and keeps the icon.
    if (style == Qt::ToolButtonTextBesideIcon && action &&
        action->priority() < QAction::NormalPriority)
        style = Qt::ToolButtonIconOnly;
    // With neither icon nor arrow an icon style would show nothing, so a button that has a text
    // becomes text only, whatever its own style says.
    if (option.icon.isNull() && option.arrowType == Qt::NoArrow) {
        if (!option.text.isEmpty())
            style = Qt::ToolButtonTextOnly;
        else if (style != Qt::ToolButtonTextOnly)
            style = Qt::ToolButtonIconOnly;
    }
    return style;
}

QStyleOptionToolButton styleOption(const QToolButton* button)
{
    QStyleOptionToolButton option;
    option.initFrom(button);
    option.iconSize = button->iconSize();
    option.text = button->text();
    option.icon = button->icon();
    option.arrowType = button->arrowType();
    const bool down = button->isDown();
    const bool checked = button->isChecked();
    if (down)
        option.state |= QStyle::State_Sunken | QStyle::State_AutoRaise;
    if (checked)
        option.state |= QStyle::State_On | QStyle::State_Selected;
    if (button->autoRaise())
        option.state |= QStyle::State_AutoRaise;
    if (!checked && !down)
        option.state |= QStyle::State_Raised;
    option.subControls = QStyle::SC_ToolButton;
    option.activeSubControls = QStyle::SC_None;
    option.features = QStyleOptionToolButton::None;
    if (button->popupMode() == QToolButton::MenuButtonPopup) {
        option.subControls |= QStyle::SC_ToolButtonMenu;
        option.features |= QStyleOptionToolButton::MenuButtonPopup;
    }
    // The button shows sunken while it is up as well.
    if (!down) {
        option.state |= QStyle::State_Sunken;
        option.activeSubControls |= QStyle::SC_ToolButton;
    }
    if (option.arrowType != Qt::NoArrow)
        option.features |= QStyleOptionToolButton::Arrow;
    if (button->popupMode() == QToolButton::DelayedPopup)
        option.features |= QStyleOptionToolButton::PopupDelay;
    option.toolButtonStyle = buttonStyle(button, option);
    option.pos = button->pos();
    option.font = button->font();
    return option;
}

} // namespace

CToolButtonPainter* CToolButtonPainter::instance()
{
    // Built on first use and never deleted, so it outlives the buttons that filter through it.
    static CToolButtonPainter* painter = new CToolButtonPainter;
    return painter;
}

bool CToolButtonPainter::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QToolButton*>(watched);
    if (!button || event->type() != QEvent::Paint)
        return QObject::eventFilter(watched, event);
    QStylePainter painter(button);
    painter.drawComplexControl(QStyle::CC_ToolButton, styleOption(button));
    // True ends the event here; otherwise the button's own paint handler would draw over this
    // picture.
    return true;
}
