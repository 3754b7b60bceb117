/*
 * Runs a visible countdown on a timer of the dialog's own. m_timerId is 0 whenever no count runs;
 * timerEvent ends the count itself when the time is up, while Cancel, Escape and closing go
 * through stopCountdown. Only a count that runs out emits sig_timeout. Showing the dialog is left
 * to the caller, as startCountdown does not do it.
 */
#include "cwaitingwidget.h"

#include "capptiming.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimerEvent>
#include <QToolButton>

namespace {
constexpr int kWaitingWidth = 402;
constexpr int kWaitingHeight = 70;
} // namespace

CWaitingWidget::CWaitingWidget(int seconds, const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_total(seconds), m_remaining(seconds)
{
    setObjectName(QStringLiteral("CWaitingWidget"));
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(false);
    resize(kWaitingWidth, kWaitingHeight);

    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    m_content = new QLabel(text, this);
    m_content->setObjectName(QStringLiteral("labelContent"));
    m_content->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_content->setWordWrap(true);
    grid->addWidget(m_content, 0, 0, 1, 2);
    m_timer = new QLabel(this);
    m_timer->setObjectName(QStringLiteral("labelTimer"));
    grid->addWidget(m_timer, 0, 2);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    m_cancel = new QToolButton(this);
    m_cancel->setObjectName(QStringLiteral("toolButtonCancel"));
    m_cancel->setMinimumSize(80, 25);
    m_cancel->setText(tr("Cancel"));
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 1, 0, 1, 3);

    showRemaining();
    // The count keeps its place as it shrinks, and the text its lines as it wraps.
    m_timer->setMinimumWidth(m_timer->sizeHint().width());
    // At least 70 high: a text that needs 95 at the width of 402 gets 95, a short one stays at 70.
    resize(kWaitingWidth, qMax(kWaitingHeight, layout()->totalHeightForWidth(kWaitingWidth)));
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    // On a screen 1920 wide starting at 0 the left edge lands at (1920 - 402) / 2 = 759.
    move(desktop.x() + (desktop.width() - width()) / 2,
         desktop.y() + (desktop.height() - height()) / 2);
    connect(m_cancel, &QToolButton::clicked, this, &CWaitingWidget::onCancel);
}

void CWaitingWidget::startCountdown()
{
    m_remaining = m_total;
    showRemaining();
    // A restart must end the old timer, whose id is about to be overwritten.
    if (m_timerId)
        killTimer(m_timerId);
    m_timerId = startTimer(CAppTiming::instance().wizardTickMs);
}

void CWaitingWidget::stopCountdown()
{
    if (m_timerId)
        killTimer(m_timerId);
    m_timerId = 0;
    m_remaining = 0;
}

void CWaitingWidget::onCancel()
{
    stopCountdown();
    hide();
}

void CWaitingWidget::reject()
{
    onCancel();
    QDialog::reject();
}

void CWaitingWidget::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId) {
        QDialog::timerEvent(event);
        return;
    }
    --m_remaining;
    showRemaining();
    // From 3 the ticks show 2, 1 and 0, and the dialog goes at 0. The timer is dropped before the
    // signal, so a receiver can start a new count.
    if (m_remaining < 1) {
        killTimer(m_timerId);
        m_timerId = 0;
        hide();
        emit sig_timeout();
    }
}

void CWaitingWidget::showRemaining()
{
    m_timer->setText(QStringLiteral("%1(%2)").arg(m_remaining).arg(tr("Seconds")));
}
