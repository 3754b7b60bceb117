/*
 * Draws a window's title strip with its minimise, maximise and close buttons, and lets the strip
 * be dragged to move the window. Clicks and double clicks end in the onMinimal, onMaxNormal and
 * onClose handlers. The maximised state is told to the strip through showMaximized, and the mouse
 * handlers read it from there. Button sizes come from setSkinPath, and resizeEvent places the
 * buttons by them, so the skin should be set before the strip gets its size.
 */
#include "ctitlebar.h"

#include "cappsettings.h"
#include "ctipname.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace {
constexpr int kTitleRightMargin = 5;
constexpr int kTitleButtonSpacing = 2;
constexpr int kTitlePointSize = 12;

QToolButton* makeButton(QWidget* strip, const char* name)
{
    auto* button = new QToolButton(strip);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setObjectName(QLatin1String(name));
    return button;
}
} // namespace

CTitleBar::CTitleBar(QWidget* parent)
    : QFrame(parent), m_window(parent), m_minButton(makeButton(this, "SysMin")),
      m_maxButton(makeButton(this, "SysMax")),
      // Shares the minimise button's name, so the same style rules reach it.
      m_closeButton(makeButton(this, "SysMin"))
{
    CTipName::apply(m_minButton, tr("Minimize"));
    CTipName::apply(m_maxButton, tr("Maximize"));
    CTipName::apply(m_closeButton, tr("Close"));
    connect(m_minButton, &QToolButton::clicked, this, qOverload<>(&CTitleBar::onMinimal));
    // The handler receives the button's checked state after the click, which can be true only once
    // setSkinPath has made the button checkable.
    connect(m_maxButton, &QToolButton::clicked, this, qOverload<bool>(&CTitleBar::onMaxNormal));
    connect(m_closeButton, &QToolButton::clicked, this, qOverload<>(&CTitleBar::onClose));
    // A native frame brings buttons of its own.
    if (CAppSettings::hasFrame()) {
        m_minButton->hide();
        m_maxButton->hide();
        m_closeButton->hide();
    }
}

void CTitleBar::setSkinPath(const QString& directory)
{
    setObjectName(QStringLiteral("DlgTitleBar"));
    const struct
    {
        QToolButton* button;
        const char* picture;
    } buttons[] = {{m_minButton, "/buttons/sys_min.png"},
                   {m_maxButton, "/buttons/sys_max.png"},
                   {m_closeButton, "/buttons/sys_cls.png"}};
    for (const auto& entry : buttons) {
        entry.button->setFixedSize(m_buttonSize);
        // The picture path is joined as it stands, so the directory comes without a closing slash.
        entry.button->setIcon(QIcon(directory + QLatin1String(entry.picture)));
    }
    // Without this, setChecked in showMaximized would have no effect.
    m_maxButton->setCheckable(true);
}

void CTitleBar::setTitleColor(const QColor& color)
{
    m_titleColor = color;
}

void CTitleBar::setTitleAlignment(Qt::Alignment alignment)
{
    m_titleAlignment = alignment;
}

// Hiding this button also turns off the double click on the strip, which tests the same flag.
void CTitleBar::setMinButtonHidden(bool hidden)
{
    m_minButtonHidden = hidden;
    m_minButton->setHidden(hidden);
}

void CTitleBar::setTitle(const QString& title)
{
    m_title = title;
    if (m_window)
        m_window->setWindowTitle(title);
    // The strip paints the title itself, so setting the window's title alone would not redraw it.
    update();
}

void CTitleBar::showMaximized(bool maximized, const QString& picture)
{
    m_maximized = maximized;
    m_maxButton->setIcon(QIcon(picture));
    // Setting the state from code emits no clicked signal, so onMaxNormal is not called back.
    m_maxButton->setChecked(maximized);
    // The new tip also becomes the button's accessible name, through CTipName.
    m_maxButton->setToolTip(maximized ? tr("Restore Down") : tr("Maximize"));
}

void CTitleBar::onMaxNormal()
{
    onMaxNormal(false);
}

void CTitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    // Both start positions are kept so that each move is reckoned from the press and no rounding
    // or lost event adds up.
    if (m_window)
        m_windowPressPos = m_window->pos();
    m_cursorPressPos = event->globalPosition().toPoint();
}

void CTitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
    QFrame::mouseReleaseEvent(event);
}

void CTitleBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base class is not called, since it would handle the double click as a press and start a
    // drag.
    if (event->button() == Qt::LeftButton && !m_minButtonHidden)
        onMaxNormal(!m_maximized);
}

void CTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || !m_window)
        return;
    const QPoint offset = event->globalPosition().toPoint() - m_cursorPressPos;
    // A maximised window comes back to its normal size before it follows the cursor.
    if (m_maximized)
        onMaxNormal(true);
    // With the window at (100, 50) and the cursor pressed at (300, 60), a cursor now at (320, 90)
    // puts the window at (120, 80).
    m_window->move(m_windowPressPos + offset);
}

void CTitleBar::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(m_titleColor);
    QFont font = painter.font();
    font.setPointSize(kTitlePointSize);
    font.setBold(true);
    painter.setFont(font);
    // The text is aligned within the whole strip, the part under the buttons included.
    painter.drawText(rect(), int(m_titleAlignment), m_title);
}

void CTitleBar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The close button's width stands for all three, which setSkinPath makes equal. A strip 400
    // wide with buttons of 30 puts close at 365, maximise at 333 and minimise at 301. The minimise
    // button is leftmost, so hiding it leaves no gap between the others.
    const int step = m_closeButton->width();
    const int y = (height() - m_closeButton->height()) / 2;
    const int closeX = width() - kTitleRightMargin - step;
    const int maxX = closeX - kTitleButtonSpacing - step;
    m_closeButton->move(closeX, y);
    m_maxButton->move(maxX, y);
    m_minButton->move(maxX - kTitleButtonSpacing - step, y);
}
