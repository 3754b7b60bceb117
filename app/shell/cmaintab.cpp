#include "cmaintab.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {
constexpr int kIconSize = 40;
constexpr int kCloseSize = 20;
} // namespace

CMainTab::CMainTab(QWidget* parent)
    : QWidget(parent), m_button(new QToolButton(this)), m_close(new QToolButton(this))
{
    setObjectName(QStringLiteral("MainTab"));
    setAcceptDrops(false);
    setCursor(Qt::PointingHandCursor);

    m_button->setObjectName(QStringLiteral("MainTapButton"));
    m_button->setCheckable(true);
    m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_button->setIconSize(QSize(kIconSize, kIconSize));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);

    // Outside the layout: it sits over the button's top right corner.
    m_close->setObjectName(QStringLiteral("TabCloseButton"));
    m_close->setFixedSize(kCloseSize, kCloseSize);
    m_close->hide();
    connect(m_close, &QToolButton::clicked, this, &CMainTab::onClosed);
}

void CMainTab::setInfo(const sTabInfo& info)
{
    m_button->setText(info.title);
    m_button->setIcon(info.icon);
    m_button->setIconSize(QSize(kIconSize, kIconSize));
    m_info = info;
}

void CMainTab::onClosed()
{
    emit closed(m_button);
}

void CMainTab::enterEvent(QEnterEvent* event)
{
    if (m_info.closable) {
        m_close->show();
        m_close->raise();
    }
    QWidget::enterEvent(event);
}

void CMainTab::leaveEvent(QEvent* event)
{
    if (m_info.closable)
        m_close->hide();
    QWidget::leaveEvent(event);
}

void CMainTab::resizeEvent(QResizeEvent* event)
{
    m_close->move(width() - kCloseSize, -1);
    QWidget::resizeEvent(event);
}
