// The motion grid drawn over a captured picture of the channel: a click toggles a cell, a drag
// selects the cells between the pressed one and the pointer (below-right) or clears them.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>

class CMotionDetectArea : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxCells = 36;

    CMotionDetectArea(QWidget* parent, int width, int height);

    // Keeps the picture it had when the file cannot be read.
    void loadPicture(const QString& path);
    // Accepts 1 to 36 rows and columns only; otherwise keeps size and cells.
    bool setGrid(quint16 rows, quint16 columns);
    void setCell(int row, int column, bool selected);
    bool cellValue(int row, int column) const;

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    const QString& picturePath() const { return m_path; }
    // Where a cell is drawn; the last row and column take the rest of the widget.
    QRect cellRect(int row, int column) const;
    // The cell under a point as (column, row), or (-1, -1); a border belongs to the upper or
    // left cell.
    QPoint cellAt(QPoint point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_path;
    QImage m_picture;
    int m_columns = 16;
    int m_rows = 12;
    std::array<std::array<bool, kMaxCells>, kMaxCells> m_cells{};
    int m_cellWidth;
    int m_cellHeight;
    int m_width;
    int m_height;
    QRect m_area;
    QPoint m_pressed{-1, -1};
    QPoint m_lastPos;
};
