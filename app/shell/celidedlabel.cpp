#include "celidedlabel.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QTextDocument>
#include <QToolTip>
#include <QtMath>

CElidedLabel::CElidedLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setFullText(text);
}

void CElidedLabel::setFullText(const QString& text)
{
    m_full = text;
    showFitting();
}

// The whole text's width rounded up: a width rounded down would end it in an ellipsis.
QSize CElidedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    return {qCeil(QFontMetricsF(font()).horizontalAdvance(m_full)) + margins.left() +
                margins.right() + 2 * margin(),
            QLabel::sizeHint().height()};
}

QSize CElidedLabel::minimumSizeHint() const
{
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")),
            QLabel::minimumSizeHint().height()};
}

void CElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    showFitting();
}

void CElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        showFitting();
        updateGeometry();
    }
}

void CElidedLabel::showFitting()
{
    const QString shown =
        fontMetrics().elidedText(m_full, Qt::ElideRight, contentsRect().width() - 2 * margin());
    setText(shown);
    // A tip that looks like markup would be drawn as rich text: the whole name goes as plain.
    const QString tip = shown == m_full ? QString() : Qt::convertFromPlainText(m_full);
    // The label's tip, when it is up, reads the new text at once.
    const bool tipUp =
        !toolTip().isEmpty() && QToolTip::isVisible() && QToolTip::text() == toolTip();
    setToolTip(tip);
    if (!tipUp || QToolTip::text() == tip)
        return;
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(QCursor::pos(), tip, this, rect());
}
