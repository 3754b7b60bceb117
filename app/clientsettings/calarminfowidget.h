// The alarm list page: the alarms of this run as the item models keep them, the count of
// those not yet processed, marking them processed one by one or all at once, and clearing.
#pragma once

#include "cdropwidget.h"

class QModelIndex;
class QTableView;
class QToolButton;

class CAlarmInfoWidget : public CDropWidget
{
    Q_OBJECT

public:
    explicit CAlarmInfoWidget(QWidget* parent = nullptr);

    QTableView* table() const { return m_table; }
    QToolButton* countButton() const { return m_countButton; }
    QToolButton* clearButton() const { return m_clearButton; }

public slots:
    void onUpdateAlarmNum(int total, int unprocessed);
    void onProcessAllInfo();
    void onItemDoubleClicked(const QModelIndex& index);

protected:
    // The list opens at its newest alarm, the last row: the one the operator was told of.
    void showEvent(QShowEvent* event) override;

private:
    QTableView* m_table;
    QToolButton* m_countButton;
    QToolButton* m_clearButton;
};
