// The system, version, camera and PTZ functions over the library and an emulated device: what
// the operator sets arrives in the device's record with every other byte as served, and reads
// that only show send nothing.
#include "ccameraparamconfig.h"
#include "cdstsettingdlg.h"
#include "configfixture.h"
#include "cptzconfig.h"
#include "csystemconfig.h"
#include "csystemversion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <cstring>

// Drives the real window and its pages against an emulated device and compares records byte for
// byte. A test starts a device, may change the record it holds, binds the window to a device and
// channel, then opens a page and works its widgets. The record the device took is compared with a
// copy of the served one in which just the expected fields were changed, so a stray change
// elsewhere fails too. Records are served before the page opens, because the page loads its record
// on opening.
class DevicePages : public ConfigFixture
{
protected:
    // Opens a function from the panel; its page once its record came.
    template <class Page> Page* open(const QString& function)
    {
        QToolButton* button = functionButton(function);
        // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void; the
        // null return lets the calling test stop with its own ASSERT_NE.
        EXPECT_NE(button, nullptr) << function.toStdString();
        if (!button)
            return nullptr;
        EXPECT_FALSE(button->isHidden());
        // The panel takes no click while it waits for its own record.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_window->panel()->isEnabled(); }, 10000));
        button->click();
        // The cast gives null when the click led to a page of another type, so a wrong page is
        // reported here and not used.
        auto* page = qobject_cast<Page*>(m_window->currentPage());
        EXPECT_NE(page, nullptr);
        if (page) {
            // The page stays disabled until its record is loaded; widgets set earlier would be
            // overwritten by that load.
            EXPECT_TRUE(QTest::qWaitFor([&] { return page->isEnabled(); }, 10000));
        }
        return page;
    }

    // Reads the device's stored record into a zeroed struct. The copy is limited to the smaller of
    // the two sizes, so a size mismatch is reported as a failure without reading or writing past
    // either end.
    template <class Record> Record held(int32_t command, int32_t channel)
    {
        const std::vector<uint8_t> bytes = m_sim->configStore().record(0, command, channel);
        Record r{};
        EXPECT_EQ(bytes.size(), sizeof r);
        std::memcpy(&r, bytes.data(), std::min(bytes.size(), sizeof r));
        return r;
    }

    // Replaces the device's stored record as raw bytes. The ASSERT leaves this helper alone; the
    // calling test goes on after a failure.
    template <class Record> void serve(int32_t command, int32_t channel, const Record& record)
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
        ASSERT_TRUE(m_sim->configStore().setRecord(
            0, command, channel, std::vector<uint8_t>(bytes, bytes + sizeof record)));
    }

    // The whole struct as bytes, unused array tails and padding included. Expected records are
    // therefore edited copies of what the device served, not structs built from nothing.
    template <class Record> static std::vector<uint8_t> bytesOf(const Record& record)
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
        return std::vector<uint8_t>(bytes, bytes + sizeof record);
    }

    // The record the device took with its count-th write of the command.
    std::vector<uint8_t> written(int32_t command, int32_t channel, int count)
    {
        // Events are processed inside the wait, so the window's own queued work goes on while the
        // test blocks. The count covers the command over all channels, while the bytes returned
        // below are those of one channel.
        EXPECT_TRUE(waitFor([&] {
            QCoreApplication::processEvents();
            return m_sim->configStore().writeCount(0, command) >= count;
        }));
        return m_sim->configStore().lastWrite(0, command, channel);
    }

    // Finds a widget by its object name. The tests use the result without a check of their own, so
    // the name has to match one on the page.
    template <class W> static W* child(QWidget* page, const char* name)
    {
        W* widget = page->findChild<W*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
};

// Covers both directions: edits go out with Apply, then the page is left and opened again to show
// the values from the device.
TEST_F(DevicePages, SystemSettingsReachTheDeviceAndShowAgain)
{
    const int id = startDevice(recorder());
    auto served =
        std::make_unique<GENERAL_CONFIG_INFO>(held<GENERAL_CONFIG_INFO>(MORROW_CMD_GENERAL, -1));
    // English, German and one name the table lacks.
    served->languageCount = 3;
    // Only the second name is set here; the first and third stay as the device serves them.
    std::strcpy(served->languageNames[1], "German");
    served->dstEnabled = 0;
    // The fields are year, month, week, day, hour and minute. Week 0 means a plain date, so these
    // are 15 April 02:00 and 20 September 03:00, and the dialog has to be switched to week mode
    // below.
    served->dstBegin = DstTimePoint{2020, 4, 0, 15, 2, 0};
    served->dstEnd = DstTimePoint{2020, 9, 0, 20, 3, 0};
    serve(MORROW_CMD_GENERAL, -1, *served);
    openWindow();
    bind(id, -1);
    CSystemConfig* page = open<CSystemConfig>("System Config");
    ASSERT_NE(page, nullptr);
    auto* languages = child<QComboBox>(page, "comboBoxLanguage");
    // Three names were served and two are listed: a name the table does not know gets no row.
    ASSERT_EQ(languages->count(), 2);

    child<QComboBox>(page, "comboBoxTimeZone")->setCurrentText("[UTC+05:45]");
    languages->setCurrentIndex(1);
    child<QComboBox>(page, "comboBoxDateFormat")->setCurrentText("DDMMYY");
    child<QComboBox>(page, "comboBoxDateSeparator")->setCurrentText("/");
    child<QComboBox>(page, "comboBoxTimeFormat")->setCurrentText("12H");
    child<QLineEdit>(page, "lineEditStandbyTime")->setText("30");
    child<QCheckBox>(page, "checkBoxDST")->setChecked(true);
    // Queued before the click that opens the modal dialog, because that click does not return
    // until the dialog closes. The timer then fires in the dialog's own event loop and fills it
    // in.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CDSTSettingDlg*>(QApplication::activeModalWidget());
        // This ASSERT returns from the lambda only, not from the test.
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QRadioButton*>("radioButtonWeek")->setChecked(true);
        // Rows count from 0 while the record counts from 1: month row 2 is March, stored as 3, and
        // index row 4 is the last week, stored as 5. Weekday row 0 is Sunday and is stored as 0.
        dialog->findChild<QComboBox*>("comboBoxMonthBegin")->setCurrentIndex(2);
        dialog->findChild<QComboBox*>("comboBoxIndexBegin")->setCurrentIndex(4);
        dialog->findChild<QComboBox*>("comboBoxWeekBegin")->setCurrentIndex(0);
        dialog->findChild<QComboBox*>("comboBoxMonthEnd")->setCurrentIndex(9);
        dialog->findChild<QComboBox*>("comboBoxIndexEnd")->setCurrentIndex(4);
        dialog->findChild<QComboBox*>("comboBoxWeekEnd")->setCurrentIndex(0);
        // Closes the dialog, which lets the click on the settings button return and the test reach
        // Apply.
        childButton(dialog, "OK")->click();
    });
    child<QToolButton>(page, "toolButtonDSTSetting")->click();
    childButton(page, "Apply")->click();

    // A reference, not a copy: each field not assigned below keeps its served value in the
    // comparison.
    GENERAL_CONFIG_INFO& expected = *served;
    // The offset is stored in minutes with the sign turned: 5 * 60 + 45 = 345 becomes -345.
    expected.timeZoneBias = -345;
    // The stored value is the language's own number, not its row in the list, which was 1.
    expected.language = 8;
    expected.dateFormat = 2;
    expected.dateSeparator = 2;
    expected.timeFormat = 1;
    expected.standbyMinutes = 30;
    expected.dstEnabled = 1;
    // The year comes from the device's clock in the record and not from the 2020 of the served
    // points. Hours 2 and 3 were not touched in the dialog and carry over.
    expected.dstBegin = DstTimePoint{served->sysYear, 3, 5, 0, 2, 0};
    expected.dstEnd = DstTimePoint{served->sysYear, 10, 5, 0, 3, 0};
    EXPECT_EQ(written(MORROW_CMD_GENERAL, -1, 1), bytesOf(expected));

    // Leaving and opening again makes the page load once more, so the checks below read what the
    // device now holds.
    childButton(page, "Cancel")->click();
    EXPECT_EQ(m_window->currentPage(), m_window->panel());
    page = open<CSystemConfig>("System Config");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(child<QComboBox>(page, "comboBoxTimeZone")->currentText(), "[UTC+05:45]");
    EXPECT_EQ(child<QComboBox>(page, "comboBoxLanguage")->currentText(), "German");
    EXPECT_EQ(child<QComboBox>(page, "comboBoxDateFormat")->currentText(), "DDMMYY");
    EXPECT_EQ(child<QComboBox>(page, "comboBoxDateSeparator")->currentText(), "/");
    EXPECT_EQ(child<QComboBox>(page, "comboBoxTimeFormat")->currentText(), "12H");
    EXPECT_EQ(child<QLineEdit>(page, "lineEditStandbyTime")->text(), "30");
    EXPECT_TRUE(child<QCheckBox>(page, "checkBoxDST")->isChecked());
}

TEST_F(DevicePages, VersionShowsTheDeviceAndNeverWrites)
{
    const int id = startDevice(recorder());
    openWindow();
    bind(id, -1);
    CSystemVersion* page = open<CSystemVersion>("Version Info");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(child<QLabel>(page, "labelVersionInfo")->text(), "1.0.0-devsim");
    EXPECT_EQ(child<QLabel>(page, "labelRunStatusInfo")->text(), "60");
    EXPECT_EQ(child<QLabel>(page, "labelRecordChansInfo")->text(), "8");
    EXPECT_EQ(child<QLabel>(page, "labelBuilTimeInfo")->text(), "2024-05-20 10:30:00");
    // The device sets no marker: the serial of the device list shows.
    EXPECT_EQ(child<QLabel>(page, "labelCloudID")->text(), "SNREC");
    EXPECT_EQ(child<QLabel>(page, "labelNatStatus")->text(), "Connected/Connected");
    childButton(page, "OK")->click();
    EXPECT_EQ(m_window->currentPage(), m_window->panel());
    // Gives an unwanted write time to arrive; without the wait a count of 0 would prove little.
    QTest::qWait(200);
    EXPECT_EQ(m_sim->configStore().writeCount(0, MORROW_CMD_SYSTEM_VERSION), 0);
}

// The operator changes the AGC alone, yet the exposure list is saved in the page's order, which is
// part of what this test fixes.
TEST_F(DevicePages, CameraExposureEntriesListAndSaveLargestFirst)
{
    DevSimDevice camera = recorder(1);
    camera.serial = "SNCAM";
    camera.deviceType = 2;
    const int id = startDevice(camera);
    auto served =
        std::make_unique<CAMERA_PARAM_INFO>(held<CAMERA_PARAM_INFO>(MORROW_CMD_CAMERA, 0));
    // Served out of order on purpose. The values are microseconds: 40000 is 1/25 s, 20000 is 1/50
    // s and 10000 is 1/100 s.
    served->exposureTimeCount = 3;
    served->exposureTimes[0] = 10000;
    served->exposureTimes[1] = 40000;
    served->exposureTimes[2] = 20000;
    serve(MORROW_CMD_CAMERA, 0, *served);
    openWindow();
    bind(id, 0);
    CCameraParamConfig* page = open<CCameraParamConfig>("Camera Param");
    ASSERT_NE(page, nullptr);
    QComboBox* modes = child<QComboBox>(page, "comboBoxExposureMode");
    // One entry comes before the three manual times, so time i stands in row i + 1.
    ASSERT_EQ(modes->count(), 4);
    EXPECT_EQ(modes->itemText(1), "HandOper_1/25");
    EXPECT_EQ(modes->itemText(2), "HandOper_1/50");
    EXPECT_EQ(modes->itemText(3), "HandOper_1/100");
    child<QComboBox>(page, "comboBoxAGC")->setCurrentIndex(0);
    childButton(page, "OK")->click();
    // OK returns to the panel at once; the write is waited for afterwards.
    EXPECT_EQ(m_window->currentPage(), m_window->panel());

    CAMERA_PARAM_INFO& expected = *served;
    // The largest time comes first, as in the list shown.
    expected.exposureTimes[0] = 40000;
    expected.exposureTimes[1] = 20000;
    expected.exposureTimes[2] = 10000;
    expected.agc = 0;
    EXPECT_EQ(written(MORROW_CMD_CAMERA, 0, 1), bytesOf(expected));
}

// One record, read and written under channel -1, holds the entries of all channels. A save sends
// it whole, so the other entries must go back exactly as they came.
TEST_F(DevicePages, PtzApplyChangesOnlyTheBoundChannelsEntry)
{
    const int id = startDevice(recorder(4));
    auto served = std::make_unique<PTZ_CONFIG_INFO>(held<PTZ_CONFIG_INFO>(MORROW_CMD_PTZ, -1));
    openWindow();
    bind(id, 2);
    CPTZConfig* page = open<CPTZConfig>("PTZ Config");
    ASSERT_NE(page, nullptr);
    // Channels count from 0: the window is bound to 2, and the emulated device gives that entry
    // address 3.
    EXPECT_EQ(child<QLineEdit>(page, "lineEditAddress")->text(), "3");
    child<QComboBox>(page, "comboBoxProtocol")->setCurrentText("PELCOP");
    // Above what the page accepts: 300 is saved as 255.
    child<QLineEdit>(page, "lineEditAddress")->setText("300");
    child<QComboBox>(page, "comboBoxBaudRate")->setCurrentText("2400");
    childButton(page, "Apply")->click();
    PtzChannelEntry& entry = served->channels[2];
    // The bytes after the new, shorter or longer, name must be zero, because the comparison covers
    // the whole array.
    std::memset(entry.protocolName, 0, sizeof entry.protocolName);
    std::strcpy(entry.protocolName, "PELCOP");
    entry.ptzAddress = 255;
    entry.baudRate = 2400;
    EXPECT_EQ(written(MORROW_CMD_PTZ, -1, 1), bytesOf(*served));
}

// Leaves a read for channel 1 pending, moves the page to channel 3 and checks that only the second
// answer reaches the widgets.
TEST_F(DevicePages, PtzIgnoresTheLateAnswerOfAChannelLeft)
{
    const int id = startDevice(recorder(4));
    openWindow();
    bind(id, 1);
    CPTZConfig* page = open<CPTZConfig>("PTZ Config");
    ASSERT_NE(page, nullptr);
    childButton(page, "Cancel")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->panel()->isEnabled(); }, 10000));
    auto* address = child<QLineEdit>(page, "lineEditAddress");
    // Cleared before the signal is connected, so the clearing is not recorded and any address
    // loaded later counts as a change.
    address->clear();
    QStringList shown;
    QObject::connect(address, &QLineEdit::textChanged, [&](const QString& text) { shown << text; });
    // Holds answers back for half a second, long enough to change channel while the first read is
    // still under way.
    m_sim->setAnswerDelay(500);
    emit m_window->panel()->functionSelected(PtzFunction);
    // The same page object is used again, so the pointer and the connection made above remain
    // good.
    ASSERT_EQ(m_window->currentPage(), page);
    bind(id, 3, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->isEnabled(); }, 10000));
    // Both answers have come: the first, for channel 1, loaded nothing.
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        // An enabled page shows that channel 3 has loaded, but the older answer could still be on
        // its way; the check needs both reads finished.
        return CConfigRequests::instance().readsInFlight(page->configBuffer()) == 0;
    }));
    m_sim->setAnswerDelay(0);
    // Exactly one change, to channel 3's address. An entry before or after it would mean that the
    // answer for channel 1 was loaded.
    EXPECT_EQ(shown, QStringList({"4"}));
}
