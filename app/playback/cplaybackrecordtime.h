// The playback page's time-mode panel: the records found, one time-panel row per channel; a
// click on a row plays its records from the clicked time in the window of the row's index.
#pragma once

#include "cplaybackrecordbase.h"
#include "ovkclient.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>

class CTimePanel;

class CPlaybackRecordTime : public CPlaybackRecordBase
{
    Q_OBJECT

public:
    static constexpr int kRows = 9;

    explicit CPlaybackRecordTime(int windowBase, QWidget* parent = nullptr);

    CTimePanel* timePanel() const { return m_panel; }
    // The records of a row in start order.
    QList<OVK_RecordInfo> rowRecords(int row) const;
    int lastRow() const { return m_lastRow; }
    bool syncPlay() const { return m_syncPlay != 0; }
    QDateTime earliestStart() const { return m_earliest; }

signals:
    void playRecords(int row, QList<OVK_RecordInfo> records, QDateTime start);
    void currentItemChanged(int row);

public slots:
    void onClearRecordList();
    void onRecordSearched(long device, long channel, OVK_RecordInfo record, int status);
    void onSeekTime(int row, const QDateTime& time);
    void onPlayRecordsDirect(int row, QList<OVK_RecordInfo> records);
    void onChangeCurrentItem(int index);
    void setItemCurrentTime(int row, const QDateTime& time);
    void onSynPlayStateChanged(int state) { m_syncPlay = state; }
    void onRecordTypeSearch(int) {}

    void onPlayOrPause(int index) override;
    void StopPlayback(int window) override;
    void onPlayRecord(int index) override;
    void onPlaybackFasted(int index) override;
    void onPlaybackSlowed(int index) override;

private:
    static QString channelKey(const OVK_RecordInfo& record);
    // Puts the record on the row with its span, its channel's name and the earliest cursor.
    void showRecord(int row, const OVK_RecordInfo& record);
    void setDate(const QDate& date);
    // The row starts over empty, showing the channel of the key alone.
    void takeRow(int row, const QString& key);
    QList<int> rowsInUse() const;
    // The rows a command reaches: with Sync Play every row in use, else the given one.
    QList<int> commandRows(int index) const;

    CTimePanel* m_panel;
    // Each row's records by start time: one record per start second.
    QMap<qint64, OVK_RecordInfo> m_rows[kRows];
    // The row of each channel key "<device>-<channel>".
    QHash<QString, int> m_channelRows;
    QDate m_date;
    int m_syncPlay = 0;
    int m_lastRow = -1;
    QDateTime m_earliest;
};
