#include "cfancydialog.h"

#include "compositor.h"
#include "cwindow.h"
#include "cwindowplacement.h"

#include <QBitmap>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double kVeilOpacity = 0.5;
constexpr QSize kVeilSize(400, 300);
constexpr QSize kFrameMinimumSize(400, 300);
constexpr int kFrameCornerRadius = 15;
} // namespace

CFancyDialog::CFancyDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_frame(new CWindow(this))
{
    setWindowOpacity(kVeilOpacity);
    resize(kVeilSize);
    // Without a compositor the veil would be an opaque sheet: the dialog stays modal and
    // keeps its geometry, but only the frame window reaches the screen.
    if (!compositorRuns())
        setAttribute(Qt::WA_DontShowOnScreen);
    m_frame->setContentsMargins(6, 38, 6, 6);
    m_frame->setMinimumSize(kFrameMinimumSize);
    m_frame->resize(400, 30);
    m_frame->installEventFilter(this);
    CWindowPlacement::install(this);
}

bool CFancyDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_frame && event->type() == QEvent::Resize) {
        QBitmap mask(m_frame->size());
        mask.fill(Qt::color0);
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(mask.rect()), kFrameCornerRadius, kFrameCornerRadius);
        painter.fillPath(path, Qt::color1);
        painter.end();
        m_frame->setMask(mask);
    }
    return QDialog::eventFilter(watched, event);
}

void CFancyDialog::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Qt::darkGray);
}

void CFancyDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    centreFrame();
}

void CFancyDialog::showEvent(QShowEvent* event)
{
    // The dialog may just have been placed (centred on its parent or the screen), after the
    // resize that placed the frame.
    QDialog::showEvent(event);
    centreFrame();
    m_frame->show();
}

void CFancyDialog::centreFrame()
{
    const QSize room = size() - m_frame->size();
    m_frame->move(pos() + QPoint(room.width() / 2, room.height() / 2));
}

void CFancyDialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    m_frame->hide();
}
