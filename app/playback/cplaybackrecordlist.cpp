/*
 * Lists found records in a table, plays them, and downloads or reveals their files through one
 * button per row. A search answer becomes a row whose first item keeps the record's fields in data
 * roles, and playing or downloading rebuilds the record from them. Download reports from the
 * gateway find their row by device, channel and path, then change its progress, note and button.
 * Sorting moves rows, so buttons are tied to them by persistent indexes, not by row numbers.
 */
#include "cplaybackrecordlist.h"

#include "ccolumnfit.h"
#include "cfileshower.h"
#include "cgloballogic.h"
#include "citemoperationwidget.h"
#include "citemprocessbardelegate.h"
#include "cmessagebox.h"
#include "ctipname.h"
#include "fancymessagebox.h"
#include "skin.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QPointer>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <cstring>
#include <iterator>

namespace {

constexpr int kRowHeight = 20;
constexpr int kButtonSize = 22;
// Progress is counted in per mille; from this value on a download is complete and its button leads
// to the file.
constexpr int kDone = 1000;
// The length column fits its longest text with a percentage.
const int kColumnWidths[] = {120, 120, 120, 150, 150, 160, 25};

} // namespace

CPlaybackRecordList::CPlaybackRecordList(int windowBase, QWidget* parent)
    : CPlaybackRecordBase(windowBase, parent),
      m_model(new QStandardItemModel(0, ColumnCount, this)), m_table(new QTableView(this)),
      m_buttons(new QButtonGroup(this)), m_ownShower(std::make_unique<CDesktopFileShower>(
                                             [list = QPointer(this)](const QString& path) {
                                                 // The file manager's answer can arrive after this
                                                 // panel is gone. The guarded pointer is null by then
                                                 // and the message is dropped.
                                                 if (list)
                                                     list->tellWhereFileIs(path);
                                             })),
      m_shower(m_ownShower.get())
{
    m_model->setHorizontalHeaderLabels({tr("Device Name"), tr("Channel Name"), tr("Record Type"),
                                        tr("Begin Time"), tr("End Time"), tr("Record Length"),
                                        tr("Operation")});
    m_table->setObjectName("RecordListTable");
    m_table->setModel(m_model);
    m_table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    // Rows hold one line: a long name is shortened on it, not broken after its first word.
    m_table->setWordWrap(false);
    m_table->horizontalHeader()->setSortIndicatorShown(true);
    // No column claims an order before the first header click.
    m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_table->horizontalHeader()->setSectionsClickable(true);
    // One whole row at a time: onPlayRecord plays the first selected row and relies on there being
    // no others.
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setItemDelegateForColumn(LengthColumn, new CItemProcessbarDelegate(this));
    // The device's name is shortened before the row's button goes out of view.
    CColumnFit::apply(m_table, QList<int>(std::begin(kColumnWidths), std::end(kColumnWidths)),
                      {DeviceColumn});
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_table);

    QHeaderView* header = m_table->horizontalHeader();
    connect(header, &QHeaderView::sectionClicked, this, [this, header](int column) {
        // The header has already turned its indicator when it reports the click, so the order read
        // here is the new one.
        m_table->sortByColumn(column, header->sortIndicatorOrder());
    });
    connect(m_table, &QTableView::doubleClicked, this, &CPlaybackRecordList::onDoubleClickedRow);
    // Rows move when the table is sorted: the clicked button's row is looked up at click time.
    connect(m_buttons, &QButtonGroup::buttonClicked, this, &CPlaybackRecordList::onButtonClicked);
    // The gateway reports on downloads in general, not just on this list's rows, so both slots
    // compare the file with the rows before they change anything.
    CGlobalLogic* gateway = CGlobalLogic::instance();
    connect(gateway, &CGlobalLogic::updateDownloadFilesPos, this,
            &CPlaybackRecordList::onUpdateDownloadFilesPos);
    connect(gateway, &CGlobalLogic::updateDownloadFileState, this,
            &CPlaybackRecordList::onUpdateDownloadFileState);
}

CPlaybackRecordList::~CPlaybackRecordList() = default;

QString CPlaybackRecordList::searchOutcomeText(const QString& deviceName, long channel, int status)
{
    // Tested first because this answer is shown without the device and channel that the other
    // texts begin with.
    if (status == OVK_ERR_NOT_SUPPORTED)
        return tr("Function does not support");
    const QString where = channelText(deviceName, channel);
    if (status == -1)
        return where + tr("no record file");
    // A search that failed is not one that found nothing: it names the reason.
    return where + QStringLiteral(": ") + CGlobalLogic::errorText(status);
}

QString CPlaybackRecordList::channelText(const QString& deviceName, long channel)
{
    // Channels count from zero in the data and from one on the screen: channel 0 reads as 1.
    return deviceName + tr("channel:") + QString::number(channel + 1);
}

// Only the largest whole unit is shown, rounded down: 3599 seconds read as 59 minutes, 5400 as 1
// hour.
QString CPlaybackRecordList::lengthText(qint64 seconds)
{
    if (seconds >= 3600)
        return QString::number(seconds / 3600) + tr("Hours");
    if (seconds >= 60)
        return QString::number(seconds / 60) + tr("Minutes");
    return QString::number(seconds) + tr("Seconds");
}

// The limits themselves stay in the smaller unit: 1024 reads "1024KB", while 1536 reads "1.5MB"
// and 1572864 reads "1.5GB".
QString CPlaybackRecordList::sizeText(qint64 kilobytes)
{
    if (kilobytes > 1048576)
        return QString::asprintf("%0.1fGB", kilobytes / 1048576.0);
    if (kilobytes > 1024)
        return QString::asprintf("%0.1fMB", kilobytes / 1024.0);
    return QString("%1KB").arg(kilobytes);
}

// The given shower is not owned: it must stay alive until it is replaced or this panel is gone.
// Null brings back the panel's own.
void CPlaybackRecordList::setFileShower(IFileShower* shower)
{
    m_shower = shower ? shower : m_ownShower.get();
}

void CPlaybackRecordList::tellWhereFileIs(const QString& path)
{
    CMessageBox::warning(QApplication::activeWindow(), tr("Prompt"),
                         tr("No file manager shows the file. It is here:\n%1")
                             .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())),
                         QString());
}

QString CPlaybackRecordList::typeName(int type) const
{
    switch (type) {
    case 0:
        return tr("All");
    case OVK_RECORD_IO_ALARM:
        return tr("IOAlarm");
    case OVK_RECORD_MOTION_ALARM:
        return tr("MotionAlarm");
    case OVK_RECORD_REGULAR:
        return tr("Regular");
    case OVK_RECORD_MANUAL:
        return tr("Manual");
    // An unknown type shows its number, so the row still tells it apart from the named ones.
    default:
        return QString::number(type);
    }
}

// Searches the buttons for the one whose persistent index is now at the row. An index whose row
// was removed reports row -1 and so matches no real row.
QToolButton* CPlaybackRecordList::operationButton(int row) const
{
    for (auto it = m_buttonRows.cbegin(); it != m_buttonRows.cend(); ++it)
        if (it.value().row() == row)
            return it.key();
    return nullptr;
}

// Takes one search answer: either one record, which becomes one row, or a negative status, which
// gives a message and leaves the table as it is.
void CPlaybackRecordList::onRecordSearched(long device, long channel, OVK_RecordInfo record,
                                           int status)
{
    OVK_DeviceInfo info;
    CGlobalLogic::instance()->getDeviceInfo(device, &info);
    const QString deviceName = QString::fromLocal8Bit(info.Name);
    if (status < 0) {
        FancyMessageBox::showMessage(searchOutcomeText(deviceName, channel, status));
        return;
    }

    // Taken before the append, the count is the index the new row will have.
    const int row = m_model->rowCount();
    auto* first = new QStandardItem(deviceName);
    // The cells follow the order of the header labels. The times are written year first with
    // padded digits, so sorting those columns as text also sorts them by time.
    QList<QStandardItem*> cells{
        first,
        new QStandardItem(tr("Channel") + QString::number(record.channel + 1)),
        new QStandardItem(typeName(record.recordType)),
        new QStandardItem(
            QDateTime::fromSecsSinceEpoch(record.startTime).toString("yyyy-MM-dd,hh:mm:ss")),
        new QStandardItem(
            QDateTime::fromSecsSinceEpoch(record.endTime).toString("yyyy-MM-dd,hh:mm:ss")),
        new QStandardItem(lengthText(record.endTime - record.startTime) + "," +
                          sizeText(record.sizeKB)),
        new QStandardItem};
    for (QStandardItem* cell : cells)
        cell->setTextAlignment(Qt::AlignCenter);
    cells[LengthColumn]->setEditable(false);
    cells[LengthColumn]->setData(0, ProgressRole);
    // The record's fields go on the first item because items move with their row when the table is
    // sorted. A field added to the record must be stored here and read back in recordOfRow, or it
    // is lost before playing and downloading.
    first->setData(record.window, WindowRole);
    first->setData(record.deviceId, DeviceRole);
    first->setData(record.channel, ChannelRole);
    first->setData(record.recordType, TypeRole);
    first->setData(qint64(record.startTime), BeginRole);
    first->setData(qint64(record.endTime), EndRole);
    first->setData(record.sizeKB, SizeRole);
    // Where the record came from, whichever tab is current when the answer arrives.
    first->setData(record.isDeviceFile, SourceRole);
    first->setData(QString::fromLocal8Bit(record.path), PathRole);
    first->setData(record.provider, ProviderRole);
    // Progress is kept twice: here for onOpenFile to decide by, and on the length cell, where the
    // bar is drawn. setProgress changes both together.
    first->setData(0, ProgressRole);
    first->setData(0, DownloadingRole);
    m_model->appendRow(cells);
    m_table->setRowHeight(row, kRowHeight);

    auto* strip = new CItemOperationWidget;
    auto* button = new QToolButton;
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setIconSize(QSize(kButtonSize, kButtonSize));
    button->setObjectName("EditDeviceButton");
    CTipName::apply(button);
    strip->addWidget(button, -1);
    m_buttons->addButton(button);
    // Must come before setOperation below, which finds the button through this map; without the
    // entry the button would get neither icon nor tip.
    m_buttonRows.insert(button, QPersistentModelIndex(first->index()));
    // The table takes ownership of the strip and deletes it when the row is removed.
    m_table->setIndexWidget(m_model->index(row, OperationColumn), strip);
    // A record that is not a device file can be shown at once; one on the device has to be
    // downloaded first.
    setOperation(row, record.isDeviceFile == 0 ? Operation::GoToFile : Operation::Download);
}

void CPlaybackRecordList::onClearRecordList()
{
    // Removing the rows deletes their buttons, so the map is emptied first and never holds keys to
    // deleted ones.
    m_buttonRows.clear();
    m_model->removeRows(0, m_model->rowCount());
}

// Rebuilds the record that onRecordSearched spread over the first item's roles. It returns false,
// leaving the output untouched, when the row does not exist or the path does not fit; callers must
// then not use the record.
bool CPlaybackRecordList::recordOfRow(int row, OVK_RecordInfo* record) const
{
    const QStandardItem* first = m_model->item(row, 0);
    if (!first)
        return false;
    // Turned back into the local encoding before it is measured: the array holds bytes, and a
    // character can take more than one.
    const QByteArray path = first->data(PathRole).toString().toLocal8Bit();
    // A path is never cut: a cut one names another file.
    if (path.size() >= qsizetype(sizeof record->path)) {
        FancyMessageBox::showMessage(tr("Open file failed, the record file path was too long"));
        return false;
    }
    *record = OVK_RecordInfo();
    record->deviceId = first->data(DeviceRole).toInt();
    record->channel = first->data(ChannelRole).toInt();
    record->window = first->data(WindowRole).toInt();
    record->recordType = first->data(TypeRole).toInt();
    record->sizeKB = first->data(SizeRole).toInt();
    record->provider = first->data(ProviderRole).toInt();
    record->isDeviceFile = first->data(SourceRole).toInt();
    record->startTime = first->data(BeginRole).toLongLong();
    record->endTime = first->data(EndRole).toLongLong();
    // No terminator is copied. The fresh record's path supplies it, and the size check above has
    // kept at least the last byte free.
    std::memcpy(record->path, path.constData(), size_t(path.size()));
    return true;
}

void CPlaybackRecordList::onDoubleClickedRow(const QModelIndex& index)
{
    OVK_RecordInfo record;
    if (index.isValid() && recordOfRow(index.row(), &record))
        emit playRecords({record});
}

// The index is not used: the record carries the window it was searched for.
void CPlaybackRecordList::onPlayRecord(int)
{
    const QModelIndexList selected = m_table->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        FancyMessageBox::showMessage(tr("Please select a record file!"));
        // Nothing starts without a selection, so both signals follow the message and no
        // playRecords is emitted.
        emit playbackStoped(true);
        emit playbackPaused(true);
        return;
    }
    OVK_RecordInfo record;
    if (recordOfRow(selected.first().row(), &record))
        emit playRecords({record});
}

void CPlaybackRecordList::onPlayOrPause(int index)
{
    // The gateway wants the window number, not the index: with a base of 100, index 2 is window
    // 102.
    CGlobalLogic::instance()->pausePlayback(windowBase() + index);
}

void CPlaybackRecordList::StopPlayback(int window)
{
    CGlobalLogic::instance()->stopPlayback(window);
}

void CPlaybackRecordList::onPlaybackFasted(int index)
{
    CGlobalLogic::instance()->fastPlayback(windowBase() + index);
}

void CPlaybackRecordList::onPlaybackSlowed(int index)
{
    CGlobalLogic::instance()->slowPlayback(windowBase() + index);
}

void CPlaybackRecordList::onButtonClicked(QAbstractButton* button)
{
    // The cast holds because onRecordSearched puts only tool buttons into the group. A button
    // missing from the map gives an invalid index, and the click is ignored.
    const QPersistentModelIndex index = m_buttonRows.value(static_cast<QToolButton*>(button));
    if (index.isValid())
        onOpenFile(index.row());
}

// The row's one button acts by the stored data, not by its icon. A local record is shown in its
// folder; for a device record, progress 0 starts a download, 1 to 999 stops it, and 1000 shows the
// downloaded file.
void CPlaybackRecordList::onOpenFile(int row)
{
    const QStandardItem* first = m_model->item(row, 0);
    if (!first)
        return;
    if (first->data(SourceRole).toInt() == 0) {
        m_shower->showFile(first->data(PathRole).toString());
        return;
    }
    const int progress = first->data(ProgressRole).toInt();
    if (progress >= kDone) {
        m_shower->showFile(first->data(LocalPathRole).toString());
    } else if (progress > 0) {
        // The id is there whenever progress is above zero, since onUpdateDownloadFilesPos stores
        // it before it sets the progress.
        CGlobalLogic::instance()->stopDownloadRecordFile(first->data(DownloadIdRole).toInt());
    } else {
        OVK_RecordInfo record;
        if (!recordOfRow(row, &record))
            return;
        // Only a positive result counts as started. The row is then marked as downloading, which
        // lets progress reports move its bar, and the note of an earlier failure is cleared.
        if (CGlobalLogic::instance()->startDownloadRecordFile(&record) > 0) {
            m_model->item(row, 0)->setData(1, DownloadingRole);
            setFailed(row, false);
            setOperation(row, Operation::Cancel);
        }
    }
}

// The name is compared with the record's path on the device, not with the local copy's. It is
// decoded the same way as the stored path was, so equal bytes give equal texts.
bool CPlaybackRecordList::rowIsFile(int row, long device, int channel,
                                    const QByteArray& fileName) const
{
    const QStandardItem* first = m_model->item(row, 0);
    return first->data(DeviceRole).toLongLong() == device &&
           first->data(ChannelRole).toInt() == channel &&
           first->data(PathRole).toString() == QString::fromLocal8Bit(fileName);
}

void CPlaybackRecordList::onUpdateDownloadFilesPos(long device, int channel, int downloadId,
                                                   QByteArray fileName, QByteArray localPath,
                                                   long perMille)
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (!rowIsFile(row, device, channel, fileName))
            continue;
        QStandardItem* first = m_model->item(row, 0);
        // Stored before the check below, so even a report that may not move the bar leaves the row
        // with the latest path and id.
        first->setData(QString::fromLocal8Bit(localPath), LocalPathRole);
        first->setData(downloadId, DownloadIdRole);
        // A late report, after the download has stopped or ended, must not bring the bar back: a
        // progress of 400 would make the next click stop a download instead of starting one.
        if (first->data(DownloadingRole).toInt() != 1)
            return;
        setProgress(row, int(perMille));
        // The local path was stored above from this same report, so the file can be shown as soon
        // as the button changes.
        if (perMille >= kDone) {
            first->setData(0, DownloadingRole);
            setOperation(row, Operation::GoToFile);
        }
        return;
    }
}

void CPlaybackRecordList::onUpdateDownloadFileState(long device, int channel, QByteArray fileName,
                                                    int state)
{
    // Another device or channel may hold a file of the same name: only this one's rows change.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (!rowIsFile(row, device, channel, fileName))
            continue;
        // Cleared for whatever state is reported, so progress arriving later no longer moves this
        // row's bar.
        m_model->item(row, 0)->setData(0, DownloadingRole);
        // A refusal ends the search at the first matching row, so the message appears once.
        // Progress and note stay as they are, because this request changed neither.
        if (state == DownloadRefused) {
            setOperation(row, Operation::Download);
            FancyMessageBox::showMessage(
                tr("The current channel is being downloaded, please waiting!"));
            return;
        }
        if (state == DownloadStopped || state == DownloadFailed) {
            // Back at zero, the next click in onOpenFile starts a new download. The stopped and
            // failed states differ only in the note: a failure sets it, a stop clears it.
            setProgress(row, 0);
            setFailed(row, state == DownloadFailed);
            setOperation(row, Operation::Download);
        }
    }
}

void CPlaybackRecordList::setFailed(int row, bool failed)
{
    QStandardItem* cell = m_model->item(row, LengthColumn);
    // An invalid QVariant empties the role, and the delegate then shows the cell's length text
    // again instead of the note.
    cell->setData(failed ? tr("Download failed") : QVariant(), CItemProcessbarDelegate::kNoteRole);
    cell->setData(failed ? tr("The download stopped before its end: the device was lost or sent "
                              "nothing more. Its unfinished file was removed.")
                         : QVariant(),
                  Qt::ToolTipRole);
}

void CPlaybackRecordList::setProgress(int row, int perMille)
{
    m_model->item(row, 0)->setData(perMille, ProgressRole);
    m_model->item(row, LengthColumn)->setData(perMille, ProgressRole);
    m_table->viewport()->update();
}

// Changes only the button's icon and tip. What a click does is decided in onOpenFile from the
// row's data, so callers must keep the two in step.
void CPlaybackRecordList::setOperation(int row, Operation operation)
{
    QToolButton* button = operationButton(row);
    if (!button)
        return;
    switch (operation) {
    case Operation::Download:
        button->setIcon(QIcon(skinPath() + "/icons/download.png"));
        button->setToolTip(tr("Download"));
        break;
    case Operation::Cancel:
        button->setIcon(QIcon(skinPath() + "/icons/delete.png"));
        button->setToolTip(tr("Cancel Download"));
        break;
    case Operation::GoToFile:
        button->setIcon(QIcon(skinPath() + "/icons/flag.png"));
        button->setToolTip(tr("Go to File"));
        break;
    }
}
