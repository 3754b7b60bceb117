// The alarm configuration page and its global form: the form's widgets, loading on every
// showing, Apply into the global settings, choosing a sound file, and the filter the applied
// boxes set for alarms of an emulated device.
#include "alarmpagesfixture.h"
#include "logfile.h"

#include <QGridLayout>
#include <QTabWidget>

namespace {

// Drives the alarm configuration page through its widgets and compares what the form shows, what
// config.ini holds and which alarms get through. The first call of form() builds and shows the
// page, so settings a test wants loaded are written before it or followed by showAgain. A click on
// Apply carries the boxes and paths into the settings; stored() then looks at the file itself, and
// resetForTest plays a restart. The last fixture follows alarms of an emulated device into both
// the list model and the log database.
QString defaultSound(const char* name)
{
    return CAppResources::path("sound") + "/" + name;
}

class AlarmConfigPage : public AlarmPagesFixture
{
protected:
    // QSettings cannot be copied; returning it by value works because the object is built directly
    // in the caller's variable.
    QSettings stored() const
    {
        return QSettings(m_home.filePath("config.ini"), QSettings::IniFormat);
    }

    // Hides the page and shows it again, as leaving the tab and coming back does.
    void showAgain()
    {
        // m_config is null until form() has built the page, so a test calls form() before
        // showAgain.
        m_config->hide();
        m_config->show();
    }
};

TEST_F(AlarmConfigPage, TheFormHasFourRowsOfNamedWidgets)
{
    CAlarmGlobalConfigWidget* f = form();
    EXPECT_EQ(m_config->objectName(), "AlarmConfigWidget");
    EXPECT_EQ(m_config->styleSheet(), "#AlarmConfigWidget{background:transparent;}");
    EXPECT_EQ(f->objectName(), "AlarmGlobal");
    EXPECT_EQ(f->styleSheet(), "#AlarmGlobal{background:transparent;}");
    ASSERT_EQ(m_config->tabs()->count(), 1);
    EXPECT_EQ(m_config->tabs()->tabText(0), "Global Config");
    EXPECT_EQ(m_config->tabs()->widget(0), f);

    const char* const types[] = {"Monitor Detect", "Camera Masking", "Video Loss", "IO Alarm"};
    // Starts below 0 so that a first row placed at y 0 still passes the strict comparison.
    int lastTop = -1;
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(types[row]);
        const FormRow r = formRow(f, row);
        ASSERT_TRUE(r.type && r.sound && r.path);
        EXPECT_EQ(r.type->text(), types[row]);
        EXPECT_GE(r.type->width(), 150);
        EXPECT_EQ(r.sound->text(), "Sound");
        EXPECT_FALSE(r.path->isEnabled());
        EXPECT_EQ(r.path->width(), 450);
        // The n-th button with this text is taken as row n's; the geometry checks below confirm
        // that it really sits in that row.
        QToolButton* browse = buttonWithText(f, "...", row);
        QToolButton* play = buttonWithText(f, "Play", row);
        ASSERT_TRUE(browse && play);
        // One row, left to right: type, sound, path, browse, play.
        EXPECT_GT(r.type->y(), lastTop);
        lastTop = r.type->y();
        // Centres are compared because the widgets differ in height; up to 2 pixels of rounding
        // pass. The casts give the list one element type.
        for (QWidget* w : {static_cast<QWidget*>(r.sound), static_cast<QWidget*>(r.path),
                           static_cast<QWidget*>(browse), static_cast<QWidget*>(play)})
            EXPECT_LT(qAbs(w->geometry().center().y() - r.type->geometry().center().y()), 3);
        // QRect::right() is x + width - 1, the last pixel inside, so a strict less-than means the
        // two widgets do not overlap.
        EXPECT_LT(r.type->geometry().right(), r.sound->x());
        EXPECT_LT(r.sound->geometry().right(), r.path->x());
        EXPECT_LT(r.path->geometry().right(), browse->x());
        EXPECT_LT(browse->geometry().right(), play->x());
    }
    const QList<QToolButton*> small = f->findChildren<QToolButton*>("SoundToolButton");
    // Four rows with a browse and a play button each make 8; Apply has another object name and is
    // not counted.
    EXPECT_EQ(small.size(), 8);
    for (QToolButton* b : small)
        EXPECT_EQ(b->size(), QSize(35, 25)) << b->text().toStdString();
    QToolButton* apply = buttonWithText(f, "Apply");
    ASSERT_NE(apply, nullptr);
    EXPECT_EQ(apply->objectName(), "CommonToolButton");
    EXPECT_GE(apply->width(), 80);
    EXPECT_GE(apply->height(), 35);
    EXPECT_GT(apply->y(), formRow(f, IOAlarmRow).path->geometry().bottom());
    EXPECT_LT(qAbs(apply->geometry().center().x() - f->width() / 2), 2);
}

TEST_F(AlarmConfigPage, WithNothingStoredTheBoxesAreClearAndThePathsTheDefaults)
{
    const char* const files[] = {"motion.wav", "cover.wav", "lost.wav", "outAlarm.wav"};
    for (int row = 0; row < 4; ++row) {
        const FormRow r = formRow(form(), row);
        EXPECT_FALSE(r.type->isChecked()) << row;
        EXPECT_FALSE(r.sound->isChecked()) << row;
        EXPECT_EQ(r.path->text(), defaultSound(files[row])) << row;
    }
    // The paths above are compared as text, which would pass for a folder that does not exist;
    // this shows that the default points to a real file.
    EXPECT_TRUE(QFileInfo(defaultSound("motion.wav")).isFile());
}

TEST_F(AlarmConfigPage, EveryShowingLoadsTheStoredSettingsAndDropsEdits)
{
    const QString tone = m_home.filePath("tone.wav");
    ASSERT_TRUE(writeTone(tone, 8000, 100));
    // Set before the first form() call, so the page's first showing already has to load them. Each
    // goes to a different row, and the fields left alone must keep their defaults.
    CAppSettings::setBlindDetect(true);
    CAppSettings::setSoundVL(true);
    CAppSettings::setSoundFileIOAlarm(tone);
    const auto check = [&] {
        EXPECT_FALSE(formRow(form(), MotionRow).type->isChecked());
        EXPECT_TRUE(formRow(form(), BlindRow).type->isChecked());
        EXPECT_FALSE(formRow(form(), BlindRow).sound->isChecked());
        EXPECT_TRUE(formRow(form(), VideoLossRow).sound->isChecked());
        EXPECT_FALSE(formRow(form(), VideoLossRow).type->isChecked());
        EXPECT_EQ(formRow(form(), IOAlarmRow).path->text(), tone);
        EXPECT_EQ(formRow(form(), MotionRow).path->text(), defaultSound("motion.wav"));
    };
    check();
    // Each edit is the opposite of what check expects, so any that survived the next showing would
    // fail it.
    formRow(form(), MotionRow).type->setChecked(true);
    formRow(form(), BlindRow).type->setChecked(false);
    formRow(form(), VideoLossRow).sound->setChecked(false);
    formRow(form(), IOAlarmRow).path->setText("/elsewhere.wav");
    showAgain();
    check();
    // The motion box was ticked but not applied; hiding the page must not have saved it.
    EXPECT_FALSE(CAppSettings::motionDetect());
}

TEST_F(AlarmConfigPage, AStoredFileThatIsGoneShowsTheDefaultAfterARestart)
{
    const QString tone = m_home.filePath("tone.wav");
    ASSERT_TRUE(writeTone(tone, 8000, 100));
    CAppSettings::setSoundFileMD(tone);
    EXPECT_EQ(formRow(form(), MotionRow).path->text(), tone);
    // The file goes away after the path was stored and shown, so the setting itself still names
    // it. The reset and the new showing then have to notice that it is gone.
    ASSERT_TRUE(QFile::remove(tone));
    CAppSettings::resetForTest();
    showAgain();
    EXPECT_EQ(formRow(form(), MotionRow).path->text(), defaultSound("motion.wav"));
}

TEST_F(AlarmConfigPage, ApplyStoresEveryRowAndSaysSuccess)
{
    const QString tone = m_home.filePath("tone.wav");
    ASSERT_TRUE(writeTone(tone, 8000, 100));
    // Each row a different mix, so that a key written from the wrong row shows.
    struct RowCase
    {
        int row;
        bool type;
        bool sound;
        const char* typeKey;
        const char* soundKey;
        const char* fileKey;
        QString file;
    };
    // Type and sound run through all four combinations: 1/1, 0/1, 1/0 and 0/0. The blind and video
    // loss rows would also reveal the two keys of one row being swapped. One path differs from its
    // default, so a form that ignored the edits and stored defaults fails there.
    const RowCase table[] = {
        {MotionRow, true, true, "MotionDetect", "SoundMD", "SoundFileMD",
         defaultSound("motion.wav")},
        {BlindRow, false, true, "BlindDetect", "SoundBD", "SoundFileBD", tone},
        {VideoLossRow, true, false, "VideoLoss", "SoundVL", "SoundFileVL",
         defaultSound("lost.wav")},
        {IOAlarmRow, false, false, "IOAlarm", "SoundIOAlarm", "SoundFileIOAlarm",
         defaultSound("outAlarm.wav")},
    };
    for (const RowCase& c : table) {
        const FormRow r = formRow(form(), c.row);
        r.type->setChecked(c.type);
        r.sound->setChecked(c.sound);
        // The path field is disabled for the user, but setText from code still changes it.
        r.path->setText(c.file);
    }
    apply();
    EXPECT_EQ(tips(), QStringList{"Success!"});

    // The file holds the keys; a restart reads them back.
    const QSettings file = stored();
    // Without the reset the form could show values still held in memory; after it, they have to
    // come from the file.
    CAppSettings::resetForTest();
    showAgain();
    for (const RowCase& c : table) {
        SCOPED_TRACE(c.typeKey);
        EXPECT_EQ(file.value(QString("AlarmGlobal/") + c.typeKey).toBool(), c.type);
        EXPECT_EQ(file.value(QString("AlarmGlobal/") + c.soundKey).toBool(), c.sound);
        EXPECT_EQ(file.value(QString("AlarmGlobal/") + c.fileKey).toString(), c.file);
        const FormRow r = formRow(form(), c.row);
        EXPECT_EQ(r.type->isChecked(), c.type);
        EXPECT_EQ(r.sound->isChecked(), c.sound);
        EXPECT_EQ(r.path->text(), c.file);
    }
    EXPECT_TRUE(CAppSettings::motionDetect());
    EXPECT_TRUE(CAppSettings::soundMD());
    EXPECT_FALSE(CAppSettings::ioAlarm());
}

TEST_F(AlarmConfigPage, BrowseTakesTheChosenWaveAndCancelKeepsThePath)
{
    const QString tone = m_home.filePath("chosen.wav");
    ASSERT_TRUE(writeTone(tone, 8000, 100));
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        QLineEdit* path = formRow(form(), row).path;
        const QString before = path->text();
        {
            // Must exist before the click: the click returns only once the dialog has closed, and
            // the answer's timer fires in the dialog's own event loop. An empty path makes it
            // cancel.
            FileDialogAnswer cancel{QString()};
            QTest::mouseClick(buttonWithText(form(), "...", row), Qt::LeftButton);
            EXPECT_EQ(cancel.title, "Select Sound File");
            EXPECT_EQ(cancel.filters, QStringList{"Sound File(*.wav)"});
        }
        EXPECT_EQ(path->text(), before);
        {
            // An answer stops polling after one dialog, so the second click needs a new one; the
            // block scopes keep the two from polling at once.
            FileDialogAnswer choose{tone};
            QTest::mouseClick(buttonWithText(form(), "...", row), Qt::LeftButton);
            EXPECT_EQ(choose.title, "Select Sound File");
        }
        EXPECT_EQ(path->text(), tone);
    }
    // Chosen, not applied.
    EXPECT_EQ(CAppSettings::soundFileMD(), "");
}

// No sound server answers this process: the PC has no sound device.
class AlarmConfigPageWithoutSound : public AlarmConfigPage
{
protected:
    void SetUp() override
    {
        // Set before the base set-up, so nothing started there can reach a sound server first.
        qputenv("PULSE_SERVER", "unix:/nonexistent");
        AlarmConfigPage::SetUp();
    }

    void TearDown() override
    {
        AlarmConfigPage::TearDown();
        // Removed after the base tear-down, so the page is gone before the variable is, and later
        // tests do not inherit it.
        qunsetenv("PULSE_SERVER");
    }
};

TEST_F(AlarmConfigPageWithoutSound, PlaySaysTheSoundDeviceIsUnavailable)
{
    QStringList told;
    for (int row : {MotionRow, IOAlarmRow}) {
        SCOPED_TRACE(row);
        // The expected list grows before each click, and the wait ends once as many tips have
        // come: 1 after the first row, 2 after the second. The exact comparison after the loop
        // then catches a doubled or wrong tip.
        told << "Sound Device Unavailable";
        QTest::mouseClick(buttonWithText(form(), "Play", row), Qt::LeftButton);
        EXPECT_TRUE(settle([&] { return tips().size() >= told.size(); }));
    }
    EXPECT_EQ(tips(), told);
}

// Alarms of an emulated device against the boxes the form applied.
class AlarmFilterRoad : public AlarmConfigPage
{
protected:
    LogFile log() const { return LogFile(m_home.filePath("data/users/admin/logs.db")); }

    // Opens the log database anew on each call, so that polling it sees rows written since the
    // last look.
    QList<int> storedKinds() const
    {
        QList<int> kinds;
        for (const StoredRow& row : log().rows("alarmLogInfo"))
            kinds << row.subType;
        return kinds;
    }

    QStringList listedTypes() const
    {
        QStringList types;
        // Column 2 of the list model holds the alarm's type text.
        const QStandardItemModel* list = model(CModelManager::AlarmList);
        for (int row = 0; row < list->rowCount(); ++row)
            types << list->item(row, 2)->text();
        return types;
    }

    // The list and the log store's file once both hold `count` alarms.
    bool settled(int count)
    {
        // The list is awaited first, then the database, which gets up to 120 seconds of its own.
        // Comparing with >= lets a surplus alarm end the wait too, so that the exact list
        // comparisons in the test report it instead of a time-out.
        return settle([&] { return listedTypes().size() >= count; }) &&
               QTest::qWaitFor([&] { return storedKinds().size() >= count; }, 120000);
    }
};

TEST_F(AlarmFilterRoad, AnExternalAlarmIsTakenInOnlyWhileItsBoxIsApplied)
{
    ASSERT_GT(addAlarmDevice("porch"), 0);
    // Every box clear, as the form shows a new home: applied as they are.
    for (int row = 0; row < 4; ++row)
        ASSERT_FALSE(formRow(form(), row).type->isChecked());
    apply();

    // The external alarm goes before the disk error on the same connection: once the disk error
    // is in, an external alarm that passed would be too.
    m_sim->raiseAlarm(0, 1, 1, 1);
    // The last argument reads differently for the two kinds, as the expected texts show: for the
    // disk error 0 is listed as Happen and 1 as Stop, while the external alarm sent with 1 is
    // listed as Happen.
    m_sim->raiseAlarm(0, 0, 11, 0);
    ASSERT_TRUE(settled(1));
    // Texts are compared character by character, trailing space included, so they have to follow
    // the model's wording exactly.
    EXPECT_EQ(listedTypes(), QStringList{"Disk Error Happen "});
    EXPECT_EQ(storedKinds(), QList<int>{OVK_ALARM_DISK_ERROR});

    // A click toggles, so this relies on the box being clear; the same click further down clears
    // it again.
    QTest::mouseClick(formRow(form(), IOAlarmRow).type, Qt::LeftButton);
    apply();
    EXPECT_TRUE(CAppSettings::ioAlarm());
    m_sim->raiseAlarm(0, 1, 1, 1);
    // No disk error is needed as a marker here, since the external alarm itself is the second
    // entry awaited.
    ASSERT_TRUE(settled(2));
    EXPECT_EQ(listedTypes(), QStringList({"Disk Error Happen ", "Exteranl Happen"}));
    EXPECT_EQ(storedKinds(), QList<int>({OVK_ALARM_DISK_ERROR, OVK_ALARM_EXTERNAL_INPUT}));

    // Unchecked again: the next one is dropped, the disk error still passes.
    QTest::mouseClick(formRow(form(), IOAlarmRow).type, Qt::LeftButton);
    apply();
    m_sim->raiseAlarm(0, 1, 1, 0);
    m_sim->raiseAlarm(0, 0, 11, 1);
    // Two entries from before plus the disk error make 3. An external alarm that slipped through
    // would stand third, ahead of the disk error, and fail both comparisons.
    ASSERT_TRUE(settled(3));
    EXPECT_EQ(listedTypes(),
              QStringList({"Disk Error Happen ", "Exteranl Happen", "Disk Error Stop"}));
    EXPECT_EQ(storedKinds(),
              QList<int>({OVK_ALARM_DISK_ERROR, OVK_ALARM_EXTERNAL_INPUT, OVK_ALARM_DISK_ERROR}));
}

} // namespace
