// Sizes a table's columns to their header and cell texts, each never under a least width, and
// gives the room the view has left to one chosen column, so that a column of buttons takes no
// space it does not need. Where that room is too little, the chosen column narrows down to its
// header and its cells, long names as a rule, are shortened: they push no column out of view,
// and no header is cut. Refitted when rows come or change, when the view is shown and when it is
// resized.
#pragma once

#include <QList>
#include <QObject>

class QTableView;
class QWidget;

class CColumnFit : public QObject
{
    Q_OBJECT

public:
    // The table takes the rule for its life; its model must be set.
    static void apply(QTableView* table, const QList<int>& leastWidths, int roomColumn);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CColumnFit(QTableView* table, const QList<int>& leastWidths, int roomColumn);

    void fit();
    void fitLater();

    QTableView* m_table;
    // Compared by address only: a table going away still sends events from its children.
    QWidget* m_viewport;
    QList<int> m_least;
    int m_roomColumn;
    bool m_pending = false;
};
