/*
 * Runs a tab's close button and its drag. Presses and moves reach the tab directly or through the
 * event filter on the button; both paths work in the tab's own coordinates and leave the decision
 * to dragFrom. The record taken by setInfo governs both features: unless it is closable, the tab
 * neither starts a drag nor shows its close button. A drag that ends as a move or without a taker
 * reports the record first and the closing second.
 */
#include "cmaintab.h"

#include "ctipname.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>

namespace {
constexpr int kIconSize = 40;
constexpr int kCloseSize = 20;
const QSize kPagePicture(400, 250);
constexpr int kIconPicture = 50;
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
    m_button->installEventFilter(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);

    // Outside the layout: it sits over the button's top right corner.
    m_close->setObjectName(QStringLiteral("TabCloseButton"));
    m_close->setFixedSize(kCloseSize, kCloseSize);
    CTipName::apply(m_close, tr("Close"));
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

void CMainTab::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPosition = event->position().toPoint();
    // The base handler ignores the press, so it travels on to the parent widget.
    QWidget::mousePressEvent(event);
}

void CMainTab::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragFrom(event->position().toPoint(), event->buttons()))
        QWidget::mouseMoveEvent(event);
}

bool CMainTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_button) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() == Qt::LeftButton)
                m_pressPosition = m_button->mapTo(this, press->position().toPoint());
        } else if (event->type() == QEvent::MouseMove) {
            const auto* move = static_cast<QMouseEvent*>(event);
            // True stops the move here, so the button does not also handle a move that has run a
            // drag.
            return dragFrom(m_button->mapTo(this, move->position().toPoint()), move->buttons());
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool CMainTab::dragFrom(QPoint position, Qt::MouseButtons buttons)
{
    // The distance is the sum of both axes: with a start distance of 10, a move of 6 right and 3
    // down counts 9 and is no drag, while 6 and 4 counts 10 and is one.
    if (!(buttons & Qt::LeftButton) || !m_info.closable || !m_button->isChecked() ||
        (position - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
        return false;
    auto* data = new QMimeData;
    data->setData(QStringLiteral("Type"), QByteArrayLiteral("123456"));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    if (m_info.page)
        drag->setPixmap(m_info.page->grab().scaled(kPagePicture, Qt::IgnoreAspectRatio,
                                                   Qt::FastTransformation));
    else
        drag->setPixmap(m_info.icon.pixmap(kIconPicture, kIconPicture));
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
    // The drag took the release that the pressed button waited for.
    m_button->setDown(false);
    // CMainTabBar answers a drop of its own tab with LinkAction, which passes by here, so that tab
    // stays. dropWidget goes out before closed, while the bar still holds the tab.
    if (action == Qt::MoveAction || action == Qt::IgnoreAction) {
        emit dropWidget(m_info, 0);
        emit closed(m_button);
    }
    return true;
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
    // On a tab 100 px wide the 20 px button starts at x 80, one pixel above the top edge.
    m_close->move(width() - kCloseSize, -1);
    QWidget::resizeEvent(event);
}
