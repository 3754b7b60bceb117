// The playback page's file-mode panel: one table row per record found, played on a double
// click or the play button, downloaded from its device with the progress shown in the row.
#pragma once

#include "cplaybackrecordbase.h"
#include "ovkclient.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <memory>

class IFileShower;
class QAbstractButton;
class QButtonGroup;
class QStandardItemModel;
class QTableView;
class QToolButton;

class CPlaybackRecordList : public CPlaybackRecordBase
{
    Q_OBJECT

public:
    enum Column
    {
        DeviceColumn,
        ChannelColumn,
        TypeColumn,
        BeginColumn,
        EndColumn,
        LengthColumn,
        OperationColumn,
        ColumnCount
    };
    // The row's record, kept in its first cell.
    enum Role
    {
        ProgressRole = 32,
        WindowRole = 52,
        DeviceRole = 53,
        ChannelRole = 54,
        TypeRole = 55,
        BeginRole = 56,
        EndRole = 57,
        SizeRole = 58,
        SourceRole = 59,
        PathRole = 65,
        LocalPathRole = 66,
        DownloadIdRole = 67,
        DownloadingRole = 68,
        ProviderRole = 71,
    };

    // States of a download the library reports for a row's file.
    enum DownloadState
    {
        DownloadRefused = -1, // that channel is downloading another file
        DownloadStopped = -2, // by the operator
        DownloadFailed = -3,  // its device was lost or it stalled; its unfinished file is gone
    };

    explicit CPlaybackRecordList(int windowBase, QWidget* parent = nullptr);
    ~CPlaybackRecordList() override;

    // What the operator is told of a device channel's search that ended without records:
    // nothing found, not supported, or why it failed.
    static QString searchOutcomeText(const QString& deviceName, long channel, int status);
    // A device channel as the operator is told of it: its device's name, "channel:" and the
    // channel from 1.
    static QString channelText(const QString& deviceName, long channel);
    static QString lengthText(qint64 seconds);
    static QString sizeText(qint64 kilobytes);

    // Where files are shown; the list keeps its own desktop one until told otherwise.
    void setFileShower(IFileShower* shower);
    QTableView* table() const { return m_table; }
    QStandardItemModel* model() const { return m_model; }
    QToolButton* operationButton(int row) const;
    // The row's record; false (with a tip) when its path no longer fits the record.
    bool recordOfRow(int row, OVK_RecordInfo* record) const;

signals:
    void playRecords(QList<OVK_RecordInfo> records);
    void playbackStoped(bool stopped);
    void playbackPaused(bool paused);

public slots:
    void onRecordSearched(long device, long channel, OVK_RecordInfo record, int status);
    void onClearRecordList();
    void onDoubleClickedRow(const QModelIndex& index);
    void onRecordTypeSearch(int type) { m_recordType = type; }
    void onGetRecordSource(int source) { m_recordSource = source; }
    void onOpenFile(int row);
    void onUpdateDownloadFilesPos(long device, int channel, int downloadId, QByteArray fileName,
                                  QByteArray localPath, long perMille);
    void onUpdateDownloadFileState(long device, int channel, QByteArray fileName, int state);

    void onPlayOrPause(int index) override;
    void StopPlayback(int window) override;
    void onPlayRecord(int index) override;
    void onPlaybackFasted(int index) override;
    void onPlaybackSlowed(int index) override;

private:
    enum class Operation
    {
        Download,
        Cancel,
        GoToFile
    };

    QString typeName(int type) const;
    void setOperation(int row, Operation operation);
    void setProgress(int row, int perMille);
    // Marks the row's length cell with the failure of its download, or clears the mark.
    void setFailed(int row, bool failed);
    void onButtonClicked(QAbstractButton* button);
    bool rowIsFile(int row, long device, int channel, const QByteArray& fileName) const;
    // Tells the operator where a file is that no file manager shows.
    void tellWhereFileIs(const QString& path);

    int m_recordType = 0;
    int m_recordSource = 0;
    QStandardItemModel* m_model;
    QTableView* m_table;
    QButtonGroup* m_buttons;
    // Each row's button with the row's index, which follows the row when the table is sorted.
    QHash<QToolButton*, QPersistentModelIndex> m_buttonRows;
    std::unique_ptr<IFileShower> m_ownShower;
    IFileShower* m_shower;
};
