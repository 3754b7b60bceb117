/*
 * Shows the count of unprocessed alarms beside an animation in a small frameless window that stays
 * on top. Each count update sets the number, its colour and whether the animation runs, and a rise
 * also brings the tip forward. The left button drags the tip, with the grab point kept from press
 * to move; a double click asks for the alarm list through showFunction, and the right button
 * offers to hide the tip.
 */
#include "cdesktopinfotipwidget.h"

#include "cscreenplace.h"
#include "cstayontop.h"
#include "skin.h"

#include <QBitmap>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal kOpacity = 0.85;
constexpr int kInitialWidth = 141;
constexpr int kInitialHeight = 45;
constexpr int kCountPointSize = 28;
constexpr int kTipCornerRadius = 27;

// Where the cursor grabbed the tip, relative to its frame; one for the whole program.
QPoint& dragOffset()
{
    static QPoint offset;
    return offset;
}

// The program's style sheet gives every widget its text colour, which a palette cannot beat; the
// label's own sheet can.
void setTextColour(QLabel* label, const QColor& colour)
{
    // The colour goes in as hex text: red gives "color: #ff0000;".
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}
} // namespace

CDesktopInfoTipWidget::CDesktopInfoTipWidget(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint),
      m_movie(std::make_unique<QMovie>(skinPath() + QStringLiteral("/image/alarmtip.gif"))),
      m_onTop(CStayOnTop::install(this))
{
    setObjectName(QStringLiteral("DesktopInfoTipWidget"));
    setAttribute(Qt::WA_StyledBackground);
    setWindowOpacity(kOpacity);
    resize(kInitialWidth, kInitialHeight);

    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(0, 0, 0, 0);
    m_movieLabel = new QLabel(this);
    m_movieLabel->setAlignment(Qt::AlignCenter);
    grid->addWidget(m_movieLabel, 0, 2);
    m_info = new QLabel(QStringLiteral("0"), this);
    m_info->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Arial"), kCountPointSize);
    font.setBold(true);
    m_info->setFont(font);
    grid->addWidget(m_info, 0, 3);

    // Starting the movie loads its first frame, whose height then becomes the tip's fixed height
    // in place of kInitialHeight. It is stopped again at once, as it should run only while alarms
    // wait.
    m_movie->start();
    const QSize frame = m_movie->currentImage().size();
    m_movie->stop();
    // The label does not own the movie; m_movie does.
    m_movieLabel->setMovie(m_movie.get());
    m_movieLabel->setObjectName(QStringLiteral("DesktopInfoForwordMovie"));
    m_info->setObjectName(QStringLiteral("DesktopInfoLabel"));
    m_movieLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedHeight(frame.height());

    setToolTip(tr("Double click to see the messages"));
}

CDesktopInfoTipWidget::~CDesktopInfoTipWidget() = default;

void CDesktopInfoTipWidget::onUpdateUnprocessedInfoNum(int, int unprocessed)
{
    // Compared before the old count is overwritten. A change from 3 to 5 brings the tip forward;
    // from 5 to 4 only the number changes.
    const bool newAlarm = unprocessed > m_unprocessed;
    m_unprocessed = unprocessed;
    if (unprocessed <= 0) {
        setTextColour(m_info, Qt::black);
        m_info->setText(QStringLiteral("0"));
        m_movie->stop();
    } else {
        setTextColour(m_info, Qt::red);
        m_info->setText(QString::number(unprocessed));
        m_movie->start();
    }
    if (newAlarm)
        m_onTop->bringForward();
}

void CDesktopInfoTipWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Both points are in screen coordinates. A grab at (510, 305) on a tip at (500, 300) keeps
        // (10, 5), so a move to (600, 400) asks for (590, 395).
        dragOffset() = event->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
    } else if (event->button() == Qt::RightButton) {
        QMenu menu(this);
        menu.addAction(tr("Hide"), this, &QWidget::hide);
        menu.exec(QCursor::pos());
    }
}

void CDesktopInfoTipWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click comes here and not to mousePressEvent, so the drag offset
    // stays that of the first press.
    if (event->buttons() & Qt::LeftButton)
        emit showFunction(kAlarmListPage);
}

void CDesktopInfoTipWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        // Dragged to the screen's edge, the tip stops there, wholly on the screen.
        move(CScreenPlace::onScreen(
                 QRect(event->globalPosition().toPoint() - dragOffset(), frameGeometry().size()))
                 .topLeft());
        event->accept();
    }
}

// Curved corners: only the rounded shape of the tip is part of the window.
void CDesktopInfoTipWidget::resizeEvent(QResizeEvent* event)
{
    // The mask follows the size, so it is rebuilt on each resize: color0 pixels are cut from the
    // window, color1 pixels stay. The painter must end before the bitmap is used.
    QBitmap shape(size());
    shape.fill(Qt::color0);
    QPainter painter(&shape);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kTipCornerRadius, kTipCornerRadius);
    painter.fillPath(path, Qt::color1);
    painter.end();
    setMask(shape);
    QWidget::resizeEvent(event);
}
