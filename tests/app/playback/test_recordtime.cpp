// The time-mode panel's rows and what a click or a command plays, without showing it: rows per
// channel, interleaved answers, a tenth channel, times beyond 2038, clicks with and without
// Sync Play, and a file-mode playback mirrored on a row.
#include "cplaybackrecordtime.h"
#include "ctimeaxle.h"
#include "ctimepanel.h"
#include "gatewayfixture.h"
#include "skin.h"

#include <QTreeWidget>
#include <cstring>

namespace {

// One playRecords signal as the tests compare it; the records are cut down to their begin times.
struct Played
{
    int row;
    QList<qint64> starts;
    // Where to start playing. An invalid time means from the beginning of the records.
    QDateTime time;
};

class RecordTime : public GatewayFixture
{
protected:
    void SetUp() override
    {
        GatewayFixture::SetUp();
        // Loaded before the panel is made, as the tests compare the colours of its spans with
        // those of the skin.
        loadSkin();
        m_panel = std::make_unique<CPlaybackRecordTime>(256);
        // The signal is delivered directly, within the call that sends it, so tests can check
        // m_played right after a click or command without waiting.
        QObject::connect(m_panel.get(), &CPlaybackRecordTime::playRecords, m_panel.get(),
                         [this](int row, const QList<OVK_RecordInfo>& records, const QDateTime& t) {
                             QList<qint64> starts;
                             for (const OVK_RecordInfo& r : records)
                                 starts.append(r.startTime);
                             m_played.append({row, starts, t});
                         });
    }

    void TearDown() override
    {
        // The panel goes first, while what the base fixture set up still exists. Left to the
        // member's destructor, it would outlive the base TearDown().
        m_panel.reset();
        GatewayFixture::TearDown();
    }

    // The path is built from channel and begin time, so records of different channels or times
    // differ in it. The end is begin plus seconds.
    static OVK_RecordInfo record(int device, int channel, qint64 begin, qint64 seconds,
                                 int type = 3)
    {
        OVK_RecordInfo r;
        r.deviceId = device;
        r.channel = channel;
        r.isDeviceFile = 1;
        r.recordType = type;
        std::snprintf(r.path, sizeof r.path, "ch%d_%lld.h264", channel, qlonglong(begin));
        r.startTime = begin;
        r.endTime = begin + seconds;
        return r;
    }

    // Passes the record on as an answer to a search. Status 0 brings a record; a negative status
    // brings none, whatever the record says.
    void add(const OVK_RecordInfo& r, int status = 0)
    {
        m_panel->onRecordSearched(r.deviceId, r.channel, r, status);
    }

    QList<qint64> startsOf(int row) const
    {
        QList<qint64> starts;
        for (const OVK_RecordInfo& r : m_panel->rowRecords(row))
            starts.append(r.startTime);
        return starts;
    }

    QString rowText(int row) const
    {
        return m_panel->timePanel()->list()->topLevelItem(row)->text(0);
    }

    // 2026-03-04 08:00 local time.
    const qint64 m_day = QDateTime(QDate(2026, 3, 4), QTime(8, 0)).toSecsSinceEpoch();
    std::unique_ptr<CPlaybackRecordTime> m_panel;
    // Grows with each signal over the whole test. Tests with several steps clear it before they
    // count again.
    QList<Played> m_played;
};

} // namespace

TEST_F(RecordTime, EachChannelHasItsRowWithSpansNameAndCursor)
{
    add(record(5, 2, m_day + 600, 300, 1));
    add(record(5, 2, m_day, 300));
    add(record(7, 0, m_day + 60, 300, 4));
    // An answer with a negative status. Its record must not show up, so row 1 keeps only the one
    // that begins 60 seconds later.
    add(record(7, 0, m_day, 1), -1);

    EXPECT_EQ(m_panel->lastRow(), 1);
    // The later record was added first, so the row must have put them in order of time.
    EXPECT_EQ(startsOf(0), QList<qint64>({m_day, m_day + 600}));
    EXPECT_EQ(startsOf(1), QList<qint64>({m_day + 60}));
    CTimePanel* panel = m_panel->timePanel();
    // Two channels answered, but the panel keeps four rows, the unused ones empty.
    EXPECT_EQ(panel->rowCount(), 4);
    // Devices that are not in the list have no name.
    EXPECT_EQ(rowText(0), "(1) -3");
    // The row's number from 1, then the channel, which also counts from 1 here: channel 0 reads as
    // 1. A row without records shows its number alone.
    EXPECT_EQ(rowText(1), "(2) -1");
    EXPECT_EQ(rowText(2), "(3)");
    // With equal colours the checks below could not tell the two spans apart.
    ASSERT_NE(skinColor(SkinColorKey::RecordIOAlarm), skinColor(SkinColorKey::RecordRegular));
    ASSERT_EQ(panel->item(0)->spans().size(), 2);
    // Spans stay in the order of arrival, unlike the row's records: the alarm came first, though
    // it begins 600 seconds later.
    EXPECT_EQ(panel->item(0)->spans().at(0).colour, skinColor(SkinColorKey::RecordIOAlarm));
    EXPECT_EQ(panel->item(0)->spans().at(1).colour, skinColor(SkinColorKey::RecordRegular));
    EXPECT_EQ(panel->item(1)->spans().at(0).colour, skinColor(SkinColorKey::RecordManual));
    EXPECT_EQ(panel->item(0)->currentTime().toSecsSinceEpoch(), m_day);
    // The cursors of all rows stand at the earliest begin of the whole search. Row 1 has its own
    // first record only at 60 seconds after it.
    EXPECT_EQ(panel->item(1)->currentTime().toSecsSinceEpoch(), m_day);
    EXPECT_EQ(panel->ruler()->centreTime().date(), QDate(2026, 3, 4));

    m_panel->onClearRecordList();
    EXPECT_EQ(m_panel->lastRow(), -1);
    EXPECT_TRUE(m_panel->rowRecords(0).isEmpty());
    EXPECT_TRUE(panel->item(0)->spans().isEmpty());
    EXPECT_EQ(rowText(0), "(1)");
    EXPECT_FALSE(m_panel->earliestStart().isValid());
}

TEST_F(RecordTime, InterleavedBatchesStayOnTheirChannelsRows)
{
    // Answers come 64 records at a time, channels taking turns.
    for (int batch = 0; batch < 4; ++batch)
        for (int i = 0; i < 64; ++i)
            add(record(3, batch % 2, m_day + (batch / 2 * 64 + i) * 60, 50));
    // Batches 0 and 2 go to channel 0, batches 1 and 3 to channel 1, so each row gets 2 * 64 = 128
    // records. The second batch of a channel goes on at minute 64, where its first one ended.
    EXPECT_EQ(m_panel->lastRow(), 1);
    for (int row = 0; row < 2; ++row) {
        const QList<OVK_RecordInfo> records = m_panel->rowRecords(row);
        ASSERT_EQ(records.size(), 128) << row;
        for (const OVK_RecordInfo& r : records)
            EXPECT_EQ(r.channel, row);
        EXPECT_EQ(m_panel->timePanel()->item(row)->spans().size(), 128);
    }
}

TEST_F(RecordTime, OnlyATenthChannelIsDropped)
{
    for (int channel = 0; channel < 10; ++channel)
        add(record(1, channel, m_day + channel, 60));
    // A channel with a row keeps its records coming when every row is in use.
    add(record(1, 0, m_day + 3600, 60));
    // The tenth channel gets no second chance: it has no row, so this record is dropped like its
    // first one.
    add(record(1, 9, m_day + 3600, 60));
    EXPECT_EQ(m_panel->lastRow(), 8);
    EXPECT_EQ(m_panel->timePanel()->rowCount(), 9);
    EXPECT_EQ(startsOf(0), QList<qint64>({m_day, m_day + 3600}));
    // Each of these rows holds just its own channel's record. The dropped channel has not been put
    // on another row.
    for (int row = 1; row < 9; ++row)
        EXPECT_EQ(startsOf(row), QList<qint64>({m_day + row})) << row;
    EXPECT_EQ(rowText(8), "(9) -9");
}

TEST_F(RecordTime, TimesBeyond2038StayWhole)
{
    const qint64 late = 5000000000;
    add(record(1, 0, late, 600));
    ASSERT_EQ(m_panel->rowRecords(0).size(), 1);
    EXPECT_EQ(m_panel->rowRecords(0).first().endTime, late + 600);
    // The middle of the record, 300 of its 600 seconds. It is found only if the comparison uses
    // whole 64-bit times.
    m_panel->onSeekTime(0, QDateTime::fromSecsSinceEpoch(late + 300));
    ASSERT_EQ(m_played.size(), 1);
    EXPECT_EQ(m_played.first().starts, QList<qint64>({late}));
}

TEST_F(RecordTime, AClickPlaysFromItsTime)
{
    // Row 0: 08:00-08:10 and 08:20-08:30; row 1: 08:05-08:15; row 2: 09:00-09:10.
    add(record(1, 0, m_day, 600));
    add(record(1, 0, m_day + 1200, 600));
    add(record(1, 1, m_day + 300, 600));
    add(record(1, 2, m_day + 3600, 600));

    struct Case
    {
        const char* name;
        // The state of the Sync Play check box as Qt gives it: 0 is unchecked, 2 is checked.
        int sync;
        int row;
        qint64 at; // seconds after 08:00, -1 for no time
        // The expected signals in order, each with its row and the begin times of its records. An
        // empty list means that nothing is played.
        QList<std::pair<int, QList<qint64>>> played;
    };
    const qint64 d = m_day;
    // A row plays its records that end after the time, unless the time lies before its first one.
    // At 700 the record from 0 to 600 is over and only the one at 1200 is left; at 200 row 1,
    // which begins at 300, plays nothing. The end itself is outside: at 600 the first record is
    // gone already. With sync on, the clicked row does not matter: at 400 rows 0 and 1 are
    // running, and row 2 begins only at 3600.
    const Case cases[] = {
        {"within the first record", 0, 0, 100, {{0, {d, d + 1200}}}},
        {"between records", 0, 0, 700, {{0, {d + 1200}}}},
        {"at a record's end", 0, 0, 600, {{0, {d + 1200}}}},
        {"after every record", 0, 0, 1800, {}},
        {"before the row's first record", 0, 1, 200, {}},
        {"a row beyond the rows in use", 0, 3, 100, {}},
        {"a row below 0", 0, -1, 100, {}},
        {"no time", 0, 0, -1, {}},
        {"sync: every row running then", 2, 2, 400, {{0, {d, d + 1200}}, {1, {d + 300}}}},
        {"sync: from a row without records", 2, 5, 3650, {{2, {d + 3600}}}},
        {"sync: before every record", 2, 0, -60, {}},
    };
    for (const Case& c : cases) {
        m_played.clear();
        m_panel->onSynPlayStateChanged(c.sync);
        // Here -1 stands for an invalid time, so the case before every record uses -60.
        const QDateTime time =
            c.at == -1 ? QDateTime() : QDateTime::fromSecsSinceEpoch(m_day + c.at);
        m_panel->onSeekTime(c.row, time);
        // Stops on a wrong count, as the loop below indexes both lists by the same number.
        ASSERT_EQ(m_played.size(), c.played.size()) << c.name;
        for (int i = 0; i < m_played.size(); ++i) {
            EXPECT_EQ(m_played[i].row, c.played[i].first) << c.name;
            EXPECT_EQ(m_played[i].starts, c.played[i].second) << c.name;
            // The records are sent whole, and the clicked time goes with them to say where in the
            // first one to start.
            EXPECT_EQ(m_played[i].time, time) << c.name;
        }
    }
}

TEST_F(RecordTime, AClickOnTheTimePanelSeeks)
{
    add(record(1, 0, m_day, 7200));
    // Sent by hand in place of a mouse click, which checks that the time panel's signal is
    // connected to the seeking.
    emit m_panel->timePanel()->currentTimeChanged(0, QDateTime::fromSecsSinceEpoch(m_day + 60));
    ASSERT_EQ(m_played.size(), 1);
    EXPECT_EQ(m_played.first().time.toSecsSinceEpoch(), m_day + 60);

    QList<int> current;
    QObject::connect(m_panel.get(), &CPlaybackRecordTime::currentItemChanged, m_panel.get(),
                     [&](int row) { current.append(row); });
    // A row without records can be made current too. The panel both tells the change and moves the
    // selection in its list.
    m_panel->onChangeCurrentItem(2);
    EXPECT_EQ(current, QList<int>({2}));
    EXPECT_EQ(m_panel->timePanel()->list()->currentItem(),
              m_panel->timePanel()->list()->topLevelItem(2));
}

TEST_F(RecordTime, PlayStartsFromTheBeginningOfTheRows)
{
    add(record(1, 0, m_day, 600));
    add(record(1, 0, m_day + 1200, 600));
    add(record(1, 1, m_day + 300, 600));

    m_panel->onPlayRecord(1);
    ASSERT_EQ(m_played.size(), 1);
    EXPECT_EQ(m_played[0].row, 1);
    EXPECT_FALSE(m_played[0].time.isValid());
    // Row 2 has no records and row -1 does not exist. Both are ignored, so the count stays at 1.
    m_panel->onPlayRecord(2);
    m_panel->onPlayRecord(-1);
    EXPECT_EQ(m_played.size(), 1);

    m_played.clear();
    m_panel->onSynPlayStateChanged(2);
    // With sync on, the row given is not used, even one beyond the rows in use. Every row with
    // records plays, one signal each.
    m_panel->onPlayRecord(7);
    ASSERT_EQ(m_played.size(), 2);
    EXPECT_EQ(m_played[0].starts, QList<qint64>({m_day, m_day + 1200}));
    EXPECT_EQ(m_played[1].starts, QList<qint64>({m_day + 300}));
}

TEST_F(RecordTime, AFilePlayedInAWindowShowsOnItsRow)
{
    add(record(1, 0, m_day, 600));
    add(record(1, 1, m_day + 60, 600));
    const qint64 other = QDateTime(QDate(2026, 5, 6), QTime(10, 0)).toSecsSinceEpoch();
    // Only the first of the two records is shown on the row: one start and one span, in the colour
    // of its type 2. It replaces what the search had put there.
    m_panel->onPlayRecordsDirect(1, {record(2, 5, other, 120, 2), record(2, 5, other + 120, 60)});

    EXPECT_EQ(m_panel->lastRow(), 1);
    EXPECT_EQ(startsOf(0), QList<qint64>({m_day}));
    EXPECT_EQ(startsOf(1), QList<qint64>({other}));
    CTimePanel* panel = m_panel->timePanel();
    EXPECT_EQ(rowText(1), "(2) -6");
    ASSERT_EQ(panel->item(1)->spans().size(), 1);
    EXPECT_EQ(panel->item(1)->spans().at(0).colour, skinColor(SkinColorKey::RecordMotion));
    EXPECT_EQ(panel->item(1)->currentTime().toSecsSinceEpoch(), other);
    // The played file now sets the earliest start, although row 0 still holds a record from two
    // months before.
    EXPECT_EQ(m_panel->earliestStart().toSecsSinceEpoch(), other);
    EXPECT_EQ(panel->ruler()->centreTime().date(), QDate(2026, 5, 6));

    // The played channel owns the row now; the channel it showed takes a new one.
    add(record(2, 5, other + 600, 60));
    add(record(1, 1, m_day + 1200, 60));
    EXPECT_EQ(startsOf(1), QList<qint64>({other, other + 600}));
    EXPECT_EQ(startsOf(2), QList<qint64>({m_day + 1200}));
    EXPECT_EQ(m_panel->lastRow(), 2);

    // Beyond the panel's rows one row is added; a row beyond the search's rows answers no click.
    m_panel->onPlayRecordsDirect(5, {record(3, 0, m_day, 600)});
    EXPECT_EQ(panel->rowCount(), 5);
    EXPECT_EQ(startsOf(5), QList<qint64>({m_day}));
    // The last row of the search is still 2, so row 5 answers no click even though it holds a
    // record.
    m_panel->onSeekTime(5, QDateTime::fromSecsSinceEpoch(m_day + 1));
    EXPECT_TRUE(m_played.isEmpty());
    m_panel->onPlayRecordsDirect(9, {record(3, 0, m_day, 600)});
    m_panel->onPlayRecordsDirect(0, {});
    // An empty list of played records does not wipe the row it is given for.
    EXPECT_EQ(startsOf(0), QList<qint64>({m_day}));

    // A search that reaches a row a played file filled starts it over.
    add(record(1, 2, m_day, 60));
    add(record(1, 3, m_day, 60));
    add(record(1, 4, m_day + 5, 60));
    // The three new channels take rows 3, 4 and 5. Row 5 held the played file of device 3, and a
    // size of 1 below shows that it was replaced and not added to.
    EXPECT_EQ(m_panel->lastRow(), 5);
    ASSERT_EQ(m_panel->rowRecords(5).size(), 1);
    EXPECT_EQ(m_panel->rowRecords(5).first().deviceId, 1);
    EXPECT_EQ(m_panel->rowRecords(5).first().startTime, m_day + 5);
}
