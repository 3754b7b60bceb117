// The device's disks and partitions, read only: one row per partition under a row of the sums.
#pragma once

#include "crecordpage.h"
#include "morrow.h"

class QStandardItemModel;
class QTableView;

class CDiskConfig : public CRecordPage<SDK_StorageDeviceInformationAll>
{
    Q_OBJECT

public:
    explicit CDiskConfig(QWidget* parent = nullptr);

    // "%0.2fGB" from 1024 MB on, "%1MB" below.
    static QString sizeText(qint64 megabytes);
    // The date and time of a recording's start or end, unchecked.
    static QString timeText(const MorrowDateTime& time);

signals:
    void returnToMainPanel();

public slots:
    // Nothing on the page is written back: it only leaves.
    void onSaveConfig() override;

protected:
    void load(const SDK_StorageDeviceInformationAll& record) override;

private:
    void setCell(int row, int column, const QString& text);

    QTableView* m_table;
    QStandardItemModel* m_model;
};
