// Sizes a table's columns to their fixed widths, their headers and their texts, so that a column
// of buttons stays in view without scrolling sideways. Names the operator gives widen their
// column only over room the view has left, and the first of them takes what remains. Where the
// view is too narrow, the columns of the program's texts and buttons give up the room they do not
// fill first, then the names, each down to what its header needs to show its text whole: a name
// is then shortened, whole in its tip. Refitted when rows come or change, when the rows are
// sorted, when the view is shown and when it is resized.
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
    // Each column's width with room to spare, the least it may be given where room is short, and
    // the width that shows its texts whole.
    void measure(QList<int>& wanted, QList<int>& least, QList<int>& whole) const;

    QTableView* m_table;
    // Compared by address only: a table going away still sends events from its children.
    QWidget* m_viewport;
    QList<int> m_widths;
    QList<int> m_names;
    bool m_pending = false;
};
