// The alarm input page over the library and an emulated device: for a device with local inputs
// only, with digital channels only, and with both, the page offers and loads the inputs the
// channel has, and a save changes the shown input's element and sends every other byte back as
// the device holds it. The library saves every alarm input record as the local inputs' command,
// which the emulated device takes only for a channel that has a local input. The motion tab
// draws its region over the device's own picture and sends it with the rest of the record.
#include "calarminputconfig.h"
#include "calarmperiod.h"
#include "careaselect.h"
#include "cmotiondetectarea.h"
#include "configfixture.h"
#include "configfunction.h"
#include "cvdmotiondetect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// Every element's bytes set, so that a byte the page must not write shows.
void pattern(std::vector<uint8_t>& bytes)
{
    // The fill starts after the header, so the header stays as the device made it. Seven shares no
    // factor with 256, so a value returns only after 256 bytes and neighbouring bytes differ: byte
    // 100 gets 701, stored as 189.
    for (size_t i = sizeof(AlarmInHeader); i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7 + 1);
}

// Copies one element out of the raw record, counted from the end of the header, so that two
// records can be compared element by element. The index is not checked, and the record must be
// long enough to hold that element.
QByteArray element(const std::vector<uint8_t>& record, int index)
{
    return QByteArray(reinterpret_cast<const char*>(record.data()) + sizeof(AlarmInHeader) +
                          size_t(index) * sizeof(AlarmInElement),
                      int(sizeof(AlarmInElement)));
}

} // namespace

// Each case starts its own device, fills the stored record with the pattern before the page reads
// it, then walks the offered alarm types. For each type it checks the loaded interval and, where
// the device takes a save, compares the record written with the one held before.
TEST_F(ConfigFixture, AlarmInputSavesTheShownElementOnly)
{
    DevSimDevice local = recorder(4);
    DevSimDevice digital = recorder(4);
    digital.alarmInputs = 0;
    digital.digitalChannels = 4;
    DevSimDevice both = recorder(4);
    both.alarmInputs = 8;
    both.digitalChannels = 4;
    // The command names the record that is seeded and read for the case. Channel 5 on a recorder
    // with four analog channels is the second digital one, while channel 0 is analog.
    const struct
    {
        const char* what;
        DevSimDevice device;
        int channel;
        int32_t command;
        QStringList offered;
        bool saves;
    } cases[] = {
        {"local inputs only", local, 0, MORROW_CMD_ALARM_IN, {"Local Alarm"}, true},
        {"digital channels only", digital, 5, MORROW_CMD_ALARM_IN_DIGITAL, {"IPC Alarm"}, false},
        {"both", both, 5, MORROW_CMD_ALARM_IN, {"Local Alarm", "IPC Alarm"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int id = startDevice(c.device);
        std::vector<uint8_t> held = m_sim->configStore().record(0, c.command, c.channel);
        ASSERT_EQ(held.size(), sizeof(ALARM_IN_CONFIG_INFO));
        pattern(held);
        ASSERT_TRUE(m_sim->configStore().setRecord(0, c.command, c.channel, held));
        openWindow();
        bind(id, c.channel);
        m_window->onFunctionSelected(AlarmInputFunction);
        auto* page = qobject_cast<CAlarmInputConfig*>(m_window->functionPage(AlarmInputFunction));
        ASSERT_NE(page, nullptr);
        // The page becomes enabled some time after it is selected, so the test runs the event loop
        // until then, for at most ten seconds, before it reads the widgets.
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->isEnabled(); }, 10000));
        auto* types = page->findChild<QComboBox*>(QStringLiteral("comboBoxAlarmType"));
        QStringList offered;
        for (int i = 0; i < types->count(); ++i)
            offered << types->itemText(i);
        ASSERT_EQ(offered, c.offered);

        // Digital channels follow the four analog ones, so channel 5 uses element 1. Channel 0
        // gives -4, which is never used as an index, because that case offers a single entry and
        // the loop stops before it.
        const int ipc = c.channel - 4;
        // Maps the position in the type list to the element it shows. With both types offered,
        // position 0 is the local element and position 1 the digital one; with digital channels
        // only, position 0 is already the digital element.
        const int elements[] = {c.offered.first() == QLatin1String("Local Alarm")
                                    ? int(MORROW_LOCAL_ALARM_IN_ELEMENT)
                                    : ipc,
                                ipc};
        for (int shown = 0; shown < c.offered.size(); ++shown) {
            types->setCurrentIndex(shown);
            // The bytes are copied into a real structure instead of being cast in place, which
            // avoids reading the vector's storage through an unrelated type.
            ALARM_IN_CONFIG_INFO served;
            std::memcpy(&served, held.data(), sizeof served);
            // The pattern gives the elements different bytes, so a page that loaded the interval
            // from a neighbouring element would show another number here.
            EXPECT_EQ(page->findChild<QLineEdit*>(QStringLiteral("lineEditInterval"))->text(),
                      QString::number(served.elements[elements[shown]].handler.interval));
            if (!c.saves)
                continue;
            // The value differs per round, 100 and then 101, so a number left over from the first
            // save cannot satisfy the second check.
            page->findChild<QLineEdit*>(QStringLiteral("lineEditInterval"))
                ->setText(QString::number(100 + shown));
            // The library saves every alarm input record as the local inputs' command.
            const int writes = m_sim->configStore().writeCount(0, MORROW_CMD_ALARM_IN);
            page->onApply();
            // The save completes in the background, so the counter read before the apply is
            // polled. The condition asks for one write more, not for any change.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return m_sim->configStore().writeCount(0, MORROW_CMD_ALARM_IN) == writes + 1;
                },
                10000));
            const std::vector<uint8_t> written =
                m_sim->configStore().lastWrite(0, MORROW_CMD_ALARM_IN, c.channel);
            ASSERT_EQ(written.size(), held.size());
            EXPECT_EQ(std::memcmp(written.data(), held.data(), sizeof(AlarmInHeader)), 0);
            // The bound is inclusive because the local element's index is itself one to compare.
            // The shown element is skipped, since its interval has just been changed on purpose.
            for (int i = 0; i <= MORROW_LOCAL_ALARM_IN_ELEMENT; ++i) {
                if (i != elements[shown]) {
                    EXPECT_EQ(element(written, i), element(held, i)) << i;
                }
            }
            ALARM_IN_CONFIG_INFO sent;
            std::memcpy(&sent, written.data(), sizeof sent);
            EXPECT_EQ(sent.elements[elements[shown]].handler.interval, 100 + shown);
            // The next round must compare with what the device holds now. Without this, the
            // interval saved in round one would count as an unwanted change in round two.
            held = written;
        }
        // The next case opens a window of its own, so this one goes first, and clearing the member
        // keeps it from pointing at a deleted window.
        delete m_window;
        m_window = nullptr;
    }
}

namespace {

// Sends the event synchronously, so the widget has handled it on return and the event can live on
// the stack. Qt reports no causing button for a move; the buttons still down travel in the last
// argument instead.
void mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, target->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

TEST_F(ConfigFixture, MotionRegionDrawnOverTheDevicesPictureReachesTheDevice)
{
    QTemporaryDir pictures;
    // The capture folder is set before the region dialog is opened, because the picture taken for
    // it is later looked for in this temporary folder.
    ASSERT_EQ(m_gateway->setCapturePath(pictures.path()), 1);
    const int id = startDevice(recorder(4));
    // Three functions are announced, and the container is expected to build one tab for each, in
    // this order.
    seedFunctions({SDK_FUNC_MOTION_DETECT, SDK_FUNC_BLIND_DETECT, SDK_FUNC_VIDEO_LOSS});
    constexpr int kChannel = 1;
    std::vector<uint8_t> bytes = m_sim->configStore().record(0, MORROW_CMD_MOTION_ALARM, kChannel);
    MOTION_ALARM_CONFIG_INFO held;
    ASSERT_EQ(bytes.size(), sizeof held);
    std::memcpy(&held, bytes.data(), sizeof held);
    // A grid larger than the record's 32 words; bytes no widget shows carry a pattern; the
    // bytes a save derives already as it derives them.
    held.regionRows = held.regionColumns = 36;
    held.gridValid = 1;
    std::fill(std::begin(held.region), std::end(held.region), 0u);
    // Sets bits 0 and 31 of the last word, which should appear as the two bottom corner cells,
    // (31, 0) and (31, 31), once the grid is held to 32 by 32.
    held.region[31] = 0x80000001u;
    std::fill(std::begin(held.reserved29), std::end(held.reserved29), uint8_t(0x5A));
    std::fill(std::begin(held.reserved1717), std::end(held.reserved1717), uint8_t(0xA5));
    held.handler.snapshotOn = held.handler.snapshotMask != 0;
    held.handler.ptzOn = 1;
    std::memcpy(bytes.data(), &held, sizeof held);
    // The prepared record has to be stored before the window binds to the channel, so that the
    // page loads these bytes and the final comparison can start from them.
    ASSERT_TRUE(m_sim->configStore().setRecord(0, MORROW_CMD_MOTION_ALARM, kChannel, bytes));

    openWindow();
    bind(id, kChannel);
    m_window->onFunctionSelected(VideoDetectFunction);
    QWidget* container = m_window->functionPage(VideoDetectFunction);
    auto* tabs = container->findChild<QTabWidget*>();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Motion Detect"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Camera Masking"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Video Loss"));
    auto* page = qobject_cast<CVDMotionDetect*>(tabs->currentWidget());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->isEnabled(); }, 10000));
    auto* sensitivity = page->findChild<QComboBox*>(QStringLiteral("comboBoxSensitivity"));
    // The list counts from zero and the record from one, so index 5 is expected to arrive as
    // sensitivity 6.
    sensitivity->setCurrentIndex(5);
    EXPECT_EQ(sensitivity->currentText(), QStringLiteral("Highest"));

    // Record on channel 3, cruise 12 on channel 2, Monday 08:00-17:30.
    auto* recordList = page->findChild<QComboBox*>(QStringLiteral("comboBoxRecordChannel"));
    // The channel is chosen before the box is ticked, because the tick applies to the channel then
    // current. Index 2 is channel 3 and ends up as bit 2 of the record mask.
    recordList->setCurrentIndex(2);
    page->findChild<QCheckBox*>(QStringLiteral("checkBoxEnableRecord"))->setChecked(true);
    EXPECT_EQ(recordList->itemText(2), QStringLiteral("Channel3 Enable"));
    auto* ptzChannels = page->findChild<QComboBox*>(QStringLiteral("comboBoxPTZActivitionChannel"));
    ptzChannels->setCurrentIndex(1);
    page->findChild<QComboBox*>(QStringLiteral("comboBoxPTZActionOpr"))->setCurrentIndex(2);
    auto* ptzValue = page->findChild<QLineEdit*>(QStringLiteral("lineEditPTZActivitionParam"));
    // The old text is selected so that the typed digits replace it. Real key presses also emit
    // textEdited, which setText does not.
    ptzValue->selectAll();
    QTest::keyClicks(ptzValue, QStringLiteral("12"));
    EXPECT_EQ(ptzChannels->itemText(1), QStringLiteral("Channel2-Cruise-12"));
    page->onBtnPeriodSetting();
    CAlarmPeriod* period = page->periodDialog();
    ASSERT_TRUE(period->isVisible());
    // Index 1 is Monday here and matches days[1] in the expected record; the first line of fields
    // matches section 0 of that day.
    period->findChild<QComboBox*>(QStringLiteral("comboBoxWeek"))->setCurrentIndex(1);
    const auto periodText = [&](const char* name, const char* text) {
        period->findChild<QLineEdit*>(QString::fromLatin1(name))
            ->setText(QString::fromLatin1(text));
    };
    periodText("lineEditBeginHour1", "8");
    periodText("lineEditBeginMinter1", "0");
    periodText("lineEditEndHour1", "17");
    periodText("lineEditEndMinter1", "30");
    period->findChild<QCheckBox*>(QStringLiteral("checkBoxTime1"))->setChecked(true);
    period->onbtnOK();
    EXPECT_FALSE(period->isVisible());

    // The dialog does not have to be visible when the click returns, so its appearance is awaited,
    // for up to twenty seconds.
    page->findChild<QToolButton*>(QStringLiteral("toolButtonRegionSetting"))->click();
    CAreaSelect* dialog = page->regionDialog();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 20000));
    CMotionDetectArea* area = dialog->area();
    EXPECT_TRUE(QFileInfo(area->picturePath()).absolutePath() ==
                QDir(pictures.path()).absolutePath())
        << qPrintable(area->picturePath());
    // Loading the file proves that it holds a picture that can be decoded, not merely that a path
    // was set.
    EXPECT_FALSE(QImage(area->picturePath()).isNull());
    // The record's 36 x 36 grid held to the 32 words.
    EXPECT_EQ(area->rows(), 32);
    EXPECT_EQ(area->columns(), 32);
    EXPECT_TRUE(area->cellValue(31, 0));
    EXPECT_TRUE(area->cellValue(31, 31));

    // From cell (2, 3) to cell (4, 5): the 3 x 3 block.
    const QPoint from = area->cellRect(2, 3).center();
    // Cell centres keep both ends of the drag well away from the borders, where a point could
    // count for a neighbouring cell.
    const QPoint to = area->cellRect(4, 5).center();
    mouse(area, QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(area, QEvent::MouseMove, to, Qt::LeftButton);
    mouse(area, QEvent::MouseButtonRelease, to, Qt::NoButton);
    childButton(dialog, QStringLiteral("OK"))->click();
    EXPECT_FALSE(dialog->isVisible());

    const int writes = m_sim->configStore().writeCount(0, MORROW_CMD_MOTION_ALARM);
    childButton(container, QStringLiteral("Apply"))->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_sim->configStore().writeCount(0, MORROW_CMD_MOTION_ALARM) == writes + 1; },
        10000));
    const std::vector<uint8_t> written =
        m_sim->configStore().record(0, MORROW_CMD_MOTION_ALARM, kChannel);
    ASSERT_EQ(written.size(), sizeof held);
    // Starting from the seeded record and changing only the edited fields makes any other
    // difference, reserved bytes included, a failure.
    MOTION_ALARM_CONFIG_INFO expected = held;
    expected.sensitivity = 6;
    // The bit is added to the mask, so channels the record already linked must survive the save.
    expected.handler.recordMask |= 1 << 2;
    expected.handler.recordOn = 1;
    expected.handler.ptzLinks[1] = {2, 12};
    TimeSection& monday = expected.handler.timeSections.days[1][0];
    monday.enable = 1;
    monday.startHour = 8;
    monday.startMinute = 0;
    monday.endHour = 17;
    monday.endMinute = 30;
    // Columns 3, 4 and 5 are bits 8, 16 and 32, together 0x38. Plain assignment is enough because
    // these words were zeroed above.
    for (int row = 2; row <= 4; ++row)
        expected.region[row] = 0x38u;
    MOTION_ALARM_CONFIG_INFO sent;
    std::memcpy(&sent, written.data(), sizeof sent);
    // Comparing word by word first names the row that differs, which the comparison of the whole
    // structure below cannot do.
    for (int row = 0; row < 32; ++row)
        EXPECT_EQ(sent.region[row], expected.region[row]) << row;
    EXPECT_EQ(std::memcmp(&sent, &expected, sizeof sent), 0);
}

// The device keeps its region's words full, past the grid's columns and rows too: the region
// opened and confirmed as it shows goes back as kept, and a cell clicked changes its own bit only.
TEST_F(ConfigFixture, MotionRegionKeepsWhatNobodyClickedPastItsGrid)
{
    QTemporaryDir pictures;
    ASSERT_EQ(m_gateway->setCapturePath(pictures.path()), 1);
    const int id = startDevice(recorder(4));
    constexpr int kChannel = 1;
    std::vector<uint8_t> kept = m_sim->configStore().record(0, MORROW_CMD_MOTION_ALARM, kChannel);
    MOTION_ALARM_CONFIG_INFO held;
    ASSERT_EQ(kept.size(), sizeof held);
    std::memcpy(&held, kept.data(), sizeof held);
    // These checks make sure that the device's record suits the test: there must be bits set past
    // the last column and words set past the last row. The column check comes first because
    // shifting a 32-bit word by 32 or more is undefined.
    ASSERT_LT(held.regionColumns, 32);
    ASSERT_LT(held.regionRows, 32);
    ASSERT_NE(held.region[0] >> held.regionColumns, 0u);
    ASSERT_NE(held.region[held.regionRows], 0u);
    // The bytes a save derives from the linkage already as it derives them.
    held.handler.snapshotOn = held.handler.snapshotMask != 0;
    held.handler.ptzOn = 1;
    std::memcpy(kept.data(), &held, sizeof held);
    ASSERT_TRUE(m_sim->configStore().setRecord(0, MORROW_CMD_MOTION_ALARM, kChannel, kept));

    openWindow();
    bind(id, kChannel);
    m_window->onFunctionSelected(VideoDetectFunction);
    QWidget* container = m_window->functionPage(VideoDetectFunction);
    auto* page =
        qobject_cast<CVDMotionDetect*>(container->findChild<QTabWidget*>()->currentWidget());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->isEnabled(); }, 10000));
    CAreaSelect* dialog = page->regionDialog();
    // Reads the write counter before clicking, so a save that finishes quickly is not missed, and
    // returns false if none arrives within ten seconds.
    const auto applied = [&] {
        const int writes = m_sim->configStore().writeCount(0, MORROW_CMD_MOTION_ALARM);
        childButton(container, QStringLiteral("Apply"))->click();
        return QTest::qWaitFor(
            [&] { return m_sim->configStore().writeCount(0, MORROW_CMD_MOTION_ALARM) > writes; },
            10000);
    };
    const auto opened = [&] {
        page->findChild<QToolButton*>(QStringLiteral("toolButtonRegionSetting"))->click();
        return QTest::qWaitFor([&] { return dialog->isVisible(); }, 20000);
    };

    // The first save runs without opening the region dialog. It shows that the page alone returns
    // the record unchanged, so a later difference must come from the dialog.
    ASSERT_TRUE(applied());
    EXPECT_EQ(m_sim->configStore().record(0, MORROW_CMD_MOTION_ALARM, kChannel), kept);

    ASSERT_TRUE(opened());
    childButton(dialog, QStringLiteral("OK"))->click();
    ASSERT_TRUE(applied());
    EXPECT_EQ(m_sim->configStore().record(0, MORROW_CMD_MOTION_ALARM, kChannel), kept);

    ASSERT_TRUE(opened());
    CMotionDetectArea* area = dialog->area();
    const QPoint cell = area->cellRect(2, 3).center();
    mouse(area, QEvent::MouseButtonPress, cell, Qt::LeftButton);
    mouse(area, QEvent::MouseButtonRelease, cell, Qt::NoButton);
    childButton(dialog, QStringLiteral("OK"))->click();
    ASSERT_TRUE(applied());
    // The click toggles the cell, so the expected bit is flipped rather than set, whatever the
    // device held there. Cell (2, 3) is bit 3 of word 2, a change of 8.
    held.region[2] ^= 1u << 3;
    std::memcpy(kept.data(), &held, sizeof held);
    EXPECT_EQ(m_sim->configStore().record(0, MORROW_CMD_MOTION_ALARM, kChannel), kept);
}
