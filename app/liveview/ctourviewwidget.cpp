/*
 * Adds a Close button to a video cell and ties the tool strip's visibility to the active state; a
 * click is only reported upwards, and the window is not closed here.
 */
#include "ctourviewwidget.h"

#include "ctipname.h"
#include "qsubwidget.h"

#include <QHBoxLayout>
#include <QToolButton>

CTourViewWidget::CTourViewWidget(QWidget* parent, int index, int style)
    : CVideoWidget(parent, index, style), m_close(new QToolButton(toolStrip()))
{
    m_close->setMaximumSize(18, 18);
    m_close->setFocusPolicy(Qt::TabFocus);
    m_close->setToolTip(tr("Close"));
    CTipName::apply(m_close);
    m_close->setIcon(QIcon(QStringLiteral(":/resources/images/close.png")));
    m_stripLayout->addWidget(m_close);
    surface()->raiseStrip();
    surface()->setTextOverIdlePicture(true);
    connect(m_close, &QToolButton::clicked, this, &CTourViewWidget::slot_onStopClick);
}

void CTourViewWidget::setActive(bool active, bool)
{
    CVideoWidget::setActive(active, false);
    toolStrip()->setVisible(active);
}

void CTourViewWidget::slot_onStopClick()
{
    // Activation goes out first, so a container that acts on its active window stops the right
    // one.
    emit sig_activWnd(renderHandle());
    emit sig_OnBtnClick(renderHandle(), Btn_Stop);
}
