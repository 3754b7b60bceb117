// Keeps a "Select All" box over a list of check boxes in step with them: ticked while every row
// of the list is ticked, unticked otherwise. Ticking or unticking the box still goes to its
// owner, which ticks or clears the rows; the box's own changes to follow the rows do not.
#pragma once

#include <QObject>

class QAbstractItemModel;
class QCheckBox;

class CSelectAllBox : public QObject
{
    Q_OBJECT

public:
    // The box follows the check states of the model's column from now on, for its life.
    static void follow(QCheckBox* box, QAbstractItemModel* model, int column = 0);

private:
    CSelectAllBox(QCheckBox* box, QAbstractItemModel* model, int column);

    bool allTicked() const;
    void showRows();

    QCheckBox* m_box;
    QAbstractItemModel* m_model;
    int m_column;
};
