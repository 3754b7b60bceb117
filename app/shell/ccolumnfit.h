// Gives a table's columns their fixed widths, the last one stretching over the room left, so that
// a column of buttons at the end stays in view without scrolling sideways. A column is never
// narrower than its header, nor one of the program's texts narrower than its texts; names the
// operator gives never widen their column past the view: they take spare room up to their whole
// width and are shortened beyond it, whole in their tip. Where the view is too narrow for every
// column, the names give up their room first, then the texts, and the last column keeps its own.
// Refitted when rows come or change, when the view is shown and when it is resized.
#pragma once

#include <QList>
#include <QObject>

class QTableView;
class QWidget;

class CColumnFit : public QObject
{
    Q_OBJECT

public:
    // The table takes the rule for its life; its model must be set. widths: the fixed width of
    // each column; nameColumns: the columns that show names the operator gives.
    static void apply(QTableView* table, const QList<int>& widths, const QList<int>& nameColumns);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CColumnFit(QTableView* table, const QList<int>& widths, const QList<int>& nameColumns);

    void fit();
    void fitLater();
    // The width each shown column asks for, and the least it may be given where room is short.
    void measure(QList<int>& wanted, QList<int>& least, QList<int>& whole) const;

    QTableView* m_table;
    // Compared by address only: a table going away still sends events from its children.
    QWidget* m_viewport;
    QList<int> m_widths;
    QList<int> m_names;
    bool m_pending = false;
};
