/*
 * Tests the alarm settings from the exported calls down to the rows of alarmSetting.db. The
 * exported calls take a window number and find the channel through it, so a window is given its
 * device and channel before it is used. The settings are then read back through the export, with
 * plain SQL, or with a fresh manager and store. The fixture stops the store thread before a test,
 * so a test that wants another folder has to set it before its first store call.
 */
#include "calarmmanager.h"
#include "calarmsettingsstore.h"
#include "cwndstate.h"
#include "storefixture.h"

namespace {

class AlarmSettingsTest : public StoreFixture
{
protected:
    // Matches the file the store opens only while CUserDataFolder still points to the fixture's
    // m_userFolder.
    QString alarmFile() const { return m_userFolder + "/alarmSetting.db"; }

    // A live window showing the device channel.
    static int showOn(int window, int deviceId, int channel)
    {
        CWndState* state = CClientContext::instance().previewWindow(window);
        EXPECT_NE(state, nullptr);
        state->setDeviceId(deviceId);
        state->setChannel(channel);
        return window;
    }

    // Settings whose values tell the seed apart in every kind.
    static OVK_AlarmSettings settingsOf(int seed)
    {
        OVK_AlarmSettings s;
        // No window shows device -1 or channel -1, so a test can see whether a call filled the two
        // fields in.
        s.DevID = -1;
        s.Channel = -1;
        // Enable and Sound are opposites and MaxWnd is set for a single kind. Seed 4 gives kind 0
        // Enable 0 and Sound 1, and sets MaxWnd at kind 4 only.
        for (int kind = 0; kind < OVK_ALARM_KIND_COUNT; ++kind) {
            OVK_AlarmEntry& e = s.Entries[kind];
            e.Enable = uint8_t((seed + kind) % 2);
            e.Sound = uint8_t((seed + kind + 1) % 2);
            e.MaxWnd = uint8_t(kind == seed % 7);
            e.SoundFile = "/sounds/" + std::to_string(seed) + "-" + std::to_string(kind) + ".wav";
        }
        return s;
    }

    // Type is compared with the index and not with the expected record, because settingsOf does
    // not set it. The trace puts the kind into a failure message.
    static void expectEntries(const OVK_AlarmSettings& actual, const OVK_AlarmSettings& expected)
    {
        for (int kind = 0; kind < OVK_ALARM_KIND_COUNT; ++kind) {
            SCOPED_TRACE(kind);
            EXPECT_EQ(actual.Entries[kind].Type, kind);
            EXPECT_EQ(actual.Entries[kind].Enable, expected.Entries[kind].Enable);
            EXPECT_EQ(actual.Entries[kind].Sound, expected.Entries[kind].Sound);
            EXPECT_EQ(actual.Entries[kind].MaxWnd, expected.Entries[kind].MaxWnd);
            EXPECT_EQ(actual.Entries[kind].SoundFile, expected.Entries[kind].SoundFile);
        }
    }

    void writeRows(const QStringList& statements)
    {
        {
            // The connection and its query end with this inner block, because Qt wants nothing to
            // use a connection when removeDatabase drops its name.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "writer");
            db.setDatabaseName(alarmFile());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            for (const QString& sql : statements)
                ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
        }
        QSqlDatabase::removeDatabase("writer");
    }
};

} // namespace

TEST_F(AlarmSettingsTest, NewChannelGetsSevenRowsWithTheCallersValues)
{
    const int window = showOn(3, 5, 1);
    OVK_AlarmSettings settings = settingsOf(4);
    // The caller's struct goes in with -1 for both numbers and comes back with the device and
    // channel the window shows.
    ASSERT_EQ(OVK_Client_SetAlarmSettings(window, &settings), 1);
    EXPECT_EQ(settings.DevID, 5);
    EXPECT_EQ(settings.Channel, 1);

    // The whole CREATE text is compared, so a changed column, type or order fails here.
    const auto schema =
        query(alarmFile(), "SELECT sql FROM sqlite_master WHERE type='table' AND name='Alarm'");
    ASSERT_EQ(schema.size(), 1);
    EXPECT_EQ(schema[0][0].toString(),
              "CREATE TABLE Alarm (ID INTEGER PRIMARY KEY AUTOINCREMENT,DevID INTEGER NOT "
              "NULL,Channel INTEGER NOT NULL,Type INTEGER NOT NULL,Enable INTEGER NOT NULL,Sound "
              "INTEGER NOT NULL,SoundFile VARCHAR(256) NOT NULL,MaxWnd INTEGER NOT NULL)");
    // The IDs count from 1 in a new table while kinds count from 0, so kind 0 is row 1 and kind 6
    // is row 7.
    const auto rows = query(alarmFile(), "SELECT * FROM Alarm ORDER BY ID");
    ASSERT_EQ(rows.size(), 7);
    for (int kind = 0; kind < 7; ++kind) {
        const OVK_AlarmEntry& e = settings.Entries[kind];
        EXPECT_EQ(rows[kind], (QVariantList{kind + 1, 5, 1, kind, e.Enable, e.Sound,
                                            QString::fromStdString(e.SoundFile), e.MaxWnd}));
    }

    OVK_AlarmSettings out;
    ASSERT_EQ(OVK_Client_GetAlarmSettings(window, &out), 1);
    EXPECT_EQ(out.DevID, 5);
    EXPECT_EQ(out.Channel, 1);
    expectEntries(out, settings);
}

TEST_F(AlarmSettingsTest, SameChannelFromTwoWindowsIsOneEntry)
{
    OVK_AlarmSettings first = settingsOf(1);
    OVK_AlarmSettings second = settingsOf(2);
    ASSERT_EQ(OVK_Client_SetAlarmSettings(showOn(10, 6, 0), &first), 1);
    // Window 11 shows the same channel as window 10, so its settings replace the first ones: 7
    // rows stay, not 14, and window 10 reads the second set.
    ASSERT_EQ(OVK_Client_SetAlarmSettings(showOn(11, 6, 0), &second), 1);
    EXPECT_EQ(query(alarmFile(), "SELECT COUNT(*) FROM Alarm").value(0).value(0).toInt(), 7);
    OVK_AlarmSettings out;
    ASSERT_EQ(OVK_Client_GetAlarmSettings(10, &out), 1);
    expectEntries(out, second);
}

TEST_F(AlarmSettingsTest, ArgumentsAndUnknownChannels)
{
    OVK_AlarmSettings out;
    // A null struct or a window number out of range gives -2. A good window whose channel has no
    // settings gives -1, but its device and channel are still filled in.
    EXPECT_EQ(OVK_Client_GetAlarmSettings(showOn(20, 9, 3), nullptr), -2);
    EXPECT_EQ(OVK_Client_GetAlarmSettings(300, &out), -2);
    EXPECT_EQ(OVK_Client_GetAlarmSettings(-1, &out), -2);
    EXPECT_EQ(OVK_Client_GetAlarmSettings(20, &out), -1);
    EXPECT_EQ(out.DevID, 9);
    EXPECT_EQ(out.Channel, 3);

    OVK_AlarmSettings settings = settingsOf(0);
    // The setter answers -1 to a bad window and to a null struct alike.
    EXPECT_EQ(OVK_Client_SetAlarmSettings(300, &settings), -1);
    EXPECT_EQ(OVK_Client_SetAlarmSettings(20, nullptr), -1);
    // The existence check comes first because SQLite would create a missing file on opening it.
    EXPECT_FALSE(QFile::exists(alarmFile()) &&
                 query(alarmFile(), "SELECT COUNT(*) FROM Alarm").value(0).value(0).toInt() > 0);
}

TEST_F(AlarmSettingsTest, CollidingChannelNumbersKeepTheirOwnSettings)
{
    // With such a key 1 x 100 + 100 and 2 x 100 + 0 are both 200, and 3 x 100 + 2 and 2 x 100 +
    // 102 are both 302. Four separate channels give 4 x 7 = 28 rows.
    struct Channel
    {
        int window;
        int device;
        int channel;
        int seed;
    };
    // Pairs that a key of device x 100 + channel would mix up.
    const Channel channels[] = {{30, 1, 100, 1}, {31, 2, 0, 2}, {32, 3, 2, 3}, {33, 2, 102, 4}};
    for (const Channel& c : channels) {
        OVK_AlarmSettings s = settingsOf(c.seed);
        ASSERT_EQ(OVK_Client_SetAlarmSettings(showOn(c.window, c.device, c.channel), &s), 1);
    }
    EXPECT_EQ(query(alarmFile(), "SELECT COUNT(*) FROM Alarm").value(0).value(0).toInt(), 28);
    for (const Channel& c : channels) {
        SCOPED_TRACE(c.window);
        OVK_AlarmSettings out;
        ASSERT_EQ(OVK_Client_GetAlarmSettings(c.window, &out), 1);
        expectEntries(out, settingsOf(c.seed));
    }

    // The same after a restart.
    CStoreThread::instance().stop();
    // The new store starts with no entries, so what find returns below was read from the file.
    CAlarmManager manager;
    CAlarmSettingsStore store;
    ASSERT_TRUE(manager.load(store));
    for (const Channel& c : channels) {
        SCOPED_TRACE(c.window);
        const auto loaded = store.find(c.device, c.channel);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->DevID, c.device);
        EXPECT_EQ(loaded->Channel, c.channel);
        expectEntries(*loaded, settingsOf(c.seed));
    }
}

TEST_F(AlarmSettingsTest, LoadReadsTruthValuesAndKeepsWhatIsInMemory)
{
    CAlarmManager manager;
    ASSERT_TRUE(manager.load()); // creates the table
    writeRows({"INSERT INTO Alarm (DevID,Channel,Type,Enable,Sound,SoundFile,MaxWnd) "
               "VALUES(4,1,2,4,0,'a.wav',4)",
               "INSERT INTO Alarm (DevID,Channel,Type,Enable,Sound,SoundFile,MaxWnd) "
               "VALUES(8,0,7,1,1,'x.wav',1)",
               "INSERT INTO Alarm (DevID,Channel,Type,Enable,Sound,SoundFile,MaxWnd) "
               "VALUES(8,0,-1,1,1,'x.wav',1)"});
    // Channel 77/7 exists in memory only. The load has to add the channels of the file without
    // dropping it.
    CAlarmSettingsStore store;
    OVK_AlarmSettings kept = settingsOf(5);
    store.apply(77, 7, kept);
    ASSERT_TRUE(manager.load(store));

    const auto four = store.find(4, 1);
    ASSERT_TRUE(four);
    // A stored number other than 0 counts as true and is read as 1, here from the 4 in Enable and
    // in MaxWnd.
    EXPECT_EQ(four->Entries[2].Enable, 1);
    EXPECT_EQ(four->Entries[2].Sound, 0);
    EXPECT_EQ(four->Entries[2].MaxWnd, 1);
    EXPECT_EQ(four->Entries[2].SoundFile, "a.wav");
    EXPECT_EQ(four->Entries[0].Sound, 1); // kinds without a row keep the defaults

    // Rows of kinds outside 0-6 still make the channel's entry, with defaults only.
    const auto eight = store.find(8, 0);
    ASSERT_TRUE(eight);
    expectEntries(*eight, CChannelAlarmSetting(8, 0));

    const auto memory = store.find(77, 7);
    ASSERT_TRUE(memory);
    expectEntries(*memory, kept);
}

TEST_F(AlarmSettingsTest, FileThatDoesNotOpenKeepsSettingsInMemory)
{
    // This must come before the first save, since the store binds its file then.
    CUserDataFolder::set(impossibleFolder());
    CAlarmManager manager;
    CAlarmSettingsStore store;
    const OVK_AlarmSettings settings = settingsOf(3);
    manager.save(12, 1, settings, store);
    manager.save(12, 1, settings, store);
    EXPECT_FALSE(manager.load(store));
    const auto kept = store.find(12, 1);
    ASSERT_TRUE(kept);
    expectEntries(*kept, settings);
    // Two saves and a load met the file that does not open, yet the callback hears of it once.
    EXPECT_EQ(storeFailures(), 1);
}
