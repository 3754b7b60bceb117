/*
 * Gives a dialog its painted title band and rounded outline. After frame has set the dialog up, a
 * filter object owned by the dialog paints the band ahead of the dialog's own paint handler and
 * cuts the mask anew on each resize. The two drawing functions keep no state and read size, title
 * and palette from the dialog at each call.
 */
#include "ctitlebanddialog.h"

#include "cfreespotmover.h"
#include "cwindowplacement.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRegion>
#include <QWidget>

namespace {
constexpr int kBandLineHeight = 3;
// 38 - 3 = 35: the band fills rows 1 to 35 and the line rows 35 to 37, so content can start at row
// 38.
constexpr int kTitleBandHeight = CTitleBandDialog::kBandBottom - kBandLineHeight;
constexpr qreal kCornerRadius = 15;

// The band goes under the dialog's own painting, the outline follows its size.
class BandPainter : public QObject
{
public:
    explicit BandPainter(QWidget* dialog) : QObject(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint)
            CTitleBandDialog::paintTitleBand(dialog);
        else if (event->type() == QEvent::Resize)
            CTitleBandDialog::maskRoundedCorners(dialog);
        // The event must go on to the dialog; true would swallow its own painting and resizing.
        return false;
    }
};
} // namespace

void CTitleBandDialog::paintTitleBand(QWidget* dialog, const QColor& bandEnd)
{
    // Qt allows a painter on a widget only during its paint event, so call this from there.
    QPainter painter(dialog);
    // The gradient is 65 pixels long but the band stops at row 35, so the lowest row is just over
    // halfway to bandEnd: from 233 towards 158 it reaches about 192.
    QLinearGradient band(0, 0, 0, 65);
    band.setColorAt(0, QColor(233, 233, 233));
    band.setColorAt(1, bandEnd);
    const QRect title(1, 1, dialog->width() - 2, kTitleBandHeight);
    painter.fillRect(title, band);
    painter.setOpacity(0.6);
    painter.fillRect(QRect(1, kTitleBandHeight, dialog->width() - 2, kBandLineHeight), Qt::gray);
    painter.setOpacity(1);
    QFont font = painter.font();
    font.setPointSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(title, Qt::AlignCenter, dialog->windowTitle());
    // Drawn inside the rounded mask so that the cut corners keep their edge too.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(dialog->palette().color(QPalette::WindowText), 1));
    painter.setBrush(Qt::NoBrush);
    // The half pixel inset puts the one pixel pen on whole pixels, inside the widget.
    painter.drawRoundedRect(QRectF(dialog->rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius,
                            kCornerRadius);
}

void CTitleBandDialog::maskRoundedCorners(QWidget* dialog)
{
    QPainterPath outline;
    outline.addRoundedRect(QRectF(dialog->rect()), kCornerRadius, kCornerRadius);
    dialog->setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void CTitleBandDialog::frame(QWidget* dialog)
{
    // Changing the flags hides a window already shown, so frame belongs before show.
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    const QMargins margins = dialog->contentsMargins();
    // The band height is added to the present margin, so a second call would push the content down
    // again.
    dialog->setContentsMargins(margins.left(), margins.top() + kBandBottom, margins.right(),
                               margins.bottom());
    // A form placed by hand keeps its children where it put them, below the band.
    if (!dialog->layout()) {
        // Direct children are enough, as deeper ones move with their parents.
        for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->move(child->pos() + QPoint(0, kBandBottom));
    }
    dialog->installEventFilter(new BandPainter(dialog));
    CFreeSpotMover::install(dialog);
    CWindowPlacement::install(dialog);
}
