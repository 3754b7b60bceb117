#include "ccommandbutton.h"

#include <QMouseEvent>

CCommandButton::CCommandButton(QWidget* parent) : QToolButton(parent)
{
    setStyleSheet(QStringLiteral("border-radius:0px;"));
}

CCommandButton::~CCommandButton() = default;

void CCommandButton::setCommand(int command)
{
    m_command = command;
}

// Only the left button starts a move: the receivers take every state 1 as the start of a move
// that lasts until its state 0, and only the left button's release reports one.
void CCommandButton::mousePressEvent(QMouseEvent* event)
{
    QToolButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked(m_command, 1);
}

void CCommandButton::mouseReleaseEvent(QMouseEvent* event)
{
    QToolButton::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked(m_command, isCheckable() && isChecked() ? 1 : 0);
}
