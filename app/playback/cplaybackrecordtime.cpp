/*
 * Sorts found records into panel rows by device and channel, and turns row clicks and playback
 * commands into play requests or calls on playback windows. A search result goes through
 * onRecordSearched, which picks or claims the channel's row, stores the record and draws it with
 * showRecord. Seeking and playing read the stored records back and emit playRecords, while pause,
 * stop and speed commands go straight to CGlobalLogic. The rows claimed by searches run from 0 to
 * m_lastRow, and Sync Play widens a command from one row to all of these.
 */
#include "cplaybackrecordtime.h"

#include "cgloballogic.h"
#include "ctimepanel.h"
#include "fancymessagebox.h"
#include "skin.h"

#include <QGridLayout>

namespace {

// A type without a case of its own gets the manual colour, so a span is drawn for every value.
QColor recordColour(int type)
{
    switch (type) {
    case OVK_RECORD_IO_ALARM:
        return skinColor(SkinColorKey::RecordIOAlarm);
    case OVK_RECORD_MOTION_ALARM:
        return skinColor(SkinColorKey::RecordMotion);
    case OVK_RECORD_REGULAR:
        return skinColor(SkinColorKey::RecordRegular);
    default:
        return skinColor(SkinColorKey::RecordManual);
    }
}

QDateTime localTime(int64_t seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds);
}

} // namespace

CPlaybackRecordTime::CPlaybackRecordTime(int windowBase, QWidget* parent)
    : CPlaybackRecordBase(windowBase, parent), m_panel(new CTimePanel(this))
{
    m_panel->setObjectName("TimePanel");
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_panel);
    connect(m_panel, &CTimePanel::currentTimeChanged, this, &CPlaybackRecordTime::onSeekTime);
    connect(m_panel, &CTimePanel::currentRowChanged, this,
            &CPlaybackRecordTime::currentItemChanged);
}

// The key holds the channel as counted from 0, while the row's label adds 1: channel 0 of device 5
// has the key "5-0" and a label ending in "-1".
QString CPlaybackRecordTime::channelKey(const OVK_RecordInfo& record)
{
    return QString("%1-%2").arg(record.deviceId).arg(record.channel);
}

QList<OVK_RecordInfo> CPlaybackRecordTime::rowRecords(int row) const
{
    if (row < 0 || row >= kRows)
        return {};
    return m_rows[row].values();
}

void CPlaybackRecordTime::setDate(const QDate& date)
{
    m_date = date;
    m_panel->setDate(date);
}

// With m_lastRow at -1 the next channel found claims row 0, and the invalid m_date lets its first
// record choose the day shown. The Sync Play state is kept.
void CPlaybackRecordTime::onClearRecordList()
{
    for (auto& records : m_rows)
        records.clear();
    m_panel->clear();
    m_channelRows.clear();
    m_earliest = QDateTime();
    m_date = QDate();
    m_lastRow = -1;
}

void CPlaybackRecordTime::showRecord(int row, const OVK_RecordInfo& record)
{
    OVK_DeviceInfo info;
    CGlobalLogic::instance()->getDeviceInfo(record.deviceId, &info);
    m_panel->setRowText(
        row, QString("%1-%2").arg(QString::fromLocal8Bit(info.Name)).arg(record.channel + 1));
    const QDateTime start = localTime(record.startTime);
    m_panel->addTime(row, start, localTime(record.endTime), recordColour(record.recordType));
    // The earliest start is shared by all rows, so a row's cursor can stand before its own first
    // record.
    if (!m_earliest.isValid() || m_earliest > start)
        m_earliest = start;
    m_panel->setCurrentTime(row, m_earliest);
}

void CPlaybackRecordTime::onRecordSearched(long, long, OVK_RecordInfo record, int status)
{
    if (status < 0)
        return;
    // Answers of several channels interleave: each record goes to its own channel's row, and
    // only channels beyond the rows are dropped.
    const QString key = channelKey(record);
    auto found = m_channelRows.constFind(key);
    int row;
    if (found != m_channelRows.cend()) {
        row = found.value();
    } else {
        // Rows run from 0 to 8: the ninth channel gets row 8, and records of a tenth are dropped
        // here.
        if (m_lastRow >= kRows - 1)
            return;
        row = ++m_lastRow;
        // The row may already hold a record put there by onPlayRecordsDirect, so it is emptied
        // before the channel moves in.
        takeRow(row, key);
    }
    // A record with the same start second replaces the one stored before.
    m_rows[row].insert(record.startTime, record);
    if (!m_date.isValid())
        setDate(localTime(record.startTime).date());
    if (m_panel->rowCount() <= row)
        m_panel->addRow();
    showRecord(row, record);
}

// With Sync Play the clicked time applies to every row in use and the row argument is ignored.
void CPlaybackRecordTime::onSeekTime(int row, const QDateTime& time)
{
    if (!time.isValid())
        return;
    QList<int> rows;
    if (m_syncPlay != 0)
        rows = rowsInUse();
    else if (row >= 0 && row <= m_lastRow)
        rows.append(row);
    const qint64 at = time.toSecsSinceEpoch();
    for (int r : std::as_const(rows)) {
        const QMap<qint64, OVK_RecordInfo>& records = m_rows[r];
        // Keys are start times in ascending order, so a first key after the clicked time means the
        // click came before all records, and the row stays silent.
        if (records.isEmpty() || records.firstKey() > at)
            continue;
        QList<OVK_RecordInfo> playing;
        // Records that ended by the clicked time are left out and later ones follow on. With
        // records 100-200 and 300-400, a click at 250 passes only the second, and a click at 150
        // passes both.
        for (const OVK_RecordInfo& record : records)
            if (record.endTime > at)
                playing.append(record);
        if (!playing.isEmpty())
            emit playRecords(r, playing, time);
    }
}

void CPlaybackRecordTime::onPlayRecordsDirect(int row, QList<OVK_RecordInfo> records)
{
    if (records.isEmpty() || row < 0 || row >= kRows)
        return;
    const OVK_RecordInfo& record = records.first();
    takeRow(row, channelKey(record));
    // Forgetting the old earliest start puts the cursor on this record's start, not on that of an
    // earlier search.
    m_earliest = QDateTime();
    m_date = QDate();
    m_rows[row].insert(record.startTime, record);
    setDate(localTime(record.startTime).date());
    if (m_panel->rowCount() <= row)
        m_panel->addRow();
    showRecord(row, record);
}

void CPlaybackRecordTime::onChangeCurrentItem(int index)
{
    m_panel->setCurrentRow(index);
}

void CPlaybackRecordTime::setItemCurrentTime(int row, const QDateTime& time)
{
    m_panel->setCurrentTime(row, time);
}

void CPlaybackRecordTime::takeRow(int row, const QString& key)
{
    m_rows[row].clear();
    m_panel->clear(row);
    // Every key pointing at this row is removed, or a former channel's records would still land
    // here. erase() already returns the next iterator, so the loop advances only once per turn.
    for (auto it = m_channelRows.begin(); it != m_channelRows.end();)
        it = it.value() == row ? m_channelRows.erase(it) : std::next(it);
    m_channelRows.insert(key, row);
}

// Empty before the first search result, as m_lastRow is then -1, so Sync Play commands do nothing.
QList<int> CPlaybackRecordTime::rowsInUse() const
{
    QList<int> rows;
    for (int r = 0; r <= m_lastRow; ++r)
        rows.append(r);
    return rows;
}

QList<int> CPlaybackRecordTime::commandRows(int index) const
{
    return m_syncPlay == 0 ? QList<int>{index} : rowsInUse();
}

void CPlaybackRecordTime::onPlayRecord(int index)
{
    if (m_syncPlay != 0) {
        for (int r : rowsInUse())
            if (!m_rows[r].isEmpty())
                emit playRecords(r, m_rows[r].values(), QDateTime());
        return;
    }
    if (index < 0 || index > m_lastRow)
        return;
    if (m_rows[index].isEmpty()) {
        FancyMessageBox::showMessage(tr("This channel has not record!"));
        return;
    }
    // The invalid time marks a play request that has no clicked time.
    emit playRecords(index, m_rows[index].values(), QDateTime());
}

void CPlaybackRecordTime::onPlayOrPause(int index)
{
    for (int r : commandRows(index))
        CGlobalLogic::instance()->pausePlayback(windowBase() + r);
}

// Without Sync Play the argument is a complete window number and is passed on as it is; the other
// commands take a row index and add windowBase() to it.
void CPlaybackRecordTime::StopPlayback(int window)
{
    if (m_syncPlay == 0) {
        CGlobalLogic::instance()->stopPlayback(window);
        return;
    }
    for (int r : rowsInUse())
        CGlobalLogic::instance()->stopPlayback(windowBase() + r);
}

void CPlaybackRecordTime::onPlaybackFasted(int index)
{
    // commandRows returns a single index unchecked, so its range is tested here; with Sync Play
    // the index is not used.
    if (m_syncPlay == 0 && (index < 0 || index > m_lastRow))
        return;
    for (int r : commandRows(index))
        CGlobalLogic::instance()->fastPlayback(windowBase() + r);
}

void CPlaybackRecordTime::onPlaybackSlowed(int index)
{
    if (m_syncPlay == 0 && (index < 0 || index > m_lastRow))
        return;
    for (int r : commandRows(index))
        CGlobalLogic::instance()->slowPlayback(windowBase() + r);
}
