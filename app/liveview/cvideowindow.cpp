#include "cvideowindow.h"

#include "cvideowidget.h"

#include <QGridLayout>
#include <cmath>

namespace {

// The split layouts that are not a plain square grid: cell 0 large or wide.
QList<QRect> specialPlacement(int n)
{
    QList<QRect> places;
    const auto row = [&places](int y, int from, int count) {
        for (int x = from; x < from + count; ++x)
            places.append(QRect(x, y, 1, 1));
    };
    switch (n) {
    case 5:
        places.append(QRect(0, 1, 4, 1));
        row(0, 0, 4);
        break;
    case 6:
        places = {QRect(0, 0, 2, 2), QRect(2, 0, 1, 1), QRect(2, 1, 1, 1)};
        row(2, 0, 3);
        break;
    case 8:
        places = {QRect(0, 0, 3, 3), QRect(3, 0, 1, 1), QRect(3, 1, 1, 1), QRect(3, 2, 1, 1)};
        row(3, 0, 4);
        break;
    case 13:
        places.append(QRect(1, 1, 2, 2));
        row(0, 0, 4);
        places += {QRect(0, 1, 1, 1), QRect(3, 1, 1, 1), QRect(0, 2, 1, 1), QRect(3, 2, 1, 1)};
        row(3, 0, 4);
        break;
    case 20:
        places = {QRect(0, 0, 3, 3), QRect(3, 0, 3, 3)};
        for (int y = 3; y < 6; ++y)
            row(y, 0, 6);
        break;
    default:
        break;
    }
    return places;
}

} // namespace

CVideoWindow::CVideoWindow(QWidget* parent) : QFrame(parent) {}

QList<QRect> CVideoWindow::placement(int n)
{
    QList<QRect> places = specialPlacement(n);
    if (!places.isEmpty() || n <= 0)
        return places;
    const int side = int(std::sqrt(double(n)));
    for (int i = 0; i < n; ++i)
        places.append(QRect(i % side, i / side, 1, 1));
    return places;
}

void CVideoWindow::addCell(CVideoWidget* cell)
{
    m_cells.append(cell);
}

void CVideoWindow::setShownCount(int n)
{
    const int shown = qMin(n, int(m_cells.size()));
    if (shown == m_shown)
        return;
    m_shown = shown;
    m_mode = shown == 1 ? SingleMode : GridMode;
}

// The page is hidden while its layout is rebuilt, so it is not redrawn for every cell placed.
void CVideoWindow::updateLayout()
{
    const bool wasVisible = isVisible();
    if (wasVisible)
        hide();
    delete m_grid;
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(0);
    const QList<QRect> places = placement(m_shown);
    for (int i = 0; i < m_shown; ++i) {
        const QRect& at = places.at(i);
        m_grid->addWidget(m_cells.at(i), at.y(), at.x(), at.height(), at.width());
    }
    shareRoom(nullptr);
    for (qsizetype i = 0; i < m_cells.size(); ++i)
        m_cells.at(i)->setVisible(i < m_shown);
    if (wasVisible)
        show();
}

// Without a cell given every row and column gets an equal share, also those only a large cell
// spans, which the grid layout would otherwise squeeze to nothing. With one, only the rows and
// columns it spans get room: it fills the page.
void CVideoWindow::shareRoom(const CVideoWidget* only)
{
    if (!m_grid)
        return;
    QRect span(0, 0, m_grid->columnCount(), m_grid->rowCount());
    if (only) {
        int row = 0, column = 0, rows = 0, columns = 0;
        const int item = m_grid->indexOf(only);
        if (item >= 0)
            m_grid->getItemPosition(item, &row, &column, &rows, &columns);
        span = QRect(column, row, columns, rows);
    }
    for (int row = 0; row < m_grid->rowCount(); ++row)
        m_grid->setRowStretch(row, row >= span.top() && row <= span.bottom() ? 1 : 0);
    for (int column = 0; column < m_grid->columnCount(); ++column)
        m_grid->setColumnStretch(column, column >= span.left() && column <= span.right() ? 1 : 0);
}

void CVideoWindow::changeShowMode(void* handle)
{
    if (m_mode == SingleMode)
        return;
    const bool wasHidden = isHidden();
    hide();
    if (m_mode == GridMode) {
        const CVideoWidget* maximised = nullptr;
        for (CVideoWidget* cell : m_cells) {
            cell->setVisible(cell->renderHandle() == handle);
            if (cell->renderHandle() == handle)
                maximised = cell;
        }
        shareRoom(maximised);
        m_mode = MaximisedMode;
    } else {
        for (int i = 0; i < m_shown; ++i)
            m_cells.at(i)->setVisible(true);
        shareRoom(nullptr);
        m_mode = GridMode;
    }
    if (!wasHidden)
        show();
}
