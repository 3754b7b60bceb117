/*
 * Draws a grid of on/off cells over a picture and lets the mouse edit them. Cells live in a fixed
 * 36 by 36 array, of which the current rows and columns are drawn. A press records its cell in
 * m_pressed and toggles it; later moves fill or clear the rectangle between that cell and the
 * pointer, and the release repaints. None of loadPicture(), setGrid() and setCell() asks for a
 * repaint.
 */
#include "cmotiondetectarea.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace {

const QColor kSelected(143, 197, 254);

// The band of `length` split into `count` equal parts that holds `at`, ends included, the last
// band reaching `length`; the first such band wins, so a border goes to the lower index.
int band(int at, int length, int count)
{
    // A count of 0 would divide by zero below.
    if (count <= 0 || at < 0)
        return -1;
    const int step = length / count;
    for (int i = 0; i < count; ++i) {
        // With length 100 and count 16 the step is 6: position 6 falls in band 0, and band 15 runs
        // from 90 to 100.
        const int end = i == count - 1 ? length : (i + 1) * step;
        if (at >= i * step && at <= end)
            return i;
    }
    return -1;
}

// Checks against the array and not the current grid, so a cell outside the drawn rows and columns
// can still be set and read.
bool inGrid(int row, int column)
{
    return row >= 0 && row < CMotionDetectArea::kMaxCells && column >= 0 &&
           column < CMotionDetectArea::kMaxCells;
}

} // namespace

// The divisors 16 and 12 must match the initial values of m_columns and m_rows.
CMotionDetectArea::CMotionDetectArea(QWidget* parent, int width, int height)
    : QWidget(parent), m_cellWidth(width / 16), m_cellHeight(height / 12), m_width(width),
      m_height(height), m_area(0, 0, width, height)
{
    resize(width, height);
}

void CMotionDetectArea::loadPicture(const QString& path)
{
    // Kept even if the read fails, so picturePath() names the last file asked for.
    m_path = path;
    QImage picture(path);
    if (!picture.isNull())
        m_picture = std::move(picture);
}

bool CMotionDetectArea::setGrid(quint16 rows, quint16 columns)
{
    if (rows < 1 || rows > kMaxCells || columns < 1 || columns > kMaxCells)
        return false;
    m_rows = rows;
    m_columns = columns;
    m_height = height();
    m_width = width();
    m_cellHeight = m_height / m_rows;
    m_cellWidth = m_width / m_columns;
    return true;
}

void CMotionDetectArea::setCell(int row, int column, bool selected)
{
    if (inGrid(row, column))
        m_cells[size_t(row)][size_t(column)] = selected;
}

bool CMotionDetectArea::cellValue(int row, int column) const
{
    return inGrid(row, column) && m_cells[size_t(row)][size_t(column)];
}

QRect CMotionDetectArea::cellRect(int row, int column) const
{
    // A width of 350 with 16 columns gives cells of 21; the last starts at 315 and is 35 wide.
    const int x = column * m_cellWidth;
    const int y = row * m_cellHeight;
    const int w = column == m_columns - 1 ? m_width - x : m_cellWidth;
    const int h = row == m_rows - 1 ? m_height - y : m_cellHeight;
    return QRect(x, y, w, h);
}

QPoint CMotionDetectArea::cellAt(QPoint point) const
{
    const int row = band(point.y() - m_area.y(), m_area.height(), m_rows);
    const int column = band(point.x() - m_area.x(), m_area.width(), m_columns);
    if (row < 0 || column < 0)
        return QPoint(-1, -1);
    // Column first, so callers pass y() as the row and x() as the column.
    return QPoint(column, row);
}

void CMotionDetectArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_picture.isNull())
        painter.drawImage(m_area, m_picture);
    painter.setPen(QPen(Qt::white, 3));
    for (int i = 0; i < m_rows; ++i) {
        for (int j = 0; j < m_columns; ++j) {
            const QRect cell = cellRect(i, j);
            if (cellValue(i, j))
                painter.fillRect(cell, kSelected);
            painter.drawRect(cell);
        }
    }
}

void CMotionDetectArea::mousePressEvent(QMouseEvent* event)
{
    m_lastPos = event->position().toPoint();
    // A press outside the grid stores (-1, -1), which makes the whole drag do nothing.
    m_pressed = cellAt(m_lastPos);
    if (m_pressed.x() >= 0)
        setCell(m_pressed.y(), m_pressed.x(), !cellValue(m_pressed.y(), m_pressed.x()));
}

void CMotionDetectArea::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton)
        return;
    const QPoint pos = event->position().toPoint();
    // Skips moves of at most one cell size on both axes since the last handled position, which
    // spares a repaint for each small step.
    if (std::abs(pos.x() - m_lastPos.x()) <= m_cellWidth &&
        std::abs(pos.y() - m_lastPos.y()) <= m_cellHeight)
        return;
    m_lastPos = pos;
    const QPoint cell = cellAt(pos);
    if (cell.x() < 0 || m_pressed.x() < 0)
        return;
    // Pressed at row 2, column 2: a pointer at row 4, column 5 selects rows 2 to 4 and columns 2
    // to 5, while one at row 2, column 5 clears.
    const bool select = cell.y() > m_pressed.y() && cell.x() > m_pressed.x();
    const int top = std::min(m_pressed.y(), cell.y());
    const int bottom = std::max(m_pressed.y(), cell.y());
    const int left = std::min(m_pressed.x(), cell.x());
    const int right = std::max(m_pressed.x(), cell.x());
    for (int i = top; i <= bottom; ++i) {
        for (int j = left; j <= right; ++j)
            setCell(i, j, select);
    }
    repaint();
}

void CMotionDetectArea::mouseReleaseEvent(QMouseEvent*)
{
    repaint();
}
