/*
 * Shows rows of coloured time spans under a common ruler and turns mouse input into scrolling,
 * zooming and clicks. The ruler and the row widgets receive the mouse events, so the panel watches
 * them through eventFilter. Rows store times, not pixels, and convert them through the ruler as
 * they paint; a scroll or zoom therefore has to repaint the rows too. A row's index is the same in
 * m_rows, m_rowNames and the list, which addRow keeps in step.
 */
#include "ctimepanel.h"

#include "ctimeaxle.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeWidget>
#include <QWheelEvent>
#include <cmath>

namespace {

constexpr int kNameColumnWidth = 150;
constexpr int kInitialRows = 4;
// A press and release closer than this count as a click, not a drag.
constexpr double kClickDistance = 5;

} // namespace

CTimePanelItem::CTimePanelItem(QWidget* parent) : QFrame(parent)
{
    setFixedHeight(24);
}

void CTimePanelItem::addTime(const QDateTime& begin, const QDateTime& end, const QColor& colour)
{
    m_spans.append({begin, end, colour});
}

void CTimePanelItem::setCurrentTime(const QDateTime& time)
{
    m_currentTime = time;
    update();
}

void CTimePanelItem::clear()
{
    m_spans.clear();
    m_currentTime = QDateTime();
}

QDateTime CTimePanelItem::cursorTime() const
{
    // Without a time of its own the cursor follows the ruler: scrolling the centre to another day
    // moves it to that day.
    if (m_currentTime.isValid())
        return m_currentTime;
    const QDate day = m_ruler ? m_ruler->centreTime().date() : QDate();
    return QDateTime(day, QTime(0, 0, 1));
}

void CTimePanelItem::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (!m_ruler)
        return;
    QPainter painter(this);
    painter.setOpacity(0.5);
    for (const Span& span : m_spans) {
        QDateTime end = span.end;
        // A span that ends at midnight stays on its day.
        if (end.time() == QTime(0, 0))
            end.setTime(QTime(23, 59, 59));
        const int left = m_ruler->timeToX(span.begin);
        const int right = m_ruler->timeToX(end);
        // A QRect made from two points includes both, so a span with equal ends still fills one
        // pixel column. With the row's height of 24 the fill covers y 0 to 20.
        painter.fillRect(QRect(QPoint(left, 0), QPoint(right, height() - 4)), span.colour);
    }
    painter.setOpacity(1);
    painter.setPen(m_cursorColour);
    const QDateTime cursor = cursorTime();
    const int x = m_ruler->timeToX(cursor);
    painter.drawLine(x, 0, x, height());
    painter.drawText(x, height() / 2, cursor.toString("hh:mm:ss"));
}

CTimePanel::CTimePanel(QWidget* parent)
    : QFrame(parent), m_ruler(new CTimeAxle(this)), m_list(new QTreeWidget(this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_list->setObjectName("TimeLinePanel");
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setIndentation(0);
    m_list->setHeaderHidden(true);
    m_list->setColumnCount(2);
    m_list->header()->setStretchLastSection(true);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    m_list->setColumnWidth(0, kNameColumnWidth);
    m_list->setTextElideMode(Qt::ElideMiddle);
    m_ruler->installEventFilter(this);
    for (int i = 0; i < kInitialRows; ++i)
        addRow();
    // Selected before the connection below is made, so building the panel emits no
    // currentRowChanged.
    m_list->setCurrentItem(m_list->topLevelItem(0));
    connect(m_list, &QTreeWidget::currentItemChanged, this, &CTimePanel::onCurrentChuanged);
}

void CTimePanel::addRow(QString name)
{
    // Only a null name gets a number, such as (1) for the first row; an empty but non-null one is
    // kept.
    if (name.isNull())
        name = tr("(%1)").arg(rowCount() + 1);
    auto* entry = new QTreeWidgetItem(m_list);
    entry->setText(0, name);
    entry->setTextAlignment(0, Qt::AlignCenter);
    auto* row = new CTimePanelItem;
    row->setObjectName(name);
    row->setRuler(m_ruler);
    // The row is not in m_rows yet, so the count is its own index: 0 for the first.
    row->setRowIndex(rowCount());
    row->setMouseTracking(true);
    row->installEventFilter(this);
    m_list->setItemWidget(entry, 1, row);
    m_rows.append(row);
    m_rowNames.append(name);
}

void CTimePanel::setRowText(int row, const QString& text)
{
    QTreeWidgetItem* entry = m_list->topLevelItem(row);
    if (row < 0 || row >= m_rowNames.size() || !entry)
        return;
    // Built from the stored name, so texts do not pile up: row (1) shows "(1) Door", then "(1)
    // Hall", and (1) again for an empty text.
    entry->setText(0,
                   text.isEmpty() ? m_rowNames.at(row) : tr("%1 %2").arg(m_rowNames.at(row), text));
}

void CTimePanel::setDate(const QDate& date)
{
    m_ruler->setDate(date);
}

void CTimePanel::clear(int row)
{
    // The default of -1, like any index out of range, clears every row and restores the names; a
    // single row keeps its label text.
    if (validRow(row)) {
        m_rows.at(row)->clear();
        return;
    }
    for (int i = 0; i < rowCount(); ++i) {
        setRowText(i, QString());
        m_rows.at(i)->clear();
    }
}

void CTimePanel::addTime(int row, const QDateTime& begin, const QDateTime& end,
                         const QColor& colour)
{
    if (!validRow(row))
        return;
    m_rows.at(row)->addTime(begin, end, colour);
    m_rows.at(row)->update();
}

void CTimePanel::setCurrentTime(int row, const QDateTime& time)
{
    if (validRow(row))
        m_rows.at(row)->setCurrentTime(time);
}

void CTimePanel::setCurrentRow(int row)
{
    if (validRow(row))
        m_list->setCurrentItem(m_list->topLevelItem(row));
}

void CTimePanel::onCurrentChuanged(QTreeWidgetItem* item)
{
    emit currentRowChanged(item ? m_list->indexOfTopLevelItem(item) : -1);
}

void CTimePanel::updateHoverText()
{
    m_hoverText = m_ruler->xToTime(m_mousePoint.x()).toString("hh:mm:ss");
}

bool CTimePanel::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_lastPoint = static_cast<QMouseEvent*>(event)->position().toPoint();
        m_dragDistance = 0;
        break;
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        m_mousePoint = mouse->position().toPoint();
        const int dx = m_mousePoint.x() - m_lastPoint.x();
        // Signed steps add up to the net horizontal move since the press: 10 right and 8 back
        // leave 2, which is under kClickDistance and counts as a click.
        m_dragDistance += dx;
        m_lastPoint = m_mousePoint;
        if (mouse->buttons() == Qt::LeftButton) {
            m_ruler->scrollBy(dx);
            for (CTimePanelItem* row : std::as_const(m_rows))
                row->update();
        }
        updateHoverText();
        update();
        break;
    }
    case QEvent::MouseButtonRelease: {
        // Null for the ruler, so a click there reports no time.
        auto* row = qobject_cast<CTimePanelItem*>(watched);
        if (std::abs(m_dragDistance) < kClickDistance && row)
            emit currentTimeChanged(
                row->rowIndex(),
                m_ruler->xToTime(static_cast<QMouseEvent*>(event)->position().toPoint().x()));
        break;
    }
    case QEvent::Wheel: {
        // Qt gives the angle in eighths of a degree, so a usual notch of 120 makes 15; only the
        // sign is used, and each event zooms by one call.
        const int steps = static_cast<QWheelEvent*>(event)->angleDelta().y() / 8;
        if (steps > 0)
            m_ruler->zoomOut();
        else
            m_ruler->zoomIn();
        for (CTimePanelItem* row : std::as_const(m_rows))
            row->update();
        updateHoverText();
        update();
        return true;
    }
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

void CTimePanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const int nameWidth = m_list->columnWidth(0);
    // The ruler starts where the second column does, so that an x in a row and an x on the ruler
    // mean the same time; moving one without the other would shift the spans against the ticks.
    m_ruler->setGeometry(nameWidth, 0, width() - nameWidth, kRulerHeight);
    m_list->setGeometry(0, kRulerHeight, width(), height() - kRulerHeight);
}

void CTimePanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(QRect(1, 1, width(), kRulerHeight), Qt::darkBlue);
    painter.setPen(Qt::gray);
    painter.drawLine(0, kRulerHeight, width(), kRulerHeight);
    if (!m_inside)
        return;
    painter.setPen(QPen(Qt::white, 1, Qt::DashDotLine));
    painter.drawText(m_mousePoint.x() + 127, kRulerHeight, m_hoverText);
    // The mouse point is relative to the ruler or row; the name column's width turns it into a
    // panel x: 200 becomes 350 for a column of 150.
    const int lineX = m_mousePoint.x() + m_list->columnWidth(0);
    painter.drawLine(lineX, kRulerHeight, lineX, height());
}

void CTimePanel::enterEvent(QEnterEvent* event)
{
    QFrame::enterEvent(event);
    m_inside = true;
}

void CTimePanel::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    m_inside = false;
    update();
}
