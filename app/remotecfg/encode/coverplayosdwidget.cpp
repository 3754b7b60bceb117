#include "coverplayosdwidget.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr int kTitlePixels = 16;
constexpr int kSmallestPixels = 8;
constexpr int kLetterWidth = 8;
// Between normal (400) and demi-bold (600).
constexpr int kTitleWeight = 550;

} // namespace

COverplayOSDWidget::COverplayOSDWidget(QWidget* parent, int kind)
    : QWidget(parent), m_label(new QLabel(this)), m_kind(kind)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_label, 0, 0);
    showInFont(titleFont());
}

// SimSun's Latin letters are half as wide as it is high: 8 pixels at 12 points (16 pixels), the
// room the page gives each byte of text. Where fontconfig substitutes a face with wider letters
// (fixed pitch preferred), it is made smaller until its widest letter fits.
QFont COverplayOSDWidget::titleFont()
{
    static const QFont font = [] {
        QFont title(QStringLiteral("SimSun"));
        title.setStyleHint(QFont::TypeWriter);
        title.setPixelSize(kTitlePixels);
        title.setWeight(QFont::Weight(kTitleWeight));
        title.setItalic(false);
        while (title.pixelSize() > kSmallestPixels &&
               QFontMetricsF(title).horizontalAdvance(QLatin1Char('W')) > kLetterWidth)
            title.setPixelSize(title.pixelSize() - 1);
        return title;
    }();
    return font;
}

QFont COverplayOSDWidget::fittedFont(const QString& text, int width)
{
    QFont font = titleFont();
    while (font.pixelSize() > kSmallestPixels &&
           QFontMetricsF(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

// Dark text, as the device draws it: the skin's light text would vanish on white. The size is
// the item's own, not the skin's, whose sheet would otherwise win over the label's font.
void COverplayOSDWidget::showInFont(const QFont& font)
{
    m_font = font;
    m_label->setFont(font);
    setStyleSheet(QStringLiteral("QLabel{color:black;font-size:%1px;}").arg(font.pixelSize()));
}

void COverplayOSDWidget::setArea(int x, int y, int w, int h, const QString& text)
{
    showInFont(fittedFont(text, width()));
    m_minimumX = x;
    m_minimumY = y;
    m_maximumX = x + w - width();
    m_maximumY = y + h - height();
    m_text = text;
    m_label->setText(text);
    m_pressedGeometry = geometry();
    m_position = pos();
}

void COverplayOSDWidget::mousePressEvent(QMouseEvent* event)
{
    if (m_dragging)
        return;
    m_dragging = true;
    m_position = event->globalPosition().toPoint();
    m_pressedGeometry = geometry();
}

void COverplayOSDWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const QPoint p = m_pressedGeometry.topLeft() + (event->globalPosition().toPoint() - m_position);
    // Both tests look at p itself, the maximum last: an item wider than its area ends at the
    // maximum once p passes it.
    int x = p.x();
    if (p.x() < m_minimumX)
        x = m_minimumX;
    if (p.x() > m_maximumX)
        x = m_maximumX;
    int y = p.y();
    if (p.y() < m_minimumY)
        y = m_minimumY;
    if (p.y() > m_maximumY)
        y = m_maximumY;
    move(x, y);
}

void COverplayOSDWidget::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
    m_pressedGeometry = geometry();
    m_position = pos();
}

void COverplayOSDWidget::enterEvent(QEnterEvent*)
{
    setCursor(Qt::SizeAllCursor);
}

void COverplayOSDWidget::leaveEvent(QEvent*)
{
    setCursor(Qt::ArrowCursor);
}
