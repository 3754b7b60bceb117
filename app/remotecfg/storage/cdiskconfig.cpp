/*
 * Lists the partitions of the device's disks in a table that cannot be edited. The constructor
 * builds the table, its model and a column of disabled buttons; each load() then empties the model
 * and fills it from the record, adding up the sizes on the way. The first row is reserved before
 * the partitions are read and gets its sums after them. Nothing flows back to the record, so
 * saving only leaves the page.
 */
#include "cdiskconfig.h"

#include "ccolumnfit.h"
#include "cconfigpagelayout.h"
#include "cconfigpageregistry.h"
#include "cdeviceconfigwidget.h"
#include "storagepages.h"

#include <QDateTime>
#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace {

constexpr int kMegabytesPerGigabyte = 1024;

struct Column
{
    const char* title;
    int width;
};

// The entries must stand in the order of ColumnIndex: the position here sets the title and width,
// the enum decides which cell load() fills.
const Column COLUMNS[] = {
    {QT_TRANSLATE_NOOP("CDiskConfig", "No."), 60},
    {QT_TRANSLATE_NOOP("CDiskConfig", "Type"), 80},
    {QT_TRANSLATE_NOOP("CDiskConfig", "Status"), 80},
    {QT_TRANSLATE_NOOP("CDiskConfig", "Total Size"), 70},
    {QT_TRANSLATE_NOOP("CDiskConfig", "Free Size"), 70},
    {QT_TRANSLATE_NOOP("CDiskConfig", "Record StartTime"), 130},
    {QT_TRANSLATE_NOOP("CDiskConfig", "Record EndTime"), 130},
};

// Positions in COLUMNS, counted from 0. A new column needs an entry at the same place in both.
enum ColumnIndex
{
    NumberColumn,
    TypeColumn,
    StatusColumn,
    TotalColumn,
    FreeColumn,
    StartTimeColumn,
    EndTimeColumn,
};

struct DiskButton
{
    const char* name;
    const char* text;
};

const DiskButton DISK_BUTTONS[] = {
    {"toolButtonRWDisk", QT_TRANSLATE_NOOP("CDiskConfig", "R/W Disk")},
    {"toolButtonSnapshotDisk", QT_TRANSLATE_NOOP("CDiskConfig", "Snapshot Disk")},
    {"toolButtonReadOnlyDisk", QT_TRANSLATE_NOOP("CDiskConfig", "Read Only Disk")},
    {"toolButtonRedundantDisk", QT_TRANSLATE_NOOP("CDiskConfig", "Redundant Disk")},
    {"toolButtonFormat", QT_TRANSLATE_NOOP("CDiskConfig", "Format")},
    {"toolButtonRecover", QT_TRANSLATE_NOOP("CDiskConfig", "Recover")},
    {"toolButtonPartition", QT_TRANSLATE_NOOP("CDiskConfig", "Partition")},
};

// Type 2 has no text of its own and falls to the default, together with every value outside 0 to
// 4.
QString typeText(int32_t type)
{
    switch (type) {
    case 0:
        return CDiskConfig::tr("Read/Wirte");
    case 1:
        return CDiskConfig::tr("Read Only");
    case 3:
        return CDiskConfig::tr("Redundant");
    case 4:
        return CDiskConfig::tr("Snapshot");
    default:
        return CDiskConfig::tr("Unknow");
    }
}

QString statusText(int32_t status)
{
    // Only 0 is normal; every other value, negative ones included, shows as an error.
    return status == 0 ? CDiskConfig::tr("Normal") : CDiskConfig::tr("Error");
}

} // namespace

CDiskConfig::CDiskConfig(QWidget* parent) : CRecordPage(OVK_CFG_DISK_INFO, parent)
{
    setObjectName(QStringLiteral("CDiskConfig"));
    auto* frame = new CConfigPageLayout(this);
    auto* layout = new QHBoxLayout;
    frame->addForm(layout);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tableViewDisk"));
    layout->addWidget(m_table, 1);
    auto* buttons = new QVBoxLayout;
    layout->addLayout(buttons);
    for (const DiskButton& entry : DISK_BUTTONS) {
        auto* button = new QToolButton(this);
        button->setText(tr(entry.text));
        // The buttons are shown but stay disabled, and no signal of theirs is connected.
        button->setEnabled(false);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The skin styles greyed-out command buttons by this name.
        button->setObjectName(QStringLiteral("EnableToolButton"));
        buttons->addWidget(button);
    }
    buttons->addStretch();
    QToolButton* cancel = frame->addCommand(tr("Cancel"));
    connect(cancel, &QToolButton::clicked, this, &CDiskConfig::returnToMainPanel);

    // Starts with the columns alone; load() adds the rows.
    m_model = new QStandardItemModel(0, int(std::size(COLUMNS)), this);
    QHeaderView* header = m_table->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter);
    // An indicator only: the rows keep the record's order.
    header->setSortIndicatorShown(true);
    header->setSortIndicator(NumberColumn, Qt::AscendingOrder);
    m_table->setEnabled(false);
    // A disabled table cannot be scrolled: the row numbers' room goes to the columns.
    m_table->verticalHeader()->hide();
    for (int i = 0; i < int(std::size(COLUMNS)); ++i)
        m_model->setHorizontalHeaderItem(i, new QStandardItem(tr(COLUMNS[i].title)));
    // Has to come before the widths are applied, since a table without a model has no columns to
    // size.
    m_table->setModel(m_model);
    // Large sizes and the dates of some languages' fonts need more than a column's own width.
    QList<int> widths;
    for (const Column& column : COLUMNS)
        widths << column.width;
    CColumnFit::apply(m_table, widths, {});
}

QString CDiskConfig::sizeText(qint64 megabytes)
{
    // The unit changes at exactly 1024: 1023 gives "1023MB", 1024 gives "1.00GB" and 1536 gives
    // "1.50GB".
    if (megabytes >= kMegabytesPerGigabyte)
        return QString::asprintf("%0.2fGB", double(megabytes) / kMegabytesPerGigabyte);
    return QStringLiteral("%1MB").arg(megabytes);
}

QString CDiskConfig::timeText(const MorrowDateTime& time)
{
    // Qt decides what odd values show. An invalid date, such as month 13, makes the whole value
    // invalid and the text empty; a valid date with an invalid time, such as hour 25, shows
    // midnight.
    return QDateTime(QDate(time.year, time.month, time.day),
                     QTime(time.hour, time.minute, time.second))
        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

void CDiskConfig::onSaveConfig()
{
    emit returnToMainPanel();
}

void CDiskConfig::setCell(int row, int column, const QString& text)
{
    // The model takes ownership of the item and deletes the one it replaces, so nothing is freed
    // here.
    auto* item = new QStandardItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    m_model->setItem(row, column, item);
}

void CDiskConfig::load(const SDK_StorageDeviceInformationAll& record)
{
    qDebug() << "Update StorageInfo";
    const SDK_StorageDeviceInformationAll disks = record;
    // Removes the rows only; clear() would take the column titles set by the constructor as well.
    m_model->removeRows(0, m_model->rowCount());
    // Row 0 is kept for the sums, so the partitions start at row 1.
    m_model->insertRow(0);
    setCell(0, NumberColumn, tr("All"));
    setCell(0, TypeColumn, tr("--"));
    // 64 bits: the sizes of 32 partitions overflow 32.
    qint64 total = 0;
    qint64 free = 0;
    // Counts beyond the record's room show what it holds.
    const int diskCount = std::clamp<int32_t>(disks.diskCount, 0, int32_t(std::size(disks.disks)));
    for (int i = 0; i < diskCount; ++i) {
        const SDK_StorageDisk& disk = disks.disks[i];
        // The same limit for each disk: a negative count gives no rows, and one that is too large
        // stops at the end of the array.
        const int partitionCount =
            std::clamp<int32_t>(disk.partitionCount, 0, int32_t(std::size(disk.partitions)));
        for (int j = 0; j < partitionCount; ++j) {
            const SDK_StoragePartition& partition = disk.partitions[j];
            // The row count before the insertion is the index of the new last row, which carries
            // on across disks.
            const int row = m_model->rowCount();
            m_model->insertRow(row);
            // Both numbers are shown from 1: the second partition (j = 1) of disk number 0 reads
            // "1-2". The disk number is widened first so that adding 1 cannot overflow.
            setCell(row, NumberColumn,
                    QStringLiteral("%1-%2").arg(qint64(disk.diskNumber) + 1).arg(j + 1));
            setCell(row, TypeColumn, typeText(partition.type));
            setCell(row, StatusColumn, statusText(partition.status));
            setCell(row, TotalColumn, sizeText(partition.totalSizeMb));
            setCell(row, FreeColumn, sizeText(partition.freeSizeMb));
            setCell(row, StartTimeColumn, timeText(partition.startTime));
            setCell(row, EndTimeColumn, timeText(partition.endTime));
            // Every listed partition counts, whatever its type or status, so the sums include
            // redundant, snapshot and failed ones.
            total += partition.totalSizeMb;
            free += partition.freeSizeMb;
        }
    }
    // Only now are the sums complete. The status and time cells of this row stay empty.
    setCell(0, TotalColumn, sizeText(total));
    setCell(0, FreeColumn, sizeText(free));
}

ConfigPageRegistration diskConfigPage()
{
    // The page needs nothing relayed from the window, hence the null last member.
    return {DiskFunction, &CConfigPageRegistry::build<CDiskConfig>, nullptr};
}
