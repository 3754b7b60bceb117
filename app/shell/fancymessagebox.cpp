#include "fancymessagebox.h"

#include "capptiming.h"
#include "compositor.h"
#include "cscreenplace.h"
#include "ctipplace.h"
#include "ctiprelay.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QThread>
#include <QtMath>
#include <algorithm>

namespace {
constexpr int kMessageHeight = 50;
constexpr int kWidthMargin = 20;
constexpr int kPointSize = 10;
// Wider than this, a tip's text is hard to read along and leaves little room beside its field.
constexpr int kReadableWidth = 640;
// Room kept between a tip and the screen's sides.
constexpr int kScreenMargin = 40;
constexpr int kWrapStep = 40;

QFont tipFont()
{
    QFont font;
    font.setBold(true);
    font.setPointSize(kPointSize);
    return font;
}

// The text's width plus the margin, on one line; a longer text wraps onto the lines the tip's
// height holds, at the least width from the readable one up to the screen's that holds it whole.
// Glyphs advance by fractions of a pixel: a width rounded down would break the last word off.
QSize tipSize(const QString& text, const QRect& screen)
{
    const QFontMetricsF metrics(tipFont());
    const int oneLine = qCeil(metrics.horizontalAdvance(text)) + kWidthMargin;
    const int room = screen.isEmpty() ? oneLine : screen.width() - kScreenMargin;
    if (oneLine <= std::min(room, kReadableWidth))
        return {oneLine, kMessageHeight};
    for (int width = std::min(room, kReadableWidth); width < room; width += kWrapStep) {
        const QRectF wrapped = metrics.boundingRect(
            QRectF(0, 0, width - kWidthMargin, 4 * kMessageHeight), Qt::TextWordWrap, text);
        if (wrapped.height() <= kMessageHeight - kWidthMargin / 2)
            return {qCeil(wrapped.width()) + kWidthMargin, kMessageHeight};
    }
    return {room, kMessageHeight};
}

// Where the operator looks: the program's active window's content, else the middle of the
// screen. Not its frame: Qt may keep the frame a manager gave a window gone full-screen.
QRect tipArea(const QWidget* tip)
{
    const QWidget* active = QApplication::activeWindow();
    if (active && active != tip && active->isVisible())
        return active->geometry();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}
} // namespace

FancyMessageBox::FancyMessageBox()
    : QLabel(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput |
                          Qt::X11BypassWindowManagerHint),
      m_effect(new QGraphicsOpacityEffect(this)),
      m_fade(new QPropertyAnimation(this, "opacity", this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    // A tip never takes the keyboard nor a click: Escape must still reach the full-screen grid
    // under it, and a click the field under it. The window's input shape is empty from its
    // making on, so the server hands the pointer to the window beneath. No window manager takes
    // it in: a manager's frame around it would take the click, and stack it as it likes.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(kMessageHeight);
    setGraphicsEffect(m_effect);
    // Opacity in over the first 0.4 of the fade, held until 0.9, out by the end.
    m_fade->setKeyValueAt(0, 0.0);
    m_fade->setKeyValueAt(0.4, 1.0);
    m_fade->setKeyValueAt(0.9, 1.0);
    m_fade->setKeyValueAt(1, 0.0);
    connect(m_fade, &QPropertyAnimation::finished, this, &QWidget::hide);
    connect(this, &FancyMessageBox::signal_message, this, &FancyMessageBox::slot_message);
    // The program core's tips show here from now on.
    CTipRelay::setShower(&FancyMessageBox::showMessage);
}

FancyMessageBox* FancyMessageBox::instance()
{
    static FancyMessageBox* const box = new FancyMessageBox;
    return box;
}

void FancyMessageBox::showMessage(const QString& text)
{
    FancyMessageBox* box = instance();
    if (QThread::currentThread() != box->thread()) {
        postMessage(text);
        return;
    }
    box->slot_message(text);
}

void FancyMessageBox::showMessage(const QString& text, const QWidget* field)
{
    FancyMessageBox* box = instance();
    box->showTip(text, field);
}

void FancyMessageBox::postMessage(const QString& text)
{
    emit instance()->signal_message(text);
}

qreal FancyMessageBox::opacity() const
{
    return m_effect->opacity();
}

void FancyMessageBox::setOpacity(qreal opacity)
{
    m_effect->setOpacity(opacity);
}

void FancyMessageBox::slot_message(QString text)
{
    showTip(text, nullptr);
}

void FancyMessageBox::showTip(const QString& text, const QWidget* field)
{
    setText(text);
    const QRect area =
        field ? QRect(field->mapToGlobal(QPoint(0, 0)), field->size()) : tipArea(this);
    // Wholly on the screen, also where the window or field it is about reaches past its edge.
    const QRect room = CScreenPlace::room(area);
    resize(tipSize(text, room));
    QRect place = rect();
    place.moveCenter(area.center());
    if (field)
        place.moveTopLeft(CTipPlace::beside(size(), field));
    move(CScreenPlace::inside(place, room).topLeft());
    // A new tip replaces the text at once and starts the whole fade over.
    if (m_fade->state() == QAbstractAnimation::Running)
        m_fade->stop();
    // Where translucency does not show, a fading tip would show as a black box growing light:
    // it shows whole from its first frame for the fade's time.
    const qreal ends = translucencyShows() ? 0.0 : 1.0;
    m_fade->setKeyValueAt(0, ends);
    m_fade->setKeyValueAt(1, ends);
    setOpacity(ends);
    show();
    // In front of every window, a full-screen one too: managers stack their windows beneath
    // the ones they do not manage.
    raise();
    m_fade->setDuration(CAppTiming::instance().tipFadeMs);
    m_fade->start();

    emit tipShown(text);
}

void FancyMessageBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A dark grey plate: the light text stands out from every line of it.
    QLinearGradient back(0, 0, 0, height());
    back.setColorAt(0, QColor(104, 104, 104));
    back.setColorAt(1, QColor(56, 56, 56));
    painter.setPen(QColor(127, 127, 127));
    painter.setBrush(back);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(QColor(222, 222, 222));
    painter.setFont(tipFont());
    painter.drawText(rect().adjusted(kWidthMargin / 2, 0, -kWidthMargin / 2, 0),
                     Qt::AlignCenter | Qt::TextWordWrap, text());
}
