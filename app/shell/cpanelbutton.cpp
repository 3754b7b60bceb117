#include "cpanelbutton.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStringList>
#include <QStyleOptionToolButton>
#include <algorithm>

namespace {
constexpr int kIconInset = 40;
// Room the text keeps from the button's border on each side.
constexpr int kTextInset = 4;
// The style puts the text 4 px under the icon and the skin draws a 1 px border.
constexpr int kIconTextGap = 6;

// The text broken between words into lines no wider than width; a longer word is a line.
QStringList breakLines(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList lines;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString joined = lines.isEmpty() ? QString() : lines.last() + QLatin1Char(' ') + word;
        if (!lines.isEmpty() && metrics.horizontalAdvance(joined) <= width)
            lines.last() = joined;
        else
            lines << word;
    }
    return lines;
}

bool fits(const QString& text, const QFontMetrics& metrics, int width, int lines)
{
    const QStringList broken = breakLines(text, metrics, width);
    if (broken.size() > lines)
        return false;
    for (const QString& line : broken)
        if (metrics.horizontalAdvance(line) > width)
            return false;
    return true;
}
} // namespace

CPanelButton::CPanelButton(const QString& text, const QSize& size, QWidget* parent)
    : QToolButton(parent), m_size(size)
{
    setText(text);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(size - QSize(kIconInset, kIconInset));
    fitWidth();
}

void CPanelButton::changeEvent(QEvent* event)
{
    // The skin's style sheet sets the font when the button is polished.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitWidth();
    QToolButton::changeEvent(event);
}

void CPanelButton::initStyleOption(QStyleOptionToolButton* option) const
{
    QToolButton::initStyleOption(option);
    // The width was fitted to the lines there are.
    option->text =
        breakLines(option->text, fontMetrics(), width() - 2 * kTextInset).join(QLatin1Char('\n'));
}

int CPanelButton::lineCount() const
{
    return std::max(1, (m_size.height() - iconSize().height() - kIconTextGap) /
                           fontMetrics().height());
}

void CPanelButton::fitWidth()
{
    const QFontMetrics metrics = fontMetrics();
    const int lines = lineCount();
    // The least text width that shows every word on the lines there are; the whole text on one
    // line always fits.
    int low = m_size.width() - 2 * kTextInset;
    int high = std::max(low, metrics.horizontalAdvance(text()));
    if (fits(text(), metrics, low, lines))
        high = low;
    while (low + 1 < high) {
        const int middle = (low + high) / 2;
        if (fits(text(), metrics, middle, lines))
            high = middle;
        else
            low = middle;
    }
    setFixedSize(std::max(m_size.width(), high + 2 * kTextInset), m_size.height());
}
