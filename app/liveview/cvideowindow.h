// One page of a grid container: lays out the first cells of its list in a split layout and
// maximises one of them on a double click.
#pragma once

#include <QFrame>
#include <QList>
#include <QRect>

class CVideoWidget;
class QGridLayout;

class CVideoWindow : public QFrame
{
    Q_OBJECT

public:
    enum ShowMode
    {
        GridMode = 0,
        SingleMode = 1,
        MaximisedMode = 2,
    };

    explicit CVideoWindow(QWidget* parent);

    // Where cell i of n shown goes: column, row, columns spanned and rows spanned, as x, y,
    // width and height.
    static QList<QRect> placement(int n);

    void addCell(CVideoWidget* cell);
    const QList<CVideoWidget*>& cells() const { return m_cells; }
    int shownCount() const { return m_shown; }
    // Shows the first n cells, as many as there are; a new count resets the show mode.
    void setShownCount(int n);
    int showMode() const { return m_mode; }
    QGridLayout* gridLayout() const { return m_grid; }

    // Maximises the cell of the handle, or restores the grid when one is maximised.
    void changeShowMode(void* handle);

public slots:
    virtual void updateLayout();

private:
    void shareRoom(const CVideoWidget* only);

    QGridLayout* m_grid = nullptr;
    QList<CVideoWidget*> m_cells;
    int m_shown = 0;
    int m_mode = GridMode;
};
