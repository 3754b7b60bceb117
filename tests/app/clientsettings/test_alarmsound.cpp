// The alarm sounds on a private sound server: the form's Play, and the sound an applied row
// gives an alarm of an emulated device at its start and at its stop.
#include "alarmpagesfixture.h"
#include "pulsespeaker.h"

namespace {

// The fixture listens to what the program plays by running a sound server of its own, started
// before the base SetUp() and stopped after the base TearDown(), so it is there for as long as the
// pages are. Short sounds could be missed, so generated tones replace the program's files. A test
// then acts on the form or the emulated device and asks the speaker whether anything was heard.
class AlarmSound : public AlarmPagesFixture
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_speaker.start(&error)) << error;
        AlarmPagesFixture::SetUp();
        // A failed assertion in the base SetUp() returns from that function only, so it has to be
        // looked for here.
        if (HasFatalFailure())
            return;
        // The program's sound folder with tones long enough to be heard for sure.
        const QString sounds = m_home.filePath("sound");
        // This removes a file or a link but not a folder; mkpath() then makes a real folder, and
        // the tones are written inside the test's home.
        QFile::remove(sounds);
        ASSERT_TRUE(QDir().mkpath(sounds));
        for (const char* name : {"motion.wav", "outAlarm.wav"})
            ASSERT_TRUE(writeTone(sounds + "/" + name, PrivatePulse::kRate, 1500));
        ASSERT_TRUE(m_speaker.silent());
    }

    void TearDown() override
    {
        AlarmPagesFixture::TearDown();
        m_speaker.stop();
    }

    PulseSpeaker m_speaker;
};

TEST_F(AlarmSound, PlaySoundsTheDefaultMotionFileWhateverTheBoxesSay)
{
    const FormRow motion = formRow(form(), MotionRow);
    EXPECT_EQ(motion.path->text(), m_home.filePath("sound/motion.wav"));
    EXPECT_FALSE(motion.type->isChecked());
    EXPECT_FALSE(motion.sound->isChecked());
    QTest::mouseClick(buttonWithText(form(), "Play", MotionRow), Qt::LeftButton);
    EXPECT_TRUE(m_speaker.sounds());
}

TEST_F(AlarmSound, PlayOnAMissingFileSoundsNothingAndSaysNothing)
{
    formRow(form(), MotionRow).path->setText(m_home.filePath("sound/gone.wav"));
    QTest::mouseClick(buttonWithText(form(), "Play", MotionRow), Qt::LeftButton);
    // Several readings are taken because a single one could fall before a late sound begins.
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(m_speaker.level(200), PulseSpeaker::kSilent);
    EXPECT_TRUE(tips().isEmpty());
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_TRUE(!widget->isVisible() || widget == m_config.get())
            << widget->metaObject()->className();
}

TEST_F(AlarmSound, AnAppliedIOAlarmSoundsAtItsStartAndItsStop)
{
    ASSERT_GT(addAlarmDevice("porch"), 0);
    const FormRow io = formRow(form(), IOAlarmRow);
    QTest::mouseClick(io.type, Qt::LeftButton);
    QTest::mouseClick(io.sound, Qt::LeftButton);
    QTest::mouseClick(buttonWithText(form(), "Apply"), Qt::LeftButton);
    EXPECT_EQ(CAppSettings::soundFileIOAlarm(), m_home.filePath("sound/outAlarm.wav"));

    const QStandardItemModel* list = model(CModelManager::AlarmList);
    const char* const states[] = {"Exteranl Happen", "Exteranl Stop"};
    for (int state : {1, 0}) {
        SCOPED_TRACE(state);
        // The start tone must have died away, or it would be taken for the stop's.
        ASSERT_TRUE(m_speaker.silent());
        const int rows = list->rowCount();
        m_sim->raiseAlarm(0, 1, 1, state);
        EXPECT_TRUE(m_speaker.sounds());
        ASSERT_TRUE(settle([&] { return list->rowCount() > rows; }));
        // The new row's index is the earlier row count. State 1 picks states[0], "Exteranl
        // Happen", and state 0 picks states[1], "Exteranl Stop".
        EXPECT_EQ(list->item(rows, 2)->text(), states[1 - state]);
    }
}

} // namespace
