#include "celidedlabel.h"

#include <QFontMetrics>
#include <QTextDocument>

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

QSize CElidedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(m_full) + margins.left() + margins.right() +
                2 * margin(),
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

void CElidedLabel::showFitting()
{
    const QString shown = fontMetrics().elidedText(m_full, Qt::ElideRight, contentsRect().width());
    setText(shown);
    // A tip that looks like markup would be drawn as rich text: the whole name goes as plain.
    setToolTip(shown == m_full ? QString() : Qt::convertFromPlainText(m_full));
}
