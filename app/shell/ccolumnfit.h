// Sizes a table's columns to their fixed widths, their headers and their texts, so that no column
// needs a sideways scroll to be seen. Free texts, the names the operator gives and the remarks
// the rows bring, widen their column only over room the view has left, and the first of them
// takes what remains; a table without them gives what remains to its last column. Where the
// view is too narrow, the columns of the program's texts and buttons give up the room they do not
// fill first, then the free texts, each down to what its header needs to show its text whole: a
// free text is then shortened, whole in its tip. A table that a layout places asks it for the
// room its columns need at least. Refitted when rows come or change, when the rows are sorted,
// when the view is shown and when it is resized.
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
    // each column; nameColumns: the columns of free texts, the one to take what remains first.
    static void apply(QTableView* table, const QList<int>& widths, const QList<int>& nameColumns);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CColumnFit(QTableView* table, const QList<int>& widths, const QList<int>& nameColumns);

    void fit();
    void fitLater();
    void askForLeast(const QList<int>& least, const QList<int>& shown);
    // Each column's width with room to spare, the least it may be given where room is short, the
    // least that shortens none of its texts, and the width that shows its texts whole.
    void measure(QList<int>& wanted, QList<int>& least, QList<int>& uncut, QList<int>& whole) const;

    QTableView* m_table;
    // Compared by address only: a table going away still sends events from its children.
    QWidget* m_viewport;
    QList<int> m_widths;
    QList<int> m_names;
    bool m_pending = false;
};
